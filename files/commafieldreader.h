#pragma once

// Walks the fields of a text where a comma or the end of a line ends a field: blanks around a
// field are dropped and a field in double quotes is taken without its quotes (a comma inside
// the quotes belongs to the field). The split-line file is read this way.
//
// That file holds one coordinate a line, and a program writing under a comma locale writes
// "61,48" there: from the second line on, a line that is nothing but one number whose decimal
// mark is a comma is one field.

#include <QString>
#include <QStringView>

#include <optional>

namespace tarvane {

// A coordinate field of such a file: a number with "." or "," as its decimal mark, whatever the
// user's locale.
std::optional<double> readPointNumber(const QString& text);

// "61,48", "-0,5", ",5", "1,5E-05": one number, blanks around it, whose decimal mark is a comma.
bool isDecimalCommaNumber(QStringView text);

class CommaFieldReader {
  public:
    explicit CommaFieldReader(QString text) : text_(std::move(text)) {}

    struct Field {
        QString text;
        int line = 0; // from 1
    };

    // The next field; nullopt when nothing is left (not even an empty line).
    std::optional<Field> next();

    // True when only blanks and line ends remain: a file may end with empty lines.
    bool atEnd() const;

  private:
    QString text_;
    qsizetype position_ = 0;
    int line_ = 1;
    bool lineStart_ = true; // the next field begins its line
};

} // namespace tarvane
