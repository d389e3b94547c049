#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Date.h"
#include "common/SplitCsv.h"
#include "import/balancete/RegistroBalancete.h"

namespace tce::balancete {

class FilaTipo10;

// Turns the lines of BALANCETE.CSV into CONDIA_TCE rows: the dispatch by register type, the
// register-10 queue and the rule every register follows (an opening row and a movement row, with
// the register's detail columns). One object serves one run; each line is cut once.
class ImportadorBalancete {
public:
    ImportadorBalancete(ContextoBalancete& ctx, FilaTipo10& fila);
    ImportadorBalancete(const ImportadorBalancete&) = delete;
    ImportadorBalancete& operator=(const ImportadorBalancete&) = delete;

    // One line of the file, trimmed and not empty, in file order; `numero` its line number. A
    // register-10 line is only queued; a line of any other type (with or without an importer in
    // the year) withdraws the first queued register-10 line of its account.
    void linhaDoArquivo(std::string_view linha, std::size_t numero);

    // After the last line: each register-10 line still queued, in queue order, becomes its rows. A
    // conversion error names `arquivo` and the line's number. `continuar` runs before each line;
    // when it gives false the release stops there and the result is false.
    bool liberarFila(const std::string& arquivo, const std::function<bool()>& continuar);

private:
    // Reads the positions 1..N of the register (a missing one shows its message) into campos_.
    void lerCampos(const RegistroBalancete& registro);
    // The rule of every register for the line in campos_.
    void escreverLinhas(const RegistroBalancete& registro);
    void escreverAbertura(const RegistroBalancete& registro);
    void escreverMovimento(const RegistroBalancete& registro);
    // Appends a row with SEQUENCIA, UG and BALCO set.
    void novaLinha();

    // Positions in qCondiaTCE of the columns every row gets, looked up at the first row.
    struct Colunas {
        std::size_t SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE;
    };
    const Colunas& colunas();

    ContextoBalancete& ctx_;
    FilaTipo10& fila_;
    CsvMessageSink mensagem_;
    CsvFields linha_;
    std::vector<std::string> campos_;
    Date dataAbertura_;
    Date dataMovimento_;
    std::optional<Colunas> colunas_;
};

} // namespace tce::balancete
