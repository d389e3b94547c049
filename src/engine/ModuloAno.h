#pragma once
#include <string>
#include <vector>

#include "engine/ParametrosIncorporacao.h"
#include "engine/ResultadoIncorporacao.h"
#include "engine/TipoIncorporacao.h"

namespace tce {

namespace db { class Transaction; }

// A year module (DMIncorporacao_2017, DMIncorporacao_2018, DMIncorporacao_2019) as the engine
// sees it: the kinds and files of one exercise year and the drivers they go to. The import layer
// implements it; the program registers one per year with the engine at start-up
// (DMIncorporacao::RegistrarModuloAno).
class ModuloAno {
public:
    virtual ~ModuloAno() = default;

    // The exercise year the module serves.
    virtual int Ano() const = 0;

    // The year's kinds of incorporation; the item index is the kind (TipoIncorporacao).
    virtual std::vector<std::string> PreencherTiposIncorporacao() const = 0;
    bool OfereceTipo(TipoIncorporacao tipo) const {
        return static_cast<int>(tipo) >= 0 &&
               static_cast<std::size_t>(tipo) < PreencherTiposIncorporacao().size();
    }

    // True when the kind's files lie in the folder (`PastaPlanilhas` ends with a separator);
    // otherwise shows which one is missing and gives false. A kind without files gives true.
    virtual bool VerificaArquivos(TipoIncorporacao Tipo, const std::string& PastaPlanilhas) = 0;

    // The trial-balance kind: BALANCETE.CSV of the folder becomes the month's CONDIA_TCE rows of
    // the entity. `parametros` as Incorporar set them straight (ParametrosIncorporacao.h).
    virtual ResultadoIncorporacao IncorporacaoMovContabDiarioBalancete(const ParametrosIncorporacao& parametros) = 0;

    // The execution kind, in the order Incorporar's frame calls them (only for a year that offers
    // the kind; `parametros` as for the trial balance):
    // - preparaQuerys, once the month's earlier run is removed: the cached queries of the run are
    //   opened empty and the key counters read; the apply errors of the run are back to 0;
    // - IncorporacaoExecucaoOrcamentariaExtra: the fifteen files of the folder (checked before)
    //   read and saved group by group. Concluida; Cancelada (what earlier groups saved stays);
    //   Falhou when the database refused a save (the month was removed and the user told). An
    //   error it does not handle (a conversion error naming its file and line, a database error
    //   outside the saves) leaves it;
    // - FimDaExecucao, at the end of every run however it ended: what the run kept in memory
    //   (the creditor index of EMP.CSV) is freed.
    virtual void preparaQuerys(const ParametrosIncorporacao& parametros, db::Transaction& transacao) = 0;
    virtual ResultadoIncorporacao IncorporacaoExecucaoOrcamentariaExtra(const ParametrosIncorporacao& parametros) = 0;
    virtual void FimDaExecucao() = 0;
};

} // namespace tce
