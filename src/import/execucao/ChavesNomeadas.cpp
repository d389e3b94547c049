#include "import/execucao/ChavesNomeadas.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "engine/arquivos/LeituraDeArquivo.h"
#include "import/execucao/consultas/ConjuntosExecucao.h"
#include "import/execucao/registro/Registro.h"
#include "import/execucao/registro/RegrasRegistro.h"

namespace tce::execucao {

namespace {

// The lines of one loaded file, read by the columns of its record types in a year's layout.
class LinhasNomeadas {
public:
    LinhasNomeadas(std::string_view arquivo, const std::vector<std::string>& linhas,
                   std::span<const TipoRegistroExecucao> tipos, int ano)
        : arquivo_(arquivo), linhas_(linhas), tipos_(tipos), ano_(ano) {}

    std::string_view arquivo() const { return arquivo_; }

    // Calls `aoLer` with every line's record type, and with column `coluna` of the lines of record
    // type `tipo` (empty for other lines). False, walking nothing, when that record has no such
    // column.
    bool PercorrerColuna(std::string_view tipo, int coluna,
                         const std::function<void(std::string_view tipoDaLinha, std::string_view valor)>& aoLer) const {
        const auto registro = std::ranges::find_if(
            tipos_, [&](const TipoRegistroExecucao& t) { return t.arquivo == arquivo_ && t.tipo == tipo; });
        if (registro == tipos_.end() || registro->colunas(ano_) < coluna)
            return false; // no importer of these records reads a value there
        const int colunas = registro->colunas(ano_);
        const CsvMessageSink calado = [](const std::string&) {}; // the line loop tells what a line lacks
        PercorrerLinhas(
            linhas_,
            [&](std::string_view dados, std::size_t numero) {
                const std::string_view tipoDaLinha = dados.substr(0, dados.find(';'));
                if (tipoDaLinha != tipo) {
                    aoLer(tipoDaLinha, {});
                    return;
                }
                const Registro linha(dados, colunas, calado, numero);
                aoLer(tipoDaLinha, linha[coluna]);
            },
            PreparoDaLinha::TerminadaEmPontoEVirgula);
        return true;
    }

private:
    std::string_view arquivo_;
    const std::vector<std::string>& linhas_;
    std::span<const TipoRegistroExecucao> tipos_;
    int ano_;
};

// The order numbers that the cancellations of a loaded file search, as their importers read them:
// AOP 11 searches the number of its header AOP 10 (column 4), or '' before any header (the context
// being clear); AEX 10 its own column 3. The paid orders are read for these numbers only. Empty for
// the other files and for a file without a searching record.
std::vector<std::string> OrdensCanceladas(const LinhasNomeadas& linhas) {
    struct Cancelamento {
        std::string_view arquivo;
        std::string_view tipo;  // the record that names the order
        int coluna;
        std::string_view busca; // the record that searches it
    };
    static constexpr Cancelamento Cancelamentos[] = {{"AOP.CSV", "10", 4, "11"}, {"AEX.CSV", "10", 3, "10"}};
    const auto cancelamento = std::ranges::find(Cancelamentos, linhas.arquivo(), &Cancelamento::arquivo);
    if (cancelamento == std::end(Cancelamentos))
        return {};
    std::vector<std::string> numeros{""};
    bool busca = false;
    const bool lidos = linhas.PercorrerColuna(cancelamento->tipo, cancelamento->coluna,
                                              [&](std::string_view tipoDaLinha, std::string_view numero) {
                                                  busca = busca || tipoDaLinha == cancelamento->busca;
                                                  if (tipoDaLinha == cancelamento->tipo)
                                                      numeros.emplace_back(numero);
                                              });
    return lidos && busca ? numeros : std::vector<std::string>{};
}

// The whole number a commitment number searches by, as text, as the importers read it (the
// column comes trimmed); nothing when it is none (such a search ends its line before it searches).
void AcrescentaNumero(std::vector<std::string>& numeros, std::string_view texto) {
    try {
        numeros.push_back(NumeroTexto(texto));
    } catch (const std::exception&) {
    }
}

// The commitment numbers that the searches of a loaded file name, as their importers read them,
// told to the sets before its lines: EMP 20 searches the commitments by its column 3, ANL 11 by
// that of its header ANL 10 (column 3), LQD 11 by that of LQD 10 (column 5); ALQ 11 searches the
// liquidations and parcels by that of ALQ 10 (column 4), OPS 11 by its column 6, AOP 11 (through
// the orders it cancels) by its column 3.
void NomearEmpenhos(ConjuntosExecucao& conjuntos, const LinhasNomeadas& linhas) {
    struct NumeroDeEmpenho {
        std::string_view arquivo;
        std::string_view tipo; // the record that names the commitment
        int coluna;
        void (ConjuntosExecucao::*nomeados)(const std::vector<std::string>&);
    };
    static constexpr NumeroDeEmpenho Numeros[] = {
        {"EMP.CSV", "20", 3, &ConjuntosExecucao::EmpenhosNomeados},
        {"ANL.CSV", "10", 3, &ConjuntosExecucao::EmpenhosNomeados},
        {"LQD.CSV", "10", 5, &ConjuntosExecucao::EmpenhosNomeados},
        {"ALQ.CSV", "10", 4, &ConjuntosExecucao::LiquidacoesNomeadas},
        {"OPS.CSV", "11", 6, &ConjuntosExecucao::LiquidacoesNomeadas},
        {"AOP.CSV", "11", 3, &ConjuntosExecucao::LiquidacoesNomeadas}};
    const auto numero = std::ranges::find(Numeros, linhas.arquivo(), &NumeroDeEmpenho::arquivo);
    if (numero == std::end(Numeros))
        return;
    std::vector<std::string> numeros;
    linhas.PercorrerColuna(numero->tipo, numero->coluna, [&](std::string_view tipoDaLinha, std::string_view valor) {
        if (tipoDaLinha == numero->tipo)
            AcrescentaNumero(numeros, valor);
    });
    if (!numeros.empty())
        (conjuntos.*numero->nomeados)(numeros);
}

} // namespace

void NomearChaves(ConjuntosExecucao& conjuntos, std::string_view arquivo, const std::vector<std::string>& linhas,
                  std::span<const TipoRegistroExecucao> tipos, int ano) {
    const LinhasNomeadas nomeadas(arquivo, linhas, tipos, ano);
    if (const auto numeros = OrdensCanceladas(nomeadas); !numeros.empty())
        conjuntos.OrdensNomeadas(numeros);
    NomearEmpenhos(conjuntos, nomeadas);
}

} // namespace tce::execucao
