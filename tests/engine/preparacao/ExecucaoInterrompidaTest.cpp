// The run mark of an execution run or an undo and the repair of an interrupted one, against a
// year database of a workstation: a run of another connection that ends without putting the
// database back (its connection detached, as a killed process's does), a run of a connection that
// is still open, and a database that holds no mark.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/EstadoDoEsquema.h"
#include "db/Generators.h"
#include "engine/desincorporacao/Desincorporacao.h"
#include "engine/preparacao/ExecucaoInterrompida.h"
#include "engine/preparacao/Gatilhos.h"
#include "engine/preparacao/MarcaDeExecucao.h"
#include "engine/preparacao/TravaEntidade.h"
#include "generator/GeradorExecucao.h"
#include "support/AmbienteExecucao.h"
#include "support/TestDatabase.h"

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
