#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "db/Attachment.h"
#include "db/Row.h"
#include "generator/MesExecucao.h"
#include "import/execucao/LayoutExecucao.h"
#include "support/EstacaoDeTrabalho.h"

namespace tce::test {

// A workstation for execution runs of one exercise year (2018 or 2019): the year database holds
// the schema, the demo seed and the seed of the generator's execution months (the same for every
// month of the year), and by default already the marker columns, so that a run does not patch
// the schema (each column added costs a reconnect). The fifteen files are written into the
// incorporation folder, the run started through the engine's entry as the window starts it, and
// what it wrote read back.
//
//   AmbienteExecucao amb(2019);
//   amb.escreverMes(mesExecucao(2019, 6));
//   EXPECT_EQ(amb.incorporar(6), ResultadoIncorporacao::Concluida);
//   EXPECT_EQ(amb.contar("SELECT COUNT(*) FROM DESPES WHERE EMPRESA_INCORP = 1"), ...);
// The year table's record type `tipo` of `arquivo` (upper case), compared exactly as the driver
// compares it, or nullptr (ORGAO.CSV has none).
const execucao::TipoRegistroExecucao* TipoDoRegistro(std::string_view arquivo, std::string_view tipo);

class AmbienteExecucao : public EstacaoDeTrabalho {
public:
    enum class Marcadores {
        NoTemplate, // the marker columns are there before the first run
        Ausentes,   // the product's schema as it is: the first run adds the 28 columns
    };

    explicit AmbienteExecucao(int ano, Marcadores marcadores = Marcadores::NoTemplate,
                              std::string_view scriptExtra = {});
    // A workstation whose year database holds the seed of `mes` (a sized month's) in place of the
    // generator's month, and the marker columns.
    explicit AmbienteExecucao(const MesExecucao& mes);
    // The workstation another one prepared in `pasta`, with another window (a second process's).
    AmbienteExecucao(int ano, UserInterface& janela, PastaExistente pasta);

    // The fifteen files of a generated month.
    void escreverMes(const MesExecucao& mes, const OpcoesEscritaExecucao& opcoes = {});
    // The fifteen files: the given lines (UTF-8 text) for the files named, empty files for the
    // others; Windows-1252 with CR LF.
    void escreverArquivos(const std::map<std::string, std::vector<std::string>>& linhasPorArquivo);
    // One file of the folder (replaced), Windows-1252 with CR LF.
    void escreverArquivo(std::string_view nome, const std::vector<std::string>& linhas);
    // Writes bytes as they are.
    void escreverBytes(std::string_view nome, std::string_view bytes);
    void removerArquivo(std::string_view nome);

    // The execution kind of month `mes` (1-13) through DMIncorporacao::Incorporar, as the window
    // starts it (CancelarInc cleared first).
    ResultadoIncorporacao incorporar(int mes, int entidade = 1);
    // The parameters of such a run (parametrosDoMes with the year before as the opening year),
    // with the folder already ending in its separator.
    ParametrosIncorporacao parametros(int mes, int entidade = 1) const;
    // The year module of the environment's year and its execution driver (a test may hand it its
    // own importer table, or run it without the frame).
    TDMIncorporacaoAno& modulo();
    execucao::DriverExecucao& driver() { return modulo().Execucao(); }

    // ---- Reading back (on the engine's connection) ----
    std::vector<db::Row> linhas(std::string_view sql, const db::Params& parametros = {});
    // The first column of the first row as an integer ("SELECT COUNT(*) ...").
    std::int64_t contar(std::string_view sql, const db::Params& parametros = {});
    // TABEMPRESA.TRAVA of the entity as "DD/MM/YYYY", "" when NULL.
    std::string trava(int entidade = 1);
    // TABEMPRESA.INCORPORADO of the entity.
    std::string incorporado(int entidade = 1);
    // The names of the user triggers that are inactive, in name order.
    std::vector<std::string> gatilhosInativos();
    // Whether `tabela` has the column.
    bool temColuna(std::string_view tabela, std::string_view coluna);
};

} // namespace tce::test
