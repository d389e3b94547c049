// A month's execution remittance of 2019 through the engine, against the floor of writing the
// same final rows with bare prepared INSERT loops, table by table, in one transaction.
//
// The month is the generator's sized month (mesExecucaoDeTamanho): commitments with two sources
// each, their creditor records, liquidations, payment orders with a bank document per source
// (every tenth with a withholding), revenue and bank transfers, on a year database that holds the
// demo seed and the month's own seed (budget lines, creditors, revenue fichas, ...). The engine
// runs it as the window does (DMIncorporacao::Incorporar, execution kind). The rows it wrote are
// then read back: the rows of the marked tables that carry the run's entity and month, and the
// rows of the small registers the run may add to (creditors, sub-accounts, powers, sources) that
// the database before the run does not hold. The floor inserts exactly those rows into a copy of
// the database as it stood before the run; where that database holds the month already (the
// re-run), the floor first removes the month's rows by their markers, in the same transaction.
//
// Two floors per run, each on its own copy:
//   floor           the program's schema: the marker columns with their indexes and the search
//                   indexes the schema patch adds (CriaCamposDB), as the engine's own database;
//   product floor   the product's schema with the marker columns and their indexes only, without
//                   the search indexes (IndicesDeBusca): what the indexes cost the engine's writes
//                   shows as the difference of the two ratios.
// Neither clock holds the one-off schema change: every database is patched before it starts.
//
// Three cases per size:
//   first    January into an empty year;
//   twelfth  December into a year that already holds January to November of the same size (the
//            eleven months are incorporated once by the engine and copied for every run);
//   rerun    January again into a year that holds it already (the run removes it first).
// Every case is prepared first; then the runs go round the cases (first, twelfth, rerun, first,
// ...), five rounds (or as told) on fresh copies, so a change in the machine's load falls on every
// case alike. Each round prints the machine's load (/proc/loadavg). A case's line gives the
// medians of the engine's and the floors' times with their spread (fastest-slowest) and the median
// of the runs' ratios against each floor. Then the time per line of the largest size against the
// smallest (first month; 1.00 is linear), the rows per table and the engine's resident peak (the
// month's files are written once before the runs and the generator's records freed, so the peak
// holds the engine's memory). Each case's memory line also gives how far a run's resident size
// grew above what the process held at its start: after the preparation's engine runs (eleven
// months for the twelfth case) the process keeps memory those runs freed, which its peak counts
// but the measured run does not need.
//
// A fourth case, "repeated", runs one month again and again in one database, as a user who cancels
// and starts again: the month completed once, then rounds of a run cancelled while it reads the
// files, a completed run, a run cancelled in the removal of the earlier run (pressed at nine
// tenths of the last completed run's preparation), a completed run. Each run's time is printed:
// for a completed run its preparation too (from the start to the first file: the database made
// ready and the earlier run removed), for a cancelled one how long the run took from "Cancelar"
// to its end (the month's writing undone). Each run finds the database closed, as a new start of
// the program does. Its summary sets the last completed run against the
// first re-run, beside the spread of the completed re-runs (the noise). Last, a run killed outright
// (SIGKILL, a second process, while it reads the files), the program started again (the repair)
// and the month completed once more: its time against the completed re-runs'.
//
//   execucao_incorporacao [sizes [runs [cases]]]
//     sizes  commitments, comma-separated (default 5000,50000)
//     runs   rounds of runs per case (default 5)
//     cases  comma-separated of first, twelfth, rerun, repeated (default the first three)

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "db/Attachment.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "engine/Mes.h"
#include "engine/consultas/TabelasMarcadas.h"
#include "engine/preparacao/PatchEsquema.h"
#include "engine/UserInterface.h"
#include "generator/GeradorExecucao.h"
#include "support/DiscoDaBase.h"
#include "support/EstacaoDeTrabalho.h"
#include "support/ProcessoFilho.h"

using namespace tce;
using namespace tce::test;

namespace {

constexpr int Ano = 2019;
constexpr int Entidade = 1;

// One synchronous page write on the disk of the databases (the temporary folder), measured at the
// start: the disk's floor of a run is the pages it wrote times this.
PisoDoDisco Disco;

// The unmarked tables a run may append to: the placeholder creditor, sub-accounts found missing
// by the bank-account records, and the registers of powers and sources.
constexpr std::string_view TabelasAuxiliares[] = {"DESFOR",    "DESCON_DETALHE", "TABPODER", "FONINDUSO",
                                                  "FONGRUPO",  "FONCODIGO",      "VINGRUPO", "VINCODIGO"};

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

// The process's resident high-water mark is set back to what it holds now (Linux: clear_refs 5),
// so that VmHWM afterwards is the peak of what ran since. False where the system cannot.
bool ZerarPicoMemoria() {
    std::ofstream limpar("/proc/self/clear_refs");
    limpar << "5";
    limpar.flush();
    return static_cast<bool>(limpar);
}

// A line of /proc/self/status ("VmHWM:", "VmRSS:") in KiB, or -1.
long StatusKb(std::string_view campo) {
    std::ifstream status("/proc/self/status");
    std::string linha;
    while (std::getline(status, linha))
        if (linha.rfind(campo, 0) == 0)
            return std::atol(linha.c_str() + campo.size());
    return -1;
}

long PicoDesdeZeradoKb() { return StatusKb("VmHWM:"); }

// What the process holds resident now: memory an earlier run freed may still count (the
// allocator and the embedded engine keep it), so a run's own need is its peak above this.
long ResidenteKb() { return StatusKb("VmRSS:"); }

// The machine's load averages over one, five and fifteen minutes, as /proc/loadavg gives them.
std::string Carga() {
    std::ifstream arquivo("/proc/loadavg");
    std::string um, cinco, quinze;
    if (!(arquivo >> um >> cinco >> quinze))
        return "unknown";
    return um + " " + cinco + " " + quinze;
}

int LinhasDaRemessa(const MesExecucao& mes) {
    int linhas = 0;
    for (const auto& arquivo : mes.arquivos)
        linhas += static_cast<int>(arquivo.registros.size());
    return linhas;
}

// The rows of one table that the floor inserts.
struct LinhasDaTabela {
    std::string tabela;
    bool marcada; // a marked table (every row is the run's); otherwise a register
    std::vector<db::Row> linhas;
};

std::vector<db::Row> Ler(db::Attachment& conexao, const std::string& sql, const db::Params& parametros = {}) {
    db::Query consulta(conexao);
    consulta.open(sql, parametros);
    return consulta.allRows();
}

bool MesmaLinha(const db::Row& a, const db::Row& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t c = 0; c < a.size(); ++c)
        if (!(a.at(c) == b.at(c)))
            return false;
    return true;
}

// The condition on a marked table that picks the rows of a run's entity and month, and its values.
std::string FiltroDoMes() {
    return " WHERE " + std::string(ColunaEntidadeMarcador) + " = ? AND " + std::string(ColunaMesMarcador) + " = ?";
}

db::Params ParametrosDoFiltro(int mes) { return {Entidade, Mes::DoNumero(mes).value().marcador()}; }

// What the run wrote: the marked tables' rows of the run's entity and month, then the rows of the
// small registers that the database before the run (`antes`) does not hold as they are.
std::vector<LinhasDaTabela> LinhasEscritas(db::Attachment& depois, db::Attachment& antes, int mesDaRemessa) {
    std::vector<LinhasDaTabela> tabelas;
    for (std::string_view tabela : TabelasMarcadas) {
        const std::string nome(tabela);
        tabelas.push_back({nome, true, Ler(depois, "SELECT * FROM " + nome + FiltroDoMes(), ParametrosDoFiltro(mesDaRemessa))});
    }
    for (std::string_view tabela : TabelasAuxiliares) {
        const std::string nome(tabela);
        const auto anteriores = Ler(antes, "SELECT * FROM " + nome);
        LinhasDaTabela novas{nome, false, {}};
        for (db::Row& linha : Ler(depois, "SELECT * FROM " + nome)) {
            bool existia = false;
            for (const db::Row& anterior : anteriores)
                existia = existia || MesmaLinha(linha, anterior);
            if (!existia)
                novas.linhas.push_back(std::move(linha));
        }
        tabelas.push_back(std::move(novas));
    }
    return tabelas;
}

struct Piso {
    double segundos = 0;
    std::int64_t removidas = 0; // rows of the month an earlier run left, removed first
    std::size_t recusadas = 0;  // rows of the registers that were changed in place, not added
};

// Removes from every marked table the rows of month `mes` by their markers.
std::int64_t RemoverMes(db::Attachment& conexao, db::Transaction& transacao, int mes) {
    std::int64_t removidas = 0;
    for (std::string_view tabela : TabelasMarcadas)
        removidas += conexao.execute(transacao, "DELETE FROM " + std::string(tabela) + FiltroDoMes(), ParametrosDoFiltro(mes));
    return removidas;
}

// Inserts the rows of one table with one prepared INSERT of every column. A register row that the
// run changed in place (its key is in the database before the run) is refused by the key; it is
// counted and left out, the transaction goes on. Returns how many were refused.
std::size_t InserirTabela(db::Attachment& conexao, db::Transaction& transacao, const LinhasDaTabela& tabela) {
    std::size_t recusadas = 0;
    const db::Columns& colunas = tabela.linhas.front().columns();
    std::string nomes;
    std::string marcas;
    for (std::size_t c = 0; c < colunas.size(); ++c) {
        nomes += (c ? ", " : "") + colunas.name(c);
        marcas += c ? ", ?" : "?";
    }
    db::Statement insert(conexao, "INSERT INTO " + tabela.tabela + " (" + nomes + ") VALUES (" + marcas + ")");
    for (const db::Row& linha : tabela.linhas) {
        for (std::size_t c = 0; c < colunas.size(); ++c)
            insert.setParameter(c, linha.at(c));
        if (tabela.marcada) {
            insert.executeBound(transacao);
            continue;
        }
        try {
            insert.executeBound(transacao);
        } catch (const db::DbError&) {
            ++recusadas;
        }
    }
    return recusadas;
}

// The floor: in one transaction, the rows of `mesARemover` removed first when there is one (the
// re-run's), then the rows inserted table by table.
Piso InserirPiso(db::Attachment& conexao, const std::vector<LinhasDaTabela>& tabelas, std::optional<int> mesARemover) {
    Piso piso;
    const auto inicio = std::chrono::steady_clock::now();
    db::Transaction transacao(conexao);
    if (mesARemover)
        piso.removidas = RemoverMes(conexao, transacao, *mesARemover);
    for (const LinhasDaTabela& tabela : tabelas)
        if (!tabela.linhas.empty())
            piso.recusadas += InserirTabela(conexao, transacao, tabela);
    transacao.commit();
    piso.segundos = Segundos(inicio);
    return piso;
}

// The product's schema with the markers: the search indexes the schema patch adds are dropped
// again (DDL, committed at once), the marker columns and their indexes stay.
void RemoverIndicesDeBusca(db::Attachment& conexao) {
    for (const IndiceDeBusca& indice : IndicesDeBusca)
        conexao.execute("DROP INDEX " + std::string(indice.nome));
}

// How many rows of a table the run wrote.
struct ContagemDaTabela {
    std::string tabela;
    std::size_t linhas = 0;
};

// One run of a case.
struct Medida {
    int linhas = 0;
    std::vector<ContagemDaTabela> tabelas;
    std::size_t totalDeLinhas = 0;
    std::string resultado;
    std::size_t inconsistencias = 0;
    double motor = 0;
    Piso piso;        // on the program's schema
    Piso pisoProduto; // on the product's schema with the markers only
    bool escritasForcadas = false; // as the engine wrote the database
    std::int64_t paginas = 0;      // the pages the engine wrote in the run
    long picoMotorKb = 0;      // the process's resident peak during the engine's run (-1: not known)
    long residenteAntesKb = 0; // resident when the engine's run started
};

void Contar(Medida& medida, const std::vector<LinhasDaTabela>& tabelas) {
    for (const auto& t : tabelas) {
        medida.tabelas.push_back({t.tabela, t.linhas.size()});
        medida.totalDeLinhas += t.linhas.size();
    }
}

const char* Texto(ResultadoIncorporacao r) {
    switch (r) {
    case ResultadoIncorporacao::Concluida:
        return "Concluida";
    case ResultadoIncorporacao::Cancelada:
        return "Cancelada";
    case ResultadoIncorporacao::Falhou:
        return "Falhou";
    }
    return "?";
}

// The run of month `mes` from the workstation's incorporation folder, as the window starts it. The
// opening year is the workstation's engine's (DMIncorporacao::ExercicioAbertura).
ResultadoIncorporacao IncorporarMes(EstacaoDeTrabalho& estacao, int mes) {
    const ParametrosIncorporacao parametros =
        estacao.parametrosDoMes(TipoIncorporacao::Execucao, mes, estacao.dm.ExercicioAbertura, Entidade);
    estacao.dm.CancelarInc = false;
    return estacao.dm.Incorporar(parametros);
}

// Writes the month's files into the workstation's incorporation folder and runs them.
std::string Incorporar(EstacaoDeTrabalho& estacao, const MesExecucao& mes) {
    std::filesystem::remove_all(estacao.pastaPlanilhas());
    std::filesystem::create_directories(estacao.pastaPlanilhas());
    escreverArquivosExecucao(estacao.pastaPlanilhas(), mes);
    try {
        return Texto(IncorporarMes(estacao, mes.mes));
    } catch (const std::exception& erro) {
        return std::string("error: ") + erro.what();
    }
}

enum class Caso { Primeiro, Decimo, Repeticao };

const char* NomeDoCaso(Caso caso) {
    switch (caso) {
    case Caso::Primeiro:
        return "first month";
    case Caso::Decimo:
        return "twelfth month";
    case Caso::Repeticao:
        return "re-run";
    }
    return "?";
}

int MesDoCaso(Caso caso) { return caso == Caso::Decimo ? 12 : 1; }

std::string NomeTemporario(int empenhos, Caso caso, std::string_view sufixo) {
    return "execucao_incorporacao_" + std::to_string(::getpid()) + "_" + std::to_string(empenhos) + "_" +
           std::to_string(static_cast<int>(caso)) + std::string(sufixo);
}

// The year database as it stands before the measured run of a case, made once per case and size
// by the engine itself: empty for the first month, January to November for the twelfth, January
// for the re-run. Empty path: the fresh database. The engine runs on it and the floors start from
// it.
struct AnoPreparado {
    std::filesystem::path arquivo;
    AnoPreparado() = default;
    AnoPreparado(const AnoPreparado&) = delete;
    AnoPreparado& operator=(const AnoPreparado&) = delete;
    ~AnoPreparado() {
        std::error_code erro;
        if (!arquivo.empty())
            std::filesystem::remove(arquivo, erro);
    }
};

void Preparar(AnoPreparado& ano, int empenhos, Caso caso, const std::string& semente) {
    if (caso == Caso::Primeiro)
        return;
    JanelaMuda janela;
    EstacaoDeTrabalho estacao(Ano, janela, semente);
    const int ultimo = caso == Caso::Decimo ? 11 : 1;
    for (int mes = 1; mes <= ultimo; ++mes) {
        const MesExecucao remessa = mesExecucaoDeTamanho(Ano, mes, empenhos);
        if (sqlSemente(remessa.semente) != semente)
            std::fprintf(stderr, "month %d: its seed differs from the measured month's\n", mes);
        const std::string resultado = Incorporar(estacao, remessa);
        if (resultado != "Concluida")
            std::fprintf(stderr, "preparing month %d of %d commitments: %s\n", mes, empenhos, resultado.c_str());
    }
    estacao.base.desconectar();
    ano.arquivo = std::filesystem::temp_directory_path() / NomeTemporario(empenhos, caso, ".fdb");
    std::filesystem::copy_file(estacao.arquivoAno(), ano.arquivo, std::filesystem::copy_options::overwrite_existing);
}

void Restaurar(EstacaoDeTrabalho& estacao, const std::filesystem::path& arquivo) {
    if (arquivo.empty())
        return;
    estacao.base.desconectar();
    std::filesystem::copy_file(arquivo, estacao.arquivoAno(), std::filesystem::copy_options::overwrite_existing);
}

// The measured month's files, written once into a folder of their own. The generator's records
// are freed once the files are written, so the engine's resident peak holds none of them.
struct RemessaEscrita {
    std::filesystem::path pasta;
    int mes = 1;
    int linhas = 0;
    std::string semente;

    RemessaEscrita(int empenhos, Caso caso) {
        const MesExecucao remessa = mesExecucaoDeTamanho(Ano, MesDoCaso(caso), empenhos);
        pasta = std::filesystem::temp_directory_path() / NomeTemporario(empenhos, caso, "_remessa");
        std::filesystem::remove_all(pasta);
        std::filesystem::create_directories(pasta);
        escreverArquivosExecucao(pasta, remessa);
        mes = remessa.mes;
        linhas = LinhasDaRemessa(remessa);
        semente = sqlSemente(remessa.semente);
    }
    ~RemessaEscrita() {
        std::error_code erro;
        std::filesystem::remove_all(pasta, erro);
    }
    RemessaEscrita(const RemessaEscrita&) = delete;
    RemessaEscrita& operator=(const RemessaEscrita&) = delete;

    void copiarPara(const std::filesystem::path& destino) const {
        for (const auto& arquivo : std::filesystem::directory_iterator(pasta))
            std::filesystem::copy_file(arquivo.path(), destino / arquivo.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
};

// A case of one size, ready to be run: its month's files and the year before its run.
struct CasoPreparado {
    Caso caso;
    int empenhos;
    RemessaEscrita remessa;
    AnoPreparado ano;

    CasoPreparado(Caso caso, int empenhos) : caso(caso), empenhos(empenhos), remessa(empenhos, caso) {
        Preparar(ano, empenhos, caso, remessa.semente);
    }
};

void ImprimirInconsistencias(const std::vector<std::string>& erros) {
    if (erros.empty())
        return;
    std::string linha;
    for (char c : erros.front().substr(0, 120))
        linha += c == '\r' || c == '\n' ? ' ' : c;
    std::fprintf(stderr, "%zu inconsistencies, the first: %s\n", erros.size(), linha.c_str());
}

// Runs the month of the case through the engine on a workstation holding the prepared year, reads
// back what it wrote and writes it again as the two floors, each on a workstation of its own that
// holds the prepared year too.
Medida Medir(const CasoPreparado& preparado) {
    JanelaMuda janela;
    Medida medida;
    const RemessaEscrita& remessa = preparado.remessa;
    medida.linhas = remessa.linhas;

    EstacaoDeTrabalho ambiente(Ano, janela, remessa.semente);
    EstacaoDeTrabalho programa(Ano, janela, remessa.semente);
    EstacaoDeTrabalho produto(Ano, janela, remessa.semente);
    for (EstacaoDeTrabalho* estacao : {&ambiente, &programa, &produto}) {
        Restaurar(*estacao, preparado.ano.arquivo);
        estacao->ligaEscritasForcadas(); // the runs and the floors on a year database as a product's
        CriaCamposDB(estacao->base);
    }
    RemoverIndicesDeBusca(produto.conexao());
    std::filesystem::remove_all(ambiente.pastaPlanilhas());
    std::filesystem::create_directories(ambiente.pastaPlanilhas());
    remessa.copiarPara(ambiente.pastaPlanilhas());
    ambiente.conexao(); // connected before the clock starts, as in the program

    const bool zerado = ZerarPicoMemoria();
    medida.residenteAntesKb = ResidenteKb();
    medida.escritasForcadas = EscritasForcadas(ambiente.conexao());
    const std::int64_t paginas = PaginasEscritas(ambiente.conexao());
    const auto inicio = std::chrono::steady_clock::now();
    try {
        medida.resultado = Texto(IncorporarMes(ambiente, remessa.mes));
    } catch (const std::exception& erro) {
        medida.resultado = std::string("error: ") + erro.what();
    }
    medida.motor = Segundos(inicio);
    medida.paginas = PaginasEscritas(ambiente.conexao()) - paginas;
    medida.picoMotorKb = zerado ? PicoDesdeZeradoKb() : -1;
    medida.inconsistencias = ambiente.dm.ListaDeErros().size();
    ImprimirInconsistencias(ambiente.dm.ListaDeErros());

    const auto tabelas = LinhasEscritas(ambiente.conexao(), programa.conexao(), remessa.mes);
    Contar(medida, tabelas);
    std::optional<int> mesARemover;
    if (preparado.caso == Caso::Repeticao)
        mesARemover = remessa.mes;
    medida.piso = InserirPiso(programa.conexao(), tabelas, mesARemover);
    medida.pisoProduto = InserirPiso(produto.conexao(), tabelas, mesARemover);
    return medida;
}

double Mediana(std::vector<double> valores) {
    std::sort(valores.begin(), valores.end());
    const std::size_t n = valores.size();
    return n % 2 ? valores[n / 2] : (valores[n / 2 - 1] + valores[n / 2]) / 2;
}

double Razao(double motor, const Piso& piso) { return piso.segundos > 0 ? motor / piso.segundos : 0.0; }

// The runs of one case and size.
struct Resultado {
    Caso caso = Caso::Primeiro;
    int empenhos = 0;
    std::vector<Medida> medidas;

    std::vector<double> valores(const std::function<double(const Medida&)>& valor) const {
        std::vector<double> v;
        for (const auto& m : medidas)
            v.push_back(valor(m));
        return v;
    }
    std::vector<double> motores() const {
        return valores([](const Medida& m) { return m.motor; });
    }
    long pico() const {
        long pico = -1;
        for (const auto& m : medidas)
            pico = std::max(pico, m.picoMotorKb);
        return pico;
    }
    // The most a run's resident size grew above what the process held when it started.
    long crescimento() const {
        long maior = -1;
        for (const auto& m : medidas)
            if (m.picoMotorKb >= 0 && m.residenteAntesKb >= 0)
                maior = std::max(maior, m.picoMotorKb - m.residenteAntesKb);
        return maior;
    }
    const Medida& primeira() const { return medidas.front(); }
};

// Prepares every case of the size, then runs them in rounds, one run of each case per round.
std::vector<Resultado> MedirCasos(const std::vector<Caso>& casos, int empenhos, int rodadas) {
    std::vector<std::unique_ptr<CasoPreparado>> preparados;
    std::vector<Resultado> resultados;
    for (Caso caso : casos) {
        preparados.push_back(std::make_unique<CasoPreparado>(caso, empenhos));
        resultados.push_back({caso, empenhos, {}});
    }
    for (int rodada = 1; rodada <= rodadas; ++rodada) {
        std::printf("%d commitments, round %d of %d: load %s\n", empenhos, rodada, rodadas, Carga().c_str());
        std::fflush(stdout);
        for (std::size_t c = 0; c < preparados.size(); ++c)
            resultados[c].medidas.push_back(Medir(*preparados[c]));
    }
    return resultados;
}

// "median s (fastest-slowest)" of times, or "ratio median (lowest-highest)" of ratios.
std::string Faixa(const std::vector<double>& valores, const char* formato) {
    char texto[96];
    std::snprintf(texto, sizeof texto, formato, Mediana(valores), *std::min_element(valores.begin(), valores.end()),
                  *std::max_element(valores.begin(), valores.end()));
    return texto;
}

void Imprimir(const Resultado& r) {
    const Medida& m = r.primeira();
    const auto motores = r.motores();
    const char* tempo = "%.3f s (%.3f-%.3f)";
    const char* razao = "ratio %.2f (%.2f-%.2f)";
    std::printf("%-13s %5d commitments, %6d lines -> %6zu rows (%s, %zu inconsistencies): engine %s, %.0f lines/s\n"
                "  floor %s, %s; product floor %s, %s; load %s\n",
                NomeDoCaso(r.caso), r.empenhos, m.linhas, m.totalDeLinhas, m.resultado.c_str(), m.inconsistencias,
                Faixa(motores, tempo).c_str(), m.linhas / Mediana(motores),
                Faixa(r.valores([](const Medida& x) { return x.piso.segundos; }), tempo).c_str(),
                Faixa(r.valores([](const Medida& x) { return Razao(x.motor, x.piso); }), razao).c_str(),
                Faixa(r.valores([](const Medida& x) { return x.pisoProduto.segundos; }), tempo).c_str(),
                Faixa(r.valores([](const Medida& x) { return Razao(x.motor, x.pisoProduto); }), razao).c_str(),
                Carga().c_str());
    std::printf("  forced writes: %s; %s\n", m.escritasForcadas ? "on" : "OFF",
                Disco.texto(static_cast<std::int64_t>(
                                Mediana(r.valores([](const Medida& x) { return static_cast<double>(x.paginas); }))))
                    .c_str());
    if (m.piso.removidas > 0)
        std::printf("  the floors removed first the %lld rows of the month's earlier run\n",
                    static_cast<long long>(m.piso.removidas));
    std::printf("  memory: resident peak %ld KiB, %ld KiB above the run's start (%.0f bytes per line)\n", r.pico(),
                r.crescimento(), r.crescimento() * 1024.0 / m.linhas);
    std::fflush(stdout);
}

void ImprimirTabelas(const Resultado& r) {
    const Medida& m = r.primeira();
    std::printf("rows per table (%s, %d commitments):", NomeDoCaso(r.caso), r.empenhos);
    for (const auto& t : m.tabelas)
        if (t.linhas > 0)
            std::printf(" %s %zu", t.tabela.c_str(), t.linhas);
    std::printf("\n");
    if (m.piso.recusadas > 0)
        std::printf("register rows changed in place (left out of the floor): %zu\n", m.piso.recusadas);
}

// ---- The repeated case ----

constexpr const char* PrefixoArquivo = "Arquivo Atual: ";

// The window of the repeated case: silent as JanelaMuda, but a look at every Info label.
class JanelaQueOlha : public JanelaMuda {
public:
    std::function<void(const std::string&)> aoRotulo;
    void setLabel(ProgressLabel label, const std::string& text) override {
        if (label == ProgressLabel::Info && aoRotulo)
            aoRotulo(text);
    }
};

enum class Interrupcao { Nenhuma, NosArquivos, NaRemocao };

// One run of the repeated case.
struct Volta {
    std::string resultado;
    double total = 0;
    double preparo = -1;   // from the start to the first file (-1: never reached)
    double cancelar = -1;  // when "Cancelar" was pressed, from the start (-1: not pressed)
    std::int64_t paginas = 0; // the pages the engine wrote in the run
};

// Runs the month on the workstation, "Cancelar" pressed as `interrupcao` says: while the files are
// read (when OPS.CSV starts) or at `momento` seconds from the start (in the removal).
// Every run starts with the database closed, as a fresh start of the program finds it: the
// engine's background collector gets no time between the runs.
Volta Rodar(EstacaoDeTrabalho& estacao, JanelaQueOlha& janela, int mes, Interrupcao interrupcao, double momento) {
    estacao.base.desconectar();
    Volta volta;
    const std::int64_t paginas = PaginasEscritas(estacao.conexao());
    const auto inicio = std::chrono::steady_clock::now();
    janela.aoRotulo = [&](const std::string& texto) {
        if (volta.preparo < 0 && texto.starts_with(PrefixoArquivo))
            volta.preparo = Segundos(inicio);
        if (interrupcao == Interrupcao::NosArquivos && volta.cancelar < 0 &&
            texto.starts_with(std::string(PrefixoArquivo) + "OPS.CSV")) {
            volta.cancelar = Segundos(inicio);
            estacao.dm.PedirCancelamento();
        }
    };
    estacao.dm.cancelamento().Abrir();
    std::jthread relogio;
    if (interrupcao == Interrupcao::NaRemocao)
        relogio = std::jthread([&, momento](std::stop_token parar) {
            while (!parar.stop_requested() && Segundos(inicio) < momento)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (!parar.stop_requested()) {
                volta.cancelar = Segundos(inicio);
                estacao.dm.PedirCancelamento();
            }
        });
    try {
        volta.resultado = Texto(IncorporarMes(estacao, mes));
    } catch (const std::exception& erro) {
        volta.resultado = std::string("error: ") + erro.what();
    }
    volta.total = Segundos(inicio);
    volta.paginas = PaginasEscritas(estacao.conexao()) - paginas;
    if (relogio.joinable()) {
        relogio.request_stop();
        relogio.join();
    }
    estacao.dm.cancelamento().Encerrar();
    janela.aoRotulo = nullptr;
    return volta;
}

void ImprimirVolta(int numero, const char* como, const Volta& v) {
    std::printf("  run %2d %-28s %-9s %7.2f s", numero, como, v.resultado.c_str(), v.total);
    if (v.cancelar >= 0)
        std::printf(", \"Cancelar\" at %.2f s, ended %.2f s later", v.cancelar, v.total - v.cancelar);
    if (v.preparo >= 0 && v.cancelar < 0)
        std::printf(", preparation %.2f s", v.preparo);
    std::printf("; %s; load %s\n", Disco.texto(v.paginas).c_str(), Carga().c_str());
    std::fflush(stdout);
}

// A run of the month in a second process, killed outright while it reads the files; false when it
// never got there.
bool MatarUmaExecucao(EstacaoDeTrabalho& estacao, int mes) {
    estacao.base.desconectar(); // the embedded engine opens the file for one process at a time
    ProcessoFilho filho({TCE_INCORPORAR_EXECUCAO, estacao.raiz().string(), std::to_string(Ano), std::to_string(mes),
                         "incorporar"});
    const bool chegou = filho.ate("pronto", std::chrono::minutes(5)) && filho.ate("OPS.CSV", std::chrono::minutes(10));
    filho.matar();
    return chegou;
}

void MedirRepeticoes(int empenhos, int rodadas) {
    const MesExecucao remessa = mesExecucaoDeTamanho(Ano, 1, empenhos);
    JanelaQueOlha janela;
    EstacaoDeTrabalho estacao(Ano, janela, sqlSemente(remessa.semente));
    estacao.ligaEscritasForcadas();
    CriaCamposDB(estacao.base);
    std::filesystem::remove_all(estacao.pastaPlanilhas());
    std::filesystem::create_directories(estacao.pastaPlanilhas());
    escreverArquivosExecucao(estacao.pastaPlanilhas(), remessa);
    std::printf("repeated runs of January, %d commitments, %d lines, one database, forced writes: %s:\n", empenhos,
                LinhasDaRemessa(remessa), EscritasForcadas(estacao.conexao()) ? "on" : "OFF");

    int numero = 0;
    const Volta primeira = Rodar(estacao, janela, remessa.mes, Interrupcao::Nenhuma, 0);
    ImprimirVolta(++numero, "first run", primeira);
    std::vector<double> completas;
    double preparo = primeira.preparo;
    for (int rodada = 1; rodada <= rodadas; ++rodada) {
        ImprimirVolta(++numero, "cancelled in the files", Rodar(estacao, janela, remessa.mes, Interrupcao::NosArquivos, 0));
        Volta completa = Rodar(estacao, janela, remessa.mes, Interrupcao::Nenhuma, 0);
        ImprimirVolta(++numero, "completed", completa);
        completas.push_back(completa.total);
        preparo = completa.preparo;
        ImprimirVolta(++numero, "cancelled in the removal",
                      Rodar(estacao, janela, remessa.mes, Interrupcao::NaRemocao, 0.9 * preparo));
        completa = Rodar(estacao, janela, remessa.mes, Interrupcao::Nenhuma, 0);
        ImprimirVolta(++numero, "completed", completa);
        completas.push_back(completa.total);
        preparo = completa.preparo;
    }
    std::printf("  last completed run %.2f s against the first re-run %.2f s: ratio %.2f (completed re-runs %s)\n",
                completas.back(), completas.front(), completas.back() / completas.front(),
                Faixa(completas, "median %.2f s, %.2f-%.2f").c_str());

    if (!MatarUmaExecucao(estacao, remessa.mes)) {
        std::printf("  the killed run never reached its files\n");
        return;
    }
    const auto inicio = std::chrono::steady_clock::now();
    estacao.partida(); // the program's start: the killed run repaired
    std::printf("  killed while reading the files; the program's start repaired it in %.2f s\n", Segundos(inicio));
    const Volta depois = Rodar(estacao, janela, remessa.mes, Interrupcao::Nenhuma, 0);
    ImprimirVolta(++numero, "completed after the kill", depois);
    std::printf("  the run after the kill against the completed re-runs' median: ratio %.2f (preparation %.2f s "
                "against %.2f s)\n",
                depois.total / Mediana(completas), depois.preparo, preparo);
}

std::vector<std::string> Partes(const std::string& texto) {
    std::vector<std::string> partes;
    std::size_t inicio = 0;
    while (inicio <= texto.size()) {
        const std::size_t fim = std::min(texto.find(',', inicio), texto.size());
        if (fim > inicio)
            partes.push_back(texto.substr(inicio, fim - inicio));
        inicio = fim + 1;
    }
    return partes;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> tamanhos;
    for (const auto& parte : Partes(argc > 1 ? argv[1] : "5000,50000"))
        tamanhos.push_back(std::atoi(parte.c_str()));
    const int execucoes = argc > 2 ? std::atoi(argv[2]) : 5;
    std::vector<Caso> casos;
    bool repeticoes = false;
    for (const auto& parte : Partes(argc > 3 ? argv[3] : "first,twelfth,rerun")) {
        if (parte == "repeated")
            repeticoes = true;
        else if (parte == "first")
            casos.push_back(Caso::Primeiro);
        else if (parte == "twelfth")
            casos.push_back(Caso::Decimo);
        else if (parte == "rerun")
            casos.push_back(Caso::Repeticao);
        else
            tamanhos.clear();
    }
    const bool valido = !tamanhos.empty() && (!casos.empty() || repeticoes) && execucoes >= 1 &&
                        std::all_of(tamanhos.begin(), tamanhos.end(), [](int n) { return n >= 10 && n <= 89999; });
    if (!valido) {
        std::fprintf(stderr, "usage: execucao_incorporacao [sizes: 10 to 89999, comma-separated [runs: 1 or more "
                             "[cases: first,twelfth,rerun,repeated]]]\n");
        return 2;
    }
    std::printf("load at the start: %s (%u processors)\n", Carga().c_str(), std::thread::hardware_concurrency());
    Disco.msPorPagina = EscritaSincronaDePaginaMs(std::filesystem::temp_directory_path());
    std::printf("one synchronous 8 KiB page write in %s: %.3f ms (the median of 300)\n",
                std::filesystem::temp_directory_path().c_str(), Disco.msPorPagina);
    std::vector<Resultado> primeiros;
    long pico = -1;
    int linhasDoPico = 0;
    for (int empenhos : tamanhos) {
        if (repeticoes)
            MedirRepeticoes(empenhos, execucoes);
        if (casos.empty())
            continue;
        for (Resultado& r : MedirCasos(casos, empenhos, execucoes)) {
            Imprimir(r);
            if (r.pico() > pico) {
                pico = r.pico();
                linhasDoPico = r.primeira().linhas;
            }
            if (r.caso == Caso::Primeiro) {
                ImprimirTabelas(r);
                primeiros.push_back(std::move(r));
            }
        }
    }
    if (primeiros.size() >= 2) {
        const Resultado& menor = primeiros.front();
        const Resultado& maior = primeiros.back();
        std::printf("time per line, %d vs %d commitments (first month): %.2f (1.00 is linear)\n", maior.empenhos,
                    menor.empenhos,
                    (Mediana(maior.motores()) / maior.primeira().linhas) /
                        (Mediana(menor.motores()) / menor.primeira().linhas));
    }
    if (pico >= 0)
        std::printf("peak memory: %ld KiB resident during the engine's largest run (%d lines, %.0f bytes per line), "
                    "%ld KiB for the whole program\n",
                    pico, linhasDoPico, linhasDoPico > 0 ? pico * 1024.0 / linhasDoPico : 0.0, PicoMemoriaKb());
    else
        std::printf("peak memory: %ld KiB for the whole program\n", PicoMemoriaKb());
    std::printf("load at the end: %s\n", Carga().c_str());
    return 0;
}
