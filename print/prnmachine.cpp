/*
 * Builds a print document as an ordered list of elements: each Add/Draw call appends one
 * PrnElement and returns its 1-based index. Texts are measured through a shared TextMeasure at
 * 1200 dots an inch and cached by face and text. AddTextXY strips control characters, shrinks or
 * shortens the text to the room left before the paper margin, and records the printed size as the
 * last text's width and height. Drawing onto a painter or paged device is handed to renderPage and
 * renderDocument, which only read the elements.
 */
#include "print/prnmachine.h"

#include "print/prnrender.h"

namespace tarvane {

namespace {
constexpr double MeasureDpi = 1200.0;
constexpr double MmPerInch = 25.4;
} // namespace

// Delegates to the other constructor with the measure the process shares for the report face.
PrnMachine::PrnMachine() : PrnMachine(reportFaceMeasure()) {}

PrnMachine::PrnMachine(std::shared_ptr<const TextMeasure> measure) : measure_(std::move(measure)) {
    // A new machine is already an empty one-page portrait document; the readiness result of
    // CreateDocument is dropped here.
    CreateDocument();
}

bool PrnMachine::CreateDocument() {
    elements_.clear();
    PageCount = 1;
    landscape_ = false;
    return measure_->ready();
}

// Returns the count after the push, which is the new element's 1-based index: the first element
// added returns 1.
int PrnMachine::add(PrnElement element) {
    elements_.push_back(std::move(element));
    return ElementCount();
}

PrnMachine::Size PrnMachine::measure(const QString& text, bool bold, bool italic, bool underline,
                                     std::uint8_t size) const {
    // operator[] creates an empty hash the first time a face is seen; the cache is mutable so that
    // const measuring can fill it.
    auto& sizes = sizes_[faceKey(size, bold, italic, underline)];
    const auto known = sizes.constFind(text);
    if (known != sizes.cend())
        return *known;
    // Texts are measured at 1200 dots an inch.
    const TextSize dots = measure_->measure(text, size, bold, italic, underline, int(MeasureDpi));
    // 1200 / 25.4 ≈ 47.24 dots per mm, so a text 2362 dots wide is 50 mm.
    const double dotsPerMm = MeasureDpi / MmPerInch;
    const Size measured{dots.width / dotsPerMm, dots.height / dotsPerMm};
    sizes.insert(text, measured);
    return measured;
}

namespace {

// A page text is one line: control characters (a tab, a line end, a byte of a binary file that
// came in with a name) are left out.
QString oneLine(const QString& text) {
    QString line;
    line.reserve(text.size());
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control)
            line += c;
    return line;
}

constexpr double PaperMarginMm = 5.0;
constexpr std::uint8_t SmallestFontSize = 6;

} // namespace

// Right-aligned text grows leftwards from x, and centred text grows both ways, so its room is
// twice the nearer side. In portrait at x = 105, the room is 2 × min(100, 100) = 200 mm. Any other
// alignment is treated as left.
double PrnMachine::roomAt(double x, std::int32_t centreH) const {
    const double left = PaperMarginMm, right = PrinterAreaWidth() - PaperMarginMm;
    if (centreH == 3)
        return x - left;
    if (centreH == 2)
        return 2 * std::min(x - left, right - x);
    return right - x;
}

QString PrnMachine::fitted(const QString& text, double room, bool bold, bool italic, bool underline,
                           std::uint8_t& size) const {
    const auto width = [&](const QString& t) { return measure(t, bold, italic, underline, size).width; };
    // A room that is not positive (x at or past the margin, or NaN) leaves the text and size as
    // they are.
    if (!(room > 0) || width(text) <= room)
        return text;
    // The size drops one point at a time and never below 6.
    while (size > SmallestFontSize && width(text) > room)
        --size;
    if (width(text) <= room)
        return text;
    // The longest beginning that fits with its ellipsis.
    const QString ellipsis(QChar(0x2026));
    // This is a binary search on the prefix length. `fits` is a length that fits with the
    // ellipsis, taking 0 as the floor, and `over` is one that does not. This assumes width grows
    // with length. For 10 characters, the first trial is 5.
    qsizetype fits = 0, over = text.size();
    while (over - fits > 1) {
        const qsizetype mid = (fits + over) / 2;
        (width(text.left(mid) + ellipsis) <= room ? fits : over) = mid;
    }
    // Stepping back keeps a surrogate pair whole rather than leaving a lone high surrogate before
    // the ellipsis.
    if (fits > 0 && text.at(fits - 1).isHighSurrogate())
        --fits;
    return text.left(fits) + ellipsis;
}

int PrnMachine::AddTextXY(const QString& Txt, double X, double Y, std::int32_t CentreH, std::int32_t CentreV,
                          std::uint32_t ForeColor, bool Bold, bool Italic, bool UnderLine,
                          std::uint8_t FontSize, std::uint32_t BackColor) {
    PrnElement e;
    e.Kind = PrnKind::Text;
    // A text that would run off the paper is set smaller, down to 6 points, then cut short.
    const QString Text = fitted(oneLine(Txt), roomAt(X, CentreH), Bold, Italic, UnderLine, FontSize);
    e.Text = Text;
    e.X = X;
    e.Y = Y;
    e.CentreH = CentreH;
    e.CentreV = CentreV;
    e.ForeColor = ForeColor;
    e.Bold = Bold;
    e.Italic = Italic;
    e.UnderLine = UnderLine;
    e.FontSize = FontSize;
    e.BackColor = BackColor;
    const int index = add(std::move(e));
    // The text is measured as printed, after fitting, so the last text's width and height match
    // the element.
    const Size size = measure(Text, Bold, Italic, UnderLine, FontSize);
    lastWidth_ = size.width;
    lastHeight_ = size.height;
    return index;
}

int PrnMachine::DrawBox(double X, double Y, double Width, double Height, std::uint32_t ForeColor,
                        std::uint32_t BackColor) {
    PrnElement e;
    e.Kind = PrnKind::Box;
    e.X = X;
    e.Y = Y;
    e.W = Width;
    e.H = Height;
    e.ForeColor = ForeColor;
    e.BackColor = BackColor;
    return add(std::move(e));
}

int PrnMachine::DrawCircle(double X, double Y, double Radius, std::uint32_t ForeColor,
                           std::uint32_t BackColor) {
    PrnElement e;
    e.Kind = PrnKind::Circle;
    e.X = X;
    e.Y = Y;
    e.W = Radius;
    e.ForeColor = ForeColor;
    e.BackColor = BackColor;
    return add(std::move(e));
}

int PrnMachine::DrawPicture(const QString& Picture, double X, double Y, double Width, double Height) {
    PrnElement e;
    e.Kind = PrnKind::Picture;
    e.Text = Picture;
    e.X = X;
    e.Y = Y;
    e.W = Width;
    e.H = Height;
    return add(std::move(e));
}

int PrnMachine::DrawPoint(double X, double Y, std::uint32_t Color) {
    PrnElement e;
    e.Kind = PrnKind::Point;
    e.X = X;
    e.Y = Y;
    e.ForeColor = Color;
    return add(std::move(e));
}

int PrnMachine::DrawLine(double X, double Y, double X2, double Y2, std::uint32_t ForeColor) {
    PrnElement e;
    e.Kind = PrnKind::Line;
    e.X = X;
    e.Y = Y;
    e.W = X2;
    e.H = Y2;
    e.ForeColor = ForeColor;
    return add(std::move(e));
}

int PrnMachine::DrawPolyline(std::vector<QPointF> Points, std::uint32_t ForeColor) {
    PrnElement e;
    e.Kind = PrnKind::Polyline;
    // Without points, X, Y, W and H stay zero.
    if (!Points.empty()) {
        e.X = Points.front().x();
        e.Y = Points.front().y();
        e.W = Points.back().x() - e.X;
        e.H = Points.back().y() - e.Y;
    }
    e.Points = std::move(Points);
    e.ForeColor = ForeColor;
    return add(std::move(e));
}

double PrnMachine::NewPage() {
    PrnElement e;
    e.Kind = PrnKind::PageBreak;
    add(std::move(e));
    // PageCount is one more than the number of page breaks added since CreateDocument.
    ++PageCount;
    return 0;
}

double PrnMachine::SetPortrait() {
    PrnElement e;
    e.Kind = PrnKind::Portrait;
    // landscape_ swaps PrinterAreaWidth and PrinterAreaHeight, which changes the room that later
    // texts get.
    landscape_ = false;
    return add(std::move(e));
}

double PrnMachine::SetPaysage() {
    PrnElement e;
    e.Kind = PrnKind::Landscape;
    landscape_ = true;
    return add(std::move(e));
}

double PrnMachine::GetTextWidth(const QString& Txt, bool Bold, bool Italic, bool UnderLine,
                                std::uint8_t FontSize) const {
    return measure(Txt, Bold, Italic, UnderLine, FontSize).width;
}

double PrnMachine::GetTextHeight(const QString& Txt, bool Bold, bool Italic, bool UnderLine,
                                 std::uint8_t FontSize) const {
    return measure(Txt, Bold, Italic, UnderLine, FontSize).height;
}

} // namespace tarvane

namespace tarvane {

bool PrnMachine::GenePrintOut(std::uint8_t NombreDeCopies, QPagedPaintDevice& printer) const {
    // An empty document or zero copies starts no job and returns false.
    if (ElementCount() <= 0 || NombreDeCopies == 0)
        return false;
    return renderDocument(*this, printer, 0, NombreDeCopies);
}

void PrnMachine::GeneApercu(QPainter& Ctrl, int page) const {
    // Leaves the painter untouched, so the preview keeps what it showed.
    if (ElementCount() <= 0)
        return;
    renderPage(*this, page, Ctrl);
}

} // namespace tarvane
