// The table of record types of the fifteen execution files and the save groups, against the
// generator's layouts (which the importers read) and the groups the driver saves after each file.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "generator/LayoutsExecucao.h"
#include "import/execucao/LayoutExecucao.h"
#include "import/execucao/registro/Registro.h"
#include "support/AmbienteExecucao.h"

namespace tce::test {
namespace {

using execucao::GrupoDeSalvamento;
using execucao::Salvamento;
using execucao::TiposRegistroExecucao;

// For each year from PrimeiroAnoExecucao to UltimoAnoExecucao, every file and type pair the
// generator writes must have a table entry whose column count for that year equals the layout's.
// The table must also have no pair the generator lacks.
TEST(LayoutExecucao, EveryRecordTypeOfEveryYearWithTheColumnCountTheGeneratorWrites) {
    for (int ano = PrimeiroAnoExecucao; ano <= UltimoAnoExecucao; ++ano) {
        std::set<std::pair<std::string, std::string>> doGerador;
        for (const auto* layout : layoutsExecucaoDoAno(ano)) {
            if (layout->arquivo == "ORGAO.CSV")
                continue; // no importer: the driver only takes the CNPJ
            doGerador.emplace(layout->arquivo, layout->tipo);
            const auto* tipo = TipoDoRegistro(layout->arquivo, layout->tipo);
            // ASSERT stops the test at the first pair missing from the table, so the next line
            // never dereferences a null type.
            ASSERT_NE(tipo, nullptr) << layout->arquivo << " " << layout->tipo;
            EXPECT_EQ(tipo->colunas(ano), layout->quantidadeColunas()) << layout->arquivo << " " << layout->tipo << " " << ano;
        }
        // TiposRegistroExecucao takes no year, so the same table set must equal the generator's
        // set in every year. A type written in only one year fails here. Because ORGAO.CSV was
        // skipped above, the table must also have no entry for it.
        std::set<std::pair<std::string, std::string>> daTabela;
        for (const auto& tipo : TiposRegistroExecucao())
            daTabela.emplace(tipo.arquivo, tipo.tipo);
        EXPECT_EQ(daTabela, doGerador) << ano;
    }
}

// A type has a null importer exactly when its pair is listed in soLeitura. An unlisted type
// without an importer fails, and so does a listed type that has one.
TEST(LayoutExecucao, TheRecordsThatOnlyReadTheirColumnsHaveNoImporter) {
    const std::set<std::pair<std::string, std::string>> soLeitura = {
        {"RSP.CSV", "20"},    {"RSP.CSV", "21"},    {"RSP.CSV", "22"}, {"LQD.CSV", "12"}, {"ALQ.CSV", "12"},
        {"OPS.CSV", "14"},    {"OBELAC.CSV", "10"}, {"OBELAC.CSV", "11"}, {"AOB.CSV", "10"}, {"AOB.CSV", "11"},
        {"EXT.CSV", "20"},    {"CTB.CSV", "10"},    {"CTB.CSV", "22"}, {"CTB.CSV", "30"}, {"CTB.CSV", "31"},
        {"CTB.CSV", "40"},    {"CTB.CSV", "50"},    {"ARC.CSV", "10"}, {"ARC.CSV", "11"}, {"ARC.CSV", "12"}};
    for (const auto& tipo : TiposRegistroExecucao())
        EXPECT_EQ(tipo.importador == nullptr, soLeitura.count({std::string(tipo.arquivo), std::string(tipo.tipo)}) == 1)
            << tipo.arquivo << " " << tipo.tipo;
}

// The expected save groups of one file, for 2018 and for 2019.
struct CasoGrupo {
    const char* arquivo;
    std::vector<Salvamento> em2018;
    std::vector<Salvamento> em2019;
};

// Groups are compared as vectors, so order counts. For example, EMP.CSV saves only Despes in 2018
// but Despes, Liq and Dessub in 2019. ORGAO.CSV, OBELAC.CSV and AOB.CSV save nothing.
TEST(LayoutExecucao, TheSaveGroupOfEveryFileInBothYears) {
    using enum Salvamento;
    const std::vector<CasoGrupo> casos = {
        {"ORGAO.CSV", {}, {}},
        {"EMP.CSV", {Despes}, {Despes, Liq, Dessub}},
        {"ANL.CSV", {Despes}, {Despes, Liq, Dessub}},
        {"RSP.CSV", {Despes}, {Despes, Liq, Dessub}},
        {"LQD.CSV", {Liq, Dessub}, {Liq, Dessub}},
        {"ALQ.CSV", {Liq, Dessub}, {Liq, Dessub}},
        {"OPS.CSV", {Dessub, Pagamentos}, {Dessub, Pagamentos}},
        {"AOP.CSV", {Dessub, Pagamentos}, {Dessub, Pagamentos}},
        {"OBELAC.CSV", {}, {}},
        {"AOB.CSV", {}, {}},
        {"EXT.CSV", {Despes, Liq, Dessub, Pagamentos}, {Despes, Liq, Dessub, Pagamentos}},
        {"AEX.CSV", {Despes, Liq, Dessub, Pagamentos}, {Despes, Liq, Dessub, Pagamentos}},
        {"CTB.CSV", {TransfBancaria}, {TransfBancaria}},
        {"REC.CSV", {Receita}, {Receita}},
        {"ARC.CSV", {Receita}, {Receita}},
    };
    // With fifteen cases, adding or removing a remittance file without changing this table changes
    // the count and fails here.
    ASSERT_EQ(casos.size(), arquivosRemessaExecucao().size());
    for (const auto& caso : casos) {
        EXPECT_EQ(GrupoDeSalvamento(caso.arquivo, 2018), caso.em2018) << caso.arquivo;
        EXPECT_EQ(GrupoDeSalvamento(caso.arquivo, 2019), caso.em2019) << caso.arquivo;
    }
}

// ---- The record as an importer receives it ----

struct Avisos {
    // Each message the sink receives is appended in order. The sink's lambda captures this, so an
    // Avisos must stay where it was built for the messages to land in its own textos.
    std::vector<std::string> textos;
    CsvMessageSink sink = [this](const std::string& texto) { textos.push_back(texto); };
};

// The final ';' closes field 3 rather than opening a field 4. Field 1 " 02001 " is read trimmed as
// "02001". quantidade is the requested 5, not the four fields read.
TEST(Registro, ColumnsOneToNAreReadTrimmedAndAShortLineShowsOneMessagePerMissingColumn) {
    Avisos avisos;
    const execucao::Registro registro("11; 02001 ;;1500,00;", 5, avisos.sink);
    EXPECT_EQ(registro.tipo(), "11");
    EXPECT_EQ(registro.quantidade(), 5);
    EXPECT_EQ(registro[1], "02001");
    EXPECT_EQ(registro[2], "");
    EXPECT_EQ(registro[3], "1500,00");
    // A missing column reads as an empty string, and it is also reported by a message.
    EXPECT_EQ(registro[4], "");
    EXPECT_EQ(registro[5], "");
    // linha keeps the untrimmed text exactly as given.
    EXPECT_EQ(registro.linha(), "11; 02001 ;;1500,00;");
    // Fields 0 .. 3 are there; columns 4 and 5 are missing.
    EXPECT_EQ(avisos.textos, (std::vector<std::string>{MensagemPosicaoCsv(4, 3), MensagemPosicaoCsv(5, 3)}));
}

// "10;" holds only field 0, so columns 1 to 35 are each missing, one message apiece, the first
// being MensagemPosicaoCsv(1, 0).
TEST(Registro, ALineOfTheTypeAloneMissesEveryColumnAndAnEmptyLastColumnCountsAsPresent) {
    Avisos soTipo;
    const execucao::Registro vazio("10;", 35, soTipo.sink);
    EXPECT_EQ(soTipo.textos.size(), 35u);
    EXPECT_EQ(soTipo.textos.front(), MensagemPosicaoCsv(1, 0));

    Avisos completo;
    // The ';' after the empty field 3 closes it, so all three columns are present and no message
    // is sent.
    const execucao::Registro ultimaVazia("12;02001;1;;", 3, completo.sink); // the generator's empty last column
    EXPECT_TRUE(completo.textos.empty());
    EXPECT_EQ(ultimaVazia[3], "");
}

} // namespace
} // namespace tce::test
