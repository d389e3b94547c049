#pragma once
#include "engine/ResultadoIncorporacao.h"

namespace tce {

namespace db { class Transaction; }
class DMIncorporacao;

// The label while the writing of a month that was not kept is undone.
inline constexpr const char* TextoDesfazendoMes = "Desfazendo as alterações do mês...";

// A month's transaction (db::Transaction::Undo::ToStart) that ends uncommitted, `resultado` the
// run's (Cancelada, Falhou): its writing undone, which takes a while after much writing, over a
// busy bar; a cancel pressed meanwhile changes nothing. A cancelled run's end dialog comes at
// once, the undo going on behind it (DMIncorporacao::MostrarFimAntesDeDesfazer): the run's end
// waits for both. A failed run's label says the undo goes on and is emptied afterwards, its error
// told after the undo. What the undo throws (the connection lost, the transaction then rolled back
// by Firebird) passes.
void DesfazMes(DMIncorporacao& dm, db::Transaction& transacao, ResultadoIncorporacao resultado);

// The same for a month's transaction left by an error, the error then going on: never throws.
void DesfazMesAposErro(DMIncorporacao& dm, db::Transaction& transacao) noexcept;

} // namespace tce
