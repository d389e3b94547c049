/*
 * Checks how Values cross the database boundary in the LayerDatabase fixture's TYPES, ITEMS and
 * AUTO_KEYED tables. The roundTrip helper writes one value as a parameter and reads it back
 * through Query. It is used to show that each column type returns what was written, and how a
 * parameter is converted and rounded to the type its column asks for. Unparseable text throws
 * ConversionError, while values too big for a column throw DbError from the database. Further
 * tests cover Windows-1252 storage and what execute and executeReturning return.
 */
#include <gtest/gtest.h>

#include "LayerDatabase.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Statement.h"

namespace tce::db::testing {
namespace {

// Money text uses a comma as its decimal separator, as in "1234,5678".
Money money(const char* text) { return *Money::parse(text); }
Date date(int y, int m, int d) { return *Date::make(y, m, d); }

// Deleting every row first frees ID 1, so the read finds exactly one row on each call within a
// test.
class StatementTypes : public LayerDatabase {
protected:
    // Writes one value into a column of TYPES (row ID 1) and reads the column back.
    Value roundTrip(const std::string& column, const Value& written) {
        db().execute("DELETE FROM TYPES");
        db().execute("INSERT INTO TYPES (ID, " + column + ") VALUES (1, ?)", {written});
        Query read(db());
        read.open("SELECT " + column + " FROM TYPES WHERE ID = ?", {1});
        EXPECT_EQ(read.recordCount(), 1);
        return read.field(column);
    }
};

// written and read differ where a conversion is expected; integer columns of any size read back as
// std::int64_t.
struct RoundTripCase {
    const char* column;
    Value written;
    Value read;
};

// Null and empty text stay distinct, and CHAR_V keeps its leading blanks. The TS_V time is seconds
// of the day times 10000 plus 1234: 86398 * 10000 + 1234 = 863981234.
TEST_F(StatementTypes, EveryTypeReadsBackWhatWasWritten) {
    const RoundTripCase cases[] = {
        {"SMALL_V", -32768, std::int64_t{-32768}},
        {"INT_V", 2147483647, std::int64_t{2147483647}},
        {"BIG_V", std::int64_t{9000000000000000000}, std::int64_t{9000000000000000000}},
        {"MONEY_V", money("0,0001"), money("0,0001")},
        {"MONEY_V", money("-1234,5678"), money("-1234,5678")},
        {"MONEY_V", money("99999999999999,9999"), money("99999999999999,9999")},
        {"MONEY_V", Value(), Value()},
        {"CENTS_V", money("12,34"), money("12,34")},
        {"FINE_V", 1.234567, 1.234567},
        {"DATE_V", date(2019, 2, 28), date(2019, 2, 28)},
        {"DATE_V", date(1899, 12, 30), date(1899, 12, 30)},
        {"TS_V", Timestamp{date(2019, 12, 31), (23 * 3600 + 59 * 60 + 58) * 10000 + 1234},
         Timestamp{date(2019, 12, 31), (23 * 3600 + 59 * 60 + 58) * 10000 + 1234}},
        {"DOUBLE_V", 0.1, 0.1},
        {"FLOAT_V", 0.5, 0.5},
        {"TEXT_V", "Ação – €5 “ok”", "Ação – €5 “ok”"},
        {"TEXT_V", "", ""},
        {"TEXT_V", Value(), Value()},
        {"CHAR_V", "ab", "ab"},
        {"CHAR_V", "  lead", "  lead"},
        {"MEMO_V", "Memória\nlonga", "Memória\nlonga"},
        {"MEMO_V", std::string(100000, 'x'), std::string(100000, 'x')},
    };
    for (const auto& c : cases) {
        // Only the first 40 characters go into the failure message, so the 100000-character memo
        // does not flood it.
        EXPECT_EQ(roundTrip(c.column, c.written), c.read) << c.column << " " << c.written.asText().substr(0, 40);
    }
}

// Halves round away from zero: money 2,5 into INT_V gives 3, 1,005 into CENTS_V gives 1,01 and
// -1,005 gives -1,01. Dates are read day first, with '/' or '.' between the parts. A date written
// to TEXT_V becomes "02/01/2019".
TEST_F(StatementTypes, ParametersAreConvertedToTheTypeTheStatementAsksFor) {
    const RoundTripCase cases[] = {
        {"INT_V", "42", std::int64_t{42}},
        {"INT_V", " -7 ", std::int64_t{-7}},
        {"INT_V", "", Value()},
        {"INT_V", money("2,5"), std::int64_t{3}},
        {"BIG_V", "123456789012345678", std::int64_t{123456789012345678}},
        {"MONEY_V", "-0,0001", money("-0,0001")},
        {"MONEY_V", 15, money("15")},
        {"CENTS_V", money("1,005"), money("1,01")},
        {"CENTS_V", money("-1,005"), money("-1,01")},
        {"CENTS_V", money("1,0049"), money("1,00")},
        {"CENTS_V", "7,1", money("7,1")},
        {"DATE_V", "31/12/2019", date(2019, 12, 31)},
        {"DATE_V", "01.02.2018", date(2018, 2, 1)},
        {"TS_V", date(2019, 5, 6), Timestamp{date(2019, 5, 6), 0}},
        {"TEXT_V", 123, "123"},
        {"TEXT_V", money("12,5"), "12,5"},
        {"TEXT_V", date(2019, 1, 2), "02/01/2019"},
        {"DOUBLE_V", "2,5", 2.5},
        // Text is rounded once, at the column's own decimals, whatever their number.
        {"FINE_V", "1,234567", 1.234567},
        {"FINE_V", "-0,0000015", -0.000002},
        {"FINE_V", money("1,5"), 1.5},
        {"CENTS_V", "1,00499", money("1,00")},
        {"CENTS_V", "-1,005", money("-1,01")},
        {"MONEY_V", "0,00005", money("0,0001")},
        {"INT_V", "2,5", std::int64_t{3}},
        {"INT_V", "1.49999", std::int64_t{1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundTrip(c.column, c.written), c.read) << c.column << " " << c.written.asText();
    }
}

// "31/02/2019" has the right form but names no real day, and it is refused like the malformed
// numbers.
TEST_F(StatementTypes, TextThatIsNoNumberOrDateIsAConversionError) {
    EXPECT_THROW(roundTrip("INT_V", "abc"), ConversionError);
    EXPECT_THROW(roundTrip("MONEY_V", "12x"), ConversionError);
    EXPECT_THROW(roundTrip("DATE_V", "31/02/2019"), ConversionError);
}

// SMALL_V cannot hold 40000, TEXT_V refuses 41 characters, and CHAR_V refuses the 11 of "eleven
// char". "ten chars " fits in 10 and reads back without its trailing blank.
TEST_F(StatementTypes, AValueTooLargeForItsColumnIsADatabaseError) {
    EXPECT_THROW(roundTrip("SMALL_V", 40000), DbError);
    EXPECT_THROW(roundTrip("TEXT_V", std::string(41, 'x')), DbError);
    EXPECT_THROW(roundTrip("CHAR_V", "eleven char"), DbError);
    EXPECT_EQ(roundTrip("CHAR_V", "ten chars "), Value("ten chars"));
    try {
        roundTrip("TEXT_V", std::string(50, 'y'));
        FAIL() << "no error";
    } catch (const DbError& error) {
        // The message carries the database's own wording for the overflow.
        EXPECT_NE(std::string(error.what()).find("string right truncation"), std::string::npos) << error.what();
    }
}

// OCTET_LENGTH equal to CHAR_LENGTH shows one byte per character, and the OCTETS cast exposes
// those bytes unconverted.
TEST_F(StatementTypes, AccentedTextIsStoredAsWindows1252InTheDatabase) {
    db().execute("INSERT INTO TYPES (ID, TEXT_V) VALUES (1, ?)", {"Ação"});
    Statement bytes(db(), "SELECT OCTET_LENGTH(TEXT_V), CHAR_LENGTH(TEXT_V), "
                          "CAST(TEXT_V AS VARCHAR(40) CHARACTER SET OCTETS) FROM TYPES");
    const auto row = bytes.executeReturning();
    EXPECT_EQ(row->at(0).asInteger(), 4);
    EXPECT_EQ(row->at(1).asInteger(), 4);
    EXPECT_EQ(row->at(2).asText(), "A\xE7\xE3o");
}

// The accented literal in the SQL text itself is converted too, so the WHERE comparison matches
// the stored row.
TEST_F(StatementTypes, SqlTextWithAccentsIsConvertedToo) {
    db().execute("INSERT INTO TYPES (ID, TEXT_V) VALUES (1, 'Ação')");
    Query read(db());
    read.open("SELECT ID FROM TYPES WHERE TEXT_V = 'Ação'");
    EXPECT_EQ(read.recordCount(), 1);
}

// Each of the two characters outside the code page becomes one '?'.
TEST_F(StatementTypes, CharactersWindows1252CannotHoldBecomeQuestionMarks) {
    EXPECT_EQ(roundTrip("TEXT_V", "日本"), Value("??"));
}

// ID > 1 matches 2 of the 3 rows and ID > 5 none. A RETURNING update still reports its count, and
// a parameter list of the wrong length throws std::invalid_argument.
TEST_F(StatementTypes, ExecuteReturnsTheRowsChanged) {
    for (int id = 1; id <= 3; ++id) db().execute("INSERT INTO ITEMS (ID, CODE) VALUES (?, ?)", {id, "A"});
    Statement update(db(), "UPDATE ITEMS SET CODE = ? WHERE ID > ?");
    EXPECT_EQ(update.execute({"B", 1}), 2);
    EXPECT_EQ(update.execute({"C", 5}), 0);
    Statement returning(db(), "UPDATE ITEMS SET CODE = ? WHERE ID = ? RETURNING CODE");
    EXPECT_EQ(returning.execute({"D", 1}), 1);
    EXPECT_THROW(update.execute({"C"}), std::invalid_argument);
}

// The fresh AUTO_KEYED table hands out IDs 1 and 2. Column lookup by name ignores case ("id"), and
// a statement that touches no row gives an empty optional.
TEST_F(StatementTypes, ExecuteReturningGivesTheReturnedRowOrNothing) {
    Statement insert(db(), "INSERT INTO AUTO_KEYED (NAME) VALUES (?) RETURNING ID");
    EXPECT_EQ(insert.executeReturning({"a"})->operator[]("ID"), Value(std::int64_t{1}));
    EXPECT_EQ(insert.executeReturning({"b"})->operator[]("id"), Value(std::int64_t{2}));
    Statement update(db(), "UPDATE AUTO_KEYED SET NAME = ? WHERE ID = ? RETURNING ID");
    EXPECT_FALSE(update.executeReturning({"x", 99}).has_value());
    Statement single(db(), "SELECT NAME FROM AUTO_KEYED WHERE ID = ?");
    EXPECT_EQ(single.executeReturning({2})->operator[]("NAME"), Value("b"));
    EXPECT_FALSE(single.executeReturning({3}).has_value());
}

// Parameters are set by zero-based index before each executeBound. SUM(AMOUNT) over 1..100 is 100
// * 101 / 2 = 5050.
TEST_F(StatementTypes, AStatementIsPreparedOnceAndRunsManyTimes) {
    Statement insert(db(), "INSERT INTO ITEMS (ID, CODE, AMOUNT) VALUES (?, ?, ?)");
    for (int id = 1; id <= 100; ++id) {
        insert.setParameter(0, id);
        insert.setParameter(1, "C" + std::to_string(id));
        insert.setParameter(2, Money::fromUnits(id));
        insert.executeBound();
    }
    Statement sum(db(), "SELECT COUNT(*), SUM(AMOUNT) FROM ITEMS");
    const auto row = sum.executeReturning();
    EXPECT_EQ(row->at(0).asInteger(), 100);
    EXPECT_EQ(row->at(1).asMoney(), Money::fromUnits(5050));
}

} // namespace
} // namespace tce::db::testing
