#include "print/textmeasure.h"

#include "platform/faces.h"

#include <QByteArray>
#include <QHash>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace tarvane {

namespace {

struct FaceFile {
    QByteArray path;
    int index = 0;
    bool operator<(const FaceFile& o) const { return path != o.path ? path < o.path : index < o.index; }
};

// A face's file, and the characters it has (a copy owned here).
struct SortedFace {
    FaceFile file;
    FcCharSet* chars = nullptr;
};

// The files of one style: the face that fontconfig matches to the family, then one face of each
// family in the order fontconfig ranks them, for the characters the first one lacks.
struct StyleFiles {
    std::optional<FaceFile> face;
    std::vector<SortedFace> fallbacks;
};

std::optional<FaceFile> fileOf(FcPattern* font) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch || path == nullptr)
        return std::nullopt;
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return FaceFile{QByteArray(reinterpret_cast<const char*>(path)), index};
}

StyleFiles resolveStyle(const QByteArray& family, bool bold, bool italic) {
    StyleFiles files;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    // The face of a sans serif family is looked for among the sans serif ones when it is missing.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        files.face = fileOf(match);
        FcPatternDestroy(match);
    }
    if (files.face) {
        // Each family once, in the style nearest the one asked for: its first place in the ranking.
        if (FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
            std::set<QByteArray> families;
            for (int i = 0; i < sorted->nfont; ++i) {
                FcChar8* name = nullptr;
                FcCharSet* chars = nullptr;
                const auto file = fileOf(sorted->fonts[i]);
                if (FcPatternGetString(sorted->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch ||
                    !families.insert(QByteArray(reinterpret_cast<const char*>(name))).second)
                    continue;
                if (file && FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &chars) == FcResultMatch)
                    files.fallbacks.push_back({*file, FcCharSetCopy(chars)});
            }
            FcFontSetDestroy(sorted);
        }
    }
    FcPatternDestroy(pattern);
    return files;
}

// The files of each style, found once in the process.
const StyleFiles& styleFiles(bool bold, bool italic) {
    static std::mutex mutex;
    static std::map<int, StyleFiles> styles;
    const std::lock_guard<std::mutex> lock(mutex);
    const int key = int(bold) * 2 + int(italic);
    auto found = styles.find(key);
    if (found == styles.end())
        found = styles.emplace(key, resolveStyle(reportFontFamily().toUtf8(), bold, italic)).first;
    return found->second;
}

// Characters that take no room: the ones that are never drawn (soft hyphen, joiners, direction
// marks, variation selectors…) and the line and paragraph ends.
bool takesNoRoom(char32_t c) {
    return c == 0x0A || c == 0x0C || c == 0x0D || c == 0x00AD || c == 0x034F || c == 0x061C ||
           (c >= 0x115F && c <= 0x1160) || (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x180B && c <= 0x180F) ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
           c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
           (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

// Control characters are never looked for in other faces.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// A length in 1/64 dot, rounded half up as the font engine rounds.
FT_Pos sixtyFourths(double dots) {
    return FT_Pos(std::floor(dots * 64 + 0.5));
}

std::int16_t signedAt(const QByteArray& table, int at) {
    return std::int16_t((std::uint8_t(table[at]) << 8) | std::uint8_t(table[at + 1]));
}
std::uint16_t unsignedAt(const QByteArray& table, int at) {
    return std::uint16_t((std::uint8_t(table[at]) << 8) | std::uint8_t(table[at + 1]));
}

QByteArray sfntTable(FT_Face face, const char (&tag)[5]) {
    const FT_ULong name = FT_MAKE_TAG(tag[0], tag[1], tag[2], tag[3]);
    FT_ULong length = 0;
    if (!FT_IS_SFNT(face) || FT_Load_Sfnt_Table(face, name, 0, nullptr, &length) != 0 || length == 0)
        return {};
    QByteArray table(qsizetype(length), Qt::Uninitialized);
    if (FT_Load_Sfnt_Table(face, name, 0, reinterpret_cast<FT_Byte*>(table.data()), &length) != 0)
        return {};
    return table;
}

} // namespace

struct FaceFileMeasure::Faces {
    struct Open {
        FT_Face face = nullptr;
        FT_F26Dot6 sizedAt = 0;
        QHash<quint64, FT_Pos> advances; // by size and glyph, 1/64 dot
        std::map<FT_F26Dot6, FT_Pos> heights;
    };
    std::mutex mutex; // held while measuring: the faces and their caches change
    FT_Library library = nullptr;
    bool libraryFailed = false;
    std::map<FaceFile, std::unique_ptr<Open>> open;

    ~Faces() {
        for (auto& [file, face] : open)
            if (face->face)
                FT_Done_Face(face->face);
        if (library)
            FT_Done_FreeType(library);
    }

    // The face in `file`, or nullptr when it cannot be read or has no outlines to scale.
    Open* face(const FaceFile& file) {
        if (!library && !libraryFailed)
            libraryFailed = FT_Init_FreeType(&library) != 0;
        if (!library)
            return nullptr;
        auto& slot = open[file];
        if (!slot) {
            slot = std::make_unique<Open>();
            if (FT_New_Face(library, file.path.constData(), file.index, &slot->face) != 0)
                slot->face = nullptr;
            else if (!FT_IS_SCALABLE(slot->face)) {
                FT_Done_Face(slot->face);
                slot->face = nullptr;
            }
        }
        return slot->face ? slot.get() : nullptr;
    }

    static void sizeTo(Open& f, FT_F26Dot6 size) {
        if (f.sizedAt != size) {
            FT_Set_Char_Size(f.face, size, size, 0, 0);
            f.sizedAt = size;
        }
    }

    // The glyph's advance unhinted, as the outline's design scaled to the size, 1/64 dot.
    static FT_Pos advance(Open& f, FT_UInt glyph, FT_F26Dot6 size) {
        const quint64 key = (quint64(size) << 32) | glyph;
        const auto known = f.advances.constFind(key);
        if (known != f.advances.cend())
            return *known;
        sizeTo(f, size);
        FT_Pos advance = 0;
        if (FT_Load_Glyph(f.face, glyph,
                          FT_LOAD_DEFAULT | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH | FT_LOAD_NO_HINTING |
                              FT_LOAD_NO_BITMAP) == 0)
            advance = f.face->glyph->linearHoriAdvance >> 10; // 16.16 to 26.6, cut
        f.advances.insert(key, advance);
        return advance;
    }

    // Ascent + descent: the OS/2 table's (typographic ones where the face asks for them, else
    // the Windows ones), else the hhea table's, else FreeType's scaled ones; 1/64 dot.
    static FT_Pos lineHeight(Open& f, int pixels) {
        const FT_F26Dot6 size = FT_F26Dot6(pixels) * 64;
        const auto known = f.heights.find(size);
        if (known != f.heights.end())
            return known->second;
        sizeTo(f, size);
        FT_Pos ascent = f.face->size->metrics.ascender;
        FT_Pos descent = -f.face->size->metrics.descender;
        const bool bitmaps = !sfntTable(f.face, "EBLC").isEmpty() || !sfntTable(f.face, "CBLC").isEmpty() ||
                             !sfntTable(f.face, "bdat").isEmpty();
        if (!bitmaps) {
            const auto units = [&](int u) { return sixtyFourths(u * double(pixels) / f.face->units_per_EM); };
            const QByteArray hhea = sfntTable(f.face, "hhea");
            if (hhea.size() >= 10 && (signedAt(hhea, 4) != 0 || signedAt(hhea, 6) != 0)) {
                ascent = units(signedAt(hhea, 4));
                descent = -units(signedAt(hhea, 6));
            }
            const QByteArray os2 = sfntTable(f.face, "OS/2");
            if (os2.size() >= 78) {
                const bool typographic = unsignedAt(os2, 62) & 0x80;
                if (typographic && (signedAt(os2, 68) != 0 || signedAt(os2, 70) != 0)) {
                    ascent = units(signedAt(os2, 68));
                    descent = -units(signedAt(os2, 70));
                } else if (!typographic && (unsignedAt(os2, 74) != 0 || unsignedAt(os2, 76) != 0)) {
                    ascent = units(unsignedAt(os2, 74));
                    descent = units(unsignedAt(os2, 76));
                }
            }
        }
        f.heights.emplace(size, ascent + descent);
        return ascent + descent;
    }
};

FaceFileMeasure::FaceFileMeasure() : faces_(std::make_unique<Faces>()) {}

FaceFileMeasure::~FaceFileMeasure() = default;

bool FaceFileMeasure::ready() const {
    const StyleFiles& files = styleFiles(false, false);
    const std::lock_guard<std::mutex> lock(faces_->mutex);
    return files.face && faces_->face(*files.face) != nullptr;
}

std::shared_ptr<const TextMeasure> reportFaceMeasure() {
    static const auto measure = std::make_shared<const FaceFileMeasure>();
    return measure;
}

TextSize FaceFileMeasure::measure(const QString& text, std::uint8_t pointSize, bool bold, bool italic,
                                  bool /*underline: the line changes no size*/, int dpi) const {
    const StyleFiles& files = styleFiles(bold, italic);
    const std::lock_guard<std::mutex> lock(faces_->mutex);
    Faces::Open* face = files.face ? faces_->face(*files.face) : nullptr;
    if (!face)
        return {};
    // The size in whole dots, from the points rounded to 1/100 dot first.
    const int pixels = int(std::floor(double(pointSize) * dpi / 72 * 100 + 0.5) / 100 + 0.5);
    const FT_F26Dot6 size = FT_F26Dot6(pixels) * 64;
    FT_Pos width = 0;
    for (char32_t c : text.toUcs4()) {
        if (c == 0x9C) // what follows is another length of the same text
            break;
        if (takesNoRoom(c))
            continue;
        if (c == 0x09) { // to the next tab stop, every 80 pixels of a 96 dpi screen
            const FT_Pos stop = sixtyFourths(80.0 * dpi / 96);
            if (stop > 0)
                width = (width / stop + 1) * stop;
            continue;
        }
        FT_UInt glyph = FT_Get_Char_Index(face->face, c);
        if (glyph == 0 && c == 0xA0)
            glyph = FT_Get_Char_Index(face->face, 0x20);
        Faces::Open* from = face;
        if (glyph == 0 && !isControl(c)) {
            // The first face that fontconfig ranks after it and that has the character; the first
            // face's "missing" glyph when none has it, or for a control character.
            for (const SortedFace& other : files.fallbacks) {
                if (!FcCharSetHasChar(other.chars, c))
                    continue;
                Faces::Open* candidate = faces_->face(other.file);
                const FT_UInt found = candidate ? FT_Get_Char_Index(candidate->face, c) : 0;
                if (found != 0) {
                    from = candidate;
                    glyph = found;
                    break;
                }
            }
        }
        width += Faces::advance(*from, glyph, size);
    }
    return {width / 64.0, Faces::lineHeight(*face, pixels) / 64.0};
}

} // namespace tarvane
