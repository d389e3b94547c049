#pragma once
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/SplitCsv.h"

namespace tce { class ConjuntoConsulta; }

namespace tce::execucao {

// What the driver reads ahead of the lines: the creditor records (type 12) of EMP.CSV, indexed by
// unit and commitment number (qEMP_Aux), and the entity's CNPJ from ORGAO.CSV; and the choice of
// a new commitment's creditor that rests on them.
class CredoresEmpenho {
public:
    // Indexes the type-12 lines of EMP.CSV (raw lines): ("12", column 1, column 2), each cut to
    // 2, 8 and 22 characters. Empty lines still read their columns 0..2 (SplitCsv's message).
    void carregaEMP_Aux(const std::vector<std::string>& linhas, const CsvMessageSink& aviso);
    // Column 3 of the first line of ORGAO.CSV whose column 0 is "10"; '' without one.
    static std::string carregaCnpjEntidadeIncorp(const std::vector<std::string>& linhas, const CsvMessageSink& aviso);
    // Forgets the index (end of a run).
    void Limpar();

    // The creditor code a new commitment row gets: 0 when EMP.CSV holds a creditor record for
    // (codUnidade, nroEmp) (cut to 8 and 22 characters); otherwise the CODIF of the creditor whose
    // AUDESP_NUMERO is `cnpjEntidade` in `qLocaliza5`; otherwise 0 (the placeholder creditor).
    int ExisteRegistro12_EMP(std::string_view codUnidade, std::string_view nroEmp, const std::string& cnpjEntidade,
                             ConjuntoConsulta& qLocaliza5) const;

private:
    std::unordered_set<std::string> chaves_;
};

} // namespace tce::execucao
