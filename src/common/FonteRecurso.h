#pragma once
#include <string>
#include <string_view>

namespace tce {

// FONINDUSO and FONGRUPO of the product for a VINGRUPO (the last two digits of the audit court's
// source code, as text). Blank text gives ""; a number the map does not hold gives ""; text that
// is not a whole number throws ConversionError.
std::string RetornaFoniduso_SICOMMG(std::string_view VINGRUPO);
std::string RetornaFongrupo_SICOMMG(std::string_view VINGRUPO);

// The product's five source columns for the audit court's source code `codFontRecursos`
// (three digits F V V): "142" gives FONCODIGO "01", VINGRUPO "042", VINCODIGO "000",
// FONINDUSO "3", FONGRUPO "32".
struct FonteRecurso {
    std::string FONCODIGO;
    std::string VINGRUPO;
    std::string VINCODIGO;
    std::string FONINDUSO;
    std::string FONGRUPO;
    bool operator==(const FonteRecurso&) const = default;
};

// Throws ConversionError when the code is shorter than three characters or one of its first
// three characters is not a digit.
FonteRecurso splitFonteRecurso(std::string_view codFontRecursos);

} // namespace tce
