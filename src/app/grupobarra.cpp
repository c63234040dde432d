/*
 * Stacks collapsible groups of buttons over a painted gradient. A click on a header or a call to
 * setAberto shows or hides the body; a group that opens reports to the bar, which closes the
 * others in exclusive mode. The bar does not work out heights: its user sets them with
 * setAlturaAberta after adding the buttons.
 */
#include "app/grupobarra.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace app {

Grupo::Grupo(const QString& caption, GrupoBarra* barra) : QWidget(barra) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    cabecalho_ = new QToolButton(this);
    cabecalho_->setText(caption);
    cabecalho_->setCheckable(true);
    cabecalho_->setAutoRaise(true);
    cabecalho_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cabecalho_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cabecalho_->setFixedHeight(24);
    cabecalho_->setCursor(Qt::PointingHandCursor);
    cabecalho_->setStyleSheet(QStringLiteral(
        "QToolButton { color: white; font-weight: bold; text-align: left; padding-left: 6px;"
        " background: rgba(0, 0, 0, 90); border: 1px solid rgba(255, 255, 255, 60); }"));
    l->addWidget(cabecalho_);
    corpo_ = new QWidget(this);
    corpo_->setAutoFillBackground(false);
    layoutCorpo_ = new QVBoxLayout(corpo_);
    layoutCorpo_->setContentsMargins(0, 0, 0, 0);
    layoutCorpo_->setSpacing(0);
    // This stretch stays last and keeps the buttons at the top; adiciona inserts before it.
    layoutCorpo_->addStretch();
    l->addWidget(corpo_);
    corpo_->setVisible(false);
    // clicked comes only from the user and carries the new state, so the setChecked in setAberto
    // does not lead back here.
    connect(cabecalho_, &QToolButton::clicked, this, [this](bool on) { setAberto(on); });
}

void Grupo::adiciona(QToolButton* botao, const QMargins& margens) {
    botao->setParent(corpo_);
    if (!margens.isNull()) {
        // Margins live on the button so that the sizing of the group can count them.
        botao->setProperty("margens", QVariant::fromValue(margens));
        // These become the margins of the whole body, so a later button with margins replaces
        // them.
        layoutCorpo_->setContentsMargins(margens);
    }
    layoutCorpo_->insertWidget(layoutCorpo_->count() - 1, botao);
}

void Grupo::setAberto(bool on) {
    // Done before the early return, so the header matches the state even when nothing changes.
    cabecalho_->setChecked(on);
    if (aberto_ == on) return;
    // Stored before the bar is told. Only opening reports to it, so the setAberto(false) it calls
    // on the others goes no further.
    aberto_ = on;
    corpo_->setVisible(on);
    if (on)
        if (auto* barra = qobject_cast<GrupoBarra*>(parentWidget())) barra->grupoAberto(this);
    emit abertoMudou(on);
}

void Grupo::setAlturaAberta(int h) {
    alturaAberta_ = h;
    corpo_->setFixedHeight(h);
}

GrupoBarra::GrupoBarra(QWidget* parent) : QWidget(parent) {
    layout_ = new QVBoxLayout(this);
    layout_->setSpacing(8);
    layout_->setContentsMargins(8, 8, 8, 8);
    layout_->addStretch(1);  // groups keep their height at the top; the rest stays empty
}

void GrupoBarra::setBordaGrupo(int b) {
    layout_->setSpacing(b);
    layout_->setContentsMargins(b, b, b, b);
}

Grupo* GrupoBarra::adicionaGrupo(const QString& caption) {
    auto* g = new Grupo(caption, this);
    // Maximum makes the size hint the upper limit, so spare height goes to the bar's stretch and
    // not to the groups.
    g->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // count() - 1 is the place of the stretch, so the new group goes below the earlier ones and
    // above it.
    layout_->insertWidget(layout_->count() - 1, g);
    grupos_.push_back(g);
    return g;
}

void GrupoBarra::grupoAberto(Grupo* g) {
    if (!exclusivo_) return;
    for (Grupo* outro : grupos_)
        if (outro != g) outro->setAberto(false);
}

void GrupoBarra::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient gr(0, 0, 0, height());
    gr.setColorAt(0, QColor(0, 128, 128));
    gr.setColorAt(1, Qt::black);
    p.fillRect(rect(), gr);
}

}  // namespace app
