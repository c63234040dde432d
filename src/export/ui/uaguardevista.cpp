/*
 * Builds a fixed-size panel from child widgets placed by hand over a painted background, with no
 * layout. The constructor makes the pictures, the labels and the bar, then sets a default caption;
 * mostrar centres the panel and paints it without waiting for the event loop. The bar is hidden at
 * each show.
 */
#include "export/ui/uaguardevista.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>

#include "components/messagebox.h"

namespace cidades {

namespace {

constexpr int kLargura = 386;
constexpr int kAltura = 93;

// Background: a soft teal gradient with a thin frame, drawn rather than loaded so the
// window needs no image files.
QPixmap desenharFundo() {
    QPixmap pm(kLargura, kAltura);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, kAltura);
    g.setColorAt(0.0, QColor(0x40, 0x80, 0x80));
    g.setColorAt(1.0, QColor(0x53, 0xA6, 0xA7));
    p.fillRect(pm.rect(), g);
    p.setPen(QPen(QColor(0x20, 0x50, 0x50), 2));
    // With a pen 2 wide, the outline must sit 1 pixel in to stay whole: its right side runs along
    // x = 385 and covers 384 to 386, the pixmap's edge.
    p.drawRect(pm.rect().adjusted(1, 1, -1, -1));
    return pm;
}

// An hourglass at the left of the caption.
QPixmap desenharAmpulheta() {
    QPixmap pm(48, 64);
    // A new pixmap's content is undefined, so it is cleared before drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(8, 4, 40, 4);
    p.drawLine(8, 60, 40, 60);
    QPainterPath vidro;
    vidro.moveTo(11, 6);
    vidro.lineTo(37, 6);
    vidro.lineTo(24, 32);
    vidro.lineTo(37, 58);
    vidro.lineTo(11, 58);
    // The outline passes through (24, 32) twice, which makes two triangles meeting at the neck.
    vidro.lineTo(24, 32);
    vidro.closeSubpath();
    p.setPen(QPen(Qt::white, 2));
    p.drawPath(vidro);
    QPainterPath areia;
    areia.moveTo(15, 56);
    areia.lineTo(33, 56);
    areia.lineTo(24, 42);
    areia.closeSubpath();
    p.fillPath(areia, QColor(0xF0, 0xD0, 0x80));
    return pm;
}

}  // namespace

TfrmAguardeVista::TfrmAguardeVista(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmAguardeVista"));
    setFixedSize(kLargura, kAltura);
    setWindowOpacity(220.0 / 255.0);

    // Created first so that it lies at the back: later siblings are stacked above it.
    Img = new QLabel(this);
    Img->setObjectName(QStringLiteral("Img"));
    Img->setGeometry(0, 0, kLargura, kAltura);
    Img->setPixmap(desenharFundo());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(14, 14, 48, 64);
    Image1->setPixmap(desenharAmpulheta());

    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setGeometry(70, 6, kLargura - 80, kAltura - 12);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(16);
    f.setBold(true);
    lblCaption->setFont(f);
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setWordWrap(true);
    lblCaption->setStyleSheet(QStringLiteral("color: white;"));

    Lmens1 = new QLabel(this);
    Lmens1->setObjectName(QStringLiteral("Lmens1"));
    Lmens1->setGeometry(70, kAltura - 20, kLargura - 80, 14);

    PROGRESS = new QProgressBar(this);
    PROGRESS->setObjectName(QStringLiteral("PROGRESS"));
    PROGRESS->setGeometry(70, kAltura - 18, kLargura - 84, 12);

    // Needs lblCaption, so it comes after the labels are made.
    setCaption(QStringLiteral("Aguarde... \rCalculando Relatório"));
}

void TfrmAguardeVista::setCaption(const QString& texto) {
    // The text is kept as given, so caption() returns it with its CR and not the form made for the
    // label.
    caption_ = texto;
    lblCaption->setText(ui::displayText(texto));
}

QString TfrmAguardeVista::caption() const { return caption_; }

void TfrmAguardeVista::showEvent(QShowEvent* event) {
    // A caller that wants the bar must show it after the window is shown, as each show hides it
    // again.
    PROGRESS->hide();
    QWidget::showEvent(event);
}

void TfrmAguardeVista::mostrar() {
    if (QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect r = tela->availableGeometry();
        // On an available area of 1920 by 1040 at the origin, the centres are (959, 519) and (192,
        // 46), so the window goes to (767, 473). With no primary screen it is not moved.
        move(r.center() - rect().center());
    }
    show();
    // Paints now: a long step on this thread would keep the event loop from doing it.
    repaint();
    Img->repaint();
}

}  // namespace cidades
