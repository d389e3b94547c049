#pragma once
#include <exception>
#include <utility>

class QWidget;

namespace tce {

// The global exception handler of the window: every slot runs its work through Protegido, so
// an exception that no routine caught shows the Portuguese message of the handler and the
// program goes on with the user's next action.
namespace TratamentoExcecoes {

// Registers with the configuration layer, whose first reading installs the handler.
void Registrar(QWidget* janelaPrincipal);
// Shows the message for the exception (at most one message box; some errors show none).
void Tratar(std::exception_ptr erro);
// True after a fatal start-up error: its message was shown, the program ends with exit code 1.
bool EncerramentoFatal();

template <class Trabalho>
void Protegido(Trabalho&& trabalho) {
    try {
        std::forward<Trabalho>(trabalho)();
    } catch (...) {
        Tratar(std::current_exception());
    }
}

} // namespace TratamentoExcecoes

} // namespace tce
