/*
 * Implements the cancel handshake between the window's thread and the run's thread, every change
 * taken under Cancelamento's recursive mutex. The phase moves Fechada, Aberta (Abrir), NoCommit
 * (AoCommit), Gravada (MesGravado), then back to Fechada (Encerrar), and decides whether Pedir
 * stops the run, answers later or only sets the flag. TrechoCancelavel registers its connection's
 * canceller in trecho_ so Pedir can stop a running statement. ExecutarCancelavel turns either kind
 * of stop into Cancelada, and AntesDoCommit is the last check before the commit.
 */
#include "engine/Cancelamento.h"

#include "db/Attachment.h"
#include "db/DbError.h"
#include "db/StatementCanceller.h"
#include "engine/DMIncorporacao.h"
#include "engine/IncorporacaoCancelada.h"

namespace tce {

void Cancelamento::Abrir() {
    const std::lock_guard trava(mutex_);
    respondido_ = false;
    fase_ = Fase::Aberta;
}

void Cancelamento::Pedir(const std::function<void()>& aoAceitar, const std::function<void()>& aoRecusar) {
    const std::lock_guard trava(mutex_);
    // A second click finds the flag already set and neither answers nor cancels again.
    if (pedido_)
        return;
    if (fase_ == Fase::Aberta) {
        respondido_ = true;
        // Drawn while the lock is held and before the flag is set, so the run cannot report its
        // stop first.
        aoAceitar();
        pedido_ = true;
        // Only a part inside a TrechoCancelavel has a canceller here; between parts the run sees
        // the flag instead.
        if (trecho_)
            trecho_->cancel();
        return;
    }
    if (fase_ == Fase::Gravada) {
        respondido_ = true;
        aoRecusar();
    }
    // Reached in Fechada (flag only) and NoCommit (MesGravado answers later, seeing the flag).
    pedido_ = true; // after NoCommit, answered by MesGravado
}

bool Cancelamento::AoCommit() {
    const std::lock_guard trava(mutex_);
    // Under the same lock as Pedir, so a click either lands before this point and stops the run,
    // or after it and is answered by MesGravado.
    if (pedido_)
        return false;
    fase_ = Fase::NoCommit;
    return true;
}

void Cancelamento::MesGravado(const std::function<void()>& aoRecusar) {
    const std::lock_guard trava(mutex_);
    // Nothing to do unless AoCommit let the run past its point of no return.
    if (fase_ != Fase::NoCommit)
        return;
    fase_ = Fase::Gravada;
    if (!pedido_)
        return;
    respondido_ = true;
    aoRecusar();
}

bool Cancelamento::Encerrar() {
    const std::lock_guard trava(mutex_);
    fase_ = Fase::Fechada;
    respondido_ = false;
    // The flag itself is left set; true means no cancel was pressed.
    return !pedido_;
}

bool Cancelamento::SeORotuloEstaLivre(const std::function<void()>& desenhar) {
    const std::lock_guard trava(mutex_);
    // An answer already on the label wins over any later text.
    if (respondido_)
        return false;
    desenhar();
    return true;
}

// Taken under the lock, the flag and the part's connection are seen together: a cancel either
// finds the part's connection or is found by the test that follows.
TrechoCancelavel::TrechoCancelavel(DMIncorporacao& dm, db::Attachment& conexao)
    : cancelamento_(dm.cancelamento()), conexao_(conexao) {
    // Cancelling is enabled before the canceller is published, so a cancel that finds it can act
    // on it.
    conexao_.allowCancel(true);
    {
        const std::lock_guard trava(cancelamento_.mutex_);
        cancelamento_.trecho_ = conexao_.canceller();
    }
    if (dm.CancelarInc) {
        // A constructor that throws runs no destructor, so the registration is undone by hand.
        Fechar();
        throw IncorporacaoCancelada{};
    }
}

TrechoCancelavel::~TrechoCancelavel() { Fechar(); }

void TrechoCancelavel::Fechar() {
    {
        const std::lock_guard trava(cancelamento_.mutex_);
        // Unregistered before cancelling is disabled, so Pedir never reaches a connection that no
        // longer accepts it.
        cancelamento_.trecho_.reset();
    }
    try {
        if (conexao_.connected())
            conexao_.allowCancel(false);
    } catch (...) {
        // A connection that cannot take the call has no statement left to stop.
    }
}

ResultadoIncorporacao ExecutarCancelavel(DMIncorporacao& dm, db::Attachment& conexao,
                                         const std::function<ResultadoIncorporacao()>& parte) {
    try {
        // The trecho is destroyed during unwinding before any handler runs, so the part has ended
        // by then.
        const TrechoCancelavel trecho(dm, conexao);
        return parte();
    } catch (const IncorporacaoCancelada&) {
    } catch (const db::DbError& erro) {
        // Only a database error caused by a cancel becomes Cancelada; any other is rethrown
        // unchanged.
        if (!erro.cancelled())
            throw;
    }
    dm.MostrarCancelamento();
    return ResultadoIncorporacao::Cancelada;
}

ResultadoIncorporacao AntesDoCommit(DMIncorporacao& dm, ResultadoIncorporacao resultado) {
    // Results other than Concluida pass unchanged; a Concluida run passes only when AoCommit
    // accepts it.
    if (resultado != ResultadoIncorporacao::Concluida || dm.cancelamento().AoCommit())
        return resultado;
    dm.MostrarCancelamento();
    return ResultadoIncorporacao::Cancelada;
}

} // namespace tce
