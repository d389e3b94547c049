#include "InterfaceUsuarioQt.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include "CaixaDeMensagem.h"

namespace tce {

namespace {
constexpr qint64 IntervaloPinturaMs = 50;
}

// A change is painted at once, unless the last immediate painting is less than 50 ms old: then
// the widget is only marked for painting, which the next pass of the event loop does. A run that
// changes the bar and the labels on every line of a large file so keeps its speed.
void InterfaceUsuarioQt::pintar(QWidget* controle) {
    if (ultimaPintura_.isValid() && ultimaPintura_.elapsed() < IntervaloPinturaMs) {
        controle->update();
        return;
    }
    controle->repaint();
    ultimaPintura_.restart();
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
    pintar(barraInc_);
}

void InterfaceUsuarioQt::setProgressPosition(int position) {
    if (!barraInc_)
        return;
    barraInc_->setValue(position);
    pintar(barraInc_);
}

void InterfaceUsuarioQt::setLabel(ProgressLabel label, const std::string& text) {
    QLabel* alvo = label == ProgressLabel::Info ? infoInc_.data() : qtdInc_.data();
    if (!alvo)
        return;
    alvo->setText(QString::fromStdString(text));
    pintar(alvo);
}

void InterfaceUsuarioQt::processEvents() {
    QCoreApplication::processEvents();
}

} // namespace tce
