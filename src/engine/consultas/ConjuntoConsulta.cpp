#include "engine/consultas/ConjuntoConsulta.h"

#include <stdexcept>

namespace tce {

ConjuntoConsulta::ConjuntoConsulta(db::Attachment& conexao, std::string sql, db::Params parametros)
    : conexao_(conexao), sql_(std::move(sql)), parametros_(std::move(parametros)), consulta_(conexao) {}

void ConjuntoConsulta::indice(std::string_view nome, std::string_view campos) { consulta_.addIndex(nome, campos); }

void ConjuntoConsulta::garantirIndice(std::string_view nome, std::string_view campos) {
    if (!consulta_.hasIndex(nome))
        consulta_.addIndex(nome, campos);
}

void ConjuntoConsulta::ler() {
    // The count is taken before the read: a write that a read could miss is never counted as seen.
    const std::uint64_t escritas = conexao_.writeCount();
    if (transacao_)
        consulta_.open(*transacao_, sql_, parametros_);
    else
        consulta_.open(sql_, parametros_);
    escritasAoLer_ = escritas;
}

bool ConjuntoConsulta::atualizar() {
    if (lido() && conexao_.writeCount() == escritasAoLer_)
        return false;
    ler();
    return true;
}

void ConjuntoConsulta::exigirLido() const {
    if (!lido())
        throw std::logic_error("look-up set searched before it was read: " + sql_);
}

const db::Row* ConjuntoConsulta::procurar(std::string_view nome, const db::Params& chave) {
    exigirLido();
    if (!consulta_.findKey(nome, chave))
        return nullptr;
    return &consulta_.currentRow();
}

bool ConjuntoConsulta::existe(std::string_view nome, const db::Params& chave) const {
    exigirLido();
    return consulta_.containsKey(nome, chave);
}

} // namespace tce
