// A month's trial balance of 2019 (every register type, a realistic spread of accounts) through the
// engine's trial-balance driver, against the floor of inserting the same CONDIA_TCE rows with a bare
// prepared INSERT loop in one transaction. Prints lines read per second, both times, their ratio
// and the peak memory, for two sizes (the ratio should stay the same: time grows linearly).
//
//   balancete_incorporacao [lines]      (default 100000; 10000 is measured too)

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "db/Attachment.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "engine/UserInterface.h"
#include "generator/GeradorBalancete.h"
#include "support/AmbienteBalancete.h"
#include "support/DiscoDaBase.h"

using namespace tce;
using namespace tce::test;

namespace {

constexpr int Ano = 2019;
constexpr int Mes = 5;

// The window of a benchmark: it answers nothing, shows nothing and keeps nothing.
class JanelaMuda : public UserInterface {
public:
    void showMessage(const std::string& text, TipoIconeMsg) override { std::fprintf(stderr, "message: %s\n", text.c_str()); }
    bool askYesNo(const std::string&, TipoIconeMsg) override { return false; }
    void setProgressMaximum(int) override {}
    void setProgressPosition(int) override {}
    void setLabel(ProgressLabel, const std::string&) override {}
};

double Segundos(std::chrono::steady_clock::time_point desde) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
}

long PicoMemoriaKb() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

std::vector<std::string> Linhas(int quantidade) {
    // Every account gives at least one line: as many accounts as lines is always enough.
    const auto geradas = balanceteDeTamanho(quantidade, Ano, 2024);
    std::vector<std::string> linhas;
    linhas.reserve(static_cast<std::size_t>(quantidade));
    for (int i = 0; i < quantidade; ++i)
        linhas.push_back(textoLinha(geradas[static_cast<std::size_t>(i)]));
    return linhas;
}

// Inserts the rows with one prepared INSERT of every column, in one transaction.
double Piso(db::Attachment& conexao, const std::vector<db::Row>& linhas) {
    if (linhas.empty())
        return 0;
    const db::Columns& colunas = linhas.front().columns();
    std::string nomes;
    std::string marcas;
    for (std::size_t c = 0; c < colunas.size(); ++c) {
        nomes += (c ? ", " : "") + colunas.name(c);
        marcas += c ? ", ?" : "?";
    }
    const auto inicio = std::chrono::steady_clock::now();
    db::Transaction transacao(conexao);
    db::Statement insert(conexao, "INSERT INTO CONDIA_TCE (" + nomes + ") VALUES (" + marcas + ")");
    for (const db::Row& linha : linhas) {
        for (std::size_t c = 0; c < colunas.size(); ++c)
            insert.setParameter(c, linha.at(c));
        insert.executeBound(transacao);
    }
    transacao.commit();
    return Segundos(inicio);
}

struct Medida {
    int linhas = 0;
    std::size_t linhasCondia = 0;
    double motor = 0;
    double piso = 0;
    long picoMotorKb = 0;   // peak memory of the process when the engine had finished
    bool escritasForcadas = false; // as the engine wrote the database
    std::int64_t paginas = 0;      // the pages the engine wrote in the run
};

// One synchronous page write on the disk of the databases, measured at the start.
PisoDoDisco Disco;

Medida Medir(int quantidade) {
    JanelaMuda janela;
    Medida medida;
    medida.linhas = quantidade;
    std::vector<db::Row> escritas;
    {
        AmbienteBalancete ambiente(Ano, janela);
        ambiente.ligaEscritasForcadas(); // a year database as a product's
        ambiente.escreverBalancete(Linhas(quantidade));
        medida.escritasForcadas = EscritasForcadas(ambiente.conexao()); // connected before the clock starts
        const std::int64_t paginas = PaginasEscritas(ambiente.conexao());
        const auto inicio = std::chrono::steady_clock::now();
        ambiente.incorporar(Mes);
        medida.motor = Segundos(inicio);
        medida.paginas = PaginasEscritas(ambiente.conexao()) - paginas;
        medida.picoMotorKb = PicoMemoriaKb();
        escritas = ambiente.linhasCondia();
        if (!ambiente.dm.ListaDeErros().empty())
            std::fprintf(stderr, "inconsistencies: %zu (first: %s)\n", ambiente.dm.ListaDeErros().size(),
                         ambiente.dm.ListaDeErros().front().c_str());
    }
    medida.linhasCondia = escritas.size();
    AmbienteBalancete vazio(Ano, janela);
    vazio.ligaEscritasForcadas();
    medida.piso = Piso(vazio.conexao(), escritas);
    return medida;
}

void Imprimir(const Medida& m) {
    std::printf("%7d lines -> %7zu rows: engine %.3f s (%.0f lines/s), floor %.3f s, ratio %.2f; forced writes: %s, "
                "%s\n",
                m.linhas, m.linhasCondia, m.motor, m.linhas / m.motor, m.piso, m.motor / m.piso,
                m.escritasForcadas ? "on" : "OFF", Disco.texto(m.paginas).c_str());
}

} // namespace

int main(int argc, char** argv) {
    const int linhas = argc > 1 ? std::atoi(argv[1]) : 100000;
    Disco.msPorPagina = EscritaSincronaDePaginaMs(std::filesystem::temp_directory_path());
    std::printf("one synchronous 8 KiB page write in %s: %.3f ms (the median of 300)\n",
                std::filesystem::temp_directory_path().c_str(), Disco.msPorPagina);
    const Medida pequena = Medir(linhas / 10);
    const Medida grande = Medir(linhas);
    Imprimir(pequena);
    Imprimir(grande);
    std::printf("time per line, %d vs %d lines: %.2f (1.00 is linear)\n", linhas, linhas / 10,
                (grande.motor / grande.linhas) / (pequena.motor / pequena.linhas));
    std::printf("peak memory: %ld KiB after the engine's %d lines, %ld KiB with the floor's copy of the rows\n",
                grande.picoMotorKb, linhas, PicoMemoriaKb());
    return 0;
}
