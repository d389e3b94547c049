#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/Transaction.h"
#include "import/execucao/consultas/ConjuntosExecucao.h"
#include "import/execucao/consultas/ConsultasExecucao.h"
#include "import/execucao/ContextoExecucao.h"
#include "import/execucao/registro/ContextoRegistro.h"
#include "import/execucao/importadores/CredoresEmpenho.h"
#include "import/execucao/importadores/Importacao.h"
#include "support/AmbienteExecucao.h"

// A year database of the commitment, earlier-years and liquidation importers, with what an earlier
// month (May) of entity 1 incorporated, and the files of a month (June) run through the importers
// as the driver runs them: each line dispatched by its record type, then the file's saves.
//
// The look-up sets are opened as a run of June opens them: of May's rows they hold those of the
// commitment numbers the lines name.
//
// The seed, on top of the demo database and the seed of the generated months (GeradorExecucao.h):
//  budget line 1001 (unit 02 02 01, function 04, subfunction 122, programme 0004, project 2001,
//    nature 3.1.90.11, source 100) and 1002 (the same on source 101); the earlier-years lines 1901
//    (processed, RPROC "S") and 1902 (not processed, "N");
//  creditors 1 (the entity's CNPJ, CnpjEntidade), 2 (a company, CnpjCredor) and 3 (a person,
//    CpfCredor);
//  May's commitments (markers: entity 1, month 05), all number 7 of 10/05 on source 100:
//    510 on line 1902 and 511 on line 1901 (earlier years, CODLO_ANT 020201), then 500 on line 1001
//    (creditor 2, TPEM "OR", DESDOBRO 01, PRODU "Empenho de maio", 1.000,00), so that 500 is the
//    lowest key but not the first row stored;
//    500's liquidations NUMSUB 1 ("007", 20/05, 400,00) and 2 ("8", 21/05, 100,00); its parcels
//    NUMSUB 1 (a cancellation parcel of liquidation 1) and 3 (liquidation 1's parcel, "007"); so
//    the highest VIEWLIQ NUMSUB is 2 and the highest DESSUB NUMSUB 3;
//    511's liquidation and parcel 1 with the number "L-1", which is no whole number;
//  rows no search may find: 501 (number 9, entered by hand: no markers), 502 (number 10, a
//    reinforcement) and 503 (number 11, a cancellation).
namespace tce::test {

inline constexpr const char* CnpjEntidade = "18245678000190";
inline constexpr const char* CpfCredor = "12345678909";      // creditor 3
inline constexpr const char* CnpjCredor = "12345678000190";  // creditor 2

class BancoDeImportadores {
public:
    explicit BancoDeImportadores(int ano);
    ~BancoDeImportadores();

    // Runs the lines as the driver runs file `arquivo` (upper case): the record context cleared,
    // for EMP.CSV the creditor records indexed first, the keys the lines name told to the look-up
    // sets, every line prepared (";" appended, trimmed) and handed to the importer of its record
    // type, then the auxiliary registers and the file's save group saved.
    void importar(std::string_view arquivo, const std::vector<std::string>& linhas);
    // One line through its importer, the keys it names told to the sets first, without any save
    // (the context stays as it is).
    void linha(std::string_view arquivo, std::string_view texto);

    // The rows of `tabela` (DESPES, VIEWLIQ, DESSUB) that the run wrote (entity 1, June), in key
    // order, each as the values of `colunas` ("A, B") joined by "|": NULL as "-", amounts with
    // four decimals, dates DD/MM/YYYY.
    std::vector<std::string> linhas(std::string_view tabela, std::string_view colunas);
    // The same for every row of the table whose PKEMP is `pkemp`, whoever wrote it.
    std::vector<std::string> linhasDoEmpenho(std::string_view tabela, std::string_view colunas, int pkemp);
    // The texts the run passed to LOG.
    const std::vector<std::string>& log() const { return ambiente.dm.ListaDeErros(); }

    db::Attachment& conexao() { return ambiente.conexao(); }
    int ano() const { return ano_; }

    AmbienteExecucao ambiente;
    // The run's transaction: the queries, sets and importers read and write in it, and so do the
    // checks above (linhas, linhasDoEmpenho).
    db::Transaction transacao{conexao()};
    execucao::ContextoExecucao run;
    execucao::ContextoRegistro ctx;
    std::unique_ptr<execucao::ConsultasExecucao> consultas;
    execucao::ConjuntosExecucao conjuntos;
    execucao::CredoresEmpenho credores;
    execucao::Importacao imp();

private:
    // The line prepared and handed to the importer of its record type.
    void despachar(std::string_view arquivo, std::string_view texto);

    int ano_;
};

// "DD/MM/<ano>"
std::string DataNoAno(std::string_view ddmm, int ano);
// "DDMM<ano>", as the files write dates.
std::string DataDoArquivo(std::string_view ddmm, int ano);

} // namespace tce::test

namespace tce::test {

// A record line: the fields (column 0 the record type) joined by ";", with a final ";" so that an
// empty last field still counts. `colunas` > 0 pads the line with empty fields up to column N.
std::string LinhaRegistro(std::initializer_list<std::string_view> campos, int colunas = 0);

} // namespace tce::test
