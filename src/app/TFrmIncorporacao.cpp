/*
 * Builds the main window's widgets in code and binds them to a ControladorIncorporacao that it
 * owns. For that controller the window is the FormularioIncorporacao it reads and drives. Button
 * clicks, changes to the type list and edtZIP's loss of focus reach the controller inside
 * TratamentoExcecoes::Protegido, so an error goes to the handler instead of out of the event loop.
 * The first show hands the progress controls to InterfaceUsuarioQt before the controller's
 * FormShow runs. Closing depends on the controller's podeFechar; Encerrar and the destructor stop
 * a run and wait for it to end.
 */
#include "TFrmIncorporacao.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "CaixaDeMensagem.h"
#include "DMIcones.h"
#include "DialogoArquivoZIP.h"
#include "InterfaceUsuarioQt.h"
#include "RotuloElidido.h"
#include "TratamentoExcecoes.h"
#include "WaitCursor.h"
#include "app/Version.h"
#include "engine/Mes.h"

namespace tce {

namespace {

// The client size the window is resized to once, at construction; the layouts below share it out.
constexpr int LarguraCliente = 548;
constexpr int AlturaCliente = 479;
// Fixed heights of the banner and the button panel; the tab area between them takes the rest.
constexpr int AlturaBanner = 65;
constexpr int AlturaPainelBotoes = 50;

// "01 - Janeiro" ... "13 - Encerramento": the engine's month names.
QStringList ItensMes() {
    QStringList itens;
    // Index i of the month list is Mes::DoIndice(i), so a selected index maps straight back to the
    // engine's month.
    for (int indice = 0; indice < static_cast<int>(Meses.size()); ++indice)
        itens << QString::fromStdString(Mes::DoIndice(indice)->itemDaLista());
    return itens;
}

QFont Fonte(int pixels, bool negrito = false) {
    QFont fonte;
    // Tahoma first, and DejaVu Sans where Tahoma is absent.
    fonte.setFamilies({"Tahoma", "DejaVu Sans"});
    fonte.setPixelSize(pixels);
    fonte.setBold(negrito);
    return fonte;
}

QLabel* Rotulo(const QString& texto, QWidget* pai, bool negrito) {
    auto* rotulo = new QLabel(texto, pai);
    rotulo->setFont(Fonte(13, negrito));
    return rotulo;
}

QComboBox* ListaSuspensa(const QString& nome, QWidget* pai) {
    auto* lista = new QComboBox(pai);
    lista->setObjectName(nome);
    lista->setEditable(false);
    return lista;
}

// toStdString yields UTF-8 bytes, the same encoding that QString::fromStdString reads back
// elsewhere in this file.
std::string Utf8(const QString& texto) { return texto.toStdString(); }

} // namespace

TFrmIncorporacao::TFrmIncorporacao(DMIncorporacao& dm, RotinasIncorporacao& rotinas, InterfaceUsuarioQt& ui,
                                   FilaDaJanela& fila, const DMIcones& icones,
                                   std::function<std::string()> pastaDadosDoAno, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      ui_(ui), controlador_(dm, *this, rotinas, fila, std::move(pastaDadosDoAno)) {
    setObjectName("FrmIncorporacao");
    setFont(Fonte(11));
    // FormCreate
    setWindowTitle("Versão : " + GetBuildInfo());

    // The tabs are built first because they fill most of the control pointers that the rest of the
    // constructor uses.
    pgIncorporacao_ = new QTabWidget(this);
    pgIncorporacao_->setObjectName("pgIncorporacao");
    pgIncorporacao_->addTab(CriarAbaIncorporacao(), "Incorporação");
    pgIncorporacao_->addTab(CriarAbaLOG(), "LOG");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CriarBanner(icones));
    auto* meio = new QVBoxLayout;
    meio->setContentsMargins(6, 6, 6, 0);
    meio->addWidget(pgIncorporacao_);
    // Stretch 1 means only the tab area grows when the window is resized; the banner and the
    // button panel keep their heights.
    layout->addLayout(meio, 1);
    layout->addWidget(CriarPainelBotoes(icones));

    // This needs every control, including the buttons, which exist only after CriarPainelBotoes.
    DefinirOrdemDeTabulacao();
    LigarSinais();
    // Built after the buttons because it takes btnCancelar_. definirEmExecucao and the dialogs of
    // InterfaceUsuarioQt use it, so it must exist before the first show.
    waitCursor_ = std::make_unique<WaitCursor>(this, btnCancelar_);
    // No widget signal reports focus loss, so the window filters edtZIP_'s events to catch it (see
    // eventFilter).
    edtZIP_->installEventFilter(this);

    resize(LarguraCliente, AlturaCliente);
    // Centred on the primary screen's available area; with no screen, the position is left to the
    // window system.
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

TFrmIncorporacao::~TFrmIncorporacao() {
    // There is nothing to wait for when no run is going.
    if (!controlador_.emExecucao())
        return;
    // Asks the run to stop as Cancelar does. The loop then blocks for events and handles them, so
    // the work's messages posted to this thread are processed and emExecucao can turn false before
    // the widgets go.
    controlador_.btnCancelarClick();
    while (controlador_.emExecucao())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QString TFrmIncorporacao::GetBuildInfo() {
    return QStringLiteral(TCE_VERSION_TEXT);
}

// ---- Building the window ----

QWidget* TFrmIncorporacao::CriarBanner(const DMIcones& icones) {
    auto* painel = new QFrame(this);
    painel->setObjectName("pnlBanner");
    painel->setFixedHeight(AlturaBanner);
    painel->setAutoFillBackground(true);
    QPalette cores = painel->palette();
    // setAutoFillBackground makes the frame paint this Window colour around the banner image.
    cores.setColor(QPalette::Window, QColor(0, 128, 128));
    painel->setPalette(cores);
    auto* imgBanner = new QLabel(painel);
    imgBanner->setObjectName("imgBanner");
    imgBanner->setPixmap(icones.Banner());
    // The label takes exactly the image's size, so the image is never stretched.
    imgBanner->setFixedSize(icones.Banner().size());
    auto* layout = new QHBoxLayout(painel);
    layout->setContentsMargins(8, 0, 0, 0);
    layout->addWidget(imgBanner, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addStretch(1);
    return painel;
}

QWidget* TFrmIncorporacao::CriarAbaIncorporacao() {
    tabIncorporacao_ = new QWidget;
    tabIncorporacao_->setObjectName("tabIncorporacao");
    auto* layout = new QVBoxLayout(tabIncorporacao_);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(3);

    cbMes_ = ListaSuspensa("cbMes", tabIncorporacao_);
    cbMes_->addItems(ItensMes());
    cbMes_->setMaxVisibleItems(20);
    cbMes_->setMinimumWidth(180);
    cbEntidade_ = ListaSuspensa("cbEntidade", tabIncorporacao_);
    // The entity and type lists start empty and are filled later through preencherLista.
    cbTipoIncorporacao_ = ListaSuspensa("cbTipoIncorporacao", tabIncorporacao_);

    layout->addWidget(Rotulo("Mês", tabIncorporacao_, true));
    auto* linhaMes = new QHBoxLayout;
    linhaMes->addWidget(cbMes_);
    linhaMes->addStretch(1);
    layout->addLayout(linhaMes);
    layout->addSpacing(4);
    layout->addWidget(Rotulo("Entidade", tabIncorporacao_, true));
    layout->addWidget(cbEntidade_);
    layout->addSpacing(4);
    layout->addWidget(Rotulo("Tipo incorporação", tabIncorporacao_, true));
    layout->addWidget(cbTipoIncorporacao_);
    layout->addSpacing(4);
    layout->addWidget(Rotulo("Informe o arquivo \".ZIP\" da remessa dos arquivos:", tabIncorporacao_, true));

    edtZIP_ = new QLineEdit(tabIncorporacao_);
    edtZIP_->setObjectName("edtZIP");
    btnZIP_ = new QPushButton("...", tabIncorporacao_);
    btnZIP_->setObjectName("btnZIP");
    btnZIP_->setFixedWidth(32);
    auto* linhaZIP = new QHBoxLayout;
    linhaZIP->addWidget(edtZIP_, 1);
    linhaZIP->addWidget(btnZIP_);
    layout->addLayout(linhaZIP);

    // Its caption and visibility come later from configurarAberturaPelo13.
    chkAberturaPelo13_ = new QCheckBox(tabIncorporacao_);
    chkAberturaPelo13_->setObjectName("chkAberturaPelo13");
    layout->addSpacing(4);
    layout->addWidget(chkAberturaPelo13_);
    layout->addStretch(1);

    lbInfo_ = new RotuloElidido(tabIncorporacao_); // a long text must not widen the window
    lbInfo_->setFont(Fonte(13));
    lbInfo_->setObjectName("lbInfo");
    // The count label keeps a fixed 160 pixels at the right, so lbInfo_ gets all the other width
    // and elides its text within it.
    lbQtd_ = Rotulo({}, tabIncorporacao_, false);
    lbQtd_->setObjectName("lbQtd");
    lbQtd_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbQtd_->setFixedWidth(160);
    auto* linhaInfo = new QHBoxLayout;
    linhaInfo->addWidget(lbInfo_, 1);
    linhaInfo->addWidget(lbQtd_);
    layout->addLayout(linhaInfo);

    pbInc_ = new QProgressBar(tabIncorporacao_);
    pbInc_->setObjectName("pbInc");
    // 0 to 100 until setProgressMaximum, through InterfaceUsuarioQt, sets the real maximum.
    pbInc_->setRange(0, 100);
    pbInc_->setValue(0);
    pbInc_->setTextVisible(false);
    layout->addWidget(pbInc_);
    return tabIncorporacao_;
}

QWidget* TFrmIncorporacao::CriarAbaLOG() {
    tabLOG_ = new QWidget;
    tabLOG_->setObjectName("tabLOG");
    memoLOG_ = new QPlainTextEdit(tabLOG_);
    memoLOG_->setObjectName("memoLOG");
    memoLOG_->setReadOnly(true);
    // A vertical scroll bar only: long lines wrap at the memo's width.
    memoLOG_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoLOG_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoLOG_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto* layout = new QVBoxLayout(tabLOG_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memoLOG_);
    return tabLOG_;
}

QPushButton* TFrmIncorporacao::CriarBotao(const QString& nome, const QString& legenda, const QIcon& imagem) {
    auto* botao = new QPushButton(imagem, legenda, this);
    botao->setObjectName(nome);
    botao->setIconSize(QSize(24, 24));
    botao->setMinimumSize(112, 36);
    // The icon and caption sit at the left of the button; the padding keeps the text off its
    // edges.
    botao->setStyleSheet("QPushButton { text-align: left; padding-left: 5px; padding-right: 8px; }");
    return botao;
}

QWidget* TFrmIncorporacao::CriarPainelBotoes(const DMIcones& icones) {
    auto* painel = new QFrame(this);
    painel->setObjectName("pnlBotoes");
    painel->setFixedHeight(AlturaPainelBotoes);
    btnDesincorporar_ = CriarBotao("btnDesincorporar", "Desincorporar", icones.Icones24x24(DMIcones::ImagemCancelar));
    // Starts disabled; habilitarDesincorporar and definirEmExecucao decide its state from then on.
    btnDesincorporar_->setEnabled(false);
    btnDesincorporar_->setToolTip(
        "Esse botão é ativado ao selecionar o tipo de incorporação \"Execução Orçamentária e Extras\"");
    btnIncorporar_ = CriarBotao("btnIncorporar", "Incorporar", icones.Icones24x24(DMIcones::ImagemIncorporar));
    btnCancelar_ = CriarBotao("btnCancelar", "Cancelar", icones.Icones24x24(DMIcones::ImagemCancelar));
    btnFechar_ = CriarBotao("btnFechar", "Fechar", icones.Icones24x24(DMIcones::ImagemFechar));

    auto* layout = new QHBoxLayout(painel);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(btnDesincorporar_);
    // The stretch leaves Desincorporar alone at the left and pushes the other three buttons to the
    // right.
    layout->addStretch(1);
    layout->addWidget(btnIncorporar_);
    layout->addWidget(btnCancelar_);
    layout->addWidget(btnFechar_);
    return painel;
}

void TFrmIncorporacao::DefinirOrdemDeTabulacao() {
    // The tab order follows the form from top to bottom, then the action buttons, and ends at
    // Desincorporar, although it sits left of them on screen.
    setTabOrder(cbMes_, cbEntidade_);
    setTabOrder(cbEntidade_, cbTipoIncorporacao_);
    setTabOrder(cbTipoIncorporacao_, edtZIP_);
    setTabOrder(edtZIP_, btnZIP_);
    setTabOrder(btnZIP_, chkAberturaPelo13_);
    setTabOrder(chkAberturaPelo13_, btnIncorporar_);
    setTabOrder(btnIncorporar_, btnCancelar_);
    setTabOrder(btnCancelar_, btnFechar_);
    setTabOrder(btnFechar_, btnDesincorporar_);
}

void TFrmIncorporacao::LigarSinais() {
    // acao is captured by value because the slot outlives ligar; the inner lambda uses it only
    // during the call.
    auto ligar = [this](QPushButton* botao, void (ControladorIncorporacao::*acao)()) {
        connect(botao, &QPushButton::clicked, this,
                [this, acao] { TratamentoExcecoes::Protegido([&] { (controlador_.*acao)(); }); });
    };
    ligar(btnIncorporar_, &ControladorIncorporacao::btnIncorporarClick);
    ligar(btnDesincorporar_, &ControladorIncorporacao::btnDesincorporarClick);
    ligar(btnZIP_, &ControladorIncorporacao::btnZIPClick);
    ligar(btnCancelar_, &ControladorIncorporacao::btnCancelarClick);
    // Fechar only asks for the close; closeEvent decides through podeFechar.
    connect(btnFechar_, &QPushButton::clicked, this, [this] { close(); });
    // Fires on every index change, not only the user's. Filling this list through preencherLista
    // can call the controller up to three times: clear moves the index to -1, the first addItem
    // moves it to 0, and setCurrentIndex(-1) moves it back.
    connect(cbTipoIncorporacao_, &QComboBox::currentIndexChanged, this, [this] {
        TratamentoExcecoes::Protegido([&] { controlador_.cbTipoIncorporacaoChange(); });
    });
}

// ---- Events ----

void TFrmIncorporacao::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // Only the first show runs FormShow; later shows, after a minimize for example, stop here.
    if (mostrada_)
        return;
    mostrada_ = true;
    TratamentoExcecoes::Protegido([&] { FormShow(); });
}

void TFrmIncorporacao::FormShow() {
    // The controls reach the engine's interface before the controller's FormShow, so any progress
    // it reports at start is shown.
    ui_.definirControles(this, pbInc_, lbInfo_, lbQtd_, waitCursor_.get());
    controlador_.FormShow();
}

void TFrmIncorporacao::Encerrar() {
    // Set first, because definirEmExecucao reads it when the work ends and closes the window then.
    encerrando_ = true;
    // From here no dialog waits for an answer that nobody can give.
    CaixaDeMensagem::SemDialogos();
    if (controlador_.emExecucao())
        controlador_.btnCancelarClick();
    // This goes through closeEvent. If podeFechar refuses now, the close that definirEmExecucao
    // queues when the work ends tries again.
    close();
}

void TFrmIncorporacao::closeEvent(QCloseEvent* evento) {
    // A refused close leaves the window open; nothing retries it unless encerrando_ is set.
    if (!controlador_.podeFechar()) {
        evento->ignore();
        return;
    }
    // The close is accepted once FormClose has run under Protegido.
    TratamentoExcecoes::Protegido([&] { controlador_.FormClose(); });
    evento->accept();
}

bool TFrmIncorporacao::eventFilter(QObject* objeto, QEvent* evento) {
    // Only edtZIP_'s focus loss is acted on. The base filter's result is returned, so the event
    // still reaches the line edit.
    if (objeto == edtZIP_ && evento->type() == QEvent::FocusOut)
        TratamentoExcecoes::Protegido([&] { controlador_.edtZIPExit(); });
    return QWidget::eventFilter(objeto, evento);
}

// ---- FormularioIncorporacao ----

QComboBox* TFrmIncorporacao::Lista(ListaEscolha lista) const {
    switch (lista) {
    case ListaEscolha::Mes: return cbMes_;
    case ListaEscolha::Entidade: return cbEntidade_;
    case ListaEscolha::TipoIncorporacao: return cbTipoIncorporacao_;
    }
    // Reached only by a value outside the enum, which falls back to the month list so that a
    // caller never gets null.
    return cbMes_;
}

int TFrmIncorporacao::indiceSelecionado(ListaEscolha lista) const {
    // -1 when nothing is chosen, which is how preencherLista and limparSelecao leave a list.
    return Lista(lista)->currentIndex();
}

std::string TFrmIncorporacao::textoLista(ListaEscolha lista) const {
    return Utf8(Lista(lista)->currentText());
}

std::string TFrmIncorporacao::textoZIP() const {
    return Utf8(edtZIP_->text());
}

void TFrmIncorporacao::definirTextoZIP(const std::string& caminho) {
    edtZIP_->setText(QString::fromStdString(caminho));
}

bool TFrmIncorporacao::aberturaPelo13Marcada() const {
    return chkAberturaPelo13_->isChecked();
}

void TFrmIncorporacao::preencherLista(ListaEscolha lista, const std::vector<std::string>& itens) {
    QComboBox* combo = Lista(lista);
    combo->clear();
    for (const auto& item : itens)
        combo->addItem(QString::fromStdString(item));
    // No item is chosen after a fill, so the user must pick one.
    combo->setCurrentIndex(-1);
}

void TFrmIncorporacao::limparSelecao(ListaEscolha lista) {
    Lista(lista)->setCurrentIndex(-1);
}

void TFrmIncorporacao::focarEAbrirLista(ListaEscolha lista) {
    QComboBox* combo = Lista(lista);
    // A disabled list, for example during a run, is neither focused nor opened.
    if (!combo->isEnabled())
        return;
    combo->setFocus();
    combo->showPopup();
}

void TFrmIncorporacao::focarMes() {
    cbMes_->setFocus();
}

bool TFrmIncorporacao::botaoZIPHabilitado() const {
    return btnZIP_->isEnabled();
}

void TFrmIncorporacao::focarBotaoZIP() {
    btnZIP_->setFocus();
}

std::optional<std::string> TFrmIncorporacao::escolherArquivoZIP(const std::string& pastaSemZIP) {
    DialogoArquivoZIP selecionaZIP(this, edtZIP_->text(), QString::fromStdString(pastaSemZIP));
    // A rejected dialog, or one with no file chosen, gives nullopt; otherwise only the first
    // selected file is returned.
    if (selecionaZIP.exec() != QDialog::Accepted || selecionaZIP.selectedFiles().isEmpty())
        return std::nullopt;
    return Utf8(selecionaZIP.selectedFiles().constFirst());
}

void TFrmIncorporacao::configurarAberturaPelo13(bool visivel, const std::string& legenda) {
    chkAberturaPelo13_->setVisible(visivel);
    chkAberturaPelo13_->setText(QString::fromStdString(legenda));
}

void TFrmIncorporacao::habilitarDesincorporar(bool habilitado) {
    // The allowance is kept apart from the button's state, so that the end of a run
    // (definirEmExecucao) can restore it.
    desincorporarHabilitado_ = habilitado;
    // During a run the button stays disabled even when the controller allows it.
    btnDesincorporar_->setEnabled(habilitado && !controlador_.emExecucao());
}

void TFrmIncorporacao::mostrarAba(AbaIncorporacao aba) {
    pgIncorporacao_->setCurrentWidget(aba == AbaIncorporacao::LOG ? tabLOG_ : tabIncorporacao_);
}

void TFrmIncorporacao::definirLOG(const std::vector<std::string>& linhas) {
    QStringList texto;
    for (const auto& linha : linhas)
        texto << QString::fromStdString(linha);
    // Replaces the memo's whole text: the lines a, b and c become "a\nb\nc".
    memoLOG_->setPlainText(texto.join('\n'));
}

void TFrmIncorporacao::definirEmExecucao(bool emExecucao) {
    // Every input, Incorporar and Fechar are locked while a run goes and unlocked when it ends.
    for (QWidget* controle : std::initializer_list<QWidget*>{cbMes_, cbEntidade_, cbTipoIncorporacao_, edtZIP_, btnZIP_,
                                                             chkAberturaPelo13_, btnIncorporar_, btnFechar_})
        controle->setEnabled(!emExecucao);
    btnDesincorporar_->setEnabled(!emExecucao && desincorporarHabilitado_);
    // Cancelar stays enabled in both states; it is the only button usable during a run.
    btnCancelar_->setEnabled(true);
    waitCursor_->Mostrar(emExecucao);
    // The close is queued to the event loop, so it runs after this call and its callers have
    // returned.
    if (encerrando_ && !emExecucao) // after what the work's end still shows
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

} // namespace tce
