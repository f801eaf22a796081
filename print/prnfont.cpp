#include "print/prnfont.h"

#include <QFontDatabase>
#include <QStringList>

namespace tarvane {

QString reportFontFamily() {
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const QString& wanted : {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")})
            if (families.contains(wanted, Qt::CaseInsensitive))
                return wanted;
        return QStringLiteral("Arial"); // left to the font matcher's substitutes
    }();
    return family;
}

QFont reportFont(std::uint8_t pointSize, bool bold, bool italic, bool underline) {
    QFont font(reportFontFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // Hinting would make the width of a text depend on the device's resolution.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false); // widths are the sums of the glyph advances
    return font;
}

} // namespace tarvane
