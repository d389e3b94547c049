#pragma once
#include <string>

namespace tce {

namespace db { class Attachment; }

// After an error in an execution run or an undo of entity `entidade` in the exercise year
// `exercicio`: the generators re-aligned with the keys stored (AjustaGeradores: a run rolled back
// may have moved them past keys that are no longer there), the product's triggers switched on
// (LIGA_TRIGGERS) and the entity's general lock date set to `dataTrava` (never moved back), each
// taking effect at once. Every step is tried even when an earlier one fails; the first error is
// thrown afterwards. Once all are done the run's mark of this connection is removed
// (MarcaDeExecucao.h); after a failed step it stays, so that the next start repairs the database.
// The transactions the error left have been rolled back before (a transaction rolls back when its
// object ends with the error).
void RestauraBaseAposErro(db::Attachment& conexao, int entidade, int exercicio, const std::string& dataTrava);

} // namespace tce
