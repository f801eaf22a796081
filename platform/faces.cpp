#include "platform/faces.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace tarvane {

QFont designedControlFont() {
    // The designed face, MS Sans Serif, is not found here, and looking for a face that is missing
    // costs a search of every font. Liberation Sans, installed with the application for the
    // printed reports, has Arial's metrics, as near to it as the faces that follow.
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Arial"), QStringLiteral("Nimbus Sans [UKWN]"),
                      QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(8);
    return font;
}

QString firstInstalledFamily(const QStringList& wanted, const QStringList& installed) {
    for (const QString& family : wanted) {
        // A family of several foundries is listed once for each, as "Name [foundry]".
        const QString anyFoundry = family.contains(QLatin1Char('[')) ? QString() : family + QStringLiteral(" [");
        for (const QString& present : installed)
            if (present.compare(family, Qt::CaseInsensitive) == 0 ||
                (!anyFoundry.isEmpty() && present.startsWith(anyFoundry, Qt::CaseInsensitive)))
                return family;
    }
    return QString();
}

QFont titleFont() {
    // The designed font "Present" is a script face, seldom installed; a chancery or a serif italic
    // stands in for it. The chancery comes both as OpenType (foundry UKWN) and as Type 1: the
    // same letters, but the OpenType copy loads and draws several times faster, which shows in the
    // window's start. Only the first family installed is asked for: given a missing family first,
    // the font matcher looks for a stand-in among every font and settles on the Type 1 copy.
    const QStringList wanted{QStringLiteral("Present"), QStringLiteral("Z003 [UKWN]"), QStringLiteral("Z003"),
                             QStringLiteral("URW Chancery L"), QStringLiteral("DejaVu Serif")};
    const QString family = firstInstalledFamily(wanted, QFontDatabase::families());
    QFont font;
    font.setFamilies(family.isEmpty() ? wanted : QStringList{family});
    font.setPointSize(18);
    font.setBold(true);
    font.setItalic(true);
    // The title's letters are all in the face: no other face is looked for to stand in for one.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QFont sceneTextFont() {
    // Sized in pixels, so that a graph's labels keep their places against its lines whatever the
    // screen's resolution; DejaVu Sans is installed with Qt on every Debian desktop.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(SceneTextPixels);
    return font;
}

namespace {

bool fontconfigLists(const char* family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr));
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool listed = fonts != nullptr && fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return listed;
}

} // namespace

QString reportFontFamily() {
    // Asked of fontconfig, which lists the installed fonts for Qt's font database too: the texts
    // are measured for composing (print/textmeasure.h) without a graphical application object.
    static const QString family = [] {
        if (FcInit() == FcTrue)
            for (const char* wanted : {"Arial", "Liberation Sans"})
                if (fontconfigLists(wanted))
                    return QString::fromLatin1(wanted);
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
