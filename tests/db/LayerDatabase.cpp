/*
 * Counts a table's rows through a second attachment, so rows written in the fixture attachment's
 * uncommitted transactions are not counted.
 */
#include "LayerDatabase.h"

#include "db/Statement.h"

namespace tce::db::testing {

std::int64_t LayerDatabase::countFromOutside(const std::string& table) {
    auto other = database_.attach();
    Statement count(*other, "SELECT COUNT(*) FROM " + table);
    return count.executeReturning()->at(0).asInteger();
}

} // namespace tce::db::testing
