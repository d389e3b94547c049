#pragma once
#include <string>
#include <string_view>

namespace tce {

// The Firebird client library to load for the configuration key DLL:
// - the trimmed value; empty, a name ending in ".dll" (any case) or a Windows path means the
//   platform's library (db::ClientLibrary::DefaultName);
// - a bare name is taken from the program folder when it lies there, else left to the system
//   loader (which never searches the working directory);
// - a relative path is taken below the program folder; an absolute path as it is.
std::string bibliotecaCliente(const std::string& pastaPrograma, std::string_view DLL);

} // namespace tce
