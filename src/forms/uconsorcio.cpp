/*
 * Registers public consortia on one page and their members on another. The consortium's fields are
 * bound through lig_ and saved by the base window, while each member added or removed is written
 * at once in its own save. An observer on the consortium dataset reloads the members as the
 * current row changes, and a key of zero or less marks a consortium not yet saved, which can have
 * no members. Supplier names and CNPJs come from a map filled when the data is opened, before the
 * member list needs them.
 */
#include "forms/uconsorcio.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

#include "components/ui/evcheck.h"
#include "components/funcoes.h"
#include "components/ui/formmodes.h"
#include "data/appexception.h"
#include "db/transacao.h"
#include "forms/upesqfornecedor.h"

namespace forms {

namespace {

const char kMembros[] = "SELECT * FROM ORVIK_ENTE_CONSORCIO WHERE CONSORCIO = :CONSORCIO";
// Indexed by the position in cbTipoMovimento_, so both must keep the same order: item 0 stores
// "C", item 1 "E" and item 2 "S".
const char* const kTipos[] = {"C", "E", "S"};


// The member list shows the supplier's name and CNPJ beside the code.
class ModeloMembros : public db::DataSetModel {
public:
    ModeloMembros(db::DataSet* ds, const TfrmConsorcio* janela, QObject* parent)
        : db::DataSetModel(ds, parent), janela_(janela) {}
    // All three columns are declared on CODIF. Column 0 shows the code itself, and columns 1 and 2
    // use that code to look up the name and the CNPJ in the window's map. Roles other than display
    // and edit go to the base model.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.column() == 0 || (role != Qt::DisplayRole && role != Qt::EditRole))
            return db::DataSetModel::data(index, role);
        const int f = fieldOf(0);
        if (f < 0 || index.row() >= dataSet()->recordCount()) return {};
        const db::Value codif = dataSet()->valueAt(index.row(), f);
        if (codif.isNull()) return {};
        return index.column() == 1 ? janela_->nomeFornecedor(codif.toInt()) : janela_->cnpjFornecedor(codif.toInt());
    }

private:
    const TfrmConsorcio* janela_;
};

}  // namespace

TfrmConsorcio::TfrmConsorcio(data::TDM& dm, QWidget* parent)
    : TfrmCadastro(dm, dm.cdsConsorcio, QStringLiteral("   Consórcios Públicos"), parent), orgao_(dm.cdsOrgao) {
    setObjectName(QStringLiteral("frmConsorcio"));
    auto* lp = new QVBoxLayout(painelDados);
    lp->setContentsMargins(0, 0, 0, 0);
    abas_ = new QTabWidget(painelDados);
    abas_->setObjectName(QStringLiteral("abas"));
    lp->addWidget(abas_);

    // Page "Cadastro": the consortium.
    auto* pgCadastro = new QWidget(abas_);
    auto* fc = new QFormLayout(pgCadastro);
    vcnpj_ = new TEvCheckCNPJ(pgCadastro);
    vcnpj_->setObjectName(QStringLiteral("vcnpj"));
    // The consortium's CNPJ field carries its own mask, dots only.
    vcnpj_->setInputMask(QStringLiteral("99.999.999.9999-99;_"));
    fc->addRow(QStringLiteral("CNPJ"), vcnpj_);
    edNome_ = new QLineEdit(pgCadastro);
    edNome_->setObjectName(QStringLiteral("edNome"));
    edNome_->setMaxLength(100);
    fc->addRow(QStringLiteral("Nome"), edNome_);
    edAtuacao_ = new QPlainTextEdit(pgCadastro);
    edAtuacao_->setObjectName(QStringLiteral("edAtuacao"));
    fc->addRow(QStringLiteral("Atuação"), edAtuacao_);
    abas_->addTab(pgCadastro, QStringLiteral("Cadastro"));

    // Page "Consorciados": the members.
    auto* pgMembros = new QWidget(abas_);
    auto* lm = new QVBoxLayout(pgMembros);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Órgão"), pgMembros));
    edCodigoMembro_ = new QLineEdit(pgMembros);
    edCodigoMembro_->setObjectName(QStringLiteral("edCodigoMembro"));
    linha->addWidget(edCodigoMembro_);
    btnPesquisaFornecedor_ = new QPushButton(QStringLiteral("..."), pgMembros);
    btnPesquisaFornecedor_->setObjectName(QStringLiteral("btnPesquisaFornecedor"));
    Funcoes::setControlKind(btnPesquisaFornecedor_, Funcoes::ControlKind::PackBitButton);
    linha->addWidget(btnPesquisaFornecedor_);
    linha->addWidget(new QLabel(QStringLiteral("Tipo de Lançamento"), pgMembros));
    cbTipoMovimento_ = new QComboBox(pgMembros);
    cbTipoMovimento_->setObjectName(QStringLiteral("cbTipoMovimento"));
    Funcoes::setControlKind(cbTipoMovimento_, Funcoes::ControlKind::PackComboBox);
    cbTipoMovimento_->addItems({QStringLiteral("1 - Ente Consorciado (Anos anteriores)"),
                           QStringLiteral("2 - Entrada de Novo Consorciado"), QStringLiteral("3 - Saída de Consorciado")});
    // Adding items to an empty combo box selects the first one; -1 undoes that, so btnAddOClick
    // can tell that no type was chosen.
    cbTipoMovimento_->setCurrentIndex(-1);
    linha->addWidget(cbTipoMovimento_);
    linha->addWidget(new QLabel(QStringLiteral("Lançamento"), pgMembros));
    edDataMovimento_ = new QLineEdit(pgMembros);
    edDataMovimento_->setObjectName(QStringLiteral("edDataMovimento"));
    edDataMovimento_->setInputMask(QStringLiteral("99/99/9999;_"));
    linha->addWidget(edDataMovimento_);
    // The code and the date are read whole however narrow the page.
    {
        const QFontMetrics fm(edCodigoMembro_->font());
        const int margem = 2 * fm.horizontalAdvance(QLatin1Char('0')) + 8;
        edCodigoMembro_->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("0000000000")) + margem);
        edDataMovimento_->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00/00/0000")) + margem);
    }
    btnAddO_ = new QPushButton(QStringLiteral("+"), pgMembros);
    btnAddO_->setObjectName(QStringLiteral("btnAddO"));
    btnAddO_->setToolTip(QStringLiteral("Incluir consorciado"));
    Funcoes::setTag(btnAddO_, 2);
    btnRemO_ = new QPushButton(QStringLiteral("-"), pgMembros);
    btnRemO_->setObjectName(QStringLiteral("btnRemO"));
    btnRemO_->setToolTip(QStringLiteral("Retirar consorciado"));
    Funcoes::setTag(btnRemO_, 2);
    // Push buttons in a dialog are auto-default, so Enter in an edit could click one of them
    // instead of just moving to the next control.
    for (QPushButton* b : {btnPesquisaFornecedor_, btnAddO_, btnRemO_}) b->setAutoDefault(false);
    linha->addWidget(btnAddO_);
    linha->addWidget(btnRemO_);
    lm->addLayout(linha);

    // Only the query is set here; the dataset is opened by carregaMembros, once the consortium is
    // known.
    orgao_.setCommandText(kMembros);
    auto* modeloMembros = new ModeloMembros(&orgao_, this, this);
    modeloMembros->setColumns({{QStringLiteral("CODIF"), QStringLiteral("Código")},
                               {QStringLiteral("CODIF"), QStringLiteral("Nome do Órgão")},
                               {QStringLiteral("CODIF"), QStringLiteral("CNPJ")}});
    gridMembros_ = criaLista(pgMembros, modeloMembros, "gridMembros", 99);
    lm->addWidget(gridMembros_, 1);
    abas_->addTab(pgMembros, QStringLiteral("Consorciados"));

    // Stored without the mask's literals: 12.345.678.0001-95 goes into the field as
    // 12345678000195.
    lig_->liga(vcnpj_, "CNPJ", Formato::Digitos);
    lig_->liga(edNome_, "NOME");
    // The memo is cut at 500 characters, or at the column's size when that is smaller.
    lig_->liga(edAtuacao_, "ATUACAO", 500);
    for (QWidget* w : std::initializer_list<QWidget*>{vcnpj_, edNome_, edCodigoMembro_, cbTipoMovimento_, edDataMovimento_}) ligaNavegacao(w);
    soDigitos(vcnpj_);
    // The member controls are not bound through lig_: they only hold the input of btnAddOClick.
    // The window therefore watches the two edits itself, in eventFilter.
    edCodigoMembro_->installEventFilter(this);
    edDataMovimento_->installEventFilter(this);

    // Gives the chosen supplier's code, or a null value when the search is closed without a
    // choice.
    pesquisaFornecedor = [this](QWidget* pai) {
        // A new search window each time, freed when it closes.
        TfrmPesqFornecedor pesquisa(dm_, pai);
        return pesquisa.exec() == QDialog::Accepted ? pesquisa.escolhido() : db::Value();
    };

    // The handlers can throw, as btnAddOClick does for an unsaved consortium, and Qt does not
    // support exceptions leaving a slot.
    connect(btnAddO_, &QPushButton::clicked, this, [this] { data::executaProtegido([this] { btnAddOClick(); }); });
    connect(btnRemO_, &QPushButton::clicked, this, [this] { data::executaProtegido([this] { btnRemOClick(); }); });
    connect(btnPesquisaFornecedor_, &QPushButton::clicked, this, [this] { data::executaProtegido([this] { btnPesquisaFornecedorClick(); }); });

    montaLista({{QStringLiteral("CNPJ"), QStringLiteral("CNPJ")}, {QStringLiteral("NOME"), QStringLiteral("Nome")}});

    // The member list follows the consortium list.
    observador_ = ds_.addObserver([this](db::DataSet::Change) {
        // Skipped while a row is being inserted or altered, when setting a field also notifies;
        // aposIncluir and aposAlterar load the members in those cases.
        if (ds_.active() && ds_.state() == db::DataSetState::Browse)
            data::executaProtegido([this] { carregaMembros(); });
    });
}

// The dataset belongs to the data module and the observer captures this window, so it must be
// removed before the window is gone.
TfrmConsorcio::~TfrmConsorcio() { ds_.removeObserver(observador_); }

// Null when the dataset is closed or is browsing an empty list. During an insert there is a row
// even if the list was empty, so the result is then the temporary key -1.
db::Value TfrmConsorcio::chaveAtual() const {
    if (!ds_.active() || (ds_.state() == db::DataSetState::Browse && ds_.isEmpty())) return {};
    return ds_.value("PK_ORVIK_CONSORCIO");
}

// Without sempre, the members are read again only when the consortium differs from the one last
// loaded: moving from key 7 to 8 reloads, a second notice for 8 does not. Pass true when the rows
// may have changed under the same key.
void TfrmConsorcio::carregaMembros(bool sempre) {
    const db::Value chave = chaveAtual();
    // A consortium not yet saved has no members.
    const db::Value alvo = (!chave.isNull() && chave.toInt() > 0) ? chave : db::Value();
    if (!sempre && membrosCarregados_ && orgao_.active() && alvo == membrosDe_) return;
    orgao_.close();
    orgao_.setCommandText(kMembros);
    // For an unsaved consortium the parameter is null, and in SQL a comparison with null matches
    // no row, so the list opens empty.
    orgao_.setParam("CONSORCIO", alvo);
    orgao_.open();
    // Recorded only after open succeeds. If it throws, orgao_ is left closed and the next call
    // tries again.
    membrosDe_ = alvo;
    membrosCarregados_ = true;
}

// Reads every supplier once, so that painting the member list needs no query per cell. Suppliers
// registered later appear only after abreDados runs again.
void TfrmConsorcio::carregaFornecedores() {
    db::DataSet& f = dm_.cdsFornecedor;
    f.close();
    f.open();
    fornecedores_.clear();
    for (f.first(); !f.eof(); f.next())
        fornecedores_.insert(f.value("CODIF").toInt(), {f.value("NOME").toQString(), f.value("INSMF").toQString()});
}

// A code missing from the map gives an empty text, here and in cnpjFornecedor.
QString TfrmConsorcio::nomeFornecedor(qint64 codif) const { return fornecedores_.value(codif).first; }
QString TfrmConsorcio::cnpjFornecedor(qint64 codif) const { return fornecedores_.value(codif).second; }

void TfrmConsorcio::abreDados() {
    abas_->setCurrentIndex(0);
    carregaFornecedores();
    ds_.close();
    ds_.open();
    // Forced, because the first consortium may have the same key as at the last opening while its
    // members have changed.
    carregaMembros(true);
}

// The key starts as -1, which carregaMembros and btnAddOClick take as not yet saved; false leaves
// the managing unit out of the row.
void TfrmConsorcio::novoRegistro() { novoRegistroCom("PK_ORVIK_CONSORCIO", false); }

bool TfrmConsorcio::valida() {
    // The CNPJ edit is on the first page, which must be showing for falha to focus it.
    abas_->setCurrentIndex(0);
    // A CNPJ edit holding only its mask is empty.
    if (Funcoes::Peganumero(vcnpj_->text()).isEmpty()) return falha(QStringLiteral("CNPJ não pode ser vazio!!!"), vcnpj_);
    if (!TEvCheckCNPJ::IsValid(vcnpj_->text())) return falha(QStringLiteral("CNPJ Inválido!!!"), vcnpj_);
    return true;
}

QWidget* TfrmConsorcio::primeiroControle() const { return vcnpj_; }

void TfrmConsorcio::aposIncluir() {
    abas_->setCurrentIndex(0);
    // Members come once the consortium is saved and has its key.
    DesabilitaAba();
    for (QWidget* w : std::initializer_list<QWidget*>{btnPesquisaFornecedor_, edCodigoMembro_, edDataMovimento_, cbTipoMovimento_}) w->setEnabled(false);
    // The observer does nothing during an insert, so the previous consortium's members are cleared
    // from the list here: key -1 loads an empty one.
    carregaMembros();
}

void TfrmConsorcio::aposAlterar() {
    abas_->setCurrentIndex(0);
    HabilitaAba();
    // Forced, since the key is the one already loaded and a plain call would keep the old rows.
    carregaMembros(true);
}

void TfrmConsorcio::aposGravar() { carregaMembros(true); }

void TfrmConsorcio::HabilitaAba() {
    btnAddO_->setEnabled(true);
    btnRemO_->setEnabled(true);
    btnPesquisaFornecedor_->setEnabled(true);
    // The member to remove is picked in the list.
    gridMembros_->setEnabled(true);
}

// Also empties the member entries, so nothing typed for one consortium is carried to another. The
// list itself is not disabled.
void TfrmConsorcio::DesabilitaAba() {
    btnAddO_->setEnabled(false);
    btnRemO_->setEnabled(false);
    edCodigoMembro_->clear();
    cbTipoMovimento_->setCurrentIndex(-1);
    edDataMovimento_->clear();
}

// Checks the entries, then the consortium's key, then whether the member is already there; only
// after that is a row appended and saved at once, without waiting for the window's OK.
void TfrmConsorcio::btnAddOClick() {
    if (edCodigoMembro_->text().trimmed().isEmpty()) {
        atencao(QStringLiteral("Informe o código do ente!"));
        edCodigoMembro_->setFocus();
        return;
    }
    if (cbTipoMovimento_->currentIndex() < 0) {
        atencao(QStringLiteral("Informe o tipo de lançamento do ente!"));
        cbTipoMovimento_->setFocus();
        return;
    }
    const db::Value chave = chaveAtual();
    // Members are never stored under the temporary key of an unsaved consortium.
    if (chave.isNull() || chave.toInt() <= 0) throw std::logic_error("Grave o consórcio antes de incluir os consorciados.");
    // Code and date are converted before the append, so an error here leaves no half-filled row in
    // orgao_.
    const std::int64_t codif = db::Value(edCodigoMembro_->text().trimmed()).toInt();
    const QString data = textoDigitado(edDataMovimento_).trimmed();
    // An edit holding only its mask counts as empty: the date stays invalid and DATA is not set
    // below.
    const QDate dia = data.isEmpty() ? QDate() : db::Value(data).toDate();

    db::DataSet& aux = dm_.CdsAux;
    aux.close();
    // The type takes no part in the check: code 12 already stored as "C" is refused when added
    // again as "S".
    aux.setCommandText("SELECT * FROM ORVIK_ENTE_CONSORCIO WHERE CONSORCIO = :CONSORCIO AND CODIF = :CODIF");
    aux.setParam("CONSORCIO", chave);
    aux.setParam("CODIF", db::Value(codif));
    aux.open();
    const bool existe = !aux.isEmpty();
    aux.close();
    if (existe) {
        atencao(QStringLiteral("Ente já cadastrado neste consórcio!"));
        return;
    }

    // Makes sure orgao_ is open on this consortium before the append; it does nothing when it
    // already is.
    carregaMembros();
    orgao_.append();
    orgao_.setValue("PK_ORVIK_ENTE_CONSORCIO", db::Value(-1));
    orgao_.setValue("DB", db::Value(cadCli().GetDB()));
    orgao_.setValue("CONSORCIO", chave);
    orgao_.setValue("CODIF", db::Value(codif));
    orgao_.setValue("TIPO", db::Value(kTipos[cbTipoMovimento_->currentIndex()]));
    if (dia.isValid()) orgao_.setValue("DATA", db::Value(dia));
    orgao_.post();
    if (!gravaNaTransacao(dm_, orgao_)) {
        // The refused member does not linger in the list to be sent again.
        orgao_.cancelUpdates();
        erro(QStringLiteral("Erro ao gravar!!!"));
        return;
    }
    // The date is not cleared, so it also applies to the next member unless it is changed.
    edCodigoMembro_->clear();
    edCodigoMembro_->setFocus();
    cbTipoMovimento_->setCurrentIndex(-1);
}

// Removes the row under the dataset's cursor, which follows the list's selection. No confirmation
// is asked here.
void TfrmConsorcio::btnRemOClick() {
    if (!orgao_.active() || orgao_.isEmpty()) return;
    orgao_.remove();
    if (!gravaNaTransacao(dm_, orgao_)) {
        // A failed save keeps the deletion pending; cancelling it brings the member back to the
        // list.
        orgao_.cancelUpdates();
        erro(QStringLiteral("Erro ao Excluir!!!"));
    }
}

bool TfrmConsorcio::excluiRegistro() {
    // Read before remove(), after which the current row is another consortium or none.
    const db::Value chave = chaveAtual();
    ds_.remove();
    db::Transacao transacao(dm_.Conexao);
    try {
        // Its members go with it, in the same transaction.
        if (!chave.isNull())
            dm_.Conexao.execute("DELETE FROM ORVIK_ENTE_CONSORCIO WHERE CONSORCIO = ?", db::Params{chave});
    } catch (...) {
        transacao.rollback();
        // Puts the consortium back in the list, then passes the error on to the caller.
        ds_.cancelUpdates();
        throw;
    }
    if (gravaNaTransacao(dm_, ds_)) {
        // Reached only once the consortium's own deletion was accepted, so the members are not
        // deleted for good without it.
        transacao.commit();
        carregaMembros(true);
        return true;
    }
    ds_.cancelUpdates();
    erro(QStringLiteral("Erro ao Excluir!!!"));
    return false;
}

// Works only in edit mode. Closing the search without a choice leaves the typed code as it was.
void TfrmConsorcio::btnPesquisaFornecedorClick() {
    if (!emEdicao() || !pesquisaFornecedor) return;
    const db::Value codigo = pesquisaFornecedor(this);
    if (codigo.isNull()) return;
    edCodigoMembro_->setText(codigo.toQString());
    edCodigoMembro_->setFocus();
}

// Looks up the typed code among the suppliers and opens the search when it is unknown. It runs on
// leaving either the code or the date edit, and reads the code in both cases.
void TfrmConsorcio::edCodigoMembroExit() {
    const QString codigo = edCodigoMembro_->text().trimmed();
    // Nothing typed yet: nothing to look up.
    if (codigo.isEmpty()) return;
    db::DataSet& aux = dm_.CdsAux;
    aux.close();
    aux.setCommandText("SELECT NOME FROM DESFOR WHERE CODIF = :CODIF");
    aux.setParam("CODIF", db::Value(db::Value(codigo).toInt()));
    aux.open();
    const bool achou = !aux.isEmpty();
    // Closed before the search opens, as CdsAux is shared through the data module that the search
    // window also receives.
    aux.close();
    if (!achou) btnPesquisaFornecedorClick();
}

bool TfrmConsorcio::eventFilter(QObject* o, QEvent* e) {
    if (o == edCodigoMembro_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        data::executaProtegido([this] { btnPesquisaFornecedorClick(); });
        // F2 is consumed here, while the focus events below still reach the edit, which needs them
        // for its own handling.
        return true;
    }
    if ((o == edCodigoMembro_ || o == edDataMovimento_) && e->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        // Switching windows (the search itself, a message box) is not leaving the edit.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && emEdicao() &&
            !textoDigitado(static_cast<QLineEdit*>(o)).trimmed().isEmpty())
            data::executaProtegido([this] { edCodigoMembroExit(); });
    }
    return TfrmCadastro::eventFilter(o, e);
}

}  // namespace forms
