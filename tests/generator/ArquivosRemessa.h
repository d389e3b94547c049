#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What every remittance generator shares: the bytes of a CSV file, the ZIP and its name.
namespace tce::test {

// How the lines of a CSV file become bytes. The remittance files are Windows-1252 with CR LF;
// the two other forms are what a workstation may also meet (a file saved as UTF-8 with its
// byte-order mark, a file with Unix line ends).
enum class CodificacaoArquivo { Windows1252, Utf8ComBom };
enum class FimDeLinha { CrLf, Lf };

struct FormatoArquivo {
    CodificacaoArquivo codificacao = CodificacaoArquivo::Windows1252;
    FimDeLinha fimDeLinha = FimDeLinha::CrLf;
};

// An amount as the files write it, from cents: decimal comma, two decimals, no thousands
// separator ("-1234,05").
std::string quantiaArquivo(long long centavos);

// The bytes of a file of these lines (UTF-8 text), each followed by the line end. In
// Windows-1252 a character the code page lacks becomes '?'.
std::string bytesDeLinhas(const std::vector<std::string>& linhas, FormatoArquivo formato = {});

// Writes the lines as bytesDeLinhas gives them (the file is replaced).
void escreverLinhas(const std::filesystem::path& arquivo, const std::vector<std::string>& linhas,
                    FormatoArquivo formato = {});
// Writes bytes to a file (replaced); throws std::runtime_error when it cannot.
void escreverBytes(const std::filesystem::path& arquivo, std::string_view bytes);

// The remittance ZIP's name: prefix + "_" + municipality + "_" + organ + "_" + month (two digits)
// + "_" + year + ".zip". With a prefix without digits, a five-digit municipality and a two-digit
// organ, the month is the 8th and 9th digit of the name and the year the 10th to 13th, as the
// window's name rule reads them.
std::string nomeZip(std::string_view prefixo, int mes, int ano, std::string_view municipio = "12345",
                    std::string_view orgao = "01");

// The trial balance's ZIP: nomeZip with the prefix "BALANCETE".
std::string nomeZipRemessa(int mes, int ano, std::string_view municipio = "12345", std::string_view orgao = "01");

// Packs files (name inside the ZIP, bytes) into `zip` (replaced when it exists).
void empacotarZip(const std::filesystem::path& zip, const std::vector<std::pair<std::string, std::string>>& arquivos);

// The entries of a ZIP (name, bytes), in the order stored.
std::vector<std::pair<std::string, std::string>> lerZip(const std::filesystem::path& zip);

} // namespace tce::test
