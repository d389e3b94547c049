#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tce {

namespace db { class Attachment; }

// The latest month after `mes` in which the entity holds commitments (DESPES) of a value other
// than 0, leaving out those whose budget line (DESDIS) has a BALCO beginning with 3211; nothing
// when there is none. An incorporation or an undo of `mes` is refused while there is one.
std::optional<int> MaiorMesIncorporadoApos(db::Attachment& conexao, int codigoEntidade, int mes);

// The solution line of that refusal: undo the month `maiorMes` alone when it follows `mes`,
// else the months from the one after `mes` to `maiorMes`.
std::string SolucaoMesPosterior(int mes, int maiorMes);

// The whole refusal, for the operation named "Incorporação" or "Desincorporação": "A <operação>
// não pode ser efetuada porque existem Incorporações do Mês de: "<maiorMes>" para a empresa:
// <entidade>. ", two CR LF and the solution line.
std::string TextoRecusaMesPosterior(std::string_view operacao, int mes, int maiorMes, const std::string& entidade);

} // namespace tce
