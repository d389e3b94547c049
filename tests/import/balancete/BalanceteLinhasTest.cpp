// Opening, movement and closing rows of register 10 in each year, and the month-13 option with
// the chart database's revenue-code correlation.
#include <gtest/gtest.h>

#include "generator/GeradorBalancete.h"
#include "support/AmbienteBalancete.h"

namespace tce::test {
namespace {

std::string L10(const std::string& conta, const Saldos& s) {
    return textoLinha(LinhaBalancete("10", conta, s));
}

struct CasoLinhas {
    const char* nome;
    int ano;
    int mes;
    bool refazerAbertura;
    bool aberturaPelo13;
    std::vector<std::string> linhas;
    std::vector<std::string> esperadas;
};

// Names the case in the test list instead of dumping its bytes.
void PrintTo(const CasoLinhas& caso, std::ostream* os) { *os << caso.nome; }

class LinhasRegistro10 : public testing::TestWithParam<CasoLinhas> {};

TEST_P(LinhasRegistro10, Rows) {
    const CasoLinhas& caso = GetParam();
    AmbienteBalancete amb(caso.ano);
    amb.escreverBalancete(caso.linhas);
    amb.incorporar(caso.mes, caso.refazerAbertura, caso.aberturaPelo13);
    std::vector<std::string> obtidas;
    for (const auto& linha : amb.linhasCondia())
        obtidas.push_back(ResumoCondia(linha));
    EXPECT_EQ(obtidas, caso.esperadas);
    EXPECT_TRUE(amb.ui.messages.empty());
}

const Saldos Abertura150c = saldos("150,00", "c", "10,00", "0,00", "160,00", "C");

INSTANTIATE_TEST_SUITE_P(
    Balancete, LinhasRegistro10,
    testing::Values(
        // January, opening redone: the opening balance by its nature ("c" counts as "C"), dated 1 January.
        CasoLinhas{"JanuaryRedoingTheOpening2019", 2019, 1, true, false, {L10("111", Abertura150c)},
                   {"111|01/01/2019|-|150,0000|1", "111|31/01/2019|10,0000|0,0000|4"}},
        CasoLinhas{"JanuaryRedoingTheOpening2018", 2018, 1, true, false,
                   {L10("111", saldos("7,25", "D", "0,00", "3,00", "4,25", "D"))},
                   {"111|01/01/2018|7,2500|-|1", "111|31/01/2018|0,0000|3,0000|4"}},
        CasoLinhas{"JanuaryRedoingTheOpening2017", 2017, 1, true, false, {L10("111", Abertura150c)},
                   {"111|01/01/2017|-|150,0000|1", "111|31/01/2017|10,0000|0,0000|4"}},
        CasoLinhas{"JanuaryZeroOpeningGivesNoOpeningRow", 2019, 1, true, false,
                   {L10("111", saldos("0,000", "D", "1,00", "0,00", "1,00", "D"))},
                   {"111|31/01/2019|1,0000|0,0000|4"}},
        CasoLinhas{"JanuaryKeepingTheOpening", 2019, 1, false, false, {L10("111", Abertura150c)},
                   {"111|31/01/2019|10,0000|0,0000|4"}},
        CasoLinhas{"JanuaryKeepingTheOpening2017", 2017, 1, false, false, {L10("111", Abertura150c)},
                   {"111|31/01/2017|10,0000|0,0000|4"}},
        CasoLinhas{"AnOpeningNatureOtherThanDOrCSetsNoAmount", 2019, 1, true, false,
                   {L10("111", saldos("5,00", "X", "0,00", "0,00", "5,00", "D"))}, {"111|01/01/2019|-|-|1"}},
        // Outside January the redo answer reaches the driver as false.
        CasoLinhas{"MarchNeverOpens", 2019, 3, true, false, {L10("111", Abertura150c)},
                   {"111|31/03/2019|10,0000|0,0000|4"}},
        CasoLinhas{"FebruaryIsDatedOnItsLastDay", 2018, 2, false, false, {L10("111", movimento("0,00", "2,00"))},
                   {"111|28/02/2018|0,0000|2,0000|4"}},
        CasoLinhas{"AmountsKeepFourDecimalsAndTheirSign", 2019, 5, false, false,
                   {L10("111", movimento("1234,5678", "-0,0001"))}, {"111|31/05/2019|1234,5678|-0,0001|4"}},
        CasoLinhas{"ZeroWrittenWithDecimalsOrASignCountsAsZero", 2019, 5, false, false,
                   {L10("111", movimento("-0,00", "0,0000"))}, {}},
        CasoLinhas{"TwoEqualLinesGiveTwoRows", 2019, 4, false, false,
                   {L10("111", movimento("1,00", "0,00")), L10("111", movimento("1,00", "0,00"))},
                   {"111|30/04/2019|1,0000|0,0000|4", "111|30/04/2019|1,0000|0,0000|4"}},
        // Year-end closing: dated 31 December, IE 34 for result accounts, 33 for the others.
        CasoLinhas{"Month13Closing", 2019, 13, false, false,
                   {L10("41", movimento("0,00", "10,00")), L10("11", movimento("3,00", "0,00")),
                    L10("237110100", movimento("1,00", "0,00")), L10("2371101001", movimento("1,00", "0,00"))},
                   {"41|31/12/2019|0,0000|10,0000|34", "11|31/12/2019|3,0000|0,0000|33",
                    "237110100|31/12/2019|1,0000|0,0000|34", "2371101001|31/12/2019|1,0000|0,0000|33"}},
        CasoLinhas{"Month13Closing2017", 2017, 13, false, false, {L10("822", movimento("2,00", "0,00"))},
                   {"822|31/12/2017|2,0000|0,0000|34"}},
        // The month-13 option: openings only, from the previous year's closing balance and nature;
        // the totals are never converted.
        CasoLinhas{"Month13OptionOpensFromTheClosingBalance", 2018, 1, false, true,
                   {L10("111", saldos("1,00", "C", "abc", "xyz", "200,50", "D")),
                    L10("222", saldos("9,00", "D", "1,00", "0,00", "0,00", "D")),
                    L10("333", saldos("9,00", "D", "1,00", "0,00", "50,00", "c"))},
                   {"111|01/01/2018|200,5000|-|1", "333|01/01/2018|-|50,0000|1"}}),
    [](const testing::TestParamInfo<CasoLinhas>& info) { return std::string(info.param.nome); });

TEST(LinhasRegistro10, AMissingClosingNatureIsReportedWhenQueuedAndWhenImported) {
    AmbienteBalancete amb(2019);
    amb.escreverBalancete({"10;111;1;0,00;D;4,00;0,00;4,00"}); // 8 fields: position 8 is missing
    const std::string mensagem = "Posição maior ou menor que o tamanho da String!\r\rPosição: 8\rTamanho: 7";
    amb.ui.expectMessage(mensagem);
    amb.ui.expectMessage(mensagem);
    amb.incorporar(6);
    ASSERT_EQ(amb.linhasCondia().size(), 1u);
    EXPECT_EQ(ResumoCondia(amb.linhasCondia()[0]), "111|30/06/2019|4,0000|0,0000|4");
}

// The position messages a short line shows, exactly: a register-10 line reads its columns when it is
// queued and again only when it is imported after the last line; withdrawn, it is never read
// again. A line of another type is read once by its importer, and its account once more to
// withdraw the queue.
struct CasoLinhaCurta {
    const char* nome;
    std::vector<std::string> linhas;
    std::vector<std::string> posicoes; // "<position>/<last position>" of each message, in order
    std::size_t linhasCondia;
};

void PrintTo(const CasoLinhaCurta& caso, std::ostream* os) { *os << caso.nome; }

class LinhaCurta : public testing::TestWithParam<CasoLinhaCurta> {};

TEST_P(LinhaCurta, ShowsExactlyTheMessagesOfItsMissingColumns) {
    const CasoLinhaCurta& caso = GetParam();
    AmbienteBalancete amb(2019);
    amb.escreverBalancete(caso.linhas);
    amb.ui.allowMessages(true);
    amb.incorporar(6);
    std::vector<std::string> esperadas;
    for (const std::string& posicao : caso.posicoes) {
        const auto barra = posicao.find('/');
        esperadas.push_back("Posição maior ou menor que o tamanho da String!\r\rPosição: " + posicao.substr(0, barra) +
                            "\rTamanho: " + posicao.substr(barra + 1));
    }
    EXPECT_EQ(amb.ui.messageTexts(), esperadas);
    EXPECT_EQ(amb.linhasCondia().size(), caso.linhasCondia);
}

INSTANTIATE_TEST_SUITE_P(
    Balancete, LinhaCurta,
    testing::Values(
        CasoLinhaCurta{"Register10ImportedAtTheEndIsReadTwice", {"10;111;1;0,00;D;4,00;0,00;4,00"}, {"8/7", "8/7"}, 1},
        CasoLinhaCurta{"Register10WithdrawnIsReadOnce",
                       {"10;111;1;0,00;D;4,00;0,00;4,00",
                        textoLinha(LinhaBalancete("18", "111", movimento("0,00", "0,00")))},
                       {"8/7"}, 0},
        CasoLinhaCurta{"Register10WithdrawnByATypeWithoutImporterIsReadOnce",
                       {"10;111;1;0,00;D;4,00;0,00;4,00", "99;111"}, {"8/7"}, 0},
        CasoLinhaCurta{"TwoColumnsMissingTwiceInOrder", {"10;111;1;0,00;D;4,00;0,00"}, {"7/6", "8/6", "7/6", "8/6"}, 1},
        CasoLinhaCurta{"ADetailLineIsReadOnce", {"18;111;1;100;0,00;D;4,00;0,00;4,00"}, {"9/8"}, 1}),
    [](const testing::TestParamInfo<CasoLinhaCurta>& info) { return std::string(info.param.nome); });

TEST(LinhasRegistro10, ALineWithoutTheAccountColumnReportsEveryMissingPositionInOrder) {
    AmbienteBalancete amb(2019);
    amb.escreverBalancete({"99"});
    // The driver reads the account of every line that is not of type 10.
    amb.ui.expectMessage("Posição maior ou menor que o tamanho da String!\r\rPosição: 1\rTamanho: 0");
    amb.incorporar(6);
    EXPECT_TRUE(amb.linhasCondia().empty());
}

TEST(LinhasRegistro10, AFaultyAmountOfAWithdrawnLineIsNeverConverted) {
    AmbienteBalancete amb(2019);
    amb.escreverBalancete({"10;111;1;0,00;D;abc;0,00;0,00;D", textoLinha(LinhaBalancete("18", "111", movimento("1,00", "0,00")))});
    amb.incorporar(6);
    EXPECT_EQ(amb.linhasCondia().size(), 1u);
}

// ---- The month-13 option through the chart database ----

TEST(AberturaPelo13, RevenueCodesComeFromTheCorrelationOfTheExerciseYear) {
    AmbienteBalancete amb(2019);
    amb.escreverBalancete({
        textoLinha(LinhaBalancete("23", "621200000", saldos("0,00", "D", "x", "x", "10,00", "C"), {"11120200"})),
        textoLinha(LinhaBalancete("23", "621200000", saldos("0,00", "D", "x", "x", "20,00", "C"), {"99999999"})),
    });
    amb.incorporar(1, false, true);

    const auto linhas = amb.linhasCondia();
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(ResumoCondia(linhas[0]), "621200000|01/01/2019|-|10,0000|1");
    EXPECT_EQ(linhas[0]["CODRE"].asText(), "1.1.1.2.50.01.00"); // MG, 2019: not the 2018 or the SP code
    EXPECT_TRUE(linhas[1]["CODRE"].isNull());                  // not correlated: no code, no message
    EXPECT_TRUE(amb.dm.ListaDeErros().empty());
    EXPECT_TRUE(amb.ui.messages.empty());
}

TEST(AberturaPelo13, OutsideTheOptionTheCodeIsFormatted) {
    AmbienteBalancete amb(2019);
    amb.escreverBalancete(
        {textoLinha(LinhaBalancete("23", "621200000", movimento("0,00", "10,00"), {"11120200"}))});
    amb.incorporar(3);
    const auto linhas = amb.linhasCondia();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0]["CODRE"].asText(), "1.1.1.2.02.00.00");
}

} // namespace
} // namespace tce::test
