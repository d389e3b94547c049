/*
 * Carries the incorporation's shared state for the engine: an error list deduplicated ignoring
 * case, the progress label and bar mirrored in fields and forwarded to the UserInterface, the
 * cancel handshake (Cancelamento) and the end-of-run dialog. Every Info label text passes through
 * Cancelamento::SeORotuloEstaLivre, so a cancel answer is not drawn over, while the Qtd label is
 * always drawn. FimMostrado is shared by shared_ptr with the callback of a dialog shown without
 * waiting, so the window's thread and the undoing run's thread agree on which text the label ends
 * with. It also counts and loads text files and opens queries on the year connection.
 */
#include "engine/DMIncorporacao.h"

#include <algorithm>

#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

#include "common/CaixaAlta.h"
#include "common/ComSeparadorFinal.h"
#include "common/TrimText.h"
#include "db/Query.h"
#include "engine/DMBaseDados.h"
#include "engine/IncorporacaoCancelada.h"
#include "common/LinhasDoArquivo.h"
#include "engine/ModuloAno.h"

namespace tce {

namespace {

// Appended to the file errors of QuantidadeDeLinhas and CarregarArquivo when the file does not
// exist.
constexpr const char* DicaArquivo =
    "Verifique se o arquivo existe na pasta informada e as permissões de acesso da pasta e do arquivo. "
    "E execute o sistema como \"Administrador\"!";

// Sets the file name apart between \r line breaks.
std::string ArquivoEntreAspas(const std::string& arquivo) {
    return "\r\"" + arquivo + "\"" + "\r\r";
}

} // namespace

DMIncorporacao::DMIncorporacao(DMBaseDados& baseDados, UserInterface& ui) : baseDados_(baseDados), ui_(ui) {}

DMIncorporacao::~DMIncorporacao() = default;

// ---- Error list ----

void DMIncorporacao::LimparListaDeErros() {
    // Cleared together so the key set always matches the list.
    listaDeErros_.clear();
    listaDeErrosChaves_.clear();
}

void DMIncorporacao::LOG(const std::string& msg) {
    // Kept only when its upper-case form is new: "erro x" after "ERRO X" is dropped.
    if (listaDeErrosChaves_.insert(EmCaixaAlta(msg)).second)
        listaDeErros_.push_back(msg);
}

void DMIncorporacao::AdicionarErro(const std::string& msg) {
    // Always appended, duplicates included, yet its key is recorded so a later LOG of the same
    // text is dropped.
    listaDeErrosChaves_.insert(EmCaixaAlta(msg));
    listaDeErros_.push_back(msg);
}

// ---- Messages and progress ----

void DMIncorporacao::DispararMsg(const std::string& texto, TipoIconeMsg tipo) {
    ui_.showMessage(texto, tipo);
}

// Shared with the window's thread, which closes the dialog while the run's thread undoes.
struct DMIncorporacao::FimMostrado {
    // Guards fechado and desfeito, which the dialog's callback and DesfazerConcluido each set from
    // a different thread.
    std::mutex mutex;
    std::string texto;
    bool fechado = false;
    bool desfeito = false;
};

// Whatever the run showed last, the end is what stands behind its dialog.
void DMIncorporacao::DispararFim(const std::string& texto, TipoIconeMsg tipo) {
    // Read before AguardarFimMostrado drops the record: an end already shown by
    // MostrarFimAntesDeDesfazer is only waited for, not shown twice.
    const bool jaMostrado = fimMostrado_ && fimMostrado_->texto == texto;
    AguardarFimMostrado();
    if (jaMostrado)
        return;
    MostrarFimNoRotulo(texto);
    DispararMsg(texto, tipo);
}

void DMIncorporacao::MostrarFimNoRotulo(const std::string& texto) {
    // Ends the cancel handshake and frees the label, so the end's text is drawn even over a cancel
    // answer.
    cancelamento_.Encerrar();
    cancelamentoPendente_ = false;
    // Only the first line goes to the label: for "A\rB" it is "A"; with no line break
    // find_first_of gives npos and the whole text is kept.
    const std::string primeiraLinha = texto.substr(0, texto.find_first_of("\r\n"));
    if (infoAtual_ != primeiraLinha)
        AtualizaLabel(ProgressLabel::Info, primeiraLinha);
    if (!qtdAtual_.empty())
        AtualizaLabel(ProgressLabel::Qtd, "");
}

void DMIncorporacao::MostrarFimAntesDeDesfazer(const std::string& texto, const std::string& textoDesfazendo) {
    // An earlier non-waiting dialog is dealt with before a new one is recorded.
    AguardarFimMostrado();
    MostrarFimNoRotulo(texto);
    // The callback holds its own reference, so the state outlives fimMostrado_ being reset.
    auto fim = std::make_shared<FimMostrado>();
    fim->texto = texto;
    fimMostrado_ = fim;
    ui_.showMessageWithoutWaiting(texto, TipoIconeMsg::Information, [this, fim, textoDesfazendo] {
        const std::lock_guard trava(fim->mutex);
        fim->fechado = true;
        // Closed while the undo still runs: the label then says it is undoing, written directly
        // and bypassing the cancel check.
        if (!fim->desfeito)
            ui_.setLabel(ProgressLabel::Info, textoDesfazendo);
    });
}

void DMIncorporacao::DesfazerConcluido() {
    // Nothing to restore when no dialog was shown without waiting.
    if (!fimMostrado_)
        return;
    const std::lock_guard trava(fimMostrado_->mutex);
    fimMostrado_->desfeito = true;
    // When the dialog closed first, its callback drew the undoing text, and this puts back the
    // run's last text; otherwise the callback sees desfeito and draws nothing.
    if (fimMostrado_->fechado)
        ui_.setLabel(ProgressLabel::Info, infoAtual_);
}

void DMIncorporacao::AguardarFimMostrado() {
    if (!fimMostrado_)
        return;
    // Called only while such a dialog is recorded; the record is dropped afterwards.
    ui_.waitForOpenMessage();
    fimMostrado_.reset();
}

void DMIncorporacao::AtualizaLabel(ProgressLabel label, const std::string& texto) {
    // The count is never held back by a cancel answer.
    if (label == ProgressLabel::Qtd) {
        qtdAtual_ = texto;
        ui_.setLabel(label, texto);
        return;
    }
    // infoAtual_ changes only when the text is actually drawn, so it mirrors the label.
    cancelamento_.SeORotuloEstaLivre([&] {
        infoAtual_ = texto;
        ui_.setLabel(label, texto);
    });
}

void DMIncorporacao::AtualizaMaxBarra(int vlrMax) {
    barraMax_ = vlrMax;
    ui_.setProgressMaximum(vlrMax);
    // A smaller maximum pulls the position down with it: position 80 with a new maximum of 50
    // becomes 50.
    if (barraPosition_ > barraMax_) {
        barraPosition_ = barraMax_;
        ui_.setProgressPosition(barraPosition_);
    }
}

void DMIncorporacao::AtualizaPositionBarra() {
    // Steps stop at the maximum rather than running past it.
    if (barraPosition_ >= barraMax_)
        return;
    ++barraPosition_;
    ui_.setProgressPosition(barraPosition_);
}

void DMIncorporacao::DefinePosicaoBarra(int posicao) {
    // With the busy bar's maximum of 0, any position becomes 0.
    barraPosition_ = std::clamp(posicao, 0, barraMax_);
    ui_.setProgressPosition(barraPosition_);
}

void DMIncorporacao::ResetaProgresso(int maxBarra) {
    AtualizaLabel(ProgressLabel::Info, "");
    ResetaContagem(maxBarra);
}

void DMIncorporacao::ResetaContagem(int maxBarra) {
    barraPosition_ = 0;
    ui_.setProgressPosition(0);
    // A count of 0 or less gives a bar of 100 and an empty count; 250 gives "0 de 250".
    AtualizaMaxBarra(maxBarra > 0 ? maxBarra : 100);
    AtualizaLabel(ProgressLabel::Qtd, maxBarra > 0 ? "0 de " + std::to_string(maxBarra) : "");
}

// Held back while "Cancelando a incorporação..." shows: the run has not stopped yet (the month may
// still be undone).
void DMIncorporacao::MostrarCancelamento() {
    // The flag is set when an answer held the label, so EncerrarCancelamento draws the text once
    // the label is free.
    cancelamentoPendente_ = !cancelamento_.SeORotuloEstaLivre([this] {
        infoAtual_ = TextoIncorporacaoCancelada;
        ui_.setLabel(ProgressLabel::Info, TextoIncorporacaoCancelada);
    });
}

// A text held back by an earlier run that ended in an error is not drawn at a later run's end.
void DMIncorporacao::EncerrarCancelamento() {
    // Encerrar runs first so the label is free when the held-back text is drawn; exchange clears
    // the pending flag in every case.
    const bool cancelada = !cancelamento_.Encerrar();
    if (std::exchange(cancelamentoPendente_, false) && cancelada)
        MostrarCancelamento();
}

// The count goes first: a busy bar never shows beside one.
void DMIncorporacao::BarraOcupada() {
    if (!qtdAtual_.empty())
        AtualizaLabel(ProgressLabel::Qtd, "");
    // A maximum of 0 is what makes the bar busy; the position is zeroed before the maximum
    // changes.
    barraPosition_ = 0;
    AtualizaMaxBarra(0);
    ui_.setProgressPosition(0);
}

BarraOcupadaDurante::BarraOcupadaDurante(DMIncorporacao& dm) : dm_(dm) { dm_.BarraOcupada(); }

BarraOcupadaDurante::~BarraOcupadaDurante() {
    // Leaves a normal bar of 100 at its start.
    dm_.AtualizaMaxBarra(100);
    dm_.DefinePosicaoBarra(0);
}

// The labels and bar as they stood before the step, restored by the destructor.
EtapaOcupada::EtapaOcupada(DMIncorporacao& dm, const std::string& texto)
    : dm_(dm), texto_(texto), info_(dm.InfoAtual()), qtd_(dm.QtdAtual()), maximo_(dm.BarraMax()),
      posicao_(dm.BarraPostion()) {
    dm_.BarraOcupada();
    dm_.AtualizaLabel(ProgressLabel::Info, texto);
}

// A label that said something else meanwhile (the run cancelled) keeps it.
EtapaOcupada::~EtapaOcupada() {
    if (dm_.InfoAtual() == texto_)
        dm_.AtualizaLabel(ProgressLabel::Info, info_);
    dm_.AtualizaMaxBarra(maximo_);
    dm_.DefinePosicaoBarra(posicao_);
    // The count is put back only if the step changed it.
    if (dm_.QtdAtual() != qtd_)
        dm_.AtualizaLabel(ProgressLabel::Qtd, qtd_);
}

void DMIncorporacao::MostrarContagem(int feitas, int total) {
    // The maximum is only touched when it differs: 3 of 10 sets maximum 10, position 3 and "3 de
    // 10".
    if (total != barraMax_)
        AtualizaMaxBarra(total);
    DefinePosicaoBarra(feitas);
    AtualizaLabel(ProgressLabel::Qtd, std::to_string(feitas) + " de " + std::to_string(total));
}

void DMIncorporacao::PedirCancelamento() {
    // Both texts go straight to setLabel: by then Pedir has already marked the label as answered.
    cancelamento_.Pedir([this] { ui_.setLabel(ProgressLabel::Info, TextoCancelandoIncorporacao); },
                        [this] { MostrarMesJaGravado(); });
}

void DMIncorporacao::MesGravado() {
    // Called by the run after the month's commit is done.
    cancelamento_.MesGravado([this] { MostrarMesJaGravado(); });
}

// The answer to a cancel that came too late: nothing is stopped, the month is written.
void DMIncorporacao::MostrarMesJaGravado() { ui_.setLabel(ProgressLabel::Info, TextoMesJaGravado); }

void DMIncorporacao::TestarCancelamento() const {
    // The flag is only read here; clearing it belongs to the window.
    if (CancelarInc)
        throw IncorporacaoCancelada{};
}

// ---- Lists of the main window ----

std::vector<std::string> DMIncorporacao::CarregarEntidades() {
    // Each row is listed as "EMPRESA - NOME", the form PegaCodigoEntidade takes apart.
    db::Query qTabEmpresa(baseDados_.ConexaoTAVO());
    qTabEmpresa.open("SELECT * FROM TABEMPRESA");
    std::vector<std::string> itens;
    for (qTabEmpresa.first(); !qTabEmpresa.eof(); qTabEmpresa.next())
        itens.push_back(qTabEmpresa.field("EMPRESA").asText() + " - " + qTabEmpresa.field("NOME").asText());
    return itens;
}

std::vector<std::string> DMIncorporacao::CarregarTipoIncorporacao(int exercicio) const {
    // A year with no module gives an empty list.
    const ModuloAno* modulo = ModuloDoAno(exercicio);
    return modulo ? modulo->PreencherTiposIncorporacao() : std::vector<std::string>{};
}

std::string DMIncorporacao::PegaCodigoEntidade(std::string_view cbEntidadeText) {
    // The code is the trimmed text before the first dash: "12 - Prefeitura" gives "12"; no dash
    // gives an empty string.
    const auto traco = cbEntidadeText.find('-');
    if (traco == std::string_view::npos)
        return {};
    return trimText(cbEntidadeText.substr(0, traco));
}

// ---- Text files ----

int DMIncorporacao::QuantidadeDeLinhas(const std::string& arquivo) {
    // -1 means the count failed, after an error dialog; a valid file gives its line count.
    if (!ArquivoExiste(arquivo)) {
        DispararMsg("Não foi possível verificar a quantidade de linhas do arquivo: " + ArquivoEntreAspas(arquivo) +
                        DicaArquivo,
                    TipoIconeMsg::Error);
        return -1;
    }
    try {
        return static_cast<int>(LinhasDoArquivo(arquivo).size());
    } catch (const std::exception& erro) {
        DispararMsg("Falha tentar obter a quantidade de linhas do arquivo: " + ArquivoEntreAspas(arquivo) +
                        "O seguinte erro ocorreu: " + erro.what(),
                    TipoIconeMsg::Error);
        return -1;
    }
}

std::optional<std::vector<std::string>> DMIncorporacao::CarregarArquivo(const std::string& arquivoCSV,
                                                                        const std::function<void()>& aCadaPasso) {
    // Callers tell failure from an empty file by nullopt, shown after its error dialog.
    if (!ArquivoExiste(arquivoCSV)) {
        DispararMsg("Não foi possível carregar as informações do arquivo: " + ArquivoEntreAspas(arquivoCSV) +
                        DicaArquivo,
                    TipoIconeMsg::Error);
        return std::nullopt;
    }
    try {
        return LinhasDoArquivo(arquivoCSV, aCadaPasso);
    } catch (const std::exception& erro) {
        // Loaded whole or not at all: nothing of a file that failed half-way is imported.
        DispararMsg("Falha ao tentar carregar as informações do arquivo: " + ArquivoEntreAspas(arquivoCSV) +
                        "O seguinte erro ocorreu: " + erro.what(),
                    TipoIconeMsg::Error);
        return std::nullopt;
    }
}

std::string DMIncorporacao::PathApp() {
    std::error_code erro;
    // The folder of the running executable via /proc/self/exe; when that link cannot be read the
    // current folder "./" is used.
    auto programa = std::filesystem::read_symlink("/proc/self/exe", erro);
    if (erro)
        return "./";
    // Returned with a trailing separator so file names can be appended directly.
    return ComSeparadorFinal(programa.parent_path().string());
}

// ---- Database ----

db::Query& DMIncorporacao::AbrirCadcli() {
    // ConexaoTAVO may reconnect and raise the generation, so the generation is compared after it.
    auto& conexao = baseDados_.ConexaoTAVO();
    // The connection is made anew after the schema patch: the query keeps to the live one.
    if (!qCadcli_ || qCadcliGeracao_ != baseDados_.geracaoTAVO()) {
        qCadcli_ = std::make_unique<db::Query>(conexao);
        qCadcliGeracao_ = baseDados_.geracaoTAVO();
    }
    // Closed and reopened on each call, so the caller always gets CADCLI fresh from its first row.
    qCadcli_->close();
    qCadcli_->open("SELECT * FROM CADCLI");
    return *qCadcli_;
}

} // namespace tce
