/*
 * Tests CaminhoDB, which maps a short code to a path built from the INI keys Ano, Servidor,
 * Caminho_Base_Dados, Caminho_Base_Fotos, Diretorio_Servidor and their TABDEF/FOTOS variants. It
 * also tests cortaAposTavo8. CaminhoDBServidor writes a server configuration whose
 * Diretorio_Servidor is a real scratch folder, so codes that create folders can be checked on
 * disk. CaminhoDBConfig starts empty and writes its own INI per test. Codes starting with D use
 * the mounted folder, B prefixes the server name and uses the server's separators, and BK drops
 * the name. Without Servidor, codes resolve under Caminho_Base_Dados instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ConfigFixture.h"
#include "common/ConversionError.h"
#include "config/CaminhoDB.h"

namespace tce {
namespace {

namespace fs = std::filesystem;

struct Caso {
    std::string codigo;
    std::string esperado;
};

class CaminhoDBServidor : public test::ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        // Diretorio_Servidor below points at this real folder.
        dir = root + "srv/TAVO_8/"; // the server's share as this workstation mounts it
        fs::create_directories(dir);
        writeTavoIni("Ano=2019\r\nServidor=SRV\r\nServidorFOTOS=FOTOSRV\r\nCaminho_Base_Dados=C:\\TAVO_8\\\r\n"
                     "Caminho_Base_Fotos=D:\\FOTOS\\\r\nDiretorio_Servidor=" + dir + "\r\n");
    }
    std::string dir;
};

TEST_F(CaminhoDBServidor, EveryCodeOfTheTable) {
    // Cut after TAVO_8 with no trailing '/', so TD and EXE append their own.
    const std::string tavo8 = root + "srv/TAVO_8"; // Dir cut after the product folder
    // Worked from Ano=2019: DA3 is 2019 - 3 = 2016, and DS is 2020, but DS2 and BS1 count back
    // like DA. B2A counts back 2, giving 2017, and letters after it are ignored. BF appends
    // FOTOS\TAVOFOTOS.FDB to Caminho_Base_Fotos, and BKAB appends "/BCK/" to a backslash path.
    // Unknown and empty codes give "", and lower-case codes match the same entries.
    const std::vector<Caso> casos = {
        {"D", dir + "ARQ2019/"},
        {"DF", dir + "FOTOS/"},
        {"B", "SRV:C:\\TAVO_8\\ARQ2019\\"},
        {"BF", "FOTOSRV:D:\\FOTOS\\FOTOS\\TAVOFOTOS.FDB"},
        {"DA", dir + "ARQ2018/"},
        {"DA3", dir + "ARQ2016/"},
        {"DS", dir + "ARQ2020/"},
        {"DS2", dir + "ARQ2017/"}, // a number counts back, as for DA
        {"BA", "SRV:C:\\TAVO_8\\ARQ2018\\"},
        {"BA2", "SRV:C:\\TAVO_8\\ARQ2017\\"},
        {"BS", "SRV:C:\\TAVO_8\\ARQ2020\\"},
        {"BS1", "SRV:C:\\TAVO_8\\ARQ2018\\"},
        {"B2A", "SRV:C:\\TAVO_8\\ARQ2017\\"},
        {"B3A", "SRV:C:\\TAVO_8\\ARQ2016\\"},
        {"B4A", "SRV:C:\\TAVO_8\\ARQ2015\\"},
        {"B2AXYZ", "SRV:C:\\TAVO_8\\ARQ2017\\"},
        {"TD", tavo8 + "/TABDEF/"},
        {"TB", "SRV:C:\\TAVO_8\\TABDEF\\"},
        {"BK", "C:\\TAVO_8\\ARQ2019\\"},
        {"BKF", "D:\\FOTOS\\FOTOS\\TAVOFOTOS.FDB"},
        {"BKA", "C:\\TAVO_8\\ARQ2018\\"},
        {"BKT", "C:\\TAVO_8\\ARQ2019\\TEMP\\"},
        {"BKAD", dir + "ARQ2019/BCK/"},
        {"BKAB", "C:\\TAVO_8\\ARQ2019/BCK/"},
        {"AP", dir},
        {"TPD", dir + "ARQ2019/TEMP/"},
        {"TPB", "C:\\TAVO_8\\ARQ2019/TEMP/"},
        {"DE", dir + "ARQ2019/EXPORTA/"},
        {"DI", dir + "ARQ2019/IMPORTA/"},
        {"RTM", dir + "RTM/"},
        {"EXE", tavo8 + "/"},
        {"XYZ", ""},
        {"", ""},
        {"d", dir + "ARQ2019/"},
        {"b", "SRV:C:\\TAVO_8\\ARQ2019\\"},
        {"tb", "SRV:C:\\TAVO_8\\TABDEF\\"},
        {"da3", dir + "ARQ2016/"},
        {"b2a", "SRV:C:\\TAVO_8\\ARQ2017\\"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(CaminhoDB(programa, caso.codigo), caso.esperado) << "code " << caso.codigo;
}

// These codes create their folder before answering.
TEST_F(CaminhoDBServidor, CodesThatMakeSureOfTheirFolder) {
    struct Pasta {
        const char* codigo;
        std::string pasta;
    };
    const std::vector<Pasta> pastas = {
        {"TD", root + "srv/TAVO_8/TABDEF/"}, {"BKAB", dir + "ARQ2019/BCK/"}, {"TPB", dir + "ARQ2019/TEMP/"},
        {"DE", dir + "ARQ2019/EXPORTA/"},    {"DI", dir + "ARQ2019/IMPORTA/"}, {"RTM", dir + "RTM/"},
    };
    for (const auto& p : pastas) {
        CaminhoDB(programa, p.codigo);
        EXPECT_TRUE(fs::is_directory(p.pasta)) << p.codigo;
    }
    // Only the folders themselves are made, nothing inside them.
    EXPECT_FALSE(fs::exists(dir + "ARQ2019/TEMP/x"));
}

TEST_F(CaminhoDBServidor, OneLevelFolderWithoutItsParentRaises) {
    // TPD creates only its last level: without ARQ2019 the folder cannot be made.
    try {
        // TPD creates only the last level, so it fails while ARQ2019 is missing.
        CaminhoDB(programa, "TPD");
        FAIL() << "no error";
    } catch (const DirectoryCreationError& e) {
        // The message names the full folder path that could not be made.
        EXPECT_EQ(std::string(e.what()), "Não é possível criar o diretório: " + dir + "ARQ2019/TEMP/");
    }
    // The failed call leaves no partial folder behind.
    EXPECT_FALSE(fs::exists(dir + "ARQ2019"));
    fs::create_directories(dir + "ARQ2019");
    // Once the parent exists, the same code succeeds and creates TEMP.
    EXPECT_EQ(CaminhoDB(programa, "TPD"), dir + "ARQ2019/TEMP/");
    EXPECT_TRUE(fs::is_directory(dir + "ARQ2019/TEMP"));
}

TEST_F(CaminhoDBServidor, AllLevelsFolderThatCannotBeMadeRaises) {
    // A file named ARQ2019 blocks even the code that creates every level.
    write(dir, "ARQ2019", "a file where the folder should be");
    EXPECT_THROW(CaminhoDB(programa, "DE"), DirectoryCreationError);
}

TEST_F(CaminhoDBServidor, OneLevelFolderBlockedByAFileRaises) {
    fs::create_directories(dir + "ARQ2019");
    const std::vector<Caso> casos = {{"RTM", dir + "RTM/"}, {"TPD", dir + "ARQ2019/TEMP/"},
                                     {"TPB", dir + "ARQ2019/TEMP/"}};
    for (const auto& caso : casos) {
        std::string arquivo = caso.esperado;
        // Drops the trailing '/' to get the path where a file can sit in place of the folder.
        arquivo.pop_back();
        std::ofstream(arquivo) << "a file where the folder should be";
        try {
            CaminhoDB(programa, caso.codigo);
            ADD_FAILURE() << caso.codigo << ": no error";
        } catch (const DirectoryCreationError& e) {
            EXPECT_EQ(std::string(e.what()), "Não é possível criar o diretório: " + caso.esperado) << caso.codigo;
        }
        // Removed after each case so the next code starts with a clean folder.
        fs::remove(arquivo);
    }
}

TEST_F(CaminhoDBServidor, PhotoDatabaseNamedByItsFile) {
    struct CasoFoto {
        std::string camFoto;
        std::string bf;
        std::string bkf;
    };
    // A value ending in .FDB, in any letter case, is taken as the database file itself. Otherwise
    // FOTOS\TAVOFOTOS.FDB is appended with no separator added, so BASE.GDB gives
    // BASE.GDBFOTOS\.... A path ending in '\' counts as a folder even with .FDB inside it.
    const std::vector<CasoFoto> casos = {
        {"D:\\FOTOS\\TAVOFOTOS.fdb", "FOTOSRV:D:\\FOTOS\\TAVOFOTOS.fdb", "D:\\FOTOS\\TAVOFOTOS.fdb"},
        {"/fotos/Base.FDB", "FOTOSRV:/fotos/Base.FDB", "/fotos/Base.FDB"},
        {"D:\\FOT.FDB\\", "FOTOSRV:D:\\FOT.FDB\\FOTOS\\TAVOFOTOS.FDB", "D:\\FOT.FDB\\FOTOS\\TAVOFOTOS.FDB"},
        {"D:\\FOTOS\\BASE.GDB", "FOTOSRV:D:\\FOTOS\\BASE.GDBFOTOS\\TAVOFOTOS.FDB", "D:\\FOTOS\\BASE.GDBFOTOS\\TAVOFOTOS.FDB"},
    };
    for (const auto& caso : casos) {
        writeTavoIni("Ano=2019\r\nServidor=SRV\r\nServidorFOTOS=FOTOSRV\r\nCaminho_Base_Fotos=" + caso.camFoto + "\r\n");
        EXPECT_EQ(CaminhoDB(programa, "BF"), caso.bf) << caso.camFoto;
        EXPECT_EQ(CaminhoDB(programa, "BKF"), caso.bkf) << caso.camFoto;
    }
}

TEST_F(CaminhoDBServidor, TableDefinitionAndPhotoFoldersFallBackToTheServerFolder) {
    const std::string outro = root + "outro/Tavo_8/";
    struct CasoPasta {
        std::string linhas;
        std::string td;
        std::string df;
        std::string tb;
    };
    const std::string tavo8 = root + "srv/TAVO_8";
    // Diretorio_Servidor_TABDEF and _FOTOS move TD and DF but not TB, and a value of only blanks
    // falls back to the server folder. ServidorTABDEF and Caminho_Base_Dados_TABDEF change only
    // TB. Empty values fall back to Servidor and the cut Caminho_Base_Dados, and a path with no
    // TAVO_8 is used whole.
    const std::vector<CasoPasta> casos = {
        {"Diretorio_Servidor_TABDEF=" + outro + "\r\nDiretorio_Servidor_FOTOS=" + outro + "fotos/\r\n",
         root + "outro/Tavo_8/TABDEF/", outro + "fotos/FOTOS/", "SRV:C:\\TAVO_8\\TABDEF\\"},
        {"Diretorio_Servidor_TABDEF=\"   \"\r\nDiretorio_Servidor_FOTOS=\" \"\r\n", tavo8 + "/TABDEF/",
         dir + "FOTOS/", "SRV:C:\\TAVO_8\\TABDEF\\"},
        {"ServidorTABDEF=\r\nCaminho_Base_Dados_TABDEF=\r\n", tavo8 + "/TABDEF/", dir + "FOTOS/",
         "SRV:C:\\TAVO_8\\TABDEF\\"},
        {"ServidorTABDEF=DBSRV\r\nCaminho_Base_Dados_TABDEF=/tabdef\r\n", tavo8 + "/TABDEF/", dir + "FOTOS/",
         "DBSRV:/tabdef\\TABDEF\\"},
    };
    for (const auto& caso : casos) {
        writeTavoIni("Ano=2019\r\nServidor=SRV\r\nCaminho_Base_Dados=C:\\tavo_8\\dados\\\r\nDiretorio_Servidor=" + dir +
                     "\r\n" + caso.linhas);
        EXPECT_EQ(CaminhoDB(programa, "TD"), caso.td) << caso.linhas;
        EXPECT_EQ(CaminhoDB(programa, "DF"), caso.df) << caso.linhas;
        EXPECT_EQ(CaminhoDB(programa, "TB"), caso.tb) << caso.linhas;
    }
}

TEST_F(CaminhoDBServidor, YearRelativeCodesNeedANumericYear) {
    writeTavoIni("Ano=abc\r\nServidor=SRV\r\nDiretorio_Servidor=" + dir + "\r\n");
    // Codes that count back need Ano to be an integer, while D just pastes the text ("ARQabc"). In
    // DAX the part after A is not a number, so it fails too.
    EXPECT_THROW(CaminhoDB(programa, "DA"), ConversionError);
    EXPECT_THROW(CaminhoDB(programa, "B2A"), ConversionError);
    EXPECT_EQ(CaminhoDB(programa, "D"), dir + "ARQabc/");
    writeTavoIni("Ano=2019\r\nServidor=SRV\r\nDiretorio_Servidor=" + dir + "\r\n");
    EXPECT_THROW(CaminhoDB(programa, "DAX"), ConversionError);
}

class CaminhoDBConfig : public test::ConfigFixture {};

// Backslashes follow the server path, while D uses the mounted folder with '/'.
TEST_F(CaminhoDBConfig, WorkedExampleOfAWindowsServer) {
    writeTavoIni("Ano=2019\r\nServidor=SRV\r\nCaminho_Base_Dados=C:\\TAVO_8\\\r\nDiretorio_Servidor=/mnt/srv/TAVO_8/\r\n");
    EXPECT_EQ(CaminhoDB(programa, "D"), "/mnt/srv/TAVO_8/ARQ2019/");
    EXPECT_EQ(CaminhoDB(programa, "B"), "SRV:C:\\TAVO_8\\ARQ2019\\");
    EXPECT_EQ(CaminhoDB(programa, "TB"), "SRV:C:\\TAVO_8\\TABDEF\\");
}

TEST_F(CaminhoDBConfig, LinuxServerUsesSlashesOnlyWhenSpelledExactly) {
    // Only the exact value LINUX switches to '/' separators. "linux" keeps appending backslashes
    // to a '/' path.
    writeTavoIni("Ano=2019\r\nServidor=SRV\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=/dados/TAVO_8/\r\n");
    EXPECT_EQ(CaminhoDB(programa, "B"), "SRV:/dados/TAVO_8/ARQ2019/");
    EXPECT_EQ(CaminhoDB(programa, "TB"), "SRV:/dados/TAVO_8/TABDEF/");
    writeTavoIni("Ano=2019\r\nServidor=SRV\r\nSO_Servidor=linux\r\nCaminho_Base_Dados=/dados/TAVO_8/\r\n");
    EXPECT_EQ(CaminhoDB(programa, "B"), "SRV:/dados/TAVO_8/ARQ2019\\");
    EXPECT_EQ(CaminhoDB(programa, "TB"), "SRV:/dados/TAVO_8\\TABDEF\\");
}

TEST_F(CaminhoDBConfig, TableDefinitionServerWithoutDoubledSeparator) {
    // The TB prefix comes out the same whatever the length of Servidor.
    for (const char* servidor : {"S", "SRV", "A-MUCH-LONGER-SERVER-NAME"}) {
        writeTavoIni(std::string("Ano=2019\r\nServidor=") + servidor +
                     "\r\nServidorTABDEF=DBSRV\r\nCaminho_Base_Dados_TABDEF=C:\\TAVO_8\\\r\n");
        EXPECT_EQ(CaminhoDB(programa, "TB"), "DBSRV:C:\\TAVO_8\\TABDEF\\") << servidor;
    }
}

TEST_F(CaminhoDBConfig, LocalVariantEveryCode) {
    const std::string cam = root + "dados/tavo_8/base/";
    writeTavoIni("Ano=2019\r\nCaminho_Base_Dados=" + cam + "\r\nDiretorio_Servidor=/ignored/\r\n");
    // The TAVO_8 folder keeps its lower case here, since Windows paths get upper case only.
    const std::string tavo8 = root + "dados/tavo_8"; // a "/" path keeps its letter case
    const std::string tabdef = tavo8 + "/TABDEF/";
    // Locally B, D and BK give the same folder, and the year codes still count back (B4A9 gives
    // 2015). Every code outside that table, including unknown and empty ones, gives the TABDEF
    // folder.
    const std::vector<Caso> casos = {
        {"B", cam + "ARQ2019/"},   {"D", cam + "ARQ2019/"},   {"BK", cam + "ARQ2019/"},
        {"BA", cam + "ARQ2018/"},  {"BA2", cam + "ARQ2017/"}, {"DA", cam + "ARQ2018/"},
        {"DA3", cam + "ARQ2016/"}, {"B2A", cam + "ARQ2017/"}, {"B3A", cam + "ARQ2016/"},
        {"B4A9", cam + "ARQ2015/"}, {"AP", cam},
        {"BKAD", cam + "ARQ2019/BCK/"}, {"BKAB", cam + "ARQ2019/BCK/"},
        {"TPB", cam + "ARQ2019/TEMP/"}, {"TPD", cam + "ARQ2019/TEMP/"},
        {"DE", cam + "ARQ2019/EXPORTA/"}, {"DI", cam + "ARQ2019/IMPORTA/"},
        {"RTM", cam + "RTM/"}, {"EXE", tavo8 + "/"},
        {"TD", tabdef}, {"TB", tabdef}, {"DF", tabdef}, {"BF", tabdef}, {"DS", tabdef}, {"BS", tabdef},
        {"BKF", tabdef}, {"BKA", tabdef}, {"BKT", tabdef}, {"XYZ", tabdef}, {"", tabdef},
        {"d", cam + "ARQ2019/"}, {"tb", tabdef},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(CaminhoDB(programa, caso.codigo), caso.esperado) << "code " << caso.codigo;
    // The local codes create their folders too.
    for (const char* pasta : {"ARQ2019/BCK", "ARQ2019/TEMP", "ARQ2019/EXPORTA", "ARQ2019/IMPORTA", "RTM"})
        EXPECT_TRUE(fs::is_directory(cam + pasta)) << pasta;
}

TEST_F(CaminhoDBConfig, LocalDataAndDatabaseFolderAreTheSame) {
    writeTavoIni("Ano=2019\r\nCaminho_Base_Dados=/srv/base/\r\n");
    EXPECT_EQ(CaminhoDB(programa, "D"), "/srv/base/ARQ2019/");
    // Without Servidor, B and D give the same folder.
    EXPECT_EQ(CaminhoDB(programa, "B"), CaminhoDB(programa, "D"));
    // Without a TAVO_8 component the whole value is the product folder.
    EXPECT_EQ(CaminhoDB(programa, "TB"), "/srv/base/TABDEF/");
    writeTavoIni("Ano=2019\r\nCaminho_Base_Dados=/srv/base\r\n");
    EXPECT_EQ(CaminhoDB(programa, "TB"), "/srv/base/TABDEF/");
}

TEST_F(CaminhoDBConfig, YearAbsentGivesFoldersWithoutAYear) {
    writeTavoIni("Caminho_Base_Dados=/srv/base/\r\n");
    // With Ano absent, the folder is "ARQ" with no year.
    EXPECT_EQ(CaminhoDB(programa, "D"), "/srv/base/ARQ/");
    EXPECT_EQ(CaminhoDB(programa, "B"), "/srv/base/ARQ/");
}

TEST_F(CaminhoDBConfig, MissingConfigurationGivesEmptyParts) {
    // With no INI, every key is empty: "" + "ARQ/" and "" + "/TABDEF/".
    EXPECT_EQ(CaminhoDB(programa, "B"), "ARQ/");
    EXPECT_EQ(CaminhoDB(programa, "TB"), "/TABDEF/");
}

TEST_F(CaminhoDBConfig, TheFileNameIgnoresLetterCase) {
    // The INI is found even when spelled "Tavo.ini".
    writeTavoIni("Ano=2018\r\nCaminho_Base_Dados=/srv/base/\r\n", "Tavo.ini");
    EXPECT_EQ(CaminhoDB(programa, "B"), "/srv/base/ARQ2018/");
}

TEST(CortaAposTavo8, WindowsPathsUpperCaseTheFolderSlashPathsKeepIt) {
    // A value without '/' is treated as a Windows path: it is cut after the first TAVO_8 in any
    // case, and that part is upper-cased ("x_tavo_8y_TAVO_8" gives "x_TAVO_8"). A '/' path keeps
    // its case, and a value with no match comes back unchanged.
    EXPECT_EQ(cortaAposTavo8("c:\\tavo_8\\dados\\"), "c:\\TAVO_8");
    EXPECT_EQ(cortaAposTavo8("\\\\SRV\\Tavo_8\\"), "\\\\SRV\\TAVO_8");
    EXPECT_EQ(cortaAposTavo8("/srv/tavo_8/dados/"), "/srv/tavo_8");
    EXPECT_EQ(cortaAposTavo8("/srv/Tavo_8"), "/srv/Tavo_8");
    EXPECT_EQ(cortaAposTavo8("/srv/base/"), "/srv/base/");
    EXPECT_EQ(cortaAposTavo8("x_tavo_8y_TAVO_8"), "x_TAVO_8");
    EXPECT_EQ(cortaAposTavo8(""), "");
}

} // namespace
} // namespace tce
