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
    } else {
        janela_->unsetCursor();
        usavel_->unsetCursor();
    }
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
