#include "files/commafieldreader.h"

#include "files/numbers.h"

namespace tarvane {

namespace {
bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}
bool isLineEnd(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}
} // namespace

bool CommaFieldReader::atEnd() const {
    for (qsizetype i = position_; i < text_.size(); ++i) {
        if (!isBlank(text_[i]) && !isLineEnd(text_[i]))
            return false;
    }
    return true;
}

std::optional<double> readPointNumber(const QString& text) {
    const QByteArray latin = text.toLatin1();
    return readAnyDecimalNumber(std::string_view(latin.constData(), std::size_t(latin.size())));
}

bool isDecimalCommaNumber(QStringView text) {
    text = text.trimmed();
    const auto digitsFrom = [&text](qsizetype& i) {
        const qsizetype from = i;
        while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
            ++i;
        return i - from;
    };
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    digitsFrom(i);
    if (i == text.size() || text[i] != QLatin1Char(','))
        return false;
    ++i;
    if (digitsFrom(i) == 0)
        return false;
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
            ++i;
        if (digitsFrom(i) == 0)
            return false;
    }
    return i == text.size();
}

std::optional<CommaFieldReader::Field> CommaFieldReader::next() {
    const qsizetype size = text_.size();
    if (position_ >= size)
        return std::nullopt;
    Field field;
    field.line = line_;
    while (position_ < size && isBlank(text_[position_]))
        ++position_;

    qsizetype lineEnd = position_;
    if (lineStart_ && line_ > 1) {
        while (lineEnd < size && !isLineEnd(text_[lineEnd]))
            ++lineEnd;
    }
    if (lineEnd > position_ && isDecimalCommaNumber(QStringView(text_).mid(position_, lineEnd - position_))) {
        field.text = text_.mid(position_, lineEnd - position_).trimmed();
        position_ = lineEnd;
    } else if (position_ < size && text_[position_] == QLatin1Char('"')) {
        const qsizetype begin = ++position_;
        while (position_ < size && text_[position_] != QLatin1Char('"') && !isLineEnd(text_[position_]))
            ++position_;
        field.text = text_.mid(begin, position_ - begin);
        if (position_ < size && text_[position_] == QLatin1Char('"'))
            ++position_;
        // Whatever follows the closing quote up to the field's end is dropped.
        while (position_ < size && text_[position_] != QLatin1Char(',') && !isLineEnd(text_[position_]))
            ++position_;
    } else {
        const qsizetype begin = position_;
        while (position_ < size && text_[position_] != QLatin1Char(',') && !isLineEnd(text_[position_]))
            ++position_;
        field.text = text_.mid(begin, position_ - begin).trimmed();
    }

    lineStart_ = false;
    if (position_ < size) {
        if (text_[position_] == QLatin1Char(',')) {
            ++position_;
        } else {
            lineStart_ = true;
            // CR LF, a bare LF or a bare CR ends the line.
            if (text_[position_] == QLatin1Char('\r') && position_ + 1 < size &&
                text_[position_ + 1] == QLatin1Char('\n'))
                ++position_;
            ++position_;
            ++line_;
        }
    }
    return field;
}

} // namespace tarvane
