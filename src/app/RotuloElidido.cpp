#include "RotuloElidido.h"

#include <QPainter>

namespace tce {

RotuloElidido::RotuloElidido(QWidget* pai) : QLabel(pai) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize RotuloElidido::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

QSize RotuloElidido::sizeHint() const { return {0, QLabel::sizeHint().height()}; }

void RotuloElidido::paintEvent(QPaintEvent* /*evento*/) {
    QPainter pintor(this);
    const QRect area = contentsRect();
    const QString visivel = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    pintor.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    pintor.drawText(area, static_cast<int>(alignment()), visivel);
}

} // namespace tce
