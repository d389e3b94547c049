#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "db/Transaction.h"

namespace tce {

namespace db { class Attachment; }

// The durable mark of an execution run, an undo or an apportionment in progress: one row of the
// table MARCA_INCORP of the year database, written (autocommitted) before the run changes
// anything and removed at its end. The trigger switches are changes of the schema that commit on
// their own, so a run that dies between them (a killed process, a lost connection) leaves the
// database with triggers off, constraints dropped and generators behind; the mark it leaves tells
// the next start what to repair (ExecucaoInterrompida.h).
//
// MARCA_INCORP holds at most one row (its key UNICA is always 1): one run, undo or apportionment
// per database at a time. The row names the operation, the entity, the month, the exercise year
// and the run's connection.
//
// Whether the run that left a mark is alive is told by a lock, not by what the database user may
// see of the server's monitoring tables: while it runs, the run keeps the mark's row locked in a
// transaction of its own (MarcaTravada). Another connection probes with a lock that does not wait:
// a conflict means the run is alive; a lock obtained means its connection is gone (the server
// releases the locks of a connection that died), and that lock is the claim by which exactly one
// workstation repairs the mark.

enum class OperacaoMarcada { Incorporacao, Desincorporacao, Rateio };

struct MarcaDeExecucao {
    OperacaoMarcada operacao = OperacaoMarcada::Incorporacao;
    int entidade = 0;
    int mes = 0;       // 1-13 (0 for an apportionment)
    int exercicio = 0; // the exercise year of the run
    std::int64_t conexao = 0;
};

// The mark held locked by this connection: the lock of its own run's mark, or the claim of the
// mark of a run that died. Ending it without Remove (the destructor, a failed Remove) releases the
// lock and leaves the mark, which the next probe then finds interrupted.
class MarcaTravada {
public:
    MarcaTravada(db::Attachment& conexao, MarcaDeExecucao marca);
    MarcaTravada(const MarcaTravada&) = delete;
    MarcaTravada& operator=(const MarcaTravada&) = delete;

    const MarcaDeExecucao& marca() const { return marca_; }
    // Locks the mark's row without waiting; false when the row is gone or another transaction holds
    // it. Throws db::DbError on any other refusal.
    bool Trava();
    // Removes the mark and ends the lock.
    void Remove();

private:
    db::Attachment& conexao_;
    MarcaDeExecucao marca_;
    db::Transaction transacao_;
};

// Creates MARCA_INCORP when the database does not have it (part of the schema patch, beside the
// marker columns), writable by every user of the database, as every workstation leaves its mark
// there. Returns whether it created it.
bool CriaTabelaDeMarcas(db::Attachment& conexao);

// Whether the database has MARCA_INCORP (a database the schema patch never touched has none).
bool TemTabelaDeMarcas(db::Attachment& conexao);

// The mark stored, read without a lock; nothing without a mark or without the table.
std::optional<MarcaDeExecucao> LeMarca(db::Attachment& conexao);

// What a probe of the mark found.
struct Sondagem {
    std::optional<MarcaDeExecucao> marca;    // none: the database holds no mark
    std::unique_ptr<MarcaTravada> reclamada; // the claim of a mark whose run is gone
    bool emAndamento() const { return marca && !reclamada; }
};
Sondagem SondaMarca(db::Attachment& conexao);

// Writes the mark of a run of this connection and locks it. Returns nothing, leaving no mark of
// its own, when the database holds a mark already (another run got there first) or another
// workstation's probe took the new mark meanwhile; the table must exist.
std::unique_ptr<MarcaTravada> GravaMarca(db::Attachment& conexao, OperacaoMarcada operacao, int entidade, int mes,
                                         int exercicio);

} // namespace tce
