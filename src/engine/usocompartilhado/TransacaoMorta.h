#pragma once

namespace tce {

namespace db { class Attachment; }

// What a transaction that never committed (a run whose process was killed, a connection lost
// mid-run) wrote stays in the tables as record versions of a dead transaction, which every later
// run of the month steps over (the next run took more than twice as long), and holds the oldest
// interesting transaction back until the database is swept.

// True when such a transaction lies behind the oldest active one. Read from the engine's counters
// at once, whatever the database's size; false when the database does not tell.
bool HaTransacaoMorta(db::Attachment& conexao) noexcept;

// A sweep of the database, through the services manager, to its end: it takes as long as the
// database is large, so only where HaTransacaoMorta says so. A sweep the database refuses (the
// user's rights) is skipped.
void VarreTransacaoMorta(db::Attachment& conexao) noexcept;

} // namespace tce
