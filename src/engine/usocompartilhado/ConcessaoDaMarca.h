#pragma once
#include <string_view>

namespace tce {

namespace db { class Attachment; }

// The grant of the mark's tables (TabelasDaMarca.h) to every user of the database: GRANT SELECT,
// INSERT, UPDATE, DELETE ... TO PUBLIC, as every workstation leaves its mark there.

// Grants every user of the database those rights on `tabela` (a plain identifier), at once.
void ConcedeATodos(db::Attachment& conexao, std::string_view tabela);

// Grants every user those rights on each table of TabelasDaMarca that the database has without
// them (a table that an earlier build created without the grant), where the connected user may
// grant them: an administrator of the database (SYSDBA, the database's owner, the role RDB$ADMIN)
// or the table's owner. Each grant takes effect at once. Any other user changes nothing. Looks
// at the system tables only (one query) when there is nothing to grant. Returns the tables
// granted.
int ConcedeTabelasDaMarca(db::Attachment& conexao);

} // namespace tce
