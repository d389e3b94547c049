#pragma once
#include <filesystem>
#include <string>

#include "support/ConfigFixture.h"
#include "support/TestDatabase.h"

namespace tce::test {

// A program folder whose TAVO.INI (local variant) points at a data root holding fresh copies of
// the year database (ARQ<ano>/TAVO<ano>.FDB) and of the chart database (TABDEF/TCE_PCASP.FDB).
class EngineConfigFixture : public ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        dados = root + "dados/";
        writeTavoIni("Ano=2019\r\nCaminho_Base_Dados=" + dados + "\r\n");
    }
    // TAVO.INI with the given lines; the user is SYSDBA, the owner of the test databases
    // (embedded access checks the rights of the user named).
    void writeTavoIni(const std::string& lines) { ConfigFixture::writeTavoIni("UsuarioBD=SYSDBA\r\n" + lines); }

    // Copies a fresh year database to where the configuration looks for the year's database.
    std::string instalarBaseAno(const std::string& ano = "2019") {
        const std::string pasta = dados + "ARQ" + ano + "/";
        std::filesystem::create_directories(pasta);
        const std::string arquivo = pasta + "TAVO" + ano + ".FDB";
        std::filesystem::copy_file(TestDatabase::yearDatabase().path(), arquivo);
        return arquivo;
    }
    std::string instalarBasePCASP() {
        const std::string pasta = dados + "TABDEF/";
        std::filesystem::create_directories(pasta);
        const std::string arquivo = pasta + "TCE_PCASP.FDB";
        std::filesystem::copy_file(TestDatabase::chartDatabase().path(), arquivo);
        return arquivo;
    }

    std::string dados;
};

} // namespace tce::test
