/*
 * Reads the product's revenue-code mask from CADCLI and lays a revenue code into it; Formata_CODRE
 * runs the query on every call.
 */
#include "engine/FormataCODRE.h"

#include "common/CodeMasks.h"
#include "db/Statement.h"

namespace tce {

std::string LerMascaraReceita(db::Attachment& conexao) {
    db::Statement consulta(conexao, "SELECT FIRST 1 MASCARA_RECEITA FROM CADCLI");
    const auto linha = consulta.executeReturning();
    // No row gives an empty mask.
    return linha ? linha->at(0).asText() : std::string();
}

std::string Formata_CODRE(db::Attachment& conexao, std::string_view CODRE) {
    return AplicaMascaraReceita(CODRE, LerMascaraReceita(conexao));
}

} // namespace tce
