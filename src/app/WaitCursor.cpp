#include "WaitCursor.h"

#include <QWidget>

namespace tce {

WaitCursor::WaitCursor(QWidget* janela, QWidget* usavel) : janela_(janela), usavel_(usavel) {}

void WaitCursor::Mostrar(bool trabalhando) {
    trabalhando_ = trabalhando;
    Aplicar();
}

void WaitCursor::Aplicar() {
    if (!janela_ || !usavel_)
        return;
    if (trabalhando_ && dialogosAbertos_ == 0) {
        janela_->setCursor(Qt::WaitCursor);
        usavel_->setCursor(Qt::ArrowCursor);
        CederCursoresProprios();
    } else {
        janela_->unsetCursor();
        usavel_->unsetCursor();
        DevolverCursoresProprios();
    }
}

// A pointer of its own would show over the control instead of the window's (and a disabled
// control that has one shows the arrow): the control shows the window's while it has none.
void WaitCursor::CederCursoresProprios() {
    for (QWidget* controle : janela_->findChildren<QWidget*>()) {
        if (controle == usavel_ || !controle->testAttribute(Qt::WA_SetCursor))
            continue;
        cedidos_.push_back({controle, controle->cursor()});
        controle->unsetCursor();
    }
}

void WaitCursor::DevolverCursoresProprios() {
    for (const CursorCedido& cedido : cedidos_)
        if (cedido.controle)
            cedido.controle->setCursor(cedido.cursor);
    cedidos_.clear();
}

WaitCursor::DuranteDialogo::DuranteDialogo(WaitCursor* cursor) : cursor_(cursor) {
    if (!cursor_)
        return;
    ++cursor_->dialogosAbertos_;
    cursor_->Aplicar();
}

WaitCursor::DuranteDialogo::~DuranteDialogo() {
    if (!cursor_)
        return;
    --cursor_->dialogosAbertos_;
    cursor_->Aplicar();
}

} // namespace tce
