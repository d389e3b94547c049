// "Incorporar" in the main window, end to end: a generated remittance ZIP of a trial balance,
// through the window's controller, the engine's entry and the year module's driver, into
// CONDIA_TCE.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "db/Statement.h"
#include "engine/janela/ControladorIncorporacao.h"
#include "engine/janela/FormularioFalso.h"
#include "engine/RotinasIncorporacao.h"
#include "generator/GeradorBalancete.h"
#include "support/AmbienteBalancete.h"
#include "support/FilasDaJanela.h"

namespace fs = std::filesystem;

namespace tce::test {
namespace {

// The window's month list, as the window fixes it.
void PreencherMeses(FormularioFalso& form) {
    form.itens[static_cast<std::size_t>(ListaEscolha::Mes)] = {
        "01 - Janeiro", "02 - Fevereiro", "03 - Março",    "04 - Abril",    "05 - Maio",
        "06 - Junho",   "07 - Julho",     "08 - Agosto",   "09 - Setembro", "10 - Outubro",
        "11 - Novembro", "12 - Dezembro", "13 - Encerramento"};
}

// The window of a workstation, its month list filled, with the remittance ZIP of `linhas` for
// `mes` (1-12) chosen for the entity at `entidade` of the list, trial-balance kind.
struct Janela {
    Janela(AmbienteBalancete& amb, const fs::path& pastaDados, int mes, int entidade,
           const std::vector<LinhaBalancete>& linhas)
        : rotinas(RotinasDoMotor(amb.dm)),
          controlador(amb.dm, form, *rotinas, fila, [pastaDados] { return pastaDados.string() + "/"; }) {
        const fs::path zip = remessaBalancete(pastaDados, mes, amb.ano(), linhas);
        controlador.FormShow();
        controlador.AguardarTrabalho(); // the start goes on beside the window
        PreencherMeses(form);
        form.selecionar(ListaEscolha::Mes, mes - 1);
        form.selecionar(ListaEscolha::Entidade, entidade);
        form.selecionar(ListaEscolha::TipoIncorporacao, 0);
        form.definirTextoZIP(zip.string());
        controlador.edtZIPExit();
    }

    FormularioFalso form;
    std::unique_ptr<RotinasIncorporacao> rotinas;
    FilaImediata fila;
    ControladorIncorporacao controlador;
};

fs::path PastaDados(AmbienteBalancete& amb) {
    const fs::path pastaDados = fs::path(amb.pastaPlanilhas()).parent_path().parent_path() / "dados";
    fs::create_directories(pastaDados);
    return pastaDados;
}

TEST(BalanceteFimAFim, AGeneratedRemittanceIsIncorporatedFromIncorporarToTheEndMessage) {
    AmbienteBalancete amb(2019);
    const fs::path pastaDados = PastaDados(amb);

    const std::vector<LinhaBalancete> linhas = {
        {"10", "111110100", movimento("100,00", "40,00")},          // kept: no detail line of its own
        {"10", "522110101", movimento("9,00", "0,00")},             // withdrawn by the register-11 line
        {"11", "522110101", movimento("9,00", "0,00")},
        {"23", "621200000", movimento("0,00", "55,55"), {"11120200"}},
        {"99", "999"},                                              // a type without importer
    };
    Janela janela(amb, pastaDados, 6, 0, linhas); // "06 - Junho"

    amb.ui.answers = {true}; // "Tem certeza que desejar realizar a incorporação ..."
    amb.ui.expectMessage("Fim da incorporação do mês de Junho");
    janela.controlador.btnIncorporarClick();
    janela.controlador.AguardarTrabalho();

    std::vector<std::string> gravadas;
    for (const auto& linha : amb.linhasCondia(1))
        gravadas.push_back(linha["BALCO"].asText() + "|" + linha["DATAE"].asText() + "|" +
                           linha["DEBIT"].asMoney().toString() + "|" + linha["CREDI"].asMoney().toString() + "|" +
                           linha["IE"].asText() + "|" + linha["CODRE"].asText() + "|" + linha["CDFUNCAO"].asText());
    EXPECT_EQ(gravadas, (std::vector<std::string>{
                            "522110101|30/06/2019|9,0000|0,0000|4||04",
                            "621200000|30/06/2019|0,0000|55,5500|4|1.1.1.2.02.00.00|",
                            "111110100|30/06/2019|100,0000|40,0000|4||",
                        }));
    EXPECT_TRUE(fs::exists(pastaDados / "INCORPORACAO" / "BALANCETE_12345_01_06_2019" / "BALANCETE.CSV"));
    // The save comes last on the bar and its labels (the three rows written); then the end's text
    // stands behind its message, the count cleared.
    std::vector<std::string> informacoes;
    std::string ultimaContagem;
    for (const auto& [rotulo, texto] : amb.ui.labels) {
        if (rotulo == ProgressLabel::Info)
            informacoes.push_back(texto);
        else if (!texto.empty())
            ultimaContagem = texto;
    }
    ASSERT_GE(informacoes.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(informacoes.end() - 2, informacoes.end()),
              (std::vector<std::string>{"Gravando no banco de dados: BALANCETE.CSV - ",
                                        "Fim da incorporação do mês de Junho"}));
    EXPECT_EQ(ultimaContagem, "3 de 3");
    EXPECT_EQ(amb.ui.messages.front().infoLabel, "Fim da incorporação do mês de Junho");
    EXPECT_EQ(amb.ui.qtdLabel, "");
    EXPECT_TRUE(janela.form.log.empty());
    EXPECT_FALSE(janela.controlador.emExecucao());
}

TEST(BalanceteFimAFim, ASizedRemittanceOfEveryRegisterOfTheYear) {
    AmbienteBalancete amb(2019);
    const auto linhas = balanceteDeTamanho(300, 2019, 3);
    Janela janela(amb, PastaDados(amb), 4, 1, linhas);

    amb.ui.answers = {true};
    amb.ui.allowMessages(true); // the bank registers report accounts the demo entity lacks
    janela.controlador.btnIncorporarClick();
    janela.controlador.AguardarTrabalho();

    ASSERT_FALSE(amb.ui.messages.empty());
    EXPECT_EQ(amb.ui.messages[0].text, "Fim da incorporação do mês de Abril");
    std::size_t esperadas = 0;
    std::map<std::string, bool> detalhada;
    for (const auto& linha : linhas)
        if (linha.tipo != "10")
            detalhada[linha.conta] = true;
    for (const auto& linha : linhas)
        if (linha.tipo != "10" || !detalhada[linha.conta])
            ++esperadas; // every line moves in the month: one movement row each
    EXPECT_EQ(amb.linhasCondia(2).size(), esperadas);
    EXPECT_TRUE(amb.linhasCondia(1).empty());
}

// The database refuses a row: the window shows the error with the database's reason and ends
// there, without "Fim da incorporação"; the reason is on the LOG tab and the month is as it was.
TEST(BalanceteFimAFim, ARefusedSaveEndsWithItsErrorAndTheReasonOnTheLogTab) {
    AmbienteBalancete amb(2019);
    db::Statement(amb.conexao(), "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE) "
                                 "VALUES (1, 1, 'ANTIGA', '30.06.2019', 1, 0, 4)")
        .execute();
    Janela janela(amb, PastaDados(amb), 6, 0,
                  {{"10", "111", movimento("1,00", "0,00")},
                   {"10", std::string(25, '2'), movimento("2,00", "0,00")}}); // BALCO holds 20 characters

    amb.ui.answers = {true};
    amb.ui.expectMessages(1);
    janela.controlador.btnIncorporarClick();
    janela.controlador.AguardarTrabalho();

    ASSERT_EQ(amb.ui.messages.size(), 1u);
    EXPECT_TRUE(amb.ui.messages[0].text.starts_with("Ocorreu um erro ao gravar a incorporação no banco de dados."));
    EXPECT_EQ(amb.ui.messages[0].kind, TipoIconeMsg::Error);
    ASSERT_EQ(janela.form.log.size(), 1u);
    EXPECT_NE(janela.form.log[0].find("string right truncation"), std::string::npos) << janela.form.log[0];
    EXPECT_EQ(janela.form.aba, AbaIncorporacao::LOG);
    std::vector<std::string> gravadas;
    for (const auto& linha : amb.linhasCondia(1))
        gravadas.push_back(linha["BALCO"].asText());
    EXPECT_EQ(gravadas, std::vector<std::string>{"ANTIGA"});
    EXPECT_FALSE(janela.controlador.emExecucao());
}

const std::string TextoCancelada =
    "Incorporação cancelada pelo usuário!\r\nO mês foi mantido como estava antes da incorporação.";

// Cancel pressed while BALANCETE.CSV is being loaded: nothing is read or written, the window says
// so as after a cancel during the lines.
TEST(BalanceteFimAFim, CancelWhileTheFileIsLoadedStopsTheRun) {
    AmbienteBalancete amb(2019);
    Janela janela(amb, PastaDados(amb), 3, 0, {{"18", "111", movimento("1,00", "0,00")}});
    amb.ui.answers = {true};
    amb.ui.expectMessage(TextoCancelada);
    amb.ui.onSetLabel = [&](ProgressLabel rotulo, const std::string& texto) {
        // The label names the file while it is loaded.
        if (rotulo == ProgressLabel::Info && texto == "Arquivo Atual: BALANCETE.CSV - ")
            amb.dm.CancelarInc = true;
    };
    janela.controlador.btnIncorporarClick();
    janela.controlador.AguardarTrabalho();
    EXPECT_TRUE(amb.linhasCondia(1).empty());
    EXPECT_EQ(amb.ui.infoLabel, "Incorporação cancelada pelo usuário!");
    EXPECT_TRUE(amb.ui.maximums.empty() || amb.ui.maximums.back() == 100) << "the file's lines were never counted";
    EXPECT_EQ(amb.ui.position, 0) << "no line was read";
}

TEST(BalanceteFimAFim, CancelDuringTheRunWritesNothingAndTheWindowSaysTheMonthWasKept) {
    AmbienteBalancete amb(2019);
    db::Statement(amb.conexao(), "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE) "
                                 "VALUES (1, 1, 'ANTIGA', '31.03.2019', 1, 0, 4)")
        .execute();
    Janela janela(amb, PastaDados(amb), 3, 0,
                  {{"18", "111", movimento("1,00", "0,00")}, {"10", "222", movimento("2,00", "0,00")}});

    amb.ui.answers = {true};
    amb.ui.expectMessage(TextoCancelada);
    amb.ui.onSetLabel = [&](ProgressLabel rotulo, const std::string&) {
        if (rotulo == ProgressLabel::Qtd && amb.ui.qtdLabel == "2 de 2")
            amb.dm.CancelarInc = true; // "Cancelar" pressed while the file is being read
    };
    janela.controlador.btnIncorporarClick();
    janela.controlador.AguardarTrabalho();

    std::vector<std::string> gravadas;
    for (const auto& linha : amb.linhasCondia(1))
        gravadas.push_back(linha["BALCO"].asText());
    EXPECT_EQ(gravadas, std::vector<std::string>{"ANTIGA"});
    EXPECT_EQ(amb.ui.infoLabel, "Incorporação cancelada pelo usuário!");
    EXPECT_FALSE(janela.controlador.emExecucao());
}

} // namespace
} // namespace tce::test
