#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/ResultadoIncorporacao.h"

namespace tce {

namespace db { class Attachment; class StatementCanceller; }
class DMIncorporacao;

// The label while a run that the user stopped with "Cancelar" winds down.
inline constexpr const char* TextoCancelandoIncorporacao = "Cancelando a incorporação...";

// "Cancelar" during an incorporation, from the click on the window's thread to the run's thread.
// The run reads the flag (DMIncorporacao::CancelarInc) between its steps and before every line; a
// part that works on the database (TrechoCancelavel) also has its running statement stopped at
// once, so that a long statement (the removal of the earlier run, a save) does not run to its end
// first. The run may be stopped from Abrir until Encerrar, its commit: a cancel pressed later
// changes nothing.
class Cancelamento {
public:
    explicit Cancelamento(std::atomic<bool>& pedido) : pedido_(pedido) {}
    Cancelamento(const Cancelamento&) = delete;
    Cancelamento& operator=(const Cancelamento&) = delete;

    // A run that may be stopped starts. Called by the run's thread right before the run, once the
    // user has answered its questions. A cancel pressed since the work began (the window clears
    // the flag then) is kept: the run ends at its first look at the flag, before its mark.
    void Abrir();

    // ---- The window's thread ----
    // "Cancelar": the flag set. The first time a run that may still be stopped takes it,
    // `aoAceitar` runs first (the acknowledgement, before the run can see the flag and say that it
    // stopped), and the statement of its database part, if one runs, is then stopped.
    void Pedir(const std::function<void()>& aoAceitar);

    // ---- The run's thread ----
    // The run's point of no return (before its commit): false when a cancel came first, the run
    // then to be stopped; from here on no cancel is taken.
    bool Encerrar();
    // A cancel was taken and the run has not reached Encerrar.
    bool EmCancelamento() const { return emCancelamento_; }

private:
    friend class TrechoCancelavel;

    std::atomic<bool>& pedido_;
    std::mutex mutex_;
    bool aberto_ = false;
    std::atomic<bool> emCancelamento_ = false;
    std::shared_ptr<db::StatementCanceller> trecho_; // the connection of the part now running
};

// While it lives, a cancel stops the statement running on `conexao` (see Cancelamento); its end
// drops a stop that reached no statement. Throws IncorporacaoCancelada when the flag is set.
class TrechoCancelavel {
public:
    TrechoCancelavel(DMIncorporacao& dm, db::Attachment& conexao);
    ~TrechoCancelavel();
    TrechoCancelavel(const TrechoCancelavel&) = delete;
    TrechoCancelavel& operator=(const TrechoCancelavel&) = delete;

private:
    void Fechar();

    Cancelamento& cancelamento_;
    db::Attachment& conexao_;
};

// `parte` inside a TrechoCancelavel on `conexao`: its result, or Cancelada with the cancel text on
// the label when the user stopped it (by the flag, IncorporacaoCancelada, or by stopping its
// statement). Its other errors pass, after the part has ended.
ResultadoIncorporacao ExecutarCancelavel(DMIncorporacao& dm, db::Attachment& conexao,
                                         const std::function<ResultadoIncorporacao()>& parte);

// The run's last look at the flag, right before its commit (Cancelamento::Encerrar): `resultado`,
// or Cancelada with the cancel text when a Concluida run was cancelled first.
ResultadoIncorporacao AntesDoCommit(DMIncorporacao& dm, ResultadoIncorporacao resultado);

} // namespace tce
