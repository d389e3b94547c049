#pragma once
#include <string>
#include <vector>

#include "engine/ParametrosIncorporacao.h"
#include "engine/ResultadoIncorporacao.h"
#include "import/execucao/ConjuntosExecucao.h"
#include "import/execucao/ConsultasExecucao.h"
#include "import/execucao/ContextoExecucao.h"
#include "import/execucao/ContextoRegistro.h"
#include "import/execucao/CredoresEmpenho.h"

namespace tce { class DMIncorporacao; struct DescricaoAno; }

namespace tce::execucao {

// The execution driver of one exercise year: the look-up sets, then the fifteen files in their
// order, each loaded once with progress and cancel, its lines dispatched by record type to their
// importers, then the auxiliary registers and the file's save group saved.
class DriverExecucao {
public:
    DriverExecucao(DMIncorporacao& dm, const DescricaoAno& descricao);
    ~DriverExecucao();

    // Opens the cached queries of the run and reads the key counters (ErrosApply back to 0).
    void preparaQuerys(const ParametrosIncorporacao& parametros);
    // Reads the fifteen files of `parametros.PastaPlanilhas` (checked by the caller). Concluida,
    // Cancelada (the pending rows forgotten; what earlier groups saved stays) or Falhou (a save
    // was refused: the month was removed and the user told).
    ResultadoIncorporacao IncorporacaoExecucaoOrcamentariaExtra(const ParametrosIncorporacao& parametros);
    // The end of a run: the creditor index is freed.
    void FimDaExecucao();

    // The files in the order they are read.
    static const std::vector<std::string>& arquivosExecucao();

    ContextoExecucao& run() { return run_; }
    ContextoRegistro& contexto() { return ctx_; }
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
};

} // namespace tce::execucao
