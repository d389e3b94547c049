/*
 * Tests the extraction of a submission's ZIP into a folder, the emptying of that folder, and the
 * Portuguese texts for libzip errors and sizes. Helpers build real ZIPs with libzip, then patch
 * their raw bytes (declared sizes, names, stored data) so that headers lie or data no longer
 * matches its CRC. Each test gets its own folder under the temporary directory, and the target
 * lies two unmade levels below its "fora" folder. The tests check that refusals come before any
 * write, that escapes stay inside "fora", and that a failed extraction leaves "fora" as it found
 * it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/zip/ExtracaoZip.h"
#include "engine/zip/ExtracaoZipMensagens.h"

namespace tce::test {
namespace {

namespace fs = std::filesystem;

// One entry to write into a test ZIP; with link set, the entry is marked as a Unix symbolic link
// and its content becomes the link's target.
struct EntradaDeTeste {
    std::string nome;
    std::string conteudo;
    bool link = false;
    bool semCompactar = false; // stored as is, so the test can find and change its bytes
};

// A ZIP holding the entries exactly as named (libzip stores the names unchecked).
void CriarZip(const fs::path& arquivo, const std::vector<EntradaDeTeste>& entradas) {
    int erro = 0;
    // ZIP_TRUNCATE replaces the ZIP an earlier case of the same loop left at this path.
    zip_t* zip = zip_open(arquivo.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_NE(nullptr, zip);
    for (const auto& entrada : entradas) {
        // libzip reads a buffer source only at zip_close, so the entries' strings must outlive the
        // loop; the caller's vector, held by const reference, keeps them alive.
        zip_source_t* fonte = zip_source_buffer(zip, entrada.conteudo.data(), entrada.conteudo.size(), 0);
        ASSERT_NE(nullptr, fonte);
        const zip_int64_t indice = zip_file_add(zip, entrada.nome.c_str(), fonte, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(indice, 0) << zip_strerror(zip);
        // The high 16 bits of the external attributes carry the Unix mode, so S_IFLNK | 0777 makes
        // an extractor see a symbolic link.
        if (entrada.link)
            zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(indice), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        // Stored data appears literally in the file, which lets TrocarBytes find and alter it
        // without breaking compression.
        if (entrada.semCompactar)
            zip_set_file_compression(zip, static_cast<zip_uint64_t>(indice), ZIP_CM_STORE, 0);
    }
    // On failure zip_close leaves the archive open, so zip_strerror can still be asked for the
    // reason.
    ASSERT_EQ(0, zip_close(zip)) << zip_strerror(zip);
}

// Reads the whole file as bytes; a file that cannot be opened yields an empty string.
std::string Ler(const fs::path& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    std::stringstream texto;
    texto << in.rdbuf();
    return texto.str();
}

// The temporary stream is closed at the end of the statement, so the file is complete when this
// returns.
void Gravar(const fs::path& arquivo, const std::string& bytes) {
    std::ofstream(arquivo, std::ios::binary) << bytes;
}

// ZIP headers store integers least significant byte first: 100 is written as 64 00 00 00.
void GravarLittleEndian32(std::string& bytes, std::size_t posicao, std::uint32_t valor) {
    for (int i = 0; i < 4; ++i)
        bytes[posicao + i] = static_cast<char>((valor >> (8 * i)) & 0xFF);
}

// Rewrites the uncompressed size that the local header and the central directory declare for
// the entry `nome`, leaving its data as it is: a header that lies.
void DeclararTamanho(const fs::path& arquivo, const std::string& nome, std::uint32_t tamanho) {
    // Field offsets within each record: the local header has the name length at 26, the name at 30
    // and the uncompressed size at 22; the central directory record has them at 28, 46 and 24. The
    // compressed size and the CRC stay as they were.
    std::string bytes = Ler(arquivo);
    struct Cabecalho {
        std::string assinatura;
        std::size_t tamanhoDoNome, nome, descompactado;
    };
    int alterados = 0;
    for (const Cabecalho& c : {Cabecalho{"PK\x03\x04", 26, 30, 22}, Cabecalho{"PK\x01\x02", 28, 46, 24}}) {
        // A signature can also occur inside entry data; the name check below keeps only real
        // records of this entry.
        for (auto p = bytes.find(c.assinatura); p != std::string::npos; p = bytes.find(c.assinatura, p + 1)) {
            const std::size_t comprimento = static_cast<unsigned char>(bytes[p + c.tamanhoDoNome]) |
                                            static_cast<std::size_t>(static_cast<unsigned char>(bytes[p + c.tamanhoDoNome + 1])) << 8;
            // The whole name must match, so "ULTIMO.CSV" does not match the record of
            // "novo/fundo/ULTIMO.CSV".
            if (bytes.compare(p + c.nome, comprimento, nome) == 0 && comprimento == nome.size()) {
                GravarLittleEndian32(bytes, p + c.descompactado, tamanho);
                ++alterados;
            }
        }
    }
    // Exactly two changes are expected: the local header and the central directory record of that
    // single entry.
    ASSERT_EQ(2, alterados) << "one local header and one central directory record";
    Gravar(arquivo, bytes);
}

// Replaces every occurrence of `de` in the ZIP's bytes with `para` (of the same length).
void TrocarBytes(const fs::path& arquivo, const std::string& de, const std::string& para) {
    // The length must not change, or every offset after the change in the ZIP would shift.
    ASSERT_EQ(de.size(), para.size());
    std::string bytes = Ler(arquivo);
    int trocas = 0;
    // The search goes on one byte past each replacement; a name occurs in both the local and the
    // central record, so both are changed. The CRC is left as it was, which is what makes altered
    // stored data fail its check.
    for (auto p = bytes.find(de); p != std::string::npos; p = bytes.find(de, p + 1), ++trocas)
        bytes.replace(p, de.size(), para);
    ASSERT_GT(trocas, 0) << de;
    Gravar(arquivo, bytes);
}

// Every path below `raiz`, relative to it, sorted.
std::vector<std::string> Conteudo(const fs::path& raiz) {
    // The directory iterator does not enter directory symlinks, so a link is listed but not
    // followed; sorting makes comparisons independent of directory order.
    std::vector<std::string> caminhos;
    for (const auto& item : fs::recursive_directory_iterator(raiz))
        caminhos.push_back(fs::relative(item.path(), raiz).string());
    std::sort(caminhos.begin(), caminhos.end());
    return caminhos;
}

class ExtracaoZipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Joining the process id and the test name keeps concurrent test processes and tests
        // apart; remove_all clears what an earlier, aborted run left.
        raiz = fs::temp_directory_path() / ("tce-extracao-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(raiz);
        fs::create_directories(raiz / "fora");
        // The target is not created here, so tests can see whether an extraction makes folders and
        // removes them again.
        destino = raiz / "fora" / "INCORPORACAO" / "REMESSA";
        zip = raiz / "remessa.zip";
    }
    void TearDown() override { fs::remove_all(raiz); }

    fs::path raiz, destino, zip;
};

TEST_F(ExtracaoZipTest, EntriesKeepTheirFoldersAndOverwriteOldFiles) {
    // Covers a backslash separator, a folder entry ending in "/" and a "./" prefix, each mapped
    // into the target.
    CriarZip(zip, {{"BALANCETE.CSV", "10;1\r\n"}, {"sub\\ORGAO.CSV", "10;2\r\n"}, {"pasta/", ""},
                   {"./EMP.CSV", "novo"}});
    fs::create_directories(destino);
    // The old content is longer than "novo", so reading exactly "novo" proves the file was
    // truncated rather than written over its start.
    std::ofstream(destino / "EMP.CSV") << "antigo e mais comprido";
    DescompactarZip(zip.string(), destino);
    EXPECT_EQ("10;1\r\n", Ler(destino / "BALANCETE.CSV"));
    EXPECT_EQ("10;2\r\n", Ler(destino / "sub" / "ORGAO.CSV"));
    EXPECT_EQ("novo", Ler(destino / "EMP.CSV"));
    EXPECT_TRUE(fs::is_directory(destino / "pasta"));
}

TEST_F(ExtracaoZipTest, EntriesOutsideTheFolderRefuseTheWholeZipBeforeAnythingIsWritten) {
    struct Caso {
        EntradaDeTeste entrada;
        std::string motivo;
    };
    // Each case names an entry that would land outside the target, on another drive or through a
    // link; the link's content is its target path.
    const std::vector<Caso> casos = {
        {{"../x.csv", "fora"}, "sai da pasta de destino."},
        {{"sub/../../x.csv", "fora"}, "sai da pasta de destino."},
        {{"..\\..\\x.csv", "fora"}, "sai da pasta de destino."},
        {{"/etc/x", "fora"}, "tem um caminho absoluto."},
        {{"\\etc\\x", "fora"}, "tem um caminho absoluto."},
        {{"C:\\x", "fora"}, "indica uma unidade de disco."},
        {{"c:x", "fora"}, "indica uma unidade de disco."},
        {{"link", "../../x.csv", true}, "é um link simbólico."},
    };
    // The "fora" folder is rebuilt for each case, so an earlier case's write cannot hide or fake a
    // result.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.entrada.nome);
        fs::remove_all(raiz / "fora");
        fs::create_directories(raiz / "fora");
        // The safe entry comes first, so an empty "fora" proves the whole ZIP is checked before
        // its first entry is written.
        CriarZip(zip, {{"BALANCETE.CSV", "10;1\r\n"}, caso.entrada});
        try {
            DescompactarZip(zip.string(), destino);
            ADD_FAILURE() << "the entry was extracted";
        } catch (const ErroExtracaoZip& erro) {
            EXPECT_EQ("A entrada \"" + caso.entrada.nome + "\" do arquivo ZIP " + caso.motivo, erro.what());
        }
        EXPECT_TRUE(Conteudo(raiz / "fora").empty()) << "nothing written, not even the safe entry";
        EXPECT_FALSE(fs::exists(raiz / "x.csv"));
        EXPECT_FALSE(fs::exists("/etc/x"));
    }
}

TEST_F(ExtracaoZipTest, ALinkAlreadyInTheFolderIsNotFollowed) {
    fs::create_directories(destino);
    fs::create_directories(raiz / "alvo");
    // A folder link inside the target pointing outside it; writing "sub/ORGAO.CSV" through it
    // would land in "alvo".
    fs::create_directory_symlink(raiz / "alvo", destino / "sub");
    // A dangling file link; writing through it would create "alvo/arquivo.csv".
    fs::create_symlink(raiz / "alvo" / "arquivo.csv", destino / "EMP.CSV");
    CriarZip(zip, {{"sub/ORGAO.CSV", "x"}});
    EXPECT_THROW(DescompactarZip(zip.string(), destino), ErroExtracaoZip);
    CriarZip(zip, {{"EMP.CSV", "x"}});
    EXPECT_THROW(DescompactarZip(zip.string(), destino), ErroExtracaoZip);
    // Neither refusal let a byte reach "alvo".
    EXPECT_TRUE(Conteudo(raiz / "alvo").empty());
}

TEST_F(ExtracaoZipTest, AFileThatIsNoZipGivesTheLibrarysReason) {
    std::ofstream(zip) << "isto não é um zip";
    EXPECT_THROW(DescompactarZip(zip.string(), destino), ErroExtracaoZip);
    EXPECT_THROW(DescompactarZip((raiz / "nao-existe.zip").string(), destino), ErroExtracaoZip);
    // Neither a file that is no ZIP nor a missing one makes the target folder.
    EXPECT_FALSE(fs::exists(destino));
}

// The reasons libzip gives in English reach the user in Portuguese.
TEST_F(ExtracaoZipTest, TheLibrarysReasonsArePortuguese) {
    // Opening errors name the ZIP's path, reading errors name the entry, each followed by the
    // translated libzip reason.
    const std::string abrir = "Não foi possível abrir o arquivo ZIP \"" + zip.string() + "\": ";
    const std::string ler = "Não foi possível ler a entrada \"BALANCETE.CSV\" do arquivo ZIP: ";
    struct Caso {
        const char* descricao;
        std::function<void()> preparar;
        std::string mensagem;
    };
    const std::vector<Caso> casos = {
        {"no ZIP", [&] { Gravar(zip, "isto não é um zip"); }, abrir + "não é um arquivo ZIP"},
        {"empty file", [&] { Gravar(zip, ""); }, abrir + "não é um arquivo ZIP"},
        {"missing file", [&] { fs::remove(zip); }, abrir + "o arquivo não existe"},
        {"cut short",
         [&] {
             CriarZip(zip, {{"BALANCETE.CSV", "10;1\r\n"}});
             const std::string bytes = Ler(zip);
             // Dropping the last 10 bytes cuts the end of the central directory record, so libzip
             // cannot take the file as a ZIP.
             Gravar(zip, bytes.substr(0, bytes.size() - 10));
         },
         abrir + "não é um arquivo ZIP"},
        {"damaged data",
         [&] {
             CriarZip(zip, {{"BALANCETE.CSV", "10;1;conteudo original\r\n", false, true}});
             // Same length, stored entry: the bytes change but the recorded CRC does not, so
             // reading fails its check.
             TrocarBytes(zip, "conteudo original", "conteudo trocado!");
         },
         ler + "a verificação de integridade (CRC) falhou: o arquivo ZIP está corrompido"},
        {"damaged compressed data",
         [&] {
             // 4096 equal bytes compress, so the data after the header is compressed data rather
             // than the text itself.
             CriarZip(zip, {{"BALANCETE.CSV", std::string(4096, 'a')}});
             std::string bytes = Ler(zip);
             // The first occurrence of the name is in the local header; the 8 bytes after it are
             // overwritten with 0xFF to spoil the compressed stream.
             const auto dados = bytes.find("BALANCETE.CSV") + std::string("BALANCETE.CSV").size();
             for (std::size_t i = dados; i < dados + 8; ++i)
                 bytes[i] = static_cast<char>(0xFF);
             Gravar(zip, bytes);
         },
         ler + "erro ao descompactar os dados: o arquivo ZIP está corrompido"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        caso.preparar();
        try {
            DescompactarZip(zip.string(), destino);
            ADD_FAILURE() << "extracted";
        } catch (const ErroExtracaoZip& erro) {
            EXPECT_EQ(caso.mensagem, erro.what());
        }
        // The target never existed before, so a failed extraction must not leave it behind.
        EXPECT_FALSE(fs::exists(destino)) << "a failed extraction leaves no folder it made";
    }
}

TEST(TextoErroZip, EveryCodeOfTheLibraryHasAPortugueseText) {
    // Each libzip error code from the first error up to ZIP_ER_CANCELLED needs a text of its own:
    // not the numbered fallback and not libzip's English string.
    for (int codigo = ZIP_ER_OK + 1; codigo <= ZIP_ER_CANCELLED; ++codigo) {
        const std::string texto = TextoErroZip(codigo);
        EXPECT_EQ(std::string::npos, texto.find("biblioteca ZIP " + std::to_string(codigo))) << codigo;
        zip_error_t erro;
        zip_error_init_with_code(&erro, codigo);
        EXPECT_NE(std::string(zip_error_strerror(&erro)), texto) << codigo;
        zip_error_fini(&erro);
    }
    // An unknown code falls back to the numbered text; a system error number given with
    // ZIP_ER_WRITE adds its own translated reason.
    EXPECT_EQ("erro da biblioteca ZIP 999", TextoErroZip(999));
    EXPECT_EQ("erro de gravação do arquivo: não há espaço livre no disco", TextoErroZip(ZIP_ER_WRITE, ENOSPC));
    EXPECT_EQ("erro do sistema 9999", TextoErroDoSistema(9999));
}

TEST(TextoTamanho, TheLargestUnitThatDividesExactly) {
    // 1 GiB is 1073741824 bytes; 1025 * 1024 is not a multiple of 1024 * 1024, so it stays in KiB;
    // 1000 is no multiple of 1024, so it is counted in bytes, and 1 takes the singular.
    EXPECT_EQ("1 GiB", TextoTamanho(LimiteExtracaoZip));
    EXPECT_EQ("64 KiB", TextoTamanho(65536));
    EXPECT_EQ("1025 KiB", TextoTamanho(1025 * 1024));
    EXPECT_EQ("1000 bytes", TextoTamanho(1000));
    EXPECT_EQ("1 byte", TextoTamanho(1));
    EXPECT_EQ("0 bytes", TextoTamanho(0));
}

// Highly compressible data expands far beyond the ZIP's size: a ZIP of a few kilobytes could
// fill the disk. The limit is counted on the declared sizes before anything is written, and on
// the bytes actually written, whatever the headers say.
TEST_F(ExtracaoZipTest, EntriesBeyondTheLimitAreRefused) {
    const std::string limiteTexto = " do arquivo ZIP passa do limite de 64 KiB para os arquivos extraídos da remessa.";
    constexpr std::uint64_t Limite = 64 * 1024;
    // 256 KiB of zeros, four times the limit, yet it compresses to a few kilobytes.
    const std::string zeros(256 * 1024, '0');
    struct Caso {
        const char* descricao;
        std::vector<EntradaDeTeste> entradas;
        std::uint32_t tamanhoDeclarado; // 0: as libzip wrote it
        std::string recusada;           // empty: accepted
    };
    // The limit is inclusive: 65536 bytes pass, 65537 do not. Sizes add up across entries: 32768 +
    // 32769 = 65537, so the second entry is the one named. A bomb declaring 100 bytes passes the
    // declared-size check and must be stopped by counting the bytes written.
    const std::vector<Caso> casos = {
        {"exactly the limit", {{"BALANCETE.CSV", std::string(Limite, '0')}}, 0, ""},
        {"one byte more", {{"BALANCETE.CSV", std::string(Limite + 1, '0')}}, 0, "BALANCETE.CSV"},
        {"a bomb", {{"BALANCETE.CSV", zeros}}, 0, "BALANCETE.CSV"},
        {"together beyond the limit",
         {{"ORGAO.CSV", std::string(Limite / 2, '0')}, {"EMP.CSV", std::string(Limite / 2 + 1, '0')}},
         0,
         "EMP.CSV"},
        {"a bomb that declares 100 bytes", {{"BALANCETE.CSV", zeros}}, 100, "BALANCETE.CSV"},
        {"a bomb that declares 100 bytes after a good entry",
         {{"ORGAO.CSV", "10;1\r\n"}, {"BALANCETE.CSV", zeros}},
         100,
         "BALANCETE.CSV"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        fs::remove_all(raiz / "fora");
        fs::create_directories(raiz / "fora");
        CriarZip(zip, caso.entradas);
        // Only the last entry's declared size is patched, leaving a good first entry honest.
        if (caso.tamanhoDeclarado)
            DeclararTamanho(zip, caso.entradas.back().nome, caso.tamanhoDeclarado);
        if (caso.recusada.empty()) {
            // Passing the limit explicitly shrinks it from 1 GiB to 64 KiB for these cases.
            DescompactarZip(zip.string(), destino, {}, Limite);
            EXPECT_EQ(Limite, fs::file_size(destino / caso.entradas.back().nome));
            continue;
        }
        try {
            DescompactarZip(zip.string(), destino, {}, Limite);
            ADD_FAILURE() << "extracted";
        } catch (const ErroExtracaoZip& erro) {
            EXPECT_EQ("A entrada \"" + caso.recusada + "\"" + limiteTexto, erro.what());
        }
        // Even after a good entry was accepted, the refused ZIP leaves "fora" empty.
        EXPECT_TRUE(Conteudo(raiz / "fora").empty());
    }
}

// The default limit: a header that declares more than 1 GiB is refused before a byte is written.
TEST_F(ExtracaoZipTest, TheDefaultLimitIsOneGibibyte) {
    EXPECT_EQ(1024u * 1024u * 1024u, LimiteExtracaoZip);
    CriarZip(zip, {{"BALANCETE.CSV", "10;1\r\n"}});
    // 1073741825 still fits the 32-bit size field, so the header can declare just one byte over
    // the default limit.
    DeclararTamanho(zip, "BALANCETE.CSV", static_cast<std::uint32_t>(LimiteExtracaoZip + 1));
    try {
        DescompactarZip(zip.string(), destino);
        ADD_FAILURE() << "extracted";
    } catch (const ErroExtracaoZip& erro) {
        EXPECT_EQ(std::string("A entrada \"BALANCETE.CSV\" do arquivo ZIP passa do limite de 1 GiB para os "
                              "arquivos extraídos da remessa."),
                  erro.what());
    }
    EXPECT_FALSE(fs::exists(destino));
}

// On a case-insensitive lookup the second entry would silently replace the first.
TEST_F(ExtracaoZipTest, TwoEntriesOfOneNameIgnoringCaseAreRefused) {
    struct Caso {
        std::vector<EntradaDeTeste> entradas;
        std::string mensagem; // empty: accepted
    };
    const std::vector<Caso> casos = {
        {{{"EMP.CSV", "1"}, {"emp.csv", "2"}},
         "A entrada \"emp.csv\" do arquivo ZIP repete o nome da entrada \"EMP.CSV\"."},
        {{{"sub/Orgao.csv", "1"}, {"SUB\\ORGAO.CSV", "2"}},
         "A entrada \"SUB\\ORGAO.CSV\" do arquivo ZIP repete o nome da entrada \"sub/Orgao.csv\"."},
        {{{"EMP.CSV", "1"}, {"./sub/../EMP.csv", "2"}}, ""}, // refused for its "..", checked below
        {{{"EMP.CSV", "1"}, {"./emp.CSV", "2"}},
         "A entrada \"./emp.CSV\" do arquivo ZIP repete o nome da entrada \"EMP.CSV\"."},
        {{{"pasta/", ""}, {"PASTA", "2"}}, "A entrada \"PASTA\" do arquivo ZIP repete o nome da entrada \"pasta/\"."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.entradas.back().nome);
        fs::remove_all(raiz / "fora");
        fs::create_directories(raiz / "fora");
        CriarZip(zip, caso.entradas);
        try {
            DescompactarZip(zip.string(), destino);
            ADD_FAILURE() << "extracted";
        } catch (const ErroExtracaoZip& erro) {
            // An empty message only skips the text check; the extraction must still throw, or the
            // case fails above.
            if (!caso.mensagem.empty()) {
                EXPECT_EQ(caso.mensagem, erro.what());
            }
        }
        EXPECT_TRUE(Conteudo(raiz / "fora").empty()) << "refused before anything is written";
    }

    // Exactly the same name twice (libzip will not write it, so the second name is patched in).
    CriarZip(zip, {{"EMP.CSV", "1"}, {"EMQ.CSV", "2"}});
    // The swap rewrites the name in both the local and the central record, giving two entries of
    // identical name.
    TrocarBytes(zip, "EMQ.CSV", "EMP.CSV");
    EXPECT_THROW(DescompactarZip(zip.string(), destino), ErroExtracaoZip);
    EXPECT_TRUE(Conteudo(raiz / "fora").empty());

    // Two folder entries of one name overwrite nothing.
    CriarZip(zip, {{"sub/", ""}, {"SUB/", ""}, {"sub/EMP.CSV", "1"}});
    DescompactarZip(zip.string(), destino);
    EXPECT_EQ("1", Ler(destino / "sub" / "EMP.CSV"));
}

// Whatever step fails, the folder is left as it was before: the files written and the folders
// made are removed, what was there before (and not overwritten) stays.
TEST_F(ExtracaoZipTest, AFailedExtractionRemovesWhatItWrote) {
    struct Caso {
        const char* descricao;
        std::function<void()> estragar; // makes the last entry fail
        std::string inicioDaMensagem;
        // The default limit, unless a case lowers it.
        std::uint64_t limite = LimiteExtracaoZip;
    };
    const std::vector<Caso> casos = {
        {"damaged data", [&] { TrocarBytes(zip, "conteudo original", "conteudo trocado!"); },
         "Não foi possível ler a entrada \"novo/fundo/ULTIMO.CSV\" do arquivo ZIP: a verificação"},
        {"lying header beyond the limit", [&] { DeclararTamanho(zip, "novo/fundo/ULTIMO.CSV", 10); },
         "A entrada \"novo/fundo/ULTIMO.CSV\" do arquivo ZIP passa do limite de 1000 bytes", 1000},
        {"a folder in the way",
         [&] { fs::create_directories(destino / "novo" / "fundo" / "ULTIMO.CSV"); },
         "Não foi possível gravar \"" + (destino / "novo" / "fundo" / "ULTIMO.CSV").string() + "\": é uma pasta"},
    };
    // Puts a file into an existing subfolder before each case; it must survive, since no entry
    // overwrites it.
    const auto antes = [&] {
        fs::remove_all(raiz / "fora");
        fs::create_directories(destino / "sub");
        std::ofstream(destino / "sub" / "antigo.csv") << "fica";
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        antes();
        const auto conteudoAntes = Conteudo(raiz / "fora");
        // The entries write into an existing folder, make an empty folder and make new nested
        // folders before the last, stored entry of 2017 bytes.
        CriarZip(zip, {{"BALANCETE.CSV", "10;1\r\n"},
                       {"sub/ORGAO.CSV", "10;2\r\n"},
                       {"vazia/", ""},
                       {"novo/EMP.CSV", "x"},
                       {"novo/fundo/ULTIMO.CSV", "conteudo original" + std::string(2000, ' '), false, true}});
        caso.estragar();
        std::vector<std::string> esperado = conteudoAntes;
        // Only the "folder in the way" case makes "novo" before the extraction, so those folders
        // are part of what must remain.
        if (fs::exists(destino / "novo")) // the folder in the way is part of "before"
            esperado = Conteudo(raiz / "fora");
        try {
            DescompactarZip(zip.string(), destino, {}, caso.limite);
            ADD_FAILURE() << "extracted";
        } catch (const ErroExtracaoZip& erro) {
            // rfind with position 0 returns 0 only when the message begins with the expected text.
            EXPECT_EQ(0u, std::string(erro.what()).rfind(caso.inicioDaMensagem, 0)) << erro.what();
        }
        EXPECT_EQ(esperado, Conteudo(raiz / "fora"));
        EXPECT_EQ("fica", Ler(destino / "sub" / "antigo.csv"));
    }

    // A target folder the extraction made is removed with all the folders above it that it made.
    fs::remove_all(raiz / "fora");
    fs::create_directories(raiz / "fora");
    CriarZip(zip, {{"BALANCETE.CSV", "10;1\r\n"}, {"ULTIMO.CSV", "conteudo original", false, true}});
    TrocarBytes(zip, "conteudo original", "conteudo trocado!");
    // With a trailing "/" on the target, both folders below "fora" are made by the extraction and
    // both must go again.
    EXPECT_THROW(DescompactarZip(zip.string(), destino.string() + "/"), ErroExtracaoZip);
    EXPECT_TRUE(Conteudo(raiz / "fora").empty());
}

TEST_F(ExtracaoZipTest, DeletingKeepsSubFoldersAndTheirContent) {
    fs::create_directories(destino / "sub");
    std::ofstream(destino / "EMP.CSV") << "a";
    std::ofstream(destino / "sub" / "fica.csv") << "b";
    fs::create_symlink(raiz / "alvo-inexistente", destino / "link");
    // Files and links at the top level are removed, a dangling link included; subfolders and their
    // content stay.
    ExcluirArquivosDaPasta(destino);
    EXPECT_EQ((std::vector<std::string>{"sub", "sub/fica.csv"}), Conteudo(destino));
}

// Marks a file immutable (or clears the mark); false when the file system or the process
// cannot. An immutable file cannot be deleted even by the superuser.
bool MarcarImutavel(const fs::path& arquivo, bool imutavel) {
    // A read-only open is enough for the flag ioctls; false comes back if the open or either ioctl
    // fails.
    const int fd = ::open(arquivo.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool feito = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (feito) {
        flags = imutavel ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        feito = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return feito;
}

TEST_F(ExtracaoZipTest, AFileThatCannotBeDeletedFailsTheStep) {
    fs::create_directories(destino);
    const fs::path preso = destino / "EMP.CSV";
    std::ofstream(preso) << "a";
    // The superuser ignores permission bits, so only the immutable flag can stop its delete; any
    // other user is stopped by taking write permission off the folder.
    if (::geteuid() == 0) {
        if (!MarcarImutavel(preso, true))
            GTEST_SKIP() << "this file system cannot keep the superuser from deleting a file";
    } else {
        fs::permissions(destino, fs::perms::owner_read | fs::perms::owner_exec);
    }
    try {
        ExcluirArquivosDaPasta(destino);
        ADD_FAILURE() << "deleted";
    } catch (const ErroExclusaoArquivo& erro) {
        const std::string texto = erro.what();
        EXPECT_EQ(0u, texto.rfind("Não foi possível excluir \"" + preso.string() + "\": ", 0)) << texto;
        // The immutable flag gives "operação não permitida", a folder without write permission
        // gives "permissão negada".
        EXPECT_TRUE(texto.ends_with("permissão negada") || texto.ends_with("operação não permitida")) << texto;
    }
    // The flag and permissions are restored so TearDown can remove the folder; in the
    // non-superuser case clearing the flag may fail and is ignored.
    MarcarImutavel(preso, false);
    fs::permissions(destino, fs::perms::owner_all);
    EXPECT_TRUE(fs::exists(preso));
}

TEST(NomeDePastaSeguro, OneFolderNameOnly) {
    // A single folder name may hold spaces and accented letters; empty, dot names, separators, a
    // drive and control characters are refused.
    for (const char* nome : {"BALANCETE_12345_01_06_2019", "remessa junho", "Ação"})
        EXPECT_TRUE(NomeDePastaSeguro(nome)) << nome;
    for (const char* nome : {"", ".", "..", "a/b", "a\\b", "C:", "a\tb"})
        EXPECT_FALSE(NomeDePastaSeguro(nome)) << nome;
}

} // namespace
} // namespace tce::test
