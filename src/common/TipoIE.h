#pragma once
#include <string>
#include <string_view>

namespace tce {

// Journal-entry kind of a row of the audit-court ledger (CONDIA_TCE.IE).
enum class TipoIE { Abertura, Inicial, Mensal, Independente, Encerramento };

// The IE code: "1", "2", "4", "10"; for Encerramento "34" when the account begins with "4", "3",
// "52", "62", "822", "722", "78" or "88" or is exactly "237110100", else "33".
std::string RetornaIE(TipoIE IE, std::string_view contaContabil);

} // namespace tce
