#pragma once
// The MDI main window: fiscal-year banner, exit button, group bar of commands and status bar.
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "app/fabricas.h"
#include "app/grupobarra.h"
#include "data/basedados.h"

class QMdiArea;
class QMdiSubWindow;
class QStatusBar;

namespace app {

// Scrolling text of the status bar.
class Letreiro : public QWidget {
    Q_OBJECT
public:
    Letreiro(const QString& texto, int atrasoMs, QWidget* parent = nullptr);
    QString texto() const { return texto_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString texto_;
    QTimer timer_;
    int deslocamento_ = 0;
};

class TfrmPrincipalES : public QMainWindow {
    Q_OBJECT
public:
    // Creates the main data module (FormCreate).
    explicit TfrmPrincipalES(QWidget* parent = nullptr);
    ~TfrmPrincipalES() override;

    data::TDM& dm() const { return *dm_; }
    int VORK_DB() const { return vorkDb_; }

    // Handlers (public so that tests reach them as the buttons do).
    void FormShow();
    void AjustaTamanhoMenus();
    void btnGerarClick();
    void btnfecharClick();
    void SBEntidadeClick();
    void SBResponsavelClick();
    void SBDocumentoClick();
    void SBConvenioClick();

    // The end the system asks for (a signal: a logout, a shutdown), with nobody to answer: open
    // boxes are closed, a run is cancelled as "Sim" of the question on leaving does (what it has
    // put in place stays), and the program ends once it has stopped.
    void encerrarPorSinal();

    // The generation dialog (or another MDI child) that is running and must not be closed.
    bool filhoOcupado() const;
    // The MDI child the commands act on.
    QMdiSubWindow* filhoAtivo() const;
    // The newest window of each registration command.
    QWidget* frmEntidade() const { return frmEntidade_; }

    // Controls, named as on the form.

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QMdiArea* mdi_ = nullptr;
    QWidget* pnlBanner_ = nullptr;
    QLabel* imgBanner_ = nullptr;
    QLabel* lblExercicioFundo_ = nullptr;
    QLabel* lblExercicioTopo_ = nullptr;
    QToolButton* btnfechar_ = nullptr;
    GrupoBarra* gpbGrupos_ = nullptr;
    Grupo* grupoCidades_ = nullptr;
    Grupo* grupoCadastros_ = nullptr;
    QToolButton* btnGerar_ = nullptr;
    QToolButton* SBEntidade_ = nullptr;
    QToolButton* SBResponsavel_ = nullptr;
    QToolButton* SBDocumento_ = nullptr;
    QToolButton* SBConvenio_ = nullptr;
    QStatusBar* StsMain_ = nullptr;
    Letreiro* letreiroTce_ = nullptr;
    QLabel* Exerc_ = nullptr;
    QLabel* relogioHora_ = nullptr;
    QLabel* relogioData_ = nullptr;
    QLabel* Vrs_ = nullptr;
    QLabel* fabricante_ = nullptr;

    void montaBanner();
    void montaGrupos(QWidget* painelEsquerdo);
    void montaStatus();
    void atualizaRelogios();
    void posicionaExercicio();
    void abreCadastro(Cadastro c, QPointer<QWidget>& global);
    void perguntaCancelarESair();
    void cancelaESai();
    bool dadosProntos();
    void mostraEmpresa();
    QToolButton* botaoGrupo(const char* nome, const QString& texto, const QIcon& icone);

    // Goes after every window the main window owns (see the destructor).
    std::unique_ptr<data::TDM> dm_;
    int vorkDb_ = 0;
    bool mostrado_ = false;
    QTimer relogios_;
    // Ending once the run the user chose to cancel has stopped.
    QTimer esperaFimExecucao_;
    bool saindo_ = false;
    bool porSinal_ = false;
    QPointer<QWidget> frmEntidade_, frmResponsavel_, frmDocumento_, frmConsorcio_;
};

// The instance while it exists.
extern TfrmPrincipalES* frmPrincipalES;

}  // namespace app
