#include "print/prnrender.h"

#include "platform/faces.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <map>

namespace tarvane {

namespace {

constexpr double MmPerInch = 25.4;
constexpr double PenMm = 0.15; // lines and outlines
constexpr double PointMm = 0.3;

QColor colourOf(std::uint32_t c) {
    return QColor(int(c & 0xFFu), int((c >> 8) & 0xFFu), int((c >> 16) & 0xFFu));
}

// What the painter holds now, so that a run of lines of one colour sets its pen once.
struct PainterState {
    std::uint32_t pen = 0xFFFFFFFFu;
    std::uint32_t brush = 0xFFFFFFFFu;
    std::map<int, std::pair<QFont, QFontMetricsF>> fonts;
    int font = -1;             // the key of the painter's font
    std::vector<QPointF> dots; // a polyline's points on the device
};

void drawElement(const PrnElement& e, QPainter& p, double dotsPerMm, PainterState& state) {
    const auto at = [dotsPerMm](double x, double y) { return QPointF(x * dotsPerMm, y * dotsPerMm); };
    // A text is written with the pen's colour; its width does not matter.
    if (e.ForeColor != state.pen || e.Kind == PrnKind::Point) {
        QPen pen(colourOf(e.ForeColor));
        pen.setWidthF(PenMm * dotsPerMm);
        p.setPen(pen);
        state.pen = e.ForeColor;
    }
    if (e.BackColor != state.brush || e.Kind == PrnKind::Point) {
        p.setBrush(colourOf(e.BackColor));
        state.brush = e.BackColor;
    }
    switch (e.Kind) {
    case PrnKind::Text: {
        const int key = faceKey(e.FontSize, e.Bold, e.Italic, e.UnderLine);
        auto found = state.fonts.find(key);
        if (found == state.fonts.end()) {
            const QFont font(reportFont(e.FontSize, e.Bold, e.Italic, e.UnderLine), p.device());
            found = state.fonts.emplace(key, std::pair{font, QFontMetricsF(font, p.device())}).first;
        }
        if (state.font != key) {
            p.setFont(found->second.first);
            state.font = key;
        }
        const QFontMetricsF& metrics = found->second.second;
        double x = e.X * dotsPerMm;
        double y = e.Y * dotsPerMm;
        if (e.CentreH == 3 || e.CentreH == 2) // the width only where the text is not left-aligned
            x -= metrics.horizontalAdvance(e.Text) / (e.CentreH == 3 ? 1 : 2);
        if (e.CentreV == 3)
            y -= metrics.height();
        else if (e.CentreV == 2)
            y -= metrics.height() / 2;
        p.drawText(QPointF(x, y + metrics.ascent()), e.Text);
        break;
    }
    case PrnKind::Box:
        p.drawRect(QRectF(at(e.X, e.Y), at(e.X + e.W, e.Y + e.H)));
        break;
    case PrnKind::Circle:
        p.drawEllipse(at(e.X, e.Y), e.W * dotsPerMm, e.W * dotsPerMm);
        break;
    case PrnKind::Picture: {
        const QImage picture(e.Text);
        if (picture.isNull())
            break; // a picture that cannot be loaded draws nothing
        if (e.W > -1 || e.H > -1)
            p.drawImage(QRectF(at(e.X, e.Y), at(e.X + e.W, e.Y + e.H)), picture);
        else {
            // Natural size: the picture's own resolution, 96 dots an inch when it has none.
            const double dpmX =
                picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() / 1000.0 : 96.0 / MmPerInch;
            const double dpmY =
                picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() / 1000.0 : 96.0 / MmPerInch;
            p.drawImage(QRectF(at(e.X, e.Y), at(e.X + picture.width() / dpmX, e.Y + picture.height() / dpmY)),
                        picture);
        }
        break;
    }
    case PrnKind::Point:
        p.setPen(Qt::NoPen);
        p.setBrush(colourOf(e.ForeColor));
        state.pen = state.brush = 0xFFFFFFFFu;
        p.drawEllipse(at(e.X, e.Y), PointMm / 2 * dotsPerMm, PointMm / 2 * dotsPerMm);
        break;
    case PrnKind::Line:
        p.drawLine(at(e.X, e.Y), at(e.X + e.W, e.Y + e.H));
        break;
    case PrnKind::Polyline:
        state.dots.resize(e.Points.size());
        for (std::size_t i = 0; i < e.Points.size(); ++i)
            state.dots[i] = e.Points[i] * dotsPerMm;
        p.drawPolyline(state.dots.data(), int(state.dots.size()));
        break;
    case PrnKind::PageBreak:
    case PrnKind::Portrait:
    case PrnKind::Landscape:
        break;
    }
}

QString csvText(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

std::vector<PrnPage> prnPages(const PrnMachine& document) {
    std::vector<PrnPage> pages;
    PrnPage page;
    bool landscape = false;
    const auto& elements = document.Elements();
    for (int i = 0; i < int(elements.size()); ++i) {
        const PrnKind kind = elements[std::size_t(i)].Kind;
        if (kind == PrnKind::Portrait)
            landscape = false;
        else if (kind == PrnKind::Landscape)
            landscape = true;
        else if (kind == PrnKind::PageBreak) {
            page.endElement = i;
            page.landscape = landscape;
            pages.push_back(page);
            page = PrnPage{i + 1, i + 1, landscape};
        }
    }
    page.endElement = int(elements.size());
    page.landscape = landscape;
    pages.push_back(page);
    return pages;
}

void renderPage(const PrnMachine& document, int page, QPainter& painter) {
    const std::vector<PrnPage> pages = prnPages(document);
    if (page < 1 || page > int(pages.size()) || painter.device() == nullptr)
        return;
    const double dotsPerMm = painter.device()->logicalDpiX() / MmPerInch;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBackgroundMode(Qt::TransparentMode);
    const PrnPage& range = pages[std::size_t(page - 1)];
    PainterState state;
    for (int i = range.firstElement; i < range.endElement; ++i)
        drawElement(document.Elements()[std::size_t(i)], painter, dotsPerMm, state);
    painter.restore();
}

bool renderDocument(const PrnMachine& document, QPagedPaintDevice& device, int onlyPage, int copies) {
    if (document.ElementCount() <= 0 || copies < 1)
        return false;
    const std::vector<PrnPage> pages = prnPages(document);
    if (onlyPage < 0 || onlyPage > int(pages.size()))
        return false;
    const int first = onlyPage == 0 ? 1 : onlyPage;
    const int last = onlyPage == 0 ? int(pages.size()) : onlyPage;
    const auto layoutOf = [](bool landscape) {
        return QPageLayout(QPageSize(QPageSize::A4),
                           landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    };
    device.setPageLayout(layoutOf(pages[std::size_t(first - 1)].landscape));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int copy = 1; copy <= copies; ++copy)
        for (int page = first; page <= last; ++page) {
            if (page > first || copy > 1) {
                device.setPageLayout(layoutOf(pages[std::size_t(page - 1)].landscape));
                device.newPage();
            }
            renderPage(document, page, painter);
        }
    return painter.end();
}

QByteArray documentPdf(const PrnMachine& document, int onlyPage) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("Tarvane"));
        if (!renderDocument(document, writer, onlyPage))
            return {};
    }
    buffer.close();
    return bytes;
}

QByteArray elementsCsv(const PrnMachine& document) {
    QString out = QStringLiteral("index,kind,x,y,w,h,text,font_size,bold,italic,underline,centre_h,centre_v,"
                                 "fore_color,back_color\n");
    const auto number = [](double v) { return QString::number(v, 'g', 17); };
    // A polyline's points in its text column: "x y;x y;…".
    const auto pointsText = [&number](const std::vector<QPointF>& points) {
        QStringList parts;
        parts.reserve(qsizetype(points.size()));
        for (const QPointF& p : points)
            parts << number(p.x()) + QLatin1Char(' ') + number(p.y());
        return parts.join(QLatin1Char(';'));
    };
    int index = 0;
    for (const PrnElement& e : document.Elements()) {
        out += QString::number(++index) + QLatin1Char(',') + QString::number(int(e.Kind)) + QLatin1Char(',') +
               number(e.X) + QLatin1Char(',') + number(e.Y) + QLatin1Char(',') + number(e.W) +
               QLatin1Char(',') + number(e.H) + QLatin1Char(',') +
               csvText(e.Kind == PrnKind::Polyline ? pointsText(e.Points) : e.Text) + QLatin1Char(',') +
               QString::number(e.FontSize) + QLatin1Char(',') + QString::number(int(e.Bold)) +
               QLatin1Char(',') + QString::number(int(e.Italic)) + QLatin1Char(',') +
               QString::number(int(e.UnderLine)) + QLatin1Char(',') + QString::number(e.CentreH) +
               QLatin1Char(',') + QString::number(e.CentreV) + QLatin1Char(',') +
               QString::number(e.ForeColor) + QLatin1Char(',') + QString::number(e.BackColor) +
               QLatin1Char('\n');
    }
    return out.toUtf8();
}

} // namespace tarvane
