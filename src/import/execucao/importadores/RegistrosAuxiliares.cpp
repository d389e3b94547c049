#include "import/execucao/importadores/RegistrosAuxiliares.h"

#include <initializer_list>
#include <optional>

#include "common/ConversionError.h"
#include "common/IntegerText.h"
#include "common/TrimText.h"
#include "db/CachedTable.h"
#include "import/execucao/consultas/ConsultasExecucao.h"

namespace tce::execucao {

namespace {

// The name of a register row added by the run, for the user to complete by hand.
const char* const AcertarManualmente = "Acertar Manualmente...";

// A column of a new register row: the name and the value written.
struct Coluna {
    const char* nome;
    std::string valor;
};

// Searches the register on its index fields with `chave` as passed; when missing, appends a row
// with `colunas`.
void ProcuraOuAcrescenta(db::CachedTable& registro, const db::Params& chave, std::initializer_list<Coluna> colunas) {
    if (registro.findKey(chave))
        return;
    registro.append();
    for (const Coluna& coluna : colunas)
        registro.setField(coluna.nome, coluna.valor);
}

// The integer value of a key text ("0001" is 1); nothing for a text that is not an integer (an
// empty text included), which then finds no row of an integer column.
std::optional<int> ValorInteiro(std::string_view texto) {
    try {
        return StrToInt(trimBlanksView(texto));
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

// The first row of `consulta` with `chave` on the index named after its fields ("A;B"), made
// current; the index is declared on the first search.
bool Procura(db::CachedTable& consulta, std::string_view indice, const db::Params& chave) {
    if (!consulta.hasIndex(indice))
        consulta.addIndex(indice, indice);
    return consulta.findKey(indice, chave);
}

} // namespace

std::string Existe_TabPoder(ConsultasExecucao& consultas, std::string_view PODER, std::string_view nome) {
    ProcuraOuAcrescenta(*consultas.qTabPoder, {PODER},
                        {{"PODER", std::string(PODER)}, {"NOME", nome.empty() ? AcertarManualmente : std::string(nome)}});
    return std::string(PODER);
}

std::string Existe_Foninduso(ConsultasExecucao& consultas, std::string_view foninduso) {
    ProcuraOuAcrescenta(*consultas.qFoninduso, {foninduso},
                        {{"FONINDUSO", trimText(foninduso)}, {"DESCRICAO", AcertarManualmente}});
    return std::string(foninduso);
}

std::string Existe_Fongrupo(ConsultasExecucao& consultas, std::string_view fongrupo) {
    ProcuraOuAcrescenta(*consultas.qFongrupo, {fongrupo},
                        {{"FONGRUPO", trimText(fongrupo)}, {"FONGRUPODESC", AcertarManualmente}});
    return std::string(fongrupo);
}

std::string Existe_Foncodigo(ConsultasExecucao& consultas, std::string_view foncodigo) {
    ProcuraOuAcrescenta(*consultas.qFoncodigo, {foncodigo},
                        {{"FONCODIGO", trimText(foncodigo)}, {"FONCODIGODESC", AcertarManualmente}, {"TIPO", "P"}});
    return std::string(foncodigo);
}

std::string Existe_vingrupo(ConsultasExecucao& consultas, std::string_view vingrupo) {
    ProcuraOuAcrescenta(*consultas.qVingrupo, {vingrupo},
                        {{"VINGRUPO", trimText(vingrupo)}, {"VINGRUPONOME", AcertarManualmente}});
    return std::string(vingrupo);
}

std::string Existe_vincodigo(ConsultasExecucao& consultas, std::string_view vingrupo, std::string_view vincodigo) {
    Existe_vingrupo(consultas, vingrupo);
    ProcuraOuAcrescenta(*consultas.qVincodigo, {vingrupo, vincodigo},
                        {{"VINGRUPO", trimText(vingrupo)},
                         {"VINCODIGO", trimText(vincodigo)},
                         {"VINCODIGONOME", AcertarManualmente}});
    return std::string(vincodigo);
}

// By court code first (text: an empty code finds only an empty CODIGO_TCE), then by sub-type as
// an integer. The searches use named indexes: the index fields of qTipoExtra are left as they are.
std::string Existe_TipoExtra(ConsultasExecucao& consultas, std::string_view codExt, std::string_view subTipo) {
    db::CachedTable& tipos = *consultas.qTipoExtra;
    if (Procura(tipos, "CODIGO_TCE", {codExt}))
        return tipos.field("CODIGO").asText();
    if (const auto numero = ValorInteiro(subTipo); numero && Procura(tipos, "CODSUBTIPO", {*numero}))
        return tipos.field("CODIGO").asText();
    return {};
}

// One probe of a named index over the entity, the five codes (text) and the type (integer):
// typed equality, so a NULL code never matches an empty one, and no filter text is built from
// the values.
std::string Existe_FichaExtra(ConsultasExecucao& consultas, int entidade, std::string_view /*tipo*/,
                              std::string_view foninduso, std::string_view fongrupo, std::string_view foncodigo,
                              std::string_view vingrupo, std::string_view vincodigo, std::string_view /*descricao*/,
                              std::string_view codTipoExtra) {
    const auto tipo = ValorInteiro(codTipoExtra);
    if (!tipo)
        return {};
    db::CachedTable& fichas = *consultas.qExtra;
    if (!Procura(fichas, "EMPRESA;FONINDUSO;FONGRUPO;FONCODIGO;VINGRUPO;VINCODIGO;COD_TIPOEXTRA",
                 {entidade, foninduso, fongrupo, foncodigo, vingrupo, vincodigo, *tipo}))
        return {};
    return fichas.field("EXTRA").asText();
}

} // namespace tce::execucao
