/*
 * Holds one process-wide installer callback, which each set call replaces and which
 * verificaAppException runs only when one has been set.
 */
#include "config/ExceptionHandlerHook.h"

#include <utility>

namespace tce {

namespace {
std::function<void()>& instalador() {
    static std::function<void()> instala;
    return instala;
}
} // namespace

void setInstalaTratamentoExcecoes(std::function<void()> instala) { instalador() = std::move(instala); }

void verificaAppException() {
    if (instalador())
        instalador()();
}

} // namespace tce
