/*
 * Each image is drawn once, in the DMIcones constructor, into a transparent pixmap with an
 * anti-aliased QPainter. The three icons are stored in the order of the index constants
 * ImagemFechar, ImagemCancelar and ImagemIncorporar, so reordering the initializer changes what
 * each index returns. The banner's text is white, so it is only readable over a darker panel.
 */
#include "DMIcones.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tce {

namespace {

// Side in pixels of each button image; every coordinate in the drawing functions assumes it.
constexpr int Lado = 24;

QPixmap Tela(int largura, int altura) {
    QPixmap imagem(largura, altura);
    // A new QPixmap's contents are undefined, so it is cleared first and the unpainted parts stay
    // see-through.
    imagem.fill(Qt::transparent);
    return imagem;
}

void Suavizar(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// A door with an arrow leaving it.
QIcon DesenharFechar() {
    QPixmap imagem = Tela(Lado, Lado);
    QPainter p(&imagem);
    Suavizar(p);
    p.setPen(QPen(QColor(90, 60, 30), 1.2));
    p.setBrush(QColor(176, 122, 64));
    // The door spans x 3.5 to 14.5 and y 2.5 to 21.5, leaving room on the right for the arrow.
    p.drawRect(QRectF(3.5, 2.5, 11, 19));
    p.setBrush(QColor(240, 200, 80));
    p.drawEllipse(QPointF(12, 12.5), 1.2, 1.2);
    QPainterPath seta;
    seta.moveTo(13, 12);
    seta.lineTo(19, 12);
    p.setPen(QPen(QColor(200, 30, 30), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(seta);
    // The tip reaches x 22.5, inside the 24-pixel side, and the base at 17.5 covers the shaft's
    // round end at 19.
    QPolygonF ponta{{22.5, 12}, {17.5, 7.5}, {17.5, 16.5}};
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    p.drawPolygon(ponta);
    return QIcon(imagem);
}

// A red disc with a white cross.
QIcon DesenharCancelar() {
    QPixmap imagem = Tela(Lado, Lado);
    QPainter p(&imagem);
    Suavizar(p);
    // The gradient's centre sits up and to the left of the disc's centre (12, 12), giving a
    // highlight there.
    QRadialGradient fundo(QPointF(9, 8), 14);
    fundo.setColorAt(0, QColor(250, 110, 100));
    fundo.setColorAt(1, QColor(180, 20, 20));
    p.setPen(QPen(QColor(130, 10, 10), 1));
    p.setBrush(fundo);
    p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(16, 16));
    p.drawLine(QPointF(16, 8), QPointF(8, 16));
    return QIcon(imagem);
}

// A database cylinder with a green arrow going into it.
QIcon DesenharIncorporar() {
    QPixmap imagem = Tela(Lado, Lado);
    QPainter p(&imagem);
    Suavizar(p);
    QLinearGradient corpo(6, 0, 22, 0);
    corpo.setColorAt(0, QColor(90, 140, 200));
    corpo.setColorAt(1, QColor(30, 70, 140));
    p.setPen(QPen(QColor(20, 50, 100), 1));
    p.setBrush(corpo);
    QPainterPath cilindro;
    cilindro.moveTo(7, 9);
    cilindro.lineTo(7, 20);
    // The arc starts at the left point (7, 20) and sweeps 180 degrees through the bottom to (22,
    // 20), drawing the cylinder's lower rim; the ellipse at y 6 to 12 then closes the top.
    cilindro.arcTo(QRectF(7, 17, 15, 6), 180, 180);
    cilindro.lineTo(22, 9);
    p.drawPath(cilindro);
    p.setBrush(QColor(140, 185, 235));
    p.drawEllipse(QRectF(7, 6, 15, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 150, 50));
    QPolygonF seta{{1, 2}, {7, 2}, {7, -1}, {13, 4.5}, {7, 10}, {7, 7}, {1, 7}};
    // The arrow's points reach y -1; shifting down 3 keeps its top inside the image, and its tip
    // at x 13 overlaps the cylinder.
    p.translate(0, 3);
    p.drawPolygon(seta);
    return QIcon(imagem);
}

QPixmap DesenharBanner() {
    QPixmap imagem = Tela(471, 49);
    QPainter p(&imagem);
    Suavizar(p);
    // Three stacked sheets: the remittance files.
    for (int i = 2; i >= 0; --i) {
        // The loop runs from the back sheet (i 2, at 16, 10) to the front one (i 0, at 6, 4), so
        // the white front sheet is drawn last, on top.
        QRectF folha(6 + i * 5, 4 + i * 3, 26, 34);
        p.setPen(QPen(QColor(0, 80, 80), 1));
        p.setBrush(i == 0 ? QColor(255, 255, 255) : QColor(215, 240, 240));
        p.drawRect(folha);
    }
    p.setPen(QPen(QColor(0, 128, 128), 1.5));
    // Four rules at y 11, 17, 23 and 29, inside the front sheet's 6 to 32 width.
    for (int linha = 0; linha < 4; ++linha)
        p.drawLine(QPointF(10, 11 + linha * 6), QPointF(28, 11 + linha * 6));

    QFont titulo;
    // If Tahoma is absent, DejaVu Sans is tried; the 419-pixel text box is the 471-pixel width
    // less the 52-pixel left margin.
    titulo.setFamilies({"Tahoma", "DejaVu Sans"});
    titulo.setPixelSize(21);
    titulo.setBold(true);
    p.setFont(titulo);
    p.setPen(Qt::white);
    p.drawText(QRectF(52, 2, 419, 28), Qt::AlignLeft | Qt::AlignVCenter, "Incorporação de Remessas SICOM");

    // Copied, so the subtitle keeps the title's font families.
    QFont subtitulo = titulo;
    subtitulo.setPixelSize(12);
    subtitulo.setBold(false);
    p.setFont(subtitulo);
    p.setPen(QColor(210, 245, 245));
    p.drawText(QRectF(53, 29, 419, 18), Qt::AlignLeft | Qt::AlignVCenter,
               "Remessas mensais do TCE-MG para o banco de dados TAVO");
    return imagem;
}

} // namespace

DMIcones::DMIcones()
    : icones24x24_{DesenharFechar(), DesenharCancelar(), DesenharIncorporar()}, banner_(DesenharBanner()) {}

} // namespace tce
