/*
 * Holds one month of an execution remittance as fifteen files of records and turns it into bytes.
 * The constructor fixes the files and their order from arquivosRemessaExecucao, and adicionar
 * fills them with records built from the layouts of the month's year. For writing, each file's
 * records become lines, formatoDoArquivo picks the file's encoding and line end from the options,
 * and bytesDaRemessa supplies the same bytes to both the folder writer and the ZIP writer.
 */
#include "generator/MesExecucao.h"

#include <stdexcept>

namespace tce::test {

MesExecucao::MesExecucao(int ano_, int mes_, int entidade_) : ano(ano_), mes(mes_), entidade(entidade_) {
    // Every file starts empty, so a file that gets no records is still written, with no lines.
    for (const auto& nome : arquivosRemessaExecucao())
        arquivos.push_back({nome, {}});
    // The entity is copied into the seed so that both carry the same value.
    semente.entidade = entidade_;
}

// The file is looked up before the layout, so an unknown file name throws first; on either failure
// nothing is appended. The returned reference lives in the file's vector and can be invalidated by
// the next record added to that file.
RegistroExecucao& MesExecucao::adicionar(std::string_view nomeArquivo, std::string_view tipo) {
    auto& registros = arquivo(nomeArquivo).registros;
    registros.emplace_back(layoutExecucao(nomeArquivo, tipo, ano));
    return registros.back();
}

ArquivoExecucao& MesExecucao::arquivo(std::string_view nome) {
    for (auto& a : arquivos)
        if (a.nome == nome)
            return a;
    throw std::out_of_range("no execution file " + std::string(nome));
}

const ArquivoExecucao& MesExecucao::arquivo(std::string_view nome) const {
    // The non-const lookup only reads, so the const version reuses its search.
    return const_cast<MesExecucao*>(this)->arquivo(nome);
}

int MesExecucao::quantos(std::string_view nomeArquivo, std::string_view tipo) const {
    int n = 0;
    // A record's type is its first field, so this counts the lines of the file that start with
    // that type.
    for (const auto& registro : arquivo(nomeArquivo).registros)
        n += registro.tipo() == tipo ? 1 : 0;
    return n;
}

FormatoArquivo formatoDoArquivo(std::string_view nome, const OpcoesEscritaExecucao& opcoes) {
    FormatoArquivo formato;
    // A name that matches neither option keeps the default format; a name that matches both gets
    // both variants.
    if (nome == opcoes.arquivoUtf8ComBom)
        formato.codificacao = CodificacaoArquivo::Utf8ComBom;
    if (nome == opcoes.arquivoSomenteLf)
        formato.fimDeLinha = FimDeLinha::Lf;
    return formato;
}

std::vector<std::string> linhasDoArquivo(const ArquivoExecucao& arquivo) {
    std::vector<std::string> linhas;
    linhas.reserve(arquivo.registros.size());
    for (const auto& registro : arquivo.registros)
        linhas.push_back(registro.texto());
    return linhas;
}

std::vector<std::pair<std::string, std::string>> bytesDaRemessa(const MesExecucao& mes,
                                                                 const OpcoesEscritaExecucao& opcoes) {
    std::vector<std::pair<std::string, std::string>> arquivos;
    arquivos.reserve(mes.arquivos.size());
    for (const auto& arquivo : mes.arquivos)
        arquivos.emplace_back(arquivo.nome, bytesDeLinhas(linhasDoArquivo(arquivo), formatoDoArquivo(arquivo.nome, opcoes)));
    return arquivos;
}

void escreverArquivosExecucao(const std::filesystem::path& pasta, const MesExecucao& mes,
                              const OpcoesEscritaExecucao& opcoes) {
    std::filesystem::create_directories(pasta);
    for (const auto& [nome, bytes] : bytesDaRemessa(mes, opcoes))
        escreverBytes(pasta / nome, bytes);
}

std::string nomeZipExecucao(int mes, int ano, std::string_view municipio, std::string_view orgao) {
    return nomeZip("AM", mes, ano, municipio, orgao);
}

std::filesystem::path remessaExecucao(const std::filesystem::path& pasta, const MesExecucao& mes,
                                      const OpcoesEscritaExecucao& opcoes) {
    // The ZIP name uses nomeZipExecucao's default municipality and body.
    const auto zip = pasta / nomeZipExecucao(mes.mes, mes.ano);
    empacotarZip(zip, bytesDaRemessa(mes, opcoes));
    return zip;
}

} // namespace tce::test
