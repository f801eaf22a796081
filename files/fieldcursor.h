#pragma once

// Walks the ";"-separated fields of one line of a log or laps file.

#include <string_view>

namespace tarvane {

class FieldCursor {
  public:
    explicit FieldCursor(std::string_view line) : rest_(line) {}

    // The text up to the next ";", which is consumed; false when no ";" is left.
    bool next(std::string_view& field) {
        const std::size_t at = rest_.find(';');
        if (at == std::string_view::npos)
            return false;
        field = rest_.substr(0, at);
        rest_.remove_prefix(at + 1);
        return true;
    }
    // The text up to the next ";" or the end of the line; the ";" (if any) is consumed.
    std::string_view nextOrRest() {
        std::string_view field;
        if (next(field))
            return field;
        field = rest_;
        rest_ = {};
        return field;
    }
    bool hasSeparator() const { return rest_.find(';') != std::string_view::npos; }
    std::string_view rest() const { return rest_; }

  private:
    std::string_view rest_;
};

} // namespace tarvane
