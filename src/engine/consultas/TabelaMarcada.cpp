/*
 * Checks the table name and month when built. On each append it finds the two marker columns once
 * per open, among the result columns of the select's first table, and writes the run's entity and
 * two-digit month into the new row. rowsDiscarded clears that lookup.
 */
#include "engine/consultas/TabelaMarcada.h"

#include <algorithm>
#include <stdexcept>

#include "common/CaixaAlta.h"
#include "db/SqlText.h"
#include "engine/consultas/TabelasMarcadas.h"

namespace tce {

namespace {

std::string tabelaMarcada(std::string_view tabela) {
    // The stored name is the uppercased form, which is what firstTableOfSelect and columnInfo's
    // relation are compared against.
    std::string nome = EmCaixaAlta(tabela);
    if (std::find(TabelasMarcadas.begin(), TabelasMarcadas.end(), nome) == TabelasMarcadas.end())
        throw std::invalid_argument("not a table an execution run marks: " + std::string(tabela));
    return nome;
}

std::string textoDoMes(int mes) {
    if (mes < 1 || mes > 13)
        throw std::invalid_argument("month of a run outside 1..13: " + std::to_string(mes));
    // Two digits as the marker holds them: 3 gives "03", 13 gives "13".
    return (mes < 10 ? "0" : "") + std::to_string(mes);
}

} // namespace

TabelaMarcada::TabelaMarcada(db::Attachment& conexao, std::string_view tabela, int entidade, int mes)
    : db::CachedTable(conexao), tabela_(tabelaMarcada(tabela)), entidade_(entidade), mes_(textoDoMes(mes)) {}

void TabelaMarcada::rowsDiscarded() {
    db::CachedTable::rowsDiscarded();
    // The next append searches the positions again.
    localizados_ = false;
}

void TabelaMarcada::localizarMarcadores() {
    // While the table is not open, localizados_ stays false, so a later call searches again.
    if (localizados_ || !active())
        return;
    if (db::firstTableOfSelect(sql()) != tabela_)
        throw std::logic_error("the select of marked table " + tabela_ + " names another table first: " + sql());
    const auto& info = columnInfo();
    auto posicao = [&](std::string_view coluna) {
        // Only this table's columns count, so a joined marked table with the same marker names is
        // passed over.
        for (std::size_t i = 0; i < info.size(); ++i)
            if (info[i].relation == tabela_ && info[i].field == coluna)
                return i;
        throw std::logic_error("marked table " + tabela_ + " without its column " + std::string(coluna) +
                               " in: " + sql());
    };
    colunaEntidade_ = posicao(ColunaEntidadeMarcador);
    colunaMes_ = posicao(ColunaMesMarcador);
    localizados_ = true;
}

void TabelaMarcada::append() {
    // Located before the base append, so a missing marker column throws before any row is added.
    localizarMarcadores();
    db::CachedTable::append();
    setField(colunaEntidade_, entidade_);
    setField(colunaMes_, mes_);
}

} // namespace tce
