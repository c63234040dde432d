/*
 * Paints the main window's icons, banner and logo with QPainter at run time, so no image file has
 * to be found or loaded. The icon functions pass a lambda to desenha, which prepares a transparent
 * square and hands over a painter and a scale; the lambda applies the scale first and then draws
 * on a 32 by 32 grid. The banner and the logo make their own pixmaps and work in real pixels.
 * QPixmap needs the application object, so none of these may be called before it exists.
 */
#include "app/desenhos.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace app::desenhos {

namespace {

const QColor kTeal(0, 128, 128);

// f gets the factor from the grid to the real size: a side of 48 gives 1.5, so a point at 28 lands
// on pixel 42. The painter itself is not scaled here; f has to do it.
QIcon desenha(int lado, const std::function<void(QPainter&, double)>& f) {
    QPixmap pm(lado, lado);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    f(p, lado / 32.0);
    // The painter is closed before the pixmap is copied into the icon, since a pixmap should not
    // be copied while it is being painted on.
    p.end();
    return QIcon(pm);
}

}  // namespace

QIcon sair(int lado) {
    return desenha(lado, [](QPainter& p, double k) {
        p.scale(k, k);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(QColor(120, 70, 30));
        p.drawRect(6, 4, 14, 24);  // door
        p.setPen(QPen(QColor(230, 60, 40), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(14, 16, 28, 16);
        p.drawLine(23, 11, 28, 16);
        p.drawLine(23, 21, 28, 16);
    });
}

QIcon gerarArquivos(int lado) {
    return desenha(lado, [](QPainter& p, double k) {
        p.scale(k, k);
        p.setPen(QPen(Qt::darkGray, 1.5));
        p.setBrush(Qt::white);
        QPainterPath folha;
        folha.moveTo(6, 3);
        folha.lineTo(20, 3);
        folha.lineTo(26, 9);
        folha.lineTo(26, 29);
        folha.lineTo(6, 29);
        folha.closeSubpath();
        p.drawPath(folha);
        QFont f;
        // In grid units as well, because the painter is already scaled: at a side of 64 the
        // letters are 16 pixels high.
        f.setPixelSize(8);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kTeal);
        p.drawText(QRectF(6, 12, 20, 12), Qt::AlignCenter, QStringLiteral("XML"));
        p.setPen(QPen(QColor(0, 150, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(16, 22, 16, 30);
        p.drawLine(12, 26, 16, 30);
        p.drawLine(20, 26, 16, 30);
    });
}

QIcon entidades(int lado) {
    return desenha(lado, [](QPainter& p, double k) {
        p.scale(k, k);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(QColor(200, 200, 210));
        QPolygonF frontao({QPointF(4, 11), QPointF(16, 3), QPointF(28, 11)});
        p.drawPolygon(frontao);
        // Each x is the centre of a column 3 wide: 7 covers 5.5 to 8.5.
        for (int x : {7, 13, 19, 25}) p.drawRect(QRectF(x - 1.5, 12, 3, 13));
        p.drawRect(QRectF(4, 25, 24, 3));
    });
}

QIcon responsaveis(int lado) {
    return desenha(lado, [](QPainter& p, double k) {
        p.scale(k, k);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 200, 150));
        p.drawEllipse(QRectF(11, 4, 10, 10));
        p.setBrush(QColor(40, 80, 160));
        // Qt counts angles in sixteenths of a degree, so this is a half turn. It leaves the upper
        // half of the ellipse, from y 16 to 27, as the shoulders.
        p.drawChord(QRectF(6, 16, 20, 22), 0, 180 * 16);
    });
}

QIcon documentos(int lado) {
    return desenha(lado, [](QPainter& p, double k) {
        p.scale(k, k);
        p.setPen(QPen(Qt::darkGray, 1.5));
        p.setBrush(QColor(250, 250, 235));
        p.drawRect(QRectF(7, 3, 18, 26));
        for (int y : {9, 13, 17, 21}) p.drawLine(QPointF(10, y), QPointF(22, y));
    });
}

QIcon consorcios(int lado) {
    return desenha(lado, [](QPainter& p, double k) {
        p.scale(k, k);
        p.setPen(QPen(Qt::white, 1.5));
        // The alpha of 200 lets both colours show where the circles overlap, between x 13 and 19.
        p.setBrush(QColor(0, 140, 140, 200));
        p.drawEllipse(QRectF(3, 8, 16, 16));
        p.setBrush(QColor(230, 150, 30, 200));
        p.drawEllipse(QRectF(13, 8, 16, 16));
    });
}

QPixmap banner(int largura, int altura) {
    QPixmap pm(largura, altura);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, largura, 0);
    g.setColorAt(0, kTeal);
    g.setColorAt(1, Qt::black);
    p.fillRect(pm.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 40), 2));
    // Each line climbs at 45 degrees from the bottom edge to the top. Starting at -altura covers
    // the left corner too: with a height of 89 the first line ends exactly at (0, 0).
    for (int i = -altura; i < largura; i += 24) p.drawLine(i, altura, i + altura, 0);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(16, 0, largura - 16, altura), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("CidadES"));
    return pm;
}

QPixmap logoFabricante(int lado) {
    QPixmap pm(lado, lado);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(kTeal);
    // The inset of 1 pixel keeps the outer half of the 2 pixel pen inside the pixmap.
    p.drawEllipse(QRectF(1, 1, lado - 2, lado - 2));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(lado * 6 / 10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("V"));
    return pm;
}

}  // namespace app::desenhos
