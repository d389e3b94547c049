/*
 * Finds the latest later month with nonzero commitments of the entity outside BALCO 3211 lines,
 * and builds the refusal text naming it and the months to undo first.
 */
#include "engine/MesPosteriorIncorporado.h"

#include "db/Statement.h"
#include "engine/Mes.h"

namespace tce {

namespace {

// The month is compared without the year, and MAX over no rows yields one NULL row, read as
// nothing.
constexpr const char* SqlMaiorMesIncorporado =
    "SELECT MAX(extract(month from despes.datae)) AS MAX_MES_INCORPORADO FROM DESPES "
    "INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA "
    "WHERE (DESDIS.BALCO IS NULL OR DESDIS.BALCO NOT LIKE '3211%' ) AND DESPES.VADEM<>0 "
    "AND DESDIS.EMPRESA= ? AND extract(month FROM DESPES.DATAE) > ?";

std::string NomeEntreAspas(int mes) {
    // value() throws outside 1-13, so the months passed in must be valid.
    return "\"" + Mes::DoNumero(mes).value().nome() + "\"";
}

} // namespace

std::optional<int> MaiorMesIncorporadoApos(db::Attachment& conexao, int codigoEntidade, int mes) {
    db::Statement consulta(conexao, SqlMaiorMesIncorporado);
    const auto linhas = consulta.fetchAll({codigoEntidade, mes});
    if (linhas.empty() || linhas.front()["MAX_MES_INCORPORADO"].isNull())
        return std::nullopt;
    return static_cast<int>(linhas.front()["MAX_MES_INCORPORADO"].asInteger());
}

std::string SolucaoMesPosterior(int mes, int maiorMes) {
    // For mes 3: maiorMes 4 names "Abril" alone; maiorMes 6 names "Abril" to "Junho".
    if (maiorMes == mes + 1)
        return "SOLUÇÃO: Desincorpore o mês de: " + NomeEntreAspas(maiorMes) + " ";
    return "SOLUÇÃO: Desincorpore do mês: " + NomeEntreAspas(mes + 1) + " até: " + NomeEntreAspas(maiorMes);
}

std::string TextoRecusaMesPosterior(std::string_view operacao, int mes, int maiorMes, const std::string& entidade) {
    return "A " + std::string(operacao) + " não pode ser efetuada porque existem Incorporações do Mês de: " +
           NomeEntreAspas(maiorMes) + " para a empresa: " + entidade + ". " + "\r\n" + "\r\n" +
           SolucaoMesPosterior(mes, maiorMes);
}

} // namespace tce
