/*
 * Base of the registration dialogs: a list over a dataset, a panel of controls and the insert,
 * alter, delete, confirm and cancel cycle, plus the message boxes, key filters and grid they use.
 * Data goes from the dataset to the controls through lig_->carrega and back through lig_->grava;
 * gravaNaTransacao then applies it to the database in one transaction. editando_ says whether a
 * record is being typed, and the handlers switch it through modoConsulta and modoEdicao. A derived
 * form fills painelDados and calls montaLista before the buttons are used, because the handlers
 * touch BtnOk_ and BtnCancel_ without a null check.
 */
#include "forms/cadastro.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "components/funcoes.h"
#include "components/ui/formmodes.h"
#include "components/messagebox.h"
#include "data/appexception.h"
#include "db/transacao.h"
#include "data/trataerros.h"

namespace forms {

namespace {

void caixa(const QString& texto, const QString& caption, ui::Icon icone) {
    ui::showMessage(ui::MessageRequest{texto, caption, icone, ui::Ok, nullptr});
}

class FiltroNavegacao : public QObject {
public:
    using QObject::QObject;
    // Returning true consumes the key, so Enter reaches neither the control nor the dialog's
    // default button. Other keys go on to the control untouched.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* w = qobject_cast<QWidget*>(o);
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (!w || !w->window()) return false;
        // Inside a combo box the arrows move between controls, not between items.
        if (auto* c = qobject_cast<QComboBox*>(w); c && c->view() && c->view()->isVisible()) return false;
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Down) {
            focoVizinho(w, true);
            return true;
        }
        if (k == Qt::Key_Up) {
            focoVizinho(w, false);
            return true;
        }
        return false;
    }
    // The focus chain is circular, so the walk ends at the latest when it is back at w; the focus
    // then stays where it was. isVisibleTo also rules out controls inside a hidden panel.
    static void focoVizinho(QWidget* w, bool proximo) {
        QWidget* alvo = w;
        // Walk the tab chain, skipping what cannot take the focus.
        do {
            alvo = proximo ? alvo->nextInFocusChain() : alvo->previousInFocusChain();
        } while (alvo && alvo != w &&
                 (!alvo->isEnabled() || !alvo->isVisibleTo(w->window()) || !(alvo->focusPolicy() & Qt::TabFocus)));
        // The reason matters: a line edit that gets the focus by Tab or Backtab selects its text,
        // ready to be typed over.
        if (alvo && alvo != w) alvo->setFocus(proximo ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
};

class FiltroDigitos : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const QString t = static_cast<QKeyEvent*>(e)->text();
        if (t.isEmpty() || !t.at(0).isPrint()) return false;  // backspace, arrows, Enter
        // Compared with the plain characters 0 to 9, since QChar::isDigit also accepts digits of
        // other scripts. One wrong character rejects the whole key text: "7" passes, "-" is
        // swallowed.
        for (QChar c : t)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return true;
        return false;
    }
};

}  // namespace

void aviso(const QString& texto) { caixa(texto, QStringLiteral("OK"), ui::Icon::Warning); }
void erro(const QString& texto) { caixa(texto, QStringLiteral("OK"), ui::Icon::Error); }
// Validations and failures keep the windows' caption "OK"; a notice says what it is.
void informa(const QString& texto) { caixa(texto, QStringLiteral("Informação"), ui::Icon::Information); }
void atencao(const QString& texto) { caixa(texto, QStringLiteral("Atenção"), ui::Icon::Warning); }

// Any answer other than Yes counts as a refusal.
bool confirma(const QString& texto) {
    return ui::showMessage(ui::MessageRequest{texto, QStringLiteral("Confirmação"), ui::Icon::Question,
                                              ui::Yes | ui::No, nullptr}) == ui::Yes;
}

namespace {

// Rows another user changed since they were read: on request they take what the database
// holds now in the columns the user did not touch, so that the next save goes through.
void recarregaConflitos(db::DataSet& ds, const std::vector<db::ApplyError>& falhas) {
    // Positions of the key fields, to pick their values out of a failed row, and their names
    // joined by ";" for locate: keys A and B give "A;B".
    std::vector<int> chave;
    std::string nomes;
    for (int i = 0; i < ds.fieldCount(); ++i)
        if (ds.fields()[i].inKey) {
            chave.push_back(i);
            nomes += (nomes.empty() ? "" : ";") + ds.fields()[i].name;
        }
    // Without a key a failed row could not be found again.
    if (chave.empty()) return;
    std::vector<std::vector<db::Value>> linhas;
    for (const db::ApplyError& f : falhas) {
        // f.row is read by field position below, so a row of another width is skipped, as are
        // failures that are not conflicts.
        if (!f.conflito || f.row.size() != static_cast<std::size_t>(ds.fieldCount())) continue;
        std::vector<db::Value> k;
        for (int i : chave) k.push_back(f.row[i]);
        // Collected before asking, so the question appears only when at least one row can still be
        // found.
        if (ds.locate(nomes, k)) linhas.push_back(std::move(k));
    }
    if (linhas.empty()) return;
    if (!confirma(QStringLiteral("Registro alterado por outro usuário. Deseja recarregar o registro com os dados "
                                 "gravados por ele? As alterações digitadas serão mantidas.")))
        return;
    // Located a second time because the search above left the dataset on the last row found, and
    // recarregarRegistro works on the current one.
    for (const auto& k : linhas)
        if (ds.locate(nomes, k)) ds.recarregarRegistro();
}

}  // namespace

// Saves the pending changes of ds as a whole: true after the commit, false after a rollback with
// the failures already shown to the user. Exceptions pass to the caller; BtnOkClick relies on that
// for required fields.
bool gravaNaTransacao(data::TDM& dm, db::DataSet& ds) {
    // An open edit must be posted to be among the changes applied. Done before the transaction
    // begins, so a record refused by post never starts one.
    if (ds.active() && ds.state() != db::DataSetState::Browse) ds.post();
    db::Transacao transacao(dm.Conexao);
    std::vector<db::ApplyError> falhas;
    // A lost link fails the rollback too: the guard swallows that, and the apply's own error is reported.
    if (dm.AplicaAlteracoes(ds) != 0) falhas = ds.applyErrors();
    if (falhas.empty()) {
        transacao.commit();
        return true;
    }
    // Rolled back first: the boxes below wait for the user.
    transacao.rollback();
    // A count that is already there is kept; only a zero is filled in.
    if (dm.Erros == 0) dm.Erros = static_cast<int>(falhas.size());
    for (const db::ApplyError& f : falhas) data::trataFalhaGravacao(f);
    recarregaConflitos(ds, falhas);
    return false;
}

// linha counts from 0. Row 0 gives (0 + 1) % 2 = 1, the darker tone; row 1 gives 0, the lighter
// one. The highlight wins over both.
QColor CoresLista::corFundo(int linha, bool destacada) {
    if (destacada) return QColor(247, 222, 156);
    // Record numbers count from 1: the first row is odd.
    return (linha + 1) % 2 == 1 ? QColor(239, 239, 230) : QColor(247, 247, 239);
}

void CoresLista::paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const {
    QStyleOptionViewItem o(opt);
    initStyleOption(&o, idx);
    // Taken from opt before the selected flag is removed below; the focused cell counts as
    // highlighted too.
    const bool destacada = opt.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    const QColor fundo = corFundo(idx.row(), destacada);
    p->fillRect(opt.rect, fundo);
    // With the flag left on, the style would paint its own selection colour over the row colour.
    // Both text colours are set to black to stay readable on these light backgrounds.
    o.state &= ~QStyle::State_Selected;
    o.backgroundBrush = fundo;
    o.palette.setColor(QPalette::Text, Qt::black);
    o.palette.setColor(QPalette::HighlightedText, Qt::black);
    QStyledItemDelegate::paint(p, o, idx);
}

// Limits typing to the field size the model reports under kTamanhoCampoRole. A missing size reads
// as 0 and leaves the editor's own limit; editors that are not line edits are left alone.
QWidget* CoresLista::createEditor(QWidget* pai, const QStyleOptionViewItem& opt, const QModelIndex& idx) const {
    QWidget* editor = QStyledItemDelegate::createEditor(pai, opt, idx);
    if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        const int tamanho = idx.data(db::kTamanhoCampoRole).toInt();
        if (tamanho > 0) e->setMaxLength(tamanho);
    }
    return editor;
}

QLineEdit* edita(QWidget* pai, QFormLayout* f, const QString& rotulo, const char* nome, int max,
                 const QString& mascara) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // An input mask fixes the length by itself, so max is ignored when there is one.
    if (!mascara.isEmpty()) e->setInputMask(mascara);
    if (max > 0 && mascara.isEmpty()) e->setMaxLength(max);
    // Without a form layout the caller places the control, and rotulo goes unused.
    if (f) f->addRow(rotulo, e);
    return e;
}

// The filter is a child of w and is destroyed with it.
void ligaNavegacao(QWidget* w) { w->installEventFilter(new FiltroNavegacao(w)); }

// Can be combined with ligaNavegacao on one control: Enter and the arrows carry no printable text,
// so this filter lets them through.
void soDigitos(QWidget* w) { w->installEventFilter(new FiltroDigitos(w)); }

// Builds a read-only grid over modelo and ties its selected row to the dataset's current record in
// both directions. The columns must be set in modelo beforehand, and its dataset must outlive the
// grid, which unregisters its observer when destroyed.
QTableView* criaLista(QWidget* parent, db::DataSetModel* modelo, const char* nome, int tag) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(nome));
    Funcoes::setTag(grid, tag);
    grid->setModel(modelo);
    grid->setItemDelegate(new CoresLista(grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setDefaultSectionSize(20);
    db::DataSet* ds = modelo->dataSet();
    // Column widths from what the columns hold, once the dataset has its fields: a name is
    // read whole up to some forty characters, a code or date fits its title and value.
    auto dimensiona = [grid, modelo, ds] {
        // Sized once, so later resets keep widths the user has dragged. While the dataset is
        // closed the mark stays unset and the next model reset tries again.
        if (grid->property("_dimensionada").toBool() || !ds->active()) return;
        grid->setProperty("_dimensionada", true);
        const QFontMetrics fm(grid->font());
        const int letra = fm.horizontalAdvance(QLatin1Char('M'));
        for (int c = 0; c < modelo->columnCount(); ++c) {
            const int tamanho = db::tamanhoTexto(*ds, modelo->fieldOf(c));
            const int titulo = fm.horizontalAdvance(modelo->headerData(c, Qt::Horizontal).toString()) + 2 * letra;
            // With an M of 10 pixels, a 60-character name counts as 40 and gets 10 * 40 * 3 / 4 =
            // 300 pixels; a 4-character code gets 30, so a title 50 pixels wide wins with 50 + 20
            // = 70. Fields without a text size get 80.
            const int conteudo = tamanho > 0 ? letra * qMin(tamanho, 40) * 3 / 4 : letra * 8;
            grid->setColumnWidth(c, qMax(titulo, conteudo));
        }
    };
    // The dataset may still be closed here; opening it later resets the model and sizes the
    // columns then.
    QObject::connect(modelo, &QAbstractItemModel::modelReset, grid, dimensiona);
    dimensiona();
    // Each side moves the other, so this flag stops the echo. It is shared because both lambdas
    // outlive this function.
    auto sincronizando = std::make_shared<bool>(false);
    // The selected row is the dataset's current row, and the other way round.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                     [ds, sincronizando](const QModelIndex& atual) {
                         if (*sincronizando || !atual.isValid() || !ds->active()) return;
                         // While a record is being edited or inserted, the selection does not move
                         // the dataset away from it.
                         if (ds->state() != db::DataSetState::Browse) return;
                         *sincronizando = true;
                         // View rows count from 0 and records from 1: row 4 is record 5.
                         data::executaProtegido([&] { ds->setRecNo(atual.row() + 1); });
                         *sincronizando = false;
                     });
    // The return way: record 5 selects row 4. A record number of 0 or less means there is no row
    // to select.
    const int obs = ds->addObserver([grid, ds, sincronizando](db::DataSet::Change) {
        if (*sincronizando || !ds->active() || ds->recNo() <= 0) return;
        *sincronizando = true;
        grid->selectRow(ds->recNo() - 1);
        *sincronizando = false;
    });
    // The observer holds a plain pointer to the grid, so it has to go when the grid does.
    QObject::connect(grid, &QObject::destroyed, [ds, obs] { ds->removeObserver(obs); });
    return grid;
}

// Builds the title, the top buttons and an empty painelDados. The list and the bottom buttons come
// with montaLista, which places them below the panel.
TfrmCadastro::TfrmCadastro(data::TDM& dm, db::DataSet& ds, const QString& titulo, QWidget* parent)
    : QDialog(parent), dm_(dm), ds_(ds), lig_(std::make_unique<Ligacoes>(ds)) {
    setWindowTitle(QStringLiteral("CidadES"));
    setModal(true);
    resize(760, 560);

    corpo_ = new QVBoxLayout(this);
    auto* lbTitulo = new QLabel(titulo, this);
    lbTitulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    corpo_->addWidget(lbTitulo);

    auto* topo = new QWidget(this);
    topo->setObjectName(QStringLiteral("pnlTopo"));
    auto* lt = new QHBoxLayout(topo);
    lt->setContentsMargins(0, 0, 0, 0);
    BtnIncluir_ = new QPushButton(QStringLiteral("&Inserir"), topo);
    BtnIncluir_->setObjectName(QStringLiteral("BtnIncluir"));
    BtnAlterar_ = new QPushButton(QStringLiteral("&Alterar"), topo);
    BtnAlterar_->setObjectName(QStringLiteral("BtnAlterar"));
    BtnExcluir_ = new QPushButton(QStringLiteral("&Excluir"), topo);
    BtnExcluir_->setObjectName(QStringLiteral("BtnExcluir"));
    lt->addWidget(BtnIncluir_);
    lt->addWidget(BtnAlterar_);
    lt->addWidget(BtnExcluir_);
    lt->addStretch();
    corpo_->addWidget(topo);

    painelDados = new QWidget(this);
    painelDados->setObjectName(QStringLiteral("pnlDados"));
    corpo_->addWidget(painelDados);

    modelo_ = new db::DataSetModel(&ds_, this);

    // The handlers can throw, as cadCli and BtnOkClick do, and an exception must not travel
    // through Qt's event loop; hence executaProtegido around each click.
    connect(BtnIncluir_, &QPushButton::clicked, this, [this] { data::executaProtegido([this] { BtnIncluirClick(); }); });
    connect(BtnAlterar_, &QPushButton::clicked, this, [this] { data::executaProtegido([this] { BtnAlterarClick(); }); });
    connect(BtnExcluir_, &QPushButton::clicked, this, [this] { data::executaProtegido([this] { BtnExcluirClick(); }); });
}

TfrmCadastro::~TfrmCadastro() = default;

void TfrmCadastro::montaLista(std::vector<db::DataSetModel::Column> colunas) {
    // Set before criaLista, which may measure the columns right away.
    modelo_->setColumns(std::move(colunas));
    gridRegistros_ = criaLista(this, modelo_, "gridRegistros", 99);
    corpo_->addWidget(gridRegistros_, 1);

    auto* base = new QWidget(this);
    base->setObjectName(QStringLiteral("pnlBase"));
    auto* lb = new QHBoxLayout(base);
    lb->setContentsMargins(0, 0, 0, 0);
    lb->addStretch();
    BtnOk_ = new QPushButton(QStringLiteral("&Confirmar"), base);
    BtnOk_->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel_ = new QPushButton(QStringLiteral("Cancela&r"), base);
    BtnCancel_->setObjectName(QStringLiteral("BtnCancel"));
    BtnSair_ = new QPushButton(QStringLiteral("Sair (Esc)"), base);
    BtnSair_->setObjectName(QStringLiteral("BtnSair"));
    // Push buttons in a dialog are auto-default, so Enter could otherwise press one of these.
    for (QPushButton* b : {BtnOk_, BtnCancel_, BtnSair_}) {
        b->setAutoDefault(false);
        lb->addWidget(b);
    }
    // Nothing to confirm or cancel until a record is inserted or altered.
    BtnOk_->setEnabled(false);
    BtnCancel_->setEnabled(false);
    corpo_->addWidget(base);

    connect(BtnOk_, &QPushButton::clicked, this, [this] { data::executaProtegido([this] { BtnOkClick(); }); });
    connect(BtnCancel_, &QPushButton::clicked, this, [this] { data::executaProtegido([this] { BtnCancelClick(); }); });
    // Calls the base version directly: a button that was clicked is enabled, so the check in this
    // form's reject is not needed.
    connect(BtnSair_, &QPushButton::clicked, this, [this] { QDialog::reject(); });
}

void TfrmCadastro::modoConsulta() {
    Funcoes::desabilita(this);
    editando_ = false;
}

void TfrmCadastro::modoEdicao() {
    Funcoes::abilita(this);
    editando_ = true;
}

// Returns false in every case, so a check can show its message, put the user on the control and
// refuse in one return statement.
bool TfrmCadastro::falha(const QString& texto, QWidget* controle) {
    aviso(texto);
    if (controle) controle->setFocus(Qt::OtherFocusReason);
    return false;
}

void TfrmCadastro::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Each opening shows the database as it is now.
    data::executaProtegido([this] {
        // Consultation mode comes first, then the data, then the controls, which are filled from
        // the dataset abreDados has opened.
        modoConsulta();
        abreDados();
        lig_->carrega();
        if (gridRegistros_) {
            // An empty dataset has no current record, hence no row to select.
            if (ds_.recNo() > 0) gridRegistros_->selectRow(ds_.recNo() - 1);
            gridRegistros_->setFocus();
        }
    });
}

void TfrmCadastro::closeEvent(QCloseEvent* e) {
    // Closing while editing drops what was not saved, as Cancel does.
    if (editando_) data::executaProtegido([this] { BtnCancelClick(); });
    // On a visible dialog the base version calls reject(), so the BtnSair_ check there also
    // decides whether the window may close. The edit has to be cancelled before that.
    QDialog::closeEvent(e);
}

void TfrmCadastro::reject() {
    // Esc is the exit button's key: it does nothing while that button is disabled.
    if (BtnSair_ && !BtnSair_->isEnabled()) return;
    QDialog::reject();
}

void TfrmCadastro::BtnIncluirClick() {
    modoEdicao();
    ds_.append();
    // Fills the new row before carrega, so the controls show its initial values; aposIncluir comes
    // after, so what it changes in the controls is not overwritten.
    novoRegistro();
    lig_->carrega();
    aposIncluir();
    if (QWidget* w = primeiroControle()) w->setFocus(Qt::OtherFocusReason);
    BtnOk_->setEnabled(true);
    BtnCancel_->setEnabled(true);
}

void TfrmCadastro::BtnAlterarClick() {
    if (!ds_.active() || ds_.isEmpty()) return;  // nothing to alter
    modoEdicao();
    // The record enters editing before the controls are filled, and aposAlterar runs once they
    // are.
    ds_.edit();
    lig_->carrega();
    aposAlterar();
    if (QWidget* w = primeiroControle()) w->setFocus(Qt::OtherFocusReason);
    BtnOk_->setEnabled(true);
    BtnCancel_->setEnabled(true);
}

// Takes the controls into the dataset, validates, then saves. Each way of failing leaves the form
// in edit mode with Confirm and Cancel enabled, so the user can correct the record and try again.
void TfrmCadastro::BtnOkClick() {
    // Comes before valida, so the checks can read the typed values from the dataset.
    lig_->grava();
    if (!valida()) return;
    bool gravado = false;
    try {
        gravado = gravaNaTransacao(dm_, ds_);
    } catch (const db::DataSetError& e) {
        // A required field left empty is named as the user sees it, and its control gets the focus.
        const QString m = QString::fromUtf8(e.what());
        // In "Field 'NOME' must have a value" the quotes are at a = 6 and b = 11, so campo is the
        // 4 characters from position 7, NOME.
        const int a = m.indexOf(QLatin1Char('\''));
        const int b = a < 0 ? -1 : m.indexOf(QLatin1Char('\''), a + 1);
        // Other dataset errors go on unchanged.
        if (b < 0 || !m.contains(QLatin1String("must have a value"))) throw;
        const std::string campo = m.mid(a + 1, b - a - 1).toStdString();
        const QString rotulo = lig_->rotulo(campo);
        if (QWidget* w = lig_->controle(campo)) w->setFocus(Qt::OtherFocusReason);
        // Without a label the original message goes on, though the control already has the focus.
        if (rotulo.isEmpty()) throw;
        // Keeps both quotes: left(a + 1) ends with the first one and mid(b) starts with the
        // second, so only the name between them changes.
        throw db::DataSetError((m.left(a + 1) + rotulo + m.mid(b)).toStdString());
    }
    if (!gravado) {
        // The row stays as typed for another try.
        erro(QStringLiteral("Erro ao gravar!!!"));
        return;
    }
    modoConsulta();
    BtnOk_->setEnabled(false);
    BtnCancel_->setEnabled(false);
    // The controls are read back from the dataset, to show the record as it stands after the save.
    lig_->carrega();
    aposGravar();
}

// Also used by closeEvent. Leaving edit mode first clears editando_, so a close that follows does
// not cancel again.
void TfrmCadastro::BtnCancelClick() {
    modoConsulta();
    dm_.DesfazTransacao();
    // Closing drops the record being typed; abreDados then reads the data afresh.
    ds_.close();
    abreDados();
    lig_->carrega();
    BtnOk_->setEnabled(false);
    BtnCancel_->setEnabled(false);
}

// remove takes the row out of the dataset; the database changes only when gravaNaTransacao applies
// it. False means the deletion was undone and the user has been told.
bool TfrmCadastro::excluiRegistro() {
    ds_.remove();
    if (gravaNaTransacao(dm_, ds_)) return true;
    // The list shows again what the database holds now (another user may have changed it).
    ds_.cancelUpdates();
    // Wrapped on its own so that a failing refresh does not keep the message below from appearing.
    data::executaProtegido([this] { ds_.refresh(); });
    erro(QStringLiteral("Erro ao Excluir!!!"));
    return false;
}

void TfrmCadastro::BtnExcluirClick() {
    if (!ds_.active() || ds_.isEmpty()) return;
    if (!confirma(QStringLiteral("Deseja realmente excluir o registro?"))) return;
    excluiRegistro();
    // Done whether or not the deletion worked, since the current record may be another one now.
    // The result is not needed: excluiRegistro reports its own failure.
    lig_->carrega();
}

// Turns a missing company object into a message for the user instead of a null dereference; the
// reference is valid only while dm_ holds that object.
data::TCadCli& TfrmCadastro::cadCli() const {
    if (!dm_.CadCli) throw std::runtime_error("Empresa não carregada: sem conexão com o banco de dados.");
    return *dm_.CadCli;
}

std::int64_t TfrmCadastro::empresa() const {
    // A company row without a numeric code is refused, never taken as unit 0.
    return cadCli().codigoEmpresa();
}

void TfrmCadastro::abreDadosDaEmpresa() {
    // Closed first, so that open runs the query with the new parameter. If empresa() throws, the
    // dataset stays closed and BtnAlterarClick and BtnExcluirClick do nothing.
    ds_.close();
    ds_.setParam("EMPRESA", db::Value(empresa()));
    ds_.open();
}

// Writes into the current record, so the dataset must already be inserting, as it is when
// BtnIncluirClick calls novoRegistro. EMPRESA is set only with daEmpresa; the key and DB are set
// either way.
void TfrmCadastro::novoRegistroCom(const char* chave, bool daEmpresa) {
    // Fetched first, so a missing company throws before any field has been set.
    data::TCadCli& cad = cadCli();
    if (daEmpresa) ds_.setValue("EMPRESA", db::Value(empresa()));
    ds_.setValue(chave, db::Value(-1));
    ds_.setValue("DB", db::Value(cad.GetDB()));
}

}  // namespace forms
