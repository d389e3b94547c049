#pragma once
#include <string>
#include <string_view>

namespace tce::db { class Attachment; }

namespace tce {

class DMBaseDados;

// The marker columns by which the undo finds what an execution run wrote: MES_INCORP VARCHAR(2)
// and EMPRESA_INCORP INTEGER, nullable and without default, in every table of TabelasMarcadas.

// Adds MES_INCORP, then EMPRESA_INCORP, where missing, table by table in the list's order, then
// the index on the two columns of every table when missing (CriaIndiceMarcador), then the indexes
// of the reads by key where the database has none that serves (CriaIndicesDeBusca), then the
// table of the run mark (MarcaDeExecucao.h) when missing, and the grant of the mark's tables to
// every user where an earlier build left it out (ConcedeTabelasDaMarca).
// Returns the number of columns added (0 on a database that has them all: then no reconnect).
// Each statement takes effect at once. A failing addition of a column, a marker index or the mark
// table throws db::DbError; what ran before stays. An index of the reads by key that the database
// refuses is left out (CriaIndicesDeBusca).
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
// that name exists, or makes active again an inactive one of that name, so the undo's removals and
// the look-up sets' reads of a run's own rows find them without reading the table. Takes effect at
// once; no reconnect is needed. Returns whether it added or activated the index. A name that is no plain identifier throws std::invalid_argument.
bool CriaIndiceMarcador(db::Attachment& conexao, std::string_view Tabela);

// The indexes by which a run finds what it reads without walking whole tables: of what earlier
// months wrote, only what its files name (the commitments, and through them their liquidations
// and parcels, by number; the paid orders by their number; an order's parcel links and bank
// documents by order); and the highest order and bank document keys, which the server takes from
// the top of a descending index.
struct IndiceDeBusca {
    std::string_view nome;
    std::string_view tabela;
    std::string_view colunas; // comma-separated, in key order
    bool descendente = false;
};
inline constexpr IndiceDeBusca IndicesDeBusca[] = {
    {"IX_DESPES_NEMPG", "DESPES", "NEMPG"},
    {"IX_ORDPAG_ORDPG_TCE", "ORDPAG", "ORDPG_TCE"},
    {"IX_SUBORD_ORDPG", "SUBORD", "ORDPG"},
    {"IX_CHEQORD_ORDPG", "CHEQORD", "ORDPG"},
    {"IX_ORDPAG_ORDPG_DESC", "ORDPAG", "ORDPG", true},
    {"IX_CHEQORD_CHEQORD_DESC", "CHEQORD", "CHEQORD", true},
};

// Adds each of IndicesDeBusca for which the database has neither an active index of its name nor
// an active index of its table in the same direction whose first columns are its columns (such as
// the index of a foreign key on SUBORD (ORDPG)): that one finds the same keys, and a second would
// only cost every write. An inactive index, of its name or not, serves nothing: an inactive one of
// its name is made active again (the name is taken). Reads the indexes of the tables once. Each
// addition takes effect at once; one that the database refuses (another connection's uncommitted
// writes on the table, a user without the right) is left out, with nothing recorded: the next call
// tries it again. Returns how many it added or activated.
int CriaIndicesDeBusca(db::Attachment& conexao);

} // namespace tce
