#include "support/AmbienteBalancete.h"

#include <atomic>
#include <fstream>
#include <unistd.h>
#include <utility>

#include "common/TextEncoding.h"
#include "db/Query.h"

namespace fs = std::filesystem;

namespace tce::test {

namespace {

fs::path NovaRaiz() {
    static std::atomic<int> contador{0};
    const fs::path raiz = fs::temp_directory_path() /
                          ("ambiente_balancete_" + std::to_string(::getpid()) + "_" + std::to_string(++contador));
    fs::remove_all(raiz);
    fs::create_directories(raiz);
    return raiz;
}

std::string ScriptAno(int ano, std::string_view extra) {
    return schemaScript("tavo_year.sql") + "\n" + schemaScript("demo_seed.sql") +
           "\nUPDATE CADCLI SET MEXER = " + std::to_string(ano) + ";\n" + std::string(extra);
}

void Copia(const TestDatabase& banco, const fs::path& destino) {
    fs::create_directories(destino.parent_path());
    fs::copy_file(banco.path(), destino, fs::copy_options::overwrite_existing);
}

} // namespace

AmbienteBalancete::AmbienteBalancete(int ano, std::string_view scriptExtra)
    : AmbienteBalancete(ano, ui, scriptExtra) {}

AmbienteBalancete::AmbienteBalancete(int ano, UserInterface& janela, PastaExistente pasta)
    : ano_(ano), janela_(janela), raiz_(std::move(pasta.raiz)), donoDaPasta_(false),
      pastaPlanilhas_((raiz_ / "INCORPORACAO" / "REMESSA").string() + "/"),
      base((raiz_ / "programa").string() + "/", janela_), dm(base, janela_) {
    dm.ExercicioAtual = ano;
    dm.ExercicioAbertura = ano;
}

AmbienteBalancete::AmbienteBalancete(int ano, UserInterface& janela, std::string_view scriptExtra)
    : AmbienteBalancete(ano, janela, PastaExistente{NovaRaiz()}) {
    donoDaPasta_ = true;
    // The local variant: the year database lies in <root>/ARQ<year>/, the chart database in
    // <root>/TABDEF/.
    Copia(TestDatabase::fromScript(ScriptAno(ano, scriptExtra)), arquivoAno());
    Copia(TestDatabase::fromScript(schemaScript("tce_pcasp.sql") + "\n" + schemaScript("demo_chart_seed.sql")),
          raiz_ / "TABDEF" / "TCE_PCASP.FDB");
    fs::create_directories(raiz_ / "programa");
    std::ofstream(raiz_ / "programa" / "TAVO.INI", std::ios::binary)
        << "[TAVO]\r\nAno=" << ano << "\r\nCaminho_Base_Dados=" << raiz_.string()
        << "/\r\nUsuarioBD=SYSDBA\r\n"; // the owner of the test databases (the embedded engine checks no password)
    fs::create_directories(pastaPlanilhas_);
}

AmbienteBalancete::~AmbienteBalancete() {
    base.desconectar();
    std::error_code erro;
    if (donoDaPasta_)
        fs::remove_all(raiz_, erro);
}

fs::path AmbienteBalancete::arquivoAno() const {
    return raiz_ / ("ARQ" + std::to_string(ano_)) / ("TAVO" + std::to_string(ano_) + ".FDB");
}

void AmbienteBalancete::escreverBalancete(const std::vector<std::string>& linhas) {
    std::string texto;
    for (const auto& linha : linhas)
        texto += linha + "\r\n";
    std::ofstream(pastaPlanilhas_ + "BALANCETE.CSV", std::ios::binary | std::ios::trunc) << utf8ToWin1252(texto);
}

ResultadoIncorporacao AmbienteBalancete::incorporar(int mes, bool refazerAbertura, bool aberturaPelo13,
                                                   int entidade) {
    dm.AberturaPelo13Ant = aberturaPelo13;
    dm.CancelarInc = false;
    ParametrosIncorporacao parametros;
    parametros.CodigoEntidade = entidade;
    parametros.AnoAbertura = ano_;
    parametros.AnoAtual = ano_;
    parametros.IncorporarMes = Mes::DoNumero(mes).value();
    parametros.Tipo = TipoIncorporacao::Balancete;
    parametros.PastaPlanilhas = pastaPlanilhas_;
    parametros.RefazerAbertura = refazerAbertura;
    return dm.Incorporar(parametros);
}

std::vector<db::Row> AmbienteBalancete::linhasCondia(int entidade) {
    db::Query consulta(conexao());
    consulta.open("SELECT * FROM CONDIA_TCE WHERE UG = ? ORDER BY SEQUENCIA", {entidade});
    std::vector<db::Row> linhas;
    for (consulta.first(); !consulta.eof(); consulta.next())
        linhas.push_back(consulta.currentRow());
    return linhas;
}

std::string ResumoCondia(const db::Row& linha) {
    auto texto = [&](const char* coluna) {
        const db::Value& valor = linha[coluna];
        if (valor.isNull())
            return std::string("-");
        return valor.isMoney() ? valor.asMoney().toString() : valor.asText();
    };
    return texto("BALCO") + "|" + texto("DATAE") + "|" + texto("DEBIT") + "|" + texto("CREDI") + "|" + texto("IE");
}

} // namespace tce::test
