#include "forms/upesqfornecedor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/appexception.h"
#include "forms/cadastro.h"

namespace forms {

namespace {
const char kTodos[] = "select * from desfor";
// The user's text goes only as the parameter; names compare in upper case like the typed text.
const char kPorNome[] = "select * from desfor where upper(nome) like :NOME escape '\\'";
}  // namespace

QString padraoNome(const QString& digitado) {
    QString t = digitado.toUpper();
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    t.replace(QLatin1Char('%'), QLatin1String("\\%"));
    t.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

TfrmPesqFornecedor::TfrmPesqFornecedor(data::TDM& dm, QWidget* parent)
    : QDialog(parent), cdsFornecedor(&dm.Conexao, "cdsFornecedor") {
    setObjectName(QStringLiteral("frmPesqFornecedor"));
    setWindowTitle(QStringLiteral("CidadES"));
    setModal(true);
    resize(640, 440);
    cdsFornecedor.setCommandText(kTodos);

    auto* corpo = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("   Pesquisa..."), this);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    corpo->addWidget(titulo);

    auto* linha = new QHBoxLayout;
    Editnome = new QLineEdit(this);
    Editnome->setObjectName(QStringLiteral("Editnome"));
    Editnome->setToolTip(QStringLiteral("Para pesquisar a palavra em qualquer lugar do texto \r\ndigite  a tecla \";\" "
                                        "(ponto e virgula) antes da palavra a ser pesquisada."));
    // Upper-case input.
    connect(Editnome, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = Editnome->cursorPosition();
            Editnome->setText(t.toUpper());
            Editnome->setCursorPosition(pos);
        }
    });
    linha->addWidget(Editnome, 1);
    BTNPROCURA = new QPushButton(QStringLiteral("&Pesquisar"), this);
    BTNPROCURA->setObjectName(QStringLiteral("BTNPROCURA"));
    linha->addWidget(BTNPROCURA);
    corpo->addLayout(linha);

    modelo_ = new db::DataSetModel(&cdsFornecedor, this);
    modelo_->setColumns({{QStringLiteral("CODIF"), QStringLiteral("Código")},
                         {QStringLiteral("NOME"), QStringLiteral("Nome")},
                         {QStringLiteral("INSMF"), QStringLiteral("CPF/CNPJ")}});
    gridFornecedores = criaLista(this, modelo_, "gridFornecedores", 0);
    gridFornecedores->installEventFilter(this);
    corpo->addWidget(gridFornecedores, 1);

    auto* base = new QHBoxLayout;
    base->addStretch();
    BtnOk = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    btncancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    for (QPushButton* b : {BtnOk, btncancel}) {
        b->setAutoDefault(false);
        base->addWidget(b);
    }
    corpo->addLayout(base);

    connect(BTNPROCURA, &QPushButton::clicked, this, [this] { data::executaProtegido([this] { BTNPROCURAClick(); }); });
    connect(Editnome, &QLineEdit::returnPressed, BTNPROCURA, &QPushButton::click);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(gridFornecedores, &QTableView::doubleClicked, this, [this] { gridFornecedoresDblClick(); });
    connect(gridFornecedores->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { data::executaProtegido([this, c] { gridFornecedoresTitleClick(c); }); });
}

TfrmPesqFornecedor::~TfrmPesqFornecedor() {
    // The list and its model watch cdsFornecedor, which goes before the window's children.
    delete gridFornecedores;
    delete modelo_;
}

void TfrmPesqFornecedor::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    data::executaProtegido([this] { FormShow(); });
}

bool TfrmPesqFornecedor::eventFilter(QObject* o, QEvent* e) {
    if (o == gridFornecedores && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            BtnOk->click();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmPesqFornecedor::FormShow() {
    cdsFornecedor.close();
    cdsFornecedor.setCommandText(kTodos);
    cdsFornecedor.open();
}

void TfrmPesqFornecedor::BTNPROCURAClick() {
    cdsFornecedor.close();
    const QString nome = Editnome->text();
    if (nome.isEmpty()) {
        cdsFornecedor.setCommandText(kTodos);
    } else {
        cdsFornecedor.setCommandText(kPorNome);
        cdsFornecedor.setParam("NOME", db::Value(padraoNome(nome)));
    }
    cdsFornecedor.open();
    if (cdsFornecedor.recNo() > 0) gridFornecedores->selectRow(cdsFornecedor.recNo() - 1);
}

void TfrmPesqFornecedor::gridFornecedoresDblClick() { BtnOk->click(); }

void TfrmPesqFornecedor::gridFornecedoresTitleClick(int coluna) {
    QApplication::processEvents();
    const int campo = modelo_->fieldOf(coluna);
    if (campo < 0 || !cdsFornecedor.active()) return;
    cdsFornecedor.setIndexFieldNames(cdsFornecedor.fields()[campo].name);
    cdsFornecedor.first();
    if (cdsFornecedor.recNo() > 0) gridFornecedores->selectRow(0);
}

db::Value TfrmPesqFornecedor::escolhido() const {
    if (!cdsFornecedor.active() || cdsFornecedor.isEmpty()) return {};
    return cdsFornecedor.value("CODIF");
}

}  // namespace forms
