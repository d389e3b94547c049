#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generator/ArquivosRemessa.h"
#include "generator/RegistroExecucao.h"
#include "generator/SementeExecucao.h"

// An execution remittance of one month as data: the records of its fifteen files and the rows of
// the product database they refer to; and how it is written.
namespace tce::test {

struct ArquivoExecucao {
    std::string nome; // "EMP.CSV"
    std::vector<RegistroExecucao> registros;
};

struct MesExecucao {
    // Fifteen empty files, in the driver's order.
    MesExecucao(int ano, int mes, int entidade = 1);

    int ano;
    int mes; // 1-13 (13: the year-end closing)
    int entidade;
    std::vector<ArquivoExecucao> arquivos;
    SementeExecucao semente;

    // Appends a record of the year's layout (example values) to the end of its file and returns it
    // for its values; throws std::out_of_range for a record type the year does not have.
    RegistroExecucao& adicionar(std::string_view arquivo, std::string_view tipo);

    // The file of that name; throws std::out_of_range for a name outside the fifteen.
    ArquivoExecucao& arquivo(std::string_view nome);
    const ArquivoExecucao& arquivo(std::string_view nome) const;
    // Number of records of a type in a file.
    int quantos(std::string_view arquivo, std::string_view tipo) const;
};

// How the files are written. By default every file is Windows-1252 with CR LF line ends, except
// one saved as UTF-8 with a byte-order mark and one with LF line ends only (both forms the
// workstation also reads); an empty name turns the variant off.
struct OpcoesEscritaExecucao {
    std::string arquivoUtf8ComBom = "EMP.CSV";
    std::string arquivoSomenteLf = "OPS.CSV";
};

// The format of one file under the options.
FormatoArquivo formatoDoArquivo(std::string_view nome, const OpcoesEscritaExecucao& opcoes = {});
// The lines of a file (UTF-8 text), one per record.
std::vector<std::string> linhasDoArquivo(const ArquivoExecucao& arquivo);
// The fifteen files (name, bytes), in the driver's order.
std::vector<std::pair<std::string, std::string>> bytesDaRemessa(const MesExecucao& mes,
                                                                 const OpcoesEscritaExecucao& opcoes = {});

// Writes the fifteen files straight into a folder, as an extracted remittance lies in the
// incorporation folder.
void escreverArquivosExecucao(const std::filesystem::path& pasta, const MesExecucao& mes,
                              const OpcoesEscritaExecucao& opcoes = {});

// The execution remittance ZIP's name: nomeZip with the prefix "AM" (monthly follow-up), so its
// digits carry the month and the year where the window's name rule reads them.
std::string nomeZipExecucao(int mes, int ano, std::string_view municipio = "12345", std::string_view orgao = "01");

// The remittance ZIP of the month in `pasta`, named by nomeZipExecucao; returns its path.
std::filesystem::path remessaExecucao(const std::filesystem::path& pasta, const MesExecucao& mes,
                                      const OpcoesEscritaExecucao& opcoes = {});

} // namespace tce::test
