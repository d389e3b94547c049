#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/HashIndex.h"
#include "db/Row.h"

namespace tce::db {
namespace {

// Rows of one integer column whose keys are appended, changed and cut off as a cached table does;
// after every step each key of a small range must find the lowest row holding it, as a walk over
// the rows finds it. Few keys over many rows give long runs of duplicates, keys moved to rows
// before others of the same key, and hashes that come and go (their slots freed and reused).
TEST(HashIndex, FindsTheLowestRowOfEveryKeyThroughAppendsChangesAndTruncation) {
    const auto columns = std::make_shared<const Columns>(std::vector<std::string>{"K"});
    HashIndex index({0}, {ColumnKind::Integer});
    std::vector<Row> rows;
    constexpr int Keys = 40;

    auto expected = [&](int key) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (!rows[i].at(0).isNull() && rows[i].at(0).asInteger() == key) return i;
        return std::nullopt;
    };
    auto checkAll = [&](int step) {
        for (int key = -1; key <= Keys; ++key)
            ASSERT_EQ(index.find({Value(key)}, rows), expected(key)) << "key " << key << " after step " << step;
        const bool nullFound = index.find({Value()}, rows).has_value();
        bool nullHeld = false;
        for (const Row& row : rows) nullHeld = nullHeld || row.at(0).isNull();
        ASSERT_EQ(nullFound, nullHeld) << "NULL after step " << step;
    };

    std::uint32_t state = 12345;
    auto next = [&](std::uint32_t bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % bound;
    };
    for (int step = 0; step < 3000; ++step) {
        const std::uint32_t what = next(10);
        if (what < 5 || rows.empty()) {
            // appended empty, then its key set (as append and setField do)
            rows.emplace_back(columns, std::vector<Value>(1));
            index.rowAppended(rows.size() - 1, rows.back());
            rows.back().at(0) = Value(static_cast<int>(next(Keys)));
            index.rowChanged(rows.size() - 1, rows.back());
        } else if (what < 9) {
            const std::size_t position = next(static_cast<std::uint32_t>(rows.size()));
            rows[position].at(0) = next(8) == 0 ? Value() : Value(static_cast<int>(next(Keys)));
            index.rowChanged(position, rows[position]);
        } else {
            const std::size_t size = rows.size() - next(static_cast<std::uint32_t>(rows.size() / 4 + 1));
            rows.resize(size);
            index.truncate(size);
        }
        if (step % 50 == 0) checkAll(step);
    }
    checkAll(3000);

    index.clear();
    rows.clear();
    checkAll(3001);
}

// Many distinct keys make the table grow several times; every key stays found at its row, and a
// key of the wrong length is refused.
TEST(HashIndex, KeepsEveryDistinctKeyAcrossGrowthAndRefusesKeysOfAnotherLength) {
    const auto columns = std::make_shared<const Columns>(std::vector<std::string>{"A", "B"});
    HashIndex index({0, 1}, {ColumnKind::Text, ColumnKind::Integer});
    std::vector<Row> rows;
    for (int i = 0; i < 5000; ++i) {
        rows.emplace_back(columns, std::vector<Value>{Value("conta " + std::to_string(i % 700)), Value(i / 700)});
        index.rowAppended(rows.size() - 1, rows.back());
    }
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(index.find({Value("conta " + std::to_string(i % 700)), Value(std::to_string(i / 700))}, rows),
                  std::optional<std::size_t>(i));
    EXPECT_FALSE(index.find({Value("conta 1"), Value(99)}, rows).has_value());
    EXPECT_THROW(index.find({Value("conta 1")}, rows), std::invalid_argument);
}

} // namespace
} // namespace tce::db
