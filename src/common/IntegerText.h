#pragma once
#include <cstdint>
#include <string_view>

namespace tce {

// A whole number from text: optional leading blanks, an optional sign, then decimal digits and
// nothing else. Throws ConversionError for any other text (empty text, trailing blanks, a
// number out of the range of int).
int StrToInt(std::string_view text);

} // namespace tce
