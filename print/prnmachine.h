#pragma once

// The print document: an ordered list of drawing elements placed in millimetres. A report
// composes one document; prnrender.h draws it onto a preview, a printer or a PDF, and leaves it
// intact. Texts are measured at composition time in the report face (textmeasure.h), read from
// its font files, so neither a printer nor a graphical application object is needed to compose.

#include "print/prnelement.h"
#include "print/textmeasure.h"

#include <QHash>
#include <QString>

class QPagedPaintDevice;
class QPainter;

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace tarvane {

class PrnMachine {
  public:
    // Page sizes of the page as it is oriented now, mm (A4).
    static constexpr double A4Width = 210.0;
    static constexpr double A4Height = 297.0;

    // Texts measured in the report face read from its files (the measure the process shares);
    // `measure` measures them instead.
    PrnMachine();
    explicit PrnMachine(std::shared_ptr<const TextMeasure> measure);

    // Starts an empty document (one page, portrait). False when nothing can measure text: no
    // face of the report's family, nor any substitute, can be found and read.
    bool CreateDocument();

    // A text loses its control characters; one that would run past the paper's 5 mm margin is set
    // smaller, down to 6 points, then cut short with "…" (the element holds what is printed).
    int AddTextXY(const QString& Txt, double X, double Y, std::int32_t CentreH = 1, std::int32_t CentreV = 1,
                  std::uint32_t ForeColor = 0, bool Bold = false, bool Italic = false, bool UnderLine = false,
                  std::uint8_t FontSize = 10, std::uint32_t BackColor = prncolour::White);
    int DrawBox(double X, double Y, double Width, double Height, std::uint32_t ForeColor = 0,
                std::uint32_t BackColor = prncolour::White);
    int DrawCircle(double X, double Y, double Radius, std::uint32_t ForeColor = 0,
                   std::uint32_t BackColor = prncolour::White);
    int DrawPicture(const QString& Picture, double X, double Y, double Width = -1, double Height = -1);
    int DrawPoint(double X, double Y, std::uint32_t Color = 0);
    // A line from (X, Y) to (X + X2, Y + Y2): X2 and Y2 are offsets of the end point.
    int DrawLine(double X, double Y, double X2, double Y2, std::uint32_t ForeColor = 0);
    // Joined lines through `Points` (at least two), mm: one element for a run of steps of one
    // colour, drawn as the lines between consecutive points would be.
    int DrawPolyline(std::vector<QPointF> Points, std::uint32_t ForeColor = 0);
    double NewPage();
    double SetPortrait();
    double SetPaysage();

    double GetPageNum() const { return PageCount; }
    std::int16_t GetNumPages() const { return PageCount; }
    double GetTextWidth(const QString& Txt, bool Bold = false, bool Italic = false, bool UnderLine = false,
                        std::uint8_t FontSize = 10) const;
    double GetTextHeight(const QString& Txt, bool Bold = false, bool Italic = false, bool UnderLine = false,
                         std::uint8_t FontSize = 10) const;
    double PrinterAreaWidth() const { return landscape_ ? A4Height : A4Width; }
    double PrinterAreaHeight() const { return landscape_ ? A4Width : A4Height; }

    // The whole document on the printer (or any paged device: a PDF writer) as one job, its
    // pages NombreDeCopies times over. Nothing is started for an empty document. False when
    // nothing was printed.
    bool GenePrintOut(std::uint8_t NombreDeCopies, QPagedPaintDevice& printer) const;
    // Page `page` (1-based) of the document into the preview's painter, at true size for the
    // painter's device. An empty document draws nothing: the preview keeps what it showed.
    void GeneApercu(QPainter& Ctrl, int page = 1) const;

    double LastTextElementWidth() const { return lastWidth_; }
    void LastTextElementWidth(double vData) { lastWidth_ = vData; }
    double LastTextElementHeight() const { return lastHeight_; }
    void LastTextElementHeight(double vData) { lastHeight_ = vData; }

    // Elements 1..ElementCount() are Elements()[0..ElementCount() - 1].
    const std::vector<PrnElement>& Elements() const { return elements_; }
    int ElementCount() const { return int(elements_.size()); }

  private:
    int add(PrnElement element);
    struct Size {
        double width = 0, height = 0;
    };
    Size measure(const QString& text, bool bold, bool italic, bool underline, std::uint8_t size) const;
    // The width, mm, that a text placed at x with this alignment has before the paper's margin.
    double roomAt(double x, std::int32_t centreH) const;
    // `text` set to fit `room` mm: `size` made smaller down to 6 points, then the text cut short
    // with an ellipsis. Unchanged where it fits, or where nothing can measure text.
    QString fitted(const QString& text, double room, bool bold, bool italic, bool underline,
                   std::uint8_t& size) const;

    std::vector<PrnElement> elements_;
    std::int16_t PageCount = 1;
    bool landscape_ = false;
    double lastWidth_ = 0, lastHeight_ = 0;
    std::shared_ptr<const TextMeasure> measure_;
    // The sizes of the texts measured so far, by font size and style bits (a report writes the
    // same few texts many times).
    mutable std::map<int, QHash<QString, Size>> sizes_;
};

} // namespace tarvane
