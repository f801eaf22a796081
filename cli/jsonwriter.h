#pragma once

// JSON written as it is made, laid out as QJsonDocument::Indented lays it out (four spaces a
// level, "key": value, numbers in their shortest exact form, non-finite numbers as null), for
// outputs too large to build as a QJsonObject first. The caller gives an object's keys in the
// order QJsonObject keeps them: sorted.

#include <QByteArray>

#include <cstdio>
#include <string_view>
#include <vector>

namespace tarvane::cli {

class JsonWriter {
  public:
    // With `out`, the text is written to it as it grows (each time an array or object closes past
    // 64 kB, and at the document's end) instead of kept.
    explicit JsonWriter(std::FILE* out = nullptr) : out_(out) {}

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    void key(std::string_view name);
    void number(double value);
    void integer(long long value);
    void boolean(bool value);
    void null();

    // The text written and not yet sent to `out`; a whole document ends with a line end.
    const QByteArray& text() const { return text_; }

  private:
    void open(char bracket);
    void close(char bracket);
    void beginValue(); // in an array, a new element; in an object, the value of the key just given
    void indent(std::size_t levels);
    void flush();

    std::FILE* out_;

    QByteArray text_;
    std::vector<int> counts_; // elements written in each open array or object, outermost first
    bool afterKey_ = false;
};

} // namespace tarvane::cli
