// A run reads, of the commitments, liquidations and parcels of earlier months, those of the
// commitment numbers its files name, a hundred at a time, and of the paid orders those of the
// order numbers its cancellations name. On a year database that filled after
// its indexes were made (the indexes of a new year are made on empty tables, and the server keeps
// the selectivity it computed then), these reads must still find their rows through indexes and
// sort the few rows found: a walk over a whole table or key index per read makes a month late in
// the year cost as many times more as the year holds months.
#include <gtest/gtest.h>

#include <string>

#include "db/Transaction.h"
#include "generator/GeradorExecucao.h"
#include "import/execucao/consultas/ConjuntosExecucao.h"
#include "engine/preparacao/PatchEsquema.h"
#include "support/AmbienteExecucao.h"

namespace tce::test {
namespace {

using execucao::ConjuntosExecucao;

// The plans of the reads by key of a run of `mes`: none walks a table or a key index whole.
void EsperarLeiturasPorIndice(AmbienteExecucao& amb, const std::string& mes) {
    db::Transaction transacao(amb.conexao());
    ConjuntosExecucao conjuntos;
    conjuntos.AbrirParaExecucao(amb.conexao(), transacao, 1, 2019, mes);
    const std::string numeros = conjuntos.qLocaliza2->planoDaLeituraDeChaves();
    EXPECT_NE(numeros.find(std::string("IX_DESPES_NEMPG")), std::string::npos) << numeros;
    for (ConjuntoConsulta* conjunto : {conjuntos.qLocaliza2.get(), conjuntos.qLocaliza3.get(), conjuntos.qLocaliza4.get(),
                                       conjuntos.qLocaliza8.get()}) {
        const std::string plano = conjunto->planoDaLeituraDeChaves();
        EXPECT_EQ(plano.find("NATURAL"), std::string::npos) << plano;
        EXPECT_EQ(plano.find(" ORDER "), std::string::npos) << plano; // no walk along a key index
    }
}

TEST(LeituraPorChave, TheReadsGoThroughIndexesInAYearThatFilledAfterItsIndexesWereMade) {
    constexpr int Empenhos = 1500;
    AmbienteExecucao amb(mesExecucaoDeTamanho(2019, 1, Empenhos));
    amb.ui.allowMessages(true);
    // January makes the indexes on the empty tables and fills them; February's run starts on
    // January's rows, as March's on both months'.
    for (int mes = 1; mes <= 2; ++mes) {
        amb.escreverMes(mesExecucaoDeTamanho(2019, mes, Empenhos));
        ASSERT_EQ(amb.incorporar(mes), ResultadoIncorporacao::Concluida) << mes;
    }
    EsperarLeiturasPorIndice(amb, "03");
}

} // namespace
} // namespace tce::test
