/*
 * Turns libzip error codes, errno values and byte counts into the Portuguese phrases of extraction
 * errors. Two constant tables pair each known code with its text, and one linear lookup serves
 * both. TextoErroZip falls back to the code's number and can append the system reason through
 * TextoErroDoSistema, so a failing system call under libzip reads as one sentence. TextoTamanho
 * formats sizes such as the extraction limit.
 */
#include "engine/zip/ExtracaoZipMensagens.h"

#include <zip.h>

#include <cerrno>
#include <utility>

namespace tce {

namespace {

// One code and its fixed text; the text is a string literal, so the pointers Procurar hands out
// stay valid for the whole run.
struct TextoDoCodigo {
    int codigo;
    const char* texto;
};

// Keyed by libzip's ZIP_ER_* codes, and the corruption codes say outright that the ZIP is damaged.
// The last two entries are compiled only where libzip's header defines their macros.
constexpr TextoDoCodigo TextosZip[] = {
    {ZIP_ER_MULTIDISK, "arquivos ZIP divididos em vários volumes não são aceitos"},
    {ZIP_ER_RENAME, "não foi possível renomear o arquivo temporário"},
    {ZIP_ER_CLOSE, "não foi possível fechar o arquivo ZIP"},
    {ZIP_ER_SEEK, "erro ao posicionar a leitura do arquivo"},
    {ZIP_ER_READ, "erro de leitura do arquivo"},
    {ZIP_ER_WRITE, "erro de gravação do arquivo"},
    {ZIP_ER_CRC, "a verificação de integridade (CRC) falhou: o arquivo ZIP está corrompido"},
    {ZIP_ER_ZIPCLOSED, "o arquivo ZIP foi fechado"},
    {ZIP_ER_NOENT, "o arquivo não existe"},
    {ZIP_ER_EXISTS, "o arquivo já existe"},
    {ZIP_ER_OPEN, "não foi possível abrir o arquivo"},
    {ZIP_ER_TMPOPEN, "não foi possível criar o arquivo temporário"},
    {ZIP_ER_ZLIB, "erro ao descompactar os dados: o arquivo ZIP está corrompido"},
    {ZIP_ER_MEMORY, "memória insuficiente"},
    {ZIP_ER_CHANGED, "a entrada foi alterada"},
    {ZIP_ER_COMPNOTSUPP, "o método de compactação não é suportado"},
    {ZIP_ER_EOF, "o arquivo ZIP termina antes do esperado: está incompleto"},
    {ZIP_ER_INVAL, "argumento inválido"},
    {ZIP_ER_NOZIP, "não é um arquivo ZIP"},
    {ZIP_ER_INTERNAL, "erro interno da biblioteca ZIP"},
    {ZIP_ER_INCONS, "o arquivo ZIP está inconsistente"},
    {ZIP_ER_REMOVE, "não foi possível excluir o arquivo"},
    {ZIP_ER_DELETED, "a entrada foi excluída"},
    {ZIP_ER_ENCRNOTSUPP, "o método de criptografia não é suportado"},
    {ZIP_ER_RDONLY, "o arquivo ZIP só pode ser lido"},
    {ZIP_ER_NOPASSWD, "o arquivo ZIP é protegido por senha"},
    {ZIP_ER_WRONGPASSWD, "a senha do arquivo ZIP está errada"},
    {ZIP_ER_OPNOTSUPP, "operação não suportada"},
    {ZIP_ER_INUSE, "o recurso ainda está em uso"},
    {ZIP_ER_TELL, "erro ao obter a posição de leitura do arquivo"},
    {ZIP_ER_COMPRESSED_DATA, "os dados compactados são inválidos: o arquivo ZIP está corrompido"},
    {ZIP_ER_CANCELLED, "operação cancelada"},
#ifdef ZIP_ER_DATA_LENGTH
    {ZIP_ER_DATA_LENGTH, "o tamanho dos dados não confere: o arquivo ZIP está corrompido"},
#endif
#ifdef ZIP_ER_NOT_ALLOWED
    {ZIP_ER_NOT_ALLOWED, "operação não permitida"},
#endif
};

// Keyed by errno; EBUSY and ETXTBSY share one text, and ENFILE differs from EMFILE only by "no
// sistema".
constexpr TextoDoCodigo TextosDoSistema[] = {
    {EPERM, "operação não permitida"},
    {ENOENT, "arquivo ou pasta não encontrado"},
    {EIO, "erro de entrada e saída no disco"},
    {ENOMEM, "memória insuficiente"},
    {EACCES, "permissão negada"},
    {EBUSY, "o arquivo está em uso"},
    {EEXIST, "o arquivo já existe"},
    {ENOTDIR, "uma parte do caminho não é uma pasta"},
    {EISDIR, "é uma pasta"},
    {EINVAL, "argumento inválido"},
    {ENFILE, "arquivos abertos demais no sistema"},
    {EMFILE, "arquivos abertos demais"},
    {ETXTBSY, "o arquivo está em uso"},
    {EFBIG, "arquivo grande demais"},
    {ENOSPC, "não há espaço livre no disco"},
    {EROFS, "o disco só pode ser lido"},
    {ENAMETOOLONG, "nome de arquivo longo demais"},
    {ENOTEMPTY, "a pasta não está vazia"},
    {ELOOP, "o caminho passa por um link simbólico"},
    {EDQUOT, "a cota de disco foi excedida"},
};

// Linear scan returning the text of the first entry whose code matches, or nullptr when none does,
// which the callers turn into a numbered fallback.
template <std::size_t N>
const char* Procurar(const TextoDoCodigo (&tabela)[N], int codigo) {
    for (const auto& item : tabela)
        if (item.codigo == codigo)
            return item.texto;
    return nullptr;
}

} // namespace

std::string TextoErroDoSistema(int erro) {
    if (const char* texto = Procurar(TextosDoSistema, erro))
        return texto;
    // An unlisted value such as 9999 gives "erro do sistema 9999".
    return "erro do sistema " + std::to_string(erro);
}

// Example: ZIP_ER_READ with errno ENOSPC gives "erro de leitura do arquivo: não há espaço livre no
// disco". An unlisted code 9999 with errno 0 gives "erro da biblioteca ZIP 9999".
std::string TextoErroZip(int codigoZip, int erroDoSistema) {
    const char* conhecido = Procurar(TextosZip, codigoZip);
    std::string texto = conhecido ? conhecido : "erro da biblioteca ZIP " + std::to_string(codigoZip);
    // Zero means libzip reported no system error, so no suffix is added.
    if (erroDoSistema != 0)
        texto += ": " + TextoErroDoSistema(erroDoSistema);
    return texto;
}

// Tries the units from largest to smallest and takes the first that divides the count exactly, so
// 2^31 prints as "2 GiB" rather than "2048 MiB". 1536 is no multiple of 1024 and prints as "1536
// bytes", and 0 passes no test and prints as "0 bytes".
std::string TextoTamanho(std::uint64_t bytes) {
    static constexpr std::pair<std::uint64_t, const char*> Unidades[] = {
        {std::uint64_t{1} << 40, "TiB"}, {std::uint64_t{1} << 30, "GiB"}, {std::uint64_t{1} << 20, "MiB"},
        {std::uint64_t{1} << 10, "KiB"}};
    for (const auto& [tamanho, nome] : Unidades)
        if (bytes >= tamanho && bytes % tamanho == 0)
            return std::to_string(bytes / tamanho) + " " + nome;
    // Only exactly 1 takes the singular.
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

} // namespace tce
