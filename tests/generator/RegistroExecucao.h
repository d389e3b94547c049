#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "generator/LayoutsExecucao.h"

namespace tce::test {

// One line of an execution file: the fields 0 .. N of its layout, column 0 the record type. A new
// record holds the layout's example values; `com` replaces them by name. The fields are kept as
// the line's text, so a sized month of tens of thousands of records stays small.
class RegistroExecucao {
public:
    explicit RegistroExecucao(const LayoutExecucao& layout);

    // Sets the column `coluna` (UTF-8 text). Throws std::invalid_argument when the layout has no
    // column of that name, so a value never lands in another year's or another record's column,
    // and for a value that holds ";" or a line break, which no field of the format can carry.
    RegistroExecucao& com(std::string_view coluna, std::string_view valor);
    std::string valor(std::string_view coluna) const;

    const LayoutExecucao& layout() const { return *layout_; }
    std::string_view arquivo() const { return layout_->arquivo; }
    std::string_view tipo() const { return layout_->tipo; }

    // The line: the fields joined by ";". When the last field is empty one more ";" follows, as
    // the files write it, so that the line still has N + 1 fields ("nothing after a final ';'
    // counts as a field").
    std::string texto() const;

private:
    // Start and length of field `posicao` in campos_.
    std::pair<std::size_t, std::size_t> trecho(int posicao) const;

    const LayoutExecucao* layout_;
    std::string campos_; // fields 0 .. N joined by ";"
};

} // namespace tce::test
