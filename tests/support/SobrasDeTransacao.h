#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "db/Attachment.h"

namespace tce::test {

// What the data pages of a table hold (the data statistics of the services API): every record on
// them, visible or not, and the back versions kept behind them.
struct VersoesDaTabela {
    std::int64_t registros = 0;
    std::int64_t versoes = 0;
    bool operator==(const VersoesDaTabela&) const = default;
};

// The tables' statistics, read straight from the pages (no reader cleans anything first).
std::map<std::string, VersoesDaTabela> VersoesDasTabelas(const db::ConnectionParams& base,
                                                        const std::vector<std::string>& tabelas);

// What a rolled-back transaction leaves in a database. Swept first, then read once before the
// work and once after,
// with no other attachment open on the database at either moment (an active transaction holds
// the oldest interesting one back):
//   const SobrasDeTransacao antes(params, {"DESPES"});
//   ... the work, its connection closed ...
//   EXPECT_EQ(antes.deixadas(), "");
class SobrasDeTransacao {
public:
    SobrasDeTransacao(db::ConnectionParams base, std::vector<std::string> tabelas);

    // "" when the oldest interesting transaction moved past every transaction started since and
    // the tables' pages hold what they held; otherwise what stayed behind.
    std::string deixadas() const;

private:
    db::ConnectionParams base_;
    std::vector<std::string> tabelas_;
    std::int64_t proximaAntes_;
    std::map<std::string, VersoesDaTabela> versoesAntes_;
};

// The oldest interesting transaction and the next transaction's number, as a new attachment sees
// them.
struct TransacoesDaBase {
    std::int64_t maisAntigaDeInteresse = 0;
    std::int64_t proxima = 0;
};
TransacoesDaBase LeTransacoes(const db::ConnectionParams& base);

} // namespace tce::test
