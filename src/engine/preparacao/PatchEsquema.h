#pragma once
#include <string>
#include <string_view>

namespace tce::db { class Attachment; }

namespace tce {

class DMBaseDados;

// The marker columns by which the undo finds what an execution run wrote: MES_INCORP VARCHAR(2)
// and EMPRESA_INCORP INTEGER, nullable and without default, in every table of TabelasMarcadas.

// Adds MES_INCORP, then EMPRESA_INCORP, where missing, table by table in the list's order, then
// the index on the two columns of every table when missing (CriaIndiceMarcador), then the index on
// the commitment number when missing (CriaIndiceNumeroEmpenho), then the table of
// the run mark (MarcaDeExecucao.h) when missing.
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

// The name of the index on the marker columns of `tabela`: IX_<TABLE>_INCORP.
std::string IndiceMarcadorDe(std::string_view tabela);

// Adds the index IX_<TABLE>_INCORP on (EMPRESA_INCORP, MES_INCORP) of `Tabela` when no index of
// that name exists, so the undo's removals and the look-up sets' reads of a run's own rows find
// them without reading the table. Takes effect at once; no reconnect is needed. Returns whether it
// added the index. A name that is no plain identifier throws std::invalid_argument.
bool CriaIndiceMarcador(db::Attachment& conexao, std::string_view Tabela);

// The index on DESPES (NEMPG), by which a run reads the commitments, liquidations and parcels of
// the commitment numbers its files name, without reading the year's.
inline constexpr std::string_view IndiceNumeroEmpenho = "IX_DESPES_NEMPG";

// Adds IndiceNumeroEmpenho when no index of that name exists. Takes effect at once; returns
// whether it added the index.
bool CriaIndiceNumeroEmpenho(db::Attachment& conexao);

} // namespace tce
