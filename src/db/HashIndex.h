#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/ColumnInfo.h"
#include "db/Row.h"

namespace tce::db {

// A hash index over some columns of the rows of a result set. Keys compare as text for text
// columns, as numbers for numeric ones (5, 5.0 and "5" are one key) and as dates for dates.
// The index follows appended and changed rows one at a time; duplicate keys are allowed and a
// search gives the first row (lowest position) with the key.
//
// A large import indexes hundreds of thousands of rows several times over, so the index keeps
// no key text: per row the hash of its key and its neighbours among the rows of that hash (in
// ascending positions), and per hash the first and last of them in an open-addressing table. A
// search compares the rows of its hash with the key, so rows whose keys merely share a hash are
// told apart.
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

    // The first of `rows` (the rows indexed, as they stand) with the key, or nothing. Throws
    // std::invalid_argument when the number of values differs from the number of index columns.
    std::optional<std::size_t> find(const std::vector<Value>& key, const std::vector<Row>& rows) const;

    // The normalised form of one value of a column of the given kind (shared with locate).
    static void appendKeyPart(std::string& key, const Value& value, ColumnKind kind);

private:
    static constexpr std::uint32_t None = UINT32_MAX;
    static constexpr std::uint32_t Absent = UINT32_MAX - 1;  // Link::next of a row not indexed
    // One row: its key's hash and the previous and next rows of that hash.
    struct Link {
        std::uint64_t hash = 0;
        std::uint32_t prev = None;
        std::uint32_t next = Absent;
    };
    // One hash in use: its first and last row (head None: the slot is free).
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t head = None;
        std::uint32_t tail = None;
    };

    std::string keyOf(const Row& row) const;
    std::uint64_t hashOf(const Row& row) const;
    void add(std::uint64_t hash, std::size_t position);
    void remove(std::size_t position);
    std::size_t slotOf(std::uint64_t hash) const;  // its slot, or the free slot where it would go
    void eraseSlot(std::size_t slot);
    void grow();

    std::vector<std::size_t> columns_;
    std::vector<ColumnKind> kinds_;
    std::vector<Link> links_;  // per row position
    std::vector<Slot> slots_;  // a power of two in size, at most half in use
    std::size_t slotsInUse_ = 0;
};

} // namespace tce::db
