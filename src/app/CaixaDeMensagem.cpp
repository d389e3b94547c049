/*
 * Every public call first checks the shared flag that SemDialogos sets. When the flag is set, the
 * text goes to standard error, a question returns false, and no box is built. Otherwise the
 * engine's icon kind maps to a dialog kind, then to a caption and a Qt icon. Caixa builds a
 * CaixaAjustadaAoTexto with the text's breaks turned into "\n", and MostrarOk or ExecutarSimNao
 * add the buttons and run it modally. A unique_ptr owns each box, so it is destroyed when the call
 * returns.
 */
#include "CaixaDeMensagem.h"

#include <atomic>
#include <cstdio>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

#include "CaixaAjustadaAoTexto.h"
#include "errors/DialogTexts.h"

namespace tce::CaixaDeMensagem {

namespace {

// Set only by SemDialogos and never cleared in this code; being atomic, a read on another thread
// sees the store.
std::atomic<bool> semDialogos = false;

// Without dialogs: the text where a log reads it.
bool Anotado(const std::string& texto) {
    // False tells the caller to go on and build the box; true means the text was written and the
    // caller must return at once.
    if (!semDialogos)
        return false;
    // The breaks are converted first, so "a\r\nb" prints as two lines.
    std::fprintf(stderr, "%s\n", ComQuebrasDeLinha(texto).toStdString().c_str());
    return true;
}

errors::DialogKind Tipo(TipoIconeMsg tipo) {
    switch (tipo) {
    case TipoIconeMsg::Error: return errors::DialogKind::Error;
    case TipoIconeMsg::Warning: return errors::DialogKind::Warning;
    case TipoIconeMsg::Information: return errors::DialogKind::Information;
    case TipoIconeMsg::Confirmation: return errors::DialogKind::Confirmation;
    }
    // Reached only for a value outside the four enumerators.
    return errors::DialogKind::Information;
}

QMessageBox::Icon Icone(errors::DialogKind tipo) {
    switch (tipo) {
    case errors::DialogKind::Error: return QMessageBox::Critical;
    case errors::DialogKind::Warning: return QMessageBox::Warning;
    case errors::DialogKind::Information: return QMessageBox::Information;
    case errors::DialogKind::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Built from the view's data and size, so the view need not end in a null character.
QString Texto(std::string_view texto) { return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size())); }

QString Botao(errors::DialogButton botao) { return Texto(errors::dialogButtonText(botao)); }

QMessageBox* Caixa(QWidget* dono, const QString& legenda, const std::string& texto, QMessageBox::Icon icone) {
    auto* caixa = new CaixaAjustadaAoTexto(icone, legenda, ComQuebrasDeLinha(texto), QMessageBox::NoButton, dono);
    // Kept off because the caller's unique_ptr deletes the box; a delete on close as well would
    // free it twice.
    caixa->setAttribute(Qt::WA_DeleteOnClose, false);
    // Plain text, so a "<" in an engine message is shown as is and never read as markup.
    caixa->setTextFormat(Qt::PlainText);
    return caixa;
}

void MostrarOk(QMessageBox& caixa, const QString& ok) {
    caixa.addButton(ok, QMessageBox::AcceptRole);
    caixa.exec();
}

bool ExecutarSimNao(QMessageBox& caixa) {
    QAbstractButton* sim = caixa.addButton(Botao(errors::DialogButton::Yes), QMessageBox::YesRole);
    QAbstractButton* nao = caixa.addButton(Botao(errors::DialogButton::No), QMessageBox::NoRole);
    // addButton with a text returns a QPushButton, so this cast holds; Enter answers "Sim".
    caixa.setDefaultButton(static_cast<QPushButton*>(sim));
    // A close with no click also counts as this button, so closing the box returns false.
    caixa.setEscapeButton(nao);
    caixa.exec();
    return caixa.clickedButton() == sim;
}

} // namespace

QString ComQuebrasDeLinha(const std::string& texto) {
    std::string convertido;
    convertido.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] != '\r') {
            convertido += texto[i];
            continue;
        }
        convertido += '\n';
        // Skips the "\n" of a "\r\n" pair so it gives one break, not two: "a\r\nb\rc\n" becomes
        // "a\nb\nc\n".
        if (i + 1 < texto.size() && texto[i + 1] == '\n')
            ++i;
    }
    return QString::fromStdString(convertido);
}

void SemDialogos() {
    // Set before closing, so any box asked for from here on takes the standard-error path instead.
    semDialogos = true;
    for (QWidget* janela : QApplication::topLevelWidgets())
        if (janela->isVisible() && janela->isModal())
            janela->close(); // a box without a button for it would refuse; every box here has one
}

void Mostrar(QWidget* dono, const std::string& texto, TipoIconeMsg tipo) {
    if (Anotado(texto))
        return;
    const auto tipoDialogo = Tipo(tipo);
    std::unique_ptr<QMessageBox> caixa(
        Caixa(dono, Texto(errors::dialogCaption(tipoDialogo)), texto, Icone(tipoDialogo)));
    MostrarOk(*caixa, Botao(errors::DialogButton::Ok));
}

bool PerguntarSimNao(QWidget* dono, const std::string& texto, TipoIconeMsg tipo) {
    if (Anotado(texto))
        return false;
    const auto tipoDialogo = Tipo(tipo);
    std::unique_ptr<QMessageBox> caixa(
        Caixa(dono, Texto(errors::dialogCaption(tipoDialogo)), texto, Icone(tipoDialogo)));
    return ExecutarSimNao(*caixa);
}

bool PerguntarSimNao(QWidget* dono, const std::string& legenda, const std::string& texto) {
    if (Anotado(texto))
        return false;
    // Unlike the first overload, the caption is the caller's text and the icon is always the
    // question mark.
    std::unique_ptr<QMessageBox> caixa(Caixa(dono, QString::fromStdString(legenda), texto, QMessageBox::Question));
    return ExecutarSimNao(*caixa);
}

void MostrarComLegenda(QWidget* dono, const std::string& legenda, const std::string& texto,
                       errors::DialogKind icone) {
    if (Anotado(texto))
        return;
    // Takes a DialogKind directly, so Tipo is skipped.
    std::unique_ptr<QMessageBox> caixa(Caixa(dono, QString::fromStdString(legenda), texto, Icone(icone)));
    // The system message box's own button.
    MostrarOk(*caixa, QStringLiteral("OK"));
}

} // namespace tce::CaixaDeMensagem
