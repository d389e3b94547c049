// RSP.CSV against a real year database: the processed and unprocessed balances of an earlier
// year's commitment on the entity's two earlier-years budget lines, their creditor, the 2019
// liquidation of the processed balance, and the message of a missing earlier-years line.
#include <gtest/gtest.h>

#include <ostream>

#include "common/ConversionError.h"
#include "import/execucao/BancoDeImportadores.h"

namespace tce::test {
namespace {

using Linhas = std::vector<std::string>;

// Builds a type-10 line for commitment `numero` of unit `codUnidadeSub`. Its year is the one
// before `ano` and its date is "1503" plus that year. For ano 2019 that gives year 2018 and date
// 15032018, which the first test expects back as 15/03/2018. The three trailing comma-decimal
// fields are amounts.
std::string Rsp10(int ano, std::string_view numero = "000045", std::string_view codUnidadeSub = "02001") {
    const std::string anterior = std::to_string(ano - 1);
    return LinhaRegistro({"10", "1", "02", codUnidadeSub, codUnidadeSub, numero, anterior, "1503" + anterior,
                          "0200104122000339039001000", "1000,00", "300,00", "500,00"});
}
std::string Rsp11(std::string_view fonte, std::string_view original, std::string_view processado,
                  std::string_view naoProcessado) {
    // A type-11 line of the current type-10 group: the funding source, then the original,
    // processed and unprocessed balances in comma-decimal form.
    return LinhaRegistro({"11", "1", fonte, original, processado, naoProcessado});
}
std::string Rsp12(std::string_view documento) {
    // A document of exactly 11 characters gets kind "1" and any other length gets kind "2".
    return LinhaRegistro({"12", "1", documento.size() == 11 ? "1" : "2", documento});
}
// The movement of the balance (20, 21, 22): read and nothing else.
Linhas Movimento(int ano) {
    const std::string anterior = std::to_string(ano - 1);
    // The type-20 line repeats the commitment key that Rsp10 writes by default (unit 02001, number
    // 000045, the year before, date 1503 of it), while its own dates fall in `ano`.
    return {LinhaRegistro({"20", "1", "02", "02001", "02001", "000045", anterior, "1503" + anterior, "2", "1",
                           "2506" + std::to_string(ano), "0200104122000339039001000", "25,00", "", "", "Cancelamento",
                           "12", "2406" + std::to_string(ano)}),
            LinhaRegistro({"21", "1", "100", "25,00"}), LinhaRegistro({"22", "1", "1", CpfCredor})};
}

// The column list handed to banco.linhas; each expected DESPES row in the first test lists these
// columns in this order, joined by "|".
constexpr const char* ColunasRestos = "PKEMP, FICHA, CODIF, CATEC_ANT, CODLO_ANT, ANO_RESTO, NEMPG, DATAE, TPEM, FRC, "
                                      "VINGRUPO, FRG, FRI, VINCODIGO, VAORIGINAL, VADEM, CATEGORIA, PRODU, PKEMPA";

// Each instance builds its BancoDeImportadores for the parameter year; ano() and anterior() give
// that year and the one before, as the lines and the expected rows need them.
class Restos : public ::testing::TestWithParam<int> {
protected:
    int ano() const { return GetParam(); }
    std::string anterior() const { return std::to_string(GetParam() - 1); }

    BancoDeImportadores banco{GetParam()};
};

TEST_P(Restos, BalancesBecomeCommitmentRowsOnTheEarlierYearsLinesWithTheGroupsCreditorOnEveryRow) {
    // Source 100 has processed 300 and unprocessed 500, so it gives two rows, on 1901 and 1902.
    // Source 101 has a processed balance of 0,00, so it gives only the unprocessed 150 row.
    Linhas rsp{Rsp10(ano()), Rsp11("100", "1000,00", "300,00", "500,00"), Rsp11("101", "200,00", "0,00", "150,00")};
    for (const auto& linha : Movimento(ano()))
        rsp.push_back(linha);
    // The type-12 line comes after the 20-22 movement lines, so those lines sit inside the group
    // without ending it.
    rsp.push_back(Rsp12(CnpjCredor));
    banco.importar("RSP.CSV", rsp);

    // The middle shared by the three expected rows; for 2019 it reads
    // "|2|3.3.90.39.00|020201|2018|45|15/03/2018|EX|", with number 000045 written as 45.
    const std::string comum = "|2|3.3.90.39.00|020201|" + anterior() + "|45|15/03/" + anterior() + "|EX|";
    EXPECT_EQ(banco.linhas("DESPES", ColunasRestos),
              (Linhas{"512|1901" + comum + "01|000|00|0|000|1000,0000|300,0000|-|-|-",
                      "513|1902" + comum + "01|000|00|0|000|1000,0000|500,0000|-|-|-",
                      "514|1902" + comum + "01|001|20|2|000|200,0000|150,0000|-|-|-"}));
    // In 2019 the processed balance was liquidated on the last day of the year before.
    const Linhas liquidacao{"512|1|1|-|31/12/" + anterior() + "|31/12/" + anterior() + "|300,0000|-|300,0000|-"};
    // Only the processed row (PKEMP 512) is liquidated, for its full 300,00; a 2018 run writes no
    // VIEWLIQ row.
    EXPECT_EQ(banco.linhas("VIEWLIQ", "PKEMP, NUMSUB, LIQSEQ_ORDCRONOL, NUMSUBA, DATAE, VENCI, VADEM, ANULA, "
                                      "SUBEMPENHADO, PRODU"),
              ano() >= 2019 ? liquidacao : Linhas{});
    // The movement lines leave DESSUB empty.
    EXPECT_TRUE(banco.linhas("DESSUB", "PKEMP").empty());
    EXPECT_TRUE(banco.log().empty());
}

TEST_P(Restos, ZeroBalancesWriteNothingAndLeaveTheGroupsCreditorRecordWorking) {
    // Group 46 has only zero balances and writes nothing, yet its type-12 line is read without a
    // log entry. In group 47, source 100 gives the single 100,00 unprocessed row on 1902. Source
    // 101's processed -5,00 and unprocessed 0,00 write nothing.
    banco.importar("RSP.CSV", {Rsp10(ano(), "46"), Rsp11("100", "0,00", "0,00", "0,00"), Rsp12(CnpjCredor),
                               Rsp10(ano(), "47"), Rsp11("100", "100,00", "0,00", "100,00"),
                               Rsp11("101", "50,00", "-5,00", "0,00"), Rsp12(CpfCredor)});
    EXPECT_EQ(banco.linhas("DESPES", "NEMPG, FICHA, CODIF, VADEM"), (Linhas{"47|1902|3|100,0000"}));
    EXPECT_TRUE(banco.log().empty());
}

TEST_P(Restos, UnitCodeOfEightCharactersGivesItsOwnParts) {
    // With the eight-character unit 02003001 the parts are power 02, organ 03 and unit 01, so
    // CODLO_ANT is 020301. Source 118 splits into FRC 01, VINGRUPO 018, FRG 21 and FRI 2.
    banco.importar("RSP.CSV", {Rsp10(ano(), "48", "02003001"), Rsp11("118", "10,00", "0,00", "10,00")});
    EXPECT_EQ(banco.linhas("DESPES", "NEMPG, CODLO_ANT, FRC, VINGRUPO, FRG, FRI"), (Linhas{"48|020301|01|018|21|2"}));
}

INSTANTIATE_TEST_SUITE_P(Anos, Restos, ::testing::Values(2018, 2019), ::testing::PrintToStringParamName());

// An entity without one of the two earlier-years lines: the balances of that kind are reported
// once for the run (the message names only the entity) and the other kind is still written.
struct CasoFichaAusente {
    const char* nome;
    // The FICHA whose DESDIS row is deleted before the import, leaving that kind of balance
    // without its line.
    int fichaRemovida;
    const char* mensagem;
    // The FICHA that both commitments are still written on.
    const char* fichaEscrita;
};

// Lets gtest print a case by its name alone.
void PrintTo(const CasoFichaAusente& caso, std::ostream* os) { *os << caso.nome; }

class FichaRestosAusente : public ::testing::TestWithParam<std::tuple<int, CasoFichaAusente>> {};

TEST_P(FichaRestosAusente, IsReportedOnceAndTheOtherBalanceIsWritten) {
    const auto& [ano, caso] = GetParam();
    BancoDeImportadores banco(ano);
    // Removing the DESDIS row before importing leaves the entity with one of its two earlier-years
    // lines missing.
    banco.conexao().execute("DELETE FROM DESDIS WHERE FICHA = ?", {caso.fichaRemovida});
    // Two commitments, 45 and 46, both have nonzero balances of the missing kind, yet the log
    // expects a single message.
    banco.importar("RSP.CSV", {Rsp10(ano, "45"), Rsp11("100", "100,00", "30,00", "50,00"), Rsp10(ano, "46"),
                               Rsp11("100", "10,00", "3,00", "5,00"), Rsp12(CpfCredor)});
    EXPECT_EQ(banco.linhas("DESPES", "NEMPG, FICHA, CODIF"),
              (Linhas{std::string("45|") + caso.fichaEscrita + "|0", std::string("46|") + caso.fichaEscrita + "|3"}));
    EXPECT_EQ(banco.log(), (Linhas{caso.mensagem}));
}

INSTANTIATE_TEST_SUITE_P(
    Anos, FichaRestosAusente,
    ::testing::Combine(
        ::testing::Values(2018, 2019),
        ::testing::Values(CasoFichaAusente{"Processados", 1901,
                                           "Arquivo RSP: \r\nNão foi encontrada na base uma ficha da despesa de restos "
                                           "a pagar processados: \r\nEntidade: 1. \r\n",
                                           "1902"},
                          CasoFichaAusente{"NaoProcessados", 1902,
                                           "Arquivo RSP: \r\nNão foi encontrada na base uma ficha da despesa de restos "
                                           "a pagar NÃO processados: \r\nEntidade: 1. \r\n",
                                           "1901"})),
    [](const auto& info) {
        // Test names join the year and the case name, e.g. "2019_NaoProcessados".
        return std::to_string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).nome;
    });

TEST(RestosInvalidos, NumberYearAmountOrDateThatDoesNotConvertThrows) {
    BancoDeImportadores banco(2019);
    // The number "45A" does not convert, so the type-10 line throws.
    EXPECT_THROW(banco.linha("RSP.CSV", Rsp10(2019, "45A")), ConversionError);
    // A valid header is imported so the following type-11 lines have a group to fall in.
    banco.linha("RSP.CSV", Rsp10(2019));
    // "1O,00" holds a letter O in place of a zero.
    EXPECT_THROW(banco.linha("RSP.CSV", Rsp11("100", "10,00", "1O,00", "0,00")), ConversionError);
    EXPECT_THROW(banco.linha("RSP.CSV", Rsp11("100", "", "10,00", "0,00")), ConversionError);
    // This header, with year "20x8", is accepted without a throw; the conversion error appears
    // only on the next type-11 line.
    banco.linha("RSP.CSV", LinhaRegistro({"10", "1", "02", "02001", "02001", "45", "20x8", "15032018", "", "1", "1",
                                          "1"}));
    EXPECT_THROW(banco.linha("RSP.CSV", Rsp11("100", "10,00", "10,00", "0,00")), ConversionError);
    // After all the failures, and even after the valid header, neither cached table holds a
    // change.
    EXPECT_EQ(banco.consultas->qDespes->changeCount(), 0);
    EXPECT_EQ(banco.consultas->qViewliq->changeCount(), 0);
}

} // namespace
} // namespace tce::test
