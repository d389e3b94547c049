#pragma once
#include <memory>
#include <string>

#include "engine/usocompartilhado/MarcaDeExecucao.h"

namespace tce {

namespace db { class Attachment; }
class UserInterface;

// What a workstation does with the mark of an execution run, an undo or an apportionment
// (MarcaDeExecucao.h).
//
// A mark whose run is gone (its process was killed, its workstation lost the connection, or its
// own end could not put the database back) is a run that never put the database back. The
// workstation whose probe claims it repairs it: what that run would have done at its end, the
// product's triggers switched on and the check constraints added (LIGA_TRIGGERS), the entity's
// lock date set to the month's last day, and the generators re-aligned with the keys stored, each
// taking effect at once; then the mark is removed and the user is told (what the run's transaction
// wrote stays as record versions of a dead transaction until a sweep: TransacaoMorta.h). The
// mark tells whether the month's own transaction committed: when it did, the month stands
// incorporated (or undone) and the generators only move up, as the run's own end moves them; the
// user is told the month was completed and the database restored. When it did not, the month is
// as it was before, the generators are put back at the keys stored, and the user is told which
// entity and month were interrupted and that the month must be run again. An apportionment
// switched nothing: its mark is only removed. A mark whose run is alive
// belongs to a run in progress on another workstation and is left alone. A database without a
// mark is never touched.

// When the program connects to the year database: repairs an interrupted run's mark. The start
// sweeps afterwards, beside the window (PartidaDoPrograma.h).
void ReparaExecucaoInterrompida(db::Attachment& conexao, UserInterface& ui);

// Before a run, an undo or an apportionment changes anything, the schema patch and the statistics
// refresh included: an interrupted run's mark repaired (and the database swept of what its
// transaction left); false, after telling the user, while
// another workstation's run, undo or apportionment holds the database.
bool BaseLivreParaExecucao(db::Attachment& conexao, UserInterface& ui);

// Once the schema patch has created the table: writes this run's mark and keeps it locked.
// Nothing, after telling the user, while another workstation's run holds the database (one that
// started after BaseLivreParaExecucao looked); then nothing has been written.
std::unique_ptr<MarcaTravada> IniciaExecucaoMarcada(db::Attachment& conexao, UserInterface& ui,
                                                    OperacaoMarcada operacao, int entidade, int mes, int exercicio);

// The end of the run of `marca` that completed (its generators already moved up): the product's
// triggers switched on, the entity's lock date set to the month's last day, each at once, then the
// mark removed. When a step fails the error is thrown and the mark stays, for the next start to
// repair.
void EncerraExecucaoMarcada(db::Attachment& conexao, MarcaTravada& marca);

// The database put back as the run of `marca` leaves it at its end (RestauraBase.h: the generators
// only up when the mark records that the month's transaction committed), then the mark removed.
// When a step fails the error is thrown and the mark stays, for the next start to repair.
void RestauraEEncerra(db::Attachment& conexao, MarcaTravada& marca);

// "incorporação do mês de Junho da entidade 1" (the undo likewise).
std::string QualExecucao(const MarcaDeExecucao& marca);
// "A incorporação do mês de Junho da entidade 1 foi interrompida", or "... foi concluída" when the
// mark records that its month was written: how the run of a mark left by a run that is gone ended,
// whoever tells it.
std::string ComoTerminou(const MarcaDeExecucao& marca);
// "A incorporação do mês de Junho da entidade 1 foi interrompida. ..." (the undo likewise); of a
// mark whose month was written, "A incorporação do mês de Junho da entidade 1 foi concluída, ...".
std::string MensagemExecucaoInterrompida(const MarcaDeExecucao& marca);
// "Uma incorporação do mês de Junho da entidade 1 está em andamento em outra estação. ..."
std::string MensagemExecucaoEmAndamento(const MarcaDeExecucao& marca);

} // namespace tce
