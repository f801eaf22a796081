#include "cli/jsonwriter.h"

#include <QLocale>

#include <cmath>
#include <cstdio>

namespace tarvane::cli {

namespace {
constexpr qsizetype FlushBytes = 1 << 16;
}

void JsonWriter::indent(std::size_t levels) {
    text_.append(qsizetype(4 * levels), ' ');
}

void JsonWriter::beginValue() {
    if (afterKey_ || counts_.empty()) {
        afterKey_ = false;
        return;
    }
    text_ += counts_.back()++ > 0 ? ",\n" : "\n";
    indent(counts_.size());
}

void JsonWriter::key(std::string_view name) {
    beginValue();
    text_ += '"';
    text_.append(name.data(), qsizetype(name.size()));
    text_ += "\": ";
    afterKey_ = true;
}

void JsonWriter::open(char bracket) {
    beginValue();
    text_ += bracket;
    counts_.push_back(0);
}

void JsonWriter::close(char bracket) {
    counts_.pop_back();
    text_ += '\n';
    indent(counts_.size());
    text_ += bracket;
    if (counts_.empty())
        text_ += '\n';
    if (out_ && (counts_.empty() || text_.size() >= FlushBytes))
        flush();
}

void JsonWriter::flush() {
    std::fwrite(text_.constData(), 1, std::size_t(text_.size()), out_);
    text_.clear();
}

void JsonWriter::number(double value) {
    beginValue();
    if (std::isfinite(value))
        text_ += QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    else
        text_ += "null";
}

void JsonWriter::integer(long long value) {
    beginValue();
    text_ += QByteArray::number(value);
}

void JsonWriter::boolean(bool value) {
    beginValue();
    text_ += value ? "true" : "false";
}

void JsonWriter::null() {
    beginValue();
    text_ += "null";
}

} // namespace tarvane::cli
