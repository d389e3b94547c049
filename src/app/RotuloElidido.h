#pragma once
#include <QLabel>

namespace tce {

// A label of one line whose text never widens its window: a text longer than the label is shown
// cut in the middle with "…" (text() keeps it whole), so that the controls beside and below it
// stay where they are, and a text that ends in a file name ("... citados em EMP.CSV...") keeps it.
class RotuloElidido : public QLabel {
public:
    explicit RotuloElidido(QWidget* pai = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // The text as it is drawn at the label's present width.
    QString TextoVisivel() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
};

} // namespace tce
