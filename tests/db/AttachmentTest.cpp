/*
 * Exercises the database attachment on the LayerDatabase fixture: statements run without an
 * explicit transaction, the message and codes carried by DbError, the text of a failed connection,
 * detaching, and creating a new database. countFromOutside counts through a separate connection,
 * so it shows what another attachment can see.
 */
#include <gtest/gtest.h>

#include "LayerDatabase.h"
#include "db/DbError.h"
#include "db/Statement.h"

namespace tce::db::testing {
namespace {

using AttachmentTest = LayerDatabase;

TEST_F(AttachmentTest, AStatementWithoutATransactionIsVisibleAtOnceFromASecondAttachment) {
    // execute returns the number of affected rows, and without a transaction the insert is already
    // visible to the second connection on the next line.
    EXPECT_EQ(db().execute("INSERT INTO ITEMS (ID, CODE) VALUES (?, ?)", {1, "A"}), 1);
    EXPECT_EQ(countFromOutside("ITEMS"), 1);
}

TEST_F(AttachmentTest, DbErrorCarriesTheFormattedMessageSqlCodeAndGdsCode) {
    db().execute("INSERT INTO ITEMS (ID, CODE) VALUES (?, ?)", {1, "A"});
    try {
        // A second insert of the same ID breaks the primary key.
        db().execute("INSERT INTO ITEMS (ID, CODE) VALUES (?, ?)", {1, "A"});
        FAIL() << "no error";
    } catch (const DbError& error) {
        EXPECT_NE(std::string(error.what()).find("violation of PRIMARY or UNIQUE KEY constraint"), std::string::npos)
            << error.what();
        EXPECT_EQ(error.sqlCode(), -803);
        EXPECT_EQ(error.gdsCode(), 335544665);  // isc_unique_key_violation
    }
    try {
        // An unknown column fails; the error keeps the column name in its text and gives SQL code
        // -206.
        db().execute("SELECT NOPE FROM ITEMS");
        FAIL() << "no error";
    } catch (const DbError& error) {
        EXPECT_EQ(error.sqlCode(), -206) << error.what();
        EXPECT_NE(std::string(error.what()).find("NOPE"), std::string::npos) << error.what();
    }
}

TEST_F(AttachmentTest, TheErrorOfAFailedConnectionNamesNoCredentials) {
    ConnectionParams params = database().params();
    // The file does not exist, so the attach fails. The user and password are easy-to-find
    // strings, so the test can prove neither appears in the message.
    params.database = (database().folder() / "missing.fdb").string();
    params.user = "someone_secret_user";
    params.password = "a_secret_password";
    try {
        Attachment attachment(test::testClient(), params);
        FAIL() << "no error";
    } catch (const DbError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("missing.fdb"), std::string::npos) << text;
        EXPECT_EQ(text.find("someone_secret_user"), std::string::npos) << text;
        EXPECT_EQ(text.find("a_secret_password"), std::string::npos) << text;
    }
}

TEST_F(AttachmentTest, DetachClosesTheConnection) {
    auto other = database().attach();
    EXPECT_TRUE(other->connected());
    other->detach();
    EXPECT_FALSE(other->connected());
    // After detach, execute throws logic_error, and a second detach does nothing.
    EXPECT_THROW(other->execute("DELETE FROM ITEMS"), std::logic_error);
    EXPECT_NO_THROW(other->detach());
}

TEST(AttachmentCreate, CreatesADatabaseWithTheDefaultCharacterSetOfTheConnection) {
    auto database = test::TestDatabase::empty();
    ConnectionParams params = test::embeddedParams(database.folder() / "created.fdb");
    // create makes the file and attaches to it. The two queries read back the character set and
    // the SQL dialect the new database was given.
    auto created = Attachment::create(test::testClient(), params);
    Statement charset(*created, "SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE");
    EXPECT_EQ(charset.executeReturning()->at(0).asText(), "WIN1252");
    Statement dialect(*created, "SELECT MON$SQL_DIALECT FROM MON$DATABASE");
    EXPECT_EQ(dialect.executeReturning()->at(0).asInteger(), 3);
}

} // namespace
} // namespace tce::db::testing
