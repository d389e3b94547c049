#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "support/TestDatabase.h"

namespace tce::test {

// A program folder whose TAVO.INI (local variant, Servidor empty) points at a fresh year
// database <raiz>/ARQ2019/TAVO2019.FDB, opened by the embedded engine as the user that created
// the test databases (its owner). The database is a copy of the year schema, or the one given.
class AmbienteDoPrograma {
public:
    AmbienteDoPrograma() : AmbienteDoPrograma(TestDatabase::yearDatabase()) {}
    explicit AmbienteDoPrograma(TestDatabase banco) : banco_(std::move(banco)) {
        namespace fs = std::filesystem;
        fs::create_directories(pastaPrograma_);
        fs::create_directories(raiz_ / "ARQ2019");
        fs::rename(banco_.path(), raiz_ / "ARQ2019" / "TAVO2019.FDB");
        std::ofstream ini(pastaPrograma_ / "TAVO.INI", std::ios::binary);
        ini << "[TAVO]\r\nAno=2019\r\nServidor=\r\nUsuarioBD=SYSDBA\r\nCaminho_Base_Dados=" << raiz_.string() << "/\r\n";
    }

    std::string pastaPrograma() const { return pastaPrograma_.string() + "/"; }
    // CaminhoDB("D") of this configuration.
    std::string pastaDados() const { return (raiz_ / "ARQ2019").string() + "/"; }
    const std::filesystem::path& raiz() const { return raiz_; }

private:
    TestDatabase banco_;
    std::filesystem::path raiz_ = banco_.folder() / "TAVO_8";
    std::filesystem::path pastaPrograma_ = raiz_ / "programa";
};

} // namespace tce::test
