#include "app/principal.h"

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
#include "components/funcoes.h"
#include "components/ui/formmodes.h"
#include "components/messagebox.h"
#include "data/appexception.h"
#include "data/trataerros.h"

namespace app {

TfrmPrincipalES* frmPrincipalES = nullptr;

namespace {

const QString kCaptionProjeto = QStringLiteral("TCE-ES 2022");
const QString kFabricante = QStringLiteral("Velmoran Sistemas");
const QString kSiteFabricante = QStringLiteral("www.velmoran.com.br");

QFont fonteExercicio() {
    QFont f(QStringLiteral("Bookman Old Style"));
    f.setStyleHint(QFont::Serif);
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
        deslocamento_ = (deslocamento_ + 1) % (width() + largura + 1);
        update();
    });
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
    vl->addWidget(pnlBanner);
    auto* hl = new QHBoxLayout;
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(0);
    auto* esquerdo = new QWidget(centro);
    esquerdo->setFixedWidth(193);
    montaGrupos(esquerdo);
    hl->addWidget(esquerdo);
    mdi = new QMdiArea(centro);
    mdi->setObjectName(QStringLiteral("mdi"));
    hl->addWidget(mdi, 1);
    vl->addLayout(hl, 1);
    setCentralWidget(centro);
    montaStatus();

    // FormCreate: the main data module first, then the host product's database number.
    dm_ = std::make_unique<data::TDM>();
    data::executaProtegido([this] {
        const QString texto = data::VORK_DB_Texto().trimmed();
        bool ok = false;
        vorkDb_ = texto.toInt(&ok);
        if (!ok) vorkDb_ = 0;
        if (!texto.isEmpty() && dm_->CadCli) dm_->CadCli->refreshConnection(vorkDb_);
    });
}

TfrmPrincipalES::~TfrmPrincipalES() {
    // Windows built on the data module go before it.
    relogios_.stop();
    const auto filhos = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : filhos) delete w;
    dm_.reset();
    if (frmPrincipalES == this) frmPrincipalES = nullptr;
}

void TfrmPrincipalES::montaBanner() {
    pnlBanner = new QWidget;
    pnlBanner->setObjectName(QStringLiteral("pnlBanner"));
    pnlBanner->setFixedHeight(89);
    pnlBanner->setAutoFillBackground(true);
    QPalette pal = pnlBanner->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pnlBanner->setPalette(pal);

    auto* hl = new QHBoxLayout(pnlBanner);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(0);
    imgBanner = new QLabel(pnlBanner);
    imgBanner->setObjectName(QStringLiteral("imgBanner"));
    imgBanner->setPixmap(desenhos::banner(420, 89));
    hl->addWidget(imgBanner);
    hl->addStretch(1);

    auto* direita = new QWidget(pnlBanner);
    direita->setFixedWidth(50);
    auto* dl = new QVBoxLayout(direita);
    dl->setContentsMargins(0, 0, 0, 0);
    btnfechar = new QToolButton(direita);
    btnfechar->setObjectName(QStringLiteral("btnfechar"));
    btnfechar->setText(QStringLiteral("Sair"));
    btnfechar->setIcon(desenhos::sair());
    btnfechar->setIconSize(QSize(32, 32));
    btnfechar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnfechar->setAutoRaise(true);
    btnfechar->setCursor(Qt::PointingHandCursor);
    btnfechar->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; border: none; }"
                                            "QToolButton:hover { background: rgba(255, 255, 255, 40); }"));
    btnfechar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Funcoes::setTag(btnfechar, 99);
    connect(btnfechar, &QToolButton::clicked, this, [this] { btnfecharClick(); });
    dl->addWidget(btnfechar);
    hl->addWidget(direita);

    // The year drawn twice: black underneath, white 9 pixels to the left, as its shadow.
    lblExercicioFundo = new QLabel(QStringLiteral("2022"), pnlBanner);
    lblExercicioFundo->setObjectName(QStringLiteral("lblExercicioFundo"));
    lblExercicioTopo = new QLabel(QStringLiteral("2022"), pnlBanner);
    lblExercicioTopo->setObjectName(QStringLiteral("lblExercicioTopo"));
    for (QLabel* l : {lblExercicioFundo, lblExercicioTopo}) {
        l->setFont(fonteExercicio());
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TranslucentBackground);
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, l == lblExercicioTopo ? QColor(Qt::white) : QColor(Qt::black));
        l->setPalette(lp);
    }
    lblExercicioTopo->raise();
    posicionaExercicio();
}

void TfrmPrincipalES::posicionaExercicio() {
    if (!pnlBanner) return;
    const int largura = 260;
    const int x = qMax(0, (pnlBanner->width() - largura) / 2);
    const int y = (pnlBanner->height() - 50) / 2;
    lblExercicioFundo->setGeometry(x + 3, y + 3, largura, 50);
    lblExercicioTopo->setGeometry(x - 6, y, largura + 9, 50);
}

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
    gpbGrupos = new GrupoBarra(painelEsquerdo);
    gpbGrupos->setObjectName(QStringLiteral("gpbGrupos"));
    gpbGrupos->setExclusivo(true);
    gpbGrupos->setBordaGrupo(8);
    Funcoes::setTag(gpbGrupos, 99);
    vl->addWidget(gpbGrupos, 1);

    RzGroup1 = gpbGrupos->adicionaGrupo(QStringLiteral("CidadES"));
    RzGroup1->setObjectName(QStringLiteral("RzGroup1"));
    btnGerar = botaoGrupo("btnGerar", QStringLiteral("Gerar Arquivos"), desenhos::gerarArquivos());
    RzGroup1->adiciona(btnGerar, QMargins(1, 1, 1, 0));
    connect(btnGerar, &QToolButton::clicked, this, [this] { btnGerarClick(); });

    RzGroup2 = gpbGrupos->adicionaGrupo(QStringLiteral("Cadastros"));
    RzGroup2->setObjectName(QStringLiteral("RzGroup2"));
    SBEntidade = botaoGrupo("SBEntidade", QStringLiteral("Entidades"), desenhos::entidades());
    SBResponsavel = botaoGrupo("SBResponsavel", QStringLiteral("Responsáveis"), desenhos::responsaveis());
    SBDocumento = botaoGrupo("SBDocumento", QStringLiteral("Documentos"), desenhos::documentos());
    SBConvenio = botaoGrupo("SBConvenio", QStringLiteral("Consórcios"), desenhos::consorcios());
    for (QToolButton* b : {SBEntidade, SBResponsavel, SBDocumento, SBConvenio}) RzGroup2->adiciona(b);
    // Kept wired but not offered in this version.
    SBResponsavel->setVisible(false);
    SBDocumento->setVisible(false);
    SBConvenio->setVisible(false);
    connect(SBEntidade, &QToolButton::clicked, this, [this] { SBEntidadeClick(); });
    connect(SBResponsavel, &QToolButton::clicked, this, [this] { SBResponsavelClick(); });
    connect(SBDocumento, &QToolButton::clicked, this, [this] { SBDocumentoClick(); });
    connect(SBConvenio, &QToolButton::clicked, this, [this] { SBConvenioClick(); });

    RzGroup1->setAberto(true);
    RzGroup2->setAberto(false);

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
    StsMain = new QStatusBar(this);
    StsMain->setObjectName(QStringLiteral("StsMain"));
    StsMain->setSizeGripEnabled(false);
    letreiroTce = new Letreiro(QStringLiteral("Tribunal de Contas do Estado do Espírito Santo"), 50, StsMain);
    StsMain->addWidget(letreiroTce);
    Exerc = new QLabel(StsMain);
    Exerc->setObjectName(QStringLiteral("Exerc"));
    Exerc->setFixedWidth(66);
    Exerc->setAlignment(Qt::AlignCenter);
    StsMain->addWidget(Exerc);
    relogioHora = new QLabel(StsMain);
    relogioHora->setObjectName(QStringLiteral("relogioHora"));
    relogioHora->setAlignment(Qt::AlignCenter);
    StsMain->addWidget(relogioHora);
    relogioData = new QLabel(StsMain);
    relogioData->setObjectName(QStringLiteral("relogioData"));
    relogioData->setAlignment(Qt::AlignCenter);
    StsMain->addWidget(relogioData);
    Vrs = new QLabel(StsMain);
    Vrs->setObjectName(QStringLiteral("Vrs"));
    Vrs->setFixedWidth(99);
    Vrs->setAlignment(Qt::AlignCenter);
    StsMain->addWidget(Vrs);
    fabricante = new QLabel(kFabricante, StsMain);
    fabricante->setObjectName(QStringLiteral("fabricante"));
    StsMain->addWidget(fabricante, 1);
    setStatusBar(StsMain);
    atualizaRelogios();
    connect(&relogios_, &QTimer::timeout, this, [this] { atualizaRelogios(); });
    relogios_.start(100);
}

void TfrmPrincipalES::atualizaRelogios() {
    const QDateTime agora = QDateTime::currentDateTime();
    relogioHora->setText(agora.time().toString(QStringLiteral("H:mm:ss")));
    relogioData->setText(QLocale().toString(agora.date(), QLocale::LongFormat));
}

void TfrmPrincipalES::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

void TfrmPrincipalES::closeEvent(QCloseEvent* e) {
    // A run in progress is not cut short by closing the program.
    if (filhoOcupado()) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

void TfrmPrincipalES::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    posicionaExercicio();
}

void TfrmPrincipalES::FormShow() {
    AjustaTamanhoMenus();
    // An error here is shown and the rest is skipped; the window is shown all the same.
    Vrs->setText(Funcoes::GetBuildInfo());
    // A data module that failed at its creation has shown its error once: not again here.
    if (!dm_->criadoSemErro() && !dm_->qrCliente.active()) return;
    data::executaProtegido([this] {
        // A server out of reach has been reported once at start-up already.
        if (dm_->semServidor() && !dm_->Conexao.connected()) return;
        dm_->abreCliente();
        const QString ano = dm_->qrCliente.isEmpty() ? QString() : dm_->qrCliente.value("MEXER").toQString();
        Exerc->setText(ano);
        lblExercicioTopo->setText(QStringLiteral("- ") + ano);
        lblExercicioFundo->setText(lblExercicioTopo->text());
        Vrs->setText(Funcoes::GetBuildInfo());

        // The installer leaves "orvik_9" beside the program; its date tells the user which update runs.
        const QString pasta = data::instalacao().pastaPrograma;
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

void TfrmPrincipalES::AjustaTamanhoMenus() {
    for (Grupo* g : gpbGrupos->grupos()) {
        int altura = 0;
        for (QToolButton* b : g->corpo()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            if (b->isHidden()) continue;
            altura += b->height();
            const QVariant m = b->property("margens");
            if (m.isValid()) altura += m.value<QMargins>().top() + m.value<QMargins>().bottom();
        }
        g->setAlturaAberta(altura + 21);
    }
}

QMdiSubWindow* TfrmPrincipalES::filhoAtivo() const {
    if (QMdiSubWindow* s = mdi->currentSubWindow()) return s;
    const auto lista = mdi->subWindowList(QMdiArea::StackingOrder);
    return lista.isEmpty() ? nullptr : lista.last();
}

bool TfrmPrincipalES::filhoOcupado() const {
    for (QMdiSubWindow* s : mdi->subWindowList())
        if (s->widget() && s->widget()->property(kPropriedadeOcupado).toBool()) return true;
    return false;
}

void TfrmPrincipalES::btnGerarClick() {
    // A run in progress keeps its dialog.
    if (filhoOcupado()) return;
    if (QPointer<QMdiSubWindow> atual = filhoAtivo()) {
        if (atual->isVisible()) atual->close();
        delete atual.data();
    }
    setUpdatesEnabled(false);
    data::executaProtegido([this] {
        QWidget* w = geraCidadesFactory()(this);
        if (!w) return;
        QMdiSubWindow* sub = mdi->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(w->windowTitle());
        // The dialog frees itself when it closes; its frame goes with it.
        connect(w, &QObject::destroyed, sub, [sub] { sub->deleteLater(); });
        sub->showMaximized();
        mdi->setActiveSubWindow(sub);
    });
    setUpdatesEnabled(true);
}

void TfrmPrincipalES::btnfecharClick() {
    if (!btnfechar->isEnabled() || filhoOcupado()) return;
    if (QPointer<QMdiSubWindow> atual = filhoAtivo(); atual && atual->isVisible()) {
        if (atual->close()) delete atual.data();
        return;
    }
    const auto resposta =
        ui::showMessage(ui::MessageRequest{QStringLiteral("Deseja realmente finalizar o Módulo TCE-ES?"),
                                           QStringLiteral("Atenção"), ui::Icon::Question,
                                           ui::Yes | ui::No, this});
    if (resposta == ui::Yes) close();
}

void TfrmPrincipalES::abreCadastro(Cadastro c, QPointer<QWidget>& global) {
    QWidget* w = cadastroFactory(c)(this);
    if (!w) return;
    global = w;
    if (auto* d = qobject_cast<QDialog*>(w)) {
        d->exec();
        // Freed once closed: a window left behind would keep following the shared datasets.
        d->deleteLater();
        return;
    }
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
