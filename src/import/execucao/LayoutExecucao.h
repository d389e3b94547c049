#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "import/execucao/importadores/Importacao.h"

namespace tce::execucao {

// One record type of one execution file: the last column its importer reads (N: the columns
// 1 .. N are read before the importer runs, in both years unless the 2019 count differs) and the
// importer. A record type whose importer only reads its columns has none.
struct TipoRegistroExecucao {
    std::string_view arquivo; // "EMP.CSV"
    std::string_view tipo;    // "10"
    int colunas2018;
    int colunas2019;
    Importador importador;    // nullptr: the columns are read and nothing else is done

    int colunas(int ano) const { return ano >= 2019 ? colunas2019 : colunas2018; }
};

// Every record type of the fifteen files, in file order.
std::span<const TipoRegistroExecucao> TiposRegistroExecucao();

// The save routines of the cached queries that a file's group runs after the file (after the
// auxiliary registers), in order.
enum class Salvamento { Despes, Liq, Dessub, Pagamentos, TransfBancaria, Receita };
// The save group of `arquivo` in exercise year `ano`; empty for ORGAO.CSV, OBELAC.CSV, AOB.CSV.
std::vector<Salvamento> GrupoDeSalvamento(std::string_view arquivo, int ano);

} // namespace tce::execucao
