/*
 * Extracts a ZIP archive into a folder through libzip and POSIX file calls, and deletes the files
 * of a folder. DescompactarZip runs VerificarEntrada on every entry before it writes anything. It
 * then hands each checked entry to ExtrairEntrada, which makes the entry's folders one level at a
 * time through GarantirPasta and streams a file's bytes through GravarEntrada. The Passo callback
 * runs after each written block and each deleted file, and what it throws passes.
 */
#include "engine/ExtracaoZip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace tce {

namespace fs = std::filesystem;

namespace {

struct FecharZip {
    void operator()(zip_t* arquivo) const { zip_discard(arquivo); }
};
struct FecharEntrada {
    void operator()(zip_file_t* entrada) const { zip_fclose(entrada); }
};
using Zip = std::unique_ptr<zip_t, FecharZip>;
using EntradaZip = std::unique_ptr<zip_file_t, FecharEntrada>;

// Owns a POSIX descriptor; the destructor closes it only while it is not negative.
class Descritor {
public:
    explicit Descritor(int fd) : fd_(fd) {}
    ~Descritor() { if (fd_ >= 0) ::close(fd_); }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    int get() const { return fd_; }
    // Closes at once so the caller sees the result of close, which can report a failed write;
    // setting -1 keeps the destructor from closing it again.
    int fechar() { int r = ::close(fd_); fd_ = -1; return r; }

private:
    int fd_;
};

// One entry, checked: its path below the target folder, split into names.
struct EntradaSegura {
    zip_uint64_t indice = 0;
    std::vector<std::string> nomes;
    // Set for a name ending in "/" or for one left with no names after the split.
    bool pasta = false;
};

std::string Aspas(std::string_view texto) { return "\"" + std::string(texto) + "\""; }

[[noreturn]] void RecusarEntrada(std::string_view nome, std::string_view motivo) {
    throw ErroExtracaoZip("A entrada " + Aspas(nome) + " do arquivo ZIP " + std::string(motivo));
}

bool ComecaComLetraDeUnidade(std::string_view nome) {
    return nome.size() >= 2 && nome[1] == ':' &&
           ((nome[0] >= 'A' && nome[0] <= 'Z') || (nome[0] >= 'a' && nome[0] <= 'z'));
}

// Only an entry made on UNIX keeps its mode in the upper 16 bits of the external attributes;
// attributes that cannot be read count as no link.
bool EhLink(zip_t* arquivo, zip_uint64_t indice) {
    zip_uint8_t sistema = 0;
    zip_uint32_t atributos = 0;
    if (zip_file_get_external_attributes(arquivo, indice, 0, &sistema, &atributos) != 0)
        return false;
    return sistema == ZIP_OPSYS_UNIX && S_ISLNK(static_cast<mode_t>(atributos >> 16));
}

EntradaSegura VerificarEntrada(zip_t* arquivo, zip_uint64_t indice) {
    const char* bruto = zip_get_name(arquivo, indice, 0);
    if (bruto == nullptr)
        throw ErroExtracaoZip(zip_strerror(arquivo));
    std::string nome = bruto;
    // Backslashes become slashes first, so every check below also catches names written with
    // Windows separators.
    for (auto& c : nome)
        if (c == '\\')
            c = '/';
    if (!nome.empty() && nome.front() == '/')
        RecusarEntrada(bruto, "tem um caminho absoluto.");
    if (ComecaComLetraDeUnidade(nome))
        RecusarEntrada(bruto, "indica uma unidade de disco.");
    if (EhLink(arquivo, indice))
        RecusarEntrada(bruto, "é um link simbólico.");

    EntradaSegura entrada;
    entrada.indice = indice;
    entrada.pasta = !nome.empty() && nome.back() == '/';
    std::size_t inicio = 0;
    // The <= lets the last part be seen too: "./x//y/" gives the parts ".", "x", "", "y", "" and
    // the names {x, y}, marked as a folder.
    while (inicio <= nome.size()) {
        auto fim = nome.find('/', inicio);
        if (fim == std::string::npos)
            fim = nome.size();
        std::string parte = nome.substr(inicio, fim - inicio);
        if (parte == "..")
            RecusarEntrada(bruto, "sai da pasta de destino.");
        if (!parte.empty() && parte != ".")
            entrada.nomes.push_back(std::move(parte));
        inicio = fim + 1;
    }
    // A name such as "./" names the target folder itself, so ExtrairEntrada makes nothing for it.
    if (entrada.nomes.empty())
        entrada.pasta = true;
    return entrada;
}

// Creates (or finds) a real folder; a link in its place is refused.
void GarantirPasta(const fs::path& pasta) {
    std::error_code erro;
    // symlink_status does not follow a link, so a link standing where a folder is expected is
    // refused instead of walked through.
    const auto estado = fs::symlink_status(pasta, erro);
    if (fs::is_symlink(estado))
        throw ErroExtracaoZip("A pasta " + Aspas(pasta.string()) + " é um link simbólico.");
    if (fs::is_directory(estado))
        return;
    // False without an error code means the folder already exists.
    if (!fs::create_directory(pasta, erro) && erro)
        throw ErroExtracaoZip("Não foi possível criar a pasta " + Aspas(pasta.string()) + ": " + erro.message());
}

void GravarEntrada(zip_t* arquivo, const EntradaSegura& entrada, const fs::path& destino, const Passo& aCadaPasso) {
    EntradaZip origem(zip_fopen_index(arquivo, entrada.indice, 0));
    if (!origem)
        throw ErroExtracaoZip(zip_strerror(arquivo));
    // O_NOFOLLOW fails the open when the file's own name is a link; O_TRUNC overwrites an existing
    // file.
    Descritor saida(::open(destino.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (saida.get() < 0)
        throw ErroExtracaoZip("Não foi possível gravar " + Aspas(destino.string()) + ": " + std::strerror(errno));
    std::vector<char> bloco(1 << 16);
    for (;;) {
        const auto lidos = zip_fread(origem.get(), bloco.data(), bloco.size());
        if (lidos < 0)
            throw ErroExtracaoZip(zip_file_strerror(origem.get()));
        if (lidos == 0)
            break;
        // write may take fewer bytes than asked, so it repeats until the whole block is written.
        for (zip_int64_t gravados = 0; gravados < lidos;) {
            const auto n = ::write(saida.get(), bloco.data() + gravados, static_cast<std::size_t>(lidos - gravados));
            if (n < 0)
                throw ErroExtracaoZip("Não foi possível gravar " + Aspas(destino.string()) + ": " + std::strerror(errno));
            gravados += n;
        }
        if (aCadaPasso)
            aCadaPasso();
    }
    if (saida.fechar() != 0)
        throw ErroExtracaoZip("Não foi possível gravar " + Aspas(destino.string()) + ": " + std::strerror(errno));
}

void ExtrairEntrada(zip_t* arquivo, const EntradaSegura& entrada, const fs::path& pasta, const Passo& aCadaPasso) {
    fs::path atual = pasta;
    // A file's last name is the file itself, so there is one fewer folder to make; a file always
    // has at least one name, because VerificarEntrada marks an entry without names as a folder.
    const std::size_t pastas = entrada.pasta ? entrada.nomes.size() : entrada.nomes.size() - 1;
    for (std::size_t i = 0; i < pastas; ++i) {
        atual /= entrada.nomes[i];
        GarantirPasta(atual);
    }
    if (!entrada.pasta)
        GravarEntrada(arquivo, entrada, atual / entrada.nomes.back(), aCadaPasso);
}

Zip AbrirZip(const std::string& arquivoZip) {
    int codigo = 0;
    zip_t* arquivo = zip_open(arquivoZip.c_str(), ZIP_RDONLY, &codigo);
    if (arquivo == nullptr) {
        zip_error_t erro;
        zip_error_init_with_code(&erro, codigo);
        std::string texto = zip_error_strerror(&erro);
        zip_error_fini(&erro);
        throw ErroExtracaoZip(texto + ": " + Aspas(arquivoZip));
    }
    return Zip(arquivo);
}

} // namespace

// Bytes from 0x80 up pass, so UTF-8 names are accepted; only the ASCII control bytes and 0x7F are
// refused.
bool NomeDePastaSeguro(std::string_view nome) {
    if (nome.empty() || nome == "." || nome == "..")
        return false;
    for (char c : nome) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

void ExcluirArquivosDaPasta(const fs::path& pasta, const Passo& aCadaPasso) {
    for (const auto& item : fs::directory_iterator(pasta)) {
        // is_directory follows links, so a link to a folder is not skipped, and fs::remove deletes
        // the link rather than what it points to.
        if (item.is_directory() && !item.is_symlink())
            continue;
        fs::remove(item.path());
        if (aCadaPasso)
            aCadaPasso();
    }
}

void DescompactarZip(const std::string& arquivoZip, const fs::path& pasta, const Passo& aCadaPasso) {
    Zip arquivo = AbrirZip(arquivoZip);
    const auto total = zip_get_num_entries(arquivo.get(), 0);
    std::vector<EntradaSegura> entradas;
    // Every entry is checked before the target folder is created, so a refused ZIP writes nothing.
    for (zip_int64_t i = 0; i < total; ++i)
        entradas.push_back(VerificarEntrada(arquivo.get(), static_cast<zip_uint64_t>(i)));

    std::error_code erro;
    fs::create_directories(pasta, erro);
    if (erro)
        throw ErroExtracaoZip("Não foi possível criar a pasta " + Aspas(pasta.string()) + ": " + erro.message());
    for (const auto& entrada : entradas)
        ExtrairEntrada(arquivo.get(), entrada, pasta, aCadaPasso);
}

} // namespace tce
