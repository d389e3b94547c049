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
// The label when "Cancelar" comes after the month's commit: nothing is stopped any more.
inline constexpr const char* TextoMesJaGravado = "O mês já foi gravado; finalizando a incorporação...";

// "Cancelar" during an incorporation, from the click on the window's thread to the run's thread.
// The run reads the flag (DMIncorporacao::CancelarInc) between its steps and before every line; a
// part that works on the database (TrechoCancelavel) also has its running statement stopped at
// once, so that a long statement (the removal of the earlier run, a save) does not run to its end
// first. The run may be stopped from Abrir until its point of no return (AoCommit). A cancel
// pressed later is answered on the label once the month's commit is done (MesGravado): the month
// is written and the run finishing. After Encerrar a cancel changes nothing.
// An answer on the label (the acknowledgement, or that the month is written) stays there until
// Encerrar: the run's own texts meanwhile are not drawn (DMIncorporacao::AtualizaLabel).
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
    // stopped), and the statement of its database part, if one runs, is then stopped. The first
    // time it comes after the month's commit, `aoRecusar` runs (the label says the month is
    // written).
    void Pedir(const std::function<void()>& aoAceitar, const std::function<void()>& aoRecusar);

    // ---- The run's thread ----
    // The run's point of no return (before its commit): false when a cancel came first, the run
    // then to be stopped; from here on no cancel is taken.
    bool AoCommit();
    // The month's commit is done: a cancel pressed since AoCommit is answered now (`aoRecusar`),
    // one pressed later at once (Pedir).
    void MesGravado(const std::function<void()>& aoRecusar);
    // The run has ended (or is being undone): nothing is taken or answered any more, and the label
    // is free again. Whether no cancel was pressed.
    bool Encerrar();
    // Runs `desenhar` unless an answer to a cancel holds the label; whether it ran. Under the
    // lock of Pedir, so that an answer is never drawn over by a text the run drew after it (the
    // lock is recursive: a window drawn on the run's own thread may take a click meanwhile).
    bool SeORotuloEstaLivre(const std::function<void()>& desenhar);

private:
    friend class TrechoCancelavel;

    enum class Fase {
        Fechada,  // no run, or a run past its end: a cancel only sets the flag
        Aberta,   // a run that may be stopped
        NoCommit, // past the point of no return, the commit not yet done
        Gravada,  // the month committed, the run finishing
    };

    std::atomic<bool>& pedido_;
    std::recursive_mutex mutex_;
    Fase fase_ = Fase::Fechada;
    bool respondido_ = false; // the label holds an answer to a cancel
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

// `parte` inside a TrechoCancelavel on `conexao`: its result, or Cancelada with the cancel text
// (DMIncorporacao::MostrarCancelamento) when the user stopped it (by the flag,
// IncorporacaoCancelada, or by stopping its statement). Its other errors pass, after the part has
// ended.
ResultadoIncorporacao ExecutarCancelavel(DMIncorporacao& dm, db::Attachment& conexao,
                                         const std::function<ResultadoIncorporacao()>& parte);

// The run's last look at the flag, right before its commit (Cancelamento::AoCommit): `resultado`,
// or Cancelada (the cancel text drawn once the run has stopped) when a Concluida run was
// cancelled first.
ResultadoIncorporacao AntesDoCommit(DMIncorporacao& dm, ResultadoIncorporacao resultado);

} // namespace tce
