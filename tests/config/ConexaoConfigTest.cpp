/*
 * Checks how the connection settings are resolved: which client library name is chosen for a
 * configured value, where the database user and password come from, and how an environment
 * variable is read. Each test runs on ConfigFixture, whose program folder, file writer and
 * environment setter it uses.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/ConfigFixture.h"
#include "config/BibliotecaCliente.h"
#include "config/CredenciaisBD.h"
#include "config/GetEnvVarValue.h"
#include "config/TavoIni.h"
#include "db/ClientLibrary.h"

namespace tce {
namespace {

class ConexaoConfig : public test::ConfigFixture {};

TEST_F(ConexaoConfig, ClientLibraryNames) {
    const std::string padrao = db::ClientLibrary::DefaultName;
    // Each value is blank, a Windows DLL name in any letter case, or holds a backslash or drive
    // letter, and each one falls back to the default library name.
    for (const char* windows : {"", "  ", "fbclient.dll", "FBCLIENT.DLL", "gds32.Dll", "C:\\Firebird\\fbclient.dll",
                                "C:fbclient", "lib\\fb.so"})
        EXPECT_EQ(bibliotecaCliente(programa, windows), padrao) << windows;
    // Surrounding blanks are trimmed, and an absolute path is kept exactly as written.
    EXPECT_EQ(bibliotecaCliente(programa, " libfbclient.so "), "libfbclient.so");
    EXPECT_EQ(bibliotecaCliente(programa, "/opt/firebird/lib/libfbclient.so"), "/opt/firebird/lib/libfbclient.so");
    // A relative path that has a slash is taken under the program folder, with the folder
    // prepended.
    EXPECT_EQ(bibliotecaCliente(programa, "lib/libfbclient.so"), programa + "lib/libfbclient.so");
    // A bare name lying in the program folder is taken from there.
    write(programa, padrao, "");
    // Once both files exist in the program folder, a Windows name maps to the default file there,
    // and a bare name resolves to its copy in the folder.
    write(programa, "libfbclient.so", "");
    EXPECT_EQ(bibliotecaCliente(programa, "FBCLIENT.DLL"), programa + padrao);
    EXPECT_EQ(bibliotecaCliente(programa, "libfbclient.so"), programa + "libfbclient.so");
}

TEST_F(ConexaoConfig, CredentialsDefaultsSettingsAndEnvironment) {
    // With no settings written, the built-in defaults are returned.
    CredenciaisBD c = lerCredenciaisBD(lerTavoIni(programa));
    EXPECT_EQ(c.usuario, "PBLMKGF4");
    EXPECT_EQ(c.senha, "vlxr");
    writeTavoIni("UsuarioBD=APP\r\nSenhaBD=segredo\r\n");
    c = lerCredenciaisBD(lerTavoIni(programa));
    EXPECT_EQ(c.usuario, "APP");
    EXPECT_EQ(c.senha, "segredo");
    // ISC_USER and ISC_PASSWORD outrank the settings file.
    env.set("ISC_USER", "ENVUSER");
    env.set("ISC_PASSWORD", "envpw");
    c = lerCredenciaisBD(lerTavoIni(programa));
    EXPECT_EQ(c.usuario, "ENVUSER");
    EXPECT_EQ(c.senha, "envpw");
    // An empty ISC_PASSWORD counts as unset, so the password from the file comes back.
    env.set("ISC_PASSWORD", "");
    EXPECT_EQ(lerCredenciaisBD(lerTavoIni(programa)).senha, "segredo");
}

TEST_F(ConexaoConfig, GetEnvVarValue) {
    env.set("TCE_TEST_VAR", "valor");
    EXPECT_EQ(GetEnvVarValue("TCE_TEST_VAR"), "valor");
    // Once unset, the variable reads as an empty string rather than failing.
    env.unset("TCE_TEST_VAR");
    EXPECT_EQ(GetEnvVarValue("TCE_TEST_VAR"), "");
}

} // namespace
} // namespace tce
