#include "import/execucao/DocumentoFinanceiro.h"

#include <optional>
#include <string_view>

#include "engine/ConjuntoConsulta.h"

namespace tce::execucao {

namespace {

struct FiltroDocumento {
    int codigo;
    std::string_view trecho; // what DESCR must contain
};

constexpr FiltroDocumento FiltrosDocumento[] = {
    {1, "CHEQ"}, {2, "DOC"}, {3, "TED"}, {4, "BANC"}, {5, "DINH"}, {99, "OUTROS"},
};

// The part of DESCR a code asks for; nothing for a code outside the table (every kind applies).
std::optional<std::string_view> TrechoDoCodigo(int tipoDocumento) {
    for (const FiltroDocumento& filtro : FiltrosDocumento)
        if (filtro.codigo == tipoDocumento)
            return filtro.trecho;
    return std::nullopt;
}

} // namespace

db::Value TipoDocumentoFinanceiro(ConjuntoConsulta& qLocaliza6, int tipoDocumento) {
    const std::optional<std::string_view> trecho = TrechoDoCodigo(tipoDocumento);
    db::Value menor;
    for (const db::Row& linha : qLocaliza6.linhas()) {
        const db::Value& descr = linha["DESCR"];
        if (trecho && (descr.isNull() || descr.asText().find(*trecho) == std::string::npos))
            continue;
        const db::Value& codigo = linha["CODIGO"];
        if (!codigo.isNull() && (menor.isNull() || codigo.asInteger() < menor.asInteger()))
            menor = codigo;
    }
    return menor;
}

} // namespace tce::execucao
