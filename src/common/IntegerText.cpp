/*
 * Parses a decimal int by hand, building the value in 64 bits so that a number too large for int
 * is caught before it can wrap.
 */
#include "common/IntegerText.h"

#include <limits>

#include "common/ConversionError.h"

namespace tce {

int StrToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Empty text, text of blanks only, or a lone sign leaves no digit to read and is rejected.
    if (i == text.size())
        throw ConversionError::invalidInteger(text);
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            throw ConversionError::invalidInteger(text);
        value = value * 10 + (c - '0');
        // The limit is one past INT_MAX so the magnitude of INT_MIN still fits: "-2147483648"
        // passes, while "2147483648" is caught after the sign is applied.
        if (value > static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1)
            throw ConversionError::invalidInteger(text);
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        throw ConversionError::invalidInteger(text);
    return static_cast<int>(value);
}

} // namespace tce
