#include "import/execucao/registro/Registro.h"

namespace tce::execucao {

Registro::Registro(std::string_view linha, int colunas, const CsvMessageSink& aviso, std::size_t numero)
    : linha_(linha), numero_(numero) {
    const CsvFields campos(linha_, &aviso);
    colunas_.reserve(static_cast<std::size_t>(colunas) + 1);
    // Column 0, the record type, is there in every line the driver hands over (it ends in ";").
    colunas_.push_back(campos.field(0));
    for (int i = 1; i <= colunas; ++i)
        colunas_.push_back(campos.field(i));
}

} // namespace tce::execucao
