#pragma once

// Text files as the application reads and writes them: the Windows ANSI code page (1252),
// CR LF line ends (a bare LF is accepted on reading), and files written whole or not at all.

#include "files/atomicwrite.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

namespace tarvane {

QString fromAnsi(std::string_view bytes);
QByteArray toAnsi(const QString& text); // characters outside the code page become "?"

// Reads a whole file into `bytes`. Returns a French description of why it could not, or nullopt.
// With `longestFirstLine` at 0 or more, a file whose first line runs longer than that many bytes is
// refused before the rest is read (a file of zeros or a binary file is no text of ours).
std::optional<QString> readFileBytes(const QString& path, QByteArray& bytes, qsizetype longestFirstLine = -1);

// A whole file in memory, handed out line by line without copying.
class TextFileReader {
  public:
    // False when the file cannot be opened or read; error() then says why, in French.
    bool open(const QString& path, qsizetype longestFirstLine = -1); // as readFileBytes
    const QString& error() const { return error_; }

    // The next line without its line end; false at the end of the file.
    bool nextLine(std::string_view& line);
    int lineNumber() const { return lineNumber_; } // of the line last returned, from 1
    // How many line feeds the file holds: with one more, at most how many lines it has.
    qsizetype lineFeedCount() const;

  private:
    QByteArray data_;
    qsizetype position_ = 0;
    int lineNumber_ = 0;
    QString error_;
};

// Writes the lines, each followed by CR LF, in the ANSI code page. The file is written to a
// temporary file beside it and renamed over it only when everything was written, so that a
// failure leaves any existing file as it was. Returns an error text in French, or nullopt.
std::optional<QString> writeTextFileAtomically(const QString& path, const QStringList& lines);

// A French description of why a file could not be opened for reading.
QString describeOpenFailure(const QString& path);

} // namespace tarvane
