/*
 * Covers a widget or a screen rectangle with one translucent black window that takes the mouse
 * presses meant for what lies under it. All instances work on the single State behind state(): the
 * constructors and SetTarget fill it, Bloquear reads it to place and show the overlay, and
 * Desbloquear deletes the overlay. A press on the overlay goes through clickOverlay to the parent
 * kept there. Nothing is locked, so the calls belong on the GUI thread.
 */
#include "components/ui/blockui.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

class Overlay : public QWidget {
public:
    // Qt::Tool makes this a window of its own even with a parent, so its geometry is in screen
    // coordinates and the opacity (150/255, about 59%) applies.
    Overlay(QWidget* parent, std::function<void()> onClick)
        : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), onClick_(std::move(onClick)) {
        setObjectName(QStringLiteral("FormBloqueio"));
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::black);
        setPalette(p);
        setAutoFillBackground(true);
        setWindowOpacity(150.0 / 255.0);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        e->accept();
        if (onClick_)
            onClick_();
    }

private:
    std::function<void()> onClick_;
};

// The QPointers turn null when a widget dies elsewhere: an overlay destroyed with its parent is
// simply built again by the next Bloquear.
struct State {
    QPointer<QWidget> parent;
    QPointer<QWidget> target;
    int x = TBlockUI::NaoDefinido, y = TBlockUI::NaoDefinido;
    int w = TBlockUI::NaoDefinido, h = TBlockUI::NaoDefinido;
    QPointer<QWidget> overlay;
    TBlockUI::Callback afterBlock;
    TBlockUI::Callback afterUnblock;

    // INT_MIN marks "not set", so zero and negative coordinates, as on a monitor left of the main
    // one, stay usable.
    bool rectSet() const {
        return x != TBlockUI::NaoDefinido && y != TBlockUI::NaoDefinido && w != TBlockUI::NaoDefinido &&
               h != TBlockUI::NaoDefinido;
    }
    void clearRect() { x = y = w = h = TBlockUI::NaoDefinido; }
};

State& state() {
    static State s;
    return s;
}

void clickOverlay() {
    QApplication::beep();
    if (QWidget* p = state().parent) {
        p->raise();
        p->activateWindow();
    }
}

}  // namespace

TBlockUI::TBlockUI(QWidget* Parent, QWidget* ComponenteAlvo) {
    state().parent = Parent;
    SetTarget(ComponenteAlvo);
}

TBlockUI::TBlockUI(QWidget* Parent, int X, int Y, int W, int H) {
    state().parent = Parent;
    SetTarget(X, Y, W, H);
}

TBlockUI::~TBlockUI() {
    // Unblocks before the target is cleared, because the after-unblock callback receives it.
    Desbloquear();
    state().target = nullptr;
    state().parent = nullptr;
}

// Widget and rectangle exclude each other: each overload clears the other. An overlay already
// shown moves only at the next Bloquear.
void TBlockUI::SetTarget(QWidget* alvo) {
    state().target = alvo;
    state().clearRect();
}

void TBlockUI::SetTarget(int X, int Y, int W, int H) {
    State& s = state();
    s.target = nullptr;
    s.x = X;
    s.y = Y;
    s.w = W;
    s.h = H;
}

QWidget* TBlockUI::GetTarget() const { return state().target; }

QWidget* TBlockUI::overlay() { return state().overlay; }

void TBlockUI::Bloquear() {
    State& s = state();
    QWidget* target = s.target;
    if (!target && !s.rectSet())
        return;
    if (!s.overlay) {
        s.overlay = new Overlay(s.parent, clickOverlay);
    }
    QWidget* ov = s.overlay;
    if (target) {
        // frameGeometry() is already in screen coordinates and includes the title bar; a child's
        // position is relative to its parent and has to be mapped.
        if (target->isWindow()) {
            ov->setGeometry(target->frameGeometry());
        } else {
            const QPoint topLeft = target->mapToGlobal(QPoint(0, 0));
            ov->setGeometry(QRect(topLeft, target->size()));
        }
    } else {
        ov->setGeometry(s.x, s.y, s.w, s.h);
    }
    ov->show();
    ov->raise();
    // The callback gets null when a rectangle is blocked.
    if (s.afterBlock)
        s.afterBlock(target);
}

void TBlockUI::Desbloquear() {
    State& s = state();
    if (!s.overlay)
        return;
    delete s.overlay.data();
    s.overlay = nullptr;
    // Runs only if an overlay existed, and after it is gone, so the callback may block again.
    if (s.afterUnblock)
        s.afterUnblock(s.target);
}

void TBlockUI::FormBloqueioOnClick() { clickOverlay(); }

void TBlockUI::SetOnAfterBloquear(Callback Proc) { state().afterBlock = std::move(Proc); }

void TBlockUI::SetOnAfterDesbloquear(Callback Proc) { state().afterUnblock = std::move(Proc); }
