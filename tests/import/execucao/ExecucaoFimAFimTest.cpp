// "Incorporar" in the main window with the execution kind, end to end: a generated remittance ZIP
// of a month, through the window's controller, the engine's entry and its frame, and the year
// module's execution driver, to the end message.
#include <gtest/gtest.h>

#include <algorithm>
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

const std::string FimDeJunho = "Fim da incorporação do mês de Junho";

// The end message of the month, then the warning when the run logged inconsistencies.
void EsperarFim(AmbienteExecucao& amb) {
    amb.ui.expectMessage(FimDeJunho);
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
    // The end's text stands behind its message and stays, without a count.
    EXPECT_EQ(amb.ui.messages.front().infoLabel, FimDeJunho);
    EXPECT_EQ(amb.ui.infoLabel, FimDeJunho);
    EXPECT_EQ(amb.ui.qtdLabel, "");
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

// The steps of a run that have nothing to count show a label of their own over a busy bar, and no
// count is ever shown beside a busy bar: the later-month check, the reads of the earlier months'
// rows that a file names (LQD.CSV and OPS.CSV name commitments), a search's read of what the run
// saved so far, the saves, the run's end. The run's end gives way to the end's own text only,
// which stands behind the end message.
TEST(EtapasDaExecucao, EveryStepWithoutACountShowsItsOwnLabelOverABusyBarWithoutACount) {
    AmbienteExecucao amb(2019);
    const MesExecucao mes = mesExecucao(2019, 6);
    Janela janela(amb, mes);
    std::vector<std::string> rotulos;        // every text of the label, in order
    std::vector<std::string> ocupadas;       // the labels shown while the bar was busy
    std::vector<std::string> contagensAoLado; // a label and the count shown beside a busy bar
    const auto conferirContagem = [&] {
        if (amb.ui.maximum == 0 && !amb.ui.qtdLabel.empty())
            contagensAoLado.push_back(amb.ui.infoLabel + " | " + amb.ui.qtdLabel);
    };
    amb.ui.onSetProgressMaximum = [&](int) { conferirContagem(); };
    amb.ui.onSetLabel = [&](ProgressLabel rotulo, const std::string& texto) {
        conferirContagem();
        if (rotulo != ProgressLabel::Info)
            return;
        rotulos.push_back(texto);
        if (amb.ui.maximum == 0)
            ocupadas.push_back(texto);
    };
    amb.ui.answers = {true, false};
    EsperarFim(amb);
    janela.controlador.btnIncorporarClick();
    janela.controlador.AguardarTrabalho();
    for (const char* etapa : {"Verificando os meses incorporados da entidade...",
                              "Buscando no banco de dados os registros citados em LQD.CSV...",
                              "Buscando no banco de dados os registros citados em OPS.CSV...",
                              "Relendo o que a incorporação já gravou...",
                              "Gravando no banco de dados: EMP.CSV - ",
                              "Finalizando a incorporação do mês de Junho..."})
        EXPECT_TRUE(std::find(ocupadas.begin(), ocupadas.end(), etapa) != ocupadas.end()) << etapa;
    EXPECT_EQ(contagensAoLado, std::vector<std::string>{});
    const auto finalizando = std::find(rotulos.begin(), rotulos.end(), "Finalizando a incorporação do mês de Junho...");
    ASSERT_NE(finalizando, rotulos.end());
    EXPECT_EQ(std::vector<std::string>(finalizando + 1, rotulos.end()), std::vector<std::string>{FimDeJunho});
    EXPECT_EQ(amb.ui.messages.front().infoLabel, FimDeJunho);
    EXPECT_EQ(amb.ui.qtdLabel, "");
}

// "Cancelar" pressed once the month is committed stops nothing and is not dropped: the label says
// that the month is written and the run finishing, until the run ends as a completed one.
TEST(CancelarAposOCommit, SaysTheMonthIsWrittenAndTheRunEndsCompleted) {
    AmbienteExecucao amb(2019);
    Janela janela(amb, mesExecucao(2019, 6));
    std::vector<std::string> rotulos; // every text of the label from the click on
    bool clicado = false;
    // The busy bar of the run's end ends after the commit, the triggers on and the mark removed.
    amb.ui.onSetProgressMaximum = [&](int maximo) {
        if (clicado || maximo == 0 || !amb.ui.infoLabel.starts_with("Finalizando a incorporação"))
            return;
        clicado = true;
        janela.controlador.btnCancelarClick();
    };
    amb.ui.onSetLabel = [&](ProgressLabel rotulo, const std::string& texto) {
        if (clicado && rotulo == ProgressLabel::Info)
            rotulos.push_back(texto);
    };
    amb.ui.answers = {true, false};
    EsperarFim(amb);
    janela.controlador.btnIncorporarClick();
    janela.controlador.AguardarTrabalho();
    ASSERT_TRUE(clicado);
    EXPECT_EQ(rotulos, (std::vector<std::string>{"O mês já foi gravado; finalizando a incorporação...", FimDeJunho}));
    EXPECT_EQ(amb.ui.messages.front().infoLabel, FimDeJunho);
    EXPECT_GT(amb.contar("SELECT COUNT(*) FROM DESPES WHERE EMPRESA_INCORP = 1 AND MES_INCORP = '06'"), 0);
    EXPECT_TRUE(amb.gatilhosInativos().empty());
}

INSTANTIATE_TEST_SUITE_P(Anos, ExecucaoFimAFim, testing::Values(2019, 2018), testing::PrintToStringParamName());

} // namespace
} // namespace tce::test
