#include "EncerramentoSemTela.h"

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <QCoreApplication>

#include "CaixaDeMensagem.h"
#include "TFrmIncorporacao.h"
#include "engine/DMBaseDados.h"

namespace tce {

namespace {

constexpr auto PrazoDoTrabalho = std::chrono::minutes(1);

TFrmIncorporacao* janelaSemTela = nullptr;
DMBaseDados* baseSemTela = nullptr;

void AoSairSemTela() {
    if (janelaSemTela == nullptr)
        return;
    ControladorIncorporacao& controlador = janelaSemTela->controlador();
    ::signal(SIGPIPE, SIG_IGN); // what the window still sends to the display's closed socket
    CaixaDeMensagem::SemDialogos();
    if (controlador.Trabalhando())
        controlador.btnCancelarClick();
    // What the work beside the window hands to the window's thread (its labels, its dialogs, now
    // answered at once, its end) is delivered here, as the event loop is gone; nothing is painted.
    const auto prazo = std::chrono::steady_clock::now() + PrazoDoTrabalho;
    while (controlador.Trabalhando() && std::chrono::steady_clock::now() < prazo) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!controlador.Trabalhando()) {
        try {
            controlador.AguardarTrabalho();
        } catch (...) {
        }
        baseSemTela->desconectar();
    }
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace

EncerramentoSemTela::EncerramentoSemTela(TFrmIncorporacao& janela, DMBaseDados& base) {
    static const bool registrado = std::atexit(AoSairSemTela) == 0;
    (void)registrado;
    janelaSemTela = &janela;
    baseSemTela = &base;
}

EncerramentoSemTela::~EncerramentoSemTela() {
    janelaSemTela = nullptr;
    baseSemTela = nullptr;
}

} // namespace tce
