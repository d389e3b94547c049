#pragma once

namespace tce {

class DMBaseDados;
class TFrmIncorporacao;

// The display gone (the X server ended, the session closed under the program): Qt's platform
// plugin then ends the process with exit() from inside the window's event loop, with a run perhaps
// going beside the window and the connections open, and the exit routines of the libraries (the
// Firebird client's shuts the engine down) run under that run. While this object lives, an exit()
// that does not come from main's own end first ends the program as a request of the system does
// (TFrmIncorporacao::Encerrar), as far as a window without its display allows: no dialog is
// waited for, a run is stopped and undone, an undo or an apportionment is let finish for up to a
// minute; then the connections are closed and the process ends at once, skipping the libraries'
// exit routines, so that no engine stays behind. A work still going after the minute is left as a
// killed one: the month as it was before, its mark repaired at the next start.
class EncerramentoSemTela {
public:
    EncerramentoSemTela(TFrmIncorporacao& janela, DMBaseDados& base);
    // main's own end: an exit() from now on is the program's.
    ~EncerramentoSemTela();
    EncerramentoSemTela(const EncerramentoSemTela&) = delete;
    EncerramentoSemTela& operator=(const EncerramentoSemTela&) = delete;
};

} // namespace tce
