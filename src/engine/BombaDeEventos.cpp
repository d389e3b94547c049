/*
 * Lets window events through via DMIncorporacao::ProcessarEventos at most once per 50 ms of
 * steady-clock time.
 */
#include "engine/BombaDeEventos.h"

#include "engine/DMIncorporacao.h"

namespace tce {

void BombaDeEventos::Talvez() {
    const auto agora = std::chrono::steady_clock::now();
    if (agora - ultima_ < std::chrono::milliseconds(50))
        return;
    ultima_ = agora;
    dm_.ProcessarEventos();
}

} // namespace tce
