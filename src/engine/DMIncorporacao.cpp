#include "engine/DMIncorporacao.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "common/TextDecoding.h"
#include "common/TrimText.h"
#include "db/Query.h"
#include "engine/DMBaseDados.h"
#include "engine/ModuloAno.h"
#include "engine/CaixaAlta.h"

namespace tce {

const std::array<std::string, 13> DMIncorporacao::Meses = {
    "Janeiro", "Fevereiro", "Março",    "Abril",    "Maio",     "Junho",            "Julho",
    "Agosto",  "Setembro",  "Outubro",  "Novembro", "Dezembro", "13 - Encerramento"};

namespace {

constexpr const char* DicaArquivo =
    "Verifique se o arquivo existe na pasta informada e as permissões de acesso da pasta e do arquivo. "
    "E execute o sistema como \"Administrador\"!";

std::string ArquivoEntreAspas(const std::string& arquivo) {
    return "\r\"" + arquivo + "\"" + "\r\r";
}

// Reads the whole file; throws with the system's reason when it cannot, so a read error never
// passes for the end of the file.
std::string LerBytes(const std::string& arquivo) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(arquivo.c_str(), "rb"), std::fclose);
    if (!in)
        throw std::runtime_error(std::strerror(errno));
    std::string bytes;
    char bloco[1 << 16];
    std::size_t lidos = 0;
    while ((lidos = std::fread(bloco, 1, sizeof bloco, in.get())) > 0)
        bytes.append(bloco, lidos);
    if (std::ferror(in.get()))
        throw std::runtime_error(std::strerror(errno));
    return bytes;
}

// Splits at CR LF, LF or CR; a last line without a line break still counts.
std::vector<std::string> DividirLinhas(const std::string& texto) {
    std::vector<std::string> linhas;
    std::size_t inicio = 0;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] != '\r' && texto[i] != '\n')
            continue;
        linhas.push_back(texto.substr(inicio, i - inicio));
        if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n')
            ++i;
        inicio = i + 1;
    }
    if (inicio < texto.size())
        linhas.push_back(texto.substr(inicio));
    return linhas;
}

// The file's lines: a byte-order mark selects its Unicode encoding, else Windows-1252.
std::vector<std::string> CarregarLinhas(const std::string& arquivo) {
    return DividirLinhas(decodeTextBytes(LerBytes(arquivo)));
}

bool ArquivoExiste(const std::string& arquivo) {
    std::error_code erro;
    return std::filesystem::is_regular_file(arquivo, erro);
}

} // namespace

DMIncorporacao::DMIncorporacao(DMBaseDados& baseDados, UserInterface& ui) : baseDados_(baseDados), ui_(ui) {}

DMIncorporacao::~DMIncorporacao() = default;

// ---- Error list ----

void DMIncorporacao::LimparListaDeErros() {
    listaDeErros_.clear();
    listaDeErrosChaves_.clear();
}

void DMIncorporacao::LOG(const std::string& msg) {
    if (listaDeErrosChaves_.insert(EmCaixaAlta(msg)).second)
        listaDeErros_.push_back(msg);
}

void DMIncorporacao::AdicionarErro(const std::string& msg) {
    listaDeErrosChaves_.insert(EmCaixaAlta(msg));
    listaDeErros_.push_back(msg);
}

// ---- Messages and progress ----

void DMIncorporacao::DispararMsg(const std::string& texto, TipoIconeMsg tipo) {
    ui_.showMessage(texto, tipo);
}

bool DMIncorporacao::Perguntar(const std::string& texto, TipoIconeMsg tipo) {
    return ui_.askYesNo(texto, tipo);
}

void DMIncorporacao::AtualizaLabel(ProgressLabel label, const std::string& texto) {
    ui_.setLabel(label, texto);
}

void DMIncorporacao::AtualizaMaxBarra(int vlrMax) {
    barraMax_ = vlrMax;
    ui_.setProgressMaximum(vlrMax);
    if (barraPosition_ > barraMax_) {
        barraPosition_ = barraMax_;
        ui_.setProgressPosition(barraPosition_);
    }
}

void DMIncorporacao::AtualizaPositionBarra() {
    if (barraPosition_ >= barraMax_)
        return;
    ++barraPosition_;
    ui_.setProgressPosition(barraPosition_);
}

void DMIncorporacao::ResetaProgresso(int maxBarra) {
    barraPosition_ = 0;
    ui_.setProgressPosition(0);
    if (maxBarra > 0) {
        AtualizaMaxBarra(maxBarra);
        AtualizaLabel(ProgressLabel::Info, "");
        AtualizaLabel(ProgressLabel::Qtd, "0 de " + std::to_string(maxBarra));
    } else {
        AtualizaMaxBarra(100);
        AtualizaLabel(ProgressLabel::Info, "");
        AtualizaLabel(ProgressLabel::Qtd, "");
    }
}

void DMIncorporacao::ProcessarEventos() {
    ui_.processEvents();
}

// ---- Lists of the main window ----

std::vector<std::string> DMIncorporacao::CarregarEntidades() {
    db::Query qTabEmpresa(conexaoTAVO());
    qTabEmpresa.open("SELECT * FROM TABEMPRESA");
    std::vector<std::string> itens;
    for (qTabEmpresa.first(); !qTabEmpresa.eof(); qTabEmpresa.next())
        itens.push_back(qTabEmpresa.field("EMPRESA").asText() + " - " + qTabEmpresa.field("NOME").asText());
    return itens;
}

std::vector<std::string> DMIncorporacao::CarregarTipoIncorporacao(int exercicio) const {
    const ModuloAno* modulo = ModuloDoAno(exercicio);
    return modulo ? modulo->PreencherTiposIncorporacao() : std::vector<std::string>{};
}

std::string DMIncorporacao::PegaCodigoEntidade(std::string_view cbEntidadeText) {
    const auto traco = cbEntidadeText.find('-');
    if (traco == std::string_view::npos)
        return {};
    return trimText(cbEntidadeText.substr(0, traco));
}

// ---- Text files ----

int DMIncorporacao::QuantidadeDeLinhas(const std::string& arquivo) {
    if (!ArquivoExiste(arquivo)) {
        DispararMsg("Não foi possível verificar a quantidade de linhas do arquivo: " + ArquivoEntreAspas(arquivo) +
                        DicaArquivo,
                    TipoIconeMsg::Error);
        return -1;
    }
    try {
        return static_cast<int>(CarregarLinhas(arquivo).size());
    } catch (const std::exception& erro) {
        DispararMsg("Falha tentar obter a quantidade de linhas do arquivo: " + ArquivoEntreAspas(arquivo) +
                        "O seguinte erro ocorreu: " + erro.what(),
                    TipoIconeMsg::Error);
        return -1;
    }
}

std::vector<std::string> DMIncorporacao::CsvToStringList(const std::string& arquivoCSV) {
    if (!ArquivoExiste(arquivoCSV)) {
        DispararMsg("Não foi possível carregar as informações do arquivo: " + ArquivoEntreAspas(arquivoCSV) +
                        DicaArquivo,
                    TipoIconeMsg::Error);
        return {};
    }
    try {
        return CarregarLinhas(arquivoCSV);
    } catch (const std::exception& erro) {
        // Loaded whole or not at all: nothing of a file that failed half-way is imported.
        DispararMsg("Falha ao tentar carregar as informações do arquivo: " + ArquivoEntreAspas(arquivoCSV) +
                        "O seguinte erro ocorreu: " + erro.what(),
                    TipoIconeMsg::Error);
        return {};
    }
}

std::string DMIncorporacao::PathApp() {
    std::error_code erro;
    auto programa = std::filesystem::read_symlink("/proc/self/exe", erro);
    if (erro)
        return "./";
    auto pasta = programa.parent_path().string();
    if (pasta.empty() || pasta.back() != '/')
        pasta += '/';
    return pasta;
}

// ---- Database ----

db::Attachment& DMIncorporacao::conexaoTAVO() {
    return baseDados_.ConexaoTAVO();
}

db::Query& DMIncorporacao::AbrirCadcli() {
    auto& conexao = conexaoTAVO();
    // The connection is made anew after the schema patch: the query keeps to the live one.
    if (!qCadcli_ || qCadcliGeracao_ != baseDados_.geracaoTAVO()) {
        qCadcli_ = std::make_unique<db::Query>(conexao);
        qCadcliGeracao_ = baseDados_.geracaoTAVO();
    }
    qCadcli_->close();
    qCadcli_->open("SELECT * FROM CADCLI");
    return *qCadcli_;
}

} // namespace tce
