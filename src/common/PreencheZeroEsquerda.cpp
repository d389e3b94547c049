/*
 * Writes a whole number zero-padded to a minimum width; the text overload parses with StrToInt
 * first, so it throws for text that is not a number.
 */
#include "common/PreencheZeroEsquerda.h"

#include "common/IntegerText.h"

namespace tce {

std::string PreencheZeroEsquerda(int numero, int Tamanho) {
    const bool negative = numero < 0;
    // The number is widened to long long before negating so INT_MIN does not overflow, and the
    // sign goes in front of the padding: (-5, 3) gives "-005".
    std::string digits = std::to_string(negative ? -static_cast<long long>(numero) : numero);
    if (static_cast<int>(digits.size()) < Tamanho)
        digits.insert(0, static_cast<std::size_t>(Tamanho) - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

std::string PreencheZeroEsquerda(std::string_view Texto, int Tamanho) {
    return PreencheZeroEsquerda(StrToInt(Texto), Tamanho);
}

} // namespace tce
