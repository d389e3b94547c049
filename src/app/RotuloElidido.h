#pragma once
#include <QLabel>

namespace tce {

// A label of one line whose text never widens its window: a text longer than the label is shown
// cut with "…" at its end (text() keeps it whole), so that the controls
// beside and below it stay where they are.
class RotuloElidido : public QLabel {
public:
    explicit RotuloElidido(QWidget* pai = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
};

} // namespace tce
