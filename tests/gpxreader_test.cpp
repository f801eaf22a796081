// The GPX reader: track points with ISO 8601 times (fractions, offsets, midnight), speeds in m/s
// from GPX 1.0 or an extension or else from the positions, points sharing one whole second spread
// to the next, and what it refuses; the quick scan of plain files reading them as pugixml does, and
// handing it every other file.

#include "files/gpxreader.h"
#include "files/positionfile.h"
#include "gpxsameread.h"

#include <gtest/gtest.h>

#include <string>

using namespace tarvane;

namespace {

std::string gpx(const std::string& points) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\"\n"
           "     xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\">\n"
           "<trk><name>Run</name><trkseg>\n" +
           points + "</trkseg></trk>\n</gpx>\n";
}

std::string point(const std::string& time, double lat = 45.0, const std::string& inner = "") {
    return "<trkpt lat=\"" + std::to_string(lat) + "\" lon=\"7.5\"><ele>250.0</ele><time>" + time + "</time>" +
           inner + "</trkpt>\n";
}

std::vector<double> times(const PositionRead& r) {
    std::vector<double> t;
    for (const GeoFix& f : r.file.fixes)
        t.push_back(f.timeSeconds);
    return t;
}

} // namespace

TEST(GpxReader, ReadsTimesWithFractionsAndOffsetsAndSpeedsInMetresPerSecond) {
    const PositionRead r = readGpx(gpx(
        point("2024-06-15T10:15:00.00Z", 45.0, "<extensions><gpxtpx:TrackPointExtension><gpxtpx:speed>25.0"
                                               "</gpxtpx:speed></gpxtpx:TrackPointExtension></extensions>") +
        point("2024-06-15T12:15:00.250+02:00", 45.0002, "<extensions><gpxtpx:TrackPointExtension><gpxtpx:speed>26.0"
                                                        "</gpxtpx:speed></gpxtpx:TrackPointExtension></extensions>") +
        point("2024-06-15T10:15:00.5Z", 45.0004, "<speed>27.5</speed><sat>11</sat>")));
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(times(r), (std::vector<double>{36900.0, 36900.25, 36900.5}));
    ASSERT_EQ(r.file.fixes.size(), 3u);
    EXPECT_DOUBLE_EQ(r.file.fixes[0].speedKmh, 90.0);
    EXPECT_DOUBLE_EQ(r.file.fixes[2].speedKmh, 99.0);
    EXPECT_EQ(r.file.fixes[2].satellites, 11);
    EXPECT_DOUBLE_EQ(r.file.fixes[1].position.latitudeDeg, 45.0002);
    EXPECT_DOUBLE_EQ(r.file.fixes[1].position.longitudeDeg, 7.5);
    EXPECT_NEAR(r.file.fixes[1].headingDeg, 0.0, 1e-9); // northwards
    EXPECT_TRUE(r.file.warnings.isEmpty()) << r.file.warnings.join('\n').toStdString();
}

TEST(GpxReader, SpreadsPointsOfOneWholeSecondUpToTheNextAndTakesSpeedsFromPositions) {
    // 4 points a second written with whole seconds, northwards at 0.0001° (11.1 m) a point.
    std::string points;
    for (int i = 0; i < 12; ++i)
        points += point("2024-06-15T23:59:5" + std::to_string(7 + i / 4) + "Z", 45.0 + i * 0.0001);
    const PositionRead r = readGpx(gpx(points));
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    std::vector<double> expected;
    for (int i = 0; i < 12; ++i)
        expected.push_back(86397 + i * 0.25);
    EXPECT_EQ(times(r), expected);
    // 11.1 m each quarter second: 160 km/h.
    EXPECT_NEAR(r.file.fixes[5].speedKmh, 0.0001 * 111132.95 / 0.25 * 3.6, 1.0);
    const QString warnings = r.file.warnings.join('\n');
    EXPECT_NE(warnings.indexOf(QStringLiteral("9 points à la même seconde qu'un autre")), -1) << warnings.toStdString();
    EXPECT_NE(warnings.indexOf(QStringLiteral("vitesses calculées")), -1);
}

TEST(GpxReader, GoesOnPastMidnight) {
    const PositionRead r = readGpx(gpx(point("2024-06-15T23:59:59.5Z") + point("2024-06-16T00:00:00.5Z") +
                                       point("2024-06-16T00:00:01.5Z")));
    EXPECT_EQ(times(r), (std::vector<double>{86399.5, 86400.5, 86401.5}));
}

TEST(GpxReader, SaysWhatIsWrongAndWhere) {
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {gpx(point("2024-06-15T10:15:00Z") + "<trkpt lat=\"north\" lon=\"7\"><time>2024-06-15T10:15:01Z</time></trkpt>\n"),
         "ligne 6 : l'attribut lat «\u00a0north\u00a0» du point n'est pas un nombre"},
        {gpx(point("15/06/2024 10:15")), "ligne 5 : la date «\u00a015/06/2024 10:15\u00a0» du point n'est pas une date ISO 8601"},
        {gpx(point("2024-06-15T10:15:00Z") + "<trkpt lat=\"45\" lon=\"7\"></trk>"), "ligne 6 : le XML est mal formé"},
        {"<?xml version=\"1.0\"?>\n<kml></kml>\n", "ligne 2 : l'élément racine est «\u00a0kml\u00a0», pas «\u00a0gpx\u00a0»"},
        {gpx(""), "le fichier GPX ne contient aucun point de trace"},
    };
    for (const Case& c : cases) {
        const PositionRead r = readGpx(c.text);
        EXPECT_TRUE(r.error.startsWith(QString::fromUtf8(c.message))) << r.error.toStdString() << "\n" << c.message;
        EXPECT_TRUE(r.file.fixes.empty());
    }
}

TEST(GpxReader, KeepsWhatWasReadOfACutFileAndCountsPointsWithoutTime) {
    const std::string whole = gpx(point("2024-06-15T10:15:00Z") + "<trkpt lat=\"45.1\" lon=\"7\"></trkpt>\n" +
                                  point("2024-06-15T10:15:01Z", 45.0001) + point("2024-06-15T10:15:02Z", 45.0002));
    const PositionRead r = readGpx(whole.substr(0, whole.rfind("<time>")));
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.file.fixes.size(), 2u);
    const QString warnings = r.file.warnings.join('\n');
    EXPECT_NE(warnings.indexOf(QStringLiteral("le fichier GPX s'arrête avant sa fin")), -1) << warnings.toStdString();
    EXPECT_NE(warnings.indexOf(QStringLiteral("1 point ignoré (ligne 6) : point sans heure <time>")), -1)
        << warnings.toStdString();
}

TEST(GpxReader, IsToldByItsContent) {
    EXPECT_EQ(detectPositionFormat(gpx("")), PositionFormat::Gpx);
    EXPECT_EQ(detectPositionFormat("<?xml version=\"1.0\"?>\n<kml></kml>\n"), std::nullopt);
}

namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

const std::string speedExtension = "<extensions><gpxtpx:TrackPointExtension><gpxtpx:speed>25.0</gpxtpx:speed>"
                                   "</gpxtpx:TrackPointExtension></extensions>";

// Four timed points, one without its time, one beyond the pole and one going back in time: the
// warnings name their lines.
std::string mixedTrack() {
    return gpx(point("2024-06-15T10:15:00Z", 45.0, speedExtension) + point("2024-06-15T10:15:01Z", 45.0001) +
               "<trkpt lat=\"45.1\" lon=\"7\"><ele>250.0</ele></trkpt>\n" +
               point("2024-06-15T10:15:02Z", 95.0) + point("2024-06-15T10:15:01.5Z", 45.0002) +
               point("2024-06-15T10:15:03Z", 45.0003));
}

} // namespace

// Plain files as loggers and apps write them: the quick scan reads them by itself, and its result
// is pugixml's to the bit (points, times, speeds, headings, warnings with their lines and counts).
TEST(GpxQuickScan, ReadsPlainFilesAsTheXmlParserDoes) {
    std::string spread;
    for (int i = 0; i < 12; ++i)
        spread += point("2024-06-15T23:59:5" + std::to_string(7 + i / 4) + "Z", 45.0 + i * 0.0001);
    const std::string cases[] = {
        gpx(point("2024-06-15T10:15:00.00Z", 45.0, speedExtension) +
            point("2024-06-15T12:15:00.250+02:00", 45.0002, speedExtension) +
            point("2024-06-15T10:15:00.5Z", 45.0004, "<speed>27.5</speed><sat>11</sat>")),
        gpx(spread),
        gpx(point("2024-06-15T23:59:59.5Z") + point("2024-06-16T00:00:00.5Z") + point("2024-06-16T00:00:01.5Z")),
        mixedTrack(),
        replaced(mixedTrack(), "\n", "\r\n"),
        // Either quote, lon first, blanks round "=" and before ">", tags over several lines.
        gpx("<trkpt lon='7.5' lat='45.0'><time>2024-06-15T10:15:00Z</time></trkpt>\n"
            "<trkpt\n  lon = \"7.5\"\n  lat = \"45.0001\" >\n  <time >2024-06-15T10:15:01Z</time >\n</trkpt >\n" +
            point("2024-06-15T10:15:02Z", 95.0)),
        // No declaration; comments before, inside and after, over several lines; a <time> outside
        // any point; references in text and attributes that are not read.
        "<!-- a\ncomment -->\n<gpx version=\"1.1\" creator=\"A &amp; B\">\n<metadata><name>Run &amp; "
        "test</name><time>2024-06-15T09:00:00Z</time></metadata>\n<trk><trkseg>\n<!-- -- > -->\n" +
            point("2024-06-15T10:15:00Z", 45.0, "<!-- in\nthe point -->") + point("2024-06-15T10:15:01Z", 95.0) +
            "</trkseg></trk></gpx>\n<!-- after -->\n",
        // Speeds in any extension, at any depth, blanks round values; self-closing elements; a
        // point closed at once (no time); points in several segments and tracks.
        gpx(point("2024-06-15T10:15:00Z", 45.0,
                  "<extensions><gpxdata:speed> 25.5\n</gpxdata:speed><gpxdata:hr>120</gpxdata:hr></extensions>") +
            "<trkpt lat=\"45.00005\" lon=\"7.5\"/>\n" +
            point("\n 2024-06-15T10:15:01Z\t", 45.0001, "<ele/><speed>26</speed><sat> 9 </sat>") +
            "</trkseg><trkseg>\n" + point("2024-06-15T10:15:02Z", 45.0002, "<speed>+2.7e1</speed>") +
            "</trkseg></trk><trk><trkseg>" + point("2024-06-15T10:15:03Z", 45.0003, "<speed>28</speed>")),
        // A root with its namespace prefix, points outside trk.
        "<?xml version='1.0'?><g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\"><g:wpt lat=\"1\" lon=\"2\">"
        "<g:name>start</g:name></g:wpt><g:trkpt lat=\"45\" lon=\"7\"><g:time>2024-06-15T10:15:00Z</g:time>"
        "</g:trkpt><g:trkpt lat=\"45.0001\" lon=\"7\"><g:time>2024-06-15T10:15:01Z</g:time></g:trkpt></g:gpx>",
        // An attribute of another namespace that is no lon.
        gpx(point("2024-06-15T10:15:00Z") +
            "<trkpt lat=\"45.0001\" lon=\"7.5\" x:lon=\"8\"><time>2024-06-15T10:15:01Z</time></trkpt>\n"),
        // Readable by both, yet no point has its time, or no point at all.
        gpx("<trkpt lat=\"45\" lon=\"7\"></trkpt>\n"),
        gpx(""),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        test::expectSameGpxRead(text, true);
    }
}

// Anything the scan does not fully understand, or anything wrong, goes to pugixml, which reads it
// or says what is wrong and where.
TEST(GpxQuickScan, HandsEveryOtherFileToTheXmlParser) {
    const std::string first = point("2024-06-15T10:15:00Z");
    const std::string cut = gpx(first + point("2024-06-15T10:15:01Z", 45.0001) + point("2024-06-15T10:15:02Z", 45.0002));
    const std::string cases[] = {
        // What pugixml reads: a document type, CDATA, references in values read, a processing
        // instruction, values read twice, a point in a point, a value that does not read.
        "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [<!ENTITY t \"2024-06-15T10:15:01Z\">]>\n" +
            gpx(first + point("&t;", 45.0001)).substr(39),
        gpx(first + point("<![CDATA[2024-06-15T10:15:01Z]]>", 45.0001)),
        gpx(first + point("2024-06-15T10:15:0&#49;Z", 45.0001)),
        gpx(first + "<trkpt lat=\"45&#46;0001\" lon=\"7.5\"><time>2024-06-15T10:15:01Z</time></trkpt>\n"),
        gpx(first + "<trkpt lat=\"\t45.0001\" lon=\"7.5\"><time>2024-06-15T10:15:01Z</time></trkpt>\n"),
        "<?xml version=\"1.0\"?>\n<?xml-stylesheet href=\"track.xsl\"?>\n" + gpx(first).substr(39),
        gpx(first + point("2024-06-15T10:15:01Z", 45.0001, "<time>2024-06-15T10:15:02Z</time>")),
        gpx(first + point("2024-06-15T10:15:01Z", 45.0001, "<speed>20</speed><speed>21</speed>")),
        gpx(first + point("2024-06-15T10:15:01Z", 45.0001, point("2024-06-15T10:15:02Z", 45.0002))),
        gpx(first + point("2024-06-15T10:15:01Z", 45.0001, "<speed>fast</speed><sat>many</sat>")),
        gpx(first + point("2024-06-15T10:15<!-- -->:01Z", 45.0001)),
        gpx(first + point("\r\n2024-06-15T10:15:01Z\r\n", 45.0001)),
        gpx(first + "<trkpt lat=\"45.0001\" lat=\"46\" lon=\"7.5\"><time>2024-06-15T10:15:01Z</time></trkpt>\n"),
        "\xEF\xBB\xBF" + gpx(first),
        gpx(first) + "<gpx></gpx>\n",
        // What pugixml refuses, with its message and line: a malformed or mismatched tag, a file
        // cut short, a zero byte, a point without lat, a date or a number that does not read, a
        // root that is not gpx.
        gpx(first + "<trkpt lat=\"45\" lon=\"7\"<time>2024-06-15T10:15:01Z</time></trkpt>\n"),
        gpx(first + "<trkpt lat=\"45\" lon=\"7\"></trk>"),
        cut.substr(0, cut.rfind("<time>")),
        cut.substr(0, cut.size() - 3),
        gpx(first + "<!-- \0 -->"),
        gpx(first + "<trkpt lon=\"7\"><time>2024-06-15T10:15:01Z</time></trkpt>\n"),
        gpx(first + "<trkpt lat=\"north\" lon=\"7\"><time>2024-06-15T10:15:01Z</time></trkpt>\n"),
        gpx(first + point("15/06/2024 10:15")),
        "<?xml version=\"1.0\"?>\n<kml></kml>\n",
        "",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        test::expectSameGpxRead(text, false);
    }
}
