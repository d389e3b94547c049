#pragma once
#include <string>

namespace tce {

namespace db { class Attachment; }

// After an error in an execution run or an undo of entity `entidade`: the product's triggers
// switched on (LIGA_TRIGGERS) and the entity's general lock date set to `dataTrava` (never moved
// back), each taking effect at once. The lock date is set even when switching the triggers
// fails; that error is thrown afterwards. Once both are done the run's mark of this connection
// is removed (MarcaDeExecucao.h); after a failed switch it stays, so that the next start repairs
// the database. The transactions the error left have been rolled back
// before (a transaction rolls back when its object ends with the error).
void RestauraBaseAposErro(db::Attachment& conexao, int entidade, const std::string& dataTrava);

} // namespace tce
