/*
 * Checks ClientLibrary loading. The default library is loaded once per process and returned for
 * any name of the same file. A missing library is named in its error, and a library without the
 * master interface is refused. canLoad answers the same question as load without throwing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "db/ClientLibrary.h"
#include "db/DbError.h"
#include "support/TestDatabase.h"

namespace tce::db {
namespace {

TEST(ClientLibrary, LoadsTheDefaultLibraryOncePerProcess) {
    ClientLibrary& first = test::testClient();
    EXPECT_EQ(&first, &ClientLibrary::load());
    EXPECT_EQ(&first, &ClientLibrary::load(ClientLibrary::DefaultName));
    EXPECT_NE(first.master(), nullptr);
    const std::string fullPath = "/usr/lib/x86_64-linux-gnu/libfbclient.so.2";
    if (std::filesystem::exists(fullPath)) {
        // Checked only where that path exists on the machine.
        EXPECT_EQ(&first, &ClientLibrary::load(fullPath));  // the same file under another name
    }
    EXPECT_TRUE(ClientLibrary::canLoad(ClientLibrary::DefaultName));
}

TEST(ClientLibrary, ALibraryThatCannotBeLoadedIsNamedInTheError) {
    // Loading the default first means the failure below concerns only the missing name.
    test::testClient();
    try {
        ClientLibrary::load("libfbclient_missing_here.so.9");
        FAIL() << "no error";
    } catch (const ClientLibraryError& error) {
        EXPECT_NE(std::string(error.what()).find("libfbclient_missing_here.so.9"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(ClientLibrary::canLoad("libfbclient_missing_here.so.9"));
}

TEST(ClientLibrary, ALibraryWithoutTheMasterInterfaceIsRefused) {
    // A library that loads but has no master interface is refused, just like a missing one.
    EXPECT_FALSE(ClientLibrary::canLoad("libz.so.1"));
    EXPECT_THROW(ClientLibrary::load("libz.so.1"), ClientLibraryError);
}

} // namespace
} // namespace tce::db
