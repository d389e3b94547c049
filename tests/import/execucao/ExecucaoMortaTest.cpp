// An execution run and an undo killed midway. A second process (crash/incorporar_execucao.cpp)
// runs a generated month, or its undo, on a workstation of the test and is killed with SIGKILL at
// moments spread over it. Each time, a new start of the program on that workstation finds the
// database as a run leaves it (every trigger on, both check constraints, the generators above the
// keys, the lock date at the month's last day, no run mark, no dead transaction), telling the user
// when it had to repair it, and the same month then runs (or is undone) to the same rows as a run
// never interrupted.
//
// The run writes the month in one transaction and the undo removes it all or none, so a killed
// process always leaves exactly the old month or exactly the new one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/EstadoDoEsquema.h"
#include "support/ProcessoFilho.h"
#include "db/Generators.h"
#include "db/Statement.h"
#include "engine/consultas/TabelasMarcadas.h"
#include "engine/desincorporacao/Desincorporacao.h"
#include "engine/preparacao/ExecucaoInterrompida.h"
#include "engine/preparacao/MarcaDeExecucao.h"
#include "generator/GeradorExecucao.h"
#include "support/AmbienteExecucao.h"
#include "support/SobrasDeTransacao.h"
#include "support/TestDatabase.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace tce::test {
namespace {

constexpr int Ano = 2019;
constexpr int Junho = 6;
constexpr int EmpenhosAntigos = 100;
constexpr int EmpenhosNovos = 500;

// Every row of the marked tables, one text a row ("TABLE|value|value|..."), sorted.
std::vector<std::string> LinhasMarcadas(db::Attachment& conexao) {
    std::vector<std::string> linhas;
    for (std::string_view tabela : TabelasMarcadas)
        for (const db::Row& linha : db::Statement(conexao, "SELECT * FROM " + std::string(tabela)).fetchAll()) {
            std::string texto(tabela);
            for (std::size_t c = 0; c < linha.size(); ++c)
                texto += "|" + (linha.at(c).isNull() ? std::string("-") : linha.at(c).asText());
            linhas.push_back(std::move(texto));
        }
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// The database as the killed process left it, read without the program (which would repair it).
struct Deixado {
    std::vector<std::string> linhas;
    std::optional<MarcaDeExecucao> marca;
    std::size_t gatilhosDesligados = 0;
};

Deixado LerDeixado(const EstacaoDeTrabalho& estacao) {
    db::Attachment conexao(testClient(), embeddedParams(estacao.arquivoAno()));
    return {LinhasMarcadas(conexao), LeMarca(conexao), NomesInativos(conexao).size()};
}

// Which month the rows are.
std::string Desfecho(const std::vector<std::string>& linhas, const std::vector<std::string>& antigo,
                     const std::vector<std::string>& novo) {
    if (linhas == antigo)
        return "old month";
    if (linhas == novo)
        return "new month";
    return "neither (" + std::to_string(linhas.size()) + " rows; old " + std::to_string(antigo.size()) + ", new " +
           std::to_string(novo.size()) + ")";
}

// The year database of `origem` copied over that of `destino` (both disconnected).
void CopiarBase(const EstacaoDeTrabalho& origem, const EstacaoDeTrabalho& destino) {
    fs::copy_file(origem.arquivoAno(), destino.arquivoAno(), fs::copy_options::overwrite_existing);
}

class Filho : public ProcessoFilho {
public:
    Filho(const EstacaoDeTrabalho& estacao, const char* operacao)
        : ProcessoFilho({TCE_INCORPORAR_EXECUCAO, estacao.raiz().string(), std::to_string(Ano),
                         std::to_string(Junho), operacao}) {}
};

// When a child is killed: after it told `palavra`, and then after a share of the undisturbed
// run's time from "pronto" to "fim".
struct Momento {
    std::string palavra;
    double fracao = 0;
};

// Runs a child and kills it at `momento`; what went wrong before the kill, "" when nothing.
std::string Matar(const EstacaoDeTrabalho& estacao, const char* operacao, const Momento& momento,
                  std::chrono::steady_clock::duration duracao) {
    Filho filho(estacao, operacao);
    if (!filho.ate(momento.palavra, 60s))
        return "the child never told \"" + momento.palavra + "\"";
    std::this_thread::sleep_for(duracao * momento.fracao);
    filho.matar();
    return "";
}

// Runs a child to its end; how long it took from "pronto" to "fim".
std::chrono::steady_clock::duration Completa(const EstacaoDeTrabalho& estacao, const char* operacao) {
    Filho filho(estacao, operacao);
    EXPECT_TRUE(filho.ate("pronto", 60s));
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_TRUE(filho.ate("fim", 60s));
    const auto duracao = std::chrono::steady_clock::now() - inicio;
    EXPECT_EQ(filho.esperar(), 0);
    return duracao;
}

// A new start of the program on the workstation: the repair's message when the killed run left
// its mark, then the database as a run leaves it.
void EsperarReparoNaPartida(AmbienteExecucao& estacao, const Deixado& deixado) {
    if (deixado.marca)
        estacao.ui.expectMessage(MensagemExecucaoInterrompida(*deixado.marca));
    db::Attachment& conexao = estacao.partida();
    EXPECT_EQ(NomesInativos(conexao), std::vector<std::string>{});
    EXPECT_EQ(RestricoesDeValor(conexao), RestricoesDoProduto());
    EXPECT_GE(db::generatorValue(conexao, "GEN_DESPES"), estacao.contar("SELECT MAX(PKEMP) FROM DESPES"));
    EXPECT_GE(db::generatorValue(conexao, "GEN_ORDPAG"), estacao.contar("SELECT MAX(ORDPG) FROM ORDPAG"));
    EXPECT_EQ(estacao.trava(), "30/06/2019");
    EXPECT_FALSE(LeMarca(conexao).has_value());
    // Once repaired, nothing of the killed process's transactions holds the oldest interesting
    // transaction back. (Killed before its mark, it had written nothing: its transactions, dead,
    // stay interesting but left no record version.)
    if (deixado.marca) {
        estacao.base.desconectar();
        const TransacoesDaBase transacoes = LeTransacoes(embeddedParams(estacao.arquivoAno()));
        EXPECT_EQ(transacoes.maisAntigaDeInteresse, transacoes.proxima - 1);
    }
}

// The workstations killed side by side, `estacoes[i]` at `momentos[i]`, then each checked: it
// holds exactly the old month or exactly `novo`, never triggers off without the mark that
// repairs them, and a new start repairs it (EsperarReparoNaPartida); then `depois` runs on it with
// the month it was left with.
template <class Depois>
void MatarEVerificar(const std::vector<std::unique_ptr<AmbienteExecucao>>& estacoes, const char* operacao,
                     const std::vector<Momento>& momentos, std::chrono::steady_clock::duration duracao,
                     const std::vector<std::string>& antigo, const std::vector<std::string>& novo, Depois&& depois) {
    const std::vector<std::string> falhas = LadoALado(
        momentos.size(), [&](std::size_t i) { return Matar(*estacoes[i], operacao, momentos[i], duracao); });
    for (std::size_t i = 0; i < momentos.size(); ++i) {
        EXPECT_EQ(falhas[i], "");
        const Deixado deixado = LerDeixado(*estacoes[i]);
        const std::string desfecho = Desfecho(deixado.linhas, antigo, novo);
        const std::string relato = std::string(operacao) + " killed after \"" + momentos[i].palavra + "\" + " +
                                   std::to_string(momentos[i].fracao) + " of a whole run: " + desfecho + ", " +
                                   std::to_string(deixado.gatilhosDesligados) + " triggers off, " +
                                   (deixado.marca ? (deixado.marca->mesGravado ? "marked, month written" : "marked")
                                                  : "no mark");
        SCOPED_TRACE(relato);
        std::cout << "[          ] " << relato << "\n";
        EXPECT_TRUE(desfecho == "old month" || desfecho == "new month");
        EXPECT_TRUE(deixado.gatilhosDesligados == 0 || deixado.marca.has_value());
        // The mark's record of the month commits with the month, or not at all.
        if (deixado.marca) {
            EXPECT_EQ(deixado.marca->mesGravado, desfecho == "new month");
        }

        EsperarReparoNaPartida(*estacoes[i], deixado);
        depois(*estacoes[i], desfecho);
    }
}

class ExecucaoMorta : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sqlSemente(antigo.semente), sqlSemente(novo.semente));
        origem = Estacao();
        origem->escreverMes(antigo, {});
        ASSERT_EQ(origem->incorporar(Junho), ResultadoIncorporacao::Concluida);
        linhasAntigas = LinhasMarcadas(origem->conexao());
        origem->base.desconectar();
    }

    // A workstation holding the old month, with the new month's files.
    std::unique_ptr<AmbienteExecucao> Estacao() {
        auto estacao = std::make_unique<AmbienteExecucao>(novo);
        estacao->escreverMes(novo, {});
        estacao->base.desconectar();
        if (origem)
            CopiarBase(*origem, *estacao);
        return estacao;
    }

    const MesExecucao antigo = mesExecucaoDeTamanho(Ano, Junho, EmpenhosAntigos, 2);
    const MesExecucao novo = mesExecucaoDeTamanho(Ano, Junho, EmpenhosNovos, 1);
    std::unique_ptr<AmbienteExecucao> origem;
    std::vector<std::string> linhasAntigas;
};

TEST_F(ExecucaoMorta, AKilledRunIsRepairedAtTheNextStartAndTheMonthRunsAgainToTheSameRows) {
    // Early kills fall before the triggers go off and in the removal of the old month, the others
    // in the files' save groups and around the commit.
    const std::vector<Momento> momentos = {{"pronto", 0},   {"pronto", 0.05}, {"EMP.CSV", 0},
                                           {"OPS.CSV", 0.05}, {"REC.CSV", 0},    {"ARC.CSV", 0},
                                           {"ARC.CSV", 0.2}};
    auto inteira = Estacao();
    const auto duracao = Completa(*inteira, "incorporar");
    const std::vector<std::string> linhasNovas = LinhasMarcadas(inteira->conexao());
    ASSERT_NE(linhasNovas, linhasAntigas);
    // Run again over itself, the month keeps the keys the run gives (its counters start from what
    // its transaction sees) and takes the keys the database gives (NLANC, CHEQORD...) above the
    // month it replaces: those generators never go back while other workstations may use them.
    ASSERT_EQ(inteira->incorporar(Junho), ResultadoIncorporacao::Concluida);
    const std::vector<std::string> linhasDeNovoSobreNovas = LinhasMarcadas(inteira->conexao());

    std::vector<std::unique_ptr<AmbienteExecucao>> estacoes;
    for (std::size_t i = 0; i < momentos.size(); ++i)
        estacoes.push_back(Estacao());
    MatarEVerificar(estacoes, "incorporar", momentos, duracao, linhasAntigas, linhasNovas,
                    [&](AmbienteExecucao& estacao, const std::string& desfecho) {
                        EXPECT_EQ(estacao.incorporar(Junho), ResultadoIncorporacao::Concluida);
                        EXPECT_TRUE(LinhasMarcadas(estacao.conexao()) ==
                                    (desfecho == "new month" ? linhasDeNovoSobreNovas : linhasNovas))
                            << "the re-run's rows differ";
                    });
}

TEST_F(ExecucaoMorta, AKilledUndoLeavesTheMonthOrNoneOfItAndIsRepairedAtTheNextStart) {
    const std::vector<Momento> momentos = {{"pronto", 0.1}, {"pronto", 0.3}, {"pronto", 0.5},
                                           {"pronto", 0.7}, {"pronto", 0.9}};
    auto inteira = Estacao();
    const auto duracao = Completa(*inteira, "desincorporar");
    const std::vector<std::string> linhasDesfeitas = LinhasMarcadas(inteira->conexao());
    ASSERT_NE(linhasDesfeitas, linhasAntigas);

    std::vector<std::unique_ptr<AmbienteExecucao>> estacoes;
    for (std::size_t i = 0; i < momentos.size(); ++i)
        estacoes.push_back(Estacao());
    MatarEVerificar(estacoes, "desincorporar", momentos, duracao, linhasAntigas, linhasDesfeitas,
                    [&](AmbienteExecucao& estacao, const std::string&) {
                        estacao.ui.expectMessage("Desincorporação realizada com sucesso!");
                        desincorporacao(estacao.dm, 1, Junho, "1 - PREFEITURA");
                        EXPECT_TRUE(LinhasMarcadas(estacao.conexao()) == linhasDesfeitas) << "the undo's rows differ";
                    });
}

} // namespace
} // namespace tce::test
