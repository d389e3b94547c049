#pragma once
#include <chrono>

namespace tce {

class DMIncorporacao;

// Lets the window's pending events through (repaint, the "Cancelar" button) at most every 50 ms:
// a long loop calls Talvez() at every step, and only the first call and those 50 ms or more after
// the last one that let events through reach the window.
class BombaDeEventos {
public:
    explicit BombaDeEventos(DMIncorporacao& dm) : dm_(dm) {}
    void Talvez();

private:
    DMIncorporacao& dm_;
    std::chrono::steady_clock::time_point ultima_{};
};

} // namespace tce
