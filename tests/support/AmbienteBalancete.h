#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/Row.h"
#include "engine/DMBaseDados.h"
#include "engine/DMIncorporacao.h"
#include "import/DMIncorporacaoAno.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestDatabase.h"

namespace tce::test {

// A workstation for trial-balance runs of one exercise year: a program folder whose TAVO.INI
// points the engine at fresh copies of the year database (schema and demo seed, CADCLI.MEXER the
// year, plus `scriptExtra`) and of the chart database (schema and demo seed), the engine with its
// three year modules, and a folder for BALANCETE.CSV.
class AmbienteBalancete {
public:
    explicit AmbienteBalancete(int ano, std::string_view scriptExtra = {});
    // The same with another window (a benchmark's silent one) in place of `ui`.
    AmbienteBalancete(int ano, UserInterface& janela, std::string_view scriptExtra = {});
    // The workstation another AmbienteBalancete prepared in `raiz` (its raiz()), as it stands:
    // nothing is copied, and the folder stays when this object goes. For a second process that
    // runs the engine on the same databases.
    struct PastaExistente {
        std::filesystem::path raiz;
    };
    AmbienteBalancete(int ano, UserInterface& janela, PastaExistente pasta);
    ~AmbienteBalancete();
    AmbienteBalancete(const AmbienteBalancete&) = delete;
    AmbienteBalancete& operator=(const AmbienteBalancete&) = delete;

    // Writes the lines (UTF-8 text) as BALANCETE.CSV of the incorporation folder.
    void escreverBalancete(const std::vector<std::string>& linhas);
    // Runs the trial-balance kind through the engine's entry, as the window does: `mes` 1-13.
    ResultadoIncorporacao incorporar(int mes, bool refazerAbertura = false, bool aberturaPelo13 = false,
                                     int entidade = 1);

    // The CONDIA_TCE rows of the entity, in SEQUENCIA order.
    std::vector<db::Row> linhasCondia(int entidade = 1);

    db::Attachment& conexao() { return dm.conexaoTAVO(); }
    const std::string& pastaPlanilhas() const { return pastaPlanilhas_; }
    const std::filesystem::path& raiz() const { return raiz_; }
    // The year database file (closed while the engine is disconnected: see base.desconectar()).
    std::filesystem::path arquivoAno() const;
    int ano() const { return ano_; }

    ScriptedUserInterface ui;

private:
    int ano_;
    UserInterface& janela_;
    std::filesystem::path raiz_;
    bool donoDaPasta_;
    std::string pastaPlanilhas_;

public:
    DMBaseDados base;
    DMIncorporacao dm;
    ModulosAno modulos{dm};
};

// BALCO, DATAE, DEBIT, CREDI, IE of a CONDIA_TCE row ("-" for NULL, amounts with their four
// decimals), to compare rows as text.
std::string ResumoCondia(const db::Row& linha);

} // namespace tce::test
