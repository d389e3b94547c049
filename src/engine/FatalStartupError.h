#pragma once
#include <stdexcept>
#include <string>

namespace tce {

// The program cannot go on: the Firebird client library cannot be loaded, or the product's
// database cannot be opened. The message to the user has already been shown ("A DLL necessária
// ...", "Base de Dados do sistema não encontrada ..." or "Não foi possível abrir a Base de Dados
// do sistema ..."), and no connection was attempted.
//
// Whoever catches it shows nothing more: the global exception handler lets it pass, and the
// application's main catches it and ends the program with a non-zero exit status, quietly.
// what() is the text that was shown (it never holds the database user or password).
class FatalStartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The exit status of the program after a FatalStartupError.
inline constexpr int ExitCodeFatalStartup = 1;

} // namespace tce
