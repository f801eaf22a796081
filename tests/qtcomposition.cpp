// Prints the element lists of the real recording's reports composed with Qt's own text measures,
// for the core tests to compare with what they compose without a graphical application object.

#include "tests/qtfontmeasure.h"
#include "tests/reportcomposition.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QByteArray lists = tarvane::test::composedGrattanReports(std::make_shared<tarvane::test::QtFontMeasure>());
    if (lists.isEmpty())
        return 1;
    return std::fwrite(lists.constData(), 1, std::size_t(lists.size()), stdout) == std::size_t(lists.size()) ? 0 : 1;
}
