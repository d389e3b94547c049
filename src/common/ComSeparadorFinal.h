#pragma once
#include <string>
#include <string_view>

namespace tce {

// The folder with `separador` at its end, added when it is not there yet ("" gives the separator
// alone): "/dados" gives "/dados/", "/dados/" stays.
inline std::string ComSeparadorFinal(std::string pasta, std::string_view separador = "/") {
    if (!pasta.ends_with(separador))
        pasta += separador;
    return pasta;
}

} // namespace tce
