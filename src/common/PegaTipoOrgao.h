#pragma once
#include <string>

namespace tce {

// The two-digit PODER code of a budget unit for the product's entity type (TABEMPRESA.TIPO):
// 1 "02", 2 "01", 3 "02", 4 "04", 5 "03", 6 "04", 7 "08", 8 "05", 9 "09", 10 "07", other "00".
std::string PegaTipoOrgao(int Tipo);

} // namespace tce
