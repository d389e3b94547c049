#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "db/ColumnInfo.h"
#include "db/Row.h"

namespace tce::db {

// A hash index over some columns of the rows of a result set. Keys compare as text for text
// columns, as numbers for numeric ones (5, 5.0 and "5" are one key) and as dates for dates.
// The index follows appended and changed rows one at a time; duplicate keys are allowed and a
// search gives the first row (lowest position) with the key.
class HashIndex {
public:
    HashIndex(std::vector<std::size_t> columns, std::vector<ColumnKind> kinds);

    void clear();
    // The row at `position` was appended (positions grow by one) or changed.
    void rowAppended(std::size_t position, const Row& row);
    void rowChanged(std::size_t position, const Row& row);
    // The rows from `size` on were removed (positions below stay).
    void truncate(std::size_t size);
    bool covers(std::size_t column) const;

    // The first row with the key, or nothing. Throws std::invalid_argument when the number of
    // values differs from the number of index columns.
    std::optional<std::size_t> find(const std::vector<Value>& key) const;

    // The normalised form of one value of a column of the given kind (shared with locate).
    static void appendKeyPart(std::string& key, const Value& value, ColumnKind kind);

private:
    std::string keyOf(const Row& row) const;
    void add(const std::string& key, std::size_t position);
    void remove(const std::string& key, std::size_t position);

    std::vector<std::size_t> columns_;
    std::vector<ColumnKind> kinds_;
    std::vector<std::string> keyOfRow_;
    std::unordered_map<std::string, std::vector<std::size_t>> rowsOfKey_;  // positions ascending
};

} // namespace tce::db
