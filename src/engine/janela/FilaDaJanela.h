#pragma once
#include <functional>
#include <future>
#include <type_traits>
#include <utility>

namespace tce {

// The window's thread as the engine sees it: work posted here runs there, in the window's event
// loop, in the order it was posted. The Qt window posts into its event loop; a test posts into a
// queue of its own.
class FilaDaJanela {
public:
    virtual ~FilaDaJanela() = default;

    // True when the caller runs on the window's thread.
    virtual bool naJanela() const = 0;
    // Runs `acao` on the window's thread later, after what was posted before; does not wait.
    virtual void postar(std::function<void()> acao) = 0;

    // Runs `acao` on the window's thread and returns its result (or throws its error) when it is
    // done; on the window's thread it runs at once.
    template <class Acao>
    auto executar(Acao&& acao) -> std::invoke_result_t<Acao&> {
        using Resultado = std::invoke_result_t<Acao&>;
        if (naJanela())
            return acao();
        std::promise<Resultado> pronto;
        auto resultado = pronto.get_future();
        postar([&] {
            try {
                if constexpr (std::is_void_v<Resultado>) {
                    acao();
                    pronto.set_value();
                } else {
                    pronto.set_value(acao());
                }
            } catch (...) {
                pronto.set_exception(std::current_exception());
            }
        });
        return resultado.get();
    }
};

} // namespace tce
