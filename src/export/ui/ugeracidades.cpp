#include "export/ui/ugeracidades.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStyle>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <unistd.h>
#include <sys/stat.h>

#include "components/apputils.h"
#include "components/encerramento.h"
#include "components/falhaarquivo.h"
#include "components/funcoes.h"
#include "components/messagebox.h"
#include "components/travapasta.h"
#include "components/ui/caixamensagem.h"
#include "data/appexception.h"
#include "data/inifile.h"
#include "data/caminhos.h"
#include "data/configuracao.h"
#include "db/datasetmodel.h"
#include "db/error.h"
#include "db/pecassql.h"
#include "db/query.h"
#include "export/arquivos.h"
#include "export/descritor.h"
#include "export/execucao.h"
#include "export/ui/ponteexecucao.h"
#include "export/ui/uaguardevista.h"
#include "export/ui/visualizarrelatorio.h"

namespace cidades {

namespace {

const QString kIni = QStringLiteral("ORVIKPARAMS.ini");
const QString kSecao = QStringLiteral("ORVIK");

// A settings file that is there and cannot be read (no permission, a disk error): its cause and
// what to do, the system's text apart (`detalhe`). Empty when it was read or is not there.
struct LeituraIni {
    QString texto;
    QString detalhe;
};
LeituraIni leituraIniRecusada(const data::IniFile& ini) {
    const int erro = ini.erroLeitura();
    if (erro == 0) return {};
    // The file is written at each run too: both are asked for.
    const QString remedio = erro == EACCES || erro == EPERM
                                ? QStringLiteral("Peça a quem administra a instalação que libere a leitura e a gravação "
                                                 "desse arquivo para este usuário.")
                                : QStringLiteral("Verifique o arquivo e o disco, ou entre em contato com o suporte.");
    return {QStringLiteral("o arquivo \"%1\" não pode ser lido (%2).\r%3")
                .arg(QDir::toNativeSeparators(ini.fileName()), Funcoes::causaFalhaLeitura(ini.fileName(), erro), remedio),
            QString::fromLocal8Bit(std::strerror(erro))};
}

// A tip that wraps its lines (as rich text), so that a long text reads whole on a small screen.
QString dicaInteira(const QString& texto) {
    return texto.isEmpty() ? QString() : QStringLiteral("<p>%1</p>").arg(texto.toHtmlEscaped());
}

const QString kConsolidado = QStringLiteral("CONSOLIDADO (TODAS AS ENTIDADES)");
// The names of the court's files the runs write, cut to `corte` characters where a column keeps
// no more.
QStringList nomesDosArquivos(qsizetype corte = -1) {
    QStringList nomes;
    for (TipoExecucao t : {TipoExecucao::Mensais, TipoExecucao::Contratacao})
        for (const DescritorArquivo* d : ordemExecucao(t)) nomes << d->arquivo.left(corte);
    return nomes;
}

// A row of the file list whose file was not written: not one of the run's files made.
constexpr int kNaoGravado = Qt::UserRole + 1;

// Milliseconds without a change of the log's width that end a burst of them: the steps of a
// drag come closer together than this.
constexpr int kEsperaAlturasLog = 100;

const QColor kFundo(0xEC, 0xE9, 0xD8);
const QColor kTituloDe(0x40, 0x80, 0x80);
const QColor kTituloAte(0x53, 0xA6, 0xA7);

QString css(const QColor& c) { return c.name(); }

QPixmap pinta(int lado, const std::function<void(QPainter&, qreal)>& desenho) {
    QPixmap px(lado, lado);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    desenho(p, lado);
    return px;
}

QPixmap imagemEstado(EstadoArquivo estado, int lado) {
    return pinta(lado, [estado](QPainter& p, qreal s) {
        const QRectF r(1, 1, s - 2, s - 2);
        QPen traco(Qt::white, s / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        switch (estado) {
            case EstadoArquivo::ComSucesso: {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0x2E, 0x9E, 0x3A));
                p.drawEllipse(r);
                p.setPen(traco);
                QPainterPath v;
                v.moveTo(s * 0.27, s * 0.52);
                v.lineTo(s * 0.44, s * 0.70);
                v.lineTo(s * 0.74, s * 0.32);
                p.setBrush(Qt::NoBrush);
                p.drawPath(v);
                break;
            }
            case EstadoArquivo::DadosIncorretos:
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0xD0, 0x30, 0x2A));
                p.drawEllipse(r);
                p.setPen(traco);
                p.drawLine(QPointF(s * 0.32, s * 0.32), QPointF(s * 0.68, s * 0.68));
                p.drawLine(QPointF(s * 0.68, s * 0.32), QPointF(s * 0.32, s * 0.68));
                break;
            case EstadoArquivo::SendoPreenchido: {
                // An hourglass: the file is still being written.
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0x2F, 0x6E, 0xBA));
                p.drawEllipse(r);
                p.setPen(QPen(Qt::white, s / 14.0));
                p.setBrush(Qt::white);
                QPolygonF a;
                a << QPointF(s * 0.32, s * 0.25) << QPointF(s * 0.68, s * 0.25) << QPointF(s * 0.5, s * 0.5)
                  << QPointF(s * 0.68, s * 0.75) << QPointF(s * 0.32, s * 0.75) << QPointF(s * 0.5, s * 0.5);
                p.drawPolygon(a);
                break;
            }
            case EstadoArquivo::NenhumaInformacao:
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0x90, 0x90, 0x90));
                p.drawEllipse(r);
                p.setPen(traco);
                p.drawLine(QPointF(s * 0.3, s * 0.5), QPointF(s * 0.7, s * 0.5));
                break;
            case EstadoArquivo::ComAdvertencia: {
                QPolygonF t;
                t << QPointF(s * 0.5, 1) << QPointF(s - 1, s - 2) << QPointF(1, s - 2);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0xF0, 0xA0, 0x20));
                p.drawPolygon(t);
                p.setPen(QPen(Qt::black, s / 9.0, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(s * 0.5, s * 0.38), QPointF(s * 0.5, s * 0.64));
                p.drawPoint(QPointF(s * 0.5, s * 0.78));
                break;
            }
        }
    });
}

QIcon iconeBotao(int tipo) {
    return QIcon(pinta(24, [tipo](QPainter& p, qreal s) {
        if (tipo == 0) {
            p.drawPixmap(0, 0, imagemEstado(EstadoArquivo::ComSucesso, int(s)));
        } else if (tipo == 1) {
            p.drawPixmap(0, 0, imagemEstado(EstadoArquivo::DadosIncorretos, int(s)));
        } else {
            // A door with an arrow leaving it.
            p.setPen(QPen(QColor(0x60, 0x40, 0x20), 2));
            p.setBrush(QColor(0xB0, 0x80, 0x50));
            p.drawRect(QRectF(s * 0.15, s * 0.1, s * 0.45, s * 0.8));
            p.setPen(QPen(QColor(0x20, 0x70, 0x20), 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(s * 0.45, s * 0.5), QPointF(s * 0.92, s * 0.5));
            p.drawLine(QPointF(s * 0.78, s * 0.36), QPointF(s * 0.92, s * 0.5));
            p.drawLine(QPointF(s * 0.78, s * 0.64), QPointF(s * 0.92, s * 0.5));
        }
    }));
}

QLabel* painelTitulo(const QString& texto, int pixels) {
    auto* l = new QLabel(texto);
    l->setAutoFillBackground(false);
    l->setStyleSheet(QStringLiteral("QLabel { color: white; font: bold %1px \"Tahoma\"; padding: 6px;"
                                    " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %2, stop:1 %3); }")
                         .arg(pixels)
                         .arg(css(kTituloDe), css(kTituloAte)));
    return l;
}

QProgressBar* barra() {
    auto* b = new QProgressBar;
    b->setRange(0, 1);
    b->setValue(0);
    b->setTextVisible(true);
    b->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid #808080; background: white; text-align: center; }"
                                    " QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                    " stop:0 #7FC8C8, stop:1 #008080); }"));
    return b;
}

}  // namespace

QIcon TFrmGeraCidades::iconeEstado(EstadoArquivo estado) { return QIcon(imagemEstado(estado, 16)); }

QString TFrmGeraCidades::arquivoIni() { return data::arquivoSemCaixa(data::CaminhoDB(QStringLiteral("D")), kIni); }

TFrmGeraCidades::TFrmGeraCidades(db::Connection& conexao, const QString& exercicio, QWidget* parent)
    : QWidget(parent), conexao_(conexao), exercicio_(exercicio.trimmed()) {
    setObjectName(QStringLiteral("FrmGeraCidades"));
    setWindowTitle(QStringLiteral("FrmGeraCidades"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(938, 504);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kFundo);
    setPalette(pal);
    setAutoFillBackground(true);

    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    RzPageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { border: 1px solid #808080; border-top-left-radius: 5px;"
                                                 " border-top-right-radius: 5px; padding: 4px 12px; background: %1; }"
                                                 " QTabBar::tab:selected { font-weight: bold; background: white; }")
                                      .arg(css(kFundo)));
    pgGeracao = new QWidget;
    pgLog = new QWidget;
    montaPaginaGeracao(pgGeracao);
    montaPaginaLog(pgLog);
    RzPageControl1->addTab(pgGeracao, QStringLiteral("Geração de Arquivos"));
    RzPageControl1->addTab(pgLog, QStringLiteral("Log de Erros"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(RzPageControl1);

    connect(RzPageControl1, &QTabWidget::currentChanged, this, [this] { RzPageControl1Change(); });
    ponte_ = std::make_unique<PonteExecucao>(*this, *this, *this);
    repeteCancelamento_ = new QTimer(this);
    repeteCancelamento_->setInterval(250);
    connect(repeteCancelamento_, &QTimer::timeout, this, [this] {
        if (emExecucao_ && _DmGeracao) _DmGeracao->Cancelar();
    });
}

TFrmGeraCidades::~TFrmGeraCidades() {
    // A run still going (the program is closing) is stopped and waited for: it uses the
    // generator, the bridge and its connection.
    if (trabalho_.joinable()) {
        ponte_->desligar();
        if (_DmGeracao) _DmGeracao->Cancelar();
        trabalho_.join();
    }
    // The grid's model watches a dataset of the generator: unbind before the generator goes.
    ligaLog(nullptr);
}

void TFrmGeraCidades::montaPaginaGeracao(QWidget* pagina) {
    auto* v = new QVBoxLayout(pagina);
    v->setContentsMargins(4, 4, 4, 4);

    PnTitulo = painelTitulo(QStringLiteral("   GERAÇÃO DOS ARQUIVOS XML"), 15);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    v->addWidget(PnTitulo);

    auto* entrada = new QGridLayout;
    auto rotulo = [](const QString& t) { return new QLabel(t); };
    ComboTipo = new QComboBox;
    ComboTipo->setObjectName(QStringLiteral("ComboTipo"));
    ComboTipo->addItems({QStringLiteral("ORÇAMENTO"), QStringLiteral("MENSAIS"), QStringLiteral("CONTRATAÇÕES"),
                         QStringLiteral("BALANÇO")});
    ComboTipo->setCurrentIndex(2);
    ComboMes = new QComboBox;
    ComboMes->setObjectName(QStringLiteral("ComboMes"));
    ComboMes->addItems({QStringLiteral("01 - JANEIRO"), QStringLiteral("02 - FEVEREIRO"), QStringLiteral("03 - MARÇO"),
                        QStringLiteral("04 - ABRIL"), QStringLiteral("05 - MAIO"), QStringLiteral("06 - JUNHO"),
                        QStringLiteral("07 - JULHO"), QStringLiteral("08 - AGOSTO"), QStringLiteral("09 - SETEMBRO"),
                        QStringLiteral("10 - OUTUBRO"), QStringLiteral("11 - NOVEMBRO"), QStringLiteral("12 - DEZEMBRO")});
    ComboMes->setMaxVisibleItems(12);
    ComboMes->setCurrentIndex(-1);
    ComboMes->setEnabled(false);
    comboEntidade = new QComboBox;
    comboEntidade->setObjectName(QStringLiteral("comboEntidade"));
    comboEntidade->setMinimumWidth(320);
    // The list takes the width its row leaves, whatever the names: a long name must not widen
    // the window past a small screen (its popup list widens to the longest name by itself).
    comboEntidade->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    comboEntidade->setMinimumContentsLength(20);
    // Names reach 250 characters, more than any row holds: the chosen one is read whole in the
    // list's tip, and each name of the open list in its own.
    connect(comboEntidade, &QComboBox::currentTextChanged, this,
            [this](const QString& texto) { comboEntidade->setToolTip(dicaInteira(texto)); });
    EdCaminho = new QLineEdit;
    EdCaminho->setObjectName(QStringLiteral("EdCaminho"));
    SpeedButton1 = new QToolButton;
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    auto* caminho = new QHBoxLayout;
    caminho->setSpacing(2);
    caminho->addWidget(EdCaminho, 1);
    caminho->addWidget(SpeedButton1);
    entrada->addWidget(rotulo(QStringLiteral("Tipo de Arquivos")), 0, 0);
    entrada->addWidget(ComboTipo, 1, 0);
    entrada->addWidget(rotulo(QStringLiteral("Mês de Referência")), 0, 1);
    entrada->addWidget(ComboMes, 1, 1);
    entrada->addWidget(rotulo(QStringLiteral("Entidade")), 0, 2);
    entrada->addWidget(comboEntidade, 1, 2);
    // Entity names and folder paths are long: the names take what the first row leaves, the
    // folder a row of its own, so that both read whole on a small screen.
    entrada->addWidget(rotulo(QStringLiteral("Caminho de Geração dos Arquivos")), 2, 0, 1, 3);
    entrada->addLayout(caminho, 3, 0, 1, 3);
    entrada->setColumnStretch(2, 1);
    v->addLayout(entrada);

    lstArqs = new QTreeWidget;
    lstArqs->setObjectName(QStringLiteral("lstArqs"));
    lstArqs->setRootIsDecorated(false);
    lstArqs->setUniformRowHeights(true);
    lstArqs->setColumnCount(6);
    lstArqs->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Linhas"), QStringLiteral("Data"),
                              QStringLiteral("Tamanho"), QStringLiteral("Status"), QString()});
    // The empty last column takes what the others leave, down to nothing.
    lstArqs->header()->setStretchLastSection(false);
    lstArqs->header()->setMinimumSectionSize(0);
    lstArqs->header()->setSectionResizeMode(5, QHeaderView::Stretch);
    for (int i : {1, 2, 4}) lstArqs->headerItem()->setTextAlignment(i, Qt::AlignCenter);
    lstArqs->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    v->addWidget(lstArqs, 1);

    auto* legenda = new QHBoxLayout;
    const std::pair<EstadoArquivo, QString> itens[] = {
        {EstadoArquivo::ComSucesso, QStringLiteral("Com Sucesso")},
        {EstadoArquivo::DadosIncorretos, QStringLiteral("Dados incorretos")},
        {EstadoArquivo::SendoPreenchido, QStringLiteral("Sendo Preenchido")},
        {EstadoArquivo::NenhumaInformacao, QStringLiteral("Nenhuma Informação")},
        {EstadoArquivo::ComAdvertencia, QStringLiteral("Com Advertência")}};
    for (const auto& [estado, texto] : itens) {
        auto* img = new QLabel;
        img->setPixmap(imagemEstado(estado, 16));
        legenda->addWidget(img);
        legenda->addWidget(new QLabel(texto));
        legenda->addSpacing(12);
    }
    legenda->addStretch(1);
    v->addLayout(legenda);

    LabContaErros = new QLabel(QStringLiteral("..."));
    LabContaErros->setObjectName(QStringLiteral("LabContaErros"));
    LabContaErros->setStyleSheet(QStringLiteral("QLabel { color: red; font: bold 10pt \"Verdana\"; }"));
    LabRegAtu = new QLabel(QStringLiteral("Registro Atual"));
    LabRegAtu->setObjectName(QStringLiteral("LabRegAtu"));
    // The counter of errors beside the short record label: beside the legend it would take
    // the legend's room on a small screen.
    auto* registro = new QHBoxLayout;
    registro->addWidget(LabRegAtu, 1);
    registro->addWidget(LabContaErros);
    ProgParcial = barra();
    ProgParcial->setObjectName(QStringLiteral("ProgParcial"));
    LabArqATU = new QLabel(QStringLiteral("Arquivo Atual"));
    LabArqATU->setObjectName(QStringLiteral("LabArqATU"));
    ProgTotal = barra();
    ProgTotal->setObjectName(QStringLiteral("ProgTotal"));
    v->addLayout(registro);
    v->addWidget(ProgParcial);
    v->addWidget(LabArqATU);
    v->addWidget(ProgTotal);

    auto* botoes = new QHBoxLayout;
    BtnOk = new QPushButton(iconeBotao(0), QStringLiteral("&Confirmar"));
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(iconeBotao(1), QStringLiteral("Cancela&r"));
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnSair = new QPushButton(iconeBotao(2), QStringLiteral("Sair (Esc)"));
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    CKZIP = new QCheckBox(QStringLiteral("Gerar Arquivo ZIP"));
    CKZIP->setObjectName(QStringLiteral("CKZIP"));
    CKZIP->setVisible(false);
    for (QPushButton* b : {BtnOk, BtnCancel, BtnSair}) {
        b->setIconSize(QSize(24, 24));
        b->setMinimumHeight(34);
        b->setAutoDefault(false);
    }
    botoes->addWidget(CKZIP);
    botoes->addStretch(1);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancel);
    botoes->addWidget(BtnSair);
    v->addLayout(botoes);

    connect(ComboTipo, &QComboBox::activated, this, [this] { ComboTipoChange(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    connect(BtnSair, &QPushButton::clicked, this, [this] { BtnSairClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
}

void TFrmGeraCidades::montaPaginaLog(QWidget* pagina) {
    auto* v = new QVBoxLayout(pagina);
    v->setContentsMargins(4, 4, 4, 4);
    v->addWidget(painelTitulo(QStringLiteral("Listagem de Erros"), 15));

    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    // The description takes what the other columns leave, on more lines where it needs them.
    DBGrid1->setWordWrap(true);
    alturasLog_ = new QTimer(this);
    alturasLog_->setSingleShot(true);
    alturasLog_->setInterval(kEsperaAlturasLog);
    connect(alturasLog_, &QTimer::timeout, this, [this] { ajustaAlturasLog(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int coluna) {
        if (coluna == 1) agendaAlturasLog();
    });
    v->addWidget(DBGrid1, 3);

    // The detail and the solution under the grid, side by side, their lines wrapped: the
    // whole width of the window for the grid's columns and for the texts.
    auto* h = new QHBoxLayout;
    auto memo = [h](const QString& titulo, const QString& nome) {
        auto* m = new QPlainTextEdit;
        m->setObjectName(nome);
        m->setReadOnly(true);
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        auto* coluna = new QVBoxLayout;
        coluna->addWidget(painelTitulo(titulo, 12));
        coluna->addWidget(m, 1);
        h->addLayout(coluna, 1);
        return m;
    };
    DBMemo1 = memo(QStringLiteral("Detalhe do Erro"), QStringLiteral("DBMemo1"));
    DBMemo2 = memo(QStringLiteral("Solução"), QStringLiteral("DBMemo2"));
    v->addLayout(h, 2);

    auto* rodape = new QHBoxLayout;
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"));
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir->setMinimumHeight(34);
    btnImprimir->setAutoDefault(false);
    rodape->addWidget(btnImprimir);
    rodape->addStretch(1);
    v->addLayout(rodape);

    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
}

// --- log bindings --------------------------------------------------------------------------

void TFrmGeraCidades::ligaLog(db::DataSet* log) {
    if (log_ == log && modeloLog_) return;
    DBGrid1->setModel(nullptr);
    delete modeloLog_;
    modeloLog_ = nullptr;
    if (log_ && observadorLog_ >= 0) log_->removeObserver(observadorLog_);
    observadorLog_ = -1;
    log_ = log;
    esqueceMedidasLog();
    DBMemo1->clear();
    DBMemo2->clear();
    if (!log_) return;

    modeloLog_ = new db::DataSetModel(log_, this);
    modeloLog_->setColumns({{QStringLiteral("erro"), QStringLiteral("Erro")},
                            {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                            {QStringLiteral("Arquivo"), QStringLiteral("Arquivo")},
                            {QStringLiteral("linha"), QStringLiteral("Linha")},
                            {QStringLiteral("tipo"), QStringLiteral("Tipo")}});
    DBGrid1->setModel(modeloLog_);
    ajustaColunasLog();
    connect(modeloLog_, &QAbstractItemModel::modelReset, this, [this] {
        esqueceMedidasLog();
        ajustaAlturasLog();
    });
    connect(modeloLog_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int primeira, int ultima) {
        std::vector<int>& linhas = medidaDaLinhaLog_;
        if (static_cast<int>(linhas.size()) == modeloLog_->rowCount() - (ultima - primeira + 1))
            linhas.insert(linhas.begin() + primeira, static_cast<std::size_t>(ultima - primeira + 1), -1);
        ajustaAlturasLog(primeira, ultima);
    });
    connect(modeloLog_, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int primeira, int ultima) {
        std::vector<int>& linhas = medidaDaLinhaLog_;
        if (static_cast<int>(linhas.size()) == modeloLog_->rowCount() + (ultima - primeira + 1))
            linhas.erase(linhas.begin() + primeira, linhas.begin() + ultima + 1);
    });
    // An edited row is measured again at the next pass.
    connect(modeloLog_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& de, const QModelIndex& ate) {
        for (int r = de.row(); r <= ate.row() && r < static_cast<int>(medidaDaLinhaLog_.size()); ++r)
            medidaDaLinhaLog_[static_cast<std::size_t>(r)] = -1;
    });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { gradeMudouLinha(atual.row()); });
    // Runs after the model's own observer, so the grid has its rows when the cursor is shown.
    observadorLog_ = log_->addObserver([this](db::DataSet::Change) { mostraLinhaLog(); });
    mostraLinhaLog();
}

// Columns as wide as the longest text each can hold, read with the font of the list: the
// court's file names, line counts and sizes of the largest files, the states a row can end in.
void TFrmGeraCidades::ajustaColunasLista() {
    const QStringList colunas[] = {
        nomesDosArquivos(),
        {QStringLiteral("9999999")},
        {QStringLiteral("00/00/0000")},
        {QStringLiteral("999999,999 Kb")},
        {QStringLiteral("NÃO GERADO (CANCELADO)"), QStringLiteral("NÃO GERADO (LIMITE)"),
         QStringLiteral("COM ADVERTÊNCIA!"), QStringLiteral("99999 ERROS!")}};
    for (int i = 0; i < 5; ++i) lstArqs->setColumnWidth(i, larguraColuna(lstArqs, lstArqs->header(), i, colunas[i], i == 0));
}

// The same for the log (it keeps 30 characters of a file's name); the description takes what
// the other columns leave.
void TFrmGeraCidades::ajustaColunasLog() {
    if (!modeloLog_) return;
    QHeaderView* cab = DBGrid1->horizontalHeader();
    const QStringList colunas[] = {{QStringLiteral("G.0000")}, {}, nomesDosArquivos(30), {QStringLiteral("9999999")}, {QStringLiteral("E")}};
    for (int i : {0, 2, 3, 4}) DBGrid1->setColumnWidth(i, larguraColuna(DBGrid1, cab, i, colunas[i], false));
    cab->setSectionResizeMode(1, QHeaderView::Stretch);
    agendaAlturasLog();
}

void TFrmGeraCidades::esqueceMedidasLog() {
    medidasLog_.clear();
    medidaDoTextoLog_.clear();
    medidaDaLinhaLog_.clear();
}

void TFrmGeraCidades::agendaAlturasLog() {
    if (modeloLog_) alturasLog_->start();
}

// A description wider than its column goes on as many lines as it needs, in its own row only:
// the other rows keep one line.
void TFrmGeraCidades::ajustaAlturasLog(int primeira, int ultima) {
    if (!modeloLog_) return;
    const int total = modeloLog_->rowCount();
    if (ultima < 0 || ultima >= total) ultima = total - 1;
    if (static_cast<int>(medidaDaLinhaLog_.size()) != total || DBGrid1->font() != fonteMedidasLog_) {
        esqueceMedidasLog();
        medidaDaLinhaLog_.assign(static_cast<std::size_t>(total), -1);
        fonteMedidasLog_ = DBGrid1->font();
    }
    QHeaderView* linhas = DBGrid1->verticalHeader();
    const QFontMetrics fm(fonteMedidasLog_);
    const int margem = DBGrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, DBGrid1) + 1;
    const int largura = DBGrid1->columnWidth(1) - 2 * margem - 1;
    const int padrao = linhas->defaultSectionSize();
    // While the header paints nothing, a row's new height is not placed on the screen at
    // once: placing it there goes over every row before it, for each row.
    const bool pinta = linhas->updatesEnabled();
    bool mudou = false;
    for (int r = primeira; r <= ultima; ++r) {
        int& medida = medidaDaLinhaLog_[static_cast<std::size_t>(r)];
        if (medida < 0) {
            const QString texto = modeloLog_->index(r, 1).data().toString();
            const auto achada = medidaDoTextoLog_.constFind(texto);
            if (achada != medidaDoTextoLog_.cend()) {
                medida = *achada;
            } else {
                medida = static_cast<int>(medidasLog_.size());
                medidasLog_.push_back({texto, fm.horizontalAdvance(texto)});
                medidaDoTextoLog_.insert(texto, medida);
            }
        }
        MedidaLog& m = medidasLog_[static_cast<std::size_t>(medida)];
        int altura = padrao;
        if (m.umaLinha > largura) {
            if (m.largura != largura) {
                m.altura = fm.boundingRect(QRect(0, 0, largura, 1 << 20), Qt::TextWordWrap, m.texto).height() + 4;
                m.largura = largura;
            }
            altura = qMax(padrao, m.altura);
        }
        if (linhas->sectionSize(r) == altura) continue;
        if (!mudou && pinta) linhas->setUpdatesEnabled(false);
        mudou = true;
        DBGrid1->setRowHeight(r, altura);
    }
    if (mudou && pinta) linhas->setUpdatesEnabled(true);
}

int TFrmGeraCidades::larguraColuna(const QAbstractItemView* vista, const QHeaderView* cabecalho, int coluna,
                                   const QStringList& textos, bool comImagem) {
    const QFontMetrics fm(vista->font());
    int largura = 0;
    for (const QString& t : textos) largura = qMax(largura, fm.horizontalAdvance(t));
    // The margins an item's text is drawn within, on both sides, and the state image.
    const int margem = vista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1;
    largura += 2 * margem + 4;
    if (comImagem) largura += 16 + 2 * margem;
    return qMax(largura, cabecalho->sectionSizeHint(coluna));
}

void TFrmGeraCidades::gradeMudouLinha(int linha) {
    if (sincronizando_ || !log_ || !log_->active() || linha < 0 || linha >= log_->recordCount()) return;
    if (log_->recNo() != linha + 1) log_->setRecNo(linha + 1);
}

void TFrmGeraCidades::mostraLinhaLog() {
    if (!log_ || sincronizando_) return;
    sincronizando_ = true;
    const bool comLinha = log_->active() && !log_->isEmpty();
    const QString problema = comLinha && log_->hasField("problema") ? log_->value("problema").toQString() : QString();
    const QString solucao = comLinha && log_->hasField("solucao") ? log_->value("solucao").toQString() : QString();
    if (DBMemo1->toPlainText() != problema) DBMemo1->setPlainText(problema);
    if (DBMemo2->toPlainText() != solucao) DBMemo2->setPlainText(solucao);
    if (comLinha && modeloLog_) {
        const int linha = log_->recNo() - 1;
        if (DBGrid1->currentIndex().row() != linha)
            DBGrid1->setCurrentIndex(modeloLog_->index(linha, qMax(0, DBGrid1->currentIndex().column())));
    }
    sincronizando_ = false;
}

// --- handlers ------------------------------------------------------------------------------

void TFrmGeraCidades::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The font is the window's only once it is shown.
    ajustaColunasLista();
    ajustaColunasLog();
    if (mostrado_) return;
    mostrado_ = true;
    data::executaProtegido([this] { FormShow(); });
}

void TFrmGeraCidades::keyPressEvent(QKeyEvent* e) {
    // Esc is "Sair (Esc)". Taken as a key that no control used, not as a shortcut: in the main
    // window's area a shortcut would fire over an open list and close the window with it.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && BtnSair->isVisible() &&
        BtnSair->isEnabled()) {
        BtnSair->animateClick();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TFrmGeraCidades::closeEvent(QCloseEvent* e) {
    // Closing would free the generator that is still running underneath.
    if (emExecucao_) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

bool TFrmGeraCidades::tipoComMes() const {
    const int i = ComboTipo->currentIndex();
    return i == 1 || i == 2;
}

void TFrmGeraCidades::FormShow() {
    if (!conexao_.connected()) conexao_.connect();
    // The year goes into the statement as a literal: only a number may.
    bool ok = false;
    const int ano = exercicio_.left(4).toInt(&ok);
    if (!ok) throw db::ConversionError("'" + exercicio_.toStdString() + "' is not a valid integer value");
    const QString a = QString::number(ano);

    // The extinction date read by its column's type: an older installation keeps it as a text.
    db::Query q(conexao_, db::pecasSql(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA WHERE COALESCE(INCORPORADO, 'N') <> 'S' "
                                                      "AND COALESCE(EXTRACT(YEAR FROM {data:DATA_EXT}), ") +
                                           a + QStringLiteral(") >= ") + a + QStringLiteral("  ORDER BY NOME"),
                                       conexao_)
                              .toStdString());
    comboEntidade->clear();
    Entidade.clear();
    Consolidado.clear();
    q.open();
    while (!q.eof()) {
        const QString codigo = q.value("EMPRESA").toQString().trimmed();
        const QString codigo4 = codigo.size() < 4 ? QString(4 - codigo.size(), QLatin1Char('0')) + codigo : codigo;
        const QString item = codigo4 + QLatin1Char('-') + q.value("NOME").toQString().toUpper();
        comboEntidade->addItem(item);
        comboEntidade->setItemData(comboEntidade->count() - 1, dicaInteira(item), Qt::ToolTipRole);
        if (!Consolidado.isEmpty()) Consolidado += QStringLiteral(", ");
        Consolidado += codigo;
        q.next();
    }
    q.close();
    comboEntidade->setCurrentIndex(-1);

    RzPageControl1->setCurrentWidget(pgGeracao);

    const QString pasta = data::CaminhoDB(QStringLiteral("D"));
    const data::IniFile ini(data::arquivoSemCaixa(pasta, kIni));
    const LeituraIni leitura = leituraIniRecusada(ini);
    if (leitura.texto.isEmpty() && data::existeSemCaixa(pasta, kIni)) {
        auto escolhe = [](QComboBox* c, int i) { c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1); };
        escolhe(ComboTipo, ini.readInteger(kSecao, QStringLiteral("TipoUltimaGeracao"), 1));
        ComboTipoChange();
        escolhe(ComboMes, ini.readInteger(kSecao, QStringLiteral("UltimoMesGerado"), 0));
        escolhe(comboEntidade, ini.readInteger(kSecao, QStringLiteral("UltimaEntidadeGerada"), 0));
        EdCaminho->setText(ini.readString(kSecao, QStringLiteral("Caminho")));
    }
    ComboMes->setEnabled(tipoComMes());
    CKZIP->setChecked(!TAppUtils::IsDebugging());
    // Said now, not at the first run: the window shows its first choices, and serves.
    if (!leitura.texto.isEmpty())
        avisa(Funcoes::comDetalhe(QStringLiteral("As escolhas da última geração não puderam ser lidas: ") +
                                      leitura.texto +
                                      QStringLiteral(" Enquanto isso, os arquivos podem ser gerados, mas as escolhas "
                                                     "não serão guardadas para a próxima vez."),
                                  leitura.detalhe));
}

void TFrmGeraCidades::ComboTipoChange() {
    // The list moves its choice by itself when items come and go: the user's choice must stay,
    // and a removed choice leaves none rather than its neighbour.
    const int i = comboEntidade->findText(kConsolidado);
    const int escolhida = comboEntidade->currentIndex();
    if (ComboTipo->currentIndex() == 3) {
        if (i < 0) {
            comboEntidade->addItem(kConsolidado);
            comboEntidade->setCurrentIndex(escolhida);
        }
    } else if (i >= 0) {
        comboEntidade->removeItem(i);
        comboEntidade->setCurrentIndex(escolhida == i ? -1 : escolhida);
    }
    ComboMes->setCurrentIndex(-1);
    ComboMes->setEnabled(tipoComMes());
}

void TFrmGeraCidades::avisa(const QString& texto, ui::Icon icone) {
    // The box says what it is: a choice to correct ("Atenção") or news of the run ("Informação").
    ui::MessageRequest r;
    r.text = texto;
    r.caption = icone == ui::Icon::Warning ? QStringLiteral("Atenção") : QStringLiteral("Informação");
    r.icon = icone;
    r.owner = this;
    ui::showMessage(r);
}

int TFrmGeraCidades::erroDeGravacaoNaPasta(const QString& pasta) const {
    // Nothing is made in a folder that another run holds (or may hold): the run itself says
    // so, or why it cannot hold the folder.
    struct stat trava {};
    if (::lstat(QFile::encodeName(QDir(pasta).filePath(Funcoes::TravaPasta::nomeArquivo())).constData(), &trava) == 0)
        return 0;
    // A file of its own is made and removed: only the attempt tells (an immutable folder, a
    // read-only disk, the superuser...).
    QByteArray modelo = QFile::encodeName(QDir(pasta).filePath(QStringLiteral("orvik_XXXXXX.tmp")));
    const int fd = ::mkstemps(modelo.data(), 4);
    if (fd < 0) return errno;
    ::close(fd);
    ::unlink(modelo.constData());
    return 0;
}

void TFrmGeraCidades::BtnOkClick() {
    // Once the program is ending no run starts: neither from a click that comes then nor after
    // a box that the end closed (see below).
    if (Funcoes::programaEncerrando()) return;
    if (ComboTipo->currentIndex() < 0) {
        avisa(QStringLiteral("Informe o \"Tipo de Geração\"!!!"));
        ComboTipo->setFocus();
        return;
    }
    // The run types in the order of the list.
    static constexpr TipoExecucao tipos[] = {TipoExecucao::Orcamento, TipoExecucao::Mensais,
                                             TipoExecucao::Contratacao, TipoExecucao::Balanco};
    TipoArq = textoTipoExecucao(tipos[ComboTipo->currentIndex()]);
    if (tipoComMes() && ComboMes->currentIndex() < 0) {
        avisa(QStringLiteral("Informe o \"Mês de Referência\"!!!"));
        ComboMes->setFocus();
        return;
    }
    if (comboEntidade->currentIndex() < 0) {
        avisa(QStringLiteral("Informe a Entidade!!!"));
        comboEntidade->setFocus();
        return;
    }
    const QString textoEntidade = comboEntidade->currentText();
    if (textoEntidade.contains(QStringLiteral("CONSOLIDADO")))
        Entidade = Consolidado;
    else
        Entidade = QString::number(textoEntidade.left(4).toInt());
    const QString pasta = EdCaminho->text();
    if (pasta.trimmed().isEmpty()) {
        avisa(QStringLiteral("Informe o caminho de Geração dos Arquivos!!!"));
        EdCaminho->setFocus();
        return;
    }
    if (!QFileInfo(pasta).isDir()) {
        avisa(QStringLiteral("Caminho selecionado não é válido!!!"));
        EdCaminho->setFocus();
        return;
    }
    if (const int erro = erroDeGravacaoNaPasta(pasta); erro != 0) {
        avisa(Funcoes::pastaSemGravacao(pasta, erro));
        EdCaminho->setFocus();
        return;
    }
    const QChar sep = data::instalacao().separadorLocal;
    PathTxt = pasta;
    if (!PathTxt.endsWith(sep) && !PathTxt.endsWith(QLatin1Char('/'))) PathTxt += sep;

    // The settings file only remembers the last choices: failing to write it is said, not fatal.
    try {
        GravaIniGeracao();
    } catch (const std::exception& e) {
        ui::showMessage(ui::MessageRequest{
            QStringLiteral("As escolhas desta geração não foram guardadas para a próxima vez; a geração continua.\r") +
                QString::fromUtf8(e.what()),
            QStringLiteral("Atenção"), ui::Icon::Warning, ui::Ok, this});
    }
    // A box above may have been closed by the program's end: the run does not start then.
    if (Funcoes::programaEncerrando()) return;

    ComboTipo->setEnabled(false);
    ComboMes->setEnabled(false);
    comboEntidade->setEnabled(false);
    EdCaminho->setEnabled(false);
    SpeedButton1->setEnabled(false);
    BtnOk->setEnabled(false);
    BtnSair->setEnabled(false);
    BtnCancel->setEnabled(true);
    LabContaErros->setText(QStringLiteral("..."));
    // Nothing of the last run is left on the list, labels and bars.
    lstArqs->clear();
    LabArqATU->setText(QStringLiteral("Arquivo Atual"));
    LabRegAtu->setText(QStringLiteral("Registro Atual"));
    for (QProgressBar* b : {ProgParcial, ProgTotal}) {
        b->setRange(0, 1);
        b->setValue(0);
    }

    emExecucao_ = true;
    cancelado_ = false;
    concluida_ = false;
    btnImprimir->setEnabled(false);
    iniciaExecucao(ComboMes->currentIndex() >= 0 ? ComboMes->currentText() : QString(), CKZIP->isChecked());
}

// Makes the generator and starts its run on a thread of its own. Progress and messages come
// back through the bridge; terminaExecucao runs on the window when the thread is done.
void TFrmGeraCidades::iniciaExecucao(const QString& mes, bool zipar) {
    compacta_ = zipar;
    try {
        // One attachment per thread: the run gets its own, to the same database, with the
        // same transaction settings.
        auto conexao = std::make_unique<db::Connection>(conexao_.params());
        // The entity type is read here, on the window's thread, from the company's records.
        std::function<QString()> tipoEntidade;
        if (tipoEntidade_) tipoEntidade = [tipo = tipoEntidade_()] { return tipo; };
        ponte_->reiniciar();
        const ContextoGeracao ctx{conexao.get(), ponte_.get(), ponte_.get(), tipoEntidade};
        std::unique_ptr<IDmGeracao> novo = fabrica_ ? fabrica_(exercicio_, ctx)
                                                    : TDmGeracaoFactory::GetInstanciaDmGeracao(exercicio_, ctx);
        if (!novo) {
            avisa(QStringLiteral("Não há geração de arquivos do CidadES para o exercício ") + exercicio_ +
                  QStringLiteral("!!!"));
            emExecucao_ = false;
            estadoOcioso();
            emit execucaoTerminada();
            return;
        }
        // The log is written by the run: the grid shows it when the run is over. Unbound
        // first: the grid must not outlive the log of the generator it replaces.
        ligaLog(nullptr);
        _DmGeracao = std::move(novo);
        conexaoExecucao_ = std::move(conexao);
        erroExecucao_ = nullptr;
        IDmGeracao* gerador = _DmGeracao.get();
        db::Connection* conexaoRun = conexaoExecucao_.get();
        const QString tipo = TipoArq, entidade = Entidade, caminho = PathTxt;
        trabalho_ = std::thread([this, gerador, conexaoRun, tipo, entidade, caminho, mes, zipar] {
            std::exception_ptr erro;
            bool concluida = false;
            try {
                concluida = gerador->Gera_arquivos(tipo, entidade, caminho, mes, zipar);
            } catch (...) {
                erro = std::current_exception();
            }
            try {
                conexaoRun->disconnect();
            } catch (...) {
                // The run's result stands; the engine frees what is left with the attachment.
            }
            QMetaObject::invokeMethod(
                this,
                [this, erro, concluida] {
                    erroExecucao_ = erro;
                    concluida_ = concluida;
                    terminaExecucao();
                },
                Qt::QueuedConnection);
        });
    } catch (...) {
        erroExecucao_ = std::current_exception();
        terminaExecucao();
    }
}

// The closing steps, on the window, once the run's thread is done.
void TFrmGeraCidades::terminaExecucao() {
    if (trabalho_.joinable()) trabalho_.join();
    repeteCancelamento_->stop();
    const std::exception_ptr erro = erroExecucao_;
    erroExecucao_ = nullptr;
    if (_DmGeracao) {
        ligaLog(_DmGeracao->GetDataSourceLog());
        if (!erro && _DmGeracao->GetQuantidadeErros() > 0) RzPageControl1->setCurrentWidget(pgLog);
    }
    emExecucao_ = false;
    mostraFimExecucao(erro != nullptr);
    estadoOcioso();
    if (erro) data::trataExcecao(erro);
    emit execucaoTerminada();
}

void TFrmGeraCidades::mostraFimExecucao(bool porErro) {
    // A file still "being filled" when the run stopped was not written: the row says so.
    bool algum = false;
    int gerados = 0;
    for (int i = 0; i < lstArqs->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lstArqs->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toInt() == static_cast<int>(EstadoArquivo::SendoPreenchido)) {
            algum = true;
            marcaNaoGravado(item, porErro ? QStringLiteral("NÃO GERADO (ERRO)") : QStringLiteral("NÃO GERADO (CANCELADO)"));
        }
        if (!item->data(0, kNaoGravado).toBool()) ++gerados;
    }
    // The labels tell how the run ended, not the last file it was busy with.
    const bool cancelada = !porErro && (algum || (cancelado_ && !concluida_));
    if (!porErro && !cancelada && lstArqs->topLevelItemCount() == 0) {
        LabArqATU->setText(QStringLiteral("Arquivo Atual"));
        LabRegAtu->setText(QStringLiteral("Registro Atual"));
        return;
    }
    if (porErro)
        LabArqATU->setText(QStringLiteral("Geração interrompida por erro"));
    else if (cancelada)
        LabArqATU->setText(QStringLiteral("Geração cancelada"));
    else if (_DmGeracao && _DmGeracao->GetQuantidadeErros() > 0)
        LabArqATU->setText(QStringLiteral("Geração concluída com erros"));
    else
        LabArqATU->setText(QStringLiteral("Geração concluída"));
    LabRegAtu->setText(QStringLiteral("Arquivos Gerados: %1").arg(gerados));
}

void TFrmGeraCidades::estadoOcioso() {
    if (lstArqs->topLevelItemCount() > 0) lstArqs->scrollToItem(lstArqs->topLevelItem(0));
    ComboTipo->setEnabled(true);
    comboEntidade->setEnabled(true);
    BtnOk->setEnabled(true);
    BtnSair->setEnabled(true);
    EdCaminho->setEnabled(true);
    SpeedButton1->setEnabled(true);
    ComboMes->setEnabled(tipoComMes());
    BtnCancel->setEnabled(false);
    btnImprimir->setEnabled(true);
    // A file the run left unfinished leaves its bar busy: it stops with the run.
    if (ProgParcial->maximum() == 0) ProgParcial->setRange(0, 1);
    if (log_ && log_->active()) log_->first();
}

void TFrmGeraCidades::BtnCancelClick() {
    // The run stops at its next row, or its statement stops at once; its end comes back as
    // any end does, while or after the message is shown. A run whose result is already in
    // place has ended: the click changes nothing and says nothing. A packing run says the
    // cancel at its end, with what became of the archive, in one box shown once the packing's
    // wait panel is gone: a box here would be a second one, and under that panel.
    if (cancelarExecucao() && !compacta_) {
        avisa(QStringLiteral("Operação Cancelada pelo Usuário!!!"), ui::Icon::Information);
    }
}

bool TFrmGeraCidades::cancelarExecucao() {
    if (!_DmGeracao || !_DmGeracao->Cancelar()) return false;
    if (emExecucao_) {
        cancelado_ = true;
        repeteCancelamento_->start();
    }
    return true;
}

void TFrmGeraCidades::BtnSairClick() { close(); }

void TFrmGeraCidades::btnImprimirClick() {
    if (!_DmGeracao) return;
    _DmGeracao->PrintRelatorioErros(comboEntidade->currentText(), ComboMes->currentText());
}

void TFrmGeraCidades::SpeedButton1Click() {
    const QString pasta = ui::escolheArquivo(ui::PedidoArquivo{ui::TipoDialogoArquivo::Pasta,
                                                               QStringLiteral("Caminho de Geração dos Arquivos"),
                                                               EdCaminho->text(), QString(), this});
    if (pasta.isEmpty()) return;
    const QString nativa = QDir::toNativeSeparators(pasta);
    const QChar sep = data::instalacao().separadorLocal;
    EdCaminho->setText(nativa.endsWith(sep) || nativa.endsWith(QLatin1Char('/')) ? nativa : nativa + sep);
}

void TFrmGeraCidades::RzPageControl1Change() {
    if (_DmGeracao && log_ && log_->active() && !log_->isEmpty()) log_->first();
}

void TFrmGeraCidades::GravaIniGeracao() {
    const QString pasta = data::CaminhoDB(QStringLiteral("D"));
    QDir().mkpath(pasta);
    data::IniFile ini(data::arquivoSemCaixa(pasta, kIni));
    // A file that cannot be read is not written: said with what to do.
    if (const LeituraIni leitura = leituraIniRecusada(ini); !leitura.texto.isEmpty()) {
        QString texto = leitura.texto;
        texto[0] = texto[0].toUpper();
        throw std::runtime_error(Funcoes::comDetalhe(texto, leitura.detalhe).toStdString());
    }
    // All or nothing: a refused folder name leaves the earlier choices as they were.
    const auto numero = [](const char* chave, int valor) {
        return data::IniFile::Valor{kSecao, QLatin1String(chave), QString::number(valor), {}, {}};
    };
    ini.write({numero("TipoUltimaGeracao", ComboTipo->currentIndex()), numero("UltimoMesGerado", ComboMes->currentIndex()),
               numero("UltimaEntidadeGerada", comboEntidade->currentIndex()),
               {kSecao, QStringLiteral("Caminho"), EdCaminho->text(),
                QStringLiteral("o nome da pasta de geração dos arquivos (\"%1\")").arg(EdCaminho->text()),
                QStringLiteral("Para que ela seja lembrada na próxima vez, escolha uma pasta cujo nome não tenha esse "
                               "caractere.")}});
}

// --- progress ------------------------------------------------------------------------------

void TFrmGeraCidades::limparArquivos() { lstArqs->clear(); }

int TFrmGeraCidades::adicionarArquivo(const QString& nome, EstadoArquivo estado) {
    auto* item = new QTreeWidgetItem(lstArqs);
    item->setText(0, nome);
    item->setIcon(0, iconeEstado(estado));
    item->setData(0, Qt::UserRole, static_cast<int>(estado));
    for (int i : {1, 2, 4}) item->setTextAlignment(i, Qt::AlignCenter);
    item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    lstArqs->scrollToItem(item);
    return lstArqs->indexOfTopLevelItem(item);
}

void TFrmGeraCidades::concluirArquivo(int linha, const QString& linhas, const QString& data, const QString& tamanho,
                                      const QString& status, EstadoArquivo estado) {
    QTreeWidgetItem* item = lstArqs->topLevelItem(linha);
    if (!item) return;
    item->setText(1, linhas);
    item->setText(2, data);
    item->setText(3, tamanho);
    item->setText(4, status);
    item->setIcon(0, iconeEstado(estado));
    item->setData(0, Qt::UserRole, static_cast<int>(estado));
}

void TFrmGeraCidades::arquivoNaoGravado(int linha, const QString& status) {
    if (QTreeWidgetItem* item = lstArqs->topLevelItem(linha)) marcaNaoGravado(item, status);
}

void TFrmGeraCidades::marcaNaoGravado(QTreeWidgetItem* item, const QString& status) {
    item->setText(4, status);
    item->setIcon(0, iconeEstado(EstadoArquivo::DadosIncorretos));
    item->setData(0, Qt::UserRole, static_cast<int>(EstadoArquivo::DadosIncorretos));
    item->setData(0, kNaoGravado, true);
}

void TFrmGeraCidades::definirTotalArquivos(int total) {
    ProgTotal->setRange(0, qMax(1, total));
    ProgTotal->setValue(0);
}

void TFrmGeraCidades::avancarArquivos() { ProgTotal->setValue(qMin(ProgTotal->maximum(), ProgTotal->value() + 1)); }

// A range of 0 to 0 is the bar's busy state: it moves while the events run.
void TFrmGeraCidades::definirTotalParcial(int total) {
    ProgParcial->setRange(0, qMax(0, total));
    ProgParcial->setValue(0);
}

void TFrmGeraCidades::posicionarParcial(int feitos) {
    if (ProgParcial->maximum() > 0) ProgParcial->setValue(qBound(0, feitos, ProgParcial->maximum()));
}

void TFrmGeraCidades::setArquivoAtual(const QString& texto) { LabArqATU->setText(texto); }

void TFrmGeraCidades::setRegistroAtual(const QString& texto) { LabRegAtu->setText(texto); }

void TFrmGeraCidades::setContaErros(const QString& texto) {
    LabContaErros->setText(texto);
    // The layout is given the new width at once, or the label would be drawn clipped to the
    // old one.
    LabContaErros->setMinimumWidth(LabContaErros->sizeHint().width());
    if (QWidget* pai = LabContaErros->parentWidget(); pai && pai->layout()) pai->layout()->activate();
}

void TFrmGeraCidades::informar(const QString& texto) {
    Funcoes::uniMENSAGEM(texto, Funcoes::TMsgDlgType::mtInformation, ui::Ok);
}

void TFrmGeraCidades::avisar(const QString& texto) {
    // A run's news once the program is ending would only hold the end up: nobody reads it then.
    if (Funcoes::programaEncerrando()) return;
    Funcoes::uniMENSAGEM(texto, Funcoes::TMsgDlgType::mtWarning, ui::Ok);
}

void TFrmGeraCidades::mostrarAguarde(const QString& legenda) {
    aguarde_ = std::make_unique<TfrmAguardeVista>(this);
    aguarde_->setCaption(legenda);
    aguarde_->mostrar();
}

void TFrmGeraCidades::fecharAguarde() { aguarde_.reset(); }

void TFrmGeraCidades::visualizarRelatorio(RelatorioErros& relatorio) { cidades::visualizarRelatorio(relatorio, this); }

TFrmGeraCidades* criaFrmGeraCidades(db::Connection& conexao, const QString& exercicio, QWidget* parent) {
    return new TFrmGeraCidades(conexao, exercicio, parent);
}

}  // namespace cidades
