#include "tests/qtfontmeasure.h"

#include "platform/faces.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>

namespace tarvane::test {

bool QtFontMeasure::ready() const {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

TextSize QtFontMeasure::measure(const QString& text, std::uint8_t pointSize, bool bold, bool italic,
                                bool underline, int dpi) const {
    if (!ready())
        return {};
    QImage device(8, 8, QImage::Format_ARGB32_Premultiplied);
    device.setDotsPerMeterX(int(dpi / 25.4 * 1000.0 + 0.5));
    device.setDotsPerMeterY(int(dpi / 25.4 * 1000.0 + 0.5));
    const QFontMetricsF metrics(reportFont(pointSize, bold, italic, underline), &device);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

} // namespace tarvane::test
