#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ParametrosIncorporacao.h"
#include "engine/ResultadoIncorporacao.h"
#include "import/execucao/consultas/ConjuntosExecucao.h"
#include "import/execucao/consultas/ConsultasExecucao.h"
#include "import/execucao/ContextoExecucao.h"
#include "import/execucao/registro/ContextoRegistro.h"
#include "import/execucao/importadores/CredoresEmpenho.h"
#include "import/execucao/LayoutExecucao.h"

namespace tce { class DMIncorporacao; struct DescricaoAno; namespace db { class Transaction; } }

namespace tce::execucao {

struct Importacao;

// The execution driver of one exercise year: the look-up sets, then the fifteen files in their
// order, each loaded once with progress and cancel, its lines dispatched by record type to their
// importers, then the auxiliary registers and the file's save group saved.
class DriverExecucao {
public:
    DriverExecucao(DMIncorporacao& dm, const DescricaoAno& descricao);
    ~DriverExecucao();

    // Opens the cached queries of the run and sets the key counters from `maiores`, the highest
    // keys `transacao` sees (ErrosApply back to 0). The run reads and writes in `transacao` (a
    // transaction of the product connection, which the caller commits or rolls back after the run
    // and which outlives it).
    void preparaQuerys(const ParametrosIncorporacao& parametros, db::Transaction& transacao,
                       const MaioresChaves& maiores);
    // Reads the fifteen files of `parametros.PastaPlanilhas` (checked by the caller), in the
    // transaction handed to preparaQuerys. Concluida, Cancelada (the pending rows forgotten) or
    // Falhou (a save was refused and the user told; no file after it is read). Only after
    // Concluida is the transaction to be committed.
    ResultadoIncorporacao IncorporacaoExecucaoOrcamentariaExtra(const ParametrosIncorporacao& parametros);
    // The end of a run: the creditor index is freed, and the driver, the cached queries and the
    // look-up sets forget the run's transaction.
    void FimDaExecucao();

    // The files in the order they are read.
    static const std::vector<std::string>& arquivosExecucao();

    // The record types the lines are dispatched by: TiposRegistroExecucao() unless a test hands
    // its own (a recording importer table); `tipos` must outlive the driver's runs.
    void definirTiposRegistro(std::span<const TipoRegistroExecucao> tipos) { tipos_ = tipos; }
    // Told the name of every save routine the driver runs after a file ("salvaTabelasAuxiliares",
    // "salvaDespes", ...), right before it runs; for tests.
    using AoSalvar = std::function<void(const std::string& arquivo, std::string_view rotina)>;
    void definirAoSalvar(AoSalvar aoSalvar) { aoSalvar_ = std::move(aoSalvar); }

    ContextoExecucao& run() { return run_; }
    ConsultasExecucao& consultas() { return consultas_; }
    ConjuntosExecucao& conjuntos() { return conjuntos_; }

private:
    DMIncorporacao& dm_;
    const DescricaoAno& descricao_;
    ContextoExecucao run_;
    ContextoRegistro ctx_;
    ConsultasExecucao consultas_;
    ConjuntosExecucao conjuntos_;
    CredoresEmpenho credores_;
    std::span<const TipoRegistroExecucao> tipos_;
    AoSalvar aoSalvar_;
    db::Transaction* transacao_ = nullptr;

    ResultadoIncorporacao lerArquivo(Importacao& importacao, const std::string& pasta, const std::string& arquivo,
                                     const CsvMessageSink& aviso);
    void salvarGrupo(const std::string& arquivo);
};

} // namespace tce::execucao
