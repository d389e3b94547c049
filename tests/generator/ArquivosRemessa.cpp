/*
 * Builds remittance files for tests. Amounts become text, lines become bytes with a chosen line
 * end and encoding, and the bytes are written to disk. ZIP names are formed, and libzip packs
 * files into a ZIP or reads every entry back as name and bytes. Each failure throws
 * std::runtime_error naming the file.
 */
#include "generator/ArquivosRemessa.h"

#include <zip.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "common/TextEncoding.h"

namespace tce::test {

std::string quantiaArquivo(long long centavos) {
    const bool negativo = centavos < 0;
    // The sign is printed apart so division and remainder work on a positive value: -5 gives
    // "-0,05" and 12345 gives "123,45".
    const long long absoluto = negativo ? -centavos : centavos;
    char texto[40];
    std::snprintf(texto, sizeof texto, "%s%lld,%02lld", negativo ? "-" : "", absoluto / 100, absoluto % 100);
    return texto;
}

std::string bytesDeLinhas(const std::vector<std::string>& linhas, FormatoArquivo formato) {
    const std::string_view fim = formato.fimDeLinha == FimDeLinha::CrLf ? "\r\n" : "\n";
    std::size_t tamanho = 0;
    for (const auto& linha : linhas)
        tamanho += linha.size() + fim.size();
    std::string texto;
    // The extra 3 bytes leave room for the byte-order mark.
    texto.reserve(tamanho + 3);
    if (formato.codificacao == CodificacaoArquivo::Utf8ComBom)
        texto += "\xEF\xBB\xBF";
    for (const auto& linha : linhas) {
        texto += linha;
        texto += fim;
    }
    // Lines are taken as UTF-8; for Windows-1252 the whole text is converted at the end, and no
    // byte-order mark was added.
    return formato.codificacao == CodificacaoArquivo::Windows1252 ? utf8ToWin1252(texto) : texto;
}

void escreverBytes(const std::filesystem::path& arquivo, std::string_view bytes) {
    std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
    saida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Testing the stream after the write catches a failed open as well as a failed write.
    if (!saida)
        throw std::runtime_error("cannot write " + arquivo.string());
}

void escreverLinhas(const std::filesystem::path& arquivo, const std::vector<std::string>& linhas,
                    FormatoArquivo formato) {
    escreverBytes(arquivo, bytesDeLinhas(linhas, formato));
}

std::string nomeZip(std::string_view prefixo, int mes, int ano, std::string_view municipio, std::string_view orgao) {
    char texto[160];
    // Precision arguments are needed because a string_view need not end in a null. For example,
    // prefix "P", month 6, year 2019, parts "M" and "O" give "P_M_O_06_2019.zip"; a result past
    // 159 characters is cut.
    std::snprintf(texto, sizeof texto, "%.*s_%.*s_%.*s_%02d_%04d.zip", static_cast<int>(prefixo.size()), prefixo.data(),
                  static_cast<int>(municipio.size()), municipio.data(), static_cast<int>(orgao.size()), orgao.data(), mes,
                  ano);
    return texto;
}

std::string nomeZipRemessa(int mes, int ano, std::string_view municipio, std::string_view orgao) {
    return nomeZip("BALANCETE", mes, ano, municipio, orgao);
}

void empacotarZip(const std::filesystem::path& zip, const std::vector<std::pair<std::string, std::string>>& arquivos) {
    int erro = 0;
    zip_t* arquivoZip = zip_open(zip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (arquivoZip == nullptr)
        throw std::runtime_error("cannot create " + zip.string());
    for (const auto& [nome, bytes] : arquivos) {
        // With freep 0 libzip neither copies nor frees the buffer and reads it at zip_close, so
        // the caller's strings must live until then; the const reference keeps them alive.
        zip_source_t* fonte = zip_source_buffer(arquivoZip, bytes.data(), bytes.size(), 0);
        const zip_int64_t indice =
            fonte == nullptr ? -1 : zip_file_add(arquivoZip, nome.c_str(), fonte, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        // Deflate at its fastest level: a sized remittance of several megabytes packs in a moment.
        if (indice < 0 || zip_set_file_compression(arquivoZip, static_cast<zip_uint64_t>(indice), ZIP_CM_DEFLATE, 1) < 0) {
            // A source is freed here only when zip_file_add failed; once added, the archive owns
            // it.
            if (fonte != nullptr && indice < 0)
                zip_source_free(fonte);
            zip_discard(arquivoZip);
            throw std::runtime_error("cannot add " + nome + " to " + zip.string());
        }
    }
    // The archive is written only at zip_close; if it fails the handle stays open and must be
    // discarded.
    if (zip_close(arquivoZip) < 0) {
        zip_discard(arquivoZip);
        throw std::runtime_error("cannot write " + zip.string());
    }
}

std::vector<std::pair<std::string, std::string>> lerZip(const std::filesystem::path& zip) {
    int erro = 0;
    // zip_discard closes the archive without writing, which is all a read-only handle needs.
    std::unique_ptr<zip_t, void (*)(zip_t*)> arquivoZip(zip_open(zip.c_str(), ZIP_RDONLY, &erro), zip_discard);
    if (!arquivoZip)
        throw std::runtime_error("cannot open " + zip.string());
    std::vector<std::pair<std::string, std::string>> entradas;
    const zip_int64_t quantas = zip_get_num_entries(arquivoZip.get(), 0);
    for (zip_int64_t i = 0; i < quantas; ++i) {
        zip_stat_t info;
        if (zip_stat_index(arquivoZip.get(), static_cast<zip_uint64_t>(i), 0, &info) != 0)
            throw std::runtime_error("cannot read the entries of " + zip.string());
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> entrada(
            zip_fopen_index(arquivoZip.get(), static_cast<zip_uint64_t>(i), 0), zip_fclose);
        // The buffer is sized from the entry's stat; a shorter read throws instead of returning
        // truncated bytes.
        std::string bytes(static_cast<std::size_t>(info.size), '\0');
        if (!entrada || zip_fread(entrada.get(), bytes.data(), info.size) != static_cast<zip_int64_t>(info.size))
            throw std::runtime_error(std::string("cannot read ") + info.name + " of " + zip.string());
        entradas.emplace_back(info.name, std::move(bytes));
    }
    return entradas;
}

} // namespace tce::test
