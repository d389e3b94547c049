#include "engine/Cancelamento.h"

#include "db/Attachment.h"
#include "db/DbError.h"
#include "db/StatementCanceller.h"
#include "engine/DMIncorporacao.h"
#include "engine/IncorporacaoCancelada.h"

namespace tce {

void Cancelamento::Abrir() {
    const std::lock_guard trava(mutex_);
    emCancelamento_ = false;
    aberto_ = true;
}

void Cancelamento::Pedir(const std::function<void()>& aoAceitar) {
    const std::lock_guard trava(mutex_);
    if (pedido_ || !aberto_) {
        pedido_ = true;
        return;
    }
    emCancelamento_ = true;
    aoAceitar();
    pedido_ = true;
    if (trecho_)
        trecho_->cancel();
}

bool Cancelamento::Encerrar() {
    const std::lock_guard trava(mutex_);
    aberto_ = false;
    emCancelamento_ = false;
    return !pedido_;
}

// Taken under the lock, the flag and the part's connection are seen together: a cancel either
// finds the part's connection or is found by the test that follows.
TrechoCancelavel::TrechoCancelavel(DMIncorporacao& dm, db::Attachment& conexao)
    : cancelamento_(dm.cancelamento()), conexao_(conexao) {
    conexao_.allowCancel(true);
    {
        const std::lock_guard trava(cancelamento_.mutex_);
        cancelamento_.trecho_ = conexao_.canceller();
    }
    if (dm.CancelarInc) {
        Fechar();
        throw IncorporacaoCancelada{};
    }
}

TrechoCancelavel::~TrechoCancelavel() { Fechar(); }

void TrechoCancelavel::Fechar() {
    {
        const std::lock_guard trava(cancelamento_.mutex_);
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
        const TrechoCancelavel trecho(dm, conexao);
        return parte();
    } catch (const IncorporacaoCancelada&) {
    } catch (const db::DbError& erro) {
        if (!erro.cancelled())
            throw;
    }
    dm.MostrarCancelamento();
    return ResultadoIncorporacao::Cancelada;
}

ResultadoIncorporacao AntesDoCommit(DMIncorporacao& dm, ResultadoIncorporacao resultado) {
    if (resultado != ResultadoIncorporacao::Concluida || dm.cancelamento().Encerrar())
        return resultado;
    dm.MostrarCancelamento();
    return ResultadoIncorporacao::Cancelada;
}

} // namespace tce
