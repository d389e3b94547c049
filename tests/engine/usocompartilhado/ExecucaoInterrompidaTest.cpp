// The run mark of an execution run or an undo and the repair of an interrupted one, against a
// year database of a workstation: a run of another connection that ends without putting the
// database back (its connection detached, as a killed process's does), a run of a connection that
// is still open, and a database that holds no mark.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/Generators.h"
#include "db/Statement.h"
#include "engine/EstadoDoEsquema.h"
#include "engine/desincorporacao/Desincorporacao.h"
#include "engine/preparacao/Gatilhos.h"
#include "engine/preparacao/TravaEntidade.h"
#include "engine/usocompartilhado/ExecucaoInterrompida.h"
#include "engine/usocompartilhado/MarcaDeExecucao.h"
#include "generator/GeradorExecucao.h"
#include "support/AmbienteExecucao.h"
#include "support/TestDatabase.h"
#include "support/ValorDaConsulta.h"

namespace tce::test {
namespace {

constexpr int Ano = 2019;
constexpr int Junho = 6;

class ExecucaoInterrompida : public testing::Test {
protected:
    void SetUp() override {
        amb.escreverMes(mesExecucao(Ano, Junho));
        ASSERT_EQ(amb.incorporar(Junho), ResultadoIncorporacao::Concluida);
        despesas = amb.contar("SELECT COUNT(*) FROM DESPES");
        maiorPkemp = amb.contar("SELECT MAX(PKEMP) FROM DESPES");
        amb.base.desconectar(); // the workstation's program ends
    }

    // A second connection to the year database, as another workstation's program holds it.
    std::unique_ptr<db::Attachment> outraEstacao() {
        return std::make_unique<db::Attachment>(testClient(), embeddedParams(amb.arquivoAno()));
    }

    // A run of another connection that got as far as the switched-off triggers: its mark, the lock
    // date cleared, the triggers off and the constraints dropped, the generators behind the keys.
    // Returns the run's lock on its mark, which ends with it.
    static std::unique_ptr<MarcaTravada> ExecucaoAteOsGatilhos(db::Attachment& conexao, OperacaoMarcada operacao) {
        auto marca = GravaMarca(conexao, operacao, 1, Junho, Ano);
        EXPECT_TRUE(marca);
        TIRA_TRAVA_ENTIDADE(conexao, "TRA", 1);
        Desliga_Triggers(conexao);
        db::restartGenerator(conexao, "GEN_DESPES", 0);
        conexao.execute("DELETE FROM GEN_ID_CONTAS");
        return marca;
    }

    // The database as a run leaves it: no trigger off, both constraints, the generators above the
    // keys, the lock date at the month's last day, no mark.
    void EsperarBaseRestaurada() {
        db::Attachment& conexao = amb.partida();
        EXPECT_EQ(NomesInativos(conexao), std::vector<std::string>{});
        EXPECT_EQ(RestricoesDeValor(conexao), RestricoesDoProduto());
        EXPECT_GE(db::generatorValue(conexao, "GEN_DESPES"), maiorPkemp);
        EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM GEN_ID_CONTAS"), 1);
        EXPECT_EQ(amb.trava(), "30/06/2019");
        EXPECT_FALSE(LeMarca(conexao).has_value());
    }

    AmbienteExecucao amb{Ano};
    std::int64_t despesas = 0;
    std::int64_t maiorPkemp = 0;
};

struct CasoInterrompido {
    OperacaoMarcada operacao;
    const char* mensagem;
};

class ExecucaoInterrompidaDeOutraConexao : public ExecucaoInterrompida,
                                           public testing::WithParamInterface<CasoInterrompido> {};

TEST_P(ExecucaoInterrompidaDeOutraConexao, IsRepairedWhenTheProgramConnectsAndTheUserIsTold) {
    ExecucaoAteOsGatilhos(*outraEstacao(), GetParam().operacao); // its connection ends with it
    amb.ui.expectMessage(GetParam().mensagem);

    EsperarBaseRestaurada();
    EXPECT_EQ(amb.ui.messages.at(0).kind, TipoIconeMsg::Warning);
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM DESPES"), despesas);
}

INSTANTIATE_TEST_SUITE_P(
    Operacoes, ExecucaoInterrompidaDeOutraConexao,
    testing::Values(
        CasoInterrompido{OperacaoMarcada::Incorporacao,
                         "A incorporação do mês de Junho da entidade 1 foi interrompida. O banco de dados foi "
                         "restaurado; incorpore o mês novamente."},
        CasoInterrompido{OperacaoMarcada::Desincorporacao,
                         "A desincorporação do mês de Junho da entidade 1 foi interrompida. O banco de dados foi "
                         "restaurado; desincorpore o mês novamente."}),
    [](const testing::TestParamInfo<CasoInterrompido>& info) {
        return info.param.operacao == OperacaoMarcada::Incorporacao ? "Incorporacao" : "Desincorporacao";
    });

// What a product workstation may rely on: every generator the program re-aligns and every column
// of the counter row, one text each.
std::map<std::string, std::int64_t> Numeros(db::Attachment& conexao) {
    std::map<std::string, std::int64_t> numeros;
    for (const char* gerador : {"GEN_DESPES", "GEN_DESSUB", "GEN_ORDPAG", "GEN_CHEQORD", "GEN_ORDCRE", "GEN_ORDCAI",
                                "GEN_RECEIT", "GEN_TIPO_EXTRA_ID", "GEN_TRANSFERENCIA", "GEN_DESCON_DETALHE"})
        numeros[gerador] = db::generatorValue(conexao, gerador);
    const db::Row contador = db::Statement(conexao, "SELECT NEMPG, ORDPG, NEMPGEX, NEMPGRE, ORDPGPK FROM GEN_ID_CONTAS")
                                 .executeReturning()
                                 .value();
    for (std::size_t c = 0; c < contador.size(); ++c)
        numeros["GEN_ID_CONTAS." + std::to_string(c)] = contador.at(c).asInteger();
    return numeros;
}

// The names whose number went below `antes`.
std::vector<std::string> Abaixo(const std::map<std::string, std::int64_t>& antes,
                                const std::map<std::string, std::int64_t>& depois) {
    std::vector<std::string> abaixo;
    for (const auto& [nome, valor] : antes)
        if (depois.at(nome) < valor)
            abaixo.push_back(nome + " " + std::to_string(valor) + " -> " + std::to_string(depois.at(nome)));
    return abaixo;
}

struct CasoGravado {
    const char* nome;
    const char* codigo; // the mark's OPERACAO
    bool desfaz;        // the month undone first (otherwise it stands incorporated, as SetUp ran it)
    const char* mensagem;
};

class MesGravadoSemFim : public ExecucaoInterrompida, public testing::WithParamInterface<CasoGravado> {};

// A run (or an undo) that completed its month and died before its end: its month committed and
// the mark that records it stays, with the triggers off and the lock date cleared. Meanwhile a
// product workstation took a key and a number it has not stored yet. The repair ends it as the
// run's end would: nothing a workstation took is given out again, the user is told the month was
// completed.
TEST_P(MesGravadoSemFim, IsEndedWithTheGeneratorsOnlyMovedUp) {
    const CasoGravado& caso = GetParam();
    if (caso.desfaz) {
        amb.partida();
        amb.ui.expectMessage("Desincorporação realizada com sucesso!");
        desincorporacao(amb.dm, 1, Junho, "1 - PREFEITURA");
        amb.base.desconectar();
    }
    std::map<std::string, std::int64_t> antes;
    std::int64_t linhasDeJunho = 0;
    {
        auto produto = outraEstacao();
        produto->execute("SELECT GEN_ID(GEN_RECEIT, 1) FROM RDB$DATABASE");
        produto->execute("UPDATE GEN_ID_CONTAS SET NEMPG = NEMPG + 1, NEMPGRE = NEMPGRE + 1");
        antes = Numeros(*produto);
        linhasDeJunho = ValorDaConsulta(*produto, "SELECT COUNT(*) FROM DESPES WHERE MES_INCORP = '06'");
        auto morta = outraEstacao();
        morta->execute("INSERT INTO MARCA_INCORP (UNICA, OPERACAO, EMPRESA, MES, EXERCICIO, CONEXAO, MES_GRAVADO) "
                       "VALUES (1, ?, 1, ?, ?, CURRENT_CONNECTION, 'S')",
                       {caso.codigo, Junho, Ano});
        TIRA_TRAVA_ENTIDADE(*morta, "TRA", 1);
        Desliga_Triggers(*morta);
    } // its connection ends with it
    amb.ui.expectMessage(caso.mensagem);

    EsperarBaseRestaurada();
    EXPECT_EQ(Abaixo(antes, Numeros(amb.conexao())), std::vector<std::string>{});
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM DESPES WHERE MES_INCORP = '06'"), linhasDeJunho);
}

INSTANTIATE_TEST_SUITE_P(
    Operacoes, MesGravadoSemFim,
    testing::Values(CasoGravado{"Incorporacao", "I", false,
                                "A incorporação do mês de Junho da entidade 1 foi concluída, mas terminou antes de "
                                "restaurar o banco de dados. O banco de dados foi restaurado."},
                    CasoGravado{"Desincorporacao", "D", true,
                                "A desincorporação do mês de Junho da entidade 1 foi concluída, mas terminou antes de "
                                "restaurar o banco de dados. O banco de dados foi restaurado."}),
    [](const testing::TestParamInfo<CasoGravado>& info) { return std::string(info.param.nome); });

// A table of marks as an earlier build made it (without the lock beside it and the record of the
// month), holding the mark of that build's run that died: the start completes the table, then
// repairs the run.
TEST_F(ExecucaoInterrompida, AnEarlierBuildsTableOfMarksIsCompletedAndItsDeadMarkRepaired) {
    {
        auto morta = outraEstacao();
        morta->execute("DROP TABLE MARCA_INCORP_TRAVA");
        morta->execute("ALTER TABLE MARCA_INCORP DROP MES_GRAVADO");
        morta->execute("INSERT INTO MARCA_INCORP (UNICA, OPERACAO, EMPRESA, MES, EXERCICIO, CONEXAO) "
                       "VALUES (1, 'I', 1, ?, ?, CURRENT_CONNECTION)",
                       {Junho, Ano});
        TIRA_TRAVA_ENTIDADE(*morta, "TRA", 1);
        Desliga_Triggers(*morta);
    }
    amb.ui.expectMessage("A incorporação do mês de Junho da entidade 1 foi interrompida. O banco de dados foi "
                         "restaurado; incorpore o mês novamente.");

    EsperarBaseRestaurada();
    EXPECT_FALSE(CriaTabelaDeMarcas(amb.conexao()));
}

TEST_F(ExecucaoInterrompida, ARunOfAConnectionStillOpenIsLeftAloneAndNoRunOrUndoStartsBeside) {
    auto outra = outraEstacao();
    auto marcaDaOutra = ExecucaoAteOsGatilhos(*outra, OperacaoMarcada::Incorporacao);
    const auto gatilhosDesligados = NomesInativos(*outra);
    const char* emAndamento = "Uma incorporação do mês de Junho da entidade 1 está em andamento em outra estação. "
                              "Aguarde o seu término e tente novamente.";

    // Connecting touches nothing; a run and an undo are refused before they write anything.
    amb.ui.expectMessage(emAndamento);
    EXPECT_EQ(amb.incorporar(Junho), ResultadoIncorporacao::Falhou);
    amb.ui.expectMessage(emAndamento);
    desincorporacao(amb.dm, 1, Junho, "1 - PREFEITURA");
    EXPECT_EQ(amb.ui.messages.size(), 2u);
    EXPECT_EQ(NomesInativos(amb.conexao()), gatilhosDesligados);
    EXPECT_EQ(amb.trava(), "");
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM DESPES"), despesas);
    EXPECT_TRUE(SondaMarca(amb.conexao()).emAndamento());

    // Once that connection is gone, the next run repairs the database first, then runs.
    marcaDaOutra.reset();
    outra.reset();
    amb.ui.expectMessage("A incorporação do mês de Junho da entidade 1 foi interrompida. O banco de dados foi "
                         "restaurado; incorpore o mês novamente.");
    EXPECT_EQ(amb.incorporar(Junho), ResultadoIncorporacao::Concluida);
    EsperarBaseRestaurada();
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM DESPES"), despesas);
}

TEST_F(ExecucaoInterrompida, ARunMarksTheDatabaseWithItsConnectionWhileTheTriggersAreOff) {
    std::optional<MarcaDeExecucao> marcaDuranteAExecucao;
    bool emAndamentoParaOutraEstacao = false;
    std::vector<std::string> gatilhosDuranteAExecucao;
    auto outra = outraEstacao();
    amb.ui.onSetLabel = [&](ProgressLabel, const std::string&) {
        if (marcaDuranteAExecucao || !LeMarca(*outra))
            return;
        marcaDuranteAExecucao = LeMarca(*outra);
        emAndamentoParaOutraEstacao = SondaMarca(*outra).emAndamento();
        gatilhosDuranteAExecucao = NomesInativos(*outra);
    };
    ASSERT_EQ(amb.incorporar(Junho), ResultadoIncorporacao::Concluida);

    ASSERT_TRUE(marcaDuranteAExecucao.has_value());
    EXPECT_EQ(marcaDuranteAExecucao->operacao, OperacaoMarcada::Incorporacao);
    EXPECT_EQ(marcaDuranteAExecucao->entidade, 1);
    EXPECT_EQ(marcaDuranteAExecucao->mes, Junho);
    EXPECT_EQ(marcaDuranteAExecucao->exercicio, Ano);
    EXPECT_TRUE(emAndamentoParaOutraEstacao);
    EXPECT_FALSE(gatilhosDuranteAExecucao.empty());
    EsperarBaseRestaurada();
}

TEST(ExecucaoInterrompidaSemMarca, ADatabaseWithoutAMarkIsNeverTouched) {
    AmbienteExecucao amb(Ano, AmbienteExecucao::Marcadores::Ausentes);
    Desliga_Triggers(amb.conexao()); // by hand, without a run
    const auto desligados = NomesInativos(amb.conexao());
    amb.base.desconectar();

    EXPECT_EQ(NomesInativos(amb.partida()), desligados);
    EXPECT_FALSE(TemTabelaDeMarcas(amb.conexao()));
    EXPECT_TRUE(amb.ui.messages.empty());
}

} // namespace
} // namespace tce::test
