/*
 * Maps a bank document's kind number to a TIPO_DOC_FINANCEIRO code by scanning qLocaliza6 in order
 * for the first DESCR that holds that kind's fragment.
 */
#include "import/execucao/importadores/TipoDocumentoFinanceiro.h"

#include <string_view>

#include "engine/consultas/ConjuntoConsulta.h"

namespace tce::execucao {

namespace {

// The part of DESCR a document kind asks for; empty: every kind qualifies.
std::string_view trechoDaDescricao(int tipoDocumento) {
    switch (tipoDocumento) {
    case 1: return "CHEQ";
    case 2: return "DOC";
    case 3: return "TED";
    case 4: return "BANC";
    case 5: return "DINH";
    case 99: return "OUTROS";
    default: return {};
    }
}

} // namespace

std::optional<std::int64_t> TipoDocumentoFinanceiro(const ConjuntoConsulta& qLocaliza6, int tipoDocumento) {
    const std::string_view trecho = trechoDaDescricao(tipoDocumento);
    for (const db::Row& linha : qLocaliza6.linhas()) {
        const db::Value& descricao = linha["DESCR"];
        // An unknown kind such as 7 has an empty fragment and takes the first row; a NULL DESCR
        // never matches a fragment.
        if (trecho.empty() || (!descricao.isNull() && descricao.textView().find(trecho) != std::string_view::npos))
            return linha["CODIGO"].asInteger();
    }
    return std::nullopt;
}

} // namespace tce::execucao
