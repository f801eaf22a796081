#include "print/reports.h"

#include "print/lapreport.h"
#include "print/speedreport.h"
#include "print/splitreport.h"

namespace tarvane {

QString reportFileName(ReportKind kind) {
    switch (kind) {
    case ReportKind::LapTimes:
        return QStringLiteral("temps");
    case ReportKind::SplitTimes:
        return QStringLiteral("partiels");
    case ReportKind::LapSpeed:
        return QStringLiteral("vitesse");
    }
    return {};
}

bool composeReport(ReportKind kind, PrnMachine& doc, const Store& s, const ReportAnswers& answers) {
    if (!doc.CreateDocument())
        return false;
    switch (kind) {
    case ReportKind::LapTimes:
        composeLapTimesReport(doc, s, answers);
        break;
    case ReportKind::SplitTimes:
        composeSplitTimesReport(doc, s, answers);
        break;
    case ReportKind::LapSpeed:
        composeLapSpeedReport(doc, s, answers);
        break;
    }
    return true;
}

} // namespace tarvane
