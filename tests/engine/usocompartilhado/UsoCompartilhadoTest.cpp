// Several workstations on one year database: the run mark that a run, an undo or an
// apportionment holds, what a workstation may restore, the claim of a dead mark, and the
// generators other workstations see while a run goes on. Another workstation is a second
// connection to the same database (embedded in this process, or through the test server where
// users must differ).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "db/DbError.h"
#include "db/Generators.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "engine/EstadoDoEsquema.h"
#include "engine/MesMantido.h"
#include "engine/desincorporacao/Desincorporacao.h"
#include "engine/preparacao/Gatilhos.h"
#include "engine/preparacao/TravaEntidade.h"
#include "engine/rateio/RateioGeral.h"
#include "engine/usocompartilhado/ExecucaoInterrompida.h"
#include "engine/usocompartilhado/MarcaDeExecucao.h"
#include "generator/GeradorExecucao.h"
#include "support/AmbienteExecucao.h"
#include "support/AmbienteNoServidor.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestDatabase.h"
#include "support/EstornoComFonteInvalida.h"
#include "support/ValorDaConsulta.h"

namespace tce::test {
namespace {

constexpr int Ano = 2019;
constexpr int Junho = 6;

const char* const IncorporacaoEmAndamento = "Uma incorporação do mês de Junho da entidade 1 está em andamento em outra "
                                            "estação. Aguarde o seu término e tente novamente.";
const char* const RateioEmAndamento =
    "Um rateio dos pagamentos está em andamento em outra estação. Aguarde o seu término e tente novamente.";
const char* const JunhoConcluido =
    "A incorporação do mês de Junho da entidade 1 foi concluída, mas terminou antes de restaurar o banco de dados. "
    "O banco de dados foi restaurado.";

class UsoCompartilhado : public testing::Test {
protected:
    void SetUp() override {
        amb.escreverMes(mesExecucao(Ano, Junho));
        ASSERT_EQ(amb.incorporar(Junho), ResultadoIncorporacao::Concluida);
    }

    // A second connection to the year database, as another workstation's program holds it.
    std::unique_ptr<db::Attachment> outraEstacao() {
        return std::make_unique<db::Attachment>(testClient(), embeddedParams(amb.arquivoAno()));
    }

    // Another workstation's run of June that got as far as the switched-off triggers; it holds its
    // mark for as long as the returned lock lives.
    static std::unique_ptr<MarcaTravada> ExecucaoAteOsGatilhos(db::Attachment& conexao,
                                                               OperacaoMarcada operacao = OperacaoMarcada::Incorporacao) {
        auto marca = GravaMarca(conexao, operacao, 1, operacao == OperacaoMarcada::Rateio ? 0 : Junho, Ano);
        EXPECT_TRUE(marca);
        if (operacao != OperacaoMarcada::Rateio) {
            TIRA_TRAVA_ENTIDADE(conexao, "TRA", 1);
            Desliga_Triggers(conexao);
        }
        return marca;
    }

    AmbienteExecucao amb{Ano};
};

// What the other workstation's run switched stays as it is: triggers off, lock date cleared,
// generators where it put them, and nothing of June changed.
struct EstadoDaOutraExecucao {
    std::vector<std::string> gatilhosInativos;
    std::string trava;
    std::int64_t genDespes;
    std::int64_t despesas;
    std::int64_t rateios;
    bool operator==(const EstadoDaOutraExecucao&) const = default;
};

// Each of the three that a workstation starts, while another's run holds the database.
struct Operacao {
    const char* nome;
    void (*iniciar)(AmbienteExecucao& amb);
};
const Operacao Operacoes[] = {
    {"Incorporacao", [](AmbienteExecucao& amb) { EXPECT_EQ(amb.incorporar(Junho), ResultadoIncorporacao::Falhou); }},
    {"Desincorporacao", [](AmbienteExecucao& amb) { desincorporacao(amb.dm, 1, Junho, "1 - PREFEITURA"); }},
    {"Rateio", [](AmbienteExecucao& amb) { RATEIO_GERAL(amb.dm, "01.06.2019", "30.06.2019"); }},
};

class OutraExecucaoEmAndamento : public UsoCompartilhado, public testing::WithParamInterface<Operacao> {
protected:
    EstadoDaOutraExecucao Estado(db::Attachment& conexao) {
        return {NomesInativos(conexao), amb.trava(), db::generatorValue(conexao, "GEN_DESPES"),
                ValorDaConsulta(conexao, "SELECT COUNT(*) FROM DESPES"), ValorDaConsulta(conexao, "SELECT COUNT(*) FROM RATEIO_PAGAMENTO")};
    }
};

// The other run holds DESPES with writes not yet committed, so that a schema statement on it
// (here the marker index, which a run requires) is refused: the refused workstation must neither
// run beside it nor put back what that run switched.
TEST_P(OutraExecucaoEmAndamento, IsRefusedBeforeAnySchemaStatementAndRestoresNothing) {
    amb.conexao().execute("DROP INDEX IX_DESPES_INCORP");
    auto outra = outraEstacao();
    const auto marca = ExecucaoAteOsGatilhos(*outra);
    db::restartGenerator(*outra, "GEN_DESPES", 0);
    db::Transaction escrita(*outra);
    outra->execute(escrita, "UPDATE DESPES SET NEMPG = NEMPG WHERE PKEMP = (SELECT MIN(PKEMP) FROM DESPES)");
    const EstadoDaOutraExecucao antes = Estado(*outra);

    amb.ui.expectMessage(IncorporacaoEmAndamento);
    GetParam().iniciar(amb);

    EXPECT_EQ(Estado(*outra), antes);
    EXPECT_TRUE(SondaMarca(amb.conexao()).emAndamento());
}

INSTANTIATE_TEST_SUITE_P(Operacoes, OutraExecucaoEmAndamento, testing::ValuesIn(Operacoes),
                         [](const testing::TestParamInfo<Operacao>& info) { return std::string(info.param.nome); });

// An apportionment holds the database as a run does: no run starts beside it.
TEST_F(UsoCompartilhado, ARunIsRefusedWhileAnotherWorkstationApportions) {
    auto outra = outraEstacao();
    const auto marca = ExecucaoAteOsGatilhos(*outra, OperacaoMarcada::Rateio);
    const std::int64_t despesas = amb.contar("SELECT COUNT(*) FROM DESPES");

    amb.ui.expectMessage(RateioEmAndamento);
    EXPECT_EQ(amb.incorporar(Junho), ResultadoIncorporacao::Falhou);
    EXPECT_EQ(amb.gatilhosInativos(), std::vector<std::string>{});
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM DESPES"), despesas);
}

// A dead mark is repaired by the one workstation whose probe claims it; another that looks
// meanwhile finds it held, as a run in progress, and touches nothing.
TEST_F(UsoCompartilhado, OnlyTheWorkstationThatClaimsADeadMarkRepairsIt) {
    ExecucaoAteOsGatilhos(*outraEstacao()); // its workstation dies with it
    auto primeira = outraEstacao();
    auto segunda = outraEstacao();

    Sondagem sondagem = SondaMarca(*primeira);
    ASSERT_TRUE(sondagem.reclamada);
    ScriptedUserInterface ui;
    ui.expectMessage(IncorporacaoEmAndamento);
    EXPECT_FALSE(BaseLivreParaExecucao(*segunda, ui));
    const auto desligados = NomesInativos(*segunda);
    EXPECT_FALSE(desligados.empty());

    RestauraEEncerra(*primeira, *sondagem.reclamada);
    EXPECT_EQ(NomesInativos(*segunda), std::vector<std::string>{});
    EXPECT_TRUE(BaseLivreParaExecucao(*segunda, ui));
    EXPECT_FALSE(LeMarca(*segunda).has_value());
}

// What a workstation of this build does when it looks at the database: the program's start, and
// the look of a run, an undo or an apportionment before it prepares anything (told of a run in
// progress).
struct Olhada {
    const char* nome;
    void (*olhar)(AmbienteExecucao& amb);
};
const Olhada Olhadas[] = {
    {"Partida", [](AmbienteExecucao& amb) { amb.partida(); }},
    {"BaseLivreParaExecucao",
     [](AmbienteExecucao& amb) {
         amb.ui.expectMessage(IncorporacaoEmAndamento);
         EXPECT_FALSE(BaseLivreParaExecucao(amb.conexao(), amb.ui));
     }},
};

class ExecucaoDeUmaVersaoAnterior : public UsoCompartilhado, public testing::WithParamInterface<Olhada> {};

// A run of an earlier build, made before the lock of the marks, holds its mark's row in its open
// transaction and not the lock row: it is alive, so nothing it switched is put back under it.
TEST_P(ExecucaoDeUmaVersaoAnterior, IsTakenForALiveRunAndLeftAsItIs) {
    auto outra = outraEstacao();
    outra->execute("INSERT INTO MARCA_INCORP (UNICA, OPERACAO, EMPRESA, MES, EXERCICIO, CONEXAO) "
                   "VALUES (1, 'I', 1, ?, ?, CURRENT_CONNECTION)",
                   {Junho, Ano});
    TIRA_TRAVA_ENTIDADE(*outra, "TRA", 1);
    Desliga_Triggers(*outra);
    db::Transaction execucao(*outra);
    outra->execute(execucao, "UPDATE MARCA_INCORP SET CONEXAO = CURRENT_CONNECTION WHERE UNICA = 1");
    const std::vector<std::string> desligados = NomesInativos(*outra);
    ASSERT_FALSE(desligados.empty());

    EXPECT_NO_THROW(GetParam().olhar(amb));

    EXPECT_EQ(NomesInativos(*outra), desligados);
    EXPECT_EQ(amb.trava(), "");
    EXPECT_TRUE(LeMarca(*outra).has_value());
    EXPECT_TRUE(SondaMarca(amb.conexao()).emAndamento());
}

INSTANTIATE_TEST_SUITE_P(Olhadas, ExecucaoDeUmaVersaoAnterior, testing::ValuesIn(Olhadas),
                         [](const testing::TestParamInfo<Olhada>& info) { return std::string(info.param.nome); });

// While June is run again over itself, the generators other workstations take keys from never
// fall below the keys they see stored, and the counter row is not held by the run.
TEST_F(UsoCompartilhado, WhileAMonthRunsAgainOtherWorkstationsSeeNoGeneratorBelowTheStoredKeys) {
    const std::map<std::string, std::string> chaves = {
        {"GEN_DESPES", "SELECT MAX(PKEMP) FROM DESPES"},        {"GEN_DESSUB", "SELECT MAX(PKEMP) FROM DESPES"},
        {"GEN_ORDPAG", "SELECT MAX(ORDPG) FROM ORDPAG"},        {"GEN_CHEQORD", "SELECT MAX(CHEQORD) FROM CHEQORD"},
        {"GEN_RECEIT", "SELECT MAX(NLANC) FROM RECEIT"},        {"GEN_TRANSFERENCIA", "SELECT MAX(NTRANSF) FROM TRANSFERENCIA"},
        {"GEN_DESCON_DETALHE", "SELECT MAX(CONTAD) FROM DESCON_DETALHE"}};
    auto outra = outraEstacao();
    std::vector<std::string> abaixo;
    std::optional<std::string> contadorPreso;
    bool olhou = false;
    amb.ui.onSetLabel = [&](ProgressLabel, const std::string& texto) {
        if (olhou || !texto.starts_with("Arquivo Atual: ARC.CSV"))
            return;
        olhou = true;
        for (const auto& [gerador, maior] : chaves)
            if (db::generatorValue(*outra, gerador) < ValorDaConsulta(*outra, maior))
                abaixo.push_back(gerador);
        try {
            db::Transaction numero(*outra);
            outra->execute(numero, "UPDATE GEN_ID_CONTAS SET NEMPG = NEMPG");
            numero.commit();
        } catch (const db::DbError& erro) {
            contadorPreso = erro.what();
        }
        // A product workstation books a revenue meanwhile; its key comes from the generator.
        outra->execute("INSERT INTO RECEIT (NLANC) VALUES (0)");
    };
    ASSERT_EQ(amb.incorporar(Junho), ResultadoIncorporacao::Concluida);

    ASSERT_TRUE(olhou);
    EXPECT_EQ(abaixo, std::vector<std::string>{});
    EXPECT_EQ(contadorPreso, std::nullopt);
    EXPECT_GE(db::generatorValue(amb.conexao(), "GEN_RECEIT"), amb.contar("SELECT MAX(NLANC) FROM RECEIT"));
}

// A run that fails gives back what it took from the generators: the month run again numbers its
// rows, the bank sub-accounts it adds among them, as a run never interrupted does.
TEST(GeradoresAposFalha, AFailedRunLeavesTheNextRunTheKeysOfARunNeverInterrupted) {
    auto chavesDoMes = [](AmbienteExecucao& amb) {
        std::vector<std::string> chaves;
        for (const char* sql : {"SELECT CONTAD FROM DESCON_DETALHE ORDER BY CONTAD", "SELECT NLANC FROM RECEIT ORDER BY NLANC",
                                "SELECT CHEQORD FROM CHEQORD ORDER BY CHEQORD"})
            for (const db::Row& linha : amb.linhas(sql))
                chaves.push_back(std::string(sql) + " " + linha.at(0).asText());
        return chaves;
    };
    AmbienteExecucao direta(Ano);
    direta.escreverMes(mesExecucao(Ano, Junho));
    ASSERT_EQ(direta.incorporar(Junho), ResultadoIncorporacao::Concluida);

    AmbienteExecucao aposFalha(Ano);
    MesExecucao comErro = mesExecucao(Ano, Junho);
    EstornoComFonteInvalida(comErro);
    aposFalha.escreverMes(comErro);
    aposFalha.ui.expectMessages(1);
    ASSERT_EQ(aposFalha.incorporar(Junho), ResultadoIncorporacao::Falhou);
    aposFalha.escreverMes(mesExecucao(Ano, Junho));
    ASSERT_EQ(aposFalha.incorporar(Junho), ResultadoIncorporacao::Concluida);

    const auto esperadas = chavesDoMes(direta);
    EXPECT_FALSE(direta.linhas("SELECT CONTAD FROM DESCON_DETALHE").empty());
    EXPECT_EQ(chavesDoMes(aposFalha), esperadas);
}

// When the month was committed and only the run's end failed (here the entity's lock date, held
// by another workstation), the user is told that the month was incorporated, and that the next
// start puts the database back; neither that end nor the next start gives out again a key or a
// number that a product workstation took meanwhile, and the next start says the month was
// completed.
TEST_F(UsoCompartilhado, AFailureAfterTheCommitSaysTheMonthWasIncorporated) {
    auto outra = outraEstacao();
    std::optional<db::Transaction> entidadePresa;
    std::int64_t receitaTomada = 0;
    amb.ui.onSetLabel = [&](ProgressLabel, const std::string& texto) {
        if (entidadePresa || !texto.starts_with("Arquivo Atual: ARC.CSV"))
            return;
        entidadePresa.emplace(*outra);
        outra->execute(*entidadePresa, "UPDATE TABEMPRESA SET NOME = NOME WHERE EMPRESA = 1");
        receitaTomada = ValorDaConsulta(*outra, "SELECT GEN_ID(GEN_RECEIT, 1) FROM RDB$DATABASE");
        outra->execute("UPDATE GEN_ID_CONTAS SET NEMPGRE = NEMPGRE + 7");
    };
    std::string mensagem;
    amb.ui.allowMessages(true);
    EXPECT_EQ(amb.incorporar(Junho), ResultadoIncorporacao::Falhou);
    ASSERT_EQ(amb.ui.messages.size(), 1u);
    mensagem = amb.ui.messages.front().text;
    EXPECT_TRUE(mensagem.starts_with("Houve erros na incorporação! Entrar em Contato com suporte!\r\n")) << mensagem;
    EXPECT_NE(mensagem.find(std::string("\r\n") + TextoMesIncorporado + " " + TextoRestauraNoProximoInicio),
              std::string::npos)
        << mensagem;
    EXPECT_EQ(mensagem.find(TextoMesMantido), std::string::npos) << mensagem;
    EXPECT_GT(amb.contar("SELECT COUNT(*) FROM DESPES WHERE MES_INCORP = '06'"), 0);
    const std::int64_t numeroReservado = ValorDaConsulta(*outra, "SELECT NEMPGRE FROM GEN_ID_CONTAS");
    EXPECT_GE(numeroReservado, 7);
    EXPECT_GE(db::generatorValue(*outra, "GEN_RECEIT"), receitaTomada);

    // The next start repairs the database.
    entidadePresa.reset();
    amb.base.desconectar();
    amb.ui.allowMessages(false);
    amb.ui.messages.clear();
    amb.ui.expectMessage(JunhoConcluido);
    amb.partida();
    EXPECT_EQ(amb.gatilhosInativos(), std::vector<std::string>{});
    EXPECT_EQ(amb.trava(), "30/06/2019");
    EXPECT_FALSE(LeMarca(amb.conexao()).has_value());
    EXPECT_EQ(ValorDaConsulta(amb.conexao(), "SELECT NEMPGRE FROM GEN_ID_CONTAS"), numeroReservado);
    EXPECT_GE(db::generatorValue(amb.conexao(), "GEN_RECEIT"), receitaTomada);
}

// The same for an undo: its removal committed, then its end failed (the lock date it sets is held
// by another workstation; the entity had none, so the undo did not touch that row before). The
// next start knows the month was undone: it moves no generator back below what the undo left.
TEST_F(UsoCompartilhado, AFailureAfterTheUndosCommitIsRepairedAsAnUndoneMonth) {
    amb.conexao().execute("UPDATE TABEMPRESA SET TRAVA = NULL WHERE EMPRESA = 1");
    const std::int64_t genDespes = db::generatorValue(amb.conexao(), "GEN_DESPES");
    auto outra = outraEstacao();
    std::optional<db::Transaction> entidadePresa(std::in_place, *outra);
    outra->execute(*entidadePresa, "UPDATE TABEMPRESA SET NOME = NOME WHERE EMPRESA = 1");

    amb.ui.allowMessages(true);
    desincorporacao(amb.dm, 1, Junho, "1 - PREFEITURA");
    ASSERT_EQ(amb.ui.messages.size(), 1u);
    EXPECT_TRUE(amb.ui.messages.front().text.starts_with("Ocorreu algum erro na Desincorporação!"))
        << amb.ui.messages.front().text;
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM DESPES WHERE MES_INCORP = '06'"), 0);
    EXPECT_EQ(db::generatorValue(*outra, "GEN_DESPES"), genDespes);

    entidadePresa.reset();
    amb.base.desconectar();
    amb.ui.allowMessages(false);
    amb.ui.messages.clear();
    amb.ui.expectMessage("A desincorporação do mês de Junho da entidade 1 foi concluída, mas terminou antes de "
                         "restaurar o banco de dados. O banco de dados foi restaurado.");
    amb.partida();
    EXPECT_EQ(amb.gatilhosInativos(), std::vector<std::string>{});
    EXPECT_EQ(amb.trava(), "30/06/2019");
    EXPECT_FALSE(LeMarca(amb.conexao()).has_value());
    EXPECT_EQ(db::generatorValue(amb.conexao(), "GEN_DESPES"), genDespes);
}

// A run whose mark another workstation removed meanwhile (as an earlier build's probe, which
// locked the mark's own row, might take it for a dead run's and repair it) does not commit its
// month: that workstation may be putting back what the run relies on.
TEST_F(UsoCompartilhado, ARunWhoseMarkWasRemovedDoesNotCommitItsMonth) {
    // The month run again would number its revenue entries above those it replaces.
    const char* const receitasDeJunho = "SELECT COUNT(*), MAX(NLANC) FROM RECEIT WHERE MES_INCORP = '06'";
    const auto antes = amb.linhas(receitasDeJunho);
    ASSERT_GT(antes.at(0).at(0).asInteger(), 0);
    auto outra = outraEstacao();
    bool removida = false;
    amb.ui.onSetLabel = [&](ProgressLabel, const std::string& texto) {
        if (removida || !texto.starts_with("Arquivo Atual: ARC.CSV"))
            return;
        removida = outra->execute("DELETE FROM MARCA_INCORP") == 1;
    };
    amb.ui.allowMessages(true);
    EXPECT_EQ(amb.incorporar(Junho), ResultadoIncorporacao::Falhou);
    ASSERT_TRUE(removida);
    ASSERT_EQ(amb.ui.messages.size(), 1u);
    EXPECT_NE(amb.ui.messages.front().text.find(TextoMesMantido), std::string::npos) << amb.ui.messages.front().text;
    EXPECT_EQ(amb.linhas(receitasDeJunho).at(0).at(1).asInteger(), antes.at(0).at(1).asInteger());
}

// A user of the server without administrator rights, for as long as the object lives; a name of
// its own, since the tests of the server run side by side.
struct UsuarioComum {
    explicit UsuarioComum(db::Attachment& administrador) : administrador(administrador) {
        administrador.execute("CREATE OR ALTER USER " + usuario + " PASSWORD '" + senha + "'");
    }
    ~UsuarioComum() { administrador.execute("DROP USER " + usuario); }
    UsuarioComum(const UsuarioComum&) = delete;
    UsuarioComum& operator=(const UsuarioComum&) = delete;
    db::ConnectionParams parametros(const db::ConnectionParams& doAdministrador) const {
        return {doAdministrador.database, usuario, senha};
    }

    db::Attachment& administrador;
    const std::string usuario = "ESTACAO_" + std::to_string(std::random_device{}() % 1000000);
    const std::string senha = "c" + std::to_string(std::random_device{}());
};

class UsoCompartilhadoNoServidor : public AmbienteNoServidor {
protected:
    UsoCompartilhadoNoServidor() : AmbienteNoServidor(Ano) {}
};

// Through the server, with the workstations configured with different users: a user without
// administrator rights, who sees only its own connections in the server's monitoring tables,
// still finds another user's run alive and leaves it alone.
TEST_F(UsoCompartilhadoNoServidor, AUserWithoutAdministratorRightsFindsAnotherUsersRunAlive) {
    db::Attachment estacaoAdministrador(testClient(), administrador);
    const UsuarioComum comum(estacaoAdministrador);

    CriaTabelaDeMarcas(estacaoAdministrador); // as the first run's schema patch does, for every user
    auto marca = GravaMarca(estacaoAdministrador, OperacaoMarcada::Incorporacao, 1, Junho, Ano);
    ASSERT_TRUE(marca);
    Desliga_Triggers(estacaoAdministrador);
    {
        db::Attachment estacaoComum(testClient(), comum.parametros(administrador));
        EXPECT_EQ(ValorDaConsulta(estacaoComum, "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> "
                                      "CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"),
                  0); // the administrator's connection is not in its sight
        ScriptedUserInterface ui;
        ui.expectMessage(IncorporacaoEmAndamento);
        EXPECT_FALSE(BaseLivreParaExecucao(estacaoComum, ui));
    }
    EXPECT_FALSE(NomesInativos(estacaoAdministrador).empty());
    marca->Remove();
    LIGA_TRIGGERS(estacaoAdministrador);
}

// An earlier build's table of marks, without a mark: the start of a user who may not complete it
// (only the owner of the database or an administrator may) goes on, and finds no run.
TEST_F(UsoCompartilhadoNoServidor, AnEarlierBuildsEmptyTableOfMarksLetsAUserWithoutAdministratorRightsStart) {
    db::Attachment estacaoAdministrador(testClient(), administrador);
    const UsuarioComum comum(estacaoAdministrador);
    CriaTabelaDeMarcas(estacaoAdministrador);
    estacaoAdministrador.execute("DROP TABLE MARCA_INCORP_TRAVA");
    estacaoAdministrador.execute("ALTER TABLE MARCA_INCORP DROP MES_GRAVADO");

    db::Attachment estacaoComum(testClient(), comum.parametros(administrador));
    ScriptedUserInterface ui;
    EXPECT_NO_THROW(ReparaExecucaoInterrompida(estacaoComum, ui));
    EXPECT_FALSE(SondaMarca(estacaoComum).marca.has_value());
}

// Through the server, two workstations at once: one starts and ends runs over and over (its mark
// written and removed), the other probes the mark without pause. The probe sees the marks, but
// never takes a live run's mark for a dead one, and the run is never refused its own mark.
TEST_F(UsoCompartilhadoNoServidor, AProbeNeverClaimsTheMarkOfALiveRun) {
    db::Attachment executora(testClient(), administrador);
    db::Attachment sondadora(testClient(), administrador);
    CriaTabelaDeMarcas(executora);

    constexpr int Rodadas = 2000;
    std::atomic<bool> terminou = false;
    int recusadas = 0;
    int perdidas = 0; // the run found its mark gone or replaced
    std::string erroDaExecutora;
    std::thread execucoes([&] {
        try {
            for (int rodada = 0; rodada < Rodadas && recusadas == 0; ++rodada) {
                auto marca = GravaMarca(executora, OperacaoMarcada::Incorporacao, 1, Junho, Ano);
                if (!marca) {
                    ++recusadas;
                    break;
                }
                // The run works under its mark, which stays its own; now and then for longer, so
                // that the probe, which reads a mark it could not lock again, still finds some.
                if (rodada % 50 == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                if (LeMarca(executora).value_or(MarcaDeExecucao{}).conexao != marca->marca().conexao)
                    ++perdidas;
                marca->Remove();
            }
        } catch (const std::exception& erro) {
            erroDaExecutora = erro.what();
        }
        terminou = true;
    });
    int sondagens = 0;
    int vistas = 0;
    int reclamadas = 0;
    while (!terminou) {
        const Sondagem sondagem = SondaMarca(sondadora);
        ++sondagens;
        vistas += sondagem.marca ? 1 : 0;
        reclamadas += sondagem.reclamada ? 1 : 0;
    } // a claim ends with its probe, the mark left
    execucoes.join();
    std::cout << "[          ] " << sondagens << " probes, " << vistas << " saw a mark\n";

    EXPECT_EQ(erroDaExecutora, "");
    EXPECT_EQ(reclamadas, 0) << "of " << sondagens << " probes";
    EXPECT_EQ(recusadas, 0);
    EXPECT_EQ(perdidas, 0);
    EXPECT_GT(vistas, 0) << "of " << sondagens << " probes";
}

} // namespace
} // namespace tce::test
