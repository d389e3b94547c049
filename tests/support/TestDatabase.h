#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "db/Attachment.h"
#include "db/ClientLibrary.h"

namespace tce::test {

// The Firebird client library of the tests (the default library name).
db::ClientLibrary& testClient();

// A database of its own for one test: a fresh copy, in its own temporary folder, of a template
// built once from a schema script (and kept between test runs under a name derived from the
// script's content). The folder is removed when the object goes.
class TestDatabase {
public:
    // The product's year database (schema/tavo_year.sql).
    static TestDatabase yearDatabase();
    // The chart database (schema/tce_pcasp.sql).
    static TestDatabase chartDatabase();
    // A database built from a script of the test's own (templates are cached by content).
    static TestDatabase fromScript(std::string_view scriptText);
    // An empty database with the default character set WIN1252.
    static TestDatabase empty() { return fromScript(""); }

    TestDatabase(TestDatabase&& other) noexcept;
    TestDatabase& operator=(TestDatabase&& other) noexcept;
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;
    ~TestDatabase();

    const std::filesystem::path& path() const { return path_; }
    const std::filesystem::path& folder() const { return folder_; }
    // Embedded connection parameters (the file path) for this copy.
    db::ConnectionParams params() const;
    std::unique_ptr<db::Attachment> attach() const;

private:
    explicit TestDatabase(const std::filesystem::path& templateFile);
    std::filesystem::path folder_;
    std::filesystem::path path_;
};

// Connection parameters for a database file opened by the embedded engine.
db::ConnectionParams embeddedParams(const std::filesystem::path& file);

// The text of a file of schema/, or "" when it does not exist.
std::string schemaScript(std::string_view fileName);

} // namespace tce::test
