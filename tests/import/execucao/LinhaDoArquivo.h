#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/Attachment.h"
#include "generator/LayoutsExecucao.h"
#include "generator/RegistroExecucao.h"
#include "support/AmbienteExecucao.h"

// Small helpers of the importer tests: a record line of a year's layout with some columns set,
// and rows read back as text to compare whole.
namespace tce::test {

using ColunasDaLinha = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// The line of record `tipo` of `arquivo` in the layout of `ano`: the layout's example values,
// with `valores` set by column name.
inline std::string linhaExecucao(int ano, std::string_view arquivo, std::string_view tipo, ColunasDaLinha valores) {
    RegistroExecucao registro(layoutExecucao(arquivo, tipo, ano));
    for (const auto& [coluna, valor] : valores)
        registro.com(coluna, valor);
    return registro.texto();
}

// Each row of the select as its columns' texts joined by "|" ("-" for NULL; amounts in their
// shortest form, "450" or "-12,5"; dates "DD/MM/YYYY").
inline std::vector<std::string> resumoLinhas(AmbienteExecucao& amb, std::string_view sql,
                                             const db::Params& parametros = {}) {
    std::vector<std::string> resumo;
    for (const db::Row& linha : amb.linhas(sql, parametros)) {
        std::string texto;
        for (std::size_t i = 0; i < linha.size(); ++i) {
            if (i > 0)
                texto += "|";
            texto += linha.at(i).isNull() ? "-" : linha.at(i).asText();
        }
        resumo.push_back(std::move(texto));
    }
    return resumo;
}

} // namespace tce::test
