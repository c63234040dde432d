/*
 * Runs the program's main window. The constructor builds the banner, the group bar, the MDI area
 * and the status bar, then creates the data module; the first show fills in the company's year and
 * the version. Commands pass through dadosProntos, which tries a failed opening again, and then
 * get their window from a factory. A run in progress is known only by its child window's "busy"
 * property, which the ways out consult: a busy child is asked to cancel, and a timer calls close()
 * once it has stopped.
 */
#include "app/principal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/desenhos.h"
#include "app/termino.h"
#include "components/funcoes.h"
#include "components/ui/formmodes.h"
#include "components/messagebox.h"
#include "data/appexception.h"
#include "data/configuracao.h"

namespace app {

// Set by the constructor; the destructor clears it only if it still points to the window being
// destroyed, so a window created later keeps its place here.
TfrmPrincipalES* frmPrincipalES = nullptr;

namespace {

const QString kCaptionProjeto = QStringLiteral("TCE-ES 2022");
const QString kFabricante = QStringLiteral("Velmoran Sistemas");
const QString kSiteFabricante = QStringLiteral("www.velmoran.com.br");

QFont fonteExercicio() {
    QFont f(QStringLiteral("Bookman Old Style"));
    f.setStyleHint(QFont::Serif);
    // Sized in pixels, not points, so the year fits its label of 50 pixels whatever the screen's
    // resolution.
    f.setPixelSize(37);
    f.setBold(true);
    f.setItalic(true);
    return f;
}

}  // namespace

Letreiro::Letreiro(const QString& texto, int atrasoMs, QWidget* parent) : QWidget(parent), texto_(texto) {
    setMinimumWidth(260);
    connect(&timer_, &QTimer::timeout, this, [this] {
        const int largura = fontMetrics().horizontalAdvance(texto_);
        // One pixel per tick, from just outside the right edge until the text has left on the
        // left. With a width of 300 and a text of 200 the offset runs from 0 to 500, so x goes
        // from 300 down to -200 and starts again.
        deslocamento_ = (deslocamento_ + 1) % (width() + largura + 1);
        update();
    });
    // The delay sets the speed: 50 ms, as montaStatus passes, gives about 20 pixels a second.
    timer_.start(atrasoMs);
}

QSize Letreiro::sizeHint() const { return {320, fontMetrics().height() + 4}; }

void Letreiro::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int x = width() - deslocamento_;
    p.drawText(QRect(x, 0, fontMetrics().horizontalAdvance(texto_) + 4, height()), Qt::AlignVCenter | Qt::AlignLeft,
               texto_);
}

TfrmPrincipalES::TfrmPrincipalES(QWidget* parent) : QMainWindow(parent) {
    frmPrincipalES = this;
    setObjectName(QStringLiteral("frmPrincipalES"));
    setWindowTitle(kCaptionProjeto);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);

    auto* centro = new QWidget(this);
    auto* vl = new QVBoxLayout(centro);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->setSpacing(0);
    montaBanner();
    vl->addWidget(pnlBanner_);
    auto* hl = new QHBoxLayout;
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(0);
    auto* esquerdo = new QWidget(centro);
    esquerdo->setFixedWidth(193);
    montaGrupos(esquerdo);
    hl->addWidget(esquerdo);
    mdi_ = new QMdiArea(centro);
    mdi_->setObjectName(QStringLiteral("mdi"));
    hl->addWidget(mdi_, 1);
    vl->addLayout(hl, 1);
    setCentralWidget(centro);
    montaStatus();

    // The run stops at its next row or statement; a message it shows on the way is answered
    // before the program ends.
    esperaFimExecucao_.setInterval(100);
    // Each tick tests again whether the program can end; cancelaESai starts the timer.
    connect(&esperaFimExecucao_, &QTimer::timeout, this, [this] {
        // Ended by the system, nobody answers: a box the run's end shows is closed.
        if (porSinal_) fechaCaixasAbertas();
        // With a run still going or a box still open the tick does nothing, and the next one looks
        // again 100 ms later.
        if (filhoOcupado() || QApplication::activeModalWidget()) return;
        esperaFimExecucao_.stop();
        // Cleared before close(), so that if the window stays open a later run can be asked about
        // again. closeEvent finds no busy child now and lets the close through.
        saindo_ = false;
        close();
        // Other top-level windows (a report's preview) would keep the program: it ends.
        if (porSinal_) QCoreApplication::exit(0);
    });

    // FormCreate: the main data module first, then the host product's database number.
    dm_ = std::make_unique<data::TDM>();
    data::executaProtegido([this] {
        const QString texto = data::VORK_DB_Texto().trimmed();
        bool ok = false;
        // "12" gives 12. Text that is not a number gives 0 and the connection is still refreshed,
        // with 0; only an empty text skips the refresh.
        vorkDb_ = texto.toInt(&ok);
        if (!ok) vorkDb_ = 0;
        if (!texto.isEmpty() && dm_->CadCli) dm_->CadCli->refreshConnection(vorkDb_);
    });
}

TfrmPrincipalES::~TfrmPrincipalES() {
    // Windows built on the data module go before it.
    relogios_.stop();
    esperaFimExecucao_.stop();
    // Left to Qt, the children would be deleted after this class's members, dm_ included. Deleting
    // them here lets them use the data module to their end.
    const auto filhos = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : filhos) delete w;
    dm_.reset();
    // Another window may have taken the global over in the meantime.
    if (frmPrincipalES == this) frmPrincipalES = nullptr;
}

void TfrmPrincipalES::montaBanner() {
    pnlBanner_ = new QWidget;
    pnlBanner_->setObjectName(QStringLiteral("pnlBanner"));
    pnlBanner_->setFixedHeight(89);
    pnlBanner_->setAutoFillBackground(true);
    QPalette pal = pnlBanner_->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pnlBanner_->setPalette(pal);

    auto* hl = new QHBoxLayout(pnlBanner_);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(0);
    imgBanner_ = new QLabel(pnlBanner_);
    imgBanner_->setObjectName(QStringLiteral("imgBanner"));
    imgBanner_->setPixmap(desenhos::banner(420, 89));
    hl->addWidget(imgBanner_);
    hl->addStretch(1);

    auto* direita = new QWidget(pnlBanner_);
    direita->setFixedWidth(50);
    auto* dl = new QVBoxLayout(direita);
    dl->setContentsMargins(0, 0, 0, 0);
    btnfechar_ = new QToolButton(direita);
    btnfechar_->setObjectName(QStringLiteral("btnfechar"));
    btnfechar_->setText(QStringLiteral("Sair"));
    btnfechar_->setIcon(desenhos::sair());
    btnfechar_->setIconSize(QSize(32, 32));
    btnfechar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnfechar_->setAutoRaise(true);
    btnfechar_->setCursor(Qt::PointingHandCursor);
    btnfechar_->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; border: none; }"
                                            "QToolButton:hover { background: rgba(255, 255, 255, 40); }"));
    btnfechar_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Funcoes::setTag(btnfechar_, 99);
    connect(btnfechar_, &QToolButton::clicked, this, [this] { btnfecharClick(); });
    dl->addWidget(btnfechar_);
    hl->addWidget(direita);

    // The year drawn twice: black underneath, white 9 pixels to the left, as its shadow.
    lblExercicioFundo_ = new QLabel(QStringLiteral("2022"), pnlBanner_);
    lblExercicioFundo_->setObjectName(QStringLiteral("lblExercicioFundo"));
    lblExercicioTopo_ = new QLabel(QStringLiteral("2022"), pnlBanner_);
    lblExercicioTopo_->setObjectName(QStringLiteral("lblExercicioTopo"));
    for (QLabel* l : {lblExercicioFundo_, lblExercicioTopo_}) {
        l->setFont(fonteExercicio());
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TranslucentBackground);
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, l == lblExercicioTopo_ ? QColor(Qt::white) : QColor(Qt::black));
        l->setPalette(lp);
    }
    lblExercicioTopo_->raise();
    // Installed only once both labels exist: posicionaExercicio moves them at each resize of the
    // banner and checks nothing but pnlBanner_.
    pnlBanner_->installEventFilter(this);
    posicionaExercicio();
}

// Centres a box of 260 by 50 in the banner and offsets the two labels from it. With a banner 1000
// wide and 89 high, x is 370 and y is 19: the black label starts at (373, 22) and the white one at
// (364, 19). In a banner narrower than 260, x stays at 0.
void TfrmPrincipalES::posicionaExercicio() {
    if (!pnlBanner_) return;
    const int largura = 260;
    const int x = qMax(0, (pnlBanner_->width() - largura) / 2);
    const int y = (pnlBanner_->height() - 50) / 2;
    lblExercicioFundo_->setGeometry(x + 3, y + 3, largura, 50);
    lblExercicioTopo_->setGeometry(x - 6, y, largura + 9, 50);
}

// The button is created without a parent; Grupo::adiciona gives it one, and with it an owner.
QToolButton* TfrmPrincipalES::botaoGrupo(const char* nome, const QString& texto, const QIcon& icone) {
    auto* b = new QToolButton;
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    b->setIcon(icone);
    b->setIconSize(QSize(26, 26));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedHeight(42);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Flat on the group's gradient; the hover keeps the white text readable.
    b->setStyleSheet(QStringLiteral("QToolButton { color: white; text-align: left; border: none; }"
                                    "QToolButton:hover { background: rgba(255, 255, 255, 40); }"
                                    "QToolButton:pressed { background: rgba(0, 0, 0, 60); }"));
    Funcoes::setTag(b, 99);
    return b;
}

void TfrmPrincipalES::montaGrupos(QWidget* painelEsquerdo) {
    auto* vl = new QVBoxLayout(painelEsquerdo);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->setSpacing(0);
    gpbGrupos_ = new GrupoBarra(painelEsquerdo);
    gpbGrupos_->setObjectName(QStringLiteral("gpbGrupos"));
    gpbGrupos_->setExclusivo(true);
    gpbGrupos_->setBordaGrupo(8);
    Funcoes::setTag(gpbGrupos_, 99);
    vl->addWidget(gpbGrupos_, 1);

    grupoCidades_ = gpbGrupos_->adicionaGrupo(QStringLiteral("CidadES"));
    grupoCidades_->setObjectName(QStringLiteral("grupoCidades"));
    btnGerar_ = botaoGrupo("btnGerar", QStringLiteral("Gerar Arquivos"), desenhos::gerarArquivos());
    // The top margin of 1 is counted again in AjustaTamanhoMenus, through the button's "margens"
    // property.
    grupoCidades_->adiciona(btnGerar_, QMargins(1, 1, 1, 0));
    connect(btnGerar_, &QToolButton::clicked, this, [this] { btnGerarClick(); });

    grupoCadastros_ = gpbGrupos_->adicionaGrupo(QStringLiteral("Cadastros"));
    grupoCadastros_->setObjectName(QStringLiteral("grupoCadastros"));
    SBEntidade_ = botaoGrupo("SBEntidade", QStringLiteral("Entidades"), desenhos::entidades());
    SBResponsavel_ = botaoGrupo("SBResponsavel", QStringLiteral("Responsáveis"), desenhos::responsaveis());
    SBDocumento_ = botaoGrupo("SBDocumento", QStringLiteral("Documentos"), desenhos::documentos());
    SBConvenio_ = botaoGrupo("SBConvenio", QStringLiteral("Consórcios"), desenhos::consorcios());
    for (QToolButton* b : {SBEntidade_, SBResponsavel_, SBDocumento_, SBConvenio_}) grupoCadastros_->adiciona(b);
    // Kept wired but not offered in this version.
    SBResponsavel_->setVisible(false);
    SBDocumento_->setVisible(false);
    SBConvenio_->setVisible(false);
    connect(SBEntidade_, &QToolButton::clicked, this, [this] { SBEntidadeClick(); });
    connect(SBResponsavel_, &QToolButton::clicked, this, [this] { SBResponsavelClick(); });
    connect(SBDocumento_, &QToolButton::clicked, this, [this] { SBDocumentoClick(); });
    connect(SBConvenio_, &QToolButton::clicked, this, [this] { SBConvenioClick(); });

    // The bodies have no set height yet; FormShow gives it through AjustaTamanhoMenus before the
    // window is first seen.
    grupoCidades_->setAberto(true);
    grupoCadastros_->setAberto(false);

    // Footer: the maker's mark, name and address.
    auto* rodape = new QWidget(painelEsquerdo);
    rodape->setObjectName(QStringLiteral("pnlRodape"));
    rodape->setAutoFillBackground(true);
    QPalette pal = rodape->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    rodape->setPalette(pal);
    auto* rl = new QHBoxLayout(rodape);
    rl->setContentsMargins(6, 6, 6, 6);
    auto* logo = new QLabel(rodape);
    logo->setPixmap(desenhos::logoFabricante(36));
    rl->addWidget(logo);
    auto* nome = new QLabel(kFabricante + QLatin1Char('\n') + kSiteFabricante, rodape);
    nome->setPalette(pal);
    rl->addWidget(nome, 1);
    vl->addWidget(rodape);
}

void TfrmPrincipalES::montaStatus() {
    StsMain_ = new QStatusBar(this);
    StsMain_->setObjectName(QStringLiteral("StsMain"));
    StsMain_->setSizeGripEnabled(false);
    letreiroTce_ = new Letreiro(QStringLiteral("Tribunal de Contas do Estado do Espírito Santo"), 50, StsMain_);
    StsMain_->addWidget(letreiroTce_);
    Exerc_ = new QLabel(StsMain_);
    Exerc_->setObjectName(QStringLiteral("Exerc"));
    Exerc_->setFixedWidth(66);
    Exerc_->setAlignment(Qt::AlignCenter);
    StsMain_->addWidget(Exerc_);
    relogioHora_ = new QLabel(StsMain_);
    relogioHora_->setObjectName(QStringLiteral("relogioHora"));
    relogioHora_->setAlignment(Qt::AlignCenter);
    StsMain_->addWidget(relogioHora_);
    relogioData_ = new QLabel(StsMain_);
    relogioData_->setObjectName(QStringLiteral("relogioData"));
    relogioData_->setAlignment(Qt::AlignCenter);
    StsMain_->addWidget(relogioData_);
    Vrs_ = new QLabel(StsMain_);
    Vrs_->setObjectName(QStringLiteral("Vrs"));
    Vrs_->setFixedWidth(99);
    Vrs_->setAlignment(Qt::AlignCenter);
    StsMain_->addWidget(Vrs_);
    fabricante_ = new QLabel(kFabricante, StsMain_);
    fabricante_->setObjectName(QStringLiteral("fabricante"));
    StsMain_->addWidget(fabricante_, 1);
    setStatusBar(StsMain_);
    // Fills the labels at once, so they are not blank until the first tick.
    atualizaRelogios();
    connect(&relogios_, &QTimer::timeout, this, [this] { atualizaRelogios(); });
    // Ten ticks a second keep the shown time within about a tenth of a second of the clock.
    relogios_.start(100);
}

void TfrmPrincipalES::atualizaRelogios() {
    const QDateTime agora = QDateTime::currentDateTime();
    relogioHora_->setText(agora.time().toString(QStringLiteral("H:mm:ss")));
    // QLocale() is the program's default locale, so the date comes out in Brazilian Portuguese
    // once configuraLocalidade has run.
    relogioData_->setText(QLocale().toString(agora.date(), QLocale::LongFormat));
}

// Qt sends a show event each time the window is shown again; mostrado_ keeps FormShow to the first
// one.
void TfrmPrincipalES::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

void TfrmPrincipalES::closeEvent(QCloseEvent* e) {
    // A run in progress is not cut short by closing the program: the user is asked.
    if (filhoOcupado()) {
        // Refused whatever the answer will be: after a Yes it is the timer that calls close()
        // again, when the run has stopped.
        e->ignore();
        perguntaCancelarESair();
        return;
    }
    QMainWindow::closeEvent(e);
}

// Shared by closeEvent and btnfecharClick. The box runs its own event loop, so the run may finish
// or a signal arrive before the answer; the state is therefore looked at again after it.
void TfrmPrincipalES::perguntaCancelarESair() {
    if (saindo_) return;  // already waiting for the run to stop
    const auto resposta = ui::showMessage(ui::MessageRequest{
        QStringLiteral("Uma geração de arquivos está em andamento.\r"
                       "Deseja cancelar a geração e finalizar o Módulo TCE-ES?\r\r"
                       "Sim: cancela a geração e finaliza assim que ela parar.\r"
                       "Não: continua a geração."),
        QStringLiteral("Atenção"), ui::Icon::Question, ui::Yes | ui::No, this});
    // Ended by the system while the question was open: that end goes on.
    if (resposta != ui::Yes || porSinal_) return;
    cancelaESai();
}

// The child is reached by property and method name, so this window needs no knowledge of the
// dialog's class. With nothing busy no cancel is sent, and the first tick, 100 ms later, closes
// the program.
void TfrmPrincipalES::cancelaESai() {
    // A run that ended while the question was open needs no cancel: the program just ends.
    for (QMdiSubWindow* s : mdi_->subWindowList())
        if (s->widget() && s->widget()->property(kPropriedadeOcupado).toBool())
            QMetaObject::invokeMethod(s->widget(), kMetodoCancelar);
    // From here until the timer finishes, perguntaCancelarESair returns without asking.
    saindo_ = true;
    esperaFimExecucao_.start();
}

// Ends without asking the user. If the user had already agreed to an end, the wait is simply
// restarted, now with porSinal_ set, so its ticks also close open boxes. A second signal changes
// nothing.
void TfrmPrincipalES::encerrarPorSinal() {
    if (porSinal_) return;
    porSinal_ = true;
    // The wait first: a box that closing another one opens is closed on its next tick.
    cancelaESai();
    fechaCaixasAbertas();
}

bool TfrmPrincipalES::eventFilter(QObject* o, QEvent* e) {
    // The banner gets its width from the layout after the window's own resize: the year
    // follows the banner, from its first layout on.
    if (o == pnlBanner_ && e->type() == QEvent::Resize) posicionaExercicio();
    // The resize is only observed: it is passed on, so the banner still lays itself out.
    return QMainWindow::eventFilter(o, e);
}

void TfrmPrincipalES::FormShow() {
    AjustaTamanhoMenus();
    // An error here is shown and the rest is skipped; the window is shown all the same.
    Vrs_->setText(Funcoes::GetBuildInfo());
    // A data module that failed at its creation has shown its error once: not again here.
    if (!dm_->criadoSemErro() && !dm_->qrCliente.active()) return;
    mostraEmpresa();
}

// Called by the commands before they open a window; false means the command must stop.
bool TfrmPrincipalES::dadosProntos() {
    // Remembered before the attempt, so mostraEmpresa runs only when this call did the opening,
    // and fills what the start-up had to leave blank.
    const bool aberto = dm_->aberto();
    // The start-up's steps again when they failed; their error has been shown when they fail again.
    if (!dm_->garanteAbertura()) return false;
    if (!aberto) mostraEmpresa();
    return true;
}

void TfrmPrincipalES::mostraEmpresa() {
    data::executaProtegido([this] {
        // A server out of reach has been reported once at start-up already.
        if (dm_->semServidor() && !dm_->Conexao.connected()) return;
        dm_->abreCliente();
        // An empty company table gives an empty year: the status bar shows nothing and the banner
        // only "- ". With 2022 they show "2022" and "- 2022".
        const QString ano = dm_->qrCliente.isEmpty() ? QString() : dm_->qrCliente.value("MEXER").toQString();
        Exerc_->setText(ano);
        lblExercicioTopo_->setText(QStringLiteral("- ") + ano);
        lblExercicioFundo_->setText(lblExercicioTopo_->text());
        Vrs_->setText(Funcoes::GetBuildInfo());

        // The installer leaves "orvik_9" beside the program; its date tells the user which update runs.
        const QString pasta = data::instalacao().pastaPrograma;
        // The first name that exists as a file sets the title, and without either the title stays
        // as it was. The name is appended directly, so pastaPrograma has to end in a separator.
        for (const QString& nome : {QStringLiteral("orvik_9"), QStringLiteral("orvik_9.exe")}) {
            const QFileInfo fi(pasta + nome);
            if (fi.isFile()) {
                setWindowTitle(QStringLiteral("VORK 8.0 - MODULO TCE-ES - Atualizado dia ") +
                               fi.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                               QStringLiteral(" - Versão: ") + Funcoes::GetBuildInfo());
                break;
            }
        }
    });
}

// Adds up the buttons of each group, their margins and 21 pixels of spare room. As built, CidadES
// gets 42 + 1 + 21 = 64 and Cadastros, with one button on offer, 42 + 21 = 63. Call it again after
// showing or hiding a button.
void TfrmPrincipalES::AjustaTamanhoMenus() {
    for (Grupo* g : gpbGrupos_->grupos()) {
        int altura = 0;
        for (QToolButton* b : g->corpo()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            // isHidden, not isVisible: a button in a closed group is not visible although it was
            // not hidden itself, and a closed Cadastros would otherwise count as having no
            // buttons.
            if (b->isHidden()) continue;
            altura += b->height();
            const QVariant m = b->property("margens");
            if (m.isValid()) altura += m.value<QMargins>().top() + m.value<QMargins>().bottom();
        }
        g->setAlturaAberta(altura + 21);
    }
}

// When Qt names no current window, the topmost one is taken, which is the last in stacking order.
// Null when there are no windows at all.
QMdiSubWindow* TfrmPrincipalES::filhoAtivo() const {
    if (QMdiSubWindow* s = mdi_->currentSubWindow()) return s;
    const auto lista = mdi_->subWindowList(QMdiArea::StackingOrder);
    return lista.isEmpty() ? nullptr : lista.last();
}

// A window without the property reads as false, so the placeholder of geraCidadesFactory does not
// block anything.
bool TfrmPrincipalES::filhoOcupado() const {
    for (QMdiSubWindow* s : mdi_->subWindowList())
        if (s->widget() && s->widget()->property(kPropriedadeOcupado).toBool()) return true;
    return false;
}

void TfrmPrincipalES::btnGerarClick() {
    // A run in progress keeps its dialog.
    if (filhoOcupado()) return;
    // Without the company's database no window can work.
    if (!dadosProntos()) return;
    // The old dialog goes before the new one is made. Closing can already free the frame; the
    // QPointer is then null and the delete does nothing.
    if (QPointer<QMdiSubWindow> atual = filhoAtivo()) {
        if (atual->isVisible()) atual->close();
        delete atual.data();
    }
    // Nothing is repainted while the new window is being put in place, which avoids flicker.
    setUpdatesEnabled(false);
    data::executaProtegido([this] {
        QWidget* w = geraCidadesFactory()(this);
        // The factory set by registraJanelas returns null when there is no data module. This
        // return leaves only the lambda, so painting is still switched back on below.
        if (!w) return;
        QMdiSubWindow* sub = mdi_->addSubWindow(w);
        // Closing the frame frees it, and as its child the dialog too; the connection below covers
        // the opposite order.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(w->windowTitle());
        // The dialog frees itself when it closes; its frame goes with it.
        connect(w, &QObject::destroyed, sub, [sub] { sub->deleteLater(); });
        sub->showMaximized();
        mdi_->setActiveSubWindow(sub);
    });
    setUpdatesEnabled(true);
}

// Goes back one step per click: a running generation brings the question of cancelling it, an open
// window is closed, and only with neither does it ask about ending the program.
void TfrmPrincipalES::btnfecharClick() {
    if (!btnfechar_->isEnabled()) return;
    if (filhoOcupado()) {
        perguntaCancelarESair();
        return;
    }
    if (QPointer<QMdiSubWindow> atual = filhoAtivo(); atual && atual->isVisible()) {
        // A window that refuses to close is kept. One that accepts is deleted at once, so the next
        // click no longer finds it.
        if (atual->close()) delete atual.data();
        return;
    }
    const auto resposta =
        ui::showMessage(ui::MessageRequest{QStringLiteral("Deseja realmente finalizar o Módulo TCE-ES?"),
                                           QStringLiteral("Atenção"), ui::Icon::Question,
                                           ui::Yes | ui::No, this});
    // This still passes through closeEvent, which checks for a run once more.
    if (resposta == ui::Yes) close();
}

// Opens a registration window modally and leaves it in global, a QPointer that turns null by
// itself when the window is deleted.
void TfrmPrincipalES::abreCadastro(Cadastro c, QPointer<QWidget>& global) {
    if (!dadosProntos()) return;
    QWidget* w = cadastroFactory(c)(this);
    if (!w) return;
    global = w;
    if (auto* d = qobject_cast<QDialog*>(w)) {
        // Returns only when the dialog has been closed. The placeholder of cadastroFactory is a
        // QDialog as well and takes this path.
        d->exec();
        // Freed once closed: a window left behind would keep following the shared datasets.
        d->deleteLater();
        return;
    }
    // A window that is not a dialog has no exec(): it is shown as an application-modal window,
    // this call returns at once, and the window deletes itself when closed.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowFlag(Qt::Window);
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
}

void TfrmPrincipalES::SBEntidadeClick() { abreCadastro(Cadastro::Entidade, frmEntidade_); }
void TfrmPrincipalES::SBResponsavelClick() { abreCadastro(Cadastro::Responsavel, frmResponsavel_); }
void TfrmPrincipalES::SBDocumentoClick() { abreCadastro(Cadastro::Documento, frmDocumento_); }
void TfrmPrincipalES::SBConvenioClick() { abreCadastro(Cadastro::Consorcio, frmConsorcio_); }

}  // namespace app
