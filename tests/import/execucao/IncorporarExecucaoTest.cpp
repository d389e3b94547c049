// The frame of an execution run (Incorporar with the execution kind) on a real year database:
// the database made ready and put back, the lock date, a missing file, and errors inside the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ConversionError.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "engine/IncorporacaoCancelada.h"
#include "engine/MesMantido.h"
#include "engine/usocompartilhado/MarcaDeExecucao.h"
#include "generator/GeradorExecucao.h"
#include "import/execucao/DriverExecucao.h"
#include "import/execucao/importadores/Importacao.h"
#include "import/execucao/registro/Registro.h"
#include "import/execucao/registro/RegrasRegistro.h"
#include "support/AmbienteExecucao.h"

namespace tce::test {
namespace {

using execucao::Importacao;
using execucao::Registro;
using execucao::TipoRegistroExecucao;

const std::string TextoErro = "Houve erros na incorporação! Entrar em Contato com suporte!\r\n";
const std::string MesMantido = "\r\nO mês foi mantido como estava antes da incorporação.";

// The triggers the year schema creates inactive; a run switches them on with the others.
const std::vector<std::string> CriadosInativos = {"TI_DESCSUB_DESCO", "TI_TRANSFENTIDADE", "TU_DESCSUB",
                                                  "TU_DESCSUB_DESCO", "TU_TRANSFENTIDADE"};

// The year's table with one record type's importer replaced.
std::vector<TipoRegistroExecucao> TabelaCom(std::string_view arquivo, std::string_view tipo,
                                            execucao::Importador importador) {
    std::vector<TipoRegistroExecucao> tabela;
    for (TipoRegistroExecucao t : execucao::TiposRegistroExecucao()) {
        t.importador = t.arquivo == arquivo && t.tipo == tipo ? importador : nullptr;
        t.colunas2018 = t.colunas2019 = 1;
        tabela.push_back(t);
    }
    return tabela;
}

TEST(IncorporarExecucao, AMonthOnTheProductsSchemaPatchesItAndLeavesTheDatabaseInItsNormalState) {
    AmbienteExecucao amb(2019, AmbienteExecucao::Marcadores::Ausentes);
    amb.escreverArquivos({});
    ASSERT_EQ(amb.gatilhosInativos(), CriadosInativos);
    const int geracao = amb.base.geracaoTAVO();

    EXPECT_EQ(amb.incorporar(2), ResultadoIncorporacao::Concluida);
    EXPECT_EQ(amb.base.geracaoTAVO(), geracao + 28); // the 28 marker columns, one reconnect each
    EXPECT_TRUE(amb.temColuna("TRANSFERENCIA", "EMPRESA_INCORP"));
    EXPECT_TRUE(amb.gatilhosInativos().empty());
    EXPECT_EQ(amb.trava(), "28/02/2019");
    EXPECT_EQ(amb.incorporado(), "S");
    EXPECT_EQ(amb.trava(2), ""); // the other entity is left alone
    EXPECT_EQ(amb.incorporado(2), "N");
    EXPECT_EQ(amb.dm.MesIncorporacao, "02");
    EXPECT_EQ(amb.dm.EntidadeIncorporacao, 1);
    EXPECT_TRUE(amb.ui.messages.empty());
}

TEST(IncorporarExecucao, Month13LocksTheEntityOnDecember31) {
    AmbienteExecucao amb(2018);
    amb.escreverArquivos({});
    EXPECT_EQ(amb.incorporar(13), ResultadoIncorporacao::Concluida);
    EXPECT_EQ(amb.trava(), "31/12/2018");
    EXPECT_EQ(amb.dm.MesIncorporacao, "13");
}

TEST(IncorporarExecucao, AMissingFileIsNamedAndNothingInTheDatabaseChanges) {
    AmbienteExecucao amb(2019, AmbienteExecucao::Marcadores::Ausentes);
    amb.escreverArquivos({});
    amb.removerArquivo("OBELAC.CSV");
    amb.removerArquivo("AOB.CSV");
    amb.conexao().execute("UPDATE TABEMPRESA SET TRAVA = '2019-01-31' WHERE EMPRESA = 1");
    const int geracao = amb.base.geracaoTAVO();

    amb.ui.expectMessage("Não foi possível encontrar o arquivo: \r\r\"" + amb.pastaPlanilhas() +
                         "AOB.CSV\" \r\rVerifique se o arquivo existe na pasta informada e as permissões de acesso da "
                         "pasta e do arquivo. E execute o sistema como \"Administrador\"!");
    EXPECT_EQ(amb.incorporar(6), ResultadoIncorporacao::Falhou);
    EXPECT_EQ(amb.ui.messages.at(0).kind, TipoIconeMsg::Error);
    EXPECT_EQ(amb.base.geracaoTAVO(), geracao);
    EXPECT_FALSE(amb.temColuna("DESPES", "MES_INCORP"));
    EXPECT_EQ(amb.gatilhosInativos(), CriadosInativos);
    EXPECT_EQ(amb.trava(), "31/01/2019");
    EXPECT_EQ(amb.incorporado(), "N");
}

TEST(IncorporarExecucao, FileNamesAreFoundIgnoringLetterCase) {
    AmbienteExecucao amb(2019);
    amb.escreverArquivos({});
    amb.removerArquivo("REC.CSV");
    amb.escreverArquivo("rec.csv", {});
    EXPECT_EQ(amb.incorporar(6), ResultadoIncorporacao::Concluida);
    EXPECT_TRUE(amb.ui.messages.empty());
}

// ---- Errors inside the run ----

// An importer that writes a commitment in a transaction of its own and fails before committing.
void EscreveEFalha(Importacao& importacao, const Registro& registro) {
    db::Transaction transacao(importacao.conexao);
    importacao.conexao.execute(transacao, "INSERT INTO DESPES (PKEMP, VADEM) VALUES (900, 1)");
    execucao::Numero(registro[1]); // "abc": not a number
}

void InstrucaoRecusada(Importacao& importacao, const Registro&) {
    importacao.conexao.execute("INSERT INTO DESPES (PKEMP) VALUES (NULL)");
}

TEST(IncorporarExecucao, AConversionErrorRollsBackSwitchesTheTriggersOnSetsTheLockAndIsShownWithItsPlace) {
    AmbienteExecucao amb(2019);
    const auto tabela = TabelaCom("LQD.CSV", "11", EscreveEFalha);
    amb.driver().definirTiposRegistro(tabela);
    amb.escreverArquivos({{"LQD.CSV", {"10;1", "11;abc"}}});

    amb.ui.expectMessage(TextoErro + "'abc' is not a valid integer value\r\rArquivo: LQD.CSV\rLinha: 2" + MesMantido);
    EXPECT_EQ(amb.incorporar(6), ResultadoIncorporacao::Falhou);
    EXPECT_EQ(amb.ui.messages.at(0).kind, TipoIconeMsg::Error);
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM DESPES"), 0); // the open transaction rolled back
    EXPECT_TRUE(amb.gatilhosInativos().empty());
    EXPECT_EQ(amb.trava(), "30/06/2019");
    EXPECT_EQ(amb.incorporado(), "S");
    // The placeholder creditor was inserted in the month's transaction: it went with the rollback.
    EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM DESFOR WHERE CODIF = 0"), 0);
}

TEST(IncorporarExecucao, ADatabaseErrorInsideTheRunIsShownWithTheDatabasesReason) {
    AmbienteExecucao amb(2018);
    const auto tabela = TabelaCom("REC.CSV", "10", InstrucaoRecusada);
    amb.driver().definirTiposRegistro(tabela);
    amb.escreverArquivos({{"REC.CSV", {"10;1"}}});

    amb.ui.expectMessages(1);
    EXPECT_EQ(amb.incorporar(4), ResultadoIncorporacao::Falhou);
    ASSERT_EQ(amb.ui.messages.size(), 1u);
    EXPECT_TRUE(amb.ui.messages[0].text.starts_with(TextoErro)) << amb.ui.messages[0].text;
    EXPECT_NE(amb.ui.messages[0].text.find("PKEMP"), std::string::npos) << amb.ui.messages[0].text;
    EXPECT_TRUE(amb.gatilhosInativos().empty());
    EXPECT_EQ(amb.trava(), "30/04/2018");
}

// An error while the database is made ready (here the lock date cannot be cleared) goes on to the
// global handler, but the triggers are switched on and the lock date set first.
TEST(IncorporarExecucao, AnErrorWhileTheDatabaseIsMadeReadyLeavesNoTriggerOffAndTheLockSet) {
    AmbienteExecucao amb(2019, AmbienteExecucao::Marcadores::NoTemplate,
                         "CREATE EXCEPTION TRAVA_OBRIGATORIA 'a trava não pode ficar vazia';\n"
                         "SET TERM ^ ;\n"
                         "CREATE TRIGGER TB_TABEMPRESA_TRAVA FOR TABEMPRESA BEFORE UPDATE AS BEGIN "
                         "IF (NEW.TRAVA IS NULL AND OLD.TRAVA IS NOT NULL) THEN EXCEPTION TRAVA_OBRIGATORIA; END^\n"
                         "SET TERM ; ^\n"
                         "UPDATE TABEMPRESA SET TRAVA = '2019-01-31' WHERE EMPRESA = 1;\n");
    amb.escreverArquivos({});
    EXPECT_THROW(amb.incorporar(6), db::DbError);
    EXPECT_TRUE(amb.gatilhosInativos().empty());
    EXPECT_EQ(amb.trava(), "30/06/2019");
}

// "Cancelar" while the database is made ready, before the run's mark is written: the run ends
// there, said once, and nothing the run never switched is put back: the triggers the schema keeps
// inactive, the generators other workstations moved on, an earlier lock date.
TEST(IncorporarExecucao, ACancelBeforeTheMarkEndsTheRunOnceRestoringNothing) {
    AmbienteExecucao amb(2019);
    amb.escreverArquivos({});
    amb.conexao().execute("UPDATE TABEMPRESA SET TRAVA = '2019-03-31' WHERE EMPRESA = 1");
    const std::int64_t genDespes = amb.contar("SELECT GEN_ID(GEN_DESPES, 1000) FROM RDB$DATABASE");
    amb.ui.onSetLabel = [&](ProgressLabel rotulo, const std::string& texto) {
        if (rotulo == ProgressLabel::Info && texto.starts_with("Preparando o banco de dados"))
            amb.dm.PedirCancelamento();
    };
    amb.dm.cancelamento().Abrir(); // as the window opens it for a run

    EXPECT_EQ(amb.incorporar(6), ResultadoIncorporacao::Cancelada);
    EXPECT_EQ(amb.gatilhosInativos(), CriadosInativos);
    EXPECT_EQ(amb.trava(), "31/03/2019");
    EXPECT_EQ(amb.contar("SELECT GEN_ID(GEN_DESPES, 0) FROM RDB$DATABASE"), genDespes);
    EXPECT_FALSE(LeMarca(amb.conexao()).has_value());
    int canceladas = 0;
    for (const auto& [rotulo, texto] : amb.ui.labels)
        canceladas += rotulo == ProgressLabel::Info && texto == TextoIncorporacaoCancelada ? 1 : 0;
    EXPECT_EQ(canceladas, 1);
    EXPECT_TRUE(amb.ui.messages.empty());
}

// When the database cannot be put back after an error while it is made ready (here the lock date
// cannot be set again either), the error shown is the run's own, followed by what the next start
// does; the mark stays for it.
TEST(IncorporarExecucao, WhenTheRestorationFailsTooTheRunsOwnErrorIsShownWithWhatTheNextStartDoes) {
    AmbienteExecucao amb(2019, AmbienteExecucao::Marcadores::NoTemplate,
                         "CREATE EXCEPTION ERRO_DA_EXECUCAO 'a entidade nao pode ser marcada';\n"
                         "CREATE EXCEPTION ERRO_DA_RESTAURACAO 'a trava nao pode ser mudada';\n"
                         "UPDATE TABEMPRESA SET INCORPORADO = 'N', TRAVA = '2019-01-31' WHERE EMPRESA = 1;\n"
                         "SET TERM ^ ;\n"
                         "CREATE TRIGGER TB_TABEMPRESA_FALHA FOR TABEMPRESA BEFORE UPDATE AS BEGIN "
                         "IF (NEW.INCORPORADO IS DISTINCT FROM OLD.INCORPORADO) THEN EXCEPTION ERRO_DA_EXECUCAO; "
                         "IF (NEW.TRAVA IS DISTINCT FROM OLD.TRAVA) THEN EXCEPTION ERRO_DA_RESTAURACAO; END^\n"
                         "SET TERM ; ^\n");
    amb.escreverArquivos({});
    try {
        amb.incorporar(6);
        ADD_FAILURE() << "the run did not fail";
    } catch (const db::DbError& erro) {
        const std::string texto = erro.what();
        EXPECT_NE(texto.find("a entidade nao pode ser marcada"), std::string::npos) << texto;
        EXPECT_EQ(texto.find("a trava nao pode ser mudada"), std::string::npos) << texto;
        EXPECT_TRUE(texto.ends_with(std::string("\r\n") + TextoRestauraNoProximoInicio)) << texto;
    }
    EXPECT_TRUE(LeMarca(amb.conexao()).has_value());
}

} // namespace
} // namespace tce::test
