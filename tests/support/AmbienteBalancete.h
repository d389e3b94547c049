#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "db/Row.h"
#include "support/EstacaoDeTrabalho.h"

namespace tce::test {

// A workstation for trial-balance runs of one exercise year (EstacaoDeTrabalho), with
// BALANCETE.CSV written into its incorporation folder and the run started through the engine's
// entry.
class AmbienteBalancete : public EstacaoDeTrabalho {
public:
    using EstacaoDeTrabalho::EstacaoDeTrabalho;

    // Writes the lines (UTF-8 text) as BALANCETE.CSV of the incorporation folder.
    void escreverBalancete(const std::vector<std::string>& linhas);
    // Runs the trial-balance kind through the engine's entry, as the window does: `mes` 1-13.
    ResultadoIncorporacao incorporar(int mes, bool refazerAbertura = false, bool aberturaPelo13 = false,
                                     int entidade = 1);

    // The CONDIA_TCE rows of the entity, in SEQUENCIA order.
    std::vector<db::Row> linhasCondia(int entidade = 1);
};

// BALCO, DATAE, DEBIT, CREDI, IE of a CONDIA_TCE row ("-" for NULL, amounts with their four
// decimals), to compare rows as text.
std::string ResumoCondia(const db::Row& linha);

} // namespace tce::test
