// LQD.CSV and ALQ.CSV against a real year database: liquidations numbered after what the database
// and the run already hold, the 2018 parcels, the 2019 key with the kind of the liquidation, the
// cancellations with the liquidation and parcel they cancel, liquidation numbers compared by
// integer value, and the messages of what is not found.
#include <gtest/gtest.h>

#include <ostream>

#include "common/ConversionError.h"
#include "import/execucao/BancoDeImportadores.h"

namespace tce::test {
namespace {

using Linhas = std::vector<std::string>;

// Builds a record 10 of LQD.CSV: entity 1, organ "02", unit "02001", the liquidation kind (default
// "1"), the commitment's number and date, the liquidation's date and number, the amount "100,00"
// and CpfCredor. The rows the tests expect take their amount from the record 11 that follows, not
// from this "100,00".
std::string Lqd10(std::string_view nroEmpenho, std::string_view dtEmpenho, std::string_view dtLiquidacao,
                  std::string_view nroLiquidacao, std::string_view tipo = "1") {
    return LinhaRegistro({"10", "1", "02", "02001", tipo, nroEmpenho, dtEmpenho, dtLiquidacao, nroLiquidacao,
                          "100,00", CpfCredor});
}
// A record 11: the source and the amount that goes to the liquidation. In the first test, Fonte
// "60,00" gives VADEM 60,0000 although the record 10 says 100,00.
std::string Fonte(std::string_view fonte, std::string_view valor) {
    return LinhaRegistro({"11", "1", fonte, valor});
}
// A record 12 dated the year before the run: for 2019 it writes "2018". The tests put it among the
// lines and expect no row of its own from it.
std::string Lqd12(int ano) {
    return LinhaRegistro({"12", "1", "12", std::to_string(ano - 1), "5,00"});
}
// A record 10 of ALQ.CSV: unlike Lqd10 it has no kind, and after the liquidation number come the
// cancellation date, "1", "1", the reason and "50,00". The rows carry the reason as PRODU and the
// record 11 amount negated: Fonte "20,00" gives VADEM and ANULA -20,0000.
std::string Alq10(std::string_view nroEmpenho, std::string_view dtEmpenho, std::string_view dtLiquidacao,
                  std::string_view nroLiquidacao, std::string_view dtAnulacao) {
    return LinhaRegistro({"10", "1", "02", "02001", nroEmpenho, dtEmpenho, dtLiquidacao, nroLiquidacao, dtAnulacao,
                          "1", "1", "Liquidação indevida", "50,00"});
}
// Same fields as Lqd12, placed among ALQ.CSV lines.
std::string Alq12(int ano) {
    return LinhaRegistro({"12", "1", "12", std::to_string(ano - 1), "5,00"});
}

// LIQSEQ_ORDCRONOL keeps the liquidation number as the file writes it: "0009" stays "0009", "10"
// stays "10".
constexpr const char* ColunasLiquidacao =
    "PKEMP, NUMSUB, LIQSEQ_ORDCRONOL, NUMSUBA, DATAE, VENCI, VADEM, ANULA, SUBEMPENHADO, PRODU";
// NUMLIQ is the NUMSUB of the liquidation in VIEWLIQ, and NUMLIQ_TCE its number as an integer: the
// file's "0009" reads back as 9.
constexpr const char* ColunasParcela =
    "PKEMP, NUMSUB, PARCELA, NUMLIQ, NUMLIQ_TCE, NUMSUBA, DATAE, VENCI, VADEM, ANULA, PRODU";

class Liquidacoes : public ::testing::TestWithParam<int> {
protected:
    int ano() const { return GetParam(); }
    // Only years before 2019 write parcels to DESSUB.
    bool parcelas() const { return GetParam() < 2019; }
    // data gives the date in the form the file lines take, dia the form rows and messages read
    // back, both in the parameter year.
    std::string data(std::string_view ddmm) const { return DataDoArquivo(ddmm, ano()); }
    std::string dia(std::string_view ddmm) const { return DataNoAno(ddmm, ano()); }
    // Lets one expectation serve both years: in 2019 DESSUB must stay empty.
    Linhas seParcelas(Linhas linhas) const { return parcelas() ? linhas : Linhas{}; }

    // Gtest makes a fresh fixture for each test, so every test starts from the same year database.
    BancoDeImportadores banco{GetParam()};
};

// The new liquidations take NUMSUB 3 and 4, after the two already held; the parcels take 4 and 5,
// after the highest parcel (3), not after the count (2). Commitment "7" and "0007" both find
// commitment 500.
TEST_P(Liquidacoes, TwoLiquidationsOfACommitmentAreNumberedAfterWhatTheDatabaseHolds) {
    // Commitment 500 has liquidations 1 and 2 and parcels 1 and 3 already.
    banco.importar("LQD.CSV", {Lqd10("7", data("1005"), data("0506"), "0009"), Fonte("100", "60,00"),
                               Lqd10("0007", data("1005"), data("0606"), "10"), Fonte("100", "40,00"), Lqd12(ano())});
    EXPECT_EQ(banco.linhas("VIEWLIQ", ColunasLiquidacao),
              (Linhas{"500|3|0009|-|" + dia("0506") + "|" + dia("0506") + "|60,0000|-|60,0000|Empenho de maio",
                      "500|4|10|-|" + dia("0606") + "|" + dia("0606") + "|40,0000|-|40,0000|Empenho de maio"}));
    // 2018: a parcel per liquidation, numbered after the commitment's parcels, pointing at it.
    EXPECT_EQ(banco.linhas("DESSUB", ColunasParcela),
              seParcelas({"500|4|4|3|9|-|" + dia("0506") + "|" + dia("0506") + "|60,0000|-|Empenho de maio",
                          "500|5|5|4|10|-|" + dia("0606") + "|" + dia("0606") + "|40,0000|-|Empenho de maio"}));
    EXPECT_TRUE(banco.log().empty());
}

// Source 101 appears in the message as Iduso 2, Grupo 20, Código 01, Grupo 001, Código 000, and
// the commitment number keeps its leading zeros, "0012".
TEST_P(Liquidacoes, CommitmentNotFoundIsLoggedWithItsNumberAsInTheFile) {
    banco.importar("LQD.CSV", {Lqd10("0012", data("1005"), data("0506"), "1", "2"), Fonte("101", "60,00")});
    EXPECT_TRUE(banco.linhas("VIEWLIQ", "PKEMP").empty());
    EXPECT_TRUE(banco.linhas("DESSUB", "PKEMP").empty());
    EXPECT_EQ(banco.log(),
              (Linhas{"Arquivo LQD: \r\n"
                      "Não foi encontrado na base nem na remessa atual um empenho com as seguintes informações: \r\n"
                      "Número do Empenho: 0012, Data do Empenho: " +
                      dia("1005") +
                      ", \r\n"
                      "Entidade: 1, Poder: 02, Órgão: 02, Unidade: 01, \r\n"
                      "Iduso (Fonte de Recurso): 2, Grupo (Fonte de Recurso): 20, Código (Fonte de Recurso): 01, \r\n"
                      "Grupo (Código de Aplic.): 001, Código (Código de Aplic.): 000.\r\n"}));
}

// "7" finds "007" and "0008" finds "8", so numbers match by integer value while LIQSEQ_ORDCRONOL
// keeps the cancellation's own text. In VIEWLIQ NUMSUBA names the cancelled liquidation (1, 2); in
// DESSUB it names the cancelled parcel: 3 for liquidation 1, and 0 for liquidation 2, which has
// none.
TEST_P(Liquidacoes, CancellationFindsTheLiquidationByTheIntegerValueOfItsNumber) {
    // Liquidation 1 of commitment 500 is stored as "007", its parcel 3 with NUMLIQ_TCE "007" (parcel
    // 1 is a cancellation parcel); liquidation 2 ("8") has no parcel.
    banco.importar("ALQ.CSV", {Alq10("7", data("1005"), data("2005"), "7", data("0806")), Fonte("100", "50,00"),
                               Alq12(ano()), Alq10("7", data("1005"), data("2105"), "0008", data("0906")),
                               Fonte("100", "20,00")});
    EXPECT_EQ(banco.linhas("VIEWLIQ", ColunasLiquidacao),
              (Linhas{"500|3|7|1|" + dia("0806") + "|" + dia("0806") + "|-50,0000|-50,0000|-|Liquidação indevida",
                      "500|4|0008|2|" + dia("0906") + "|" + dia("0906") + "|-20,0000|-20,0000|-|Liquidação indevida"}));
    EXPECT_EQ(banco.linhas("DESSUB", ColunasParcela),
              seParcelas({"500|4|4|1|7|3|" + dia("0806") + "|" + dia("0806") + "|-50,0000|-50,0000|Liquidação indevida",
                          "500|5|5|2|8|0|" + dia("0906") + "|" + dia("0906") +
                              "|-20,0000|-20,0000|Liquidação indevida"}));
    EXPECT_TRUE(banco.log().empty());
}

// The two imports share one run, so the cancellation "9" finds the liquidation "0009" appended
// just before: it becomes NUMSUB 4 pointing at 3, and in 2018 parcel 5 points at parcel 4.
TEST_P(Liquidacoes, CancellationFindsALiquidationOfTheSameRun) {
    banco.importar("LQD.CSV", {Lqd10("7", data("1005"), data("0506"), "0009"), Fonte("100", "60,00")});
    banco.importar("ALQ.CSV", {Alq10("7", data("1005"), data("0506"), "9", data("0706")), Fonte("100", "15,00")});
    EXPECT_EQ(banco.linhas("VIEWLIQ", "NUMSUB, LIQSEQ_ORDCRONOL, NUMSUBA, VADEM, ANULA"),
              (Linhas{"3|0009|-|60,0000|-", "4|9|3|-15,0000|-15,0000"}));
    EXPECT_EQ(banco.linhas("DESSUB", "NUMSUB, NUMLIQ, NUMLIQ_TCE, NUMSUBA, VADEM, ANULA"),
              seParcelas({"4|3|9|-|60,0000|-", "5|3|9|4|-15,0000|-15,0000"}));
    EXPECT_TRUE(banco.log().empty());
}

// Number 9 exists nowhere, and liquidation 7 exists only with the date 20/05, so the date 21/05
// fails as well: the date is part of what must match.
TEST_P(Liquidacoes, LiquidationNotFoundIsLoggedAndWritesNothing) {
    banco.importar("ALQ.CSV", {Alq10("7", data("1005"), data("2005"), "9", data("0806")), Fonte("100", "50,00"),
                               Alq10("7", data("1005"), data("2105"), "7", data("0806")), Fonte("100", "50,00")});
    EXPECT_TRUE(banco.linhas("VIEWLIQ", "PKEMP").empty());
    EXPECT_TRUE(banco.linhas("DESSUB", "PKEMP").empty());
    // Builds the expected message for a liquidation number and date. Source 100 shows as Iduso 0,
    // Grupo 00, Código 01, 000, 000.
    auto mensagem = [&](std::string_view numero, std::string_view dataLiquidacao) {
        return "Arquivo ALQ: \r\n"
               "Não foi encontrada na base nem na remessa atual uma liquidação com as seguintes informações: \r\n"
               "Número do Empenho: 7, Data do Empenho: " +
               dia("1005") + ", \r\nNúmero da Liquidação: " + std::string(numero) +
               ", Data da Liquidação: " + dia(dataLiquidacao) +
               ", \r\n"
               "Entidade: 1, Poder: 02, Órgão: 02, Unidade: 01, \r\n"
               "Iduso (Fonte de Recurso): 0, Grupo (Fonte de Recurso): 00, Código (Fonte de Recurso): 01, \r\n"
               "Grupo (Código de Aplic.): 000, Código (Código de Aplic.): 000.\r\n";
    };
    EXPECT_EQ(banco.log(), (Linhas{mensagem("9", "2005"), mensagem("7", "2105")}));
}

INSTANTIATE_TEST_SUITE_P(Anos, Liquidacoes, ::testing::Values(2018, 2019), ::testing::PrintToStringParamName());

// The commitment a liquidation of each kind finds: commitment 7 of 10/05 on source 100 exists on
// an ordinary line (500), on the unprocessed earlier-years line (510) and on the processed one
// (511, liquidated by RSP.CSV). 2019 tells them apart by the kind; 2018 takes the lowest key.
struct CasoTipo {
    // Year of the run, kind written in the record 10, and the PKEMP and NUMSUB the liquidation is
    // expected to take.
    int ano;
    const char* tpLiquidacao;
    int pkemp;
    const char* numsub;
};

// Gives gtest a readable form of the case for failure output.
void PrintTo(const CasoTipo& caso, std::ostream* os) { *os << caso.ano << " tipo " << caso.tpLiquidacao; }

class TipoDeLiquidacao : public ::testing::TestWithParam<CasoTipo> {};

TEST_P(TipoDeLiquidacao, FindsTheCommitmentOfItsKind) {
    const CasoTipo& caso = GetParam();
    BancoDeImportadores banco(caso.ano);
    // Liquidation "11" of commitment 7, dated 10/05, liquidated on 05/06 with source 100.
    banco.importar("LQD.CSV", {Lqd10("7", DataDoArquivo("1005", caso.ano), DataDoArquivo("0506", caso.ano), "11",
                                     caso.tpLiquidacao),
                               Fonte("100", "60,00")});
    EXPECT_EQ(banco.linhas("VIEWLIQ", "PKEMP, NUMSUB"),
              (Linhas{std::to_string(caso.pkemp) + "|" + caso.numsub}));
    EXPECT_TRUE(banco.log().empty());
}

// 2018 takes 500 whatever the kind. In 2019 kind 2 takes 510, as its first liquidation (NUMSUB 1),
// while kinds 1 and 3 take 500 as NUMSUB 3, after its two liquidations.
INSTANTIATE_TEST_SUITE_P(Casos, TipoDeLiquidacao,
                         ::testing::Values(CasoTipo{2018, "1", 500, "3"}, CasoTipo{2018, "2", 500, "3"},
                                           CasoTipo{2019, "1", 500, "3"}, CasoTipo{2019, "2", 510, "1"},
                                           CasoTipo{2019, "3", 500, "3"}),
                         [](const auto& info) {
                             return std::to_string(info.param.ano) + "_tipo" + info.param.tpLiquidacao;
                         });

TEST(TipoDeLiquidacao2019, KindTwoWithoutAnUnprocessedCommitmentIsLoggedWithoutTheKind) {
    BancoDeImportadores banco(2019);
    // With 510 gone, a kind 2 liquidation of 2019 has no commitment to find.
    banco.conexao().execute("DELETE FROM DESPES WHERE PKEMP = 510");
    banco.importar("LQD.CSV", {Lqd10("7", "10052019", "05062019", "11", "2"), Fonte("100", "60,00")});
    EXPECT_TRUE(banco.linhas("VIEWLIQ", "PKEMP").empty());
    ASSERT_EQ(banco.log().size(), 1u);
    // rfind from position 0 returns 0 only when the message starts with this text, so only the
    // opening of the message is checked.
    EXPECT_EQ(banco.log()[0].rfind("Arquivo LQD: \r\nNão foi encontrado na base nem na remessa atual um empenho com as "
                                   "seguintes informações: \r\nNúmero do Empenho: 7, Data do Empenho: 10/05/2019, \r\n",
                                   0),
              0u);
}

// A number, an amount or a date that does not convert ends the run and appends nothing.
struct CasoInvalido {
    const char* nome;
    int ano;
    const char* arquivo;
    std::vector<std::string> linhas;
};

void PrintTo(const CasoInvalido& caso, std::ostream* os) { *os << caso.nome; }

class LiquidacaoInvalida : public ::testing::TestWithParam<CasoInvalido> {};

TEST_P(LiquidacaoInvalida, ThrowsAConversionErrorWithoutAppendingARow) {
    const CasoInvalido& caso = GetParam();
    BancoDeImportadores banco(caso.ano);
    // Feeds every line but the last; the last, holding the value that does not convert, must
    // throw.
    for (std::size_t i = 0; i + 1 < caso.linhas.size(); ++i)
        banco.linha(caso.arquivo, caso.linhas[i]);
    EXPECT_THROW(banco.linha(caso.arquivo, caso.linhas.back()), ConversionError);
    // A change count of zero in both queries means not even the record 10 fed before the failing
    // line left a row.
    EXPECT_EQ(banco.consultas->qViewliq->changeCount(), 0);
    EXPECT_EQ(banco.consultas->qDessub->changeCount(), 0);
}

// Each case breaks one value: the commitment number "7a", the amount "um", day 32, the 2018
// liquidation number "1/A", the cancelled number "L7", an empty cancelled amount, and day 00 of
// the cancellation.
INSTANTIATE_TEST_SUITE_P(
    Casos, LiquidacaoInvalida,
    ::testing::Values(
        CasoInvalido{"NumeroDoEmpenho", 2019, "LQD.CSV", {Lqd10("7a", "10052019", "05062019", "1"), Fonte("100", "1,00")}},
        CasoInvalido{"Valor", 2019, "LQD.CSV", {Lqd10("7", "10052019", "05062019", "1"), Fonte("100", "um")}},
        CasoInvalido{"DataDaLiquidacao", 2019, "LQD.CSV", {Lqd10("7", "10052019", "32062019", "1"), Fonte("100", "1,00")}},
        CasoInvalido{"NumeroDaLiquidacao2018", 2018, "LQD.CSV", {Lqd10("7", "10052018", "05062018", "1/A"),
                                                                 Fonte("100", "1,00")}},
        CasoInvalido{"NumeroDaLiquidacaoAnulada", 2019, "ALQ.CSV",
                     {Alq10("7", "10052019", "20052019", "L7", "08062019"), Fonte("100", "1,00")}},
        CasoInvalido{"ValorAnulado", 2018, "ALQ.CSV",
                     {Alq10("7", "10052018", "20052018", "7", "08062018"), Fonte("100", "")}},
        CasoInvalido{"DataDaAnulacao", 2018, "ALQ.CSV",
                     {Alq10("7", "10052018", "20052018", "7", "00062018"), Fonte("100", "1,00")}}),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
} // namespace tce::test
