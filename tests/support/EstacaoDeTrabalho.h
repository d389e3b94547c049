#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/DMBaseDados.h"
#include "engine/DMIncorporacao.h"
#include "import/DMIncorporacaoAno.h"
#include "support/ScriptedUserInterface.h"

namespace tce::test {

// A workstation for runs of one exercise year: a program folder whose TAVO.INI points the engine
// at fresh copies of the year database (schema and demo seed, CADCLI.MEXER the year, plus
// `scriptExtra`) and of the chart database (schema and demo seed), the engine with its three year
// modules, and the incorporation folder of a remittance. Each road's test environment builds on
// it (AmbienteBalancete, AmbienteExecucao).
class EstacaoDeTrabalho {
public:
    explicit EstacaoDeTrabalho(int ano, std::string_view scriptExtra = {});
    // The same with another window (a benchmark's silent one) in place of `ui`.
    EstacaoDeTrabalho(int ano, UserInterface& janela, std::string_view scriptExtra = {});
    // The workstation another one prepared in `raiz` (its raiz()), as it stands: nothing is
    // copied, and the folder stays when this object goes. For a second process that runs the
    // engine on the same databases.
    struct PastaExistente {
        std::filesystem::path raiz;
    };
    EstacaoDeTrabalho(int ano, UserInterface& janela, PastaExistente pasta);
    ~EstacaoDeTrabalho();
    EstacaoDeTrabalho(const EstacaoDeTrabalho&) = delete;
    EstacaoDeTrabalho& operator=(const EstacaoDeTrabalho&) = delete;

    db::Attachment& conexao() { return dm.baseDados().ConexaoTAVO(); }
    // The program's start on this workstation, as the window's first show makes it beside the
    // window (ReparaNaPartida): the connection, with a run that another start left interrupted
    // repaired (the user told) and what its transaction left swept.
    db::Attachment& partida();
    // The year database as a product's: forced writes on (see DiscoDaBase.h). The engine is
    // disconnected first; a copy of another file over the year database afterwards brings that
    // file's setting.
    void ligaEscritasForcadas();
    // The incorporation folder, with a trailing separator.
    const std::string& pastaPlanilhas() const { return pastaPlanilhas_; }
    const std::filesystem::path& raiz() const { return raiz_; }
    // The year database file (closed while the engine is disconnected: see base.desconectar()).
    std::filesystem::path arquivoAno() const;
    int ano() const { return ano_; }
    // The values of a run of kind `tipo` of month `mes` (1-13) for `entidade`, as the window hands
    // them to the engine: this year, `anoAbertura` as the opening year, this incorporation folder.
    ParametrosIncorporacao parametrosDoMes(TipoIncorporacao tipo, int mes, int anoAbertura, int entidade = 1) const;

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

} // namespace tce::test
