#include "InterfaceUsuarioQt.h"

#include <QLabel>
#include <QProgressBar>

#include "CaixaDeMensagem.h"

namespace tce {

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
}

void InterfaceUsuarioQt::setProgressPosition(int position) {
    if (!barraInc_)
        return;
    barraInc_->setValue(position);
}

void InterfaceUsuarioQt::setLabel(ProgressLabel label, const std::string& text) {
    QLabel* alvo = label == ProgressLabel::Info ? infoInc_.data() : qtdInc_.data();
    if (!alvo)
        return;
    alvo->setText(QString::fromStdString(text));
}

} // namespace tce
