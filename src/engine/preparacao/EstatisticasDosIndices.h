#pragma once
#include <span>
#include <string_view>

namespace tce::db { class Attachment; }

namespace tce {

// The server picks an index by the selectivity it keeps for it, which it computes only when the
// index is created (or told to). An index created on an empty table keeps an unknown selectivity
// however the table grows, and so does every index of a year database that filled after its
// indexes were made: the server then walks a whole table where an index lookup of a few keys
// would do. The run's reads by key depend on that choice.
//
// Recomputes the selectivity of every active index of `tabelas` (upper-case names), each index
// committed at once on its own. Reads each index once: milliseconds for a year's rows. An index
// whose refresh the database refuses (a user without the right, a table in use) keeps the
// selectivity it had; the others are still refreshed.
void AtualizaEstatisticasDosIndices(db::Attachment& conexao, std::span<const std::string_view> tabelas);

} // namespace tce
