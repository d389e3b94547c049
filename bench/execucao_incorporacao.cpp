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
// the fresh database does not hold. The floor inserts exactly those rows into a fresh copy of the
// same database. Both databases get the marker columns before their clock starts (a database that
// was incorporated into before has them), so neither time holds the one-off schema change.
//
// Prints the lines per second, both times and their ratio for two sizes (the ratio should stay the
// same: time grows linearly), the rows per table, and the peak memory. Each size is measured a few
// times on fresh databases and the fastest engine and floor times are kept, since a shared machine
// makes single runs vary by half.
//
//   execucao_incorporacao [commitments [repetitions]]   (default 5000 and 3; a tenth is measured too)

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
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
constexpr int MesDaRemessa = 6;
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

// VmHWM of /proc/self/status in KiB, or -1.
long PicoDesdeZeradoKb() {
    std::ifstream status("/proc/self/status");
    std::string linha;
    while (std::getline(status, linha))
        if (linha.rfind("VmHWM:", 0) == 0)
            return std::atol(linha.c_str() + 6);
    return -1;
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

// What the run wrote: the marked tables' rows of the run's entity and month, then the rows of the
// small registers that the fresh database (`antes`) does not hold as they are.
std::vector<LinhasDaTabela> LinhasEscritas(db::Attachment& depois, db::Attachment& antes) {
    std::vector<LinhasDaTabela> tabelas;
    char marcador[8];
    std::snprintf(marcador, sizeof marcador, "%02d", MesDaRemessa);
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

struct Medida {
    int empenhos = 0;
    int linhas = 0;
    std::vector<LinhasDaTabela> tabelas;
    std::string resultado;
    std::size_t inconsistencias = 0;
    double motor = 0;
    Piso piso;
    long picoMotorKb = 0; // the process's resident peak during the engine's run (-1: not known)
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

// Runs the month through the engine on one workstation and returns what it wrote; the
// workstation's fresh twin serves the floor.
Medida Medir(int empenhos) {
    JanelaMuda janela;
    Medida medida;
    medida.empenhos = empenhos;
    const MesExecucao mes = mesExecucaoDeTamanho(Ano, MesDaRemessa, empenhos);
    medida.linhas = LinhasDaRemessa(mes);
    const std::string semente = sqlSemente(mes.semente);

    EstacaoDeTrabalho ambiente(Ano, janela, semente);
    EstacaoDeTrabalho vazio(Ano, janela, semente);
    escreverArquivosExecucao(ambiente.pastaPlanilhas(), mes);
    CriaCamposDB(ambiente.base);
    CriaCamposDB(vazio.base);
    ambiente.conexao(); // connected before the clock starts, as in the program

    ParametrosIncorporacao parametros;
    parametros.CodigoEntidade = Entidade;
    parametros.AnoAbertura = Ano;
    parametros.AnoAtual = Ano;
    parametros.IncorporarMes = Mes::DoNumero(MesDaRemessa).value();
    parametros.Tipo = TipoIncorporacao::Execucao;
    parametros.PastaPlanilhas = ambiente.pastaPlanilhas();
    ambiente.dm.CancelarInc = false;
    const bool zerado = ZerarPicoMemoria();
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
        const std::string& primeira = erros.front();
        std::string linha;
        for (char c : primeira.substr(0, 120))
            linha += c == '\r' || c == '\n' ? ' ' : c;
        std::fprintf(stderr, "%d commitments: %zu inconsistencies, the first: %s\n", empenhos, erros.size(),
                     linha.c_str());
    }

    medida.tabelas = LinhasEscritas(ambiente.conexao(), vazio.conexao());
    medida.piso = InserirPiso(vazio.conexao(), medida.tabelas);
    return medida;
}

// The fastest of `repeticoes` measurements of a size (engine and floor each at their fastest).
Medida Melhor(int empenhos, int repeticoes) {
    Medida melhor = Medir(empenhos);
    for (int i = 1; i < repeticoes; ++i) {
        Medida outra = Medir(empenhos);
        melhor.motor = std::min(melhor.motor, outra.motor);
        melhor.picoMotorKb = std::max(melhor.picoMotorKb, outra.picoMotorKb);
        if (outra.piso.segundos < melhor.piso.segundos)
            melhor.piso = outra.piso;
    }
    return melhor;
}

void Imprimir(const Medida& m) {
    const std::size_t linhasBanco = TotalDeLinhas(m.tabelas);
    std::printf("%5d commitments, %6d lines -> %6zu rows (%s, %zu inconsistencies): engine %.3f s (%.0f lines/s), "
                "floor %.3f s, ratio %.2f\n",
                m.empenhos, m.linhas, linhasBanco, m.resultado.c_str(), m.inconsistencias, m.motor, m.linhas / m.motor,
                m.piso.segundos, m.piso.segundos > 0 ? m.motor / m.piso.segundos : 0.0);
}

void ImprimirTabelas(const Medida& m) {
    std::printf("rows per table (%d commitments):", m.empenhos);
    for (const auto& t : m.tabelas)
        if (!t.linhas.empty())
            std::printf(" %s %zu", t.tabela.c_str(), t.linhas.size());
    std::printf("\n");
    if (m.piso.recusadas > 0)
        std::printf("register rows changed in place (left out of the floor): %zu\n", m.piso.recusadas);
}

} // namespace

int main(int argc, char** argv) {
    const int empenhos = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int repeticoes = argc > 2 ? std::atoi(argv[2]) : 3;
    if (empenhos < 10 || empenhos > 89999 || repeticoes < 1) {
        std::fprintf(stderr, "usage: execucao_incorporacao [commitments: 10 to 89999 [repetitions: 1 or more]]\n");
        return 2;
    }
    const Medida pequena = Melhor(empenhos / 10, repeticoes);
    const Medida grande = Melhor(empenhos, repeticoes);
    Imprimir(pequena);
    Imprimir(grande);
    ImprimirTabelas(grande);
    std::printf("time per line, %d vs %d commitments: %.2f (1.00 is linear)\n", empenhos, empenhos / 10,
                (grande.motor / grande.linhas) / (pequena.motor / pequena.linhas));
    std::printf("ratio, %d vs %d commitments: %.2f vs %.2f\n", empenhos, empenhos / 10,
                grande.piso.segundos > 0 ? grande.motor / grande.piso.segundos : 0.0,
                pequena.piso.segundos > 0 ? pequena.motor / pequena.piso.segundos : 0.0);
    std::printf("peak memory: %ld KiB resident during the engine's run of %d lines (%ld KiB for %d lines), "
                "%ld KiB for the whole program\n",
                grande.picoMotorKb, grande.linhas, pequena.picoMotorKb, pequena.linhas, PicoMemoriaKb());
    return 0;
}
