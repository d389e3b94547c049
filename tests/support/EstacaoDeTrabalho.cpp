/*
 * Builds a throwaway workstation for one exercise year under the system temp directory: copies of
 * a year database and a chart database created from schema scripts, a TAVO.INI that points the
 * engine at that root, and an incorporation folder. Each constructor that builds the folder first
 * delegates to the one that takes an existing folder, which wires raiz_, base and dm. Only the
 * building constructor marks the object as owner, and only an owner deletes the root when it goes.
 * The remaining methods derive paths and run parameters from the year and the root.
 */
#include "support/EstacaoDeTrabalho.h"

#include <atomic>
#include <fstream>
#include <unistd.h>
#include <utility>

#include "engine/janela/PartidaDoPrograma.h"
#include "support/DiscoDaBase.h"
#include "support/TestDatabase.h"

namespace fs = std::filesystem;

namespace tce::test {

namespace {

fs::path NovaRaiz() {
    // The pid plus an atomic counter keeps roots distinct across processes and across workstations
    // built on different threads. For example, pid 4211 and the third workstation give
    // estacao_4211_3.
    static std::atomic<int> contador{0};
    const fs::path raiz = fs::temp_directory_path() /
                          ("estacao_" + std::to_string(::getpid()) + "_" + std::to_string(++contador));
    // This clears whatever an earlier process with the same pid left under that name.
    fs::remove_all(raiz);
    fs::create_directories(raiz);
    return raiz;
}

std::string ScriptAno(int ano, std::string_view extra) {
    // The UPDATE runs after the demo seed and before `extra`, so the extra statements already see
    // seeded CADCLI rows carrying the year, e.g. "UPDATE CADCLI SET MEXER = 2024;".
    return schemaScript("tavo_year.sql") + "\n" + schemaScript("demo_seed.sql") +
           "\nUPDATE CADCLI SET MEXER = " + std::to_string(ano) + ";\n" + std::string(extra);
}

void Copia(const TestDatabase& banco, const fs::path& destino) {
    fs::create_directories(destino.parent_path());
    // overwrite_existing lets a later copy replace a database already at `destino`.
    fs::copy_file(banco.path(), destino, fs::copy_options::overwrite_existing);
}

} // namespace

EstacaoDeTrabalho::EstacaoDeTrabalho(int ano, std::string_view scriptExtra)
    : EstacaoDeTrabalho(ano, ui, scriptExtra) {}

EstacaoDeTrabalho::EstacaoDeTrabalho(int ano, UserInterface& janela, PastaExistente pasta)
    : ano_(ano), janela_(janela), raiz_(std::move(pasta.raiz)), donoDaPasta_(false),
      pastaPlanilhas_((raiz_ / "INCORPORACAO" / "REMESSA").string() + "/"),
      base((raiz_ / "programa").string() + "/", janela_), dm(base, janela_) {
    // Both the current and the opening year start as `ano`; parametrosDoMes can hand the engine
    // another opening year.
    dm.ExercicioAtual = ano;
    dm.ExercicioAbertura = ano;
}

EstacaoDeTrabalho::EstacaoDeTrabalho(int ano, UserInterface& janela, std::string_view scriptExtra)
    : EstacaoDeTrabalho(ano, janela, PastaExistente{NovaRaiz()}) {
    // This is set only after the delegated constructor has stored false, which makes this
    // workstation the one that deletes the folder.
    donoDaPasta_ = true;
    // The local variant: the year database lies in <root>/ARQ<year>/, the chart database in
    // <root>/TABDEF/.
    Copia(TestDatabase::fromScript(ScriptAno(ano, scriptExtra)), arquivoAno());
    Copia(TestDatabase::fromScript(schemaScript("tce_pcasp.sql") + "\n" + schemaScript("demo_chart_seed.sql")),
          raiz_ / "TABDEF" / "TCE_PCASP.FDB");
    fs::create_directories(raiz_ / "programa");
    // Binary mode keeps the \r\n line ends untranslated, and the base path is written with a
    // trailing slash.
    std::ofstream(raiz_ / "programa" / "TAVO.INI", std::ios::binary)
        << "[TAVO]\r\nAno=" << ano << "\r\nCaminho_Base_Dados=" << raiz_.string()
        << "/\r\nUsuarioBD=SYSDBA\r\n"; // the owner of the test databases (the embedded engine checks no password)
    fs::create_directories(pastaPlanilhas_);
}

EstacaoDeTrabalho::~EstacaoDeTrabalho() {
    // The engine is disconnected before the folder goes, so the database files are closed when
    // they are removed. The error_code overload keeps a failed removal from throwing out of a
    // destructor.
    base.desconectar();
    std::error_code erro;
    if (donoDaPasta_)
        fs::remove_all(raiz_, erro);
}

fs::path EstacaoDeTrabalho::arquivoAno() const {
    // For example, year 2024 gives <root>/ARQ2024/TAVO2024.FDB.
    return raiz_ / ("ARQ" + std::to_string(ano_)) / ("TAVO" + std::to_string(ano_) + ".FDB");
}

db::Attachment& EstacaoDeTrabalho::partida() {
    ReparaNaPartida(dm);
    return conexao();
}

void EstacaoDeTrabalho::ligaEscritasForcadas() {
    // This process's engine lets go of the file first, because the services manager needs the
    // database free of other attachments.
    base.desconectar();
    LigaEscritasForcadas(arquivoAno());
}

ParametrosIncorporacao EstacaoDeTrabalho::parametrosDoMes(TipoIncorporacao tipo, int mes, int anoAbertura,
                                                          int entidade) const {
    ParametrosIncorporacao parametros;
    parametros.CodigoEntidade = entidade;
    parametros.AnoAbertura = anoAbertura;
    parametros.AnoAtual = ano_;
    // value() throws when DoNumero yields no month for `mes`.
    parametros.IncorporarMes = Mes::DoNumero(mes).value();
    parametros.Tipo = tipo;
    parametros.PastaPlanilhas = pastaPlanilhas_;
    return parametros;
}

} // namespace tce::test
