#pragma once
#include <string>

#include "engine/preparacao/MarcaDeExecucao.h"

namespace tce {

namespace db { class Attachment; }
class UserInterface;

// What the next start does with the mark of an execution run or an undo (MarcaDeExecucao.h).
//
// A mark whose connection is no longer attached (the run's process was killed, its workstation
// lost the connection) is a run that never put the database back. The repair does what that run
// would have done at its end: the generators re-aligned with the keys stored, the product's
// triggers switched on and the check constraints added (LIGA_TRIGGERS), the entity's lock date
// set to the month's last day, each taking effect at once; then the mark is removed and the user
// is told which entity and month were interrupted and that the month must be run again. A mark
// left by this very connection (its run could not put the database back) counts as interrupted.
// A mark whose connection is alive belongs to a run in progress on another workstation and is
// left alone. A database without a mark is never touched.

// When the program connects to the year database: repairs an interrupted run's mark.
void ReparaExecucaoInterrompida(db::Attachment& conexao, UserInterface& ui);

// Before a run or an undo writes anything: repairs an interrupted run's mark, then writes this
// run's mark (the schema patch has created the table). Returns false, after telling the user,
// while another workstation's run or undo holds the database; nothing is then written.
bool IniciaExecucaoMarcada(db::Attachment& conexao, UserInterface& ui, OperacaoMarcada operacao, int entidade,
                           int mes, int exercicio);

// After the triggers are back on and the lock date is set: this run's mark removed.
void EncerraExecucaoMarcada(db::Attachment& conexao);

// "A incorporação do mês de Junho da entidade 1 foi interrompida. ..." (the undo likewise).
std::string MensagemExecucaoInterrompida(const MarcaDeExecucao& marca);
// "Uma incorporação do mês de Junho da entidade 1 está em andamento em outra estação. ..."
std::string MensagemExecucaoEmAndamento(const MarcaDeExecucao& marca);

} // namespace tce
