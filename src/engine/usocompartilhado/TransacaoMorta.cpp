/*
 * Wraps the engine's transaction counters and a services-manager sweep so that neither the check
 * nor the sweep can throw to the caller.
 */
#include "engine/usocompartilhado/TransacaoMorta.h"

#include "db/Attachment.h"
#include "db/ServiceManager.h"
#include "db/TransactionCounters.h"

namespace tce {

bool HaTransacaoMorta(db::Attachment& conexao) noexcept {
    try {
        return db::transactionCounters(conexao).deadTransactionBehind();
    } catch (...) {
        return false;
    }
}

void VarreTransacaoMorta(db::Attachment& conexao) noexcept {
    try {
        db::ServiceManager::of(conexao).sweep();
    } catch (...) {
    }
}

} // namespace tce
