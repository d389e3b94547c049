// "Incorporar" in the main window with the execution kind, end to end: a generated remittance ZIP
// of a month, through the window's controller, the engine's entry and its frame, and the year
// module's execution driver, to the end message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "import/execucao/JanelaExecucao.h"

namespace fs = std::filesystem;

namespace tce::test {
namespace {

using Janela = JanelaExecucao;

const char* const PerguntaRateio = "Deseja efetuar o rateio dos pagamentos referentes ao mês incorporado?";
const char* const AvisoInconsistencias =
    "Houveram algumas inconsistências ao incorporar que podem ter deixado a incorporação incompleta!\r\n"
    "Verifique, e se necessário, desincorpore o mês em questão, faça os ajustes e incorpore novamente!";

// The inconsistencies the generated month shows: in 2019 every revenue line is searched for its
// agreement, and the lines that name none log the empty one, once per ficha and file.
std::vector<std::string> LogEsperado(int ano) {
    if (ano < 2019)
        return {};
    std::vector<std::string> log;
    for (const auto& [arquivo, ficha] : {std::pair{"REC", "3001"}, {"REC", "3002"}, {"REC", "3004"}, {"ARC", "3001"}})
        log.push_back(std::string("Arquivo ") + arquivo +
                      ": \r\nNão foi encontrado o convênio número  da data de . \r\nFicha da Receita: " + ficha + ".\r\n");
    return log;
}

// The end message of the month, then the warning when the run logged inconsistencies.
void EsperarFim(AmbienteExecucao& amb) {
    amb.ui.expectMessage("Fim da incorporação do mês de Junho");
    if (!LogEsperado(amb.ano()).empty())
        amb.ui.expectMessage(AvisoInconsistencias);
}

class ExecucaoFimAFim : public testing::TestWithParam<int> {};

TEST_P(ExecucaoFimAFim, AGeneratedMonthRunsFromIncorporarToTheEndMessage) {
    const int ano = GetParam();
    AmbienteExecucao amb(ano);
    const MesExecucao mes = mesExecucao(ano, 6);
    Janela janela(amb, mes);
    ASSERT_EQ(janela.form.textoLista(ListaEscolha::TipoIncorporacao),
              "Execução Orçamentária e Extras ( ACOMPANHAMENTO MENSAL )");

    amb.ui.answers = {true, false}; // confirm the run; no apportionment
    EsperarFim(amb);
    janela.controlador.btnIncorporarClick();
    janela.controlador.AguardarTrabalho();

    ASSERT_EQ(amb.ui.questions.size(), 2u);
    EXPECT_TRUE(amb.ui.questions[1].text.starts_with(PerguntaRateio)) << amb.ui.questions[1].text;
    EXPECT_TRUE(fs::exists(janela.pastaDados / "INCORPORACAO" / fs::path(nomeZipExecucao(6, ano)).stem() / "EMP.CSV"));
    EXPECT_EQ(amb.ui.infoLabel, "Arquivo Atual: ARC.CSV - ");
    const auto linhasArc = std::to_string(mes.arquivo("ARC.CSV").registros.size());
    EXPECT_EQ(amb.ui.qtdLabel, linhasArc + " de " + linhasArc);
    EXPECT_EQ(amb.driver().run().cnpjEntidadeIncorporacao, CnpjEntidadeExecucao);
    EXPECT_TRUE(amb.gatilhosInativos().empty());
    EXPECT_EQ(amb.trava(), "30/06/" + std::to_string(ano));
    EXPECT_EQ(amb.incorporado(), "S");
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM DESFOR WHERE CODIF = 0 AND NOME = 'SEM FORNECEDOR - ACERTAR MANUALMENTE'"), 1);
    EXPECT_EQ(janela.form.log, LogEsperado(ano));
    EXPECT_FALSE(janela.controlador.emExecucao());

    // The same month again: the placeholder creditor is there once.
    amb.ui.answers = {true, false};
    EsperarFim(amb);
    janela.controlador.btnIncorporarClick();
    janela.controlador.AguardarTrabalho();
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM DESFOR WHERE CODIF = 0"), 1);
    EXPECT_TRUE(amb.gatilhosInativos().empty());
}

INSTANTIATE_TEST_SUITE_P(Anos, ExecucaoFimAFim, testing::Values(2019, 2018), testing::PrintToStringParamName());

} // namespace
} // namespace tce::test
