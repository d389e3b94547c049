/*
 * Tests the undo of one entity's incorporated month as the program runs it. The rows stamped with
 * that entity and month are removed, no name is left inactive, value restrictions are put back,
 * generators are re-aligned and the entity's lock date moves to the last day of the undone month.
 * A later month holding commitments refuses the undo with a warning and changes nothing. A
 * database error leaves the rows as they were and shows an error dialog, and the window's button
 * runs the same undo through its job queue.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/AmbienteDoPrograma.h"
#include "engine/EstadoDoEsquema.h"
#include "engine/janela/FormularioFalso.h"
#include "engine/MesesIncorporados.h"
#include "common/Date.h"
#include "common/Money.h"
#include "db/Generators.h"
#include "db/Statement.h"
#include "engine/janela/ControladorIncorporacao.h"
#include "engine/DMBaseDados.h"
#include "engine/DMIncorporacao.h"
#include "engine/preparacao/DataTrava.h"
#include "engine/desincorporacao/Desincorporacao.h"
#include "engine/MesMantido.h"
#include "engine/usocompartilhado/MarcaDeExecucao.h"
#include "engine/RotinasIncorporacao.h"
#include "support/FilasDaJanela.h"
#include "support/ScriptedUserInterface.h"

namespace tce::test {
namespace {

const std::string kPrefeitura = "1 - PREFEITURA MUNICIPAL DE SERRA AZUL";
const std::string kSucesso = "Desincorporação realizada com sucesso!";
// Error dialogs are checked to begin with this text, with the rest carrying the reason.
const std::string kErro = "Ocorreu algum erro na Desincorporação! Entre em contato com o suporte!\r\n";

// The program's database with entities 1 and 2, both locked up to 31/12/2019.
class Desincorporacao : public testing::Test {
protected:
    // The database defaults to the year schema with marker columns; the subclass below passes the
    // product schema without them.
    explicit Desincorporacao(TestDatabase banco = BaseAnoComMarcadores()) : ambiente(std::move(banco)) {}
    void SetUp() override {
        dm.ExercicioAtual = 2019;
        dm.ExercicioAbertura = 2018;
        // Both entities start locked at 31/12/2019, so any change of the lock date made by a run
        // shows.
        for (int entidade : {1, 2})
            conexao().execute("INSERT INTO TABEMPRESA (EMPRESA, NOME, TRAVA) VALUES (?, ?, ?)",
                              {entidade, "ENTIDADE " + std::to_string(entidade), *Date::make(2019, 12, 31)});
    }
    // The connection is fetched through the base on each call instead of being kept, since a run
    // can reconnect and raise geracaoTAVO.
    db::Attachment& conexao() { return dm.baseDados().ConexaoTAVO(); }
    // Three months of two entities incorporated (the marker columns are there).
    void incorporarMeses() { SemearMesesIncorporados(conexao()); }
    // Returns the lock date, as text, of the entity's TABEMPRESA row; at throws when the entity
    // has no row.
    std::string trava(int entidade) {
        return db::Statement(conexao(), "SELECT TRAVA FROM TABEMPRESA WHERE EMPRESA = ?")
            .fetchAll({entidade})
            .at(0)
            .at(0)
            .asText();
    }
    // A commitment of value of the entity's budget line, dated in `mes` of 2019.
    void empenhoValorado(int ficha, int entidade, int mes) {
        conexao().execute("INSERT INTO DESDIS (FICHA, EMPRESA, BALCO) VALUES (?, ?, '331901')", {ficha, entidade});
        // The commitment's key equals its budget line number, and it is dated on the tenth of the
        // month.
        conexao().execute("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (?, ?, ?, ?)",
                          {ficha, ficha, *Date::make(2019, mes, 10), *Money::parse("100")});
    }

    // Members are built in declaration order: the environment comes first, since the base takes
    // its program folder, then the base, then the engine built on it.
    AmbienteDoPrograma ambiente;
    ScriptedUserInterface ui;
    DMBaseDados base{ambiente.pastaPrograma(), ui};
    DMIncorporacao dm{base, ui};
};

TEST_F(Desincorporacao, RemovesTheMonthRestoresTheDatabaseAndReportsSuccess) {
    incorporarMeses();
    ui.expectMessage(kSucesso);
    desincorporacao(dm, 1, 2, kPrefeitura);

    EXPECT_EQ(ui.messages.back().kind, TipoIconeMsg::Information);
    for (const auto& t : TabelasSemeadas())
        EXPECT_EQ(ChavesDe(conexao(), t), (std::vector<int>{11, 13, 21, 22, 23, 99})) << t.tabela;
    EXPECT_EQ(dm.EntidadeIncorporacao, 1);
    EXPECT_EQ(dm.MesIncorporacao, "02");
    EXPECT_TRUE(NomesInativos(conexao()).empty());
    EXPECT_EQ(RestricoesDeValor(conexao()), RestricoesDoProduto());
    EXPECT_EQ(trava(1), "28/02/2019"); // the last day of the undone month
    EXPECT_EQ(trava(2), "31/12/2019");
    EXPECT_EQ(db::generatorValue(conexao(), "GEN_DESPES"), 99); // re-aligned after the removal
}

// The year schema as the product has it, without the marker columns.
class DesincorporacaoSemMarcadores : public Desincorporacao {
protected:
    DesincorporacaoSemMarcadores() : Desincorporacao(TestDatabase::yearDatabase()) {}
};

TEST_F(DesincorporacaoSemMarcadores, AMonthHoldingNothingPatchesTheSchemaAndSucceedsMonth13LockingDecember31) {
    const int geracao = base.geracaoTAVO();
    ui.expectMessage(kSucesso);
    desincorporacao(dm, 1, 13, kPrefeitura);

    // Fourteen marked tables with two marker columns each make the 28 added columns.
    EXPECT_EQ(base.geracaoTAVO(), geracao + 28); // the marker columns were added, one reconnect each
    EXPECT_EQ(dm.MesIncorporacao, "13");
    EXPECT_EQ(trava(1), "31/12/2019");
    EXPECT_TRUE(NomesInativos(conexao()).empty());
    EXPECT_EQ(db::generatorValue(conexao(), "GEN_ORDCRE"), 1);
}

struct CasoMesPosterior {
    const char* nome;
    int mes;
    std::vector<int> mesesComEmpenhos;
    std::string mensagem;
};

// Lets test output name a case by its nome instead of dumping its bytes.
void PrintTo(const CasoMesPosterior& caso, std::ostream* os) { *os << caso.nome; }

class DesincorporacaoRecusada : public DesincorporacaoSemMarcadores, public testing::WithParamInterface<CasoMesPosterior> {};

TEST_P(DesincorporacaoRecusada, WhileALaterMonthHoldsCommitmentsNothingChanges) {
    const auto& caso = GetParam();
    // Commitments get fichas 501 upward, one per listed month. In the first case month 2 lies
    // before the undone month 3 and does not block it, while months 4 and 5 make the message ask
    // to undo April to May first.
    int ficha = 500;
    for (int mes : caso.mesesComEmpenhos)
        empenhoValorado(++ficha, 1, mes);
    const int geracao = base.geracaoTAVO();
    // The generation and the inactive names are taken before the run, to show that the refusal
    // patched no schema and disabled nothing.
    const auto inativos = NomesInativos(conexao());

    ui.expectMessage(caso.mensagem);
    desincorporacao(dm, 1, caso.mes, kPrefeitura);

    EXPECT_EQ(ui.messages.back().kind, TipoIconeMsg::Warning);
    EXPECT_EQ(base.geracaoTAVO(), geracao); // no marker column added
    EXPECT_EQ(NomesInativos(conexao()), inativos);
    EXPECT_EQ(trava(1), "31/12/2019");
    // Every seeded commitment is still there.
    EXPECT_EQ(ChavesDe(conexao(), {"DESPES", "PKEMP"}).size(), caso.mesesComEmpenhos.size());
}

INSTANTIATE_TEST_SUITE_P(
    Textos, DesincorporacaoRecusada,
    testing::Values(
        CasoMesPosterior{"FromTheNextMonthToTheLatest", 3, {2, 4, 5},
                         "A Desincorporação não pode ser efetuada porque existem Incorporações do Mês de: \"Maio\" "
                         "para a empresa: 1 - PREFEITURA MUNICIPAL DE SERRA AZUL. \r\n\r\nSOLUÇÃO: Desincorpore do "
                         "mês: \"Abril\" até: \"Maio\""},
        CasoMesPosterior{"TheNextMonthAlone", 3, {4},
                         "A Desincorporação não pode ser efetuada porque existem Incorporações do Mês de: \"Abril\" "
                         "para a empresa: 1 - PREFEITURA MUNICIPAL DE SERRA AZUL. \r\n\r\nSOLUÇÃO: Desincorpore o mês "
                         "de: \"Abril\" "}),
    [](const testing::TestParamInfo<CasoMesPosterior>& info) { return std::string(info.param.nome); });

TEST_F(Desincorporacao, AnErrorLeavesTheMonthWholeTheTriggersOnAndTheLockSet) {
    incorporarMeses();
    // A row the commitments' delete cannot remove.
    conexao().execute("CREATE TABLE BLOQUEIO (PKEMP INTEGER REFERENCES DESPES (PKEMP))");
    // Commitment 12 belongs to the month being undone, so this reference makes its delete fail on
    // the foreign key.
    conexao().execute("INSERT INTO BLOQUEIO (PKEMP) VALUES (12)");
    const auto antes = RetratoDasTabelas(conexao());

    ui.expectMessages(1);
    desincorporacao(dm, 1, 2, kPrefeitura);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, TipoIconeMsg::Error);
    EXPECT_EQ(ui.messages[0].text.rfind(kErro, 0), 0u) << ui.messages[0].text;
    EXPECT_NE(ui.messages[0].text.find("FOREIGN KEY"), std::string::npos) << ui.messages[0].text; // the reason
    EXPECT_EQ(RetratoDasTabelas(conexao()), antes);
    EXPECT_TRUE(NomesInativos(conexao()).empty());
    EXPECT_EQ(RestricoesDeValor(conexao()), RestricoesDoProduto());
    // Even after the failure, the entity stays locked at the last day of February.
    EXPECT_EQ(trava(1), "28/02/2019");
}

// When the database cannot be put back after the error either (the lock date refused both ways),
// the message gives the undo's own error and what the next start does; the mark stays for it.
TEST_F(Desincorporacao, WhenTheRestorationFailsTooTheUndosOwnErrorIsShownWithWhatTheNextStartDoes) {
    incorporarMeses();
    conexao().execute("UPDATE TABEMPRESA SET TRAVA = '2019-01-31' WHERE EMPRESA = 1");
    conexao().execute("CREATE EXCEPTION ERRO_DA_EXECUCAO 'a trava nao pode ser tirada'");
    conexao().execute("CREATE EXCEPTION ERRO_DA_RESTAURACAO 'a trava nao pode ser posta'");
    // The trigger refuses a null lock, which the run hits, and any other change of the date, which
    // the restoration hits, so both of them fail.
    conexao().execute("CREATE TRIGGER TB_TABEMPRESA_FALHA FOR TABEMPRESA BEFORE UPDATE AS BEGIN "
                      "IF (NEW.TRAVA IS NULL) THEN EXCEPTION ERRO_DA_EXECUCAO; "
                      "IF (NEW.TRAVA IS DISTINCT FROM OLD.TRAVA) THEN EXCEPTION ERRO_DA_RESTAURACAO; END");

    ui.expectMessages(1);
    desincorporacao(dm, 1, 2, kPrefeitura);

    ASSERT_EQ(ui.messages.size(), 1u);
    const std::string& texto = ui.messages[0].text;
    EXPECT_EQ(texto.rfind(kErro, 0), 0u) << texto;
    EXPECT_NE(texto.find("a trava nao pode ser tirada"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("a trava nao pode ser posta"), std::string::npos) << texto;
    EXPECT_TRUE(texto.ends_with(std::string("\r\n") + TextoRestauraNoProximoInicio)) << texto;
    EXPECT_TRUE(LeMarca(conexao()).has_value());
}

TEST_F(Desincorporacao, DesincorporarInTheWindowRunsTheUndo) {
    incorporarMeses();
    FormularioFalso form;
    const auto rotinas = RotinasDoMotor(dm);
    FilaImediata fila;
    // The controller gets an immediate queue and the data-folder callback; AguardarTrabalho below
    // waits for the queued undo before the checks.
    ControladorIncorporacao controlador(dm, form, *rotinas, fila, [this] { return ambiente.pastaDados(); });
    form.itens[static_cast<std::size_t>(ListaEscolha::Mes)] = {"01 - Janeiro", "02 - Fevereiro", "03 - Março"};
    form.itens[static_cast<std::size_t>(ListaEscolha::Entidade)] = {kPrefeitura};
    form.itens[static_cast<std::size_t>(ListaEscolha::TipoIncorporacao)] = {
        "Movimento Contábil Diário Razão ( BALANCETE )", "Execução Orçamentária e Extras ( ACOMPANHAMENTO MENSAL )"};
    // Index 2 picks "03 - Março" and index 1 the monthly execution type, so month 3 of entity 1 is
    // undone.
    form.selecionar(ListaEscolha::Mes, 2);
    form.selecionar(ListaEscolha::Entidade, 0);
    form.selecionar(ListaEscolha::TipoIncorporacao, 1);

    // The single scripted answer confirms the question asked before the undo.
    ui.answers = {true};
    ui.expectMessage(kSucesso);
    controlador.btnDesincorporarClick();
    controlador.AguardarTrabalho();
    // Only month 3's rows go; order 12, which leaves when February is undone, stays.
    EXPECT_EQ(ChavesDe(conexao(), {"ORDPAG", "ORDPG"}), (std::vector<int>{11, 12, 21, 22, 23, 99}));
    EXPECT_EQ(trava(1), "31/03/2019");
}

TEST(DataDaTrava, TheLastDayOfTheMonthWithoutLeadingZerosDecemberFor13) {
    struct Caso {
        int mes, ano;
        const char* data;
    };
    // February follows leap years (29 in 2020), month 13 maps to December of the given year, and
    // day and month carry no leading zero.
    for (const Caso& caso : {Caso{2, 2019, "28/2/2019"}, Caso{2, 2020, "29/2/2020"}, Caso{3, 2019, "31/3/2019"},
                             Caso{12, 2019, "31/12/2019"}, Caso{13, 2018, "31/12/2018"}, Caso{1, 2019, "31/1/2019"}})
        EXPECT_EQ(DataDaTrava(caso.mes, caso.ano), caso.data) << caso.mes << "/" << caso.ano;
}

} // namespace
} // namespace tce::test
