#include "TratamentoExcecoes.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "CaixaDeMensagem.h"
#include "config/ExceptionHandlerHook.h"
#include "engine/FatalStartupError.h"
#include "errors/AppException.h"

namespace tce::TratamentoExcecoes {

namespace {

QPointer<QWidget> janela;
bool instalado = false;
bool encerramentoFatal = false;

// Before the handler is installed, an error shows its own text, as the toolkit does by default.
std::optional<errors::ErrorDialog> DialogoPadrao(std::exception_ptr erro) {
    const auto capturado = errors::classifyException(erro);
    if (capturado.message.empty())
        return std::nullopt;
    return errors::ErrorDialog{QApplication::applicationName().toStdString(), capturado.message,
                               errors::DialogKind::Error};
}

bool EhFatalDeInicio(std::exception_ptr erro) {
    try {
        std::rethrow_exception(erro);
    } catch (const FatalStartupError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void Registrar(QWidget* janelaPrincipal) {
    janela = janelaPrincipal;
    setInstalaTratamentoExcecoes([] { instalado = true; });
}

void Tratar(std::exception_ptr erro) {
    try {
        if (EhFatalDeInicio(erro)) {
            // Its message has been shown; the program ends at the next return to the event loop.
            encerramentoFatal = true;
            QCoreApplication::exit(ExitCodeFatalStartup);
            return;
        }
        const auto dialogo = instalado ? errors::AppException(erro) : DialogoPadrao(erro);
        if (dialogo)
            CaixaDeMensagem::MostrarComLegenda(janela, dialogo->caption, dialogo->text, dialogo->icon);
    } catch (...) {
        // The handler itself never fails the program.
    }
}

bool EncerramentoFatal() {
    return encerramentoFatal;
}

} // namespace tce::TratamentoExcecoes
