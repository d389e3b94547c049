#pragma once
#include <cstdint>
#include <initializer_list>
#include <map>

namespace tce::db {

class Attachment;

// The numbers the engine gives of the database an attachment is on (its isc_info_* items: the
// transaction counters, forced writes, the pages written, ...), each by its item; an item the
// engine does not know is missing from the answer. Throws DbError.
std::map<unsigned char, std::int64_t> databaseInfo(Attachment& attachment, std::initializer_list<unsigned char> items);

} // namespace tce::db
