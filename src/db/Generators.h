#pragma once
#include <cstdint>
#include <string_view>

namespace tce::db {

class Attachment;

// Current value of a generator (sequence), read without changing it.
std::int64_t generatorValue(Attachment& attachment, std::string_view generatorName);
// ALTER SEQUENCE name RESTART WITH value: on Firebird 3 the next NEXT VALUE FOR gives value + 1.
// The name must be a plain identifier (checked), as DDL cannot take it as a parameter.
void restartGenerator(Attachment& attachment, std::string_view generatorName, std::int64_t value);

} // namespace tce::db
