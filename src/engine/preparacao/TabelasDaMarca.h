#pragma once
#include <array>
#include <string_view>

namespace tce {

namespace db { class Attachment; }

// The tables of the run mark's machinery (MarcaDeExecucao.h). Every workstation reads, locks and
// writes them, whatever database user it is configured with, so each is created writable by
// every user of the database (GRANT SELECT, INSERT, UPDATE, DELETE ... TO PUBLIC). A table added
// to the machinery is one more entry here: the repair of its grant (ConcedeTabelasDaMarca) and
// the check of the configured user's rights (DireitosDaExecucao.h) follow this list.
inline constexpr std::array<std::string_view, 2> TabelasDaMarca = {"MARCA_INCORP", "MARCA_INCORP_TRAVA"};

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
