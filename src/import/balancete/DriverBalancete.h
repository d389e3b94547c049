#pragma once
#include <memory>
#include <string>

#include "engine/ParametrosIncorporacao.h"
#include "engine/ResultadoIncorporacao.h"
#include "engine/TipoIncorporacao.h"
#include "import/DescricaoAno.h"
#include "import/balancete/FilaTipo10.h"
#include "import/balancete/RegistroBalancete.h"

namespace tce {
class ConjuntoConsulta;
class DMIncorporacao;
namespace db { class Attachment; class CachedTable; class Query; class Transaction; }
}

namespace tce::balancete {

class ImportadorBalancete;

// The trial-balance driver of one year module (IncorporacaoMovContabDiarioBalancete):
// BALANCETE.CSV read line by line through the engine's shared reading, each line handed to the
// importer of its register, register-10 lines held on the queue until the whole file is read, and
// the month's rows of the entity replaced in one transaction.
class DriverBalancete {
public:
    static constexpr const char* Arquivo = "BALANCETE.CSV";

    DriverBalancete(DMIncorporacao& dm, const DescricaoAno& descricao);
    ~DriverBalancete();
    DriverBalancete(const DriverBalancete&) = delete;
    DriverBalancete& operator=(const DriverBalancete&) = delete;

    // One run; the file check has passed. Concluida also when the file gave no row (nothing is
    // deleted or written then); Cancelada when the user stopped it (nothing written); Falhou when
    // the file could not be loaded or the database refused a row (its message shown, the month as
    // it was, the database's reason on the error list).
    ResultadoIncorporacao IncorporacaoMovContabDiarioBalancete(const ParametrosIncorporacao& parametros);

    // Opens the look-up sets of a trial-balance run: the entity's bank sub-accounts (index
    // CONTA_XML;FONTE), the revenue codes of RECTAB (index CODRENUMERO) and the revenue-code mask.
    void Balancete_SQLs(int CodigoEntidade, int IncorporarMes);
    // Deletes the month's earlier CONDIA_TCE rows of the run's entity inside `transacao` (a
    // transaction of the product connection).
    void ExcluirMovimentacao(db::Transaction& transacao, const ParametrosIncorporacao& parametros);

    // The last CONDIA_TCE.SEQUENCIA given out in the running (or last) run.
    int PK_CondiaTCE = 0;

private:
    // The run's month-13 option as this year applies it.
    bool aberturaPelo13(const ParametrosIncorporacao& parametros) const;
    void numerarLinhas(db::Attachment& conexao);
    void abrirCondiaTCE(db::Attachment& conexao);
    void abrirCorrelacaoReceita(int ExercicioAtual);
    void fecharCorrelacaoReceita();
    ResultadoIncorporacao liberarFila(ImportadorBalancete& importador, const std::string& arquivo);
    // False when the database refused a row (after its message).
    ResultadoIncorporacao gravar(const ParametrosIncorporacao& parametros);
    // gravar's work in its transaction, which it commits or undoes.
    ResultadoIncorporacao gravarNa(db::Transaction& transacao, const ParametrosIncorporacao& parametros);
    int aplicarLinhas(db::Transaction& transacao);

    DMIncorporacao& dm_;
    const DescricaoAno& descricao_;
    FilaTipo10 fila_;
    std::unique_ptr<db::CachedTable> qCondiaTCE_;
    std::unique_ptr<ConjuntoConsulta> qLocaliza_;  // indexed on CONTA_XML;FONTE and on CONTA_XML
    std::unique_ptr<db::Query> qLocaliza20_;
    std::unique_ptr<db::Query> qPCASP_;
    ConsultasBalancete consultas_;
};

} // namespace tce::balancete
