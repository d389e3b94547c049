/*
 * Resolves a short location code (B, D, TD, BKAD and others) into a database name or folder path
 * built from the [TAVO] keys of the program's configuration. lerValores reads the keys on every
 * call and fills in defaults; whether Servidor is set picks one of two code tables. The server
 * table composes server:path names and separate workstation folders, while the local table roots
 * everything at Caminho_Base_Dados. The first row whose code matches is used: it may set a
 * relative year, builds the text and may create its folder before returning. A code that matches
 * no other row lands on the catch-all row at the end of each table.
 */
#include "config/CaminhoDB.h"

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <span>
#include <system_error>

#include "common/CaixaAlta.h"
#include "common/ComSeparadorFinal.h"
#include "common/IntegerText.h"
#include "common/TrimText.h"
#include "config/TavoIni.h"

namespace tce {

namespace {

// The values the lookup works on, read from [TAVO] and derived from it.
struct Valores {
    // Raw keys plus defaults taken from others: DirTABDEF and DirFOTOS fall back to Dir, SerTB to
    // CamTAVO8, SerTABDEF to Ser.
    std::string ANO, Ser, SerTABDEF, SerFOTO, Cam, CamFOTO, SerTB, Dir, DirTABDEF, DirFOTOS;
    // Cam, Dir and DirTABDEF cut just after their TAVO_8 folder by cortaAposTavo8.
    std::string CamTAVO8, DirTAVO8, DirTAVO8_TABDEF;
    std::string Barra;    // server side
    std::string BarraDir; // workstation side
    std::string AnoAnt;   // year-relative codes only
};

// `base` + `barra` + name + `barra`, the first `barra` only when `base` does not end with it.
std::string joinFolder(const std::string& base, const std::string& barra, std::string_view name) {
    return ComSeparadorFinal(base, barra) + std::string(name) + barra;
}

// The upper-cased, trimmed extension of a path (from its last "." after the last separator).
std::string extensionOf(std::string_view path) {
    // The last of '.', '\\', '/' or ':' decides: when it is not a dot, any dot belongs to a folder
    // name, so "C:\\A.B\\DADOS" has no extension.
    const auto last = path.find_last_of(".\\/:");
    if (last == std::string_view::npos || path[last] != '.')
        return {};
    // Trimmed and upper-cased, so ".fdb " still counts as ".FDB".
    return EmCaixaAlta(trimView(path.substr(last)));
}

// The photo database: CamFOTO itself when it names an .FDB, else the file in its FOTOS folder.
std::string fotoDatabase(const Valores& v) {
    if (extensionOf(v.CamFOTO) == ".FDB")
        return v.CamFOTO;
    // Otherwise CamFOTO is used as a folder prefix, with no separator added before FOTOS.
    return v.CamFOTO + "FOTOS" + v.Barra + "TAVOFOTOS.FDB";
}

Valores lerValores(const std::string& pastaPrograma, bool& servidor) {
    const IniFile ini = lerTavoIni(pastaPrograma);
    // A missing key reads as empty text.
    auto key = [&](const char* name) { return ini.read(SecaoTavo, name, ""); };
    Valores v;
    v.ANO = key("Ano");
    v.Ser = key("Servidor");
    v.SerFOTO = key("ServidorFOTOS");
    v.SerTABDEF = key("ServidorTABDEF");
    // SO_Servidor defaults to WINDOWS; only the exact text LINUX changes the server separator.
    const std::string soServidor = ini.read(SecaoTavo, "SO_Servidor", "WINDOWS");
    v.Cam = key("Caminho_Base_Dados");
    v.CamFOTO = key("Caminho_Base_Fotos");
    v.Dir = key("Diretorio_Servidor");
    v.SerTB = key("Caminho_Base_Dados_TABDEF");
    v.DirTABDEF = key("Diretorio_Servidor_TABDEF");
    v.DirFOTOS = key("Diretorio_Servidor_FOTOS");

    // A key of blanks only also falls back to Dir, while SerTB and SerTABDEF below fall back only
    // when truly empty.
    if (trimView(v.DirTABDEF).empty()) v.DirTABDEF = v.Dir;
    if (trimView(v.DirFOTOS).empty()) v.DirFOTOS = v.Dir;
    // CamTAVO8 has to exist before SerTB's fallback copies it.
    v.CamTAVO8 = cortaAposTavo8(v.Cam);
    if (v.SerTB.empty()) v.SerTB = v.CamTAVO8;
    if (v.SerTABDEF.empty()) v.SerTABDEF = v.Ser;
    v.DirTAVO8 = cortaAposTavo8(v.Dir);
    v.DirTAVO8_TABDEF = cortaAposTavo8(v.DirTABDEF);

    // A non-empty Servidor alone makes CaminhoDB use the server table.
    servidor = !v.Ser.empty();
    // A server on LINUX uses '/', any other server '\\', and a local setup '/'.
    v.Barra = servidor && soServidor == "LINUX" ? "/" : (servidor ? "\\" : "/");
    // Workstation folders always use '/'.
    v.BarraDir = "/";
    return v;
}

// ---- The tables of codes ----

enum class Compara { Inteiro, DoisPrimeiros, TresPrimeiros };
// How much of the folder to create: nothing, every missing level, or only the last level, whose
// parent must already exist.
enum class Garante { Nada, TodosNiveis, UmNivel };

// How a code gives AnoAnt: not at all; ANO - n for a numeric rest of the code (DA3), else ANO +
// `deslocamento` (DA, DS); or always ANO + `deslocamento` (B2A, BKA).
struct RegraAno {
    enum Tipo { Nenhuma, PeloResto, Fixa } tipo = Nenhuma;
    // Years added to ANO; negative means an earlier year.
    int deslocamento = 0;
};

using Compoe = std::string (*)(const Valores&);

struct Codigo {
    // The code to compare with; an empty one matches any code.
    std::string_view codigo;
    // How much of the requested code takes part in the comparison.
    Compara compara;
    RegraAno ano;
    // Builds the path from the values after AnoAnt has been set for this row.
    Compoe resultado;
    // Which creation rule garantePasta applies to the folder before the result is returned.
    Garante garante;
    Compoe pastaGarantida; // nullptr: the result
};

// No year rule: AnoAnt is left untouched.
constexpr RegraAno semAno{};
// Subtracts a numeric rest of the code when there is one, otherwise goes back one year.
constexpr RegraAno anoAnterior{RegraAno::PeloResto, -1};
// Subtracts a numeric rest of the code when there is one, otherwise goes forward one year.
constexpr RegraAno anoSeguinte{RegraAno::PeloResto, +1};
// Always ANO minus n, whatever follows in the code.
constexpr RegraAno anoMenos(int n) { return {RegraAno::Fixa, -n}; }

// Server variant (`Servidor` set).
std::string svD(const Valores& v) { return v.Dir + "ARQ" + v.ANO + v.BarraDir; }
std::string svDF(const Valores& v) { return v.DirFOTOS + "FOTOS" + v.BarraDir; }
// A server:path name with the server-side separator: Ser "srv", Cam "/dados/", ANO "2019" on LINUX
// give "srv:/dados/ARQ2019/".
std::string svB(const Valores& v) { return v.Ser + ":" + v.Cam + "ARQ" + v.ANO + v.Barra; }
std::string svBF(const Valores& v) { return v.SerFOTO + ":" + fotoDatabase(v); }
// Shared by DA and DS; they differ only in the AnoAnt set from their rule before this runs.
std::string svDAnt(const Valores& v) { return v.Dir + "ARQ" + v.AnoAnt + v.BarraDir; }
std::string svBAnt(const Valores& v) { return v.Ser + ":" + v.Cam + "ARQ" + v.AnoAnt + v.Barra; }
std::string svTD(const Valores& v) { return joinFolder(v.DirTAVO8_TABDEF, v.BarraDir, "TABDEF"); }
// The server name is put in front of SerTB before joining, so the separator check looks at the end
// of SerTB.
std::string svTB(const Valores& v) { return joinFolder(v.SerTABDEF + ":" + v.SerTB, v.Barra, "TABDEF"); }
std::string svBK(const Valores& v) { return v.Cam + "ARQ" + v.ANO + v.Barra; }
std::string svBKF(const Valores& v) { return fotoDatabase(v); }
std::string svBKA(const Valores& v) { return v.Cam + "ARQ" + v.AnoAnt + v.Barra; }
std::string svBKT(const Valores& v) { return v.Cam + "ARQ" + v.ANO + v.Barra + "TEMP" + v.Barra; }
std::string svBKAD(const Valores& v) { return v.Dir + "ARQ" + v.ANO + v.BarraDir + "BCK" + v.BarraDir; }
// BKAB builds its text from Cam with the workstation separator; its row creates the BKAD folder
// instead of this path.
std::string svBKAB(const Valores& v) { return v.Cam + "ARQ" + v.ANO + v.BarraDir + "BCK" + v.BarraDir; }
std::string svAP(const Valores& v) { return v.Dir; }
std::string svTPD(const Valores& v) { return v.Dir + "ARQ" + v.ANO + v.BarraDir + "TEMP" + v.BarraDir; }
std::string svTPB(const Valores& v) { return v.Cam + "ARQ" + v.ANO + v.BarraDir + "TEMP" + v.BarraDir; }
std::string svDE(const Valores& v) { return v.Dir + "ARQ" + v.ANO + v.BarraDir + "EXPORTA" + v.BarraDir; }
std::string svDI(const Valores& v) { return v.Dir + "ARQ" + v.ANO + v.BarraDir + "IMPORTA" + v.BarraDir; }
std::string svRTM(const Valores& v) { return v.Dir + "RTM" + v.BarraDir; }
std::string svEXE(const Valores& v) { return ComSeparadorFinal(v.DirTAVO8, v.BarraDir); }
// Result of the server catch-all row: an unknown code gives empty text.
std::string nenhum(const Valores&) { return {}; }

// The first match wins and the empty catch-all row must stay last. B2A to B4A compare three
// characters, so "B2A" is taken by its own row and not by BA, whose two-character check sees "B2".
// BKAB and TPB create the BKAD and TPD workstation folders rather than their own result.
constexpr std::array<Codigo, 27> CodigosServidor{{
    {"D", Compara::Inteiro, semAno, svD, Garante::Nada, nullptr},
    {"DF", Compara::Inteiro, semAno, svDF, Garante::Nada, nullptr},
    {"B", Compara::Inteiro, semAno, svB, Garante::Nada, nullptr},
    {"BF", Compara::Inteiro, semAno, svBF, Garante::Nada, nullptr},
    {"DA", Compara::DoisPrimeiros, anoAnterior, svDAnt, Garante::Nada, nullptr},
    {"DS", Compara::DoisPrimeiros, anoSeguinte, svDAnt, Garante::Nada, nullptr},
    {"BA", Compara::DoisPrimeiros, anoAnterior, svBAnt, Garante::Nada, nullptr},
    {"BS", Compara::DoisPrimeiros, anoSeguinte, svBAnt, Garante::Nada, nullptr},
    {"B2A", Compara::TresPrimeiros, anoMenos(2), svBAnt, Garante::Nada, nullptr},
    {"B3A", Compara::TresPrimeiros, anoMenos(3), svBAnt, Garante::Nada, nullptr},
    {"B4A", Compara::TresPrimeiros, anoMenos(4), svBAnt, Garante::Nada, nullptr},
    {"TD", Compara::Inteiro, semAno, svTD, Garante::TodosNiveis, nullptr},
    {"TB", Compara::Inteiro, semAno, svTB, Garante::Nada, nullptr},
    {"BK", Compara::Inteiro, semAno, svBK, Garante::Nada, nullptr},
    {"BKF", Compara::Inteiro, semAno, svBKF, Garante::Nada, nullptr},
    {"BKA", Compara::Inteiro, anoMenos(1), svBKA, Garante::Nada, nullptr},
    {"BKT", Compara::Inteiro, semAno, svBKT, Garante::Nada, nullptr},
    {"BKAD", Compara::Inteiro, semAno, svBKAD, Garante::TodosNiveis, nullptr},
    {"BKAB", Compara::Inteiro, semAno, svBKAB, Garante::TodosNiveis, svBKAD},
    {"AP", Compara::Inteiro, semAno, svAP, Garante::Nada, nullptr},
    {"TPD", Compara::Inteiro, semAno, svTPD, Garante::UmNivel, nullptr},
    {"TPB", Compara::Inteiro, semAno, svTPB, Garante::UmNivel, svTPD},
    {"DE", Compara::Inteiro, semAno, svDE, Garante::TodosNiveis, nullptr},
    {"DI", Compara::Inteiro, semAno, svDI, Garante::TodosNiveis, nullptr},
    {"RTM", Compara::Inteiro, semAno, svRTM, Garante::UmNivel, nullptr},
    {"EXE", Compara::Inteiro, semAno, svEXE, Garante::Nada, nullptr},
    {"", Compara::DoisPrimeiros, semAno, nenhum, Garante::Nada, nullptr}, // any other code
}};

// Local variant (`Servidor` empty): everything is on this machine, `Cam` is both roots.
std::string lcAno(const Valores& v) { return v.Cam + "ARQ" + v.ANO + v.Barra; }
// Also serves B2A to B4A locally; only AnoAnt changes.
std::string lcAnoAnt(const Valores& v) { return v.Cam + "ARQ" + v.AnoAnt + v.Barra; }
std::string lcAP(const Valores& v) { return v.Cam; }
// BKAD and BKAB resolve to the same backup folder locally.
std::string lcBCK(const Valores& v) { return v.Cam + "ARQ" + v.ANO + v.Barra + "BCK" + v.Barra; }
std::string lcTEMP(const Valores& v) { return v.Cam + "ARQ" + v.ANO + v.Barra + "TEMP" + v.Barra; }
std::string lcDE(const Valores& v) { return v.Cam + "ARQ" + v.ANO + v.Barra + "EXPORTA" + v.Barra; }
std::string lcDI(const Valores& v) { return v.Cam + "ARQ" + v.ANO + v.Barra + "IMPORTA" + v.Barra; }
std::string lcRTM(const Valores& v) { return v.Cam + "RTM" + v.Barra; }
std::string lcEXE(const Valores& v) { return ComSeparadorFinal(v.CamTAVO8, v.Barra); }
std::string lcTABDEF(const Valores& v) { return joinFolder(v.CamTAVO8, v.Barra, "TABDEF"); }

// Locally every code that is not listed, TD, TB, DS and BS among them, falls to the catch-all row
// and gives the TABDEF folder below CamTAVO8.
constexpr std::array<Codigo, 18> CodigosLocal{{
    {"B", Compara::Inteiro, semAno, lcAno, Garante::Nada, nullptr},
    {"D", Compara::Inteiro, semAno, lcAno, Garante::Nada, nullptr},
    {"BK", Compara::Inteiro, semAno, lcAno, Garante::Nada, nullptr},
    {"BA", Compara::DoisPrimeiros, anoAnterior, lcAnoAnt, Garante::Nada, nullptr},
    {"DA", Compara::DoisPrimeiros, anoAnterior, lcAnoAnt, Garante::Nada, nullptr},
    {"B2A", Compara::TresPrimeiros, anoMenos(2), lcAnoAnt, Garante::Nada, nullptr},
    {"B3A", Compara::TresPrimeiros, anoMenos(3), lcAnoAnt, Garante::Nada, nullptr},
    {"B4A", Compara::TresPrimeiros, anoMenos(4), lcAnoAnt, Garante::Nada, nullptr},
    {"AP", Compara::Inteiro, semAno, lcAP, Garante::Nada, nullptr},
    {"BKAD", Compara::Inteiro, semAno, lcBCK, Garante::TodosNiveis, nullptr},
    {"BKAB", Compara::Inteiro, semAno, lcBCK, Garante::TodosNiveis, nullptr},
    {"TPB", Compara::Inteiro, semAno, lcTEMP, Garante::UmNivel, nullptr},
    {"TPD", Compara::Inteiro, semAno, lcTEMP, Garante::UmNivel, nullptr},
    {"DE", Compara::Inteiro, semAno, lcDE, Garante::TodosNiveis, nullptr},
    {"DI", Compara::Inteiro, semAno, lcDI, Garante::TodosNiveis, nullptr},
    {"RTM", Compara::Inteiro, semAno, lcRTM, Garante::UmNivel, nullptr},
    {"EXE", Compara::Inteiro, semAno, lcEXE, Garante::Nada, nullptr},
    {"", Compara::DoisPrimeiros, semAno, lcTABDEF, Garante::Nada, nullptr}, // any other code
}};

// An empty row code matches anything, which makes the last row of each table a catch-all.
// Otherwise Compara picks whole-code or prefix equality; substr on a shorter code compares what is
// there, so "D" against a two-character "DA" is false.
bool combina(const Codigo& linha, std::string_view codigo) {
    if (linha.codigo.empty())
        return true;
    switch (linha.compara) {
    case Compara::Inteiro: return codigo == linha.codigo;
    case Compara::DoisPrimeiros: return codigo.substr(0, 2) == linha.codigo;
    case Compara::TresPrimeiros: return codigo.substr(0, 3) == linha.codigo;
    }
    return false;
}

// Fixa adds the offset to ANO; PeloResto subtracts the number after the first two characters when
// there is one, else adds the offset. With ANO 2019, "DA" gives 2018, "DS" 2020, "DA3" 2016, "DS3"
// also 2016 and "B2A" 2017. An ANO or rest that is not a whole number makes StrToInt throw
// ConversionError.
std::string calculaAnoAnt(const RegraAno& regra, std::string_view codigo, const std::string& ANO) {
    if (regra.tipo == RegraAno::Fixa)
        return std::to_string(StrToInt(ANO) + regra.deslocamento);
    const std::string_view resto = codigo.substr(2);
    if (!resto.empty())
        return std::to_string(StrToInt(ANO) - StrToInt(resto));
    return std::to_string(StrToInt(ANO) + regra.deslocamento);
}

// Creates the folder a row asks for; an existing directory is left as it is, and a failure throws
// DirectoryCreationError.
void garantePasta(const std::string& pasta, Garante garante) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // ec is not checked here: a path whose status cannot be read counts as not a directory, and
    // creation is attempted.
    if (garante == Garante::Nada || fs::is_directory(pasta, ec))
        return;
    if (garante == Garante::TodosNiveis) {
        fs::create_directories(pasta, ec);
        // Success is judged by looking again rather than by ec, so a folder made at the same
        // moment by another process still passes, while a file in the way throws.
        if (!fs::is_directory(pasta, ec))
            throw DirectoryCreationError(pasta);
        return;
    }
    // Made meanwhile by someone else is fine; a file of that name is not.
    if (::mkdir(pasta.c_str(), 0777) != 0 && !fs::is_directory(pasta, ec))
        throw DirectoryCreationError(pasta);
}

} // namespace

// Cuts a path just after the first TAVO_8, found without regard to case, even inside a longer name
// ("XTAVO_80" gives "XTAVO_8"). A Windows-style path gets the name written as TAVO_8 and a '/'
// path keeps its own case: "C:\\Prog\\tavo_8\\bin" gives "C:\\Prog\\TAVO_8", with no separator
// after it. A path without the name is returned whole.
std::string cortaAposTavo8(std::string_view texto) {
    static constexpr std::string_view Pasta = "TAVO_8";
    // Windows-style means no '/' at all, or at least one '\\'.
    const bool caminhoWindows = texto.find('/') == std::string_view::npos || texto.find('\\') != std::string_view::npos;
    for (std::size_t i = 0; i + Pasta.size() <= texto.size(); ++i) {
        if (EmCaixaAlta(texto.substr(i, Pasta.size())) == Pasta)
            return std::string(texto.substr(0, i)) + std::string(caminhoWindows ? Pasta : texto.substr(i, Pasta.size()));
    }
    return std::string(texto);
}

// Reads the configuration on every call; the code is upper-cased first, so "bk" and "BK" are the
// same.
std::string CaminhoDB(const std::string& pastaPrograma, std::string_view Tipo) {
    bool servidor = false;
    Valores v = lerValores(pastaPrograma, servidor);
    const std::string codigo = EmCaixaAlta(Tipo);
    const std::span<const Codigo> tabela = servidor ? std::span<const Codigo>(CodigosServidor)
                                                    : std::span<const Codigo>(CodigosLocal);
    for (const Codigo& linha : tabela) {
        if (!combina(linha, codigo))
            continue;
        if (linha.ano.tipo != RegraAno::Nenhuma)
            v.AnoAnt = calculaAnoAnt(linha.ano, codigo, v.ANO);
        const std::string resultado = linha.resultado(v);
        // The folder is made before returning, so a creation failure throws instead of giving a
        // path.
        garantePasta(linha.pastaGarantida ? linha.pastaGarantida(v) : resultado, linha.garante);
        return resultado;
    }
    // Not reached while each table ends with its catch-all row.
    return {};
}

} // namespace tce
