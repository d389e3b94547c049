#pragma once
#include <chrono>
#include <functional>

namespace tce {

class UserInterface;

// The one event pump of the engine: while it works on the window's thread (deleting old files,
// extracting, loading, reading lines, saving), the window's pending events (repaint, the
// "Cancelar" button) are let through at most every 50 ms, never after every line. Each piece of
// work keeps its own pump: the first call lets the events through at once.
class BombaDeEventos {
public:
    using Relogio = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds Intervalo{50};

    // `relogio` reads the time (a test passes its own).
    explicit BombaDeEventos(UserInterface& ui, Relogio relogio = &std::chrono::steady_clock::now);

    // Lets the events through when 50 ms have passed since it last did (or it never did).
    void talvez();

private:
    UserInterface& ui_;
    Relogio relogio_;
    std::chrono::steady_clock::time_point ultima_{};
    bool jaBombeou_ = false;
};

} // namespace tce
