/*
 * Checks Value, the field value that holds NULL, an integer, Money, a Date, a Timestamp, a double
 * or text, along with the free function scaledIntegerFromText. The cases fix the Brazilian text
 * form: a comma as decimal mark and day/month/year dates. They also fix which conversions between
 * kinds succeed and which raise ConversionError. Every kind, and text on both sides of its inline
 * limit, must survive copies and moves unchanged. The two helpers below dereference the parser's
 * result, so they assume the text or date given is valid.
 */
#include <gtest/gtest.h>

#include "db/DbError.h"
#include "db/Value.h"

namespace tce::db {
namespace {

Money money(const char* text) { return *Money::parse(text); }
Date date(int y, int m, int d) { return *Date::make(y, m, d); }

TEST(Value, ReadsAsTextLikeADatabaseField) {
    // NULL reads as empty text, and Money shows only the decimals it needs. A Timestamp's time is
    // in ten-thousandths of a second, so (13·3600 + 4·60 + 5)·10000 prints as 13:04:05.
    const std::pair<Value, const char*> cases[] = {
        {Value(), ""},
        {Value(-42), "-42"},
        {Value(money("12,5")), "12,5"},
        {Value(money("3")), "3"},
        {Value(money("-0,0001")), "-0,0001"},
        {Value(date(2019, 1, 2)), "02/01/2019"},
        {Value(Timestamp{date(2019, 1, 2), (13 * 3600 + 4 * 60 + 5) * 10000}), "02/01/2019 13:04:05"},
        {Value(2.5), "2,5"},
        {Value("Ação"), "Ação"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(value.asText(), text);
}

TEST(Value, ConvertsNumbersWithBrazilianConventions) {
    // Text is trimmed before parsing, and both empty text and NULL give 0.
    EXPECT_EQ(Value("  17 ").asInteger(), 17);
    EXPECT_EQ(Value("").asInteger(), 0);
    EXPECT_EQ(Value().asInteger(), 0);
    // Money rounds half away from zero, so 2,5 gives 3 and -2,5 gives -3, while the double 2.4
    // gives 2.
    EXPECT_EQ(Value(money("2,5")).asInteger(), 3);
    EXPECT_EQ(Value(money("-2,5")).asInteger(), -3);
    EXPECT_EQ(Value(2.4).asInteger(), 2);
    EXPECT_EQ(Value("1234,5678").asMoney(), money("1234,5678"));
    EXPECT_EQ(Value(7).asMoney(), Money::fromUnits(7));
    EXPECT_EQ(Value(0.1).asMoney(), money("0,1"));
    EXPECT_EQ(Value("").asMoney(), Money());
    EXPECT_DOUBLE_EQ(Value("2,25").asDouble(), 2.25);
    EXPECT_DOUBLE_EQ(Value(money("0,0001")).asDouble(), 0.0001);
    // An integer conversion refuses text with decimals instead of rounding it, and a date has no
    // numeric reading.
    EXPECT_THROW(Value("12,5").asInteger(), ConversionError);
    EXPECT_THROW(Value("abc").asMoney(), ConversionError);
    EXPECT_THROW(Value("1,2,3").asDouble(), ConversionError);
    EXPECT_THROW(Value(date(2019, 1, 1)).asInteger(), ConversionError);
}

TEST(Value, ConvertsDates) {
    // Dates take slashes or dots as separators, and NULL reads as 30/12/1899. An ISO-style text
    // and an impossible day such as 29 February 2019 both raise.
    EXPECT_EQ(Value("31/12/2019").asDate(), date(2019, 12, 31));
    EXPECT_EQ(Value("1.2.2019").asDate(), date(2019, 2, 1));
    EXPECT_EQ(Value().asDate(), date(1899, 12, 30));
    EXPECT_EQ(Value(Timestamp{date(2019, 3, 4), 5}).asDate(), date(2019, 3, 4));
    EXPECT_EQ(Value("04/03/2019 10:20").asTimestamp(), (Timestamp{date(2019, 3, 4), (10 * 3600 + 20 * 60) * 10000}));
    EXPECT_EQ(Value(date(2019, 3, 4)).asTimestamp(), (Timestamp{date(2019, 3, 4), 0}));
    EXPECT_THROW(Value("29/02/2019").asDate(), ConversionError);
    EXPECT_THROW(Value("2019-02-01").asDate(), ConversionError);
    EXPECT_THROW(Value("04/03/2019 25:00").asTimestamp(), ConversionError);
    EXPECT_THROW(Value(5).asDate(), ConversionError);
}

TEST(Value, NumberTextIsScaledToAnyNumberOfDecimalsWithOneRounding) {
    // Rounding happens once, on the exact decimal digits: "1,005" to 2 decimals gives 101,
    // "1,00499" gives 100, and "0,0000015" to 6 gives 2. Either mark, a sign, empty text (0) and a
    // missing side of the mark are all accepted.
    const struct {
        const char* text;
        int decimals;
        std::int64_t scaled;
    } cases[] = {
        {"1,005", 2, 101},        {"-1,005", 2, -101},      {"1,00499", 2, 100},
        {"1,234567", 6, 1234567}, {" +7 ", 3, 7000},         {"2.5", 0, 3},
        {"1.49999", 0, 1},        {"0,0000015", 6, 2},      {"", 4, 0},
        {"12,", 1, 120},          {",5", 1, 5},             {"9223372036854775807", 0, INT64_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(scaledIntegerFromText(c.text, c.decimals), c.scaled) << c.text;
    // Two marks, an exponent, a bare sign or mark, and any value past INT64_MAX raise. Texts
    // starting with '9' get 1 decimal, so "922337203685477580,8" scales to exactly one above
    // INT64_MAX, like the whole number before it.
    for (const char* text : {"1,2,3", "1.000,5", "abc", "-", ",", "1e5", "9223372036854775808", "922337203685477580,8"}) {
        EXPECT_THROW(scaledIntegerFromText(text, text[0] == '9' ? 1 : 2), ConversionError) << text;
    }
}

// Every kind keeps its value and its kind through copies and moves, and equals only itself.
TEST(Value, KeepsEveryKindThroughCopiesAndMovesAndComparesByKind) {
    // Each kind appears with an extreme: the lowest int64, the first and last dates, and the last
    // tick of a day (86400·10000 ticks minus one). Text appears both short and long enough to sit
    // on either side of the inline limit.
    const Value values[] = {
        Value(),
        Value(std::int64_t{-9223372036854775807 - 1}),
        Value(money("-12,3456")),
        Value(date(1, 1, 1)),
        Value(date(9999, 12, 31)),
        Value(Timestamp{date(2019, 12, 31), 863999999}),
        Value(-0.5),
        Value("short"),
        Value(std::string(40, 'z')),
    };
    for (std::size_t i = 0; i < std::size(values); ++i) {
        Value copy = values[i];
        Value moved = std::move(copy);
        EXPECT_TRUE(copy.isNull()) << i;  // a moved-from value is NULL
        // This starts as heap text, so the copy assignment must replace an owned buffer rather
        // than just overwrite it.
        Value assigned("long text that lives on the heap, replaced");
        assigned = moved;
        EXPECT_EQ(assigned, values[i]) << i;
        EXPECT_EQ(assigned.asText(), values[i].asText()) << i;
        // Every pair is compared, so each value must equal only its own entry, whatever the two
        // kinds are.
        for (std::size_t k = 0; k < std::size(values); ++k) EXPECT_EQ(values[i] == values[k], i == k) << i << " " << k;
    }
    // Integer 1 and Money 1 hold the same number but differ by kind, so they are unequal.
    EXPECT_NE(Value(1), Value(Money::fromUnits(1)));
    EXPECT_EQ(Value(Timestamp{date(2019, 5, 6), 7}).asTimestamp(), (Timestamp{date(2019, 5, 6), 7}));
    EXPECT_EQ(Value(date(2019, 5, 6)).asDate(), date(2019, 5, 6));
}

// Text up to 15 bytes lives inside the value, longer text on the heap: both sides of the limit
// must survive copies, moves and self-assignment unchanged.
TEST(Value, KeepsTextOfEveryLengthThroughCopiesAndMoves) {
    for (std::size_t length : {0u, 1u, 14u, 15u, 16u, 17u, 300u}) {
        std::string text(length, 'x');
        // The letters cycle through the alphabet, so a shifted or truncated copy would not match.
        for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
        const Value original(text);
        Value copy = original;
        Value moved = std::move(copy);
        Value assigned(1);
        assigned = moved;
        // Assigning the value to itself through a const reference must leave the text unchanged.
        assigned = static_cast<const Value&>(assigned);
        Value moveAssigned("other text that is long enough for the heap");
        moveAssigned = std::move(moved);
        for (const Value* value : std::initializer_list<const Value*>{&original, &assigned, &moveAssigned}) {
            EXPECT_TRUE(value->isText()) << length;
            EXPECT_EQ(value->asText(), text) << length;
            EXPECT_EQ(value->textView(), text) << length;
        }
        EXPECT_EQ(original, moveAssigned) << length;
        EXPECT_NE(original, Value(text + "y")) << length;
    }
    // An embedded NUL is kept, so the length is not taken from a C string.
    EXPECT_EQ(Value(std::string("a\0b", 3)).asText(), std::string("a\0b", 3));
    // A non-text value gives an empty text view, even though asText converts it.
    EXPECT_EQ(Value(7).textView(), "");
}

} // namespace
} // namespace tce::db
