#pragma once
#include <string>
#include <string_view>

namespace tce {

// The whole number in `Texto` written with at least `Tamanho` digits, leading zeros added:
// ("5", 2) gives "05", ("123", 2) gives "123". Throws ConversionError when `Texto` is not a
// whole number.
std::string PreencheZeroEsquerda(std::string_view Texto, int Tamanho);

// The same for a number already converted.
std::string PreencheZeroEsquerda(int numero, int Tamanho);

} // namespace tce
