/*
 * Column rules shared by BALANCETE.CSV registers. They write the funding-source split, the unit
 * code CODLO, the expenditure category and the sub-action into a row.
 */
#include "import/balancete/ColunasDetalhe.h"

#include "common/CodeMasks.h"
#include "common/FonteRecurso.h"
#include "common/PreencheZeroEsquerda.h"
#include "common/Trecho.h"
#include "common/TrimText.h"
#include "db/CachedTable.h"

namespace tce::balancete {

void EscreveFonteRecurso(db::CachedTable& q, std::string_view codFontRecursos) {
    FonteRecurso fonte = splitFonteRecurso(codFontRecursos);
    q.setField("FONCODIGO", std::move(fonte.FONCODIGO));
    q.setField("VINGRUPO", std::move(fonte.VINGRUPO));
    q.setField("VINCODIGO", std::move(fonte.VINCODIGO));
    q.setField("FONINDUSO", std::move(fonte.FONINDUSO));
    q.setField("FONGRUPO", std::move(fonte.FONGRUPO));
}

std::optional<std::string> CodigoUnidade(std::string_view codOrgao, std::string_view codUnidadeSub) {
    // Each part is converted in its own statement, so a malformed organ is the one reported
    // before a malformed unit code.
    const std::string_view subunidade = trimView(Trecho(codUnidadeSub, 3, 3));
    // Characters 3-5, trimmed. For organ "2" and unit "01002" this is "002", which gives "02" +
    // "01" + "02" = "020102". For unit "0101" it is "01", which is short, so the result is "02" +
    // "0101".
    const bool unidadeCurta = subunidade.size() != 3;
    // A full three-character part whose first character is not "0" (for example "01102") gives no
    // CODLO.
    if (!unidadeCurta && subunidade[0] != '0')
        return std::nullopt;
    std::string codlo = PreencheZeroEsquerda(codOrgao, 2);
    if (unidadeCurta)
        return codlo + PreencheZeroEsquerda(codUnidadeSub, 4);
    codlo += PreencheZeroEsquerda(Trecho(codUnidadeSub, 1, 2), 2);
    codlo += PreencheZeroEsquerda(Trecho(codUnidadeSub, 4, 2), 2);
    return codlo;
}

void EscreveUnidade(db::CachedTable& q, std::string_view codOrgao, std::string_view codUnidadeSub) {
    // When there is no CODLO, the row's field keeps whatever it already held.
    if (auto codlo = CodigoUnidade(codOrgao, codUnidadeSub))
        q.setField("CODLO", std::move(*codlo));
}

std::string CategoriaDespesa(std::string_view naturezaDespesa, std::string_view subElemento) {
    std::string catec(naturezaDespesa);
    // A non-blank sub-element is appended as given, untrimmed; a blank one becomes "00" before
    // Formata_CATEC adds the points.
    catec += trimView(subElemento).empty() ? std::string_view("00") : subElemento;
    return Formata_CATEC(catec);
}

std::string SubAcao(std::string_view idSubAcao) {
    // For example, "12" gives "0012", and "" or spaces give "0000".
    return trimView(idSubAcao).empty() ? std::string("0000") : PreencheZeroEsquerda(idSubAcao, 4);
}

} // namespace tce::balancete
