#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "db/CachedTable.h"

namespace tce {

// A cached table over one of the marked tables (TabelasMarcadas.h) for one execution run: every
// row appended gets the run's entity in EMPRESA_INCORP and its month, "01" to "13", in
// MES_INCORP, the two marker columns of that table (when the select joins another marked table,
// its columns are left alone). The select must name the table first and read both marker
// columns (the schema patch adds them); append() throws std::logic_error otherwise, before it
// adds a row.
//
// As in every cached table, the index fields and named indexes follow the rows appended and
// edited, whether still pending or applied already, so "is there a row with this key" is one
// hash probe over both.
class TabelaMarcada : public db::CachedTable {
public:
    // `tabela` is one of TabelasMarcadas (letter case ignored), `mes` 1 to 13; otherwise
    // std::invalid_argument.
    TabelaMarcada(db::Attachment& conexao, std::string_view tabela, int entidade, int mes);

    void append() override;

    const std::string& tabela() const { return tabela_; }
    int entidade() const { return entidade_; }
    // The month as the marker holds it, "01" to "13".
    const std::string& mesMarcador() const { return mes_; }

protected:
    void rowsDiscarded() override;

private:
    // The result positions of EMPRESA_INCORP and MES_INCORP of the table, found once per open.
    void localizarMarcadores();

    std::string tabela_;
    int entidade_;
    std::string mes_;
    bool localizados_ = false;
    std::size_t colunaEntidade_ = 0;
    std::size_t colunaMes_ = 0;
};

} // namespace tce
