// The report face read from its files measures every report text exactly as Qt's font engine
// does in the drawing path: the same advances and line height, to the last 1/64 dot, at every
// size a report sets (down to the 6 points of a text set smaller to fit), in every style.

#include "platform/faces.h"
#include "print/textmeasure.h"
#include "tests/qtfontmeasure.h"

#include <QFontInfo>
#include <QStringList>

#include <gtest/gtest.h>

namespace tarvane {
namespace {

QStringList reportTexts() {
    QStringList texts = {
        QStringLiteral("0123456789"), QStringLiteral("1'35''67"), QStringLiteral("12'05''30"),
        QStringLiteral("0'59''99"), QStringLiteral("Voiture #1"), QStringLiteral("Voiture #2"),
        QStringLiteral("Tour"), QStringLiteral("Temps"), QStringLiteral("Vmax(km/h)"), QStringLiteral("Gmax "),
        QStringLiteral("Partiel 12"), QStringLiteral("150 km/h"), QStringLiteral("151km/h"), QStringLiteral("1,04 G"),
        QStringLiteral("Décélération maximum : 1,12 G"), QStringLiteral("Meilleur temps théorique global : 1'31''02"),
        QStringLiteral("Temps du tour n°3 : 1'35''67"), QStringLiteral("Vitesse mini et maxi du 12 mai 2024"),
        QStringLiteral("Traits : accélération latérale, 5 mm par G, en rouge à partir de 1,35 G."),
        QStringLiteral("12\u00a0mai\u00a02024"), QStringLiteral("«\u00a0Grattan\u00a0»"), QStringLiteral("Grattan…"),
        QStringLiteral("Circuit de l'Ouest – essai n°2"), QStringLiteral("ÀÂÄÇÉÈÊËÎÏÔÖÙÛÜŸŒÆ àâäçéèêëîïôöùûüÿœæ"),
        QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"), QStringLiteral("€ ° ± × ÷ µ ¼ ½ ¾"),
        QStringLiteral("fi ffl fl AV To Wa"), // no ligature and no kerning
        QStringLiteral("a\u00adb\u200bc\u200dd\ufeff"), // characters that are never drawn
        QString(), QStringLiteral(" "),
        // Beyond the report's own texts: tab stops, control characters, and characters the face
        // lacks, taken from the faces that fontconfig ranks after it (or its "missing" glyph).
        QStringLiteral("Tour\t12\t\t3"), QStringLiteral("a\u0085b\u0001c"), QStringLiteral("ἀθήνα ∮ ⌘ ☂"),
        QStringLiteral("中文"), QStringLiteral("e\u0301 a\u0308b"),
    };
    QString latin; // every character of Latin-1 and Latin Extended-A
    for (char16_t c = 0x20; c < 0x180; ++c)
        if (c < 0x7F || c >= 0xA0)
            latin += QChar(c);
    texts << latin;
    return texts;
}

TEST(TextMeasure, FaceFilesMeasureAsQtDoes) {
    const FaceFileMeasure files;
    const test::QtFontMeasure qt;
    ASSERT_TRUE(files.ready());
    ASSERT_TRUE(qt.ready());
    // Qt draws in the family measured: Arial where it is installed, else Liberation Sans.
    EXPECT_EQ(QFontInfo(reportFont(10, false, false, false)).family(), reportFontFamily());
    const QStringList texts = reportTexts();
    for (int size = 6; size <= 24; ++size)
        for (int style = 0; style < 8; ++style) {
            const bool bold = style & 1, italic = style & 2, underline = style & 4;
            for (const QString& text : texts) {
                const TextSize want = qt.measure(text, std::uint8_t(size), bold, italic, underline, 1200);
                const TextSize got = files.measure(text, std::uint8_t(size), bold, italic, underline, 1200);
                ASSERT_EQ(got.width, want.width) << text.toStdString() << " at " << size << " points, style " << style;
                ASSERT_EQ(got.height, want.height) << size << " points, style " << style;
            }
        }
}

} // namespace
} // namespace tarvane
