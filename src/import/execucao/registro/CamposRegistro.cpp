/*
 * Turns record columns into database values and appends a new row field by field.
 */
#include "import/execucao/registro/CamposRegistro.h"

#include "db/CachedTable.h"
#include "import/execucao/registro/RegrasRegistro.h"

namespace tce::execucao {

db::Value DataDoRegistro(std::string_view ddmmyyyy) {
    const std::string texto = Data(ddmmyyyy);
    if (texto.empty())
        return db::Value::null();
    // The formatted text is converted to a date value, so a text that is no date fails here,
    // before any row is appended.
    return db::Value(db::Value(texto).asDate());
}

void GravaLinha(db::CachedTable& tabela, std::initializer_list<Campo> campos) {
    tabela.append();
    for (const auto& [coluna, valor] : campos)
        tabela.setField(coluna, valor);
}

} // namespace tce::execucao
