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
// Moves the generator up to at least `value` with GEN_ID, never down, and returns what it holds
// then. GEN_ID belongs to no transaction: the move stays when a transaction open meanwhile rolls
// back, so moving it before the commit of the rows it numbers never leaves it below them.
std::int64_t advanceGeneratorTo(Attachment& attachment, std::string_view generatorName, std::int64_t value);

} // namespace tce::db
