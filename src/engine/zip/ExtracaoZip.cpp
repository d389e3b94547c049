/*
 * Extracts a ZIP archive with libzip into a folder, refusing entries that could write outside it
 * or overwrite each other, and bounding the bytes written. DescompactarZip first checks every
 * entry and spends its declared size from one Cota, so a refused ZIP leaves nothing written. Then
 * it creates the target folder and copies each entry, spending the bytes actually read from a
 * second Cota. Each folder and file created is recorded in Escritos, which deletes them newest
 * first unless the extraction reaches concluir.
 */
#include "engine/zip/ExtracaoZip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <memory>
#include <unordered_map>
#include <vector>

#include "common/CaixaAlta.h"
#include "engine/zip/ExtracaoZipMensagens.h"

namespace tce {

namespace fs = std::filesystem;

namespace {

struct FecharZip {
    // zip_discard closes the archive without writing anything back to it.
    void operator()(zip_t* arquivo) const { zip_discard(arquivo); }
};
struct FecharEntrada {
    void operator()(zip_file_t* entrada) const { zip_fclose(entrada); }
};
using Zip = std::unique_ptr<zip_t, FecharZip>;
using EntradaZip = std::unique_ptr<zip_file_t, FecharEntrada>;

class Descritor {
public:
    explicit Descritor(int fd) : fd_(fd) {}
    // Closes on destruction unless fechar already did. An fd_ of -1 means there is nothing to
    // close, so a failed open needs no special case.
    ~Descritor() { if (fd_ >= 0) ::close(fd_); }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    int get() const { return fd_; }
    // Closes explicitly so the caller sees close's result; fd_ becomes -1 even when close fails,
    // and the destructor then does nothing.
    int fechar() { int r = ::close(fd_); fd_ = -1; return r; }

private:
    int fd_;
};

// One entry, checked: its path below the target folder, split into names.
struct EntradaSegura {
    zip_uint64_t indice = 0;
    std::string nome;                  // as the ZIP writes it, for messages
    // The path's non-empty parts other than ".", in order: "a//./b/c" gives {a, b, c}.
    std::vector<std::string> nomes;
    // True for a name ending in a slash, or for one with no usable part.
    bool pasta = false;
    // Size from the archive's directory; 0 for folders or when libzip reports none, and it may
    // differ from the bytes the entry yields.
    zip_uint64_t tamanhoDeclarado = 0;
};

std::string Aspas(std::string_view texto) { return "\"" + std::string(texto) + "\""; }

[[noreturn]] void RecusarEntrada(std::string_view nome, std::string_view motivo) {
    throw ErroExtracaoZip("A entrada " + Aspas(nome) + " do arquivo ZIP " + std::string(motivo));
}

// What the limit still allows of the bytes one extraction gives; every entry spends from it.
class Cota {
public:
    explicit Cota(std::uint64_t limite) : limite_(limite), restante_(limite) {}
    // Refuses the entry `nome` when `bytes` more would pass the limit.
    void gastar(std::string_view nome, std::uint64_t bytes) {
        // Compared against the remainder rather than added to a total, so a huge size cannot
        // overflow. With limit 100 and 60 spent, 50 more is refused; 40 more is accepted and
        // leaves 0.
        if (bytes > restante_)
            RecusarEntrada(nome, "passa do limite de " + TextoTamanho(limite_) +
                                     " para os arquivos extraídos da remessa.");
        restante_ -= bytes;
    }

private:
    std::uint64_t limite_;
    std::uint64_t restante_;
};

std::string TextoDoErro(zip_error_t* erro) {
    // The system error code is passed only when libzip reports a system-type error; otherwise 0.
    const int sistema = zip_error_system_type(erro) == ZIP_ET_SYS ? zip_error_code_system(erro) : 0;
    return TextoErroZip(zip_error_code_zip(erro), sistema);
}

[[noreturn]] void FalhaAoGravar(const fs::path& caminho, int erro) {
    throw ErroExtracaoZip("Não foi possível gravar " + Aspas(caminho.string()) + ": " + TextoErroDoSistema(erro));
}

// "C:foo" and "c:/x" both match; only ASCII letters count as drive letters.
bool ComecaComLetraDeUnidade(std::string_view nome) {
    return nome.size() >= 2 && nome[1] == ':' &&
           ((nome[0] >= 'A' && nome[0] <= 'Z') || (nome[0] >= 'a' && nome[0] <= 'z'));
}

bool EhLink(zip_t* arquivo, zip_uint64_t indice) {
    zip_uint8_t sistema = 0;
    zip_uint32_t atributos = 0;
    // Without readable attributes the entry is not taken as a link.
    if (zip_file_get_external_attributes(arquivo, indice, 0, &sistema, &atributos) != 0)
        return false;
    // Unix writers keep st_mode in the high 16 bits of the external attributes; entries from other
    // host systems are never taken as links.
    return sistema == ZIP_OPSYS_UNIX && S_ISLNK(static_cast<mode_t>(atributos >> 16));
}

zip_uint64_t TamanhoDeclarado(zip_t* arquivo, zip_uint64_t indice) {
    zip_stat_t estado;
    zip_stat_init(&estado);
    if (zip_stat_index(arquivo, indice, 0, &estado) != 0)
        throw ErroExtracaoZip("Não foi possível ler o arquivo ZIP: " + TextoDoErro(zip_get_error(arquivo)));
    // A size libzip does not report counts as 0 here; the quota on written bytes still bounds the
    // entry.
    return (estado.valid & ZIP_STAT_SIZE) ? estado.size : 0;
}

EntradaSegura VerificarEntrada(zip_t* arquivo, zip_uint64_t indice) {
    const char* bruto = zip_get_name(arquivo, indice, 0);
    if (bruto == nullptr)
        throw ErroExtracaoZip("Não foi possível ler o arquivo ZIP: " + TextoDoErro(zip_get_error(arquivo)));
    std::string nome = bruto;
    // Backslashes count as separators, so "..\x" is split and refused like "../x". The checks use
    // this normalized name, while messages show the raw one.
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
    entrada.nome = bruto;
    entrada.pasta = !nome.empty() && nome.back() == '/';
    std::size_t inicio = 0;
    // The <= visits the part after the last slash too. For "a/b" the loop takes "a", then "b", and
    // stops when inicio reaches 4, past size 3.
    while (inicio <= nome.size()) {
        auto fim = nome.find('/', inicio);
        if (fim == std::string::npos)
            fim = nome.size();
        std::string parte = nome.substr(inicio, fim - inicio);
        // ".." is refused anywhere in the path, even where it would stay inside, as in "a/../b".
        if (parte == "..")
            RecusarEntrada(bruto, "sai da pasta de destino.");
        if (!parte.empty() && parte != ".")
            entrada.nomes.push_back(std::move(parte));
        inicio = fim + 1;
    }
    // A name with no usable part, such as "" or "./", stands for the target folder itself, so
    // nothing is written for it.
    if (entrada.nomes.empty())
        entrada.pasta = true;
    entrada.tamanhoDeclarado = entrada.pasta ? 0 : TamanhoDeclarado(arquivo, indice);
    return entrada;
}

// The entry's path below the target folder, in upper case: the key two entries share when one
// would overwrite the other.
std::string ChaveDoCaminho(const EntradaSegura& entrada) {
    std::string caminho;
    for (const auto& nome : entrada.nomes)
        caminho += (caminho.empty() ? "" : "/") + nome;
    // Upper-cased, so names differing only in letter case share one key.
    return EmCaixaAlta(caminho);
}

// Two entries of one name ignoring letter case (both folders aside) refuse the ZIP.
void RecusarNomesRepetidos(const std::vector<EntradaSegura>& entradas) {
    std::unordered_map<std::string, const EntradaSegura*> vistas;
    for (const auto& entrada : entradas) {
        const auto [vista, nova] = vistas.emplace(ChaveDoCaminho(entrada), &entrada);
        // Two folders with one path are allowed, since the second finds the first already created.
        // A file against any other entry is refused, including "a/" against "a". Dots and doubled
        // slashes are not in the key, so "a/./b" and "A//b" collide.
        if (!nova && !(entrada.pasta && vista->second->pasta))
            RecusarEntrada(entrada.nome, "repete o nome da entrada " + Aspas(vista->second->nome) + ".");
    }
}

// What one extraction has written: removed again, newest first, unless the extraction is
// concluded. A folder goes only when it is empty by then.
class Escritos {
public:
    Escritos() = default;
    Escritos(const Escritos&) = delete;
    Escritos& operator=(const Escritos&) = delete;
    ~Escritos() {
        std::error_code ignorado;
        // Reverse order removes a file before the folder holding it. remove with an error_code
        // fails quietly on a folder that is not empty, which is thus kept.
        for (auto item = itens_.rbegin(); item != itens_.rend(); ++item)
            fs::remove(*item, ignorado);
    }
    void registrar(fs::path caminho) { itens_.push_back(std::move(caminho)); }
    // Clearing the list is all that concluding does; the destructor then removes nothing.
    void concluir() { itens_.clear(); }

private:
    std::vector<fs::path> itens_;
};

// Creates (or finds) a real folder; a link in its place is refused.
void GarantirPasta(const fs::path& pasta, Escritos& escritos) {
    std::error_code erro;
    // symlink_status looks at the path itself, not at a link's target, so a link in a folder's
    // place is refused rather than followed.
    const auto estado = fs::symlink_status(pasta, erro);
    if (fs::is_symlink(estado))
        throw ErroExtracaoZip("A pasta " + Aspas(pasta.string()) + " é um link simbólico.");
    if (fs::is_directory(estado))
        return;
    // create_directory returns false without an error when the folder already exists. That folder
    // is used as found and not registered, so it is never removed.
    if (!fs::create_directory(pasta, erro)) {
        if (erro)
            throw ErroExtracaoZip("Não foi possível criar a pasta " + Aspas(pasta.string()) + ": " +
                                  TextoErroDoSistema(erro.value()));
        return;
    }
    // Only folders this call created are registered for removal.
    escritos.registrar(pasta);
}

// The target folder and the folders above it that are missing; the existing ones are used as
// they are (links included: the data folder may be one).
void CriarPastaDeDestino(const fs::path& pasta, Escritos& escritos) {
    std::vector<fs::path> faltam;
    // A path ending in a separator has no filename; its parent is the same folder without that
    // separator.
    fs::path atual = pasta.has_filename() ? pasta : pasta.parent_path();
    // Walks up while the path is missing, collecting each level. It stops at the first level that
    // exists, link or not, or at the root, whose parent is itself.
    for (std::error_code erro; !atual.empty() && !fs::exists(fs::symlink_status(atual, erro));
         atual = atual.parent_path()) {
        faltam.push_back(atual);
        if (atual == atual.parent_path())
            break;
    }
    // Created from the top down, each one registered, so a failure midway removes the levels
    // already made.
    for (auto pastaQueFalta = faltam.rbegin(); pastaQueFalta != faltam.rend(); ++pastaQueFalta)
        GarantirPasta(*pastaQueFalta, escritos);
}

// Copies one entry to `destino` block by block, every byte written spent from `cota`.
void GravarEntrada(zip_t* arquivo, const EntradaSegura& entrada, const fs::path& destino, Cota& cota,
                   Escritos& escritos, const Passo& aCadaPasso) {
    EntradaZip origem(zip_fopen_index(arquivo, entrada.indice, 0));
    if (!origem)
        throw ErroExtracaoZip("Não foi possível ler a entrada " + Aspas(entrada.nome) +
                              " do arquivo ZIP: " + TextoDoErro(zip_get_error(arquivo)));
    // O_NOFOLLOW makes open fail when the last component is a symbolic link, so a link at the
    // file's place is not followed. O_TRUNC replaces an existing regular file.
    Descritor saida(::open(destino.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (saida.get() < 0)
        FalhaAoGravar(destino, errno);
    // Registered right after opening, so a failure during the copy leaves no partial file.
    escritos.registrar(destino);
    std::vector<char> bloco(std::size_t{1} << 16);
    for (;;) {
        const auto lidos = zip_fread(origem.get(), bloco.data(), bloco.size());
        if (lidos < 0)
            throw ErroExtracaoZip("Não foi possível ler a entrada " + Aspas(entrada.nome) +
                                  " do arquivo ZIP: " + TextoDoErro(zip_file_get_error(origem.get())));
        if (lidos == 0)
            break;
        // Spent before writing, so a block that passes the limit is refused without being written.
        cota.gastar(entrada.nome, static_cast<std::uint64_t>(lidos));
        // write may write fewer bytes than asked; the loop resumes from where it stopped.
        for (zip_int64_t gravados = 0; gravados < lidos;) {
            const auto n = ::write(saida.get(), bloco.data() + gravados, static_cast<std::size_t>(lidos - gravados));
            if (n < 0)
                FalhaAoGravar(destino, errno);
            gravados += n;
        }
        // The progress callback runs once per block, after that block is written.
        if (aCadaPasso)
            aCadaPasso();
    }
    // close can report an error of a deferred write, so its result is checked.
    if (saida.fechar() != 0)
        FalhaAoGravar(destino, errno);
}

void ExtrairEntrada(zip_t* arquivo, const EntradaSegura& entrada, const fs::path& pasta, Cota& cota,
                    Escritos& escritos, const Passo& aCadaPasso) {
    fs::path atual = pasta;
    // For a file, the last name is the file and the names before it are folders. {a, b, c.txt}
    // creates a and a/b, then writes a/b/c.txt. nomes is never empty for a file, since
    // VerificarEntrada turns an empty list into a folder.
    const std::size_t pastas = entrada.pasta ? entrada.nomes.size() : entrada.nomes.size() - 1;
    for (std::size_t i = 0; i < pastas; ++i) {
        atual /= entrada.nomes[i];
        GarantirPasta(atual, escritos);
    }
    if (!entrada.pasta)
        GravarEntrada(arquivo, entrada, atual / entrada.nomes.back(), cota, escritos, aCadaPasso);
}

Zip AbrirZip(const std::string& arquivoZip) {
    zip_error_t erro;
    zip_error_init(&erro);
    // Reads the error text and frees the zip_error_t before building the exception, on both
    // failure paths.
    const auto falha = [&]() {
        const std::string texto = TextoDoErro(&erro);
        zip_error_fini(&erro);
        return ErroExtracaoZip("Não foi possível abrir o arquivo ZIP " + Aspas(arquivoZip) + ": " + texto);
    };
    zip_source_t* fonte = zip_source_file_create(arquivoZip.c_str(), 0, -1, &erro); // -1: to its end
    if (fonte == nullptr)
        throw falha();
    zip_t* arquivo = zip_open_from_source(fonte, ZIP_RDONLY, &erro);
    if (arquivo == nullptr) {
        // The source is freed here only because opening failed; on success the archive owns it and
        // zip_discard releases it.
        zip_source_free(fonte);
        throw falha();
    }
    zip_error_fini(&erro);
    return Zip(arquivo);
}

} // namespace

// Rejects an empty name, "." and "..", path separators, colons and control bytes (below 0x20 and
// 0x7F). Any other byte, UTF-8 included, passes.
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
    try {
        for (const auto& item : fs::directory_iterator(pasta)) {
            // is_directory follows links, so folders are skipped but links, even links to folders,
            // are removed as links.
            if (item.is_directory() && !item.is_symlink())
                continue;
            fs::remove(item.path());
            if (aCadaPasso)
                aCadaPasso();
        }
    } catch (const fs::filesystem_error& erro) {
        // The message names the failing item when the exception carries a path, otherwise the
        // folder.
        const fs::path& caminho = erro.path1().empty() ? pasta : erro.path1();
        throw ErroExclusaoArquivo("Não foi possível excluir " + Aspas(caminho.string()) + ": " +
                                  TextoErroDoSistema(erro.code().value()));
    }
}

void DescompactarZip(const std::string& arquivoZip, const fs::path& pasta, const Passo& aCadaPasso,
                     std::uint64_t limite) {
    Zip arquivo = AbrirZip(arquivoZip);
    const auto total = zip_get_num_entries(arquivo.get(), 0);
    std::vector<EntradaSegura> entradas;
    Cota declarada(limite);
    // Every entry is checked and its declared size spent before any folder is made, so a ZIP
    // refused here leaves the disk untouched.
    for (zip_int64_t i = 0; i < total; ++i) {
        entradas.push_back(VerificarEntrada(arquivo.get(), static_cast<zip_uint64_t>(i)));
        declarada.gastar(entradas.back().nome, entradas.back().tamanhoDeclarado);
    }
    RecusarNomesRepetidos(entradas);

    Escritos escritos;
    // The target folder is created only after all checks, and the levels it creates are registered
    // so they are removed on failure.
    CriarPastaDeDestino(pasta, escritos);
    // A fresh Cota with the same limit counts the bytes read, apart from the declared sizes.
    Cota gravada(limite); // the headers may lie: the bytes written count as well
    for (const auto& entrada : entradas)
        ExtrairEntrada(arquivo.get(), entrada, pasta, gravada, escritos, aCadaPasso);
    // Only after every entry is written do the created files and folders stay.
    escritos.concluir();
}

} // namespace tce
