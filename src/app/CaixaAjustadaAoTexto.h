#pragma once
#include <QMessageBox>

namespace tce {

// A message box as wide as its longest line, so that its lines break only where the text
// breaks them, up to two thirds of the width of the screen it is shown on; only a line wider
// than that is wrapped, at word boundaries. (The toolkit's own box wraps every text wider than
// 500 pixels, or half the screen, wherever a blank falls.) Otherwise a QMessageBox.
class CaixaAjustadaAoTexto : public QMessageBox {
    Q_OBJECT
public:
    using QMessageBox::QMessageBox;

    // The widest box, as a part of the screen's width.
    static int LarguraMaxima(int larguraDaTela) { return larguraDaTela * 2 / 3; }

protected:
    bool event(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void ajustarAoTexto();
};

} // namespace tce
