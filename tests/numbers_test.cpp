#include "files/numbers.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

using namespace tarvane;

TEST(DecimalSeparator, IsTheLocalesMark) {
    const std::pair<const char*, char> cases[] = {
        {"fr_FR.UTF-8", ','}, {"fr_FR.UTF-8@euro", ','}, {"de_DE", ','}, {"en_US.UTF-8", '.'},
        {"C", '.'},           {"POSIX", '.'},            {"", '.'},
    };
    for (const auto& [name, mark] : cases)
        EXPECT_EQ(decimalSeparatorOfLocale(QString::fromLatin1(name)), QChar(mark)) << name;
}

// The mark is set once (at start, or by a test) and serves every call until set again.
TEST(DecimalSeparator, TheMarkSetServesEveryCall) {
    {
        test::ScopedLocale french("fr_FR.UTF-8");
        EXPECT_EQ(separateur_decimal(), QChar(','));
        EXPECT_EQ(point_en_virgule(QStringLiteral("12.5;3.25")), QStringLiteral("12,5;3,25"));
        {
            test::ScopedLocale c("C");
            EXPECT_EQ(separateur_decimal(), QChar('.'));
        }
        EXPECT_EQ(separateur_decimal(), QChar(','));
    }
    const QChar before = separateur_decimal();
    setDecimalSeparator(QChar(','));
    EXPECT_EQ(formatGeneralLocale(2.5), QStringLiteral("2,5"));
    setDecimalSeparator(before);
}

struct NumberCase {
    const char* text;
    char separator;
    bool valid;
    double value;
};

class ReadFileNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadFileNumber, ReadsThePointAndTheLocaleSeparator) {
    const NumberCase& c = GetParam();
    const auto value = readFileNumber(c.text, c.separator);
    ASSERT_EQ(value.has_value(), c.valid) << c.text;
    if (c.valid) {
        EXPECT_EQ(*value, c.value) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFileNumber,
    ::testing::Values(NumberCase{"12.5", '.', true, 12.5}, NumberCase{"12.5", ',', true, 12.5},
                      NumberCase{"12,5", ',', true, 12.5}, NumberCase{"-35.58", ',', true, -35.58},
                      NumberCase{" 7 ", '.', true, 7}, NumberCase{"+3", '.', true, 3},
                      NumberCase{"1E3", '.', true, 1000}, NumberCase{"1.5e-2", ',', true, 0.015},
                      NumberCase{"", '.', false, 0}, NumberCase{"abc", '.', false, 0},
                      NumberCase{"12a", '.', false, 0}, NumberCase{"1.2.3", '.', false, 0},
                      NumberCase{"12,5", '.', false, 0}, NumberCase{"-", '.', false, 0},
                      NumberCase{".", '.', false, 0}, NumberCase{"1e", '.', false, 0}));

class ReadAnyDecimalNumber : public ::testing::TestWithParam<NumberCase> {};

// The separator column is unused: "." and "," are decimal marks whatever the locale.
TEST_P(ReadAnyDecimalNumber, TakesThePointOrTheCommaAsDecimalMark) {
    const NumberCase& c = GetParam();
    const auto value = readAnyDecimalNumber(c.text);
    ASSERT_EQ(value.has_value(), c.valid) << c.text;
    if (c.valid) {
        EXPECT_EQ(*value, c.value) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadAnyDecimalNumber,
    ::testing::Values(NumberCase{"61,48", 0, true, 61.48}, NumberCase{"61.48", 0, true, 61.48},
                      NumberCase{"-0,5", 0, true, -0.5}, NumberCase{"1,5e-2", 0, true, 0.015},
                      NumberCase{" 12 ", 0, true, 12}, NumberCase{"1,234.5", 0, false, 0},
                      NumberCase{"1.234,5", 0, false, 0}, NumberCase{"1,2,3", 0, false, 0},
                      NumberCase{",", 0, false, 0}, NumberCase{"", 0, false, 0}));

TEST(RoundHalfEven, RoundsExactHalvesToTheEvenNeighbour) {
    EXPECT_EQ(roundHalfEven(0.5), 0);
    EXPECT_EQ(roundHalfEven(1.5), 2);
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(-3.5), -4);
    EXPECT_EQ(roundHalfEven(2.5000001), 3);
    EXPECT_EQ(roundHalfEven(118.49), 118);
}

// What the sign of a zero and the values that are no numbers become: a text made from the result
// must not read "-0".
TEST(RoundHalfEven, KeepsTheSignOfZeroOnlyForAZero) {
    for (const double negativeFraction : {-0.4, -0.5, -1e-300}) {
        EXPECT_EQ(roundHalfEven(negativeFraction), 0.0);
        EXPECT_FALSE(std::signbit(roundHalfEven(negativeFraction))) << negativeFraction;
    }
    EXPECT_TRUE(std::signbit(roundHalfEven(-0.0)));
    EXPECT_FALSE(std::signbit(roundHalfEven(0.4)));
    EXPECT_TRUE(std::isnan(roundHalfEven(std::nan(""))));
    EXPECT_EQ(roundHalfEven(HUGE_VAL), HUGE_VAL);
    EXPECT_EQ(roundHalfEven(-1e300), -1e300);
    EXPECT_EQ(roundHalfEven(4503599627370497.0), 4503599627370497.0); // 2^52 + 1, whole already
}

TEST(FormatGeneral, WritesTheShortestFormUpToItsDigits) {
    test::ScopedLocale french("fr_FR.UTF-8");
    EXPECT_EQ(formatGeneral(-35.58), QStringLiteral("-35.58"));
    EXPECT_EQ(formatGeneral(1000), QStringLiteral("1000"));
    EXPECT_EQ(formatGeneral(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(formatGeneral(1.0 / 3.0), QStringLiteral("0.333333333333333"));
    EXPECT_EQ(formatGeneral(-0.0), QStringLiteral("0"));
    EXPECT_EQ(formatFloat(7.5f), QStringLiteral("7.5"));
    EXPECT_EQ(formatFloat(16.29f), QStringLiteral("16.29"));
    EXPECT_EQ(formatFloat(1000.0f), QStringLiteral("1000"));
    EXPECT_EQ(formatGeneralLocale(12.25), QStringLiteral("12,25"));
}

TEST(ReadFileNumberAgreesWithAFullParse, OnManyDecimalTexts) {
    // The reader takes a shortcut for plain decimals; it must give the very double that a full
    // correctly rounded parse gives, digit lengths and signs of every kind included.
    std::uint64_t state = 12345;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 11;
    };
    char text[40];
    for (int n = 0; n < 200000; ++n) {
        const int intDigits = int(next() % 17);
        const int decimals = int(next() % 12);
        std::size_t len = 0;
        if (next() % 2)
            text[len++] = '-';
        for (int d = 0; d < intDigits; ++d)
            text[len++] = char('0' + next() % 10);
        if (decimals > 0 || intDigits == 0) {
            text[len++] = '.';
            for (int d = 0; d < std::max(decimals, 1); ++d)
                text[len++] = char('0' + next() % 10);
        }
        const std::string_view view(text, len);
        double expected = 0;
        std::from_chars(text, text + len, expected);
        const auto value = readFileNumber(view, '.');
        ASSERT_TRUE(value.has_value()) << view;
        ASSERT_EQ(*value, expected) << view;
        ASSERT_EQ(std::signbit(*value), std::signbit(expected)) << view;
    }
}

namespace {

// What a number is, told apart from how the reader goes about it: blanks, an optional sign,
// digits with at most one `separator` (one digit at least), an optional exponent (e or E, an
// optional sign, digits), blanks; its value the correctly rounded one, and none when that is out
// of range.
std::optional<double> numberByTheRules(std::string_view text, char separator) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
    std::string normal;
    std::size_t i = 0;
    const auto digit = [&text](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        normal += text[i++] == '-' ? "-" : "";
    int digits = 0, marks = 0;
    for (; i < text.size() && (digit(i) || text[i] == separator); ++i) {
        digits += text[i] != separator;
        marks += text[i] == separator;
        normal += text[i] == separator ? '.' : text[i];
    }
    if (digits == 0 || marks > 1)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        normal += text[i++];
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            normal += text[i++];
        if (!digit(i))
            return std::nullopt;
        for (; digit(i); ++i)
            normal += text[i];
    }
    if (i != text.size())
        return std::nullopt;
    double value = 0;
    const std::from_chars_result read = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    return read.ec == std::errc() && read.ptr == normal.data() + normal.size() ? std::optional(value) : std::nullopt;
}

} // namespace

TEST(ReadLocaleNumber, TakesExactlyTheTextsOfItsRules) {
    // Every text of up to five characters among those that make or break a number, with either
    // decimal mark: the reader's shortcut for plain decimals and its general way must take the
    // same texts as the rules, and give their very value.
    const std::string_view characters = "07.,-+eE x";
    std::string text;
    for (std::size_t length = 0; length <= 5; ++length) {
        std::size_t total = 1;
        for (std::size_t k = 0; k < length; ++k)
            total *= characters.size();
        for (std::size_t n = 0; n < total; ++n) {
            text.clear();
            for (std::size_t k = 0, rest = n; k < length; ++k, rest /= characters.size())
                text += characters[rest % characters.size()];
            for (const char separator : {'.', ','}) {
                const auto value = readLocaleNumber(text, separator);
                const auto expected = numberByTheRules(text, separator);
                ASSERT_EQ(value.has_value(), expected.has_value()) << '"' << text << "\" " << separator;
                if (expected) {
                    ASSERT_EQ(*value, *expected) << '"' << text << "\" " << separator;
                    ASSERT_EQ(std::signbit(*value), std::signbit(*expected)) << '"' << text << "\" " << separator;
                }
            }
        }
    }
}
