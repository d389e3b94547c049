#pragma once

namespace tce {

namespace db { class Attachment; }

// After a removal of month `mes` (1-13) of entity `entidade` was committed (the undo, or a run
// that replaced the month's earlier run), the record versions it left behind stay in the tables
// until a reader meets them, and that reader pays for their collection: the window's next
// later-month check, which reads DESPES whole, or the next run. Reads the month once through the
// marker index of every marked table, each in a transaction of its own, so that the collection
// happens while the run's own bar shows. A read the database refuses is passed over: the
// collection only saves a later reader the time.
void RecolheMesRemovido(db::Attachment& conexao, int entidade, int mes);

} // namespace tce
