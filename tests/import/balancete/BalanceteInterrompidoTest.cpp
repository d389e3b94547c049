// A trial-balance save killed midway. A second process (crash/incorporar_balancete.cpp) runs a large
// generated month through the engine on a workstation of the test and is killed with SIGKILL at
// moments spread over its save. Whenever it dies, the database holds exactly the old month or
// exactly the new one, and GEN_CONDIA_TCE does not lie behind the rows (else the product's next
// insert would collide on the primary key).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/ProcessoFilho.h"
#include "db/Generators.h"
#include "db/Statement.h"
#include "generator/GeradorBalancete.h"
#include "support/AmbienteBalancete.h"
#include "support/ScriptedUserInterface.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace tce::test {
namespace {

constexpr int Ano = 2019;
constexpr int Mes = 5;
constexpr int Entidade = 1;
constexpr int LinhasDoArquivo = 20000;

// The child process running the month.
class Filho : public ProcessoFilho {
public:
    explicit Filho(const fs::path& raiz)
        : ProcessoFilho({TCE_INCORPORAR_BALANCETE, raiz.string(), std::to_string(Ano), std::to_string(Mes),
                         std::to_string(Entidade)}) {}
};

// The whole CONDIA_TCE table, one text a row (every column, in SEQUENCIA order), and the
// generator.
struct Estado {
    std::vector<std::string> linhas;
    std::int64_t maiorSequencia = 0;
    std::int64_t gerador = 0;
};

// Reads the state and disconnects again, so that the next child can open the database.
Estado LerEstado(AmbienteBalancete& amb) {
    Estado estado;
    db::Statement tabela(amb.conexao(), "SELECT * FROM CONDIA_TCE ORDER BY SEQUENCIA");
    for (const db::Row& linha : tabela.fetchAll()) {
        std::string texto;
        for (std::size_t c = 0; c < linha.columns().size(); ++c)
            texto += (linha.at(c).isNull() ? std::string("-") : linha.at(c).asText()) + "|";
        estado.linhas.push_back(texto);
        estado.maiorSequencia = linha["SEQUENCIA"].asInteger();
    }
    estado.gerador = db::generatorValue(amb.conexao(), "GEN_CONDIA_TCE");
    amb.base.desconectar();
    return estado;
}

// The old rows: the month of the entity that the run replaces, and rows it keeps (another month,
// another entity). The generator stands at the last of them, as the product leaves it.
// A workstation holding the old rows and the month's file. The old rows: the month of the entity
// that the run replaces, and rows it keeps (another month, another entity); the generator stands at
// the last of them, as the product leaves it. Every workstation prepared so is the same, so the run
// gives each the same new rows.
std::unique_ptr<AmbienteBalancete> Preparar(UserInterface& janela, const std::vector<std::string>& arquivo) {
    auto amb = std::make_unique<AmbienteBalancete>(Ano, janela);
    amb->conexao().execute(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
        "  WHILE (I < 3000) DO BEGIN "
        "    I = I + 1; "
        "    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE) "
        "    VALUES (:I, IIF(MOD(:I, 10) = 0, 2, 1), 'ANTIGA' || :I, "
        "            IIF(MOD(:I, 7) = 0, DATE '2019-04-30', DATE '2019-05-31'), :I, 0, 4); "
        "  END "
        "END");
    db::restartGenerator(amb->conexao(), "GEN_CONDIA_TCE", 3000);
    amb->base.desconectar();
    amb->escreverBalancete(arquivo);
    return amb;
}

std::vector<std::string> ArquivoDoMes() {
    std::vector<std::string> linhas;
    for (const auto& linha : balanceteDeTamanho(LinhasDoArquivo, Ano, 7))
        linhas.push_back(textoLinha(linha));
    linhas.resize(LinhasDoArquivo);
    return linhas;
}

std::string Desfecho(const Estado& depois, const Estado& antigo, const Estado& novo) {
    if (depois.linhas == antigo.linhas)
        return "old month";
    if (depois.linhas == novo.linhas)
        return "new month";
    return "neither: " + std::to_string(depois.linhas.size()) + " rows (old " + std::to_string(antigo.linhas.size()) +
           ", new " + std::to_string(novo.linhas.size()) + ")";
}

// When a child is killed: a share of the undisturbed run's save after "lido", or right after the
// run told "fim" (then the new month must be there, generator included).
struct Momento {
    double fracaoDaGravacao;
    bool depoisDoFim = false;
};

struct Morte {
    std::chrono::milliseconds aposLido{};
    std::string falha; // what went wrong before the kill; "" when all went as planned
};

// Runs a child on the workstation in `raiz` and kills it at `momento`.
Morte Matar(const fs::path& raiz, Momento momento, std::chrono::steady_clock::duration gravacao) {
    Morte morte;
    Filho filho(raiz);
    if (filho.linha(60s) != "lido") {
        morte.falha = "the child never told \"lido\"";
        return morte;
    }
    const auto lido = std::chrono::steady_clock::now();
    if (momento.depoisDoFim) {
        if (filho.linha(60s) != "fim")
            morte.falha = "the child never told \"fim\"";
    } else {
        std::this_thread::sleep_for(gravacao * momento.fracaoDaGravacao);
    }
    filho.matar();
    morte.aposLido = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - lido);
    return morte;
}

TEST(BalanceteInterrompido, AKilledSaveLeavesTheOldMonthOrTheNewOneAndTheGeneratorAhead) {
    // Early kills fall in the deletion and the inserts, late ones near the commit and the
    // generator; the children run side by side, so their saves take longer than the measured one.
    const std::vector<Momento> momentos = {{0.0}, {0.5}, {1.0}, {1.2}, {1.4}, {1.6}, {1.9}, {0, true}};
    ScriptedUserInterface janela;
    const std::vector<std::string> arquivo = ArquivoDoMes();
    std::vector<std::unique_ptr<AmbienteBalancete>> estacoes;
    for (std::size_t i = 0; i <= momentos.size(); ++i)
        estacoes.push_back(Preparar(janela, arquivo));
    AmbienteBalancete& inteira = *estacoes.back();
    const Estado antigo = LerEstado(inteira);

    // The whole run, undisturbed: the new month, and how long the save takes.
    std::chrono::steady_clock::duration gravacao;
    {
        Filho filho(inteira.raiz());
        ASSERT_EQ(filho.linha(60s), "lido");
        const auto inicio = std::chrono::steady_clock::now();
        ASSERT_EQ(filho.linha(60s), "fim");
        gravacao = std::chrono::steady_clock::now() - inicio;
        ASSERT_EQ(filho.esperar(), 0);
    }
    const Estado novo = LerEstado(inteira);
    ASSERT_NE(novo.linhas, antigo.linhas);
    ASSERT_GT(novo.linhas.size(), static_cast<std::size_t>(LinhasDoArquivo / 2));
    EXPECT_GE(novo.gerador, novo.maiorSequencia);

    const std::vector<Morte> mortes =
        LadoALado(momentos.size(), [&](std::size_t i) { return Matar(estacoes[i]->raiz(), momentos[i], gravacao); });

    const auto msGravacao = std::chrono::duration_cast<std::chrono::milliseconds>(gravacao).count();
    for (std::size_t i = 0; i < momentos.size(); ++i) {
        const Estado depois = LerEstado(*estacoes[i]);
        const std::string desfecho = Desfecho(depois, antigo, novo);
        const std::string relato = "killed " + std::to_string(mortes[i].aposLido.count()) + " ms after \"lido\"" +
                                   (momentos[i].depoisDoFim ? " and \"fim\"" : "") + " (a whole save took " +
                                   std::to_string(msGravacao) + " ms): " + desfecho + ", generator " +
                                   std::to_string(depois.gerador) + ", last SEQUENCIA " +
                                   std::to_string(depois.maiorSequencia);
        SCOPED_TRACE(relato);
        std::cout << "[          ] " << relato << "\n";
        EXPECT_EQ(mortes[i].falha, "");
        if (momentos[i].depoisDoFim)
            EXPECT_EQ(desfecho, "new month");
        else
            EXPECT_TRUE(desfecho == "old month" || desfecho == "new month");
        EXPECT_GE(depois.gerador, depois.maiorSequencia) << "GEN_CONDIA_TCE lies behind the rows";
    }
}

} // namespace
} // namespace tce::test
