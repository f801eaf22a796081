// Reading a one-hour session at 25 Hz (90,000 fixes) in each format of other loggers, beside a
// plain parse of the same numbers: each line split into its fields and every field that the
// reader takes read with std::from_chars. The VBO file is the Road America recording tiled to an
// hour, its time column going on; the CSV the first Tianma recording tiled likewise (with its
// rows of other channels); the NMEA and GPX files are the same VBO fixes written in those
// formats (RMC and GGA each fix; times to the hundredth and speeds in an extension).

#include "files/gpxquickscan.h"
#include "files/gpxreader.h"
#include "files/positionfile.h"

#include <QFile>
#include <pugixml.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

using namespace tarvane;

namespace {

constexpr int HourFixes = 90000;

QByteArray readWhole(const char* name) {
    QFile file(QStringLiteral(TARVANE_IMPORT_DATA "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", name);
    return file.readAll();
}

std::vector<std::string_view> split(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t end = separator == ' ' ? line.find_first_of(" \t", start) : line.find(separator, start);
        if (end == std::string_view::npos)
            end = line.size();
        if (separator != ' ' || end > start)
            fields.push_back(line.substr(start, end - start));
        if (end == line.size())
            break;
        start = end + 1;
    }
    return fields;
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::string_view line : split(text, '\n')) {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

std::string clockText(double seconds, const char* format) {
    const long long h = std::llround(seconds * 100);
    char text[32];
    std::snprintf(text, sizeof text, format, h / 360000 % 24, h / 6000 % 60, h / 100 % 60, h % 100);
    return text;
}

// The Road America file with its data rows tiled to an hour, the time column going on.
const std::string& hourOfVbo() {
    static const std::string text = [] {
        const QByteArray bytes = readWhole("roadamerica.vbo");
        const std::string_view all(bytes.constData(), std::size_t(bytes.size()));
        const std::size_t dataAt = all.find("[data]") + 8;
        std::string out(all.substr(0, dataAt));
        std::vector<std::string_view> rows;
        for (std::string_view line : linesOf(all.substr(dataAt)))
            if (!line.empty())
                rows.push_back(line);
        const double start = 19 * 3600 + 43 * 60 + 33.68;
        for (int i = 0; i < HourFixes; ++i) {
            const std::string_view row = rows[std::size_t(i) % rows.size()];
            const std::size_t timeAt = row.find(' ') + 1, timeEnd = row.find(' ', timeAt);
            out += row.substr(0, timeAt);
            out += clockText(start + i * 0.04, "%02lld%02lld%02lld.%02lld0");
            out += row.substr(timeEnd);
            out += "\r\n";
        }
        return out;
    }();
    return text;
}

// The first Tianma file with its rows tiled until it holds an hour of fixes, Unix times going on
// on the 40 ms grid.
const std::string& hourOfCsv() {
    static const std::string text = [] {
        const QByteArray bytes = readWhole("tianma1.csv");
        const std::vector<std::string_view> lines = linesOf(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        std::string out;
        for (std::size_t i = 0; i < 12; ++i)
            out += std::string(lines[i]) + "\r\n";
        const double first = 1767150797.44;
        double last = first;
        std::vector<std::pair<double, std::string_view>> rows;
        for (std::size_t i = 12; i < lines.size(); ++i) {
            if (lines[i].empty())
                continue;
            const std::string_view rest = lines[i].substr(lines[i].find(','));
            double t = 0;
            std::from_chars(lines[i].data(), lines[i].data() + lines[i].find(','), t);
            rows.emplace_back(t - first, rest);
            last = t;
        }
        const double span = std::ceil((last - first) / 0.04 + 1) * 0.04;
        for (int tile = 0; tile * span < HourFixes * 0.04; ++tile) {
            for (const auto& [offset, rest] : rows) {
                char stamp[32];
                std::snprintf(stamp, sizeof stamp, "%.3f", first + tile * span + offset);
                out += stamp;
                out += rest;
                out += "\r\n";
            }
        }
        return out;
    }();
    return text;
}

const std::vector<GeoFix>& hourOfFixes() {
    static const std::vector<GeoFix> fixes = [] {
        const std::string& vbo = hourOfVbo();
        return readPositionBytes(vbo, PositionFormat::Vbo).file.fixes;
    }();
    return fixes;
}

const std::string& hourOfNmea() {
    static const std::string text = [] {
        std::string out;
        const auto sentence = [&out](const std::string& body) {
            unsigned char sum = 0;
            for (char c : body)
                sum ^= static_cast<unsigned char>(c);
            char tail[8];
            std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
            out += '$' + body + tail;
        };
        const auto angle = [](double degrees, int width) {
            const double a = std::abs(degrees), whole = std::floor(a);
            char text[32];
            std::snprintf(text, sizeof text, "%0*d%09.6f", width, int(whole), (a - whole) * 60);
            return std::string(text);
        };
        for (const GeoFix& f : hourOfFixes()) {
            const std::string time = clockText(f.timeSeconds, "%02lld%02lld%02lld.%02lld");
            const std::string position = angle(f.position.latitudeDeg, 2) + (f.position.latitudeDeg < 0 ? ",S," : ",N,") +
                                         angle(f.position.longitudeDeg, 3) + (f.position.longitudeDeg < 0 ? ",W" : ",E");
            char numbers[64];
            std::snprintf(numbers, sizeof numbers, "%.4f,%.2f", f.speedKmh / 1.852, f.headingDeg);
            sentence("GPRMC," + time + ",A," + position + "," + numbers + ",010825,,,A");
            sentence("GPGGA," + time + "," + position + ",1," + std::to_string(int(f.satellites)) +
                     ",0.8,300.0,M,-34.0,M,,");
        }
        return out;
    }();
    return text;
}

const std::string& hourOfGpx() {
    static const std::string text = [] {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"bench\" "
                          "xmlns=\"http://www.topografix.com/GPX/1/1\" "
                          "xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\">\n<trk><trkseg>\n";
        for (const GeoFix& f : hourOfFixes()) {
            char point[320];
            std::snprintf(point, sizeof point,
                          "<trkpt lat=\"%.9f\" lon=\"%.9f\"><ele>300.0</ele><time>2025-08-01T%sZ</time><extensions>"
                          "<gpxtpx:TrackPointExtension><gpxtpx:speed>%.3f</gpxtpx:speed></gpxtpx:TrackPointExtension>"
                          "</extensions></trkpt>\n",
                          f.position.latitudeDeg, f.position.longitudeDeg,
                          clockText(f.timeSeconds, "%02lld:%02lld:%02lld.%02lld").c_str(), f.speedKmh / 3.6);
            out += point;
        }
        return out + "</trkseg></trk>\n</gpx>\n";
    }();
    return text;
}

double number(std::string_view field) {
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    double value = 0;
    std::from_chars(field.data(), field.data() + field.size(), value);
    return value;
}

// The floors: the fields each reader takes, found by walking each line's separators, read with
// from_chars; nothing allocated.

// Each line of `text` (from `from`), without its line end.
template <typename Each> void eachLine(std::string_view text, Each each) {
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        each(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

// The sum of the fields of `line` whose index is set in `wanted` (bit i for field i).
double wantedFields(std::string_view line, char separator, std::uint64_t wanted) {
    double sum = 0;
    int index = 0;
    std::size_t start = 0;
    while (wanted >> index) {
        while (separator == ' ' && start < line.size() && line[start] == ' ')
            ++start;
        std::size_t end = line.find(separator, start);
        if (end == std::string_view::npos)
            end = line.size();
        if (wanted >> index & 1)
            sum += number(line.substr(start, end - start));
        if (end == line.size())
            break;
        start = end + 1;
        ++index;
    }
    return sum;
}

constexpr std::uint64_t bits(std::initializer_list<int> fields) {
    std::uint64_t mask = 0;
    for (int f : fields)
        mask |= std::uint64_t(1) << f;
    return mask;
}

double plainVbo(const std::string& text) {
    double sum = 0;
    const std::size_t data = text.find("[data]");
    eachLine(std::string_view(text).substr(data + 8),
             [&](std::string_view line) { sum += wantedFields(line, ' ', bits({0, 1, 2, 3, 4, 5, 26, 30})); });
    return sum;
}

double plainCsv(const std::string& text) {
    double sum = 0;
    int row = 0;
    eachLine(text, [&](std::string_view line) {
        if (++row > 12)
            sum += wantedFields(line, ',', bits({0, 2, 7, 9, 11, 12, 13, 14, 23, 24}));
    });
    return sum;
}

double plainNmea(const std::string& text) {
    double sum = 0;
    eachLine(text, [&](std::string_view line) {
        if (line.size() < 7)
            return;
        sum += wantedFields(line.substr(1, line.find('*') - 1), ',',
                            line.substr(3, 3) == "RMC" ? bits({1, 3, 5, 7, 8, 9}) : bits({1, 2, 4, 6, 7}));
    });
    return sum;
}

double plainGpx(const std::string& text) {
    double sum = 0;
    std::string_view rest = text;
    const auto after = [&rest](std::string_view tag) {
        const std::size_t at = rest.find(tag);
        if (at == std::string_view::npos)
            return false;
        rest.remove_prefix(at + tag.size());
        return true;
    };
    while (after("<trkpt lat=\"")) {
        sum += number(rest.substr(0, rest.find('"')));
        after("lon=\"");
        sum += number(rest.substr(0, rest.find('"')));
        after("<time>");
        // 2025-08-01T19:43:33.68Z: year, month, day, hours, minutes, seconds.
        for (std::size_t at : {0, 5, 8, 11, 14})
            sum += number(rest.substr(at, at == 0 ? 4 : 2));
        sum += number(rest.substr(17, rest.find('Z') - 17));
        after("speed>");
        sum += number(rest.substr(0, rest.find('<')));
    }
    return sum;
}

void runRead(benchmark::State& state, const std::string& text, PositionFormat format) {
    std::size_t fixes = 0;
    for (auto _ : state) {
        const PositionRead r = readPositionBytes(text, format);
        if (!r.error.isEmpty())
            state.SkipWithError(qPrintable(r.error));
        fixes = r.file.fixes.size();
        benchmark::DoNotOptimize(r.file.fixes.data());
    }
    state.counters["fixes"] = double(fixes);
    state.counters["MB"] = double(text.size()) / 1e6;
}

void runPlain(benchmark::State& state, const std::string& text, double (*parse)(const std::string&)) {
    for (auto _ : state)
        benchmark::DoNotOptimize(parse(text));
}

} // namespace

static void BM_ReadVbo(benchmark::State& s) { runRead(s, hourOfVbo(), PositionFormat::Vbo); }
static void BM_PlainVbo(benchmark::State& s) { runPlain(s, hourOfVbo(), plainVbo); }
static void BM_ReadCsv(benchmark::State& s) { runRead(s, hourOfCsv(), PositionFormat::SessionCsv); }
static void BM_PlainCsv(benchmark::State& s) { runPlain(s, hourOfCsv(), plainCsv); }
static void BM_ReadNmea(benchmark::State& s) { runRead(s, hourOfNmea(), PositionFormat::Nmea); }
static void BM_PlainNmea(benchmark::State& s) { runPlain(s, hourOfNmea(), plainNmea); }
static void BM_ReadGpx(benchmark::State& s) { runRead(s, hourOfGpx(), PositionFormat::Gpx); }
static void BM_PlainGpx(benchmark::State& s) { runPlain(s, hourOfGpx(), plainGpx); }

BENCHMARK(BM_ReadVbo)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainVbo)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadCsv)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainCsv)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadNmea)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainNmea)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadGpx)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainGpx)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Where the time of the GPX reader goes: the XML parse alone, into pugixml's tree.
static void BM_PugixmlParseAlone(benchmark::State& s) {
    const std::string& text = hourOfGpx();
    for (auto _ : s) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()).status);
    }
}
BENCHMARK(BM_PugixmlParseAlone)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The GPX reader as it was before its quick scan, through pugixml alone, in the same run.
static void BM_ReadGpxWithXmlParser(benchmark::State& s) {
    const std::string& text = hourOfGpx();
    for (auto _ : s) {
        const PositionRead r = readGpxWithXmlParser(text);
        if (!r.error.isEmpty())
            s.SkipWithError(qPrintable(r.error));
        benchmark::DoNotOptimize(r.file.fixes.data());
    }
}
BENCHMARK(BM_ReadGpxWithXmlParser)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// Where the time of the quick scan's read goes: the scan of the bytes into points, and the
// headings taken from the way covered (a GPX file gives none; this one gives every speed), the
// rest being the settling of times and the checks of each fix.
static void BM_GpxQuickScanAlone(benchmark::State& s) {
    const std::string& text = hourOfGpx();
    for (auto _ : s) {
        const std::optional<GpxTrack> track = quickScanGpx(text);
        if (!track)
            s.SkipWithError("the quick scan gave the file up");
        benchmark::DoNotOptimize(track->points.data());
    }
}
BENCHMARK(BM_GpxQuickScanAlone)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_GpxHeadingsAlone(benchmark::State& s) {
    const std::vector<GeoFix> fixes = readPositionBytes(hourOfGpx(), PositionFormat::Gpx).file.fixes;
    for (auto _ : s) {
        s.PauseTiming();
        std::vector<GeoFix> copy = fixes;
        s.ResumeTiming();
        deriveHeadings(copy);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_GpxHeadingsAlone)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);


// The GPX read and its floor taken in turns, forty times, each on the processor time of this
// thread: the median of each, and the median of the ratio of each read to the floor parse right
// after it, which a machine shared with other work changes far less than it changes either time.
static void BM_ReadGpxAgainstItsFloor(benchmark::State& s) {
    const std::string& text = hourOfGpx();
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    std::vector<double> reads, floors, ratios;
    for (auto _ : s) {
        for (int turn = 0; turn < 40; ++turn) {
            const double start = now();
            {
                const PositionRead r = readPositionBytes(text, PositionFormat::Gpx);
                benchmark::DoNotOptimize(r.file.fixes.data());
            }
            const double read = now();
            benchmark::DoNotOptimize(plainGpx(text));
            const double floor = now();
            reads.push_back(read - start);
            floors.push_back(floor - read);
            ratios.push_back((read - start) / (floor - read));
        }
    }
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    s.counters["read_ms"] = median(reads) * 1e3;
    s.counters["floor_ms"] = median(floors) * 1e3;
    s.counters["ratio"] = median(ratios);
}
BENCHMARK(BM_ReadGpxAgainstItsFloor)->Iterations(1)->Unit(benchmark::kMillisecond);
