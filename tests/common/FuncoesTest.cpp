/*
 * Checks the shared text and date helpers on worked inputs. These cover digit extraction, date
 * slashes, the last day of a month with the closing month 13, zero padding, whole-number parsing,
 * IE codes, organ-type codes, CATEC points and the revenue mask. Inputs outside a helper's range
 * must throw ConversionError rather than give a wrong value.
 */
#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "common/CodeMasks.h"
#include "common/ConversionError.h"
#include "common/DateTexts.h"
#include "common/IntegerText.h"
#include "common/PegaTipoOrgao.h"
#include "common/Peganumero.h"
#include "common/PreencheZeroEsquerda.h"
#include "common/TipoIE.h"

namespace tce {
namespace {

TEST(Peganumero, KeepsOnlyTheDigitsInOrder) {
    EXPECT_EQ(Peganumero("BALANCETE_1_06"), "106");
    EXPECT_EQ(Peganumero("4.1.1.2-10"), "411210");
    EXPECT_EQ(Peganumero("Ação"), "");
    EXPECT_EQ(Peganumero(""), "");
}

TEST(FormataData, InsertsTheSlashes) {
    EXPECT_EQ(formataData("01022019"), "01/02/2019");
    EXPECT_EQ(formataData(""), "");
    EXPECT_EQ(formataData("   "), "");
    // The digits are cut into day, month and year parts; a part with no digits left stays empty.
    EXPECT_EQ(formataData("0102"), "01/02/"); // a missing part is empty
}

TEST(UltimoDiaMes, EveryMonthAndTheClosing) {
    const int dias2019[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int mes = 1; mes <= 12; ++mes)
        EXPECT_EQ(Retorna_ultimo_dia_mes(mes, 2019), dias2019[mes - 1]) << "month " << mes;
    EXPECT_EQ(Retorna_ultimo_dia_mes(2, 2020), 29);
    EXPECT_EQ(Retorna_ultimo_dia_mes(2, 1900), 28);
    EXPECT_EQ(Retorna_ultimo_dia_mes(2, 2000), 29);
    // The closing month 13 counts as December.
    EXPECT_EQ(Retorna_ultimo_dia_mes(13, 2019), 31);
    EXPECT_THROW(Retorna_ultimo_dia_mes(5, 0), ConversionError);
    EXPECT_THROW(Retorna_ultimo_dia_mes(13, 9999), ConversionError);
    // The last day is taken as the day before the first of the next month. For December 9999 that
    // day falls in year 10000, outside the range, so it throws.
    EXPECT_THROW(Retorna_ultimo_dia_mes(12, 9999), ConversionError) << "the day before 1 January 10000";
    EXPECT_EQ(Retorna_ultimo_dia_mes(12, 9998), 31);
    // Month 0 works out as the day before 1 January 2019, which is 31 December 2018.
    EXPECT_EQ(Retorna_ultimo_dia_mes(0, 2019), 31) << "31 December 2018";
    EXPECT_EQ(Retorna_ultimo_dia_mes(1, 1), 31);
    // Each pair either lands on a day outside the years 1 to 9999 or needs one to get there.
    for (const auto& [mes, ano] : {std::pair{12, 0}, {13, 0}, {0, 1}, {1, 10000}})
        EXPECT_THROW(Retorna_ultimo_dia_mes(mes, ano), ConversionError) << "a day outside the years 1 to 9999: "
                                                                       << mes << "/" << ano;
    EXPECT_THROW(RetornaDataInc(13, 0), ConversionError) << "never \"31/12/0\"";
}

// Arguments at the ends of int once overflowed when stepped to the next month or year.
TEST(UltimoDiaMes, ExtremeArgumentsAreConversionErrors) {
    // At these values, stepping to the next month or year overflows int unless it is guarded.
    constexpr int Maior = std::numeric_limits<int>::max();
    constexpr int Menor = std::numeric_limits<int>::min();
    const std::pair<int, int> casos[] = {{13, Maior},   {Maior, Maior}, {2, Maior}, {Menor, 2019},
                                         {2, Menor},    {13, Menor},    {-1, 2019}, {Maior, 9999}};
    for (const auto& [mes, ano] : casos)
        EXPECT_THROW(Retorna_ultimo_dia_mes(mes, ano), ConversionError) << mes << "/" << ano;
    EXPECT_EQ(Retorna_ultimo_dia_mes(Maior, 2019), 31) << "any month above 12 is January of the next year";
    EXPECT_THROW(RetornaDataInc(2, Maior), ConversionError);
    // Unlike Retorna_ultimo_dia_mes, RetornaDataInc clamps the month to 12 before it builds the
    // text.
    EXPECT_EQ(RetornaDataInc(Maior, 2019), "31/12/2019") << "a month above 12 counts as 12";
}

TEST(RetornaDataInc, LastDayOfTheMonthAsText) {
    EXPECT_EQ(RetornaDataInc(2, 2019), "28/02/2019");
    EXPECT_EQ(RetornaDataInc(2, 2020), "29/02/2020");
    EXPECT_EQ(RetornaDataInc(13, 2019), "31/12/2019");
    EXPECT_EQ(RetornaDataInc(13, 2018), "31/12/2018");
    EXPECT_EQ(RetornaDataInc(1, 2019), "31/01/2019");
    EXPECT_EQ(RetornaDataInc(9, 2019), "30/09/2019");
}

TEST(PreencheZeroEsquerda, PadsToAMinimumWidth) {
    EXPECT_EQ(PreencheZeroEsquerda("5", 2), "05");
    EXPECT_EQ(PreencheZeroEsquerda("123", 2), "123");
    // The text is read as a number first, so extra leading zeros are dropped: "007" padded to
    // width 2 is "07".
    EXPECT_EQ(PreencheZeroEsquerda("007", 2), "07");
    EXPECT_EQ(PreencheZeroEsquerda("0", 4), "0000");
    EXPECT_EQ(PreencheZeroEsquerda(42, 3), "042");
    EXPECT_THROW(PreencheZeroEsquerda("1a", 2), ConversionError);
    // An empty text is not a number, so padding it throws.
    EXPECT_THROW(PreencheZeroEsquerda("", 2), ConversionError);
}

TEST(StrToInt, WholeNumbersOnly) {
    EXPECT_EQ(StrToInt("42"), 42);
    EXPECT_EQ(StrToInt("-7"), -7);
    EXPECT_EQ(StrToInt("+7"), 7);
    // Leading spaces are accepted but a trailing space is not, as the "12 " case below shows.
    EXPECT_EQ(StrToInt("  12"), 12);
    EXPECT_EQ(StrToInt("2147483647"), 2147483647);
    EXPECT_EQ(StrToInt("-2147483648"), -2147483647 - 1);
    // "2147483648" is one past the int maximum, so it throws instead of wrapping.
    for (const char* bad : {"", " ", "-", "12 ", "1,5", "abc", "2147483648", "99999999999999999999"})
        EXPECT_THROW(StrToInt(bad), ConversionError) << "'" << bad << "'";
    try {
        StrToInt("abc");
    } catch (const ConversionError& e) {
        // The error message quotes the rejected text.
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
}

TEST(RetornaIE, FixedCodesAndTheClosingRule) {
    EXPECT_EQ(RetornaIE(TipoIE::Abertura, "4"), "1");
    EXPECT_EQ(RetornaIE(TipoIE::Inicial, ""), "2");
    EXPECT_EQ(RetornaIE(TipoIE::Mensal, "4"), "4");
    EXPECT_EQ(RetornaIE(TipoIE::Independente, ""), "10");
    // For the closing kind, accounts starting 4, 3, 52, 62, 822, 722, 78 or 88 give "34" and the
    // rest give "33". "237110100" gives "34" only as the whole account: longer or shorter forms
    // give "33". An empty account, or one with a leading space, also gives "33".
    struct {
        const char* conta;
        const char* ie;
    } encerramento[] = {
        {"4", "34"},        {"411", "34"},      {"3", "34"},        {"311", "34"},      {"52", "34"},
        {"521", "34"},      {"62", "34"},       {"622", "34"},      {"822", "34"},      {"82211", "34"},
        {"722", "34"},      {"78", "34"},       {"781", "34"},      {"88", "34"},       {"237110100", "34"},
        {"2371101001", "33"}, {"23711010", "33"}, {"5", "33"},      {"6", "33"},        {"82", "33"},
        {"821", "33"},      {"72", "33"},       {"7", "33"},        {"8", "33"},        {"111", "33"},
        {"", "33"},         {" 4", "33"},
    };
    for (const auto& caso : encerramento)
        EXPECT_EQ(RetornaIE(TipoIE::Encerramento, caso.conta), caso.ie) << "account '" << caso.conta << "'";
}

TEST(PegaTipoOrgao, EveryType) {
    // Indexed by type 0 to 11; type 11 and the out-of-range -1 both give "00".
    const char* esperado[] = {"00", "02", "01", "02", "04", "03", "04", "08", "05", "09", "07", "00"};
    for (int tipo = 0; tipo <= 11; ++tipo)
        EXPECT_EQ(PegaTipoOrgao(tipo), esperado[tipo]) << "type " << tipo;
    EXPECT_EQ(PegaTipoOrgao(-1), "00");
}

TEST(FormataCATEC, PointsBetweenTheParts) {
    // The digits are grouped 1, 1, 2, 2, 2 with points between the groups. Missing digits leave
    // empty groups, so "" becomes "....".
    EXPECT_EQ(Formata_CATEC("33903900"), "3.3.90.39.00");
    EXPECT_EQ(Formata_CATEC("339039"), "3.3.90.39.");
    EXPECT_EQ(Formata_CATEC(""), "....");
    EXPECT_EQ(Formata_CATEC("3"), "3....");
}

TEST(MascaraReceita, LaysTheCodeIntoTheMask) {
    // Code digits fill the mask's 9 places in order and unfilled places take "0": "41121" gives
    // 4.1.1.2.10.00.
    EXPECT_EQ(AplicaMascaraReceita("41121", "9.9.9.9.99.99;1;_"), "4.1.1.2.10.00");
    // Spaces around both the code and the mask are trimmed. Only the code's digits are used: 4112
    // fills the first four places.
    EXPECT_EQ(AplicaMascaraReceita(" 4.1.1.2 ", "  9.9.9.9.99.99;0;_  "), "4.1.1.2.00.00");
    EXPECT_EQ(AplicaMascaraReceita("41121", "9\\.9\\.9\\.9\\.99\\.99;1;_"), "4.1.1.2.10.00"); // "\" removed
    EXPECT_EQ(AplicaMascaraReceita("41121", "9.9.9.9.99.99"), "");                     // no ";": empty
    // With no digits in the code, every place is "0".
    EXPECT_EQ(AplicaMascaraReceita("", "9.9;1;_"), "0.0");
    // More digit places than the code's digits plus ten: the places left over take "0".
    EXPECT_EQ(AplicaMascaraReceita("1", "999999999999999;1"), "100000000000000");
}

} // namespace
} // namespace tce
