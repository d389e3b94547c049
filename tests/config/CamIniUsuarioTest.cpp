/*
 * Tests camIniUsuario, which returns the folder whose INI the program should use. That is the
 * program folder unless its INI sets TERMINAL_SERVICES to S, in which case a private per-user copy
 * is made once under a base folder and used from then on. The base folder is APPDATA, then
 * XDG_CONFIG_HOME, then HOME/.config. The fixture points APPDATA at a scratch folder and
 * precomputes the expected copy path. Other tests cover the fallbacks when no copy can be made,
 * the extra level added for a matching USERDOMAIN, and the exception hook.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/ConfigFixture.h"
#include "config/ExceptionHandlerHook.h"
#include "config/IniFile.h"
#include "config/camIniUsuario.h"

namespace tce {
namespace {

namespace fs = std::filesystem;

class CamIniUsuario : public test::ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        // Redirects APPDATA so the copy lands inside the test's root.
        appdata = root + "appdata";
        env.set("APPDATA", appdata);
        copia = appdata + "/Varnhelm/TAVO_8/";
    }
    // Reads key Ano of section TAVO from the INI in the given folder.
    std::string lerAno(const std::string& pasta) { return IniFile::load(pasta + "TAVO.INI").read("TAVO", "Ano"); }
    static unsigned modo(const std::string& path) {
        struct stat st{};
        ::stat(path.c_str(), &st);
        // Keeps only the permission bits. The stat result is not checked, so a missing path gives
        // 0.
        return st.st_mode & 0777;
    }
    std::string appdata;
    std::string copia;
};

TEST_F(CamIniUsuario, OutsideTerminalServicesTheProgramFolder) {
    writeTavoIni("Ano=2019\r\n");
    EXPECT_EQ(camIniUsuario(programa, "TAVO.INI", false), programa);
    std::string semBarra = programa;
    semBarra.pop_back();
    // A program folder given without its trailing '/' comes back with it.
    EXPECT_EQ(camIniUsuario(semBarra, "TAVO.INI", false), programa);
    // Outside terminal services no per-user folder is created at all.
    EXPECT_FALSE(fs::exists(appdata));
}

TEST_F(CamIniUsuario, TerminalServicesValueIsTrimmedButCaseSensitive) {
    writeTavoIni("TERMINAL_SERVICES=s\r\n");
    // A lower-case "s" does not count.
    EXPECT_EQ(camIniUsuario(programa, "TAVO.INI", false), programa);
    writeTavoIni("TERMINAL_SERVICES=\" S \"\r\n"); // quotes keep the blanks; the value is trimmed after
    EXPECT_EQ(camIniUsuario(programa, "TAVO.INI", false), copia);
}

TEST_F(CamIniUsuario, FirstUseCopiesPrivatelyLaterChangesAreNotSeen) {
    writeTavoIni("TERMINAL_SERVICES=S\r\nAno=2019\r\n");
    EXPECT_EQ(camIniUsuario(programa, "TAVO.INI", false), copia);
    EXPECT_EQ(lerAno(copia), "2019");
    // The copy is readable only by its owner (0600), and each folder made for it is 0700.
    EXPECT_EQ(modo(copia + "TAVO.INI"), 0600u);
    EXPECT_EQ(modo(copia), 0700u);
    EXPECT_EQ(modo(appdata + "/Varnhelm"), 0700u);

    writeTavoIni("TERMINAL_SERVICES=S\r\nAno=2020\r\n");
    EXPECT_EQ(camIniUsuario(programa, "TAVO.INI", false), copia);
    // The copy already exists, so it is kept and the program folder's 2020 is not seen.
    EXPECT_EQ(lerAno(copia), "2019");
}

TEST_F(CamIniUsuario, ReplacingRefusesToOverwriteAndFallsBack) {
    writeTavoIni("TERMINAL_SERVICES=S\r\nAno=2019\r\n");
    ASSERT_EQ(camIniUsuario(programa, "TAVO.INI", false), copia);
    // With replace set to true, an existing copy is not overwritten and the call answers with the
    // program folder instead.
    EXPECT_EQ(camIniUsuario(programa, "TAVO.INI", true), programa);
    EXPECT_EQ(lerAno(copia), "2019");
}

TEST_F(CamIniUsuario, LowerCaseFileNameInTheProgramFolder) {
    writeTavoIni("TERMINAL_SERVICES=S\r\nAno=2017\r\n", "tavo.ini");
    EXPECT_EQ(camIniUsuario(programa, "TAVO.INI", false), copia);
    EXPECT_EQ(lerAno(copia), "2017");
}

TEST_F(CamIniUsuario, UnusableUserFolderFallsBackToTheProgramFolder) {
    writeTavoIni("TERMINAL_SERVICES=S\r\n");
    // A file in place of the APPDATA folder leaves nowhere to make the copy.
    write(root, "appdata", "a file, not a folder");
    EXPECT_EQ(camIniUsuario(programa, "TAVO.INI", false), programa);
}

TEST_F(CamIniUsuario, BaseFolderFallbacks) {
    writeTavoIni("TERMINAL_SERVICES=S\r\n");
    env.unset("APPDATA");
    env.set("XDG_CONFIG_HOME", root + "xdg");
    EXPECT_EQ(camIniUsuario(programa, "TAVO.INI", false), root + "xdg/Varnhelm/TAVO_8/");
    env.unset("XDG_CONFIG_HOME");
    // With XDG_CONFIG_HOME unset the base is HOME/.config. The expected path relies on the
    // fixture's HOME being root + "home".
    EXPECT_EQ(camIniUsuario(programa, "TAVO.INI", false), root + "home/.config/Varnhelm/TAVO_8/");
    env.unset("HOME");
    // With no base folder left, the program folder is used.
    EXPECT_EQ(camIniUsuario(programa, "TAVO.INI", false), programa);
}

TEST_F(CamIniUsuario, MakersDomainAddsTheFolderAboveTheProgram) {
    const std::string prefeitura = root + "Clientes/Prefeitura X/TAVO_8/";
    fs::create_directories(prefeitura);
    write(prefeitura, "TAVO.INI", "[TAVO]\r\nTERMINAL_SERVICES=S\r\n");
    env.set("USERDOMAIN", " varnhelm ");
    // The domain is trimmed and compared without letter case. A match adds the folder above the
    // program, with its blank turned into '_' ("Prefeitura X" gives "Prefeitura_X").
    EXPECT_EQ(camIniUsuario(prefeitura, "TAVO.INI", false), appdata + "/Varnhelm/Prefeitura_X/TAVO_8/");
    env.set("USERDOMAIN", "OTHERDOMAIN");
    EXPECT_EQ(camIniUsuario(prefeitura, "TAVO.INI", false), copia);
}

TEST_F(CamIniUsuario, ProgramInTheRootFolderHasNoParentPart) {
    env.set("USERDOMAIN", "VARNHELM");
    // The root, or a folder directly under it, has no parent to add.
    EXPECT_EQ(pastaIniUsuario("/"), copia);
    EXPECT_EQ(pastaIniUsuario("/TAVO_8/"), copia);
    EXPECT_EQ(pastaIniUsuario("/opt/TAVO_8/"), appdata + "/Varnhelm/opt/TAVO_8/");
}

TEST_F(CamIniUsuario, InstallsTheExceptionHandlerOnEveryCall) {
    int instalacoes = 0;
    setInstalaTratamentoExcecoes([&] { ++instalacoes; });
    camIniUsuario(programa, "TAVO.INI", false);
    camIniUsuario(programa, "TAVO.INI", false);
    // Clears the hook so later tests do not count into this lambda.
    setInstalaTratamentoExcecoes({});
    EXPECT_EQ(instalacoes, 2);
}

} // namespace
} // namespace tce
