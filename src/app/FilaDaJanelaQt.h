#pragma once
#include "engine/janela/FilaDaJanela.h"

namespace tce {

// The window's thread is the application's: work is posted into its event loop, and an error
// it throws there reaches the global exception handler.
class FilaDaJanelaQt : public FilaDaJanela {
public:
    bool naJanela() const override;
    void postar(std::function<void()> acao) override;
};

} // namespace tce
