// Amounts and dates as the remittance files and the product write them.
#include <gtest/gtest.h>

#include <optional>

#include "common/Date.h"
#include "common/Money.h"

namespace tce::test {
namespace {

struct CasoValor {
    const char* texto;
    // Expected result of scaled(), in units of 1/10000: "1,5" gives 1.5 × 10000 = 15000. nullopt
    // means parse must fail.
    std::optional<std::int64_t> centesimosDeCentavo; // nothing: not a number
};

// gtest calls this to name a failing case by its text instead of its bytes.
void PrintTo(const CasoValor& caso, std::ostream* os) { *os << '"' << caso.texto << '"'; }

class ValorDoArquivo : public testing::TestWithParam<CasoValor> {};

TEST_P(ValorDoArquivo, ParsesWithTheBrazilianConventions) {
    const auto valor = Money::parse(GetParam().texto);
    // ASSERT stops the test before dereferencing when success or failure differs from the
    // expectation.
    ASSERT_EQ(GetParam().centesimosDeCentavo.has_value(), valor.has_value());
    if (valor) {
        EXPECT_EQ(*GetParam().centesimosDeCentavo, valor->scaled());
    }
}

// The cases accept a comma or a dot as the decimal mark, and they allow surrounding blanks and a
// sign. A fifth decimal rounds away from zero ("0,00005" gives 1, "-0,00005" gives -1, "0,00004"
// gives 0). They refuse thousands separators, repeated marks, exponents, blank text and a bare
// sign. "922337203685477,5807" is exactly INT64_MAX, and one more overflows and is refused.
INSTANTIATE_TEST_SUITE_P(
    Textos, ValorDoArquivo,
    testing::Values(CasoValor{"150", 1500000}, CasoValor{"1,5", 15000}, CasoValor{" 7 ", 70000},
                    CasoValor{"+3", 30000}, CasoValor{"-12,3456", -123456}, CasoValor{"0,0001", 1},
                    CasoValor{"-0,00", 0}, CasoValor{"0,00005", 1}, CasoValor{"0,00004", 0},
                    CasoValor{"-0,00005", -1}, CasoValor{"12.34", 123400}, CasoValor{",5", 5000},
                    CasoValor{"922337203685477,5807", INT64_MAX}, CasoValor{"922337203685477,5808", std::nullopt},
                    CasoValor{"1.234,56", std::nullopt}, CasoValor{"1,2,3", std::nullopt},
                    CasoValor{"", std::nullopt}, CasoValor{"  ", std::nullopt}, CasoValor{"abc", std::nullopt},
                    CasoValor{"-", std::nullopt}, CasoValor{"1e3", std::nullopt}));

TEST(Money, TextHasFourDecimalsAndADecimalComma) {
    EXPECT_EQ("0,0001", Money::fromScaled(1).toString());
    EXPECT_EQ("-150,5000", Money::fromScaled(-1505000).toString());
    // INT64_MIN still formats, even though parse refuses its positive counterpart.
    EXPECT_EQ("-922337203685477,5808", Money::fromScaled(INT64_MIN).toString());
}

TEST(Date, ImpossibleDatesAreRefused) {
    // 2020 and 2000 are leap years. 1900 is divisible by 100 but not by 400, so it is not.
    EXPECT_TRUE(Date::make(2020, 2, 29));
    EXPECT_FALSE(Date::make(2019, 2, 29));
    EXPECT_FALSE(Date::make(1900, 2, 29));
    EXPECT_TRUE(Date::make(2000, 2, 29));
    EXPECT_FALSE(Date::make(2019, 13, 1));
    EXPECT_FALSE(Date::make(2019, 4, 31));
    // "31/1" has no year, and "3101201" has seven digits instead of eight.
    EXPECT_FALSE(Date::parseDMY("31/1"));
    EXPECT_FALSE(Date::parseDDMMYYYY("3101201"));
    EXPECT_FALSE(Date::parseDDMMYYYY("31a12019"));
}

// A long digit run once wrapped around int: 4294969315 is 2^32 + 2019 and read as 2019.
TEST(Date, DigitRunsBeyondAnyDateAreRefusedNotWrapped) {
    // Each text is refused: a wrapped or huge run, a year of 10000 (9999 is the largest accepted),
    // day 0, year 0, a negative year and an empty part.
    for (const char* texto : {"01/01/4294969315", "01/01/99999999999999999999", "4294967297/01/2019",
                              "01/4294967297/2019", "01/01/10000", "00/01/2019", "01/01/0000", "01/01/-2019",
                              "01/01/", "/01/2019", "01//2019"})
        EXPECT_FALSE(Date::parseDMY(texto)) << texto;
    // Leading zeros do not count toward any length limit.
    EXPECT_EQ(Date::make(2019, 1, 1), Date::parseDMY("0001/000001/0000002019")) << "leading zeros still count";
    EXPECT_EQ(Date::make(9999, 12, 31), Date::parseDMY("31/12/9999"));
}

TEST(Date, TextFormsRoundTrip) {
    const Date data = *Date::parseDMY("31/1/2019");
    EXPECT_EQ("31/01/2019", data.toDMY());
    EXPECT_EQ("31.01.2019", data.toDottedDMY());
    EXPECT_EQ("2019-01-31", data.toIso());
    EXPECT_EQ(data, *Date::parseDMY("31.01.2019"));
    EXPECT_EQ(data, *Date::parseDDMMYYYY("31012019"));
}

TEST(Date, FirebirdDayNumbersCountFrom17November1858) {
    EXPECT_EQ(0, Date::make(1858, 11, 17)->firebirdDayNumber());
    // 1970-01-01 is 40587 days after day 0.
    EXPECT_EQ(40587, Date::make(1970, 1, 1)->firebirdDayNumber());
    // Round trips through the day number, including a leap day.
    for (const Date data : {*Date::make(1899, 12, 30), *Date::make(2019, 12, 31), *Date::make(2024, 2, 29)})
        EXPECT_EQ(data, Date::fromFirebirdDayNumber(data.firebirdDayNumber()));
}

} // namespace
} // namespace tce::test
