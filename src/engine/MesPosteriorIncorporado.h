#pragma once
#include <optional>
#include <string>

namespace tce {

namespace db { class Attachment; }

// The latest month after `mes` in which the entity holds commitments (DESPES) of a value other
// than 0, leaving out those whose budget line (DESDIS) has a BALCO beginning with 3211; nothing
// when there is none. An incorporation or an undo of `mes` is refused while there is one.
std::optional<int> MaiorMesIncorporadoApos(db::Attachment& conexao, int codigoEntidade, int mes);

// The solution line of that refusal: undo the month `maiorMes` alone when it follows `mes`,
// else the months from the one after `mes` to `maiorMes`.
std::string SolucaoMesPosterior(int mes, int maiorMes);

} // namespace tce
