#pragma once
// Navigation group bar: groups with a caption header and a column of buttons; in exclusive
// mode opening one group closes the others.
#include <QToolButton>
#include <QWidget>
#include <vector>

class QVBoxLayout;

namespace app {

class GrupoBarra;

class Grupo : public QWidget {
    Q_OBJECT
public:
    Grupo(const QString& caption, GrupoBarra* barra);

    QString caption() const { return cabecalho_->text(); }
    QToolButton* cabecalho() const { return cabecalho_; }
    QWidget* corpo() const { return corpo_; }
    // Adds a button at the bottom of the group; margins only for one that aligns with margins.
    void adiciona(QToolButton* botao, const QMargins& margens = {});

    bool aberto() const { return aberto_; }
    void setAberto(bool on);
    // Height of the open body.
    int alturaAberta() const { return alturaAberta_; }
    void setAlturaAberta(int h);

signals:
    void abertoMudou(bool aberto);

private:
    QToolButton* cabecalho_;
    QWidget* corpo_;
    QVBoxLayout* layoutCorpo_;
    bool aberto_ = false;
    int alturaAberta_ = 0;
};

class GrupoBarra : public QWidget {
    Q_OBJECT
public:
    explicit GrupoBarra(QWidget* parent = nullptr);

    Grupo* adicionaGrupo(const QString& caption);
    const std::vector<Grupo*>& grupos() const { return grupos_; }
    bool exclusivo() const { return exclusivo_; }
    void setExclusivo(bool on) { exclusivo_ = on; }
    void setBordaGrupo(int b);

    // Called by a group that opens.
    void grupoAberto(Grupo* g);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QVBoxLayout* layout_;
    std::vector<Grupo*> grupos_;
    bool exclusivo_ = true;
};

}  // namespace app
