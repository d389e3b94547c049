#pragma once
#include <string>

#include <QMessageBox>

#include "engine/UserInterface.h"
#include "errors/DialogKind.h"

class QWidget;

namespace tce {

// Modal message boxes with the Portuguese captions and buttons of the program's dialogs.
// Texts use "\r" and "\r\n" as line breaks, as the messages of the engine do. Each box is as wide
// as its longest line, within the screen (CaixaAjustadaAoTexto).
namespace CaixaDeMensagem {

// One "Ok" button; the caption of the kind ("Erro", "Aviso", "Informação", "Confirme").
void Mostrar(QWidget* dono, const std::string& texto, TipoIconeMsg tipo);
// "&Sim" and "&Não"; true for "Sim".
bool PerguntarSimNao(QWidget* dono, const std::string& texto, TipoIconeMsg tipo);
// A plain message box with its own caption, "&Sim" and "&Não".
bool PerguntarSimNao(QWidget* dono, const std::string& legenda, const std::string& texto);
// A plain message box with its own caption, an icon of a kind and one "OK" button.
void MostrarComLegenda(QWidget* dono, const std::string& legenda, const std::string& texto,
                       errors::DialogKind icone);

// From now on no box is shown, as nobody is left to answer it (the program ends at the system's
// request, or its display went): a message's text goes to the standard error, a question is
// answered "Não". The boxes open now are closed as their "Ok" or "Não" would.
void SemDialogos();

// The text with every "\r\n" and every lone "\r" turned into "\n".
QString ComQuebrasDeLinha(const std::string& texto);

} // namespace CaixaDeMensagem

} // namespace tce
