/*
 * Checks the Mes value type, which converts between a list index (0 to 12), a month number (1 to
 * 13), a two-digit marker, a calendar month, a name, a list item and the month's last day. The
 * 13th period is the closing period: it maps to calendar December, ends on 31 December, and its
 * name and list item are the same text. The parameterised cases check that both factory functions
 * give equal values, and each case is named after its month number. Other tests check the
 * out-of-range cases and that the engine and the window share one array of names.
 */
#include <gtest/gtest.h>

#include "common/ConversionError.h"
#include "engine/DMIncorporacao.h"
#include "engine/Mes.h"

namespace tce::test {
namespace {

struct CasoMes {
    int indice;
    int numero;
    const char* marcador;
    // The calendar month, which differs from the number only for the closing period.
    int doCalendario;
    const char* nome;
    const char* item;
    const char* ultimoDia2019;
};

class MesDoAno : public testing::TestWithParam<CasoMes> {};

TEST_P(MesDoAno, ConvertsBetweenIndexNumberMarkerAndLastDay) {
    const CasoMes& caso = GetParam();
    const auto porIndice = Mes::DoIndice(caso.indice);
    const auto porNumero = Mes::DoNumero(caso.numero);
    ASSERT_TRUE(porIndice && porNumero);
    EXPECT_EQ(*porIndice, *porNumero);
    EXPECT_EQ(porIndice->indice(), caso.indice);
    EXPECT_EQ(porIndice->numero(), caso.numero);
    EXPECT_EQ(porIndice->marcador(), caso.marcador);
    EXPECT_EQ(porIndice->doCalendario(), caso.doCalendario);
    EXPECT_EQ(porIndice->nome(), caso.nome);
    EXPECT_EQ(porIndice->itemDaLista(), caso.item);
    EXPECT_EQ(porIndice->ultimoDia(2019).toDMY(), caso.ultimoDia2019);
    // janeiro and encerramento are true only for numbers 1 and 13.
    EXPECT_EQ(porIndice->janeiro(), caso.numero == 1);
    EXPECT_EQ(porIndice->encerramento(), caso.numero == 13);
}

INSTANTIATE_TEST_SUITE_P(Meses, MesDoAno,
                         testing::Values(CasoMes{0, 1, "01", 1, "Janeiro", "01 - Janeiro", "31/01/2019"},
                                         CasoMes{1, 2, "02", 2, "Fevereiro", "02 - Fevereiro", "28/02/2019"},
                                         CasoMes{2, 3, "03", 3, "Março", "03 - Março", "31/03/2019"},
                                         CasoMes{8, 9, "09", 9, "Setembro", "09 - Setembro", "30/09/2019"},
                                         CasoMes{11, 12, "12", 12, "Dezembro", "12 - Dezembro", "31/12/2019"},
                                         CasoMes{12, 13, "13", 12, "13 - Encerramento", "13 - Encerramento",
                                                 "31/12/2019"}),
                         [](const testing::TestParamInfo<CasoMes>& info) {
                             return "Mes" + std::to_string(info.param.numero);
                         });

TEST(Mes, OutsideTheYearThereIsNoMonth) {
    // An index outside 0 to 12 or a number outside 1 to 13 gives an empty optional instead of
    // throwing.
    for (int indice : {-1, 13, 100})
        EXPECT_FALSE(Mes::DoIndice(indice).has_value()) << indice;
    for (int numero : {0, 14, -5})
        EXPECT_FALSE(Mes::DoNumero(numero).has_value()) << numero;
}

TEST(Mes, FebruaryOfALeapYearAndYearsOutOfRange) {
    // The last day accounts for leap years; years 0 and 10000 are out of range and throw
    // ConversionError.
    EXPECT_EQ(Mes::DoNumero(2)->ultimoDia(2020).toDMY(), "29/02/2020");
    EXPECT_THROW(Mes::DoNumero(2)->ultimoDia(0), ConversionError);
    EXPECT_THROW(Mes::DoNumero(13)->ultimoDia(10000), ConversionError);
}

TEST(Mes, TheEngineAndTheWindowShareTheNames) {
    // Both names refer to the same array object, not to copies, so the window's list and the
    // engine always agree.
    EXPECT_EQ(&DMIncorporacao::Meses, &Meses);
    for (int indice = 0; indice < 13; ++indice)
        EXPECT_EQ(Mes::DoIndice(indice)->nome(), Meses[static_cast<std::size_t>(indice)]);
}

} // namespace
} // namespace tce::test
