#pragma once
#include <string>

namespace tce {

namespace db { class Attachment; }

// What an execution run or an undo of entity `entidade` in the exercise year `exercicio` does at
// its end, when its own end could not do it: after an error, or at the repair of a run that died.
// The generators re-aligned with the keys stored: when the month's transaction was rolled back
// (or never committed), put back at them (RestauraGeradores: a run rolled back has moved them past
// keys that are no longer there); when it committed (`mesGravado`), only moved up to them
// (AjustaGeradores), as the run's own end does, since other workstations may hold what they gave
// since. A counter row that another workstation holds for the whole wait is left as it is, in
// both cases (see RestauraGeradores). Then the product's triggers switched on (LIGA_TRIGGERS) and the entity's general lock
// date set to `dataTrava` (never moved back), each taking effect at once.
// Every step is tried even when an earlier one fails; the first error is thrown afterwards.
// The transactions the error left have been rolled back before (a transaction rolls back when its
// object ends with the error). Only the run that holds the mark (MarcaDeExecucao.h) calls it.
void RestauraBase(db::Attachment& conexao, int entidade, int exercicio, const std::string& dataTrava,
                  bool mesGravado);

} // namespace tce
