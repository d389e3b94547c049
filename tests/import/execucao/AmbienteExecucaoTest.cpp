// The test environment of execution runs: its year database and its fifteen files.
#include <gtest/gtest.h>

#include <filesystem>

#include "generator/GeradorExecucao.h"
#include "support/AmbienteExecucao.h"

namespace tce::test {
namespace {

TEST(AmbienteExecucao, TheYearDatabaseHoldsTheMonthsSeedAndTheMarkersUnlessAsked) {
    AmbienteExecucao comMarcadores(2019);
    EXPECT_TRUE(comMarcadores.temColuna("DESPES", "EMPRESA_INCORP"));
    EXPECT_TRUE(comMarcadores.temColuna("TRANSFERENCIA", "MES_INCORP"));
    // The seed holds exactly one supplier with the entity's CNPJ.
    EXPECT_EQ(comMarcadores.contar("SELECT COUNT(*) FROM DESFOR WHERE AUDESP_NUMERO = ?", {CnpjEntidadeExecucao}), 1);
    // CADCLI.MEXER holds the year the environment was built for.
    EXPECT_EQ(comMarcadores.contar("SELECT MEXER FROM CADCLI"), 2019);
    // No run is marked yet: the lock is empty and the incorporated flag is "N".
    EXPECT_EQ(comMarcadores.trava(), "");
    EXPECT_EQ(comMarcadores.incorporado(), "N");

    // Ausentes builds the database without the marker columns.
    AmbienteExecucao semMarcadores(2018, AmbienteExecucao::Marcadores::Ausentes);
    EXPECT_FALSE(semMarcadores.temColuna("DESPES", "EMPRESA_INCORP"));
    EXPECT_EQ(semMarcadores.contar("SELECT MEXER FROM CADCLI"), 2018);
}

TEST(AmbienteExecucao, WritesTheFifteenFilesOfAMonthOrOfGivenLines) {
    AmbienteExecucao amb(2019);
    amb.escreverArquivos({{"EMP.CSV", {"10;x", "11;y"}}});
    for (const auto& nome : arquivosRemessaExecucao())
        EXPECT_TRUE(std::filesystem::exists(amb.pastaPlanilhas() + nome)) << nome;
    // Two lines of four characters, each followed by CR LF, give 12 bytes.
    EXPECT_EQ(std::filesystem::file_size(amb.pastaPlanilhas() + "EMP.CSV"), 12u); // CR LF after each line
    // Each of the fifteen files not given lines is still written, empty.
    EXPECT_EQ(std::filesystem::file_size(amb.pastaPlanilhas() + "ANL.CSV"), 0u);
    amb.removerArquivo("ANL.CSV");
    EXPECT_FALSE(std::filesystem::exists(amb.pastaPlanilhas() + "ANL.CSV"));
    amb.escreverMes(mesExecucao(2019, 6));
    // escreverMes writes a generated month over the files, so ANL.CSV now has content.
    EXPECT_GT(std::filesystem::file_size(amb.pastaPlanilhas() + "ANL.CSV"), 0u);
}

} // namespace
} // namespace tce::test
