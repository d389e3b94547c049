#pragma once
#include <QPointer>

class QWidget;

namespace tce {

// The hourglass while the database works: while a run, an undo or an apportionment goes beside
// the window, the window shows the wait cursor; the control that stays usable ("Cancelar") keeps
// the arrow, and dialogs, being windows of their own, keep theirs.
class WaitCursor {
public:
    WaitCursor(QWidget* janela, QWidget* usavel);

    void Mostrar(bool trabalhando);

private:
    QPointer<QWidget> janela_;
    QPointer<QWidget> usavel_;
};

} // namespace tce
