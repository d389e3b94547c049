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
// and the run's connection, and whether the month's own transaction committed: the run records
// it in that transaction (MES_GRAVADO), so the record commits or vanishes with the month.
//
// Whether the run that left a mark is alive is told by a lock, not by what the database user may
// see of the server's monitoring tables: the one row of MARCA_INCORP_TRAVA, beside the mark. A run
// takes it without waiting, in a transaction of its own (MarcaTravada), before it writes its mark,
// and keeps it until the mark is removed: the removal and the end of the lock are one commit. So
// no mark is ever seen without its live run holding the lock. Another connection probes through
// the same lock, then through the mark's row itself, which a run of an earlier build (made before
// the lock) holds instead while it runs, as workstations are upgraded one at a time: a conflict on
// either means the run is alive; both obtained mean its connection is gone (the server releases
// the locks of a connection that died), and they are the claim by which exactly one workstation
// repairs the mark.

enum class OperacaoMarcada { Incorporacao, Desincorporacao, Rateio };

struct MarcaDeExecucao {
    OperacaoMarcada operacao = OperacaoMarcada::Incorporacao;
    int entidade = 0;
    int mes = 0;       // 1-13 (0 for an apportionment)
    int exercicio = 0; // the exercise year of the run
    std::int64_t conexao = 0;
    bool mesGravado = false; // the month's transaction (the run's, or the undo's) committed
};

// The lock of the marks held by this connection, for its own run's mark or as the claim of the
// mark of a run that died. Ending it without Remove (the destructor, a failed Remove) releases the
// lock and leaves the mark, which the next probe then finds interrupted.
class MarcaTravada {
public:
    MarcaTravada(db::Attachment& conexao, MarcaDeExecucao marca);
    MarcaTravada(const MarcaTravada&) = delete;
    MarcaTravada& operator=(const MarcaTravada&) = delete;

    const MarcaDeExecucao& marca() const { return marca_; }
    // Takes the lock of the marks without waiting; false when another transaction holds it.
    // Throws db::DbError on any other refusal.
    bool Trava();
    // Under the lock: takes the mark's row itself without waiting, as a run of an earlier build
    // holds it (that build's run took the row, not the lock); false when another transaction
    // holds it. Throws db::DbError on any other refusal.
    bool TravaALinha();
    // Under the lock: writes the mark (autocommitted) as this connection's. False, writing
    // nothing, when the database holds a mark already.
    bool Grava();
    // Under the lock: the mark read again as stored (whether its month was written included).
    // False when the database holds none.
    bool Rele();
    // Records in `transacaoDoMes`, the month's own transaction, that the month was written (or
    // undone): the record commits with the month, or vanishes with it. Throws when the mark is no
    // longer there (then the month must not be committed).
    void RegistraMesGravado(db::Transaction& transacaoDoMes);
    // Removes the mark and ends the lock, in one commit.
    void Remove();

private:
    db::Attachment& conexao_;
    MarcaDeExecucao marca_;
    db::Transaction transacao_;
};

// Creates MARCA_INCORP and the lock beside it when the database does not have them, and adds to
// an earlier build's MARCA_INCORP what it lacks (part of the schema patch, beside the marker
// columns); each table writable by every user of the database, as every workstation leaves its
// mark there. Returns whether it changed anything.
bool CriaTabelaDeMarcas(db::Attachment& conexao);

// Whether the database has MARCA_INCORP (a database the schema patch never touched has none).
bool TemTabelaDeMarcas(db::Attachment& conexao);
// Whether it has every part of the mark's machinery: CriaTabelaDeMarcas has nothing to make.
bool TabelaDeMarcasCompleta(db::Attachment& conexao);
// Whether the table of marks holds a mark, read without a lock, whatever build made the table.
bool HaMarca(db::Attachment& conexao);

// The mark stored, read without a lock; nothing without a mark or without the table.
std::optional<MarcaDeExecucao> LeMarca(db::Attachment& conexao);

// What a probe of the mark found.
struct Sondagem {
    std::optional<MarcaDeExecucao> marca;    // none: the database holds no mark
    std::unique_ptr<MarcaTravada> reclamada; // the claim of a mark whose run is gone
    bool emAndamento() const { return marca && !reclamada; }
};
// Where there is a mark, an earlier build's table of marks is completed first (CriaTabelaDeMarcas).
Sondagem SondaMarca(db::Attachment& conexao);

// Takes the lock, then writes the mark of a run of this connection. Returns nothing, leaving no
// mark of its own, when the database holds a mark already (another run's, alive or not) or the
// lock stays held by another workstation that shows no mark (one about to write its own); a
// lock held by a probe of a mark that has just gone is waited for a moment. The table of marks is
// made or completed first (CriaTabelaDeMarcas).
std::unique_ptr<MarcaTravada> GravaMarca(db::Attachment& conexao, OperacaoMarcada operacao, int entidade, int mes,
                                         int exercicio);

} // namespace tce
