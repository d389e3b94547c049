// Creates the demo environment in a folder (default: ./demo):
//   programa/            the program and its TAVO.INI (local variant: Servidor empty)
//   TAVO_8/ARQ2019/      the year database TAVO2019.FDB (embedded engine) and, later, INCORPORACAO/
//   TAVO_8/TABDEF/       the chart database TCE_PCASP.FDB
//   remessas/            remittance ZIPs to incorporate (two trial balances, one execution month)
// The databases are built from schema/ and its demo seeds, only when they are missing (what was
// incorporated into them stays); the program, TAVO.INI and the ZIPs are written every time.
//
//   criar_demo <demo folder> <program file>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "config/CredenciaisBD.h"
#include "config/IniFile.h"
#include "db/Attachment.h"
#include "db/ClientLibrary.h"
#include "db/SqlScript.h"
#include "generator/GeradorBalancete.h"
#include "generator/GeradorExecucao.h"
#include "support/TestDatabase.h"

namespace fs = std::filesystem;

namespace {

constexpr int Ano = 2019;

// Creates the database as the program's database user, so that the program owns what it opens;
// `extra` (SQL) runs after the scripts.
void CriarBanco(const fs::path& arquivo, std::initializer_list<const char*> scripts, const std::string& extra = {}) {
    if (fs::exists(arquivo)) {
        std::cout << "  kept     " << arquivo.string() << "\n";
        return;
    }
    fs::create_directories(arquivo.parent_path());
    const auto credenciais = tce::lerCredenciaisBD(tce::IniFile());
    tce::db::ConnectionParams parametros;
    parametros.database = arquivo.string();
    parametros.user = credenciais.usuario;
    parametros.password = credenciais.senha;
    auto banco = tce::db::Attachment::create(tce::db::ClientLibrary::load(), parametros);
    for (const char* script : scripts) {
        const std::string texto = tce::test::schemaScript(script);
        if (texto.empty())
            throw std::runtime_error(std::string("schema script missing: ") + script);
        tce::db::runSqlScript(*banco, texto);
    }
    if (!extra.empty())
        tce::db::runSqlScript(*banco, extra);
    banco->detach();
    std::cout << "  created  " << arquivo.string() << "\n";
}

void EscreverIni(const fs::path& pastaPrograma, const fs::path& raiz) {
    std::ofstream ini(pastaPrograma / "TAVO.INI", std::ios::binary);
    ini << "[TAVO]\r\n"
        << "Ano=" << Ano << "\r\n"
        << "Servidor=\r\n"
        << "Caminho_Base_Dados=" << raiz.string() << "/\r\n"
        << "DLL=\r\n";
}

void CriarRemessas(const fs::path& pasta) {
    fs::create_directories(pasta);
    const auto junho = tce::test::remessaBalancete(pasta, 6, Ano, tce::test::balanceteDeTamanho(40, Ano, 6));
    const auto encerramento =
        tce::test::remessaBalancete(pasta, 13, Ano - 1, tce::test::balanceteDeTamanho(40, Ano - 1, 13));
    const auto execucao = tce::test::remessaExecucao(pasta, tce::test::mesExecucao(Ano, 6));
    std::cout << "  remessa  " << junho.string() << "\n  remessa  " << encerramento.string() << "\n  remessa  "
              << execucao.string() << "\n";
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: criar_demo <demo folder> <program file>\n";
        return 2;
    }
    try {
        const fs::path demo = fs::absolute(argv[1]).lexically_normal();
        const fs::path raiz = demo / "TAVO_8";
        const fs::path pastaPrograma = demo / "programa";
        std::cout << "Demo environment in " << demo.string() << ":\n";
        fs::create_directories(pastaPrograma);
        fs::copy_file(argv[2], pastaPrograma / fs::path(argv[2]).filename(), fs::copy_options::overwrite_existing);
        EscreverIni(pastaPrograma, raiz);
        CriarBanco(raiz / ("ARQ" + std::to_string(Ano)) / ("TAVO" + std::to_string(Ano) + ".FDB"),
                   {"tavo_year.sql", "demo_seed.sql"},
                   tce::test::sqlSemente(tce::test::mesExecucao(Ano, 6).semente)); // what the execution months name
        CriarBanco(raiz / "TABDEF" / "TCE_PCASP.FDB", {"tce_pcasp.sql", "demo_chart_seed.sql"});
        CriarRemessas(demo / "remessas");
        return 0;
    } catch (const std::exception& erro) {
        std::cerr << "criar_demo: " << erro.what() << "\n";
        return 1;
    }
}
