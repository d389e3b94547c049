/*
 * Tests attaching through a running Firebird server rather than to a database file directly:
 * writes with autocommit, a sweep through the services manager, and error messages that leave out
 * the password. Fixture tests are skipped when testServer gives no server. Each one builds its
 * connection parameters from the server address of a fresh empty database.
 */
#include <gtest/gtest.h>

#include "db/DbError.h"
#include "db/ServiceManager.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

namespace tce::db {
namespace {

// test.sh starts a Firebird server of its own on 127.0.0.1 and gives its port and credentials.
class ServerTest : public ::testing::Test {
protected:
    // Runs before every test, and GTEST_SKIP here skips the test body.
    void SetUp() override {
        const auto server = test::testServer();
        if (!server) GTEST_SKIP() << "TCE_SERVER_PASSWORD is not set: no Firebird server to test";
        // params_ reaches the fresh database's file through the server.
        params_.database = server->address(database_.path());
        params_.user = server->user;
        params_.password = server->password;
    }
    test::TestDatabase database_ = test::TestDatabase::empty();
    ConnectionParams params_;
};

TEST_F(ServerTest, AttachesThroughTheServerAndWritesWithAutocommit) {
    {
        Attachment server(test::testClient(), params_);
        server.execute("CREATE TABLE T (ID INTEGER, TXT VARCHAR(10))");
        // No transaction is given, so the insert commits on its own, and the second attachment
        // below sees the row.
        server.execute("INSERT INTO T VALUES (?, ?)", {1, "Ação"});
        Statement read(server, "SELECT TXT FROM T WHERE ID = ?");
        // Text with non-ASCII letters comes back unchanged through the server.
        EXPECT_EQ(read.executeReturning({1})->at(0).asText(), "Ação");
        Statement remote(server, "SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = "
                                 "CURRENT_CONNECTION");
        // TCPv4 as the remote protocol of this attachment shows the connection went over the
        // network.
        EXPECT_EQ(remote.executeReturning()->at(0).asText(), "TCPv4");
    }
    {
        Attachment again(test::testClient(), params_);
        EXPECT_EQ(Statement(again, "SELECT COUNT(*) FROM T").executeReturning()->at(0).asInteger(), 1);
    }
}

// A rolled-back transaction that wrote much stays dead, holding the oldest interesting
// transaction back, until the server's services manager, reached as the connection was, sweeps
// the database.
TEST_F(ServerTest, ItsServicesManagerSweepsTheDatabaseOfAConnection) {
    Attachment server(test::testClient(), params_);
    server.execute("CREATE TABLE T (ID INTEGER)");
    {
        Transaction much(server);
        server.execute(much, "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                             "WHILE (I < 150000) DO BEGIN INSERT INTO T VALUES (:I); I = I + 1; END END");
    }
    const auto oldest = [&] {
        const auto row = Statement(server, "SELECT MON$OLDEST_TRANSACTION, MON$NEXT_TRANSACTION FROM MON$DATABASE")
                             .executeReturning()
                             .value();
        return row.at(1).asInteger() - 1 - row.at(0).asInteger(); // transactions behind this one's
    };
    // Without a dead transaction the sweep would have nothing to show, so the test stops here.
    ASSERT_GT(oldest(), 0) << "the rollback left no dead transaction: the test shows nothing";
    // ServiceManager::of reaches the services manager of the server this attachment is connected
    // through.
    ServiceManager::of(server).sweep();
    EXPECT_EQ(oldest(), 0);
}

TEST_F(ServerTest, AWrongPasswordIsRefusedWithoutShowingIt) {
    // The message is then searched for this password, the one actually sent.
    params_.password += "_wrong_secret";
    try {
        Attachment server(test::testClient(), params_);
        // Reached only if the attachment succeeds.
        FAIL() << "no error";
    } catch (const DbError& error) {
        EXPECT_EQ(std::string(error.what()).find(params_.password), std::string::npos) << error.what();
        // A nonzero gdsCode shows that the server's error status is carried in the exception.
        EXPECT_NE(error.gdsCode(), 0);
    }
}

TEST(ServerAddress, AnUnreachableServerIsADatabaseError) {
    ConnectionParams params;
    // An address on port 1 of the local host; the error message must name the host but not the
    // password.
    params.database = "127.0.0.1/1:/nowhere.fdb";
    params.user = "SYSDBA";
    params.password = "unused_secret";
    try {
        Attachment server(test::testClient(), params);
        FAIL() << "no error";
    } catch (const DbError& error) {
        EXPECT_EQ(std::string(error.what()).find("unused_secret"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("127.0.0.1"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace tce::db
