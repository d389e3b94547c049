/*
 * Carries the engine's messages and progress into Qt widgets, which the window hands over once
 * through definirControles. Each public dialog method holds a WaitCursor::DuranteDialogo for the
 * length of the call and then delegates to a protected virtual method that opens a CaixaDeMensagem
 * box over the window. Since the public methods are final, a subclass can replace only the dialogs
 * themselves and keeps the cursor handling. The progress setters do nothing while their control is
 * unset or already destroyed, because a QPointer then reads null.
 */
#include "InterfaceUsuarioQt.h"

#include <QLabel>
#include <QProgressBar>

#include "CaixaDeMensagem.h"
#include "WaitCursor.h"

namespace tce {

void InterfaceUsuarioQt::definirControles(QWidget* janela, QProgressBar* barraInc, QLabel* infoInc, QLabel* qtdInc,
                                          WaitCursor* cursor) {
    janela_ = janela;
    barraInc_ = barraInc;
    infoInc_ = infoInc;
    qtdInc_ = qtdInc;
    cursor_ = cursor;
}

void InterfaceUsuarioQt::showMessage(const std::string& text, TipoIconeMsg kind) {
    // The guard lives until the dialog returns, so the cursor is restored only after the answer
    // has been taken.
    const WaitCursor::DuranteDialogo seta(cursor_);
    mostrarMensagem(text, kind);
}

bool InterfaceUsuarioQt::askYesNo(const std::string& text, TipoIconeMsg kind) {
    const WaitCursor::DuranteDialogo seta(cursor_);
    return perguntarSimNao(text, kind);
}

bool InterfaceUsuarioQt::askYesNoWithCaption(const std::string& caption, const std::string& text) {
    const WaitCursor::DuranteDialogo seta(cursor_);
    return perguntarSimNaoComTitulo(caption, text);
}

void InterfaceUsuarioQt::mostrarMensagem(const std::string& text, TipoIconeMsg kind) {
    CaixaDeMensagem::Mostrar(janela_, text, kind);
}

bool InterfaceUsuarioQt::perguntarSimNao(const std::string& text, TipoIconeMsg kind) {
    return CaixaDeMensagem::PerguntarSimNao(janela_, text, kind);
}

bool InterfaceUsuarioQt::perguntarSimNaoComTitulo(const std::string& caption, const std::string& text) {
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
    // Any label other than Info is taken as the quantity label.
    QLabel* alvo = label == ProgressLabel::Info ? infoInc_.data() : qtdInc_.data();
    if (!alvo)
        return;
    alvo->setText(QString::fromStdString(text));
}

} // namespace tce
