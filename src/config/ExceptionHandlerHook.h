#pragma once
#include <functional>

namespace tce {

// camIniUsuario installs the global exception handler on every call. The configuration layer
// cannot see the window, so the application registers here what "install" means (the window's
// handler); until then nothing is installed. Not thread-safe: set it at start-up.
void setInstalaTratamentoExcecoes(std::function<void()> instala);

// Called by camIniUsuario.
void verificaAppException();

} // namespace tce
