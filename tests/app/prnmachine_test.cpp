// The print document: what each adder stores, page counting, and the one drawing path that the
// preview, the printer and the PDF share.

#include "print/pagemap.h"
#include "platform/faces.h"
#include "print/prnmachine.h"
#include "print/prnrender.h"
#include "tests/testsupport.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace tarvane {
namespace {

const PrnElement& element(const PrnMachine& doc, int index) {
    return doc.Elements().at(std::size_t(index - 1));
}

TEST(PrnMachine, TextWithDefaultsIsMeasuredInTheReportFace) {
    PrnMachine doc;
    ASSERT_TRUE(doc.CreateDocument());
    EXPECT_EQ(doc.AddTextXY(QStringLiteral("Tour"), 10, 140), 1);
    const PrnElement& e = element(doc, 1);
    EXPECT_EQ(e.Kind, PrnKind::Text);
    EXPECT_EQ(e.CentreH, 1);
    EXPECT_EQ(e.CentreV, 1);
    EXPECT_EQ(e.ForeColor, 0u);
    EXPECT_FALSE(e.Bold || e.Italic || e.UnderLine);
    EXPECT_EQ(e.FontSize, 10);
    EXPECT_EQ(e.BackColor, prncolour::White);
    // "Tour" in Arial's metrics: advances 1251 + 1139 + 1139 + 682 of 2048 units an em, at
    // 10 points 7.25 mm; line height 1854 + 434 units, 3.94 mm.
    EXPECT_NEAR(doc.LastTextElementWidth(), 4211.0 / 2048 * 10 * 25.4 / 72, 0.05);
    EXPECT_NEAR(doc.LastTextElementHeight(), 2288.0 / 2048 * 10 * 25.4 / 72, 0.1);
    EXPECT_DOUBLE_EQ(doc.LastTextElementWidth(), doc.GetTextWidth(QStringLiteral("Tour")));
    // Measuring changes nothing; setting overwrites.
    doc.GetTextWidth(QStringLiteral("a much longer text"), true);
    EXPECT_DOUBLE_EQ(doc.LastTextElementWidth(), doc.GetTextWidth(QStringLiteral("Tour")));
    doc.LastTextElementWidth(3.5);
    EXPECT_DOUBLE_EQ(doc.LastTextElementWidth(), 3.5);
}

TEST(PrnMachine, FaceHasArialMetrics) {
    const QString family = reportFontFamily();
    EXPECT_TRUE(family == QLatin1String("Arial") || family == QLatin1String("Liberation Sans"))
        << family.toStdString();
}

TEST(PrnMachine, AddersStoreTheirFields) {
    PrnMachine doc;
    EXPECT_EQ(doc.DrawLine(20, 35, 10, -5), 1);
    EXPECT_EQ(doc.DrawBox(18, 33, 174, 104, prncolour::Black, prncolour::LightGrey), 2);
    EXPECT_EQ(doc.DrawCircle(50, 60, 2), 3);
    EXPECT_EQ(doc.DrawPoint(5, 5, prncolour::Red), 4);
    EXPECT_EQ(doc.DrawPicture(QStringLiteral("a.png"), 10, 10), 5);
    struct Case {
        int index;
        PrnKind kind;
        double x, y, w, h;
        std::uint32_t fore, back;
    };
    const Case cases[] = {
        {1, PrnKind::Line, 20, 35, 10, -5, 0, 0},
        {2, PrnKind::Box, 18, 33, 174, 104, 0, prncolour::LightGrey},
        {3, PrnKind::Circle, 50, 60, 2, 0, 0, prncolour::White},
        {4, PrnKind::Point, 5, 5, 0, 0, prncolour::Red, 0},
        {5, PrnKind::Picture, 10, 10, -1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        const PrnElement& e = element(doc, c.index);
        EXPECT_EQ(e.Kind, c.kind) << c.index;
        EXPECT_EQ(e.X, c.x) << c.index;
        EXPECT_EQ(e.Y, c.y) << c.index;
        EXPECT_EQ(e.W, c.w) << c.index;
        EXPECT_EQ(e.H, c.h) << c.index;
        EXPECT_EQ(e.ForeColor, c.fore) << c.index;
        EXPECT_EQ(e.BackColor, c.back) << c.index;
    }
    EXPECT_EQ(element(doc, 5).Text, QStringLiteral("a.png"));
}

TEST(PrnMachine, PagesCountBreaksAndCreateStartsAgain) {
    PrnMachine doc;
    doc.DrawLine(0, 0, 1, 1);
    doc.NewPage();
    doc.DrawLine(0, 0, 1, 1);
    doc.SetPaysage();
    doc.NewPage();
    EXPECT_EQ(doc.GetNumPages(), 3);
    EXPECT_EQ(doc.GetPageNum(), 3);
    EXPECT_EQ(doc.PrinterAreaWidth(), 297);
    const auto pages = prnPages(doc);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_FALSE(pages[0].landscape);
    EXPECT_TRUE(pages[1].landscape);
    EXPECT_EQ(pages[1].firstElement, 2);
    ASSERT_TRUE(doc.CreateDocument());
    EXPECT_EQ(doc.ElementCount(), 0);
    EXPECT_EQ(doc.GetNumPages(), 1);
    EXPECT_EQ(doc.PrinterAreaWidth(), 210);
}

// A page drawn at 10 dots a millimetre.
QImage drawn(const PrnMachine& doc, int page = 1) {
    QImage image(2100, 2970, QImage::Format_RGB32);
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(doc, page, painter);
    return image;
}

TEST(PrnRender, ShapesLandAtTheirMillimetres) {
    PrnMachine doc;
    doc.DrawBox(18, 33, 174, 104, prncolour::Black, prncolour::LightGrey);
    doc.DrawLine(20, 35, 10, -5, prncolour::Red);
    const QImage image = drawn(doc);
    EXPECT_EQ(image.pixelColor(1000, 1000), QColor(245, 245, 245)); // inside the box
    EXPECT_EQ(image.pixelColor(170, 1000), QColor(Qt::white));      // left of it
    EXPECT_EQ(image.pixelColor(1000, 1380), QColor(Qt::white));     // under it
    // The line from (20, 35) to (30, 30) passes (25, 32.5).
    const QColor mid = image.pixelColor(250, 325);
    EXPECT_GT(mid.red(), 200);
    EXPECT_LT(mid.green(), 150);
}

// A track map's steps: a run of one colour, each step starting where the last ended, is one
// polyline; a new colour or a gap starts a new element, and a lone step stays a line.
TEST(TrackLines, RunsOfOneColourBecomePolylines) {
    PrnMachine doc;
    {
        TrackLines lines(doc);
        lines.step({10, 10}, {11, 10}, prncolour::Blue);
        lines.step({11, 10}, {12, 11}, prncolour::Blue);
        lines.step({12, 11}, {13, 13}, prncolour::Blue);
        lines.step({13, 13}, {14, 13}, prncolour::Red); // colour turns
        lines.step({14, 13}, {15, 14}, prncolour::Red);
        lines.step({20, 20}, {21, 20}, prncolour::Red); // a gap: a lone step
    }
    ASSERT_EQ(doc.ElementCount(), 3);
    const PrnElement& blue = element(doc, 1);
    EXPECT_EQ(blue.Kind, PrnKind::Polyline);
    EXPECT_EQ(blue.ForeColor, prncolour::Blue);
    EXPECT_EQ(blue.Points, (std::vector<QPointF>{{10, 10}, {11, 10}, {12, 11}, {13, 13}}));
    EXPECT_EQ(std::tuple(blue.X, blue.Y, blue.W, blue.H), std::tuple(10.0, 10.0, 3.0, 3.0));
    EXPECT_EQ(element(doc, 2).Points, (std::vector<QPointF>{{13, 13}, {14, 13}, {15, 14}}));
    const PrnElement& lone = element(doc, 3);
    EXPECT_EQ(std::tuple(lone.Kind, lone.X, lone.Y, lone.W, lone.H, lone.ForeColor),
              std::tuple(PrnKind::Line, 20.0, 20.0, 1.0, 0.0, prncolour::Red));
    // The element list names the points of a polyline.
    const QList<QByteArray> rows = elementsCsv(doc).split('\n');
    EXPECT_EQ(rows.value(2), QByteArray("2,10,13,13,2,1,\"13 13;14 13;15 14\",0,0,0,0,0,0,255,0"));
}

// Inside a run, a point is left out when the line drawn in its place passes within 0.01 mm of it;
// the run's ends stay exact.
TEST(TrackLines, PointsWithinAHundredthOfAMillimetreOfTheLineAreLeftOut) {
    const struct {
        const char* what;
        std::vector<QPointF> steps;
        std::vector<QPointF> drawn;
    } cases[] = {
        {"a straight", {{0, 5}, {0.004, 5}, {0.008, 5}, {0.012, 5}, {1, 5}, {1.004, 5}}, {{0, 5}, {1.004, 5}}},
        {"a bend 0.009 mm off the line", {{0, 0}, {1, 0.009}, {2, 0}}, {{0, 0}, {2, 0}}},
        {"a bend 0.011 mm off the line", {{0, 0}, {1, 0.011}, {2, 0}}, {{0, 0}, {1, 0.011}, {2, 0}}},
        {"a turn back along the line", {{0, 0}, {1, 0}, {0.5, 0}}, {{0, 0}, {1, 0}, {0.5, 0}}},
        {"a stop: points within 0.01 mm of the last kept", {{0, 0}, {0.003, 0.004}, {-0.004, 0.002}, {0, -0.005}},
         {{0, 0}, {0, -0.005}}},
    };
    for (const auto& c : cases) {
        PrnMachine doc;
        {
            TrackLines lines(doc);
            for (std::size_t i = 1; i < c.steps.size(); ++i)
                lines.step({c.steps[i - 1].x(), c.steps[i - 1].y()}, {c.steps[i].x(), c.steps[i].y()},
                           prncolour::Blue);
        }
        ASSERT_EQ(doc.ElementCount(), 1) << c.what;
        const PrnElement& e = element(doc, 1);
        const std::vector<QPointF> drawn =
            e.Kind == PrnKind::Polyline ? e.Points
                                        : std::vector<QPointF>{{e.X, e.Y}, {e.X + e.W, e.Y + e.H}};
        EXPECT_EQ(drawn, c.drawn) << c.what;
    }
}

// Leaving points out never lets the drawn line stray: along an arc, where each step bends a
// little and the error of one line over many steps adds up, every point lies within 0.01 mm of
// the drawn polyline, which keeps far fewer points.
TEST(TrackLines, AnArcKeepsWithinAHundredthOfAMillimetre) {
    std::vector<QPointF> arc;
    for (int i = 0; i <= 600; ++i) // 0.1 mm steps around a 10 mm circle
        arc.emplace_back(100 + 10 * std::cos(i * 0.01), 100 + 10 * std::sin(i * 0.01));
    PrnMachine doc;
    {
        TrackLines lines(doc);
        for (std::size_t i = 1; i < arc.size(); ++i)
            lines.step({arc[i - 1].x(), arc[i - 1].y()}, {arc[i].x(), arc[i].y()}, prncolour::Blue);
    }
    ASSERT_EQ(doc.ElementCount(), 1);
    const std::vector<QPointF>& drawn = element(doc, 1).Points;
    EXPECT_EQ(drawn.front(), arc.front());
    EXPECT_EQ(drawn.back(), arc.back());
    EXPECT_LT(drawn.size(), arc.size() / 4);
    const auto toSegment = [](QPointF p, QPointF a, QPointF b) {
        const QPointF ab = b - a, ap = p - a;
        const double t = std::clamp(QPointF::dotProduct(ap, ab) / QPointF::dotProduct(ab, ab), 0.0, 1.0);
        const QPointF d = ap - t * ab;
        return std::hypot(d.x(), d.y());
    };
    double worst = 0;
    for (const QPointF& p : arc) {
        double nearest = 1e9;
        for (std::size_t k = 1; k < drawn.size(); ++k)
            nearest = std::min(nearest, toSegment(p, drawn[k - 1], drawn[k]));
        worst = std::max(worst, nearest);
    }
    EXPECT_LE(worst, 0.01);
    EXPECT_GT(worst, 0.005); // the sleeve is used, not far tighter than it
}

// A polyline paints what the lines between its points paint.
TEST(PrnRender, PolylinePaintsAsItsLines) {
    std::vector<QPointF> points;
    for (int i = 0; i <= 200; ++i)
        points.emplace_back(20 + 0.5 * i, 100 + 30 * std::sin(i / 20.0));
    PrnMachine joined, apart;
    joined.DrawPolyline(points, prncolour::Blue);
    for (std::size_t i = 1; i < points.size(); ++i)
        apart.DrawLine(points[i - 1].x(), points[i - 1].y(), points[i].x() - points[i - 1].x(),
                       points[i].y() - points[i - 1].y(), prncolour::Blue);
    const QImage a = drawn(joined), b = drawn(apart);
    int inked = 0, differ = 0;
    for (int y = 600; y < 1400; ++y)
        for (int x = 150; x < 1250; ++x) {
            const int da = 255 - qRed(a.pixel(x, y)), db = 255 - qRed(b.pixel(x, y));
            inked += da > 128 || db > 128;
            differ += std::abs(da - db) > 128;
        }
    EXPECT_GT(inked, 1000);
    EXPECT_LT(differ, inked / 50) << differ << " of " << inked;
}

TEST(PrnRender, CentredTextStandsOnItsMiddle) {
    PrnMachine doc;
    doc.AddTextXY(QStringLiteral("MMMM"), 100, 100, 2, 2, 0, true, false, false, 20);
    const double w = doc.LastTextElementWidth();
    const QImage image = drawn(doc);
    int left = image.width(), right = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 900; y < 1100; ++y)
            if (image.pixelColor(x, y).lightness() < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GT(right, left);
    EXPECT_NEAR((left + right) / 2.0, 1000, 10); // within 1 mm of X
    EXPECT_NEAR((right - left) / 10.0, w, 1.5);
}

TEST(PrnRender, PictureThatCannotBeLoadedDrawsNothing) {
    PrnMachine doc;
    doc.DrawPicture(QStringLiteral("/nonexistent/picture.png"), 10, 10, 50, 30);
    doc.DrawLine(0, 100, 100, 0);
    const QImage image = drawn(doc);
    EXPECT_EQ(image.pixelColor(300, 250), QColor(Qt::white));
    EXPECT_LT(image.pixelColor(500, 1000).lightness(), 128); // later elements still drawn
}

TEST(PrnRender, PictureAtNaturalSizeAndStretched) {
    QTemporaryDir dir;
    QImage source(20, 20, QImage::Format_RGB32);
    source.fill(Qt::blue);
    source.setDotsPerMeterX(1000); // 1 dot a millimetre: 20 mm
    source.setDotsPerMeterY(1000);
    const QString path = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(source.save(path));
    PrnMachine doc;
    doc.DrawPicture(path, 10, 10);
    doc.DrawPicture(path, 100, 10, 50, 30);
    const QImage image = drawn(doc);
    EXPECT_EQ(image.pixelColor(290, 290), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(310, 310), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(1490, 390), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(1510, 410), QColor(Qt::white));
}

TEST(PrnRender, EmptyDocumentMakesNoPdfAndPagesMakePages) {
    PrnMachine doc;
    EXPECT_TRUE(documentPdf(doc).isEmpty());
    doc.AddTextXY(QStringLiteral("un"), 10, 10);
    doc.NewPage();
    doc.AddTextXY(QStringLiteral("deux"), 10, 10);
    const QByteArray pdf = documentPdf(doc);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pdf.count("/Type /Page") - pdf.count("/Type /Pages"), 2);
    const QByteArray one = documentPdf(doc, 2);
    EXPECT_TRUE(one.startsWith("%PDF"));
    EXPECT_TRUE(documentPdf(doc, 3).isEmpty());
}

// GenePrintOut(2) on a one-page document: the page twice in the one job; an empty document
// starts no job.
TEST(PrnMachine, GenePrintOutPrintsItsCopiesInOneJob) {
    const auto pagesOf = [](const PrnMachine& doc, std::uint8_t copies) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        bool printed = false;
        {
            QPdfWriter writer(&buffer);
            printed = doc.GenePrintOut(copies, writer);
        }
        return printed ? bytes.count("/Type /Page") - bytes.count("/Type /Pages") : -1;
    };
    PrnMachine doc;
    EXPECT_EQ(pagesOf(doc, 1), -1);
    doc.AddTextXY(QStringLiteral("un"), 10, 10);
    EXPECT_EQ(pagesOf(doc, 1), 1);
    EXPECT_EQ(pagesOf(doc, 2), 2);
}

TEST(PrnRender, ThePrinterPathDrawsEveryPageOnOnePrinter) {
    // A printer writing to a file stands for the default printer: the same device class.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setFullPage(true);
    PrnMachine doc;
    doc.AddTextXY(QStringLiteral("un"), 10, 10);
    doc.NewPage();
    doc.SetPaysage();
    doc.AddTextXY(QStringLiteral("deux"), 250, 10);
    ASSERT_TRUE(renderDocument(doc, printer));
    const QByteArray pdf = test::readAll(path);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pdf.count("/Type /Page") - pdf.count("/Type /Pages"), 2);
    // The second page turned: A4 landscape, 842 × 595 points.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595") && pdf.contains("/MediaBox [0 0 842"));
}

} // namespace
} // namespace tarvane
