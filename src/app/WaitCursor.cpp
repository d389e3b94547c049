#include "WaitCursor.h"

#include <QWidget>

namespace tce {

WaitCursor::WaitCursor(QWidget* janela, QWidget* usavel) : janela_(janela), usavel_(usavel) {}

void WaitCursor::Mostrar(bool trabalhando) {
    if (!janela_ || !usavel_)
        return;
    if (trabalhando) {
        janela_->setCursor(Qt::WaitCursor);
        usavel_->setCursor(Qt::ArrowCursor);
    } else {
        janela_->unsetCursor();
        usavel_->unsetCursor();
    }
}

} // namespace tce
