#pragma once
#include <gtest/gtest.h>

#include <optional>

#include "db/Attachment.h"
#include "support/AmbienteExecucao.h"
#include "support/TestServer.h"

namespace tce::test {

// A test of a year database that the test server holds (skipped when there is no test server):
// the workstation `amb` has let go of the file, and `administrador` reaches it through the server.
// A fixture that sets up more calls this SetUp first and returns when IsSkipped().
class AmbienteNoServidor : public testing::Test {
protected:
    explicit AmbienteNoServidor(int ano) : amb(ano) {}

    void SetUp() override {
        servidor = testServer();
        if (!servidor)
            GTEST_SKIP() << "TCE_SERVER_PASSWORD not set: no test server";
        amb.base.desconectar(); // the file goes to the server alone
        administrador = {servidor->address(amb.arquivoAno()), servidor->user, servidor->password};
    }

    std::optional<TestServer> servidor;
    AmbienteExecucao amb;
    db::ConnectionParams administrador;
};

} // namespace tce::test
