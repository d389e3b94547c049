/*
 * Checks ZIP extraction into a destination folder, the clearing of that folder, and the validation
 * of single folder names, using archives built during each test with libzip. CriarZip stores entry
 * names exactly as given and can mark an entry as a Unix symbolic link, so the tests can build the
 * unsafe names the extractor must refuse. The destination lies below raiz/fora, so anything
 * written inside fora shows up in Conteudo, while an escaping path would land in raiz itself or in
 * /etc. The tests require that one bad entry refuses the whole archive before any file is written,
 * that links already in the destination are not followed, and that a file that cannot be deleted
 * raises filesystem_error.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/ExtracaoZip.h"

namespace tce::test {
namespace {

namespace fs = std::filesystem;

struct EntradaDeTeste {
    std::string nome;
    std::string conteudo;
    // When set, the entry becomes a symbolic link whose target is the text in conteudo.
    bool link = false;
};

// A ZIP holding the entries exactly as named (libzip stores the names unchecked).
void CriarZip(const fs::path& arquivo, const std::vector<EntradaDeTeste>& entradas) {
    int erro = 0;
    // ZIP_TRUNCATE empties an existing archive, so a loop that reuses one path always starts from
    // a new archive.
    zip_t* zip = zip_open(arquivo.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_NE(nullptr, zip);
    for (const auto& entrada : entradas) {
        // With the last argument 0, libzip neither copies nor frees the buffer and reads it only
        // at zip_close, so each entry's content must outlive that call. It does, because entradas
        // is held by the caller.
        zip_source_t* fonte = zip_source_buffer(zip, entrada.conteudo.data(), entrada.conteudo.size(), 0);
        ASSERT_NE(nullptr, fonte);
        const zip_int64_t indice = zip_file_add(zip, entrada.nome.c_str(), fonte, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(indice, 0) << zip_strerror(zip);
        // For Unix archives the file mode sits in the upper 16 bits of the external attributes;
        // S_IFLNK marks the entry as a link.
        if (entrada.link)
            zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(indice), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    ASSERT_EQ(0, zip_close(zip)) << zip_strerror(zip);
}

std::string Ler(const fs::path& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    std::stringstream texto;
    texto << in.rdbuf();
    return texto.str();
}

// Every path below `raiz`, relative to it, sorted.
std::vector<std::string> Conteudo(const fs::path& raiz) {
    std::vector<std::string> caminhos;
    // recursive_directory_iterator does not follow directory links by default, so a link is listed
    // but its target's contents are not.
    for (const auto& item : fs::recursive_directory_iterator(raiz))
        caminhos.push_back(fs::relative(item.path(), raiz).string());
    // Sorting makes the result independent of the order in which the directory is read.
    std::sort(caminhos.begin(), caminhos.end());
    return caminhos;
}

class ExtracaoZipTest : public ::testing::Test {
protected:
    void SetUp() override {
        raiz = fs::temp_directory_path() / ("tce-extracao-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Anything left by an earlier run with the same process id and test name is removed before
        // the folders are created.
        fs::remove_all(raiz);
        fs::create_directories(raiz / "fora");
        // The destination itself is not created here. Each test decides whether it exists, and one
        // test checks that a failed extraction never creates it.
        destino = raiz / "fora" / "INCORPORACAO" / "REMESSA";
        zip = raiz / "remessa.zip";
    }
    void TearDown() override { fs::remove_all(raiz); }

    fs::path raiz, destino, zip;
};

TEST_F(ExtracaoZipTest, EntriesKeepTheirFoldersAndOverwriteOldFiles) {
    // The names cover a backslash used as a separator, a directory entry ending in '/', and a "./"
    // prefix. The old EMP.CSV is longer than the new content, so overwriting must also truncate
    // it.
    CriarZip(zip, {{"BALANCETE.CSV", "10;1\r\n"}, {"sub\\ORGAO.CSV", "10;2\r\n"}, {"pasta/", ""},
                   {"./EMP.CSV", "novo"}});
    fs::create_directories(destino);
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
    // Each case pairs an unsafe entry with the reason expected at the end of the error message: a
    // climb out through "..", an absolute path with either separator, a drive letter with or
    // without a separator, or a link entry.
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
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.entrada.nome);
        // The fora folder is reset for each case, so one case's leftovers cannot make a later case
        // fail.
        fs::remove_all(raiz / "fora");
        fs::create_directories(raiz / "fora");
        // The safe entry comes first, so the archive is only left untouched if every entry is
        // checked before any is extracted.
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
    // A folder link and a file link, both pointing outside the destination, already exist.
    // Extracting through either one must throw instead of writing into alvo.
    fs::create_directory_symlink(raiz / "alvo", destino / "sub");
    fs::create_symlink(raiz / "alvo" / "arquivo.csv", destino / "EMP.CSV");
    CriarZip(zip, {{"sub/ORGAO.CSV", "x"}});
    EXPECT_THROW(DescompactarZip(zip.string(), destino), ErroExtracaoZip);
    CriarZip(zip, {{"EMP.CSV", "x"}});
    EXPECT_THROW(DescompactarZip(zip.string(), destino), ErroExtracaoZip);
    EXPECT_TRUE(Conteudo(raiz / "alvo").empty());
}

TEST_F(ExtracaoZipTest, AFileThatIsNoZipGivesTheLibrarysReason) {
    std::ofstream(zip) << "isto não é um zip";
    // A file that is not an archive and a path with no file both throw ErroExtracaoZip. The
    // destination still does not exist afterwards, so the archive is opened before any folder is
    // created.
    EXPECT_THROW(DescompactarZip(zip.string(), destino), ErroExtracaoZip);
    EXPECT_THROW(DescompactarZip((raiz / "nao-existe.zip").string(), destino), ErroExtracaoZip);
    EXPECT_FALSE(fs::exists(destino));
}

TEST_F(ExtracaoZipTest, DeletingKeepsSubFoldersAndTheirContent) {
    fs::create_directories(destino / "sub");
    std::ofstream(destino / "EMP.CSV") << "a";
    std::ofstream(destino / "sub" / "fica.csv") << "b";
    fs::create_symlink(raiz / "alvo-inexistente", destino / "link");
    // Files and links at the top level are deleted, including a link whose target does not exist,
    // while subfolders and their contents are left in place.
    ExcluirArquivosDaPasta(destino);
    EXPECT_EQ((std::vector<std::string>{"sub", "sub/fica.csv"}), Conteudo(destino));
}

// Marks a file immutable (or clears the mark); false when the file system or the process
// cannot. An immutable file cannot be deleted even by the superuser.
bool MarcarImutavel(const fs::path& arquivo, bool imutavel) {
    // Read-only access is enough to get and set the inode flags through ioctl.
    const int fd = ::open(arquivo.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool feito = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (feito) {
        // Only the immutable bit changes; every other flag is written back as it was read.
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
    // For the superuser, folder permissions do not prevent deletion, so the file is marked
    // immutable instead, and the test is skipped where that is not possible. For other users,
    // removing write permission from the folder blocks unlinking.
    if (::geteuid() == 0) {
        if (!MarcarImutavel(preso, true))
            GTEST_SKIP() << "this file system cannot keep the superuser from deleting a file";
    } else {
        fs::permissions(destino, fs::perms::owner_read | fs::perms::owner_exec);
    }
    EXPECT_THROW(ExcluirArquivosDaPasta(destino), fs::filesystem_error);
    // Both restorations run for either branch, so TearDown can remove the folder; the result of
    // clearing the mark is ignored.
    MarcarImutavel(preso, false);
    fs::permissions(destino, fs::perms::owner_all);
    EXPECT_TRUE(fs::exists(preso));
}

TEST(NomeDePastaSeguro, OneFolderNameOnly) {
    // One name component is accepted even with spaces or accented letters. Empty and dot names,
    // either separator, a drive prefix and a tab are refused.
    for (const char* nome : {"BALANCETE_12345_01_06_2019", "remessa junho", "Ação"})
        EXPECT_TRUE(NomeDePastaSeguro(nome)) << nome;
    for (const char* nome : {"", ".", "..", "a/b", "a\\b", "C:", "a\tb"})
        EXPECT_FALSE(NomeDePastaSeguro(nome)) << nome;
}

} // namespace
} // namespace tce::test
