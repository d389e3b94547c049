#pragma once
#include <array>
#include <string_view>

namespace tce {

// The product tables whose rows an execution incorporation writes. Every row appended to one of
// them carries the run's entity in EMPRESA_INCORP and its month ("01"..."13") in MES_INCORP, so
// the undo can find exactly what a run wrote; rows entered in the product keep NULL there.
// The order is the order in which the schema patch adds the two columns.
inline constexpr std::array<std::string_view, 14> TabelasMarcadas = {
    "DESPES", "VIEWLIQ", "DESSUB", "ORDPAG", "DESCSUB", "SUBORD",     "CHEQORD",
    "RECDIS", "RECEIT",  "ORDCRE", "DESDIS", "EXTRA",   "TIPO_EXTRA", "TRANSFERENCIA"};

inline constexpr std::string_view ColunaMesMarcador = "MES_INCORP";
inline constexpr std::string_view ColunaEntidadeMarcador = "EMPRESA_INCORP";

} // namespace tce
