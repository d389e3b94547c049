#include "CaixaAjustadaAoTexto.h"

#include <algorithm>

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>

namespace tce {

bool CaixaAjustadaAoTexto::event(QEvent* evento) {
    // The toolkit sizes the box again on every layout request; the box's own size follows.
    const bool tratado = QMessageBox::event(evento);
    if (evento->type() == QEvent::LayoutRequest && isVisible())
        ajustarAoTexto();
    return tratado;
}

void CaixaAjustadaAoTexto::showEvent(QShowEvent* evento) {
    // The toolkit sizes the box and centres it on its owner; it is then sized to its text and
    // centred again.
    QMessageBox::showEvent(evento);
    ajustarAoTexto();
    if (!evento->spontaneous())
        adjustPosition(parentWidget());
}

void CaixaAjustadaAoTexto::ajustarAoTexto() {
    auto* texto = findChild<QLabel*>("qt_msgbox_label");
    QLayout* disposicao = layout();
    if (texto == nullptr || disposicao == nullptr)
        return;
    const int limite = std::max(1, LarguraMaxima(screen()->availableGeometry().width()));
    texto->setWordWrap(false);
    disposicao->activate();
    int largura = disposicao->totalMinimumSize().width();
    if (largura > limite) {
        texto->setWordWrap(true);
        disposicao->activate();
        largura = std::max(limite, disposicao->totalMinimumSize().width());
    }
    const int altura = disposicao->hasHeightForWidth() ? disposicao->totalHeightForWidth(largura)
                                                      : disposicao->totalMinimumSize().height();
    setFixedSize(largura, altura);
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
}

} // namespace tce
