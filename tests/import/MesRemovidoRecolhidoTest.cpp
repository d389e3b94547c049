// A removal of a month that was committed (an undo, or a run that replaced the month's earlier
// run) leaves the removed rows on the pages as deleted records until a reader meets them, and that
// reader pays for their collection: the window's next later-month check. The undo and the run
// have them collected beside the window once they end, which the program's disconnect waits for:
// the pages then hold only the rows that stand.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "db/ServiceManager.h"
#include "db/Statement.h"
#include "engine/desincorporacao/Desincorporacao.h"
#include "generator/GeradorExecucao.h"
#include "support/AmbienteExecucao.h"
#include "support/LinhasEmMassa.h"
#include "support/SobrasDeTransacao.h"
#include "support/TestDatabase.h"

namespace tce::test {
namespace {

constexpr int Ano = 2019;
constexpr int Junho = 6;
constexpr int TransferenciasDeJunho = 20000;

struct Remocao {
    const char* nome;
    std::function<void(AmbienteExecucao&)> executar;
};

const Remocao Remocoes[] = {
    {"Undo",
     [](AmbienteExecucao& amb) {
         amb.ui.expectMessage("Desincorporação realizada com sucesso!");
         desincorporacao(amb.dm, 1, Junho, "1 - PREFEITURA");
     }},
    {"RunAgain",
     [](AmbienteExecucao& amb) { EXPECT_EQ(amb.incorporar(Junho), ResultadoIncorporacao::Concluida); }},
};

class MesRemovido : public testing::TestWithParam<Remocao> {};

TEST_P(MesRemovido, LeavesNoDeletedRecordOnThePagesForTheNextReader) {
    AmbienteExecucao amb(Ano);
    amb.escreverMes(mesExecucao(Ano, Junho));
    ASSERT_EQ(amb.incorporar(Junho), ResultadoIncorporacao::Concluida);
    // Many more June rows in a table the removal empties of them.
    InsereLinhasNumeradas(amb.conexao(), TransferenciasDeJunho,
                          "INSERT INTO TRANSFERENCIA (NTRANSF, VALOR, NOME, EMPRESA_INCORP, MES_INCORP) "
                          "VALUES (:I, 1, 'ANTIGA', 1, '06')");
    amb.base.desconectar();
    const db::ConnectionParams base = embeddedParams(amb.arquivoAno());
    db::ServiceManager(testClient(), base).sweep(); // no garbage of the set-up left for the work

    GetParam().executar(amb);
    amb.base.desconectar();

    // Read from the pages before any reader of the table could collect what stays.
    const std::int64_t nasPaginas = VersoesDasTabelas(base, {"TRANSFERENCIA"}).at("TRANSFERENCIA").registros;
    db::Attachment conexao(testClient(), base);
    const std::int64_t vigentes =
        db::Statement(conexao, "SELECT COUNT(*) FROM TRANSFERENCIA").executeReturning().value().at(0).asInteger();
    EXPECT_LT(vigentes, TransferenciasDeJunho);
    EXPECT_EQ(nasPaginas, vigentes);
}

INSTANTIATE_TEST_SUITE_P(Remocoes, MesRemovido, testing::ValuesIn(Remocoes),
                         [](const testing::TestParamInfo<Remocao>& info) { return std::string(info.param.nome); });

} // namespace
} // namespace tce::test
