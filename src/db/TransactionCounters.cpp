#include "db/TransactionCounters.h"

#include <firebird/Interface.h>

#include "db/DatabaseInfo.h"
#include "db/Transaction.h"

namespace tce::db {

TransactionCounters transactionCounters(Attachment& attachment) {
    // The engine brings its counters up to date when a transaction starts.
    Transaction(attachment).commit();
    const auto info =
        databaseInfo(attachment, {isc_info_oldest_transaction, isc_info_oldest_active, isc_info_next_transaction});
    const auto value = [&](unsigned char item) {
        const auto found = info.find(item);
        return found == info.end() ? std::int64_t{0} : found->second;
    };
    return {value(isc_info_oldest_transaction), value(isc_info_oldest_active), value(isc_info_next_transaction)};
}

} // namespace tce::db
