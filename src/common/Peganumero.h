#pragma once
#include <string>
#include <string_view>

namespace tce {

// The digits "0" to "9" of `X`, in their order; everything else dropped ("BALANCETE_1_06" gives
// "106").
std::string Peganumero(std::string_view X);

} // namespace tce
