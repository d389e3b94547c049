#pragma once
#include <cstddef>
#include <string_view>

namespace tce {

// `quantos` characters of `texto` from position `inicio`, counted from 1; fewer when the text
// ends first, none when it ends before `inicio` (the positions of the product's string routines):
// ("20190612", 5, 2) gives "06", ("2019", 3, 5) gives "19", ("2019", 9, 2) gives "".
inline std::string_view Trecho(std::string_view texto, std::size_t inicio, std::size_t quantos) {
    if (inicio == 0 || inicio - 1 >= texto.size())
        return {};
    return texto.substr(inicio - 1, quantos);
}

} // namespace tce
