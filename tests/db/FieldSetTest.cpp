/*
 * Checks that a FieldSet keeps the same members, equality and key whatever its column numbers,
 * through copy construction, construction from a temporary copy and copy assignment over a set
 * that held another column.
 */
#include <gtest/gtest.h>

#include "db/FieldSet.h"

namespace tce::db {
namespace {

// Columns inside the object and beyond it (wide tables) behave alike through copies and moves.
TEST(FieldSet, HoldsColumnsOfTablesOfAnyWidth) {
    // The columns sit on both sides of multiples of 64 (63/64, 191/192) and far beyond, so every
    // width the set can take is crossed.
    for (std::size_t column : {0u, 63u, 64u, 191u, 192u, 255u, 700u}) {
        FieldSet set;
        set.add(5);
        set.add(column);
        const FieldSet copy = set;
        FieldSet moved = FieldSet(copy);
        FieldSet assigned;
        assigned.add(900);
        // assigned held 900 before, so the checks below that 900 is absent show that assignment
        // replaces the members rather than adding to them.
        assigned = moved;
        for (const FieldSet* s : std::initializer_list<const FieldSet*>{&set, &copy, &moved, &assigned}) {
            EXPECT_TRUE(s->contains(column)) << column;
            EXPECT_TRUE(s->contains(5)) << column;
            EXPECT_FALSE(s->contains(column + 1)) << column;
            EXPECT_FALSE(s->contains(900)) << column;
            EXPECT_EQ(*s, set) << column;
            EXPECT_EQ(s->key(), set.key()) << column;
        }
        FieldSet other;
        other.add(5);
        EXPECT_FALSE(other == set) << column;
    }
    // Equality and key follow the members only, so adding 400 makes two sets that were equal
    // differ in both.
    FieldSet narrow, wideButEqual;
    narrow.add(3);
    wideButEqual.add(3);
    EXPECT_EQ(narrow, wideButEqual);
    wideButEqual.add(400);
    EXPECT_FALSE(narrow == wideButEqual);
    EXPECT_NE(narrow.key(), wideButEqual.key());
}

} // namespace
} // namespace tce::db
