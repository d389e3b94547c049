/*
 * Keeps only the ASCII digits of the text, in order, in a new string; the reserve is the most the
 * result can hold.
 */
#include "common/Peganumero.h"

namespace tce {

std::string Peganumero(std::string_view X) {
    std::string digits;
    digits.reserve(X.size());
    for (char c : X)
        if (c >= '0' && c <= '9')
            digits.push_back(c);
    return digits;
}

} // namespace tce
