#pragma once
#include <QMessageBox>

namespace tce {

// A message box as wide as its longest line, so that its lines break only where the text
// breaks them, up to the width of the screen it is shown on; only a line wider than the
// screen is wrapped, at word boundaries. (The toolkit's own box wraps every text wider than
// 500 pixels, or half the screen, wherever a blank falls.) Otherwise a QMessageBox.
class CaixaAjustadaAoTexto : public QMessageBox {
    Q_OBJECT
public:
    using QMessageBox::QMessageBox;

    // Room left on the screen beside the box, for its frame.
    static constexpr int MargemDaTela = 40;

protected:
    bool event(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void ajustarAoTexto();
};

} // namespace tce
