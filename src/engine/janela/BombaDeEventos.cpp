/*
 * Lets the window's events through at most once per Intervalo, timed by the injected clock.
 */
#include "engine/janela/BombaDeEventos.h"

#include "engine/janela/UserInterface.h"

namespace tce {

BombaDeEventos::BombaDeEventos(UserInterface& ui, Relogio relogio) : ui_(ui), relogio_(std::move(relogio)) {}

void BombaDeEventos::talvez() {
    const auto agora = relogio_();
    // jaBombeou_ lets the first call through regardless of ultima_'s default.
    if (jaBombeou_ && agora - ultima_ < Intervalo)
        return;
    jaBombeou_ = true;
    ultima_ = agora;
    ui_.processEvents();
}

} // namespace tce
