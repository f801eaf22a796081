#include "files/textfile.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvane {
namespace {

std::vector<std::string> linesRead(const QString& path) {
    TextFileReader reader;
    EXPECT_TRUE(reader.open(path)) << reader.error().toStdString();
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.nextLine(line)) {
        lines.emplace_back(line);
        EXPECT_EQ(reader.lineNumber(), int(lines.size()));
    }
    EXPECT_TRUE(reader.error().isEmpty());
    return lines;
}

// A file longer than the reader's buffer is handed out as the whole file would be: lines that run
// across a refill (a CR LF cut between its two bytes included), a line longer than the buffer, an
// empty line, bare LF ends and a last line without its end.
TEST(TextFileReader, HandsOutTheLinesOfAFileLongerThanItsBuffer) {
    constexpr int Megabyte = 1 << 20;
    std::vector<std::string> expected;
    QByteArray bytes;
    const auto add = [&](const std::string& line, const char* end) {
        expected.push_back(line);
        bytes += QByteArray::fromStdString(line) + end;
    };
    add(std::string(Megabyte - 1, 'a'), "\r\n"); // its CR is the buffer's last byte
    add("after the cut", "\n");
    add(std::string(Megabyte * 5 / 2, 'b'), "\r\n");
    add("", "\r\n");
    for (int i = 0; i < 120000; ++i)
        add("10;260.32;98.17;14:01:51:" + std::to_string(i % 100), i % 3 ? "\r\n" : "\n");
    add("last", "");

    QTemporaryDir dir;
    const std::vector<std::string> read = linesRead(test::writeFile(dir, QStringLiteral("long.txt"), bytes));
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i)
        ASSERT_EQ(read[i], expected[i]) << "line " << i + 1;
}

TEST(TextFileReader, ReadsSmallAndEmptyFilesWhole) {
    QTemporaryDir dir;
    EXPECT_EQ(linesRead(test::writeFile(dir, QStringLiteral("e.txt"), "")), std::vector<std::string>{});
    EXPECT_EQ(linesRead(test::writeFile(dir, QStringLiteral("s.txt"), "a\r\n\r\nb\r")),
              (std::vector<std::string>{"a", "", "b"}));
}

} // namespace
} // namespace tarvane
