#pragma once
#include <string>
#include <string_view>

namespace tce {

// The UTF-8 text in capitals, letters with accents included ("ação" gives "AÇÃO"), for
// comparisons that ignore letter case.
std::string EmCaixaAlta(std::string_view utf8);

} // namespace tce
