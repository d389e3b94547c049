#include "common/CaixaAlta.h"

namespace tce {

namespace {

// Latin-1 small letters U+00E0-U+00FE (but the division sign U+00F7) are two bytes in UTF-8,
// C3 A0-BE; their capitals are C3 80-9E.
bool MinusculaLatina(unsigned char primeiro, unsigned char segundo) {
    return primeiro == 0xC3 && segundo >= 0xA0 && segundo <= 0xBE && segundo != 0xB7;
}

} // namespace

std::string EmCaixaAlta(std::string_view utf8) {
    std::string resultado(utf8);
    for (std::size_t i = 0; i < resultado.size(); ++i) {
        auto c = static_cast<unsigned char>(resultado[i]);
        if (c >= 'a' && c <= 'z') {
            resultado[i] = static_cast<char>(c - 'a' + 'A');
        } else if (i + 1 < resultado.size() && MinusculaLatina(c, static_cast<unsigned char>(resultado[i + 1]))) {
            resultado[i + 1] = static_cast<char>(static_cast<unsigned char>(resultado[i + 1]) - 0x20);
            ++i;
        }
    }
    return resultado;
}

} // namespace tce
