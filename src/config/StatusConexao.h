#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tce {

// Why a database file could not be test-opened.
struct FalhaAbertura {
    bool arquivoAusente = false; // the file is not there
    bool emUso = false;          // another program (or another copy of this one) holds the file
    std::string motivo;          // the reason the library, the configuration or the database gave
};

// Test-opens the database file `Caminho` in the folder of the path code `Tipo`: the first "D" of
// `Tipo` becomes "B" ("D" tests the year database folder CaminhoDB("B"), "TD" the chart database
// folder CaminhoDB("TB")). A throw-away connection with the client library, user and password of
// TAVO.INI is opened and closed again. Nothing when it opened; otherwise why not (the file counts
// as missing when a local path names no file, or a server says it has none). Never throws;
// nothing is shown; the reason never holds the user or the password.
std::optional<FalhaAbertura> TestaAbertura(const std::string& pastaPrograma, std::string_view Caminho,
                                           std::string_view Tipo) noexcept;

// True when TestaAbertura opened the file.
bool StatusConexao(const std::string& pastaPrograma, std::string_view Caminho, std::string_view Tipo) noexcept;

} // namespace tce
