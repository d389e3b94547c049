#pragma once
#include <array>

#include <QIcon>
#include <QPixmap>

namespace tce {

// The pictures of the main window, drawn by the program itself: the 24x24 button images and the
// banner.
class DMIcones {
public:
    DMIcones();

    // Icones24x24: 0 "Fechar", 1 "Cancelar" and "Desincorporar", 2 "Incorporar".
    const QIcon& Icones24x24(int indice) const { return icones24x24_.at(static_cast<std::size_t>(indice)); }
    // imgBanner: 471 x 49, drawn over the teal banner panel.
    const QPixmap& Banner() const { return banner_; }

    static constexpr int ImagemFechar = 0;
    static constexpr int ImagemCancelar = 1;
    static constexpr int ImagemIncorporar = 2;

private:
    std::array<QIcon, 3> icones24x24_;
    QPixmap banner_;
};

} // namespace tce
