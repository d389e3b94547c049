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
    // The columns are views of the record's own copy of the line: a record is neither copied nor moved.
    Registro(const Registro&) = delete;
    Registro& operator=(const Registro&) = delete;

    // Column `i` (0 .. N) trimmed, '' for a missing one, valid while the record lives. Column 0 is
    // the record type.
    std::string_view operator[](int i) const { return colunas_.at(static_cast<std::size_t>(i)); }
    int quantidade() const { return static_cast<int>(colunas_.size()) - 1; }
    std::string_view tipo() const { return colunas_.front(); }
    const std::string& linha() const { return linha_; }
    std::size_t numero() const { return numero_; }

private:
    std::string linha_;
    std::size_t numero_;
    std::vector<std::string_view> colunas_; // views of linha_
};

} // namespace tce::execucao
