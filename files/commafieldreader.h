#pragma once

// Walks the fields of a text where a comma or the end of a line ends a field: blanks around a
// field are dropped and a field in double quotes is taken without its quotes (a comma inside
// the quotes belongs to the field). The split-line file is read this way.

#include <QString>

#include <optional>

namespace tarvane {

// A coordinate field of such a file: a number written with "." whatever the user's locale.
std::optional<double> readPointNumber(const QString& text);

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
};

} // namespace tarvane
