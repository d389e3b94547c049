#include "db/DatabaseInfo.h"

#include <firebird/Interface.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "db/Attachment.h"
#include "db/Status.h"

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

std::map<unsigned char, std::int64_t> databaseInfo(Attachment& attachment, std::initializer_list<unsigned char> items) {
    std::vector<unsigned char> request(items);
    request.push_back(isc_info_end);
    std::array<unsigned char, 128> answer{};
    Status status(attachment.client());
    attachment.handle()->getInfo(status.get(), static_cast<unsigned>(request.size()), request.data(),
                                 static_cast<unsigned>(answer.size()), answer.data());
    status.check();
    std::map<unsigned char, std::int64_t> values;
    // Each item: its code, its length in two bytes (least significant first), then its number.
    for (std::size_t at = 0; at + 3 <= answer.size() && answer[at] != isc_info_end;) {
        const unsigned char item = answer[at];
        const std::size_t length = answer[at + 1] | (answer[at + 2] << 8);
        if (item == isc_info_truncated || item == isc_info_error || at + 3 + length > answer.size())
            break;
        values[item] = littleEndian(&answer[at + 3], std::min<std::size_t>(length, 8));
        at += 3 + length;
    }
    return values;
}

} // namespace tce::db
