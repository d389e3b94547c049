#include "InterfaceUsuarioQt.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include "CaixaDeMensagem.h"

namespace tce {

namespace {
constexpr qint64 IntervaloEventosMs = 50;
}

void InterfaceUsuarioQt::definirControles(QWidget* janela, QProgressBar* barraInc, QLabel* infoInc, QLabel* qtdInc) {
    janela_ = janela;
    barraInc_ = barraInc;
    infoInc_ = infoInc;
    qtdInc_ = qtdInc;
}

void InterfaceUsuarioQt::showMessage(const std::string& text, TipoIconeMsg kind) {
    CaixaDeMensagem::Mostrar(janela_, text, kind);
}

bool InterfaceUsuarioQt::askYesNo(const std::string& text, TipoIconeMsg kind) {
    return CaixaDeMensagem::PerguntarSimNao(janela_, text, kind);
}

bool InterfaceUsuarioQt::askYesNoWithCaption(const std::string& caption, const std::string& text) {
    return CaixaDeMensagem::PerguntarSimNao(janela_, caption, text);
}

void InterfaceUsuarioQt::setProgressMaximum(int maximum) {
    if (!barraInc_)
        return;
    barraInc_->setMaximum(maximum);
    barraInc_->repaint();
}

void InterfaceUsuarioQt::setProgressPosition(int position) {
    if (!barraInc_)
        return;
    barraInc_->setValue(position);
    barraInc_->repaint();
}

void InterfaceUsuarioQt::setLabel(ProgressLabel label, const std::string& text) {
    QLabel* alvo = label == ProgressLabel::Info ? infoInc_.data() : qtdInc_.data();
    if (!alvo)
        return;
    alvo->setText(QString::fromStdString(text));
    alvo->repaint();
}

void InterfaceUsuarioQt::processEvents() {
    if (ultimaVez_.elapsed() < IntervaloEventosMs)
        return;
    QCoreApplication::processEvents();
    ultimaVez_.restart();
}

} // namespace tce
