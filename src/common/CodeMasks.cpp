/*
 * Lays codes into fixed layouts: Formata_CATEC joins fixed slices of the expense code with points,
 * and AplicaMascaraReceita first cleans the product's mask through revenueMask, then fills each
 * digit position of that mask from the code's digits.
 */
#include "common/CodeMasks.h"

#include "common/Peganumero.h"
#include "common/TrimText.h"

namespace tce {

namespace {

// A slice that starts past the end is empty instead of throwing as substr would, and one that runs
// past the end is cut short, so "339039" gives an empty last part.
std::string_view piece(std::string_view text, std::size_t from, std::size_t length) {
    return from < text.size() ? text.substr(from, length) : std::string_view();
}

std::string revenueMask(std::string_view raw) {
    std::string mask;
    for (char c : trimView(raw))
        if (c != '\\')
            mask.push_back(c);
    const auto semicolon = mask.find(';');
    if (semicolon == std::string::npos)
        return {};
    mask.resize(semicolon);
    return mask;
}

} // namespace

std::string Formata_CATEC(std::string_view CATEC) {
    std::string result;
    result.append(piece(CATEC, 0, 1)).append(".").append(piece(CATEC, 1, 1)).append(".");
    result.append(piece(CATEC, 2, 2)).append(".").append(piece(CATEC, 4, 2)).append(".");
    result.append(piece(CATEC, 6, 2));
    return result;
}

std::string AplicaMascaraReceita(std::string_view CODRE, std::string_view mascaraReceita) {
    const std::string mask = revenueMask(mascaraReceita);
    const std::string digits = Peganumero(trimView(CODRE)) + "0000000000";
    std::string result;
    result.reserve(mask.size());
    std::size_t next = 0;
    for (char c : mask) {
        // Any digit of the mask marks a position, whatever its value: mask "0-0" and code "7" give
        // "7-0".
        if (c >= '0' && c <= '9')
            result.push_back(next < digits.size() ? digits[next++] : '0');
        else
            result.push_back(c);
    }
    return result;
}

} // namespace tce
