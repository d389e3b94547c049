/*
 * Maps the audit court's source code onto the product's source columns. splitFonteRecurso cuts the
 * code into its first digit and the next two, and pads them. It then looks up both FONGRUPO and
 * FONINDUSO in one range table through fongrupoOf.
 */
#include "common/FonteRecurso.h"

#include <array>
#include <optional>

#include "common/ConversionError.h"
#include "common/IntegerText.h"
#include "common/PreencheZeroEsquerda.h"
#include "common/TrimText.h"

namespace tce {

namespace {

// FONGRUPO by ranges of VINGRUPO; FONINDUSO is FONGRUPO's first digit.
struct GrupoFonte {
    int from;
    int to;
    const char* fongrupo;
};

// Ranges are searched in order and the first match wins; a number between ranges, such as 4 to 11,
// has no group.
constexpr std::array<GrupoFonte, 21> GruposFonte{{
    {0, 0, "00"},   {1, 1, "20"},   {2, 2, "10"},   {3, 3, "40"},   {12, 12, "14"}, {13, 13, "25"},
    {16, 17, "40"}, {18, 19, "21"}, {22, 22, "24"}, {23, 23, "13"}, {24, 24, "40"}, {29, 29, "30"},
    {42, 42, "32"}, {43, 47, "22"}, {48, 54, "11"}, {55, 55, "12"}, {56, 56, "31"}, {57, 58, "40"},
    {88, 88, "14"}, {89, 89, "25"}, {90, 93, "40"},
}};

std::optional<std::string_view> fongrupoOf(std::string_view vingrupo) {
    if (trimView(vingrupo).empty())
        return std::nullopt;
    const int n = StrToInt(vingrupo);
    for (const auto& grupo : GruposFonte)
        if (n >= grupo.from && n <= grupo.to)
            return grupo.fongrupo;
    return std::nullopt;
}

int digitsToInt(std::string_view digits) {
    // A sign or a blank throws here as well: "+4" is refused.
    for (char c : digits)
        if (c < '0' || c > '9')
            throw ConversionError::invalidInteger(digits);
    return StrToInt(digits);
}

} // namespace

std::string RetornaFongrupo_SICOMMG(std::string_view VINGRUPO) {
    const auto fongrupo = fongrupoOf(VINGRUPO);
    return fongrupo ? std::string(*fongrupo) : std::string();
}

std::string RetornaFoniduso_SICOMMG(std::string_view VINGRUPO) {
    const auto fongrupo = fongrupoOf(VINGRUPO);
    return fongrupo ? std::string(fongrupo->substr(0, 1)) : std::string();
}

FonteRecurso splitFonteRecurso(std::string_view codFontRecursos) {
    // Characters after the third are ignored: "1429" gives the same columns as "142".
    if (codFontRecursos.size() < 3)
        throw ConversionError::invalidInteger(codFontRecursos);
    FonteRecurso fonte;
    fonte.FONCODIGO = PreencheZeroEsquerda(digitsToInt(codFontRecursos.substr(0, 1)), 2);
    // Padded to three digits: "105" gives VINGRUPO "005", and since no range holds 5, FONINDUSO
    // and FONGRUPO are "".
    fonte.VINGRUPO = PreencheZeroEsquerda(digitsToInt(codFontRecursos.substr(1, 2)), 3);
    fonte.VINCODIGO = "000";
    fonte.FONINDUSO = RetornaFoniduso_SICOMMG(fonte.VINGRUPO);
    fonte.FONGRUPO = RetornaFongrupo_SICOMMG(fonte.VINGRUPO);
    return fonte;
}

} // namespace tce
