#pragma once
// Small borderless wait window shown while a long step (packing, a report) runs.
#include <QWidget>

class QLabel;
class QProgressBar;

namespace cidades {

class TfrmAguardeVista : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAguardeVista(QWidget* parent = nullptr);

    // Caption text; a CR marks a line break.
    void setCaption(const QString& texto);
    QString caption() const;
    // Shows the window centred on the screen and paints it at once.
    void mostrar();

    QLabel* Img = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lblCaption = nullptr;
    QLabel* Lmens1 = nullptr;
    QProgressBar* PROGRESS = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString caption_;
};

}  // namespace cidades
