#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/SplitCsv.h"

namespace tce::execucao {

// One record line of an execution file as an importer receives it: the line prepared by the
// driver (trimmed, ending in ";") with its columns 1 .. N read once, in that order, before the
// importer runs. A line with fewer fields shows SplitCsv's message once per missing column
// (through `aviso`) and yields '' for it; the importer then goes on with the empty values.
class Registro {
public:
    // `colunas` is N, the last column the record type reads; `numero` the line's number in its
    // file (counted from 1; 0 when unknown).
    Registro(std::string_view linha, int colunas, const CsvMessageSink& aviso, std::size_t numero = 0);

    // Column `i` (0 .. N) trimmed, '' for a missing one. Column 0 is the record type.
    const std::string& operator[](int i) const { return colunas_.at(static_cast<std::size_t>(i)); }
    int quantidade() const { return static_cast<int>(colunas_.size()) - 1; }
    const std::string& tipo() const { return colunas_.front(); }
    const std::string& linha() const { return linha_; }
    std::size_t numero() const { return numero_; }

private:
    std::string linha_;
    std::size_t numero_;
    std::vector<std::string> colunas_;
};

} // namespace tce::execucao
