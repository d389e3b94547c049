#pragma once
#include <cstdint>
#include <string_view>

namespace tce {

enum class DecimalTextStatus { Ok, Blank, NotANumber, OutOfRange };

struct ScaledDecimal {
    std::int64_t scaled = 0;
    DecimalTextStatus status = DecimalTextStatus::Ok;
    bool rounded = false; // a digit other than 0 lay beyond the decimals taken
};

// Reads a number text with Brazilian conventions as a whole number scaled by 10^decimals
// ("1,005" with 2 decimals gives 101): optional sign, digits, a decimal comma (a "." counts as
// the separator only when the text has no comma), blanks around the text ignored. The value is
// rounded once, half away from zero, at the last of those decimals.
ScaledDecimal parseScaledDecimal(std::string_view text, int decimals);

} // namespace tce
