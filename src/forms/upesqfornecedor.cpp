/*
 * Lets the user look up a supplier in desfor by part of the name and gives back the code of the
 * current row. Showing the window and pressing the search button follow the same path: close
 * cdsFornecedor, set the command text, open it, then decide whether the notice about the row limit
 * is needed. The grid reads the dataset through modelo_. The caller runs the dialog and, once it
 * is accepted, asks escolhido() for the code.
 */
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

// With porNome the text contains :NOME, which must be set before opening; without it there is no
// parameter at all. The sort comes before the cut, so a limit of 50 gives the first 50 names in
// order, and codif settles which of several equal names come first.
std::string sqlPesquisaFornecedor(bool porNome, int limite) {
    // Only what the list shows is fetched: a large register would otherwise be read whole.
    // The user's text goes only as the parameter; names compare in upper case like the typed text.
    return "select first " + std::to_string(limite) + " codif, nome, insmf from desfor" +
           (porNome ? " where upper(nome) like :NOME escape '\\'" : "") + " order by nome, codif";
}

// Builds a "contains" pattern in which the user's own wildcards are plain characters, matching the
// escape clause of the query: a_b becomes %A\_B%.
QString padraoNome(const QString& digitado) {
    QString t = digitado.toUpper();
    // The backslash must be doubled first; done later, this would also double the ones added
    // before % and _.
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
    // Nothing is read yet; FormShow opens the dataset.
    cdsFornecedor.setCommandText(sqlPesquisaFornecedor(false, limite_));

    auto* corpo = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("   Pesquisa..."), this);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    corpo->addWidget(titulo);

    auto* linha = new QHBoxLayout;
    Editnome_ = new QLineEdit(this);
    Editnome_->setObjectName(QStringLiteral("Editnome"));
    Editnome_->setToolTip(QStringLiteral("Para pesquisar a palavra em qualquer lugar do texto \r\ndigite  a tecla \";\" "
                                        "(ponto e virgula) antes da palavra a ser pesquisada."));
    // Upper-case input.
    connect(Editnome_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = Editnome_->cursorPosition();
            Editnome_->setText(t.toUpper());
            Editnome_->setCursorPosition(pos);
        }
    });
    linha->addWidget(Editnome_, 1);
    BTNPROCURA_ = new QPushButton(QStringLiteral("&Pesquisar"), this);
    BTNPROCURA_->setObjectName(QStringLiteral("BTNPROCURA"));
    linha->addWidget(BTNPROCURA_);
    corpo->addLayout(linha);

    modelo_ = new db::DataSetModel(&cdsFornecedor, this);
    modelo_->setColumns({{QStringLiteral("CODIF"), QStringLiteral("Código")},
                         {QStringLiteral("NOME"), QStringLiteral("Nome")},
                         {QStringLiteral("INSMF"), QStringLiteral("CPF/CNPJ")}});
    gridFornecedores_ = criaLista(this, modelo_, "gridFornecedores", 0);
    gridFornecedores_->installEventFilter(this);
    corpo->addWidget(gridFornecedores_, 1);
    aviso_ = new QLabel(this);
    aviso_->setObjectName(QStringLiteral("avisoLimite"));
    aviso_->hide();
    corpo->addWidget(aviso_);

    auto* base = new QHBoxLayout;
    base->addStretch();
    BtnOk_ = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnOk_->setObjectName(QStringLiteral("BtnOk"));
    btncancel_ = new QPushButton(QStringLiteral("Cancela&r"), this);
    btncancel_->setObjectName(QStringLiteral("btncancel"));
    for (QPushButton* b : {BtnOk_, btncancel_}) {
        // Keeps Enter from pressing these two by default, since it has other uses here: in the
        // name box it searches, and in the grid it confirms.
        b->setAutoDefault(false);
        base->addWidget(b);
    }
    corpo->addLayout(base);

    connect(BTNPROCURA_, &QPushButton::clicked, this, [this] { data::executaProtegido([this] { BTNPROCURAClick(); }); });
    connect(Editnome_, &QLineEdit::returnPressed, BTNPROCURA_, &QPushButton::click);
    connect(BtnOk_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btncancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(gridFornecedores_, &QTableView::doubleClicked, this, [this] { gridFornecedoresDblClick(); });
    connect(gridFornecedores_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { data::executaProtegido([this, c] { gridFornecedoresTitleClick(c); }); });
}

TfrmPesqFornecedor::~TfrmPesqFornecedor() {
    // The list and its model watch cdsFornecedor, which goes before the window's children.
    delete gridFornecedores_;
    // The model goes after the grid that reads it and before the dataset it watches.
    delete modelo_;
}

void TfrmPesqFornecedor::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    data::executaProtegido([this] { FormShow(); });
}

bool TfrmPesqFornecedor::eventFilter(QObject* o, QEvent* e) {
    if (o == gridFornecedores_ && e->type() == QEvent::KeyPress) {
        // Return and the keypad's Enter are different key codes in Qt, so both are tested.
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            BtnOk_->click();
            // The key is consumed, so the grid does not act on it as well.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Starts from the unfiltered list at each showing; text left in the name box is not applied until
// the user searches.
void TfrmPesqFornecedor::FormShow() {
    cdsFornecedor.close();
    cdsFornecedor.setCommandText(sqlPesquisaFornecedor(false, limite_));
    cdsFornecedor.open();
    mostrarAviso();
}

void TfrmPesqFornecedor::mostrarAviso() {
    // The query cannot return more than limite_ rows, so reaching that number is the only sign
    // that the list may have been cut. A result of exactly limite_ rows shows the notice too.
    const bool cortada = cdsFornecedor.active() && cdsFornecedor.recordCount() >= limite_;
    aviso_->setText(QStringLiteral("Mostrando os primeiros %1 nomes em ordem alfabética; digite parte do nome e "
                                   "pesquise para encontrar os demais.")
                        .arg(limite_));
    aviso_->setVisible(cortada);
}

void TfrmPesqFornecedor::BTNPROCURAClick() {
    cdsFornecedor.close();
    const QString nome = Editnome_->text();
    cdsFornecedor.setCommandText(sqlPesquisaFornecedor(!nome.isEmpty(), limite_));
    // Set only when the query has the :NOME parameter, and after the command text it belongs to.
    if (!nome.isEmpty()) cdsFornecedor.setParam("NOME", db::Value(padraoNome(nome)));
    cdsFornecedor.open();
    mostrarAviso();
    // Record numbers start at 1 and grid rows at 0, so record 1 is row 0. An empty result selects
    // nothing.
    if (cdsFornecedor.recNo() > 0) gridFornecedores_->selectRow(cdsFornecedor.recNo() - 1);
}

// Goes through the button, so that a double click, Enter and the button itself all confirm in the
// same way.
void TfrmPesqFornecedor::gridFornecedoresDblClick() { BtnOk_->click(); }

void TfrmPesqFornecedor::gridFornecedoresTitleClick(int coluna) {
    // Pending events run first, so the checks that follow see the state those events leave behind.
    QApplication::processEvents();
    const int campo = modelo_->fieldOf(coluna);
    if (campo < 0 || !cdsFornecedor.active()) return;
    // Changes the order of the list but not the command text, so the limit is still applied in
    // name order. Sorting by code does not bring in suppliers beyond the first limite_ names.
    cdsFornecedor.setIndexFieldNames(cdsFornecedor.fields()[campo].name);
    cdsFornecedor.first();
    if (cdsFornecedor.recNo() > 0) gridFornecedores_->selectRow(0);
}

// Answers null when the dataset is closed or the search found nothing. It does not know how the
// dialog ended, so the caller must check for acceptance: after a cancel there is still a current
// row.
db::Value TfrmPesqFornecedor::escolhido() const {
    if (!cdsFornecedor.active() || cdsFornecedor.isEmpty()) return {};
    return cdsFornecedor.value("CODIF");
}

}  // namespace forms
