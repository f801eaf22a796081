#include "files/gpxquickscan.h"

#include "files/gpxreader.h"
#include "files/numbers.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvane {

namespace {

// Characters as the XML parser classes them: blanks, and those that start and continue a name
// (letters, '_' and ':', then digits, '-' and '.' as well). Bytes beyond ASCII also make names for
// the parser; the scan gives such names up.
enum : unsigned char { Blank = 1, NameStart = 2, NamePart = 4 };

constexpr std::array<unsigned char, 256> CharClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (const char c : {' ', '\t', '\n', '\r'})
        classes[static_cast<unsigned char>(c)] = Blank;
    for (int c = 0; c < 128; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
        if (letter)
            classes[std::size_t(c)] = NameStart | NamePart;
        else if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            classes[std::size_t(c)] = NamePart;
    }
    return classes;
}();

bool is(char c, unsigned char what) {
    return (CharClasses[static_cast<unsigned char>(c)] & what) != 0;
}

// The first byte from `p` on (before `end`) that does not continue a name, or `end`. Sixteen bytes
// at a time where the processor classes them at once, which spares a branch at each byte and the
// one mispredicted at the end of the name: letters (a byte with bit 5 set is a lower-case letter
// when it was either), '_', and '-' to ':' but '/'; bytes beyond ASCII, negative, are below every
// bound.
const char* nameEnd(const char* p, const char* end) {
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i lower = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)),
                                             _mm_cmplt_epi8(lower, _mm_set1_epi8('z' + 1)));
        const __m128i punctuationOrDigit =
            _mm_andnot_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('/')),
                             _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('-' - 1)),
                                           _mm_cmplt_epi8(bytes, _mm_set1_epi8(':' + 1))));
        const __m128i underscore = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('_'));
        const unsigned part =
            unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, punctuationOrDigit), underscore)));
        if (part != 0xFFFF)
            return p + std::countr_one(part);
    }
#endif
    while (p < end && is(*p, NamePart))
        ++p;
    return p;
}

// The eight bytes at `p` with a flag in the high bit of each byte that may be one of `stops`: a
// byte equal to a stop is a zero byte of the word xor that stop repeated. A flagged byte that is
// no stop only comes above a true one, so the flags are 0 exactly when none is a stop, and the
// lowest flag (on a little-endian machine, the first byte flagged) is a true one.
template <std::size_t N> std::uint64_t stopFlags(const char* p, const std::array<char, N>& stops) {
    constexpr std::uint64_t Ones = 0x0101010101010101, Highs = 0x8080808080808080;
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    std::uint64_t flags = 0;
    for (const char stop : stops) {
        const std::uint64_t x = word ^ (Ones * static_cast<unsigned char>(stop));
        flags |= (x - Ones) & ~x & Highs;
    }
    return flags;
}

// The first byte from `p` on (before `end`) that is one of `stops`, or `end`; eight bytes at a
// time.
template <std::size_t N>
const char* findFirstOf(const char* p, const char* end, const std::array<char, N>& stops) {
    if constexpr (std::endian::native == std::endian::little) {
        for (; end - p >= 8; p += 8)
            if (const std::uint64_t flags = stopFlags(p, stops); flags != 0)
                return p + std::countr_zero(flags) / 8;
    }
    for (; p < end; ++p)
        for (const char stop : stops)
            if (*p == stop)
                return p;
    return end;
}

// Whether the first of `stops` from `p` on is the byte `length` bytes on, and it is `last`: when
// the text from `p` is as long as the same text was last time. A search would then give the same
// end, but one computed from the bytes read, which the processor has to wait for before it reads
// on, where the end guessed is known at once and only checked (a branch it predicts).
template <std::size_t N>
bool endsAfter(const char* p, const char* end, std::size_t length, char last, const std::array<char, N>& stops) {
    if (std::size_t(end - p) <= length || p[length] != last)
        return false;
    if (length >= 8) {
        // Whole words, the last one overlapping the one before it.
        for (std::size_t i = 0; i + 8 < length; i += 8)
            if (stopFlags(p + i, stops) != 0)
                return false;
        return stopFlags(p + length - 8, stops) == 0;
    }
    for (std::size_t i = 0; i < length; ++i)
        for (const char stop : stops)
            if (p[i] == stop)
                return false;
    return true;
}

// What ends the text between tags: the next tag, a line to count, a zero byte (the parser stops
// there).
constexpr std::array<char, 3> TextStops{'<', '\n', '\0'};
// What ends a value's text: its end tag; and what it must not hold (a reference, a carriage
// return that the parser would turn into a line feed, a zero byte), or a line to count.
constexpr std::array<char, 5> ValueStops{'<', '&', '\r', '\0', '\n'};

// Whether the `n` bytes at `a` and at `b` are the same: the names of elements are short, and a
// call of memcmp for each end tag costs more than comparing them in words here.
bool sameBytes(const char* a, const char* b, std::size_t n) {
    const auto word = [](const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    if (n >= 8) {
        // Whole words, the last one overlapping the one before it.
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (word(a + i) != word(b + i))
                return false;
        return word(a + n - 8) == word(b + n - 8);
    }
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Whether an element's name without its namespace prefix, after its last ':', is `local`
// ("gpxtpx:speed" is a speed).
template <std::size_t N> bool isLocalName(std::string_view name, const char (&local)[N]) {
    constexpr std::size_t length = N - 1;
    if (name.size() < length || (name.size() > length && name[name.size() - length - 1] != ':'))
        return false;
    return std::memcmp(name.data() + name.size() - length, local, length) == 0;
}

class QuickScan {
  public:
    explicit QuickScan(std::string_view bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size()) {
        // About one point in each 150 bytes of a plain track file.
        track_.points.reserve(bytes.size() / 150);
    }

    std::optional<GpxTrack> run() {
        // Before the root: blanks, the XML declaration first, comments.
        skipBlanks();
        if (startsWith("<?xml") && at_ + 5 < end_ && (is(at_[5], Blank) || at_[5] == '?')) {
            at_ += 5;
            if (!skipPast("?>"))
                return std::nullopt;
        }
        if (!skipBlanksAndComments() || at_ == end_ || *at_ != '<')
            return std::nullopt;
        ++at_;
        if (!element(true) || open_.empty())
            return std::nullopt;
        while (!open_.empty()) {
            // Text up to the next tag: read only as a value (below), skipped here.
            if (!skipText())
                return std::nullopt;
            if (at_ + 1 >= end_)
                return std::nullopt;
            ++at_;
            if (*at_ == '/') {
                ++at_;
                if (!endTag(open_.back()))
                    return std::nullopt;
                open_.pop_back();
                if (open_.size() + 1 == pointDepth_)
                    endPoint();
            } else if (*at_ == '!') {
                --at_;
                if (!comment())
                    return std::nullopt;
            } else if (!element(false)) {
                return std::nullopt;
            }
        }
        // After the root: blanks and comments only, to the end.
        if (!skipBlanksAndComments() || at_ != end_)
            return std::nullopt;
        return std::move(track_);
    }

  private:
    bool startsWith(std::string_view text) const {
        return std::size_t(end_ - at_) >= text.size() && std::memcmp(at_, text.data(), text.size()) == 0;
    }

    // The loops below work on locals: a write through the members at each byte would be redone,
    // as a char may alias them.
    void skipBlanks() {
        const char* p = at_;
        int lines = 0;
        for (; p < end_ && is(*p, Blank); ++p)
            lines += *p == '\n';
        at_ = p;
        line_ += lines;
    }

    // Up to the next "<", lines counted; false at a zero byte (the parser stops there) or at the end.
    bool skipText() {
        // Most often the next tag follows at once: a branch, not a search whose result the
        // processor would wait for.
        if (at_ < end_ && *at_ == '<')
            return true;
        if (end_ - at_ >= 2 && at_[0] == '\n' && at_[1] == '<') {
            ++at_;
            ++line_;
            return true;
        }
        const char* p = at_;
        int lines = 0;
        for (;; ++p) {
            p = findFirstOf(p, end_, TextStops);
            if (p == end_ || *p == '<')
                break;
            if (*p == '\0')
                return false;
            ++lines;
        }
        at_ = p;
        line_ += lines;
        return p < end_;
    }

    // Past the first `mark` from here, lines counted; false when there is none or a zero byte comes
    // first (the parser stops there).
    bool skipPast(std::string_view mark) {
        for (; at_ < end_; ++at_) {
            if (startsWith(mark)) {
                at_ += mark.size();
                return true;
            }
            if (*at_ == '\n')
                ++line_;
            else if (*at_ == '\0')
                return false;
        }
        return false;
    }

    // At "<!": a comment, skipped; anything else (a document type, CDATA) is given up.
    bool comment() {
        if (!startsWith("<!--"))
            return false;
        at_ += 4;
        return skipPast("-->");
    }

    bool skipBlanksAndComments() {
        for (skipBlanks(); startsWith("<!--"); skipBlanks())
            if (!comment())
                return false;
        return true;
    }

    // A name of ASCII characters from here. Tried first: the name that came after the name before
    // last time (in a track, each point names the same elements and attributes in the same order),
    // which is the one a scan would find when the bytes are the same and no name goes on after them.
    bool name(std::string_view& out) {
        const char* start = at_;
        std::string_view& guess = namesAfter_[nameSlot(lastName_)];
        const std::size_t n = guess.size();
        const char* p;
        if (n != 0 && std::size_t(end_ - start) > n && sameBytes(start, guess.data(), n) &&
            !is(start[n], NamePart)) {
            p = start + n;
        } else {
            if (start == end_ || !is(*start, NameStart))
                return false;
            p = nameEnd(start + 1, end_);
            guess = std::string_view(start, std::size_t(p - start));
        }
        at_ = p;
        out = std::string_view(start, std::size_t(p - start));
        lastName_ = out;
        return p < end_;
    }

    // After "</": the end tag of `open`, blanks allowed before its ">".
    bool endTag(std::string_view open) {
        if (std::size_t(end_ - at_) < open.size() || !sameBytes(at_, open.data(), open.size()))
            return false;
        at_ += open.size();
        if (at_ < end_ && is(*at_, NamePart))
            return false;
        skipBlanks();
        if (at_ == end_ || *at_ != '>')
            return false;
        ++at_;
        return true;
    }

    // The attributes of a start tag up to its end, lat and lon kept; `closed` when it ends with "/>".
    bool attributes(bool& closed, std::string_view& lat, std::string_view& lon, int& latLonCount) {
        for (std::size_t index = 0;; ++index) {
            const bool blank = at_ < end_ && is(*at_, Blank);
            skipBlanks();
            if (at_ == end_)
                return false;
            if (*at_ == '>') {
                ++at_;
                closed = false;
                return true;
            }
            if (*at_ == '/') {
                if (at_ + 1 == end_ || at_[1] != '>')
                    return false;
                at_ += 2;
                closed = true;
                return true;
            }
            std::string_view attribute;
            if (!blank || !name(attribute))
                return false;
            skipBlanks();
            if (at_ == end_ || *at_ != '=')
                return false;
            ++at_;
            skipBlanks();
            if (at_ == end_ || (*at_ != '"' && *at_ != '\''))
                return false;
            const char quote = *at_;
            const char* start = at_ + 1;
            const char* p = start;
            // The parser turns blanks into spaces and decodes references: a value read must have
            // none of them.
            bool plain = true;
            int lines = 0;
            const std::array<char, 7> stops{quote, '&', '\t', '\n', '\r', '<', '\0'};
            // As long as the value of the attribute in the same place of the tag before: lat and
            // lon of each point, most often.
            std::size_t& length = attributeLengths_[index % attributeLengths_.size()];
            if (endsAfter(start, end_, length, quote, stops)) {
                p = start + length;
            } else {
                for (;; ++p) {
                    p = findFirstOf(p, end_, stops);
                    if (p == end_ || *p == quote)
                        break;
                    if (*p == '\0')
                        return false;
                    lines += *p == '\n';
                    plain = false;
                }
                if (p == end_)
                    return false;
                length = std::size_t(p - start);
            }
            const std::string_view value(start, std::size_t(p - start));
            at_ = p + 1;
            line_ += lines;
            if (attribute == "lat" || attribute == "lon") {
                if (!plain)
                    return false;
                (attribute == "lat" ? lat : lon) = value;
                ++latLonCount;
            }
        }
    }

    // After "<": an element's start tag, and the whole element when it is a value of a point.
    bool element(bool root) {
        const int tagLine = line_;
        std::string_view tag;
        if (!name(tag))
            return false;
        bool closed = false;
        std::string_view lat, lon;
        int latLonCount = 0;
        if (*at_ == '>') {
            ++at_;
        } else if (*at_ == '/') {
            if (at_ + 1 == end_ || at_[1] != '>')
                return false;
            at_ += 2;
            closed = true;
        } else if (!attributes(closed, lat, lon, latLonCount)) {
            return false;
        }
        if (root) {
            if (!isLocalName(tag, "gpx"))
                return false;
        } else if (isLocalName(tag, "trkpt")) {
            if (pointDepth_ != 0 || latLonCount != 2 || lat.empty() || lon.empty())
                return false;
            const auto latitude = gpxNumber(lat), longitude = gpxNumber(lon);
            if (!latitude || !longitude)
                return false;
            point_ = GpxPoint();
            point_.position = GeoPoint{*latitude, *longitude};
            point_.line = tagLine;
            timed_ = speedRead_ = satRead_ = false;
            if (closed) {
                endPoint();
                return true;
            }
            open_.push_back(tag);
            pointDepth_ = open_.size();
            return true;
        } else if (pointDepth_ != 0) {
            if (isLocalName(tag, "time"))
                return value(tag, PointValue::Time, closed);
            if (isLocalName(tag, "speed"))
                return value(tag, PointValue::Speed, closed);
            if (isLocalName(tag, "sat"))
                return value(tag, PointValue::Sat, closed);
        }
        if (!closed)
            open_.push_back(tag);
        return true;
    }

    // After the start tag of a point's time, speed or sat: its text and its end tag.
    enum class PointValue { Time, Speed, Sat };

    bool value(std::string_view tag, PointValue which, bool closed) {
        const char* start = at_;
        const char* p = start;
        // As long as the same value of the point before, most often.
        std::size_t& length = valueLengths_[std::size_t(which)];
        if (!closed && endsAfter(start, end_, length, '<', ValueStops)) {
            p = start + length;
            at_ = p;
        } else if (!closed) {
            int lines = 0;
            for (;; ++p) {
                p = findFirstOf(p, end_, ValueStops);
                if (p == end_ || *p == '<')
                    break;
                if (*p != '\n')
                    return false;
                ++lines;
            }
            at_ = p;
            line_ += lines;
            length = std::size_t(p - start);
        }
        const std::string_view text(start, std::size_t(p - start));
        if (!closed) {
            // Plain text only: a child element or a comment inside is left to the parser.
            if (!startsWith("</"))
                return false;
            at_ += 2;
            if (!endTag(tag))
                return false;
        }
        if (which == PointValue::Time) {
            const auto seconds = isoSecondsSinceEpoch(text);
            if (timed_ || !seconds)
                return false;
            point_.seconds = *seconds;
            timed_ = true;
            return true;
        }
        const auto number = gpxNumber(text);
        bool& read = which == PointValue::Sat ? satRead_ : speedRead_;
        if (read || !number)
            return false;
        read = true;
        (which == PointValue::Sat ? point_.satellites : point_.speedMs) = *number;
        return true;
    }

    void endPoint() {
        pointDepth_ = 0;
        if (timed_)
            track_.points.push_back(point_);
        else
            addUntimedPoint(track_, point_.line);
    }

    const char* at_;
    const char* end_;
    int line_ = 1;
    GpxTrack track_;
    std::vector<std::string_view> open_; // the names of the elements open, the root first
    std::size_t pointDepth_ = 0;         // the size of open_ with the trkpt open in it, 0 outside points
    GpxPoint point_;
    bool timed_ = false, speedRead_ = false, satRead_ = false;
    // The last name read, and the name read after each name before (by a hash of that name, which
    // keeps the names of a GPX point in slots of their own).
    std::string_view lastName_;
    std::array<std::string_view, 64> namesAfter_{};
    static std::size_t nameSlot(std::string_view name) {
        if (name.empty())
            return 0;
        const auto byte = [](char c) { return std::size_t(static_cast<unsigned char>(c)); };
        return (name.size() * 15 + byte(name.back()) + 3 * byte(name.front())) % 64;
    }
    // The lengths of the last values read (time, speed, sat) and of the last attribute values in
    // an even and in an odd place of their tag: the guesses of where the next ones end.
    std::array<std::size_t, 3> valueLengths_{};
    std::array<std::size_t, 2> attributeLengths_{};
};

} // namespace

std::optional<double> gpxNumber(std::string_view text) {
    while (!text.empty() && is(text.front(), Blank))
        text.remove_prefix(1);
    while (!text.empty() && is(text.back(), Blank))
        text.remove_suffix(1);
    // Blanks trimmed: read as readPlainNumber() reads, without a call on the way.
    return readLocaleNumber(text, '.');
}

void addUntimedPoint(GpxTrack& track, int line) {
    track.skipped.add(QStringLiteral("point sans heure <time>"), line);
}

std::optional<GpxTrack> quickScanGpx(std::string_view bytes) {
    return QuickScan(bytes).run();
}

} // namespace tarvane
