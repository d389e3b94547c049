/*
 * Keeps a record as one line of text: the type, then each column, joined by ';'. The columns start
 * out holding the layout's example values. Columns are found by counting separators, so com
 * rejects values that contain ';' or a line break.
 */
#include "generator/RegistroExecucao.h"

#include <stdexcept>

namespace tce::test {

RegistroExecucao::RegistroExecucao(const LayoutExecucao& layout) : layout_(&layout) {
    std::size_t tamanho = layout.tipo.size();
    for (const auto& coluna : layout.colunas)
        tamanho += coluna.exemplo.size() + 1;
    // The 16 spare bytes leave room for values longer than the examples.
    campos_.reserve(tamanho + 16);
    campos_ = layout.tipo;
    for (const auto& coluna : layout.colunas) {
        campos_ += ';';
        campos_ += coluna.exemplo;
    }
}

std::pair<std::size_t, std::size_t> RegistroExecucao::trecho(int posicao) const {
    std::size_t inicio = 0;
    // Each pass skips one separator. For "10;A;B" at position 2, inicio moves to 3 and then to 5.
    // There is no later ';', so the field runs to the end and gives "B".
    for (int i = 0; i < posicao; ++i)
        inicio = campos_.find(';', inicio) + 1;
    const std::size_t fim = campos_.find(';', inicio);
    return {inicio, (fim == std::string::npos ? campos_.size() : fim) - inicio};
}

RegistroExecucao& RegistroExecucao::com(std::string_view coluna, std::string_view valor) {
    const int posicao = layout_->posicao(coluna);
    if (valor.find_first_of(";\r\n") != std::string_view::npos)
        throw std::invalid_argument("a field cannot hold \";\" or a line break: " + std::string(valor));
    const auto [inicio, tamanho] = trecho(posicao);
    campos_.replace(inicio, tamanho, valor);
    return *this;
}

std::string RegistroExecucao::valor(std::string_view coluna) const {
    const auto [inicio, tamanho] = trecho(layout_->posicao(coluna));
    return campos_.substr(inicio, tamanho);
}

std::string RegistroExecucao::texto() const {
    // The last field is empty when the text ends with its separator.
    return campos_.back() == ';' ? campos_ + ';' : campos_;
}

} // namespace tce::test
