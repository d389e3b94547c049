#include "engine/DesfazMes.h"

#include "db/Transaction.h"
#include "engine/DMIncorporacao.h"

namespace tce {

void DesfazMes(DMIncorporacao& dm, db::Transaction& transacao, ResultadoIncorporacao resultado) {
    if (!transacao.active())
        return;
    // The run is ending: a cancel pressed now has nothing to stop, and the label is free for the
    // undo, then for the cancel text.
    dm.cancelamento().Encerrar();
    {
        const BarraOcupadaDurante ocupada(dm);
        dm.AtualizaLabel(ProgressLabel::Info, TextoDesfazendoMes);
        transacao.rollback();
    }
    if (resultado == ResultadoIncorporacao::Cancelada)
        dm.MostrarCancelamento();
    else
        dm.AtualizaLabel(ProgressLabel::Info, "");
}

void DesfazMesAposErro(DMIncorporacao& dm, db::Transaction& transacao) noexcept {
    try {
        DesfazMes(dm, transacao, ResultadoIncorporacao::Falhou);
    } catch (...) {
        // Ended all the same (Transaction::rollback): the error that brought the run here is told.
    }
}

} // namespace tce
