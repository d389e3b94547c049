/*
 * Draws a one-line label that elides its text in the middle to fit its present width, and reports
 * a zero-width size hint so that a layout never grows to fit the text.
 */
#include "RotuloElidido.h"

#include <QPainter>

namespace tce {

RotuloElidido::RotuloElidido(QWidget* pai) : QLabel(pai) {
    // With an Ignored horizontal policy, the layout gives the label whatever width is left over.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize RotuloElidido::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

QSize RotuloElidido::sizeHint() const { return {0, QLabel::sizeHint().height()}; }

QString RotuloElidido::TextoVisivel() const {
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

void RotuloElidido::paintEvent(QPaintEvent* /*evento*/) {
    QPainter pintor(this);
    pintor.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    pintor.drawText(contentsRect(), static_cast<int>(alignment()), TextoVisivel());
}

} // namespace tce
