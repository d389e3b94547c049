#pragma once
#include <string>
#include <string_view>

namespace tce {

// True when the database file `Caminho` in the folder of the path code `Tipo` can be opened:
// the first "D" of `Tipo` becomes "B" ("D" tests the year database folder CaminhoDB("B"), "TD"
// the chart database folder CaminhoDB("TB")). A throw-away connection with the client library,
// user and password of TAVO.INI is opened and closed again. Never throws: every failure
// (library, path, database) gives false; nothing is shown.
bool StatusConexao(const std::string& pastaPrograma, std::string_view Caminho, std::string_view Tipo) noexcept;

} // namespace tce
