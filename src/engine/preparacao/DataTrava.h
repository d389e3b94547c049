#pragma once
#include <string>

namespace tce {

// The entity's lock date after an execution run or an undo of month `mes` (1-13) of `exercicio`:
// the month's last day as day/month/year without leading zeros, the year-end closing (13) counting
// as December: (2, 2019) gives "28/2/2019", (13, 2018) gives "31/12/2018".
std::string DataDaTrava(int mes, int exercicio);

} // namespace tce
