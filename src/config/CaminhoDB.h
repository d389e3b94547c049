#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace tce {

// A folder that the path lookup had to create could not be created. The text is
// "Não é possível criar o diretório: " followed by the folder.
class DirectoryCreationError : public std::runtime_error {
public:
    explicit DirectoryCreationError(const std::string& folder)
        : std::runtime_error("Não é possível criar o diretório: " + folder) {}
};

// The folder (with a trailing separator) or database path for the path code `Tipo`, from the
// keys of [TAVO] in TAVO.INI (read anew on every call); the caller appends the file name.
//   D   the year's data folder as this workstation sees it
//   B   the folder of the year database as the server sees it (a bare path: embedded engine)
//   TB  the folder of the chart database
// and the other codes of the product. Letter case of the code is ignored; an unknown code gives
// "" (server variant) or the table-definition folder (local variant, `Servidor` empty).
// Workstation-side folders use "/"; server-side ones "/" when SO_Servidor is exactly "LINUX"
// (or for the local variant), else "\".
// Some codes make sure their folder exists (DirectoryCreationError when it cannot be created);
// a year-relative code (DA, BA, DS, BS, B2A ...) with a non-numeric `Ano` or suffix throws
// ConversionError.
std::string CaminhoDB(const std::string& pastaPrograma, std::string_view Tipo);

// `texto` cut after the product folder "TAVO_8" (found ignoring case): "c:\tavo_8\dados\"
// gives "c:\TAVO_8"; a "/" path keeps its letter case ("/srv/tavo_8/x/" gives "/srv/tavo_8");
// a text without it is returned whole.
std::string cortaAposTavo8(std::string_view texto);

} // namespace tce
