#pragma once
#include <span>
#include <string>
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
// committed at once on its own (AtualizaEstatisticas). Reads each index once: milliseconds for a
// year's rows.
void AtualizaEstatisticasDosIndices(db::Attachment& conexao, std::span<const std::string_view> tabelas);

// The same for the indexes named. An index whose refresh the database refuses (a user without the
// right, a lock conflict, an object in use) keeps the selectivity it had, and the others are still
// refreshed; any other error (a cancel of the statement, a lost connection) is thrown at once.
void AtualizaEstatisticas(db::Attachment& conexao, std::span<const std::string> indices);

} // namespace tce
