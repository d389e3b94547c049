#pragma once
#include <string>

namespace tce {

class DMIncorporacao;

// The undo of execution month `Mes` (1-13) of entity `CodigoEntidade`, started by the main window's
// "Desincorporar"; `nomeEntidade` is the entity as the window shows it. The label names the month
// and the bar is busy from the later-month check on. It reports to the user itself and returns
// normally:
// - while a later month of the entity holds commitments of a value other than 0 (outside the
//   carried-over lines 3211): the warning "A Desincorporação não pode ser efetuada porque existem
//   Incorporações do Mês de: ..." with its solution line; nothing is changed;
// - otherwise the run state takes the entity and the month (EntidadeIncorporacao,
//   MesIncorporacao); while another workstation's run holds the database the user is told and
//   nothing else happens (ExecucaoInterrompida.h); otherwise, in this order: the marker columns
//   are added where missing, the undo's mark left, the product's triggers switched off, the
//   entity's lock date cleared, the month's rows removed (all or none), the generators moved up
//   to the keys stored, the triggers switched on, the lock date set to the last day of the month
//   (December for 13, of ExercicioAtual), the mark removed, what the removal left behind to be
//   collected beside the window (RecolheMesRemovidoAoLado); then "Desincorporação realizada com
//   sucesso!";
// - on an error in those steps: once the mark is written, the generators are put back at the keys
//   stored, the triggers are switched on, the lock date is set and the mark removed (each taking
//   effect at once); before it nothing is put back, as this undo switched nothing. Then "Ocorreu
//   algum erro na Desincorporação! Entre em contato com o suporte!" is shown with the error's
//   text on the next line. The removal is all or none, so the month is either wholly removed or
//   untouched.
// An error of the later-month query leaves the routine (for the global exception handler).
void desincorporacao(DMIncorporacao& dm, int CodigoEntidade, int Mes, const std::string& nomeEntidade);

} // namespace tce
