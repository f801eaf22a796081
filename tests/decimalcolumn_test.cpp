#include "store/decimalcolumn.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace tarvane {
namespace {

std::uint64_t bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// Every value comes back as the very double written, whether the column keeps hundredths or
// has to turn to doubles for it.
TEST(DecimalColumn, GivesBackEveryValueBitForBit) {
    struct Case {
        const char* what;
        double value;
        bool staysNarrow;
    };
    const Case cases[] = {
        {"whole", 12, true},
        {"two decimals", 176.49, true},
        {"negative", -59.63, true},
        {"one decimal", 57.8, true},
        {"largest hundredths", 21474836.47, true},
        {"smallest hundredths", -21474836.47, true},
        {"beyond the hundredths' range", 21474836.48, false},
        {"three decimals", 0.125, false},
        {"a sum off the decimal", 0.1 + 0.2, false},
        {"negative zero", -0.0, false},
        {"not a number", std::nan(""), false},
        {"infinite", std::numeric_limits<double>::infinity(), false},
        {"tiny", 1e-300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DecimalColumn column(3);
        column[0] = 1.25;
        column[2] = c.value;
        const DecimalColumn& read = column;
        EXPECT_EQ(bits(read[2]), bits(c.value));
        EXPECT_EQ(read[0], 1.25); // written before the column turned to doubles
        EXPECT_EQ(bits(read[1]), bits(0.0));
        EXPECT_EQ(column.wide(), !c.staysNarrow);
    }
}

// A log line's numbers, read from their two-decimal texts, all stay hundredths and come back
// exactly as read.
TEST(DecimalColumn, KeepsTheNumbersOfTwoDecimalTextsAsHundredths) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> hundredths(-2147483647, 2147483647);
    DecimalColumn column(1);
    for (int i = 0; i < 200000; ++i) {
        const std::int32_t n = hundredths(random);
        const std::string text = (n < 0 ? "-" : "") + std::to_string(std::abs(std::int64_t(n)) / 100) + "." +
                                 std::to_string(std::abs(std::int64_t(n)) % 100 / 10) +
                                 std::to_string(std::abs(std::int64_t(n)) % 10);
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        column[0] = value;
        ASSERT_EQ(bits(std::as_const(column)[0]), bits(value)) << text;
    }
    EXPECT_FALSE(column.wide());
}

TEST(DecimalColumn, GrowsCopiesAndSwapsAsAVectorWould) {
    DecimalColumn a(2), b(1);
    a[1] = 3.5;
    a.resize(4);
    a[3] = a[1];
    EXPECT_EQ(a.size(), 4u);
    EXPECT_EQ(std::as_const(a)[3], 3.5);
    EXPECT_EQ(std::as_const(a)[2], 0.0); // new values read +0
    b[0] = 0.1 + 0.2;
    swap(a, b);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_TRUE(a.wide());
    EXPECT_EQ(std::as_const(a)[0], 0.1 + 0.2);
    EXPECT_FALSE(b.wide());
    EXPECT_EQ(std::as_const(b)[1], 3.5);
    a.resize(3);
    EXPECT_EQ(bits(std::as_const(a)[2]), bits(0.0));
}

} // namespace
} // namespace tarvane
