#pragma once
#include <string>
#include <string_view>
#include <vector>

// The record layouts of the fifteen files of an execution remittance (ORGAO.CSV to ARC.CSV), as
// the importers read them, per exercise year. A new year, a new record type or a changed column is
// a new entry of the table in LayoutsExecucao.cpp; nothing else needs to change.
namespace tce::test {

// The years that have execution remittances.
constexpr int PrimeiroAnoExecucao = 2018;
constexpr int UltimoAnoExecucao = 2019;
// `ultimoAno` of a layout that has not changed since its first year.
constexpr int AindaEmVigor = 9999;

// One column: its name as the importers call it and an example value in the file's format
// (dates DDMMYYYY, amounts with a decimal comma and no thousands separator).
struct ColunaExecucao {
    std::string_view nome;
    std::string_view exemplo;
};

// One record type of one file, for the exercise years primeiroAno .. ultimoAno. `colunas` are
// columns 1 .. N in order (column 0 is the type), N being the number of columns the importer
// reads: a complete line has N + 1 fields.
struct LayoutExecucao {
    std::string_view arquivo;    // "EMP.CSV"
    std::string_view tipo;       // "10"
    std::string_view importador; // the importer the driver hands the line to ("" for ORGAO.CSV)
    int primeiroAno;
    int ultimoAno;
    std::vector<ColunaExecucao> colunas;

    int quantidadeColunas() const { return static_cast<int>(colunas.size()); }
    bool valeNoAno(int ano) const { return primeiroAno <= ano && ano <= ultimoAno; }
    // The position (1 .. N) of the column; throws std::invalid_argument when the layout has none
    // of that name.
    int posicao(std::string_view nome) const;
};

// The fifteen file names, in the order in which the driver reads them.
const std::vector<std::string>& arquivosRemessaExecucao();

// Every layout of every year.
const std::vector<LayoutExecucao>& layoutsExecucao();
// The layouts of one year, in file order and, within a file, in type order.
std::vector<const LayoutExecucao*> layoutsExecucaoDoAno(int ano);
// The layout of a file's record type in a year; throws std::out_of_range when there is none.
const LayoutExecucao& layoutExecucao(std::string_view arquivo, std::string_view tipo, int ano);

} // namespace tce::test
