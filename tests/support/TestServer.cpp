/*
 * Reads the server test settings from the environment. With no password there is no server. The
 * user defaults to SYSDBA, and a port, when given, is checked and appended to the loopback host
 * after a slash.
 */
#include "support/TestServer.h"

#include <cstdlib>
#include <stdexcept>

namespace tce::test {

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool isPort(const std::string& text) {
    // At most five digits keeps stoi from overflowing; "70000" passes this check but fails the
    // range below, and "0" is rejected too.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int port = std::stoi(text);
    return port > 0 && port <= 65535;
}

} // namespace

std::string TestServer::address(const std::filesystem::path& file) const { return host + ":" + file.string(); }

std::optional<TestServer> testServer() {
    TestServer server;
    server.password = variable("TCE_SERVER_PASSWORD");
    if (server.password.empty())
        return std::nullopt;
    server.user = variable("TCE_SERVER_USER");
    if (server.user.empty())
        server.user = "SYSDBA";
    const std::string port = variable("TCE_SERVER_PORT");
    if (!port.empty() && !isPort(port))
        throw std::invalid_argument("TCE_SERVER_PORT is not a port number: " + port);
    server.host = port.empty() ? "127.0.0.1" : "127.0.0.1/" + port;
    return server;
}

} // namespace tce::test
