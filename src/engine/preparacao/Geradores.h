#pragma once
#include <cstdint>
#include <string>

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
};

// The rows of one execution run: its entity and month ("01".."13") in the marker columns.
struct ExecucaoMarcada {
    int entidade;
    std::string mes;
};

// The highest keys as `transacao` (a transaction of `conexao`) sees them, for the exercise year
// `exercicio`; nothing is written.
MaioresChaves LeMaioresChaves(db::Attachment& conexao, db::Transaction& transacao, int exercicio);

// Re-aligns the product's key generators and its counter row GEN_ID_CONTAS with the highest keys
// stored (MaioresChaves), so that the product's own later inserts continue above every row the
// program wrote. In this order, each statement taking effect at once:
//   GEN_DESPES and GEN_DESSUB   restarted at MAX(DESPES.PKEMP)
//   GEN_ORDPAG                  at MAX(ORDPAG.ORDPG)
//   GEN_CHEQORD                 at MAX(CHEQORD.CHEQORD)
//   GEN_ORDCRE                  at MAX(ORDCRE.ORDCRE) + 1
//   GEN_ORDCAI                  at MAX(ORDCAI.REG)
//   GEN_RECEIT                  at MAX(RECEIT.NLANC)
//   GEN_ID_CONTAS               emptied, then one row (NEMPG, ORDPG, NEMPGEX, NEMPGRE, ORDPGPK) =
//                               (highest NEMPG of non-'EX' commitments dated in `exercicio`,
//                                MAX(ORDPAG.ORDPG), highest NEMPG of 'EX' commitments of fichas
//                                '9___' dated in `exercicio`, 0, MAX(ORDPAG.ORDPG))
//   GEN_TIPO_EXTRA_ID           at MAX(TIPO_EXTRA.CODIGO)
//   GEN_TRANSFERENCIA           at MAX(TRANSFERENCIA.NTRANSF)
// After ALTER SEQUENCE ... RESTART WITH n, Firebird 3 gives n + 1 as the next value, so each
// generator's next value lies above the stored keys (GEN_ORDCRE two above).
// A failing statement throws db::DbError at once; the statements before it stay.
void AjustaGeradores(db::Attachment& conexao, int exercicio);
// The same with the highest keys read, and GEN_ID_CONTAS rewritten, inside `transacao` (a
// transaction of `conexao`): the keys as the transaction sees them, such as an execution run's
// after it removed the month's earlier run. The sequences still restart at once; should the
// transaction be rolled back, the caller re-aligns them with what is stored.
// Returns the highest keys it re-aligned with.
MaioresChaves AjustaGeradores(db::Attachment& conexao, db::Transaction& transacao, int exercicio);

// The same after an execution run, inside its transaction, before it is committed: the highest
// keys are those of `antes` (what the transaction's AjustaGeradores returned before the run
// wrote) or of the run's own rows, found by their markers through the marker index, whichever is
// higher; no table is read whole. Gives what AjustaGeradores gives after the commit as long as
// nothing else wrote those tables meanwhile.
void AjustaGeradoresAposExecucao(db::Attachment& conexao, db::Transaction& transacao, int exercicio,
                                 const MaioresChaves& antes, const ExecucaoMarcada& execucao);

} // namespace tce
