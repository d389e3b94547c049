/*
 * Maps a journal-entry kind to its IE code; only a closing entry also looks at the account,
 * matching it by prefix or by one exact number.
 */
#include "common/TipoIE.h"

#include <array>

namespace tce {

namespace {

bool isResultAccountAtClosing(std::string_view conta) {
    static constexpr std::array<std::string_view, 8> prefixes{"4", "3", "52", "62", "822", "722", "78", "88"};
    for (auto prefix : prefixes)
        if (conta.starts_with(prefix))
            return true;
    // An exact match, not a prefix: "2371101001" gives false here and so "33".
    return conta == "237110100";
}

} // namespace

std::string RetornaIE(TipoIE IE, std::string_view contaContabil) {
    switch (IE) {
    case TipoIE::Abertura: return "1";
    case TipoIE::Inicial: return "2";
    case TipoIE::Mensal: return "4";
    case TipoIE::Independente: return "10";
    case TipoIE::Encerramento: return isResultAccountAtClosing(contaContabil) ? "34" : "33";
    }
    // Reached only for a value outside the enumerators, and then gives empty text.
    return {};
}

} // namespace tce
