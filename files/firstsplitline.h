#pragma once

// The circuit name and the first split line of a split-line file (*.ini), as the log
// concatenation reads them to build a start line.

#include <QString>

namespace tarvane {

struct FirstSplitLine {
    QString circuitName;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // m
    QString error;                         // French, empty on success
};

// Reads the file's fields in order (a field ends at a comma or at the end of a line, blanks
// around it dropped, double quotes around it removed): the circuit name, then X1, Y1, X2, Y2 of
// split line 1, written with "." as the decimal point.
FirstSplitLine readFirstSplitLine(const QString& path);

} // namespace tarvane
