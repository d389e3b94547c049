#include "import/execucao/importadores/CredoresEmpenho.h"

#include "engine/consultas/ConjuntoConsulta.h"

namespace tce::execucao {

namespace {

// The field sizes of the creditor index (tipoRegistro, codUnidadeSub, nroEmpenho), in characters.
constexpr std::size_t TamanhoTipo = 2;
constexpr std::size_t TamanhoUnidade = 8;
constexpr std::size_t TamanhoNumero = 22;

constexpr std::string_view TipoCredor = "12";
constexpr std::string_view TipoOrgao = "10";
constexpr std::string_view IndiceDocumento = "AUDESP_NUMERO";

// The first `caracteres` characters of a UTF-8 text (a value cut to its field's size).
std::string_view Cortado(std::string_view texto, std::size_t caracteres) {
    std::size_t contados = 0;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const bool inicioDeCaractere = (static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80;
        if (inicioDeCaractere && contados++ == caracteres)
            return texto.substr(0, i);
    }
    return texto;
}

// The key of a creditor record: the three values cut to their sizes; ";" cannot occur in a field.
std::string Chave(std::string_view tipo, std::string_view unidade, std::string_view numero) {
    std::string chave(Cortado(tipo, TamanhoTipo));
    chave += ';';
    chave += Cortado(unidade, TamanhoUnidade);
    chave += ';';
    chave += Cortado(numero, TamanhoNumero);
    return chave;
}

} // namespace

void CredoresEmpenho::carregaEMP_Aux(const std::vector<std::string>& linhas, const CsvMessageSink& aviso) {
    chaves_.clear();
    CsvFields campos;
    campos.setSink(&aviso);
    for (const auto& linha : linhas) {
        campos.assign(linha);
        const std::string_view tipo = campos.field(0);
        const std::string_view unidade = campos.field(1);
        const std::string_view numero = campos.field(2);
        if (tipo == TipoCredor)
            chaves_.insert(Chave(tipo, unidade, numero));
    }
}

std::string CredoresEmpenho::carregaCnpjEntidadeIncorp(const std::vector<std::string>& linhas,
                                                       const CsvMessageSink& aviso) {
    CsvFields campos;
    campos.setSink(&aviso);
    for (const auto& linha : linhas) {
        campos.assign(linha);
        if (campos.field(0) == TipoOrgao)
            return campos.text(3);
    }
    return {};
}

void CredoresEmpenho::Limpar() {
    chaves_.clear();
}

int CredoresEmpenho::ExisteRegistro12_EMP(std::string_view codUnidade, std::string_view nroEmp,
                                          const std::string& cnpjEntidade, ConjuntoConsulta& qLocaliza5) const {
    if (chaves_.contains(Chave(TipoCredor, codUnidade, nroEmp)))
        return 0; // the commitment's creditor record sets its creditor later
    qLocaliza5.garantirIndice(IndiceDocumento, IndiceDocumento);
    if (const db::Row* credor = qLocaliza5.procurar(IndiceDocumento, {cnpjEntidade}))
        return static_cast<int>((*credor)["CODIF"].asInteger()); // the entity's own commitment
    return 0; // the placeholder creditor
}

} // namespace tce::execucao
