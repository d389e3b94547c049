#pragma once
#include <string>
#include <string_view>

namespace tce {

namespace db { class Attachment; class Transaction; }

// The product's lock dates of an entity in TABEMPRESA, chosen by a code compared exactly:
// "TRA" the general lock TRAVA, "TDO" the journal lock TRAVADIARIO. Any other code (also "tra")
// does nothing. Each function reads and writes in the transaction it is handed (one of
// `conexao`); without one each statement takes effect at once.

// The table of the lock dates.
inline constexpr std::string_view TabelaDasTravas = "TABEMPRESA";

// Clears the lock of kind `TIPO` of entity `E` and returns the date it held as "DD/MM/YYYY", or
// "" when it held none (then nothing is written) or the entity has no row.
std::string TIRA_TRAVA_ENTIDADE(db::Attachment& conexao, std::string_view TIPO, int E);
std::string TIRA_TRAVA_ENTIDADE(db::Attachment& conexao, db::Transaction& transacao, std::string_view TIPO, int E);

// Sets the lock of kind `TIPO` of entity `E` to `DT` (day/month/year, "31/1/2019"), unless `DT`
// is empty or earlier than the date stored now (a NULL counts as 30/12/1899): the lock date never
// moves back; an equal date is written. A `DT` that is no date throws ConversionError and writes
// nothing.
void POE_TRAVA_ENTIDADE(db::Attachment& conexao, std::string_view TIPO, int E, std::string_view DT);
void POE_TRAVA_ENTIDADE(db::Attachment& conexao, db::Transaction& transacao, std::string_view TIPO, int E,
                        std::string_view DT);

} // namespace tce
