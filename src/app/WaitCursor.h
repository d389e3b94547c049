#pragma once
#include <vector>

#include <QCursor>
#include <QPointer>

class QWidget;

namespace tce {

// The hourglass while the database works: while a run, an undo or an apportionment goes beside
// the window, the window shows the wait cursor; the control that stays usable ("Cancelar") keeps
// the arrow, and dialogs, being windows of their own, keep theirs. While a dialog of the work
// waits for the user (its end, its cancel, a question), nothing works: the window shows the arrow
// until the dialog is closed. A control that shows a pointer of its own (the text cursor over the
// LOG's text and the ZIP's edit box) gives it up while the wait cursor shows, and takes it back
// afterwards: the wait cursor shows over the whole window.
class WaitCursor {
public:
    WaitCursor(QWidget* janela, QWidget* usavel);

    void Mostrar(bool trabalhando);

    // The arrow while it lives: a dialog of the work is open.
    class DuranteDialogo {
    public:
        explicit DuranteDialogo(WaitCursor* cursor);
        ~DuranteDialogo();
        DuranteDialogo(const DuranteDialogo&) = delete;
        DuranteDialogo& operator=(const DuranteDialogo&) = delete;

    private:
        WaitCursor* cursor_;
    };

private:
    struct CursorCedido {
        QPointer<QWidget> controle;
        QCursor cursor;
    };

    void Aplicar();
    void CederCursoresProprios();
    void DevolverCursoresProprios();

    std::vector<CursorCedido> cedidos_;
    QPointer<QWidget> janela_;
    QPointer<QWidget> usavel_;
    bool trabalhando_ = false;
    int dialogosAbertos_ = 0;
};

} // namespace tce
