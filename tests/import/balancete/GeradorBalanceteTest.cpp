/*
 * Checks the generator of test balancete files. Every layout agrees with the register table, and a
 * line has one field per column up to its last. Movement amounts give the closing balance and its
 * nature. A sized file is the same for the same seed. The CSV is written as Windows-1252 with CR
 * LF, and the remittance zip is named by month and year and holds BALANCETE.CSV.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "common/Peganumero.h"
#include "common/SplitCsv.h"
#include "generator/GeradorBalancete.h"
#include "import/balancete/RegistroBalancete.h"

namespace fs = std::filesystem;
using namespace tce::test;

namespace {

TEST(GeradorBalancete, EveryLayoutMatchesTheRegisterTable) {
    for (const auto& registro : tce::balancete::registrosBalancete()) {
        const LayoutRegistro& layout = layoutBalancete(registro.tipo);
        EXPECT_EQ(layout.ultimaColuna, registro.ultimaColuna) << registro.tipo;
        EXPECT_EQ(layout.primeiroAno, registro.primeiroAno) << registro.tipo;
        // The detail fields are those beyond the first nine of a line's ultimaColuna + 1 fields,
        // hence ultimaColuna - 8.
        EXPECT_EQ(static_cast<int>(layout.detalhe.size()), registro.ultimaColuna - 8) << registro.tipo;
    }
    // Equal sizes, together with the lookups above, leave no layout without a register-table
    // entry.
    EXPECT_EQ(layoutsBalancete().size(), tce::balancete::registrosBalancete().size());
}

TEST(GeradorBalancete, ALineHasNPlusOneFieldsUnlessItsLastFieldIsEmpty) {
    for (const auto& layout : layoutsBalancete()) {
        LinhaBalancete linha(std::string(layout.tipo), "111110100", movimento("10,00", "2,50"));
        // A layout whose last column is N writes N + 1 fields, since the generated movement gives
        // a nonempty closing nature.
        EXPECT_EQ(tce::CsvFields(textoLinha(linha)).count(), layout.ultimaColuna + 1) << layout.tipo;
    }
    LinhaBalancete semNatureza("10", "111", saldos("1,00", "D", "0,00", "0,00", "1,00", ""));
    EXPECT_EQ(textoLinha(semNatureza), "10;111;00000001;1,00;D;0,00;0,00;1,00;");
    // The text has nine fields by its eight semicolons, yet the trailing empty field is not
    // counted, so CsvFields gives 8.
    EXPECT_EQ(tce::CsvFields(textoLinha(semNatureza)).count(), 8);
}

TEST(GeradorBalancete, MovementGivesTheClosingBalanceAndItsNature) {
    const Saldos credor = movimento("10,00", "12,50");
    // Debit 10,00 and credit 12,50 leave 2,50 on the credit side, so the nature is C; with credit
    // 0,00 the whole 10,00 stays a debit.
    EXPECT_EQ(credor.saldoFinal, "2,50");
    EXPECT_EQ(credor.naturezaSaldoFinal, "C");
    const Saldos devedor = movimento("10,00", "0,00");
    EXPECT_EQ(devedor.saldoFinal, "10,00");
    EXPECT_EQ(devedor.naturezaSaldoFinal, "D");
}

TEST(GeradorBalancete, SizedFileHasEveryAccountAndOnlyTheYearsRegisters) {
    const auto linhas = balanceteDeTamanho(500, 2018, 7);
    int contabeis = 0;
    int detalhes = 0;
    for (const auto& linha : linhas) {
        ASSERT_NE(linha.tipo, "27");
        ASSERT_NE(linha.tipo, "28");
        (linha.tipo == "10" ? contabeis : detalhes)++;
    }
    // Each of the 500 accounts has exactly one register-10 line, and at least 251 detail lines are
    // expected on top of them.
    EXPECT_EQ(contabeis, 500);
    EXPECT_GT(detalhes, 250);
    // Generating again with the same size, year and seed gives the same 42nd line.
    EXPECT_EQ(textoLinha(balanceteDeTamanho(500, 2018, 7)[42]), textoLinha(linhas[42])); // same seed, same file
}

TEST(GeradorBalancete, FileIsWindows1252WithCrLf) {
    const auto pasta = fs::temp_directory_path() / ("gerador_" + std::to_string(::getpid()));
    fs::create_directories(pasta);
    escreverLinhas(pasta / "x.csv", {"10;Ação", "11"});
    std::ifstream entrada(pasta / "x.csv", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
    // ç and ã each become one byte, E7 and E3, and every line ends in CR LF, the last one
    // included.
    EXPECT_EQ(bytes, "10;A\xE7\xE3o\r\n11\r\n");
    fs::remove_all(pasta);
}

TEST(GeradorBalancete, ZipNameCarriesMonthAndYearInTheDigitsOfTheRule) {
    const std::string nome = nomeZipRemessa(6, 2019);
    EXPECT_EQ(nome, "BALANCETE_12345_01_06_2019.zip");
    const std::string digitos = tce::Peganumero(nome);
    // The digits of the name are 12345, 01, 06 and 2019 joined, so the month is at offset 7 and
    // the year at offset 9.
    EXPECT_EQ(digitos.substr(7, 2), "06");
    EXPECT_EQ(digitos.substr(9, 4), "2019");
}

TEST(GeradorBalancete, RemittanceZipHoldsTheBalancete) {
    const auto pasta = fs::temp_directory_path() / ("gerador_zip_" + std::to_string(::getpid()));
    fs::create_directories(pasta);
    const std::vector<LinhaBalancete> linhas = {{"10", "111", movimento("1,00", "0,00")}};
    const auto zip = remessaBalancete(pasta, 13, 2018, linhas);
    // Month 13 is written into the name the same way as any other month.
    EXPECT_EQ(zip.filename().string(), "BALANCETE_12345_01_13_2018.zip");

    int erro = 0;
    zip_t* arquivo = zip_open(zip.c_str(), ZIP_RDONLY, &erro);
    ASSERT_NE(arquivo, nullptr);
    zip_stat_t info;
    ASSERT_EQ(zip_stat(arquivo, "BALANCETE.CSV", 0, &info), 0);
    // The stored entry's size is that of the bytes bytesBalancete gives for the same lines.
    EXPECT_EQ(info.size, bytesBalancete(linhas).size());
    zip_close(arquivo);
    fs::remove_all(pasta);
}

} // namespace
