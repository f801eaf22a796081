#pragma once

// The three printed reports, composed from the store into a print document.

#include "print/prnmachine.h"
#include "print/reportanswers.h"
#include "store/store.h"

#include <QString>

namespace tarvane {

enum class ReportKind { LapTimes, SplitTimes, LapSpeed };

// The name of the report as a file name would carry it ("temps", "partiels", "vitesse").
QString reportFileName(ReportKind kind);

// Composes the report into `doc`, which this starts afresh. False when the document cannot be
// created (nothing can measure text): the caller shows "Erreur de création de document".
bool composeReport(ReportKind kind, PrnMachine& doc, const Store& s, const ReportAnswers& answers);

} // namespace tarvane
