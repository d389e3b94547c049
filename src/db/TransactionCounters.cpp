#include "db/TransactionCounters.h"

#include <firebird/Interface.h>

#include <array>
#include <cstddef>

#include "db/Attachment.h"
#include "db/Status.h"
#include "db/Transaction.h"

namespace tce::db {

namespace {

// A little-endian number of `length` bytes, as the information items are written.
std::int64_t littleEndian(const unsigned char* bytes, std::size_t length) {
    std::uint64_t value = 0;
    for (std::size_t i = length; i > 0; --i)
        value = (value << 8) | bytes[i - 1];
    return static_cast<std::int64_t>(value);
}

} // namespace

TransactionCounters transactionCounters(Attachment& attachment) {
    const unsigned char items[] = {isc_info_oldest_transaction, isc_info_oldest_active, isc_info_next_transaction,
                                   isc_info_end};
    std::array<unsigned char, 64> answer{};
    // The engine brings its counters up to date when a transaction starts.
    Transaction(attachment).commit();
    Status status(attachment.client());
    attachment.handle()->getInfo(status.get(), sizeof items, items, static_cast<unsigned>(answer.size()),
                                 answer.data());
    status.check();
    TransactionCounters counters;
    for (std::size_t at = 0; at + 3 <= answer.size() && answer[at] != isc_info_end;) {
        const unsigned char item = answer[at];
        const std::size_t length = answer[at + 1] | (answer[at + 2] << 8);
        const unsigned char* value = &answer[at + 3];
        if (at + 3 + length > answer.size())
            break;
        if (item == isc_info_oldest_transaction)
            counters.oldestInteresting = littleEndian(value, length);
        else if (item == isc_info_oldest_active)
            counters.oldestActive = littleEndian(value, length);
        else if (item == isc_info_next_transaction)
            counters.next = littleEndian(value, length);
        else
            break; // isc_info_truncated or an item this engine does not know
        at += 3 + length;
    }
    return counters;
}

} // namespace tce::db
