// The four transactions that write much (an execution month, an undo, a trial balance, an
// apportionment) ended uncommitted by a cancel, a refused row or an error: each leaves the
// database with no dead transaction holding the oldest interesting one back, and the pages of
// its tables holding exactly what they held before, no record version of it left behind.
//
// Each case first puts many rows of the month into a table its transaction removes, so that the
// transaction writes more than Firebird keeps in a transaction's own undo log: Firebird's own
// rollback would leave it dead, its versions in the tables.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/DbError.h"
#include "db/ServiceManager.h"
#include "db/Transaction.h"
#include "db/Statement.h"
#include "engine/DesfazMes.h"
#include "engine/IncorporacaoCancelada.h"
#include "engine/MesMantido.h"
#include "engine/consultas/TabelasMarcadas.h"
#include "engine/desincorporacao/Desincorporacao.h"
#include "engine/rateio/RateioGeral.h"
#include "generator/GeradorBalancete.h"
#include "generator/GeradorExecucao.h"
#include "support/AmbienteExecucao.h"
#include "support/EstornoComFonteInvalida.h"
#include "support/LinhasEmMassa.h"
#include "support/SobrasDeTransacao.h"
#include "support/TestDatabase.h"
#include "support/ValorDaConsulta.h"

namespace tce::test {
namespace {

constexpr int Ano = 2019;
constexpr int Junho = 6;
constexpr int Fevereiro = 2;
constexpr int LinhasDoMes = 150000;

// `LinhasDoMes` rows inserted by `insere`, a statement that takes the row's number as :I.
void SemearMuitas(db::Attachment& conexao, const std::string& insere) {
    InsereLinhasNumeradas(conexao, LinhasDoMes, insere);
}

// June completed once, then many more of its rows in TRANSFERENCIA: a re-run or an undo removes them.
void JunhoIncorporado(AmbienteExecucao& amb) {
    amb.escreverMes(mesExecucao(Ano, Junho));
    ASSERT_EQ(amb.incorporar(Junho), ResultadoIncorporacao::Concluida);
    SemearMuitas(amb.conexao(), "INSERT INTO TRANSFERENCIA (NTRANSF, VALOR, NOME, EMPRESA_INCORP, MES_INCORP) "
                                "VALUES (:I, 1, 'ANTIGA', 1, '06')");
}

// "Cancelar" pressed, as in the window, when the label first shows a text beginning with `inicio`;
// the cancel's end dialog comes.
void CancelarAoMostrar(AmbienteExecucao& amb, std::string inicio) {
    amb.ui.expectMessage(TextoFimCancelado());
    amb.dm.cancelamento().Abrir();
    amb.ui.onSetLabel = [&amb, inicio](ProgressLabel rotulo, const std::string& texto) {
        if (rotulo == ProgressLabel::Info && texto.starts_with(inicio))
            amb.dm.PedirCancelamento();
    };
}

ResultadoIncorporacao Balancete(AmbienteExecucao& amb) {
    amb.dm.CancelarInc = false;
    return amb.dm.Incorporar(amb.parametrosDoMes(TipoIncorporacao::Balancete, Fevereiro, Ano - 1));
}

// February's trial balance: many earlier rows of the month, which its save removes, and a file.
void BalanceteDeFevereiro(AmbienteExecucao& amb, const std::string& conta) {
    SemearMuitas(amb.conexao(), "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE) "
                                "VALUES (:I, 1, 'ANTIGA', '2019-02-28', 1, 0, 4)");
    amb.escreverArquivo("BALANCETE.CSV", {textoLinha(LinhaBalancete("10", "111", movimento("1,00", "0"))),
                                          textoLinha(LinhaBalancete("10", conta, movimento("2,00", "0")))});
}

struct Caso {
    const char* nome;
    // The tables the transaction writes.
    std::vector<std::string> tabelas;
    // The database as the transaction finds it, and what makes it end uncommitted.
    std::function<void(AmbienteExecucao&)> preparar;
    // The work, its transaction ended uncommitted.
    std::function<void(AmbienteExecucao&)> executar;
    // Whether the label said the month's writing was being undone, over a busy bar.
    bool mostraDesfazendo = true;
};

std::vector<std::string> Marcadas() { return {TabelasMarcadas.begin(), TabelasMarcadas.end()}; }

const Caso Casos[] = {
    {"RunCancelled", Marcadas(),
     [](AmbienteExecucao& amb) {
         JunhoIncorporado(amb);
         CancelarAoMostrar(amb, "Arquivo Atual: OPS.CSV");
     },
     [](AmbienteExecucao& amb) {
         // The end's dialog does not wait for the undo: when it comes, the month's transaction still
         // holds the rows it removed, and another connection already sees June as it was.
         std::optional<std::int64_t> antigas;
         std::optional<bool> retidas;
         amb.ui.onShowMessage = [&](const std::string&) {
             db::Attachment outra(testClient(), embeddedParams(amb.arquivoAno()));
             antigas = ValorDaConsulta(outra, "SELECT COUNT(*) FROM TRANSFERENCIA WHERE NOME = 'ANTIGA'");
             db::Transaction toque(outra);
             try {
                 outra.execute(toque, "UPDATE TRANSFERENCIA SET NOME = NOME WHERE NOME = 'ANTIGA' ROWS 1");
                 retidas = false;
             } catch (const db::DbError&) {
                 retidas = true; // a conflict with the month's transaction
             }
         };
         EXPECT_EQ(amb.incorporar(Junho), ResultadoIncorporacao::Cancelada);
         EXPECT_EQ(amb.ui.infoLabel, TextoIncorporacaoCancelada);
         EXPECT_EQ(retidas, true) << "the dialog came before the undo";
         EXPECT_EQ(antigas, LinhasDoMes);
     }},
    {"RunCancelledInTheRemoval", Marcadas(),
     [](AmbienteExecucao& amb) {
         JunhoIncorporado(amb);
         // The removal of the earlier run is the first thing the month's transaction does.
         CancelarAoMostrar(amb, "Arquivo Atual: ORGAO.CSV");
     },
     [](AmbienteExecucao& amb) { EXPECT_EQ(amb.incorporar(Junho), ResultadoIncorporacao::Cancelada); }},
    {"RunWithARefusedRow", Marcadas(),
     [](AmbienteExecucao& amb) {
         JunhoIncorporado(amb);
         amb.conexao().execute("ALTER TABLE RECEIT ADD CONSTRAINT CK_RECEIT_TESTE CHECK (VAREC <= 1000)");
         amb.ui.allowMessages(true);
     },
     [](AmbienteExecucao& amb) { EXPECT_EQ(amb.incorporar(Junho), ResultadoIncorporacao::Falhou); }},
    {"RunWithAConversionError", Marcadas(),
     [](AmbienteExecucao& amb) {
         JunhoIncorporado(amb);
         MesExecucao mes = mesExecucao(Ano, Junho);
         EstornoComFonteInvalida(mes);
         amb.escreverMes(mes);
         amb.ui.allowMessages(true);
     },
     [](AmbienteExecucao& amb) {
         EXPECT_EQ(amb.incorporar(Junho), ResultadoIncorporacao::Falhou);
         ASSERT_EQ(amb.ui.messages.size(), 1u);
         EXPECT_NE(amb.ui.messages[0].text.find("ARC.CSV"), std::string::npos) << amb.ui.messages[0].text;
     }},
    {"UndoWithARefusedRow", Marcadas(),
     [](AmbienteExecucao& amb) {
         JunhoIncorporado(amb);
         // A row the commitments' delete cannot remove, after the transfers are gone.
         amb.conexao().execute("CREATE TABLE BLOQUEIO (PKEMP INTEGER REFERENCES DESPES (PKEMP))");
         amb.conexao().execute("INSERT INTO BLOQUEIO SELECT FIRST 1 PKEMP FROM DESPES WHERE MES_INCORP = '06'");
         amb.ui.expectMessages(1);
     },
     [](AmbienteExecucao& amb) {
         desincorporacao(amb.dm, 1, Junho, "1 - PREFEITURA");
         ASSERT_EQ(amb.ui.messages.size(), 1u);
         EXPECT_NE(amb.ui.messages[0].text.find("FOREIGN KEY"), std::string::npos) << amb.ui.messages[0].text;
     },
     false},
    {"ApportionmentWithARefusedRow", {"RATEIO_PAGAMENTO", "ORDPAG"},
     [](AmbienteExecucao& amb) {
         JunhoIncorporado(amb);
         SemearMuitas(amb.conexao(), "INSERT INTO RATEIO_PAGAMENTO (ID, ITEM, ORDPG, VALOR, CHEQN, DTLAN, EMPRESA) "
                                     "VALUES (:I, 1, 999, 1, 'ANTERIOR', '2019-06-10', 1)");
         // A cheque that pays a June order: the order gets rows, which the database refuses.
         amb.conexao().execute("INSERT INTO CHEQORD (CHEQORD, ORDPG, CONTA, DTLAN, CHEQN, VALOR, COMP) "
                               "SELECT FIRST 1 9000001, ORDPG, 'CX-1', DTPAG, 'CH-1', 1, 'S' FROM ORDPAG "
                               "WHERE COMP = 'S' AND DTPAG >= '2019-06-01'");
         amb.conexao().execute("ALTER TABLE RATEIO_PAGAMENTO ADD CONSTRAINT CK_RATEIO_TESTE CHECK (ID < 0)");
         amb.ui.expectMessages(1);
     },
     [](AmbienteExecucao& amb) {
         RATEIO_GERAL(amb.dm, "01.06.2019", "30.06.2019");
         ASSERT_EQ(amb.ui.messages.size(), 1u);
         EXPECT_NE(amb.ui.messages[0].text.find("CK_RATEIO_TESTE"), std::string::npos) << amb.ui.messages[0].text;
     },
     false},
    {"TrialBalanceCancelled", {"CONDIA_TCE"},
     [](AmbienteExecucao& amb) {
         BalanceteDeFevereiro(amb, "112");
         CancelarAoMostrar(amb, "Gravando no banco de dados");
     },
     [](AmbienteExecucao& amb) {
         EXPECT_EQ(Balancete(amb), ResultadoIncorporacao::Cancelada);
         EXPECT_EQ(amb.ui.infoLabel, TextoIncorporacaoCancelada);
     }},
    {"TrialBalanceWithAnError", {"CONDIA_TCE"},
     [](AmbienteExecucao& amb) {
         BalanceteDeFevereiro(amb, "112");
         // An error while the rows are saved, after the month's earlier rows were removed (once:
         // the undo's labels that follow pass).
         amb.ui.onSetLabel = [&amb, gravando = false, falhou = false](ProgressLabel rotulo,
                                                                      const std::string& texto) mutable {
             gravando = gravando || (rotulo == ProgressLabel::Info && texto.starts_with("Gravando no banco de dados"));
             if (gravando && !falhou && rotulo == ProgressLabel::Qtd && !texto.starts_with("0 de")) {
                 falhou = true;
                 throw std::runtime_error("falha no meio da gravação");
             }
         };
     },
     [](AmbienteExecucao& amb) { EXPECT_THROW(Balancete(amb), std::runtime_error); }},
    {"TrialBalanceWithARefusedRow", {"CONDIA_TCE"},
     [](AmbienteExecucao& amb) {
         BalanceteDeFevereiro(amb, std::string(25, '1')); // BALCO holds 20 characters
         amb.ui.expectMessages(1);
     },
     [](AmbienteExecucao& amb) { EXPECT_EQ(Balancete(amb), ResultadoIncorporacao::Falhou); }},
};

class TransacaoDesfeita : public testing::TestWithParam<Caso> {};

TEST_P(TransacaoDesfeita, LeavesNoDeadTransactionAndNoRecordVersionBehind) {
    const Caso& caso = GetParam();
    AmbienteExecucao amb(Ano);
    caso.preparar(amb);
    const auto preparar = amb.ui.onSetLabel;
    bool desfazendoSobreBarraOcupada = false;
    amb.ui.onSetLabel = [&](ProgressLabel rotulo, const std::string& texto) {
        if (rotulo == ProgressLabel::Info && texto == TextoDesfazendoMes)
            desfazendoSobreBarraOcupada = amb.ui.maximum == 0;
        if (preparar)
            preparar(rotulo, texto);
    };
    amb.base.desconectar();
    const SobrasDeTransacao sobras(embeddedParams(amb.arquivoAno()), caso.tabelas);

    caso.executar(amb);
    amb.base.desconectar();

    EXPECT_EQ(sobras.deixadas(), "");
    if (caso.mostraDesfazendo) {
        EXPECT_TRUE(desfazendoSobreBarraOcupada);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, TransacaoDesfeita, testing::ValuesIn(Casos),
                         [](const testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

} // namespace
} // namespace tce::test
