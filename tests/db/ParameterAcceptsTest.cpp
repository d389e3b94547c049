// Whether a parameter takes a value whole, as Statement::accepts tells, agrees with the server: a
// value it takes binds and is compared; one it does not, the column refuses to store, or stores
// changed (a number with more decimals than the column keeps is rounded), so no row holds it. Text lengths count characters of the connection's character set, not bytes of UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "LayerDatabase.h"
#include "common/Money.h"
#include "db/Statement.h"
#include "support/TestDatabase.h"

namespace tce::db::testing {
namespace {

struct ParameterCase {
    const char* column;
    Value value;
    bool accepted;
    bool storedChanged = false; // not accepted: the column stores it, rounded
};

const ParameterCase Cases[] = {
    {"TEXT_V", std::string(40, 'x'), true},
    {"TEXT_V", std::string(41, 'x'), false},
    {"TEXT_V", std::string(37, '9'), true},
    {"TEXT_V", "Ação" + std::string(36, 'x'), true},          // 40 characters, 42 bytes of UTF-8
    {"TEXT_V", "Ação" + std::string(37, 'x'), false},
    {"TEXT_V", std::string(40, 'x') + "   ", true},           // trailing blanks may go
    {"TEXT_V", "日本" + std::string(38, 'x'), true},            // '?' each in WIN1252
    {"TEXT_V", Value(), true},
    {"CHAR_V", "ççççççççç!", true},
    {"CHAR_V", "eleven char", false},
    {"SMALL_V", "32767", true},
    {"SMALL_V", "32768", false},
    {"SMALL_V", "-32769", false},
    {"INT_V", "2147483647", true},
    {"INT_V", "2147483648", false},
    {"INT_V", std::int64_t{3000000000}, false},
    {"INT_V", "abc", false},
    {"INT_V", "", true},                                       // NULL
    {"BIG_V", "9223372036854775807", true},
    {"BIG_V", std::string(37, '9'), false},
    {"DATE_V", "31/12/2019", true},
    {"INT_V", "12,5", false, true},                            // 13 once stored
    {"INT_V", "12.5", false, true},
    {"INT_V", "-7,01", false, true},
    {"INT_V", "12,000", true},
    {"INT_V", Money::fromScaled(125000), false, true},
    {"INT_V", Money::fromScaled(120000), true},
    {"SMALL_V", 7.5, false, true},
    {"BIG_V", "9,9", false, true},
    {"CENTS_V", "12,345", false, true},
    {"CENTS_V", "12,340", true},
};

class ParameterAccepts : public LayerDatabase, public ::testing::WithParamInterface<const char*> {};

TEST_P(ParameterAccepts, AgreesWithTheServer) {
    ConnectionParams params = database().params();
    params.charset = GetParam();
    Attachment connection(test::testClient(), params);
    for (const ParameterCase& c : Cases) {
        Statement select(connection, std::string("SELECT ID FROM TYPES WHERE ") + c.column + " IN (?, ?)");
        const std::string what = std::string(c.column) + " " + c.value.asText();
        EXPECT_EQ(select.accepts(0, c.value), c.accepted) << what;
        const std::string insert = std::string("INSERT INTO TYPES (ID, ") + c.column + ") VALUES (1, ?)";
        if (c.accepted) {
            EXPECT_NO_THROW(select.fetchAll({c.value, c.value})) << what;
        } else if (c.storedChanged) {
            connection.execute(insert, {c.value});
            const Value stored =
                Statement(connection, std::string("SELECT ") + c.column + " FROM TYPES WHERE ID = 1").executeReturning()->at(0);
            EXPECT_NE(stored.asMoney(), c.value.asMoney()) << what << " stored as " << stored.asText();
            connection.execute("DELETE FROM TYPES WHERE ID = 1");
        } else {
            EXPECT_ANY_THROW(connection.execute(insert, {c.value})) << what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Charsets, ParameterAccepts, ::testing::Values("WIN1252", "UTF8"));

} // namespace
} // namespace tce::db::testing
