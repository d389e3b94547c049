#include "engine/DesfazMes.h"

#include "db/Transaction.h"
#include "engine/DMIncorporacao.h"
#include "engine/MesMantido.h"

namespace tce {

namespace {

// The month's undo over a busy bar; once it is done, the end's line comes back on the label if the
// end's dialog was closed meanwhile (DMIncorporacao::DesfazerConcluido).
class DesfazerNaBarra {
public:
    explicit DesfazerNaBarra(DMIncorporacao& dm) : dm_(dm), ocupada_(dm) {}
    ~DesfazerNaBarra() { dm_.DesfazerConcluido(); }
    DesfazerNaBarra(const DesfazerNaBarra&) = delete;
    DesfazerNaBarra& operator=(const DesfazerNaBarra&) = delete;

private:
    DMIncorporacao& dm_;
    const BarraOcupadaDurante ocupada_;
};

} // namespace

void DesfazMes(DMIncorporacao& dm, db::Transaction& transacao, ResultadoIncorporacao resultado) {
    if (!transacao.active())
        return;
    // The run is ending: a cancel pressed now has nothing to stop, and the label is free for the
    // undo, or for the cancel's end.
    dm.cancelamento().Encerrar();
    if (resultado == ResultadoIncorporacao::Cancelada) {
        // No other transaction sees what the month's transaction wrote: the month already is as it
        // was, and the user is told so while the undo goes on behind the dialog.
        const DesfazerNaBarra desfazendo(dm);
        dm.MostrarFimAntesDeDesfazer(TextoFimCancelado(), TextoDesfazendoMes);
        transacao.rollback();
        return;
    }
    {
        const BarraOcupadaDurante ocupada(dm);
        dm.AtualizaLabel(ProgressLabel::Info, TextoDesfazendoMes);
        transacao.rollback();
    }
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
