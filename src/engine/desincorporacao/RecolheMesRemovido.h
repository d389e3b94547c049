#pragma once

namespace tce {

class DMBaseDados;
namespace db { class Attachment; }

// After a removal of month `mes` (1-13) of entity `entidade` was committed (the undo, or a run
// that replaced the month's earlier run), the record versions it left behind stay in the tables
// until a reader meets them, and that reader pays for their collection: the window's next
// later-month check, which reads DESPES whole, or the next run's removal. Reads the month once
// through the marker index of every marked table, each in a transaction of its own. A read the
// database refuses is passed over: the collection only saves a later reader the time.
void RecolheMesRemovido(db::Attachment& conexao, int entidade, int mes);

// The same beside the window, on a connection of its own (DMBaseDados::LeAoLado), once the run
// or the undo has ended: with forced writes the collection writes about as many pages as the
// removal did, which the user would otherwise wait for before the end message, and the next
// reader would pay for without it.
void RecolheMesRemovidoAoLado(DMBaseDados& base, int entidade, int mes);

} // namespace tce
