#include "tests/reportcomposition.h"

#include "analysis/splittiming.h"
#include "commands/chargefichier.h"
#include "commands/splitcommands.h"
#include "print/prnrender.h"
#include "print/reports.h"
#include "tests/testsupport.h"

namespace tarvane::test {

QByteArray composedGrattanReports(std::shared_ptr<const TextMeasure> measure) {
    Bench b;
    Context c = b.context();
    if (loadLog(c, realData(QStringLiteral("grattan.log.txt"))).outcome != LoadOutcome::Loaded ||
        !loadSplitLines(c, realData(QStringLiteral("grattan.ini"))))
        return {};
    calcul_partiels(*b.store, false);
    ReportAnswers answers;
    answers.circuitName = QStringLiteral(
        "Circuit de Grattan Raceway, Belding (Michigan) : séance d'essais libres n°2 « été », piste sèche, "
        "pneus neufs à l'avant, réglages de l'après-midi, vent d'ouest et 28 °C à l'ombre");
    answers.reportDate = QStringLiteral("12\u00a0mai\u00a02024, 14 h 05");
    answers.lapText = QStringLiteral("3");
    QByteArray lists;
    for (const ReportKind kind : {ReportKind::LapTimes, ReportKind::SplitTimes, ReportKind::LapSpeed}) {
        PrnMachine doc(measure);
        if (!composeReport(kind, doc, *b.store, answers))
            return {};
        lists += elementsCsv(doc);
        // Each text's measures as composing took them, in full precision.
        for (const PrnElement& e : doc.Elements())
            if (e.Kind == PrnKind::Text)
                lists += QByteArray::number(doc.GetTextWidth(e.Text, e.Bold, e.Italic, e.UnderLine, e.FontSize), 'g',
                                            17) +
                         ' ' +
                         QByteArray::number(doc.GetTextHeight(e.Text, e.Bold, e.Italic, e.UnderLine, e.FontSize),
                                            'g', 17) +
                         '\n';
    }
    return lists;
}

} // namespace tarvane::test
