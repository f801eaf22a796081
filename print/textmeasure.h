#pragma once

// Widths and line heights of printed texts, for composing a report. The report face's files are
// found with fontconfig (the family, weight and slant that the desktop's font matcher resolves)
// and read with FreeType: glyph advances unhinted and without kerning, the line height from the
// face's own tables. A character the face lacks is taken from the next family fontconfig ranks
// that has it; characters never drawn take no room, a tab runs to the next tab stop. These are
// the sizes that the drawing path's font engine gives the same face at the same resolution, so a
// report is composed alike with or without a graphical application object, and draws as it was
// composed.

#include <QString>

#include <cstdint>
#include <memory>

namespace tarvane {

struct TextSize {
    double width = 0, height = 0; // dots at the measuring resolution
};

// What composing a document measures texts with.
class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    // False when nothing can be measured (no face found for the report's texts).
    virtual bool ready() const = 0;
    // The advance of `text` on one line and the face's line height (ascent + descent), dots at
    // `dpi` dots an inch, in the report face of `pointSize` points; {} when not ready.
    virtual TextSize measure(const QString& text, std::uint8_t pointSize, bool bold, bool italic,
                             bool underline, int dpi) const = 0;
};

// The report face read from its files, without any graphical application object. One object may
// measure from several threads at once.
class FaceFileMeasure final : public TextMeasure {
  public:
    FaceFileMeasure();
    ~FaceFileMeasure() override;
    FaceFileMeasure(const FaceFileMeasure&) = delete;
    FaceFileMeasure& operator=(const FaceFileMeasure&) = delete;

    bool ready() const override;
    TextSize measure(const QString& text, std::uint8_t pointSize, bool bold, bool italic, bool underline,
                     int dpi) const override;

  private:
    struct Faces;
    std::unique_ptr<Faces> faces_;
};

// The face-file measure that the whole process shares, so that each face is opened and each
// glyph's advance read once.
std::shared_ptr<const TextMeasure> reportFaceMeasure();

} // namespace tarvane
