#pragma once
#include <functional>

namespace tce {

namespace db { class Attachment; class Transaction; }

// Removes what the execution import wrote for entity `entidade` and month `mes` (1-13): the rows
// of the marked tables whose EMPRESA_INCORP is the entity and MES_INCORP the month as two digits,
// after unlinking what other rows point to. Eighteen statements, in this order:
//   1 orders of the month reopened (ORDPAG.COMP = 'N');
//   2-5 their transfers, links to instalments, bank documents and withholdings deleted;
//   6 deposits (ORDCRE) marked with the month or tied to one of the month's orders deleted;
//   7-9 orders, instalments and liquidations deleted;
//  10-11 cancellation links (DESPES.PKEMPA) cleared on the month's commitments and on every
//        commitment, of any entity or month, that points to one of them;
//  12 commitments deleted;
//  13 revenue entries (RECEIT) marked with the month or of one of the month's revenue fichas
//     deleted;
//  14-15 revenue and budget fichas deleted;
//  16 extra-budgetary fichas bound to one of the month's types unbound;
//  17-18 extra-budgetary fichas and types deleted.
// Statements 6 and 13 also delete rows entered by hand (NULL markers) tied to the month's rows.
// Statements 6, 11, 13 and 16 find the rows tied to the month's rows of another table by reading
// their own table whole (no index leads the linking column); each first looks, through the marker
// index, whether that other table holds any row of the month, and when it holds none runs only
// its marker condition (6, 13) or nothing (11, 16): the same rows change, and a month's first run
// reads no table whole.
//
// All eighteen run in one transaction of their own: either all take effect or, on an error, none
// (the error, a db::DbError, is thrown after the rollback). A month holding nothing of the program
// changes nothing. `registro`, when given, writes in that transaction right before its commit, so
// that what it writes commits with the undo or not at all (the undo's run mark records there that
// the month was undone).
void Desincorpora(db::Attachment& conexao, int entidade, int mes,
                  const std::function<void(db::Transaction&)>& registro = {});
// The same eighteen statements inside `transacao` (a transaction of `conexao`), which the caller
// commits or rolls back: an execution run removes the month's earlier run in its own transaction.
void Desincorpora(db::Attachment& conexao, db::Transaction& transacao, int entidade, int mes);

} // namespace tce
