#pragma once
#include "engine/ResultadoIncorporacao.h"

namespace tce {

namespace db { class Transaction; }
class DMIncorporacao;

// The label while the writing of a month that was not kept is undone.
inline constexpr const char* TextoDesfazendoMes = "Desfazendo as alterações do mês...";

// A month's transaction (db::Transaction::Undo::ToStart) that ends uncommitted, `resultado` the
// run's (Cancelada, Falhou): its writing undone, which takes a while after much writing, with the
// label saying so over a busy bar; a cancel pressed meanwhile changes nothing. Afterwards the
// label shows the cancel text for a cancelled run, nothing otherwise. What the undo throws (the
// connection lost, the transaction then rolled back by Firebird) passes.
void DesfazMes(DMIncorporacao& dm, db::Transaction& transacao, ResultadoIncorporacao resultado);

// The same for a month's transaction left by an error, the error then going on: never throws.
void DesfazMesAposErro(DMIncorporacao& dm, db::Transaction& transacao) noexcept;

} // namespace tce
