// A month's execution remittance of 2019 through the engine, against the floor of inserting the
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
// the database as it stood before the run. Both databases get the marker columns and their indexes
// before their clock starts (a database that was incorporated into before has them), so neither
// time holds the one-off schema change, and both keep the indexes up to date.
//
// Three cases per size:
//   first    January into an empty year;
//   twelfth  December into a year that already holds January to November of the same size (the
//            eleven months are incorporated once by the engine and copied for every run);
//   rerun    January again into a year that holds it already (the run removes it first); its
//            floor is the first month's.
// Each case runs five times (or as told) on fresh copies; a case's line gives the medians of the
// engine's and the floor's times with their spread (fastest-slowest) and ends in the median of the
// runs' ratios. Then the time per line of the largest size against the smallest (first month;
// 1.00 is linear), the rows per table and the engine's resident peak (the month's files are written
// once before the runs and the generator's records freed, so the peak holds the engine's memory).
// Each case's memory line also gives how far a run's resident size grew above what the process
// held at its start: after the eleven months the twelfth case incorporates first, the process
// keeps memory those runs freed, which its peak counts but the measured run does not need.
//
//   execucao_incorporacao [sizes [runs [cases]]]
//     sizes  commitments, comma-separated (default 5000,50000)
//     runs   runs per case (default 5)
//     cases  comma-separated of first, twelfth, rerun (default all three)

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "db/Attachment.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "engine/preparacao/PatchEsquema.h"
#include "engine/consultas/TabelasMarcadas.h"
#include "engine/janela/UserInterface.h"
#include "generator/GeradorExecucao.h"
#include "support/EstacaoDeTrabalho.h"

using namespace tce;
using namespace tce::test;

namespace {

constexpr int Ano = 2019;
constexpr int Entidade = 1;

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

// What the run wrote: the marked tables' rows of the run's entity and month, then the rows of the
// small registers that the fresh database (`antes`) does not hold as they are.
std::vector<LinhasDaTabela> LinhasEscritas(db::Attachment& depois, db::Attachment& antes, int mesDaRemessa) {
    std::vector<LinhasDaTabela> tabelas;
    char marcador[8];
    std::snprintf(marcador, sizeof marcador, "%02d", mesDaRemessa);
    for (std::string_view tabela : TabelasMarcadas) {
        const std::string nome(tabela);
        tabelas.push_back({nome, true, Ler(depois, "SELECT * FROM " + nome + " WHERE " + std::string(ColunaEntidadeMarcador) +
                                                 " = ? AND " + std::string(ColunaMesMarcador) + " = ?",
                                     {Entidade, std::string(marcador)})});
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

std::size_t TotalDeLinhas(const std::vector<LinhasDaTabela>& tabelas) {
    std::size_t total = 0;
    for (const auto& t : tabelas)
        total += t.linhas.size();
    return total;
}

struct Piso {
    double segundos = 0;
    std::size_t recusadas = 0; // rows of the registers that were changed in place, not added
};

// Inserts the rows table by table, each table with one prepared INSERT of every column, all in
// one transaction. A register row that the run changed in place (its key is in the fresh
// database) is refused by the key; it is counted and left out, the transaction goes on.
Piso InserirPiso(db::Attachment& conexao, const std::vector<LinhasDaTabela>& tabelas) {
    Piso piso;
    const auto inicio = std::chrono::steady_clock::now();
    db::Transaction transacao(conexao);
    for (const LinhasDaTabela& tabela : tabelas) {
        if (tabela.linhas.empty())
            continue;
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
                ++piso.recusadas;
            }
        }
    }
    transacao.commit();
    piso.segundos = Segundos(inicio);
    return piso;
}

// One run of a case.
struct Medida {
    int linhas = 0;
    std::vector<LinhasDaTabela> tabelas;
    std::string resultado;
    std::size_t inconsistencias = 0;
    double motor = 0;
    Piso piso;
    long picoMotorKb = 0;  // the process's resident peak during the engine's run (-1: not known)
    long residenteAntesKb = 0; // resident when the engine's run started
};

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

ParametrosIncorporacao ParametrosDoMes(EstacaoDeTrabalho& estacao, int mes) {
    ParametrosIncorporacao parametros;
    parametros.CodigoEntidade = Entidade;
    parametros.AnoAbertura = Ano;
    parametros.AnoAtual = Ano;
    parametros.IncorporarMes = Mes::DoNumero(mes).value();
    parametros.Tipo = TipoIncorporacao::Execucao;
    parametros.PastaPlanilhas = estacao.pastaPlanilhas();
    estacao.dm.CancelarInc = false;
    return parametros;
}

// Writes the month's files into the workstation's incorporation folder and runs them.
std::string Incorporar(EstacaoDeTrabalho& estacao, const MesExecucao& mes) {
    std::filesystem::remove_all(estacao.pastaPlanilhas());
    std::filesystem::create_directories(estacao.pastaPlanilhas());
    escreverArquivosExecucao(estacao.pastaPlanilhas(), mes);
    try {
        return Texto(estacao.dm.Incorporar(ParametrosDoMes(estacao, mes.mes)));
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

// The year database as it stands before the measured run of a case, made once per case and size
// by the engine itself: empty for the first month, January to November for the twelfth, January
// for the re-run. Empty path: the fresh database.
struct AnoPreparado {
    std::filesystem::path arquivo;   // the year with the months before the run
    std::filesystem::path anterior;  // the year the floor inserts into (without the month itself)
    ~AnoPreparado() {
        std::error_code erro;
        if (!arquivo.empty())
            std::filesystem::remove(arquivo, erro);
    }
};

std::filesystem::path ArquivoPreparado(int empenhos, Caso caso) {
    return std::filesystem::temp_directory_path() /
           ("execucao_incorporacao_" + std::to_string(::getpid()) + "_" + std::to_string(empenhos) + "_" +
            std::to_string(static_cast<int>(caso)) + ".fdb");
}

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
    ano.arquivo = ArquivoPreparado(empenhos, caso);
    std::filesystem::copy_file(estacao.arquivoAno(), ano.arquivo, std::filesystem::copy_options::overwrite_existing);
    if (caso == Caso::Decimo)
        ano.anterior = ano.arquivo;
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
        pasta = std::filesystem::temp_directory_path() /
                ("execucao_incorporacao_" + std::to_string(::getpid()) + "_remessa_" + std::to_string(empenhos));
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

// Runs the month of the case through the engine on a workstation holding the prepared year and
// returns what it wrote; a twin workstation (the year without the month) serves the floor.
Medida Medir(const RemessaEscrita& remessa, const AnoPreparado& ano) {
    JanelaMuda janela;
    Medida medida;
    medida.linhas = remessa.linhas;
    const std::string& semente = remessa.semente;

    EstacaoDeTrabalho ambiente(Ano, janela, semente);
    EstacaoDeTrabalho vazio(Ano, janela, semente);
    Restaurar(ambiente, ano.arquivo);
    Restaurar(vazio, ano.anterior);
    std::filesystem::remove_all(ambiente.pastaPlanilhas());
    std::filesystem::create_directories(ambiente.pastaPlanilhas());
    remessa.copiarPara(ambiente.pastaPlanilhas());
    CriaCamposDB(ambiente.base);
    CriaCamposDB(vazio.base);
    ambiente.conexao(); // connected before the clock starts, as in the program

    const ParametrosIncorporacao parametros = ParametrosDoMes(ambiente, remessa.mes);
    const bool zerado = ZerarPicoMemoria();
    medida.residenteAntesKb = ResidenteKb();
    const auto inicio = std::chrono::steady_clock::now();
    try {
        medida.resultado = Texto(ambiente.dm.Incorporar(parametros));
    } catch (const std::exception& erro) {
        medida.resultado = std::string("error: ") + erro.what();
    }
    medida.motor = Segundos(inicio);
    medida.picoMotorKb = zerado ? PicoDesdeZeradoKb() : -1;
    const auto& erros = ambiente.dm.ListaDeErros();
    medida.inconsistencias = erros.size();
    if (!erros.empty()) {
        std::string linha;
        for (char c : erros.front().substr(0, 120))
            linha += c == '\r' || c == '\n' ? ' ' : c;
        std::fprintf(stderr, "%zu inconsistencies, the first: %s\n", erros.size(), linha.c_str());
    }

    medida.tabelas = LinhasEscritas(ambiente.conexao(), vazio.conexao(), remessa.mes);
    medida.piso = InserirPiso(vazio.conexao(), medida.tabelas);
    return medida;
}

double Mediana(std::vector<double> valores) {
    std::sort(valores.begin(), valores.end());
    const std::size_t n = valores.size();
    return n % 2 ? valores[n / 2] : (valores[n / 2 - 1] + valores[n / 2]) / 2;
}

// The runs of one case and size.
struct Resultado {
    Caso caso = Caso::Primeiro;
    int empenhos = 0;
    std::vector<Medida> medidas;

    std::vector<double> motores() const {
        std::vector<double> v;
        for (const auto& m : medidas)
            v.push_back(m.motor);
        return v;
    }
    std::vector<double> pisos() const {
        std::vector<double> v;
        for (const auto& m : medidas)
            v.push_back(m.piso.segundos);
        return v;
    }
    std::vector<double> razoes() const {
        std::vector<double> v;
        for (const auto& m : medidas)
            v.push_back(m.piso.segundos > 0 ? m.motor / m.piso.segundos : 0.0);
        return v;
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

Resultado MedirCaso(Caso caso, int empenhos, int execucoes) {
    Resultado resultado{caso, empenhos, {}};
    const RemessaEscrita remessa(empenhos, caso);
    AnoPreparado ano;
    Preparar(ano, empenhos, caso, remessa.semente);
    for (int i = 0; i < execucoes; ++i)
        resultado.medidas.push_back(Medir(remessa, ano));
    return resultado;
}

void Imprimir(const Resultado& r) {
    const Medida& m = r.primeira();
    const auto motores = r.motores();
    const auto pisos = r.pisos();
    const auto razoes = r.razoes();
    std::printf("%-13s %5d commitments, %6d lines -> %6zu rows (%s, %zu inconsistencies): "
                "engine %.3f s (%.3f-%.3f, %.0f lines/s), floor %.3f s (%.3f-%.3f), ratios %.2f-%.2f, ratio %.2f\n",
                NomeDoCaso(r.caso), r.empenhos, m.linhas, TotalDeLinhas(m.tabelas), m.resultado.c_str(),
                m.inconsistencias, Mediana(motores), *std::min_element(motores.begin(), motores.end()),
                *std::max_element(motores.begin(), motores.end()), m.linhas / Mediana(motores), Mediana(pisos),
                *std::min_element(pisos.begin(), pisos.end()), *std::max_element(pisos.begin(), pisos.end()),
                *std::min_element(razoes.begin(), razoes.end()), *std::max_element(razoes.begin(), razoes.end()),
                Mediana(razoes));
    std::fflush(stdout);
}

void ImprimirTabelas(const Resultado& r) {
    const Medida& m = r.primeira();
    std::printf("rows per table (%s, %d commitments):", NomeDoCaso(r.caso), r.empenhos);
    for (const auto& t : m.tabelas)
        if (!t.linhas.empty())
            std::printf(" %s %zu", t.tabela.c_str(), t.linhas.size());
    std::printf("\n");
    if (m.piso.recusadas > 0)
        std::printf("register rows changed in place (left out of the floor): %zu\n", m.piso.recusadas);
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
    for (const auto& parte : Partes(argc > 3 ? argv[3] : "first,twelfth,rerun")) {
        if (parte == "first")
            casos.push_back(Caso::Primeiro);
        else if (parte == "twelfth")
            casos.push_back(Caso::Decimo);
        else if (parte == "rerun")
            casos.push_back(Caso::Repeticao);
        else
            tamanhos.clear();
    }
    const bool valido = !tamanhos.empty() && !casos.empty() && execucoes >= 1 &&
                        std::all_of(tamanhos.begin(), tamanhos.end(), [](int n) { return n >= 10 && n <= 89999; });
    if (!valido) {
        std::fprintf(stderr, "usage: execucao_incorporacao [sizes: 10 to 89999, comma-separated [runs: 1 or more "
                             "[cases: first,twelfth,rerun]]]\n");
        return 2;
    }
    std::vector<Resultado> primeiros;
    long pico = -1;
    int linhasDoPico = 0;
    for (int empenhos : tamanhos) {
        for (Caso caso : casos) {
            Resultado r = MedirCaso(caso, empenhos, execucoes);
            Imprimir(r);
            std::printf("  memory: resident peak %ld KiB, %ld KiB above the run's start (%.0f bytes per line)\n",
                        r.pico(), r.crescimento(), r.crescimento() * 1024.0 / r.primeira().linhas);
            if (r.pico() > pico) {
                pico = r.pico();
                linhasDoPico = r.primeira().linhas;
            }
            if (caso == Caso::Primeiro) {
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
    std::printf("peak memory: %ld KiB resident during the engine's largest run (%d lines, %.0f bytes per line), "
                "%ld KiB for the whole program\n",
                pico, linhasDoPico, linhasDoPico > 0 ? pico * 1024.0 / linhasDoPico : 0.0, PicoMemoriaKb());
    return 0;
}
