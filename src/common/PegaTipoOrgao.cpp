/*
 * Maps an entity type from 1 to 10 to its two-digit code through a fixed table indexed from zero.
 */
#include "common/PegaTipoOrgao.h"

#include <array>

namespace tce {

std::string PegaTipoOrgao(int Tipo) {
    static constexpr std::array<const char*, 10> poderPorTipo{"02", "01", "02", "04", "03", "04", "08", "05", "09", "07"};
    // Zero, negatives and anything above 10 give "00" instead of reading outside the table.
    if (Tipo < 1 || Tipo > static_cast<int>(poderPorTipo.size()))
        return "00";
    return poderPorTipo[static_cast<std::size_t>(Tipo - 1)];
}

} // namespace tce
