/*
 * Checks the functions that map a three-digit group number (VINGRUPO) to its FONGRUPO and FONIDUSO
 * codes, and the split of a source code into five columns. The expected map is rebuilt here from
 * ranges, and every number from 0 to 99 is checked against it. The split is checked on worked
 * codes. For "142", the first digit is padded to "01" and the last two become the group "042". The
 * third column is always "000", and the last two columns are the FONIDUSO and FONGRUPO of that
 * group.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/ConversionError.h"
#include "common/FonteRecurso.h"

namespace tce {
namespace {

// The whole map, number by number: FONGRUPO, or "" where the map holds nothing.
std::string fongrupoEsperado(int n) {
    struct Faixa {
        int de, ate;
        const char* grupo;
    };
    // Both ends of each range are included. Numbers in no range, such as 4 to 11 or 94 to 99,
    // expect "".
    static const Faixa mapa[] = {{0, 0, "00"},   {1, 1, "20"},   {2, 2, "10"},   {3, 3, "40"},   {12, 12, "14"},
                                 {13, 13, "25"}, {16, 17, "40"}, {18, 19, "21"}, {22, 22, "24"}, {23, 23, "13"},
                                 {24, 24, "40"}, {29, 29, "30"}, {42, 42, "32"}, {43, 47, "22"}, {48, 54, "11"},
                                 {55, 55, "12"}, {56, 56, "31"}, {57, 58, "40"}, {88, 88, "14"}, {89, 89, "25"},
                                 {90, 93, "40"}};
    for (const auto& f : mapa)
        if (n >= f.de && n <= f.ate)
            return f.grupo;
    return "";
}

TEST(FonteRecursoMaps, EveryVingrupoFrom0To99) {
    for (int n = 0; n <= 99; ++n) {
        // Pads to three characters: 7 gives "007" and 42 gives "042".
        const std::string vingrupo = (n < 10 ? "00" : "0") + std::to_string(n);
        const std::string grupo = fongrupoEsperado(n);
        EXPECT_EQ(RetornaFongrupo_SICOMMG(vingrupo), grupo) << vingrupo;
        // substr(0, 1) of "" is "", so an unmapped group expects an empty FONIDUSO as well.
        EXPECT_EQ(RetornaFoniduso_SICOMMG(vingrupo), grupo.substr(0, 1)) << vingrupo;
    }
}

TEST(FonteRecursoMaps, EdgeCases) {
    EXPECT_EQ(RetornaFoniduso_SICOMMG("000"), "0");
    EXPECT_EQ(RetornaFongrupo_SICOMMG("000"), "00");
    EXPECT_EQ(RetornaFoniduso_SICOMMG("004"), "");
    EXPECT_EQ(RetornaFongrupo_SICOMMG("004"), "");
    EXPECT_EQ(RetornaFoniduso_SICOMMG("093"), "4");
    EXPECT_EQ(RetornaFongrupo_SICOMMG("093"), "40");
    EXPECT_EQ(RetornaFoniduso_SICOMMG("094"), "");
    EXPECT_EQ(RetornaFongrupo_SICOMMG("094"), "");
    // The argument is read as a number: "-1" and blanks find no group and give "" rather than
    // throwing, and "42" with no leading zero maps like "042".
    EXPECT_EQ(RetornaFongrupo_SICOMMG("-1"), "");
    EXPECT_EQ(RetornaFongrupo_SICOMMG("   "), "");
    EXPECT_EQ(RetornaFoniduso_SICOMMG(""), "");
    EXPECT_EQ(RetornaFongrupo_SICOMMG("42"), "32");
    EXPECT_THROW(RetornaFongrupo_SICOMMG("4a"), ConversionError);
    EXPECT_THROW(RetornaFoniduso_SICOMMG("x"), ConversionError);
}

TEST(FonteRecursoSplit, FiveColumnsFromTheCode) {
    EXPECT_EQ(splitFonteRecurso("142"), (FonteRecurso{"01", "042", "000", "3", "32"}));
    EXPECT_EQ(splitFonteRecurso("100"), (FonteRecurso{"01", "000", "000", "0", "00"}));
    EXPECT_EQ(splitFonteRecurso("201"), (FonteRecurso{"02", "001", "000", "2", "20"}));
    // The group "004" is unmapped, so the last two columns stay empty while the first three are
    // still filled.
    EXPECT_EQ(splitFonteRecurso("904"), (FonteRecurso{"09", "004", "000", "", ""}));
    EXPECT_EQ(splitFonteRecurso("193"), (FonteRecurso{"01", "093", "000", "4", "40"}));
}

// Fewer than three characters, or any non-digit, including a sign or a leading space, throws.
TEST(FonteRecursoSplit, ShortOrNonDigitCodesRaise) {
    for (const char* bad : {"", "1", "14", "a42", "1a2", "14x", " 42", "+12"})
        EXPECT_THROW(splitFonteRecurso(bad), ConversionError) << "'" << bad << "'";
}

} // namespace
} // namespace tce
