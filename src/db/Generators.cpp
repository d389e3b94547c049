/*
 * Reads, restarts and advances a named generator by building SQL text that contains the
 * generator's name, so each function first passes the name through checkedName. generatorValue and
 * advanceGeneratorTo run a one-row select of GEN_ID from RDB$DATABASE; restartGenerator sends
 * ALTER SEQUENCE through the attachment.
 */
#include "db/Generators.h"

#include <stdexcept>
#include <string>

#include "db/Attachment.h"
#include "db/SqlText.h"
#include "db/Statement.h"

namespace tce::db {

namespace {

// Generator names go into the SQL text (DDL takes no parameters), so only plain identifiers pass.
std::string checkedName(std::string_view generatorName) {
    if (!isPlainIdentifier(generatorName)) {
        throw std::invalid_argument("invalid generator name: " + std::string(generatorName));
    }
    return std::string(generatorName);
}

} // namespace

std::int64_t generatorValue(Attachment& attachment, std::string_view generatorName) {
    // GEN_ID with an increment of 0 returns the current value and leaves the generator as it is.
    Statement statement(attachment, "SELECT GEN_ID(" + checkedName(generatorName) + ", 0) FROM RDB$DATABASE");
    const auto row = statement.executeReturning();
    // A select that yields no row reads as 0.
    return row ? row->at(0).asInteger() : 0;
}

void restartGenerator(Attachment& attachment, std::string_view generatorName, std::int64_t value) {
    attachment.execute("ALTER SEQUENCE " + checkedName(generatorName) + " RESTART WITH " + std::to_string(value));
}

std::int64_t advanceGeneratorTo(Attachment& attachment, std::string_view generatorName, std::int64_t value) {
    const std::int64_t current = generatorValue(attachment, generatorName);
    // Already at or above the target, nothing moves: current 200 with value 150 returns 200.
    if (current >= value) return current;
    Statement step(attachment, "SELECT GEN_ID(" + checkedName(generatorName) + ", CAST(? AS BIGINT)) FROM RDB$DATABASE");
    // The step value - current is bound as a BIGINT parameter, so current 100 with value 150 adds
    // 50 and returns what GEN_ID reports after the step.
    const auto row = step.executeReturning({value - current});
    return row ? row->at(0).asInteger() : current;
}

} // namespace tce::db
