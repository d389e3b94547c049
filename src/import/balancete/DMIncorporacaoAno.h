#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ModuloAno.h"
#include "import/balancete/DescricaoAno.h"
#include "import/balancete/FilaTipo10.h"
#include "import/balancete/RegistroBalancete.h"

namespace tce {
class ConjuntoConsulta;
class DMIncorporacao;
namespace db { class Attachment; class CachedTable; class Query; class Transaction; }
}

namespace tce::balancete {

class ImportadorBalancete;

// A year module (TDMIncorporacao_2017, _2018, _2019): one class, set apart by its year's
// description. It checks the files of a kind and runs the trial-balance driver: BALANCETE.CSV
// read line by line, each line handed to the importer of its register, and the month's rows of
// the entity replaced in one transaction.
class TDMIncorporacaoAno : public ModuloAno {
public:
    TDMIncorporacaoAno(DMIncorporacao& dm, const DescricaoAno& descricao);
    ~TDMIncorporacaoAno() override;
    TDMIncorporacaoAno(const TDMIncorporacaoAno&) = delete;
    TDMIncorporacaoAno& operator=(const TDMIncorporacaoAno&) = delete;

    int Ano() const override { return descricao_.ano; }
    std::vector<std::string> PreencherTiposIncorporacao() const override;
    bool VerificaArquivos(int TipoIncorporacao, const std::string& PastaPlanilhas) override;
    bool IncorporacaoMovContabDiarioBalancete(int CodigoEntidade, int ExercicioAbertura, int ExercicioAtual,
                                              int IncorporarMes, const std::string& PastaPlanilhas,
                                              bool RefazerAbertura) override;

    // Opens the look-up sets of a trial-balance run: the entity's bank sub-accounts (index
    // CONTA_XML;FONTE), the revenue codes of RECTAB (index CODRENUMERO) and the revenue-code mask.
    void Balancete_SQLs(int CodigoEntidade, int IncorporarMes);
    // Deletes the month's earlier CONDIA_TCE rows of the entity (only for the trial-balance kind,
    // 0), inside `transacao` (a transaction of the product connection).
    void ExcluirMovimentacao(db::Transaction& transacao, int CodigoEntidade, int TipoIncorporacao, int IncorporarMes,
                             bool RefazerAbertura);

    // The execution files, in the order the execution driver reads them.
    static const std::vector<std::string>& arquivosExecucao();

    // The last CONDIA_TCE.SEQUENCIA given out in the running (or last) run.
    int PK_CondiaTCE = 0;
    // The register-10 queue (BalanceteIncorporarTipo10 / BalanceteIncorporarTipo10Dados).
    FilaTipo10& filaTipo10() { return fila_; }

private:
    // The month-13 option as this year applies it.
    bool aberturaPelo13() const;
    void numerarLinhas(db::Attachment& conexao);
    void abrirCondiaTCE(db::Attachment& conexao);
    void abrirCorrelacaoReceita(int ExercicioAtual);
    void fecharCorrelacaoReceita();
    // The line loop; false when the user cancelled.
    bool lerLinhas(ImportadorBalancete& importador, const std::vector<std::string>& linhas);
    void cancelar();
    void gravar(int CodigoEntidade, int IncorporarMes, bool RefazerAbertura);

    DMIncorporacao& dm_;
    const DescricaoAno& descricao_;
    FilaTipo10 fila_;
    std::unique_ptr<db::CachedTable> qCondiaTCE_;
    std::unique_ptr<ConjuntoConsulta> qLocaliza_;  // indexed on CONTA_XML;FONTE and on CONTA_XML
    std::unique_ptr<db::Query> qLocaliza20_;
    std::unique_ptr<db::Query> qPCASP_;
    ConsultasBalancete consultas_;
};

// The program's three year modules, registered with the engine when built.
class ModulosAno {
public:
    explicit ModulosAno(DMIncorporacao& dm);

    TDMIncorporacaoAno DMIncorporacao_2017;
    TDMIncorporacaoAno DMIncorporacao_2018;
    TDMIncorporacaoAno DMIncorporacao_2019;
};

} // namespace tce::balancete
