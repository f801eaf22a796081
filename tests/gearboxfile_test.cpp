#include "files/gearboxfile.h"
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tarvane;

TEST(GearboxFile, WritesSixShortLinesWithAPointAndReadsThemBack) {
    test::ScopedLocale french("fr_FR.UTF-8"); // the file keeps "." whatever the user's separator
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("civic.bvini"));
    // An older, longer file of that name is replaced whole.
    test::writeFile(dir, QStringLiteral("civic.bvini"),
                    QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n"));
    const GearSpeedsKmh speeds{7.5f, 16.29f, 1000.0f, 26.64f, 1.0f / 3.0f, 123456.7f};
    ASSERT_FALSE(writeGearboxFile(path, speeds).has_value());
    EXPECT_EQ(test::readAll(path), QByteArray("7.5\r\n16.29\r\n1000\r\n26.64\r\n0.3333333\r\n123456.7\r\n"));

    const GearboxFileResult read = readGearboxFile(path);
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_EQ(read.speedsKmh[0], 7.5f);
    EXPECT_EQ(read.speedsKmh[1], 16.29f);
    EXPECT_EQ(read.speedsKmh[2], 1000.0f);
    EXPECT_EQ(read.speedsKmh[3], 26.64f);
    EXPECT_EQ(read.speedsKmh[4], 0.3333333f); // written with 7 significant digits at most
    EXPECT_EQ(read.speedsKmh[5], 123456.7f);
}

TEST(GearboxFile, AFileThatCannotBeCreatedIsReportedAndNothingIsLeft) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing-folder/civic.bvini"));
    const auto error = writeGearboxFile(path, GearSpeedsKmh{1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(QStringLiteral("civic.bvini"))) << error->toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

struct GearboxReadCase {
    const char* name;
    const char* locale;
    const char* bytes;
    GearSpeedsKmh expected;
};

class GearboxFileRead : public ::testing::TestWithParam<GearboxReadCase> {};

TEST_P(GearboxFileRead, TakesTheFirstSixNumbers) {
    const GearboxReadCase& c = GetParam();
    test::ScopedLocale locale(c.locale);
    QTemporaryDir dir;
    const GearboxFileResult read = readGearboxFile(test::writeFile(dir, QStringLiteral("a.bvini"), c.bytes));
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    for (std::size_t g = 0; g < 6; ++g)
        EXPECT_EQ(read.speedsKmh[g], c.expected[g]) << "gear " << g + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GearboxFileRead,
    ::testing::Values(GearboxReadCase{"PointUnderAPointLocale",
                                      "C",
                                      "16.29\r\n20.71\r\n23.63\r\n26.64\r\n30.1\r\n34.2\r\n",
                                      {16.29f, 20.71f, 23.63f, 26.64f, 30.1f, 34.2f}},
                      GearboxReadCase{"PointUnderACommaLocale",
                                      "fr_FR.UTF-8",
                                      "16.29\r\n20.71\r\n23.63\r\n26.64\r\n30.1\r\n34.2\r\n",
                                      {16.29f, 20.71f, 23.63f, 26.64f, 30.1f, 34.2f}},
                      GearboxReadCase{"CommaUnderACommaLocale",
                                      "fr_FR.UTF-8",
                                      "7,5\r\n8\r\n9\r\n10\r\n11\r\n12,25\r\n",
                                      {7.5f, 8, 9, 10, 11, 12.25f}},
                      GearboxReadCase{"LineFeedsBlankLinesAndBlanksAround",
                                      "C",
                                      "\n 7.5 \n\n8\n9\n\t10\n11\n12",
                                      {7.5f, 8, 9, 10, 11, 12}},
                      GearboxReadCase{"WhatFollowsTheSixthNumberIsNotRead",
                                      "C",
                                      "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\nmodel: civic\r\n",
                                      {1, 2, 3, 4, 5, 6}},
                      GearboxReadCase{"ByteOrderMarkOfAnEditor",
                                      "C",
                                      "\xEF\xBB\xBF"
                                      "1\n2\n3\n4\n5\n6\n",
                                      {1, 2, 3, 4, 5, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

struct GearboxErrorCase {
    const char* name;
    const char* bytes; // nullptr: no file at all
    const char* expectedInError;
};

class GearboxFileError : public ::testing::TestWithParam<GearboxErrorCase> {};

TEST_P(GearboxFileError, SaysWhatIsWrongInFrench) {
    const GearboxErrorCase& c = GetParam();
    test::ScopedLocale locale("C");
    QTemporaryDir dir;
    const QString path = c.bytes ? test::writeFile(dir, QStringLiteral("a.bvini"), c.bytes)
                                 : dir.filePath(QStringLiteral("a.bvini"));
    const GearboxFileResult read = readGearboxFile(path);
    EXPECT_TRUE(read.error.contains(QString::fromUtf8(c.expectedInError))) << read.error.toStdString();
    EXPECT_TRUE(read.error.contains(QStringLiteral("a.bvini"))) << read.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GearboxFileError,
    ::testing::Values(GearboxErrorCase{"Missing", nullptr, "est introuvable"},
                      GearboxErrorCase{"Empty", "", "ne contient que 0 nombre : il en faut six"},
                      GearboxErrorCase{"FiveNumbers", "1\r\n2\r\n3\r\n4\r\n5\r\n\r\n",
                                       "ne contient que 5 nombres"},
                      GearboxErrorCase{"TextInPlaceOfANumber", "1\r\n2\r\ntroisième\r\n4\r\n5\r\n6\r\n",
                                       "ligne 3 du fichier des rapports de boîte"},
                      GearboxErrorCase{"TwoNumbersOnALine", "1\r\n2 3\r\n4\r\n5\r\n6\r\n7\r\n",
                                       "«\u00a02 3\u00a0» n'est pas un nombre"},
                      GearboxErrorCase{"BeyondAFloat", "1\r\n2\r\n3\r\n1e39\r\n5\r\n6\r\n", "ligne 4"}),
    [](const auto& info) { return std::string(info.param.name); });
