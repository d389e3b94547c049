#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "common/Money.h"
#include "db/Value.h"

namespace tce { class TabelaMarcada; }

namespace tce::execucao {

struct ContaBancaria;

// Appends the bank document of a payment to qCheqOrd: a CHEQORD row (key 0, given by the
// database) of order `ordpg` on `conta`, its sub-account and document kind when found, dated
// `dtlan`, numbered `cheqn`, with `valor`, not yet paid (COMP "N").
void AnexaDocumentoBancario(TabelaMarcada& qCheqOrd, const ContaBancaria& conta, const db::Value& ordpg,
                            const db::Value& dtlan, const std::optional<std::int64_t>& contad,
                            const std::optional<std::int64_t>& tipoDocumento, const std::string& cheqn,
                            Money valor);

} // namespace tce::execucao
