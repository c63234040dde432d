#pragma once
// A semi-transparent overlay that blocks a window, a control or a screen
// rectangle while work goes on.
#include <QPointer>
#include <QWidget>
#include <climits>
#include <functional>

class IBlockUI {
public:
    virtual ~IBlockUI() = default;
    virtual void Bloquear() = 0;
    virtual void Desbloquear() = 0;
    virtual QWidget* GetTarget() const = 0;
    virtual void SetTarget(QWidget* alvo) = 0;
    virtual void SetTarget(int X, int Y, int W, int H) = 0;
};

// The state is shared by every instance: a second instance takes over the first
// one's parent, target and rectangle, and at most one overlay exists at a time.
class TBlockUI : public IBlockUI {
public:
    using Callback = std::function<void(QWidget*)>;
    static constexpr int NaoDefinido = INT_MIN;  // a coordinate that was not set

    TBlockUI(QWidget* Parent, QWidget* ComponenteAlvo);
    TBlockUI(QWidget* Parent, int X, int Y, int W, int H);
    ~TBlockUI() override;
    TBlockUI(const TBlockUI&) = delete;
    TBlockUI& operator=(const TBlockUI&) = delete;

    void Bloquear() override;
    void Desbloquear() override;
    QWidget* GetTarget() const override;
    void SetTarget(QWidget* alvo) override;
    void SetTarget(int X, int Y, int W, int H) override;
    // A click on the overlay beeps and brings the parent window to the front.
    void FormBloqueioOnClick();

    static void SetOnAfterBloquear(Callback Proc);
    static void SetOnAfterDesbloquear(Callback Proc);
    // The overlay while it is shown (for tests and callers that need its geometry).
    static QWidget* overlay();
};
