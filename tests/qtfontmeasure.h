#pragma once

// Texts measured by Qt's own font engine in the report face, as the drawing path sizes it: the
// yardstick that the face-file measure is held to. Needs a graphical application object.

#include "print/textmeasure.h"

namespace tarvane::test {

class QtFontMeasure final : public TextMeasure {
  public:
    bool ready() const override;
    TextSize measure(const QString& text, std::uint8_t pointSize, bool bold, bool italic, bool underline,
                     int dpi) const override;
};

} // namespace tarvane::test
