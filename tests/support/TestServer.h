#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace tce::test {

// The Firebird server of the server tests, as test.sh hands it over: a server of the run's own on
// 127.0.0.1 (scripts/firebird-server.sh), at the port in TCE_SERVER_PORT (Firebird's default port
// when unset), SYSDBA (or TCE_SERVER_USER) with the password in TCE_SERVER_PASSWORD.
struct TestServer {
    std::string host;     // "127.0.0.1/<port>", or "127.0.0.1" for the default port
    std::string user;
    std::string password;

    // The server's name of a database file: "<host>:<file>".
    std::string address(const std::filesystem::path& file) const;
};

// The server, or nullopt when TCE_SERVER_PASSWORD is not set (the server tests skip then).
// Throws std::invalid_argument when TCE_SERVER_PORT is not a port number.
std::optional<TestServer> testServer();

} // namespace tce::test
