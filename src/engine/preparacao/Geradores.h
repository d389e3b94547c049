#pragma once

namespace tce {

namespace db { class Attachment; class Transaction; }

// Re-aligns the product's key generators and its counter row GEN_ID_CONTAS with the highest keys
// stored (all entities), so that the product's own later inserts continue above every row the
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
// An empty table counts 0. After ALTER SEQUENCE ... RESTART WITH n, Firebird 3 gives n + 1 as the
// next value, so each generator's next value lies above the stored keys (GEN_ORDCRE two above).
// A failing statement throws db::DbError at once; the statements before it stay.
void AjustaGeradores(db::Attachment& conexao, int exercicio);
// The same with the highest keys read, and GEN_ID_CONTAS rewritten, inside `transacao` (a
// transaction of `conexao`): the keys as the transaction sees them, such as an execution run's
// after it removed the month's earlier run. The sequences still restart at once; should the
// transaction be rolled back, the caller re-aligns them with what is stored.
void AjustaGeradores(db::Attachment& conexao, db::Transaction& transacao, int exercicio);

} // namespace tce
