#pragma once
#include <functional>
#include <memory>
#include <string>

#include <QWidget>

#include "engine/janela/ControladorIncorporacao.h"
#include "engine/janela/FormularioIncorporacao.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace tce {

class DMIcones;
class WaitCursor;
class DMIncorporacao;
class FilaDaJanela;
class InterfaceUsuarioQt;
class RotinasIncorporacao;

// The main window: the user chooses the month, the entity, the kind of incorporation and the
// remittance ZIP, and starts an incorporation or the undo of a month. Its logic lives in
// ControladorIncorporacao; the window binds its widgets to it.
class TFrmIncorporacao : public QWidget, public FormularioIncorporacao {
    Q_OBJECT
public:
    // `fila` is the window's thread, through which the engine's interface passes a run's dialogs.
    TFrmIncorporacao(DMIncorporacao& dm, RotinasIncorporacao& rotinas, InterfaceUsuarioQt& ui, FilaDaJanela& fila,
                     const DMIcones& icones, std::function<std::string()> pastaDadosDoAno,
                     QWidget* parent = nullptr);
    // A run still going is asked to stop; the window handles its events until it has ended.
    ~TFrmIncorporacao() override;

    ControladorIncorporacao& controlador() { return controlador_; }
    // The system asks the program to end (SinaisDoSistema): the window closes as "Fechar" would,
    // with nobody left to answer it. No dialog is shown from now on (CaixaDeMensagem::SemDialogos:
    // a question is answered "Não"). A run going is stopped and undone as "Cancelar" does; an undo,
    // an apportionment (they have no cancel) and the start's work are let finish; then the window
    // closes, and the program ends with its connections closed.
    void Encerrar();
    // The program file's four-part version.
    static QString GetBuildInfo();

    // ---- FormularioIncorporacao ----
    int indiceSelecionado(ListaEscolha lista) const override;
    std::string textoLista(ListaEscolha lista) const override;
    std::string textoZIP() const override;
    void definirTextoZIP(const std::string& caminho) override;
    bool aberturaPelo13Marcada() const override;
    void preencherLista(ListaEscolha lista, const std::vector<std::string>& itens) override;
    void limparSelecao(ListaEscolha lista) override;
    void focarEAbrirLista(ListaEscolha lista) override;
    void focarMes() override;
    bool botaoZIPHabilitado() const override;
    void focarBotaoZIP() override;
    std::optional<std::string> escolherArquivoZIP(const std::string& pastaSemZIP) override;
    void configurarAberturaPelo13(bool visivel, const std::string& legenda) override;
    void habilitarDesincorporar(bool habilitado) override;
    void mostrarAba(AbaIncorporacao aba) override;
    void definirLOG(const std::vector<std::string>& linhas) override;
    void definirEmExecucao(bool emExecucao) override;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* CriarBanner(const DMIcones& icones);
    QWidget* CriarAbaIncorporacao();
    QWidget* CriarAbaLOG();
    QWidget* CriarPainelBotoes(const DMIcones& icones);
    QPushButton* CriarBotao(const QString& nome, const QString& legenda, const QIcon& imagem);
    void DefinirOrdemDeTabulacao();
    void LigarSinais();
    QComboBox* Lista(ListaEscolha lista) const;
    void FormShow();

    InterfaceUsuarioQt& ui_;
    std::unique_ptr<WaitCursor> waitCursor_;
    ControladorIncorporacao controlador_;
    bool mostrada_ = false;
    bool encerrando_ = false; // Encerrar: the window closes when the work beside it ends
    bool desincorporarHabilitado_ = false;

    QTabWidget* pgIncorporacao_ = nullptr;
    QWidget* tabIncorporacao_ = nullptr;
    QWidget* tabLOG_ = nullptr;
    QComboBox* cbMes_ = nullptr;
    QComboBox* cbEntidade_ = nullptr;
    QComboBox* cbTipoIncorporacao_ = nullptr;
    QLineEdit* edtZIP_ = nullptr;
    QPushButton* btnZIP_ = nullptr;
    QCheckBox* chkAberturaPelo13_ = nullptr;
    QLabel* lbInfo_ = nullptr;
    QProgressBar* pbInc_ = nullptr;
    QLabel* lbQtd_ = nullptr;
    QPlainTextEdit* memoLOG_ = nullptr;
    QPushButton* btnDesincorporar_ = nullptr;
    QPushButton* btnIncorporar_ = nullptr;
    QPushButton* btnCancelar_ = nullptr;
    QPushButton* btnFechar_ = nullptr;
};

} // namespace tce
