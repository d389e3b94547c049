#pragma once
#include <string_view>

namespace tce {

class DMBaseDados;

// The marker columns by which the undo finds what an execution run wrote: MES_INCORP VARCHAR(2)
// and EMPRESA_INCORP INTEGER, nullable and without default, in every table of TabelasMarcadas.

// Adds MES_INCORP, then EMPRESA_INCORP, where missing, table by table in the list's order, then
// the table of the run mark (MarcaDeExecucao.h) when missing.
// Returns the number of columns added (0 on a database that has them all: then no reconnect).
// Each statement takes effect at once. A failing addition throws db::DbError; what ran before
// stays.
int CriaCamposDB(DMBaseDados& baseDados);

// Adds column `Campo` to table `Tabela` (both compared and written in upper case) when the table
// does not have it: INTEGER when `Tamanho` is 0, else VARCHAR(Tamanho). After an addition the
// product connection is closed and opened again (its connect logic runs again), so later
// statements see the column; a db::Attachment obtained before is then gone. Returns whether it
// added the column. Names that are not plain identifiers, or a negative size, throw
// std::invalid_argument (the names go into DDL text).
bool CriaCampo(DMBaseDados& baseDados, std::string_view Tabela, std::string_view Campo, int Tamanho);

} // namespace tce
