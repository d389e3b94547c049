#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/usocompartilhado/ContadorDeContas.h"

namespace tce {

namespace db { class Attachment; class Transaction; }

// The highest keys stored (all entities), each table read once; an empty table, or no row that
// meets a condition, counts 0.
struct MaioresChaves {
    std::int64_t pkemp = 0;               // MAX(DESPES.PKEMP): GEN_DESPES and GEN_DESSUB
    std::int64_t nempg = 0;               // MAX(DESPES.NEMPG), every commitment
    std::int64_t empenhoOrcamentario = 0; // highest NEMPG of non-'EX' commitments dated in the exercise year
    std::int64_t empenhoExtra = 0;        // highest NEMPG of 'EX' commitments of fichas '9___' dated in it
    std::int64_t ordpg = 0;               // MAX(ORDPAG.ORDPG): GEN_ORDPAG and the counter's orders
    std::int64_t cheqord = 0;             // MAX(CHEQORD.CHEQORD)
    std::int64_t ordcre = 0;              // MAX(ORDCRE.ORDCRE) + 1
    std::int64_t reg = 0;                 // MAX(ORDCAI.REG)
    std::int64_t nlanc = 0;               // MAX(RECEIT.NLANC)
    std::int64_t codigoTipoExtra = 0;     // MAX(TIPO_EXTRA.CODIGO)
    std::int64_t ntransf = 0;             // MAX(TRANSFERENCIA.NTRANSF)
    std::int64_t contad = 0;              // MAX(DESCON_DETALHE.CONTAD)
};

// The rows of one execution run: its entity and month ("01".."13") in the marker columns.
struct ExecucaoMarcada {
    int entidade;
    std::string mes;
};

// Re-aligns the product's key generators and its counter row GEN_ID_CONTAS with the highest keys
// stored (MaioresChaves), so that the product's own later inserts continue above every row the
// program wrote. In this order:
//   GEN_DESPES and GEN_DESSUB   at MAX(DESPES.PKEMP)
//   GEN_ORDPAG                  at MAX(ORDPAG.ORDPG)
//   GEN_CHEQORD                 at MAX(CHEQORD.CHEQORD)
//   GEN_ORDCRE                  at MAX(ORDCRE.ORDCRE) + 1
//   GEN_ORDCAI                  at MAX(ORDCAI.REG)
//   GEN_RECEIT                  at MAX(RECEIT.NLANC)
//   GEN_ID_CONTAS               one row (NEMPG, ORDPG, NEMPGEX, NEMPGRE, ORDPGPK) =
//                               (highest NEMPG of non-'EX' commitments dated in `exercicio`,
//                                MAX(ORDPAG.ORDPG), highest NEMPG of 'EX' commitments of fichas
//                                '9___' dated in `exercicio`, NEMPGRE as the row holds it (0 in
//                                a row made), MAX(ORDPAG.ORDPG))
//   GEN_TIPO_EXTRA_ID           at MAX(TIPO_EXTRA.CODIGO)
//   GEN_TRANSFERENCIA           at MAX(TRANSFERENCIA.NTRANSF)
//   GEN_DESCON_DETALHE          at MAX(DESCON_DETALHE.CONTAD)
// A generator at n gives n + 1 as its next value, so each lies above the stored keys (GEN_ORDCRE
// two above).
//
// Other workstations take keys from these generators and numbers from the counter row while a run
// goes on, so what they see only moves up: a generator is moved to its key with GEN_ID, never
// restarted below its value, and the counter row keeps, column by column, the higher of what it
// holds and the key (its NEMPGRE as it is, 0 in a new row). Each generator moves at once (GEN_ID
// belongs to no transaction); the counter row is moved in a short transaction of its own
// (ContadorDeContas.h), which waits for a workstation that holds the row at most as long as
// `espera` says. A failing statement throws db::DbError at once; the statements before it stay.
//
// The upward forms return whether the counter row was moved up: false when another workstation
// held it for the whole wait (the generators are moved all the same); the next run, or the
// program's next start (AjustaContador), moves it up then.

// The generators that the re-alignments below move, in their order.
std::vector<std::string_view> GeradoresRealinhados();
// The tables whose highest keys the re-alignments read (MaioresChaves), in their order.
std::vector<std::string_view> TabelasDasMaioresChaves();

// Upwards, with the highest keys as committed (the undo, once its removals are done).
bool AjustaGeradores(db::Attachment& conexao, int exercicio, const EsperaPeloContador& espera = {});
// Upwards, with the highest keys as `transacao` (a transaction of `conexao`) sees them, such as an
// execution run's after it removed the month's earlier run; returns those keys, from which the
// run's own key counters start (so that a run again gives the keys of the first).
MaioresChaves AjustaGeradores(db::Attachment& conexao, db::Transaction& transacao, int exercicio,
                              const EsperaPeloContador& espera = {});

// Upwards after an execution run, inside its transaction, before it is committed: the highest keys
// are those of `antes` (what the transaction's AjustaGeradores returned before the run wrote) or
// of the run's own rows, found by their markers through the marker index, whichever is higher; no
// table is read whole. What other connections took meanwhile the generators hold already.
bool AjustaGeradoresAposExecucao(db::Attachment& conexao, db::Transaction& transacao, int exercicio,
                                 const MaioresChaves& antes, const ExecucaoMarcada& execucao,
                                 const EsperaPeloContador& espera = {});

// The counter row alone moved up to the highest keys as committed, without waiting (the program's
// start); a table without a row is left to the next run. False when another workstation holds the
// row now.
bool AjustaContador(db::Attachment& conexao, int exercicio);

// Back to the highest keys as committed, each generator restarted (ALTER SEQUENCE ... RESTART) and
// the counter row rewritten with them: after a run rolled back, or at the repair of one that died,
// what that run took from the generators is given back, so that the month run again gets the keys
// of a run that was never interrupted. The counter row's keys are read again once the row is free.
// False when another workstation held the row for the whole wait: the generators are restarted all
// the same and the row is left as it is, never below the keys stored (a rolled-back run only moved
// it up), so no number is handed out twice; only the numbers the run took stay skipped.
bool RestauraGeradores(db::Attachment& conexao, int exercicio);

} // namespace tce
