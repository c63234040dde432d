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
#include "forms/upesqfornecedor.h"

namespace forms {

namespace {

const char kMembros[] = "SELECT * FROM ORVIK_ENTE_CONSORCIO WHERE CONSORCIO = :CONSORCIO";
const char* const kTipos[] = {"C", "E", "S"};


// The member list shows the supplier's name and CNPJ beside the code.
class ModeloMembros : public db::DataSetModel {
public:
    ModeloMembros(db::DataSet* ds, const TfrmConsorcio* janela, QObject* parent)
        : db::DataSetModel(ds, parent), janela_(janela) {}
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
    PageControl1 = new QTabWidget(painelDados);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    lp->addWidget(PageControl1);

    // Page "Cadastro": the consortium.
    auto* pgCadastro = new QWidget(PageControl1);
    auto* fc = new QFormLayout(pgCadastro);
    vcnpj = new TEvCheckCNPJ(pgCadastro);
    vcnpj->setObjectName(QStringLiteral("vcnpj"));
    // The consortium's CNPJ field carries its own mask, dots only.
    vcnpj->setInputMask(QStringLiteral("99.999.999.9999-99;_"));
    fc->addRow(QStringLiteral("CNPJ"), vcnpj);
    DBEdit1 = new QLineEdit(pgCadastro);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setMaxLength(100);
    fc->addRow(QStringLiteral("Nome"), DBEdit1);
    DBMemo1 = new QPlainTextEdit(pgCadastro);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    fc->addRow(QStringLiteral("Atuação"), DBMemo1);
    PageControl1->addTab(pgCadastro, QStringLiteral("Cadastro"));

    // Page "Consorciados": the members.
    auto* pgMembros = new QWidget(PageControl1);
    auto* lm = new QVBoxLayout(pgMembros);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Órgão"), pgMembros));
    RzEdit1 = new QLineEdit(pgMembros);
    RzEdit1->setObjectName(QStringLiteral("RzEdit1"));
    linha->addWidget(RzEdit1);
    RzBitBtn1 = new QPushButton(QStringLiteral("..."), pgMembros);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    Funcoes::setControlKind(RzBitBtn1, Funcoes::ControlKind::PackBitButton);
    linha->addWidget(RzBitBtn1);
    linha->addWidget(new QLabel(QStringLiteral("Tipo de Lançamento"), pgMembros));
    RzComboBox1 = new QComboBox(pgMembros);
    RzComboBox1->setObjectName(QStringLiteral("RzComboBox1"));
    Funcoes::setControlKind(RzComboBox1, Funcoes::ControlKind::PackComboBox);
    RzComboBox1->addItems({QStringLiteral("1 - Ente Consorciado (Anos anteriores)"),
                           QStringLiteral("2 - Entrada de Novo Consorciado"), QStringLiteral("3 - Saída de Consorciado")});
    RzComboBox1->setCurrentIndex(-1);
    linha->addWidget(RzComboBox1);
    linha->addWidget(new QLabel(QStringLiteral("Lançamento"), pgMembros));
    RzEdit2 = new QLineEdit(pgMembros);
    RzEdit2->setObjectName(QStringLiteral("RzEdit2"));
    RzEdit2->setInputMask(QStringLiteral("99/99/9999;_"));
    linha->addWidget(RzEdit2);
    // The code and the date are read whole however narrow the page.
    {
        const QFontMetrics fm(RzEdit1->font());
        const int margem = 2 * fm.horizontalAdvance(QLatin1Char('0')) + 8;
        RzEdit1->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("0000000000")) + margem);
        RzEdit2->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00/00/0000")) + margem);
    }
    btnAddO = new QPushButton(QStringLiteral("+"), pgMembros);
    btnAddO->setObjectName(QStringLiteral("btnAddO"));
    btnAddO->setToolTip(QStringLiteral("Incluir consorciado"));
    Funcoes::setTag(btnAddO, 2);
    btnRemO = new QPushButton(QStringLiteral("-"), pgMembros);
    btnRemO->setObjectName(QStringLiteral("btnRemO"));
    btnRemO->setToolTip(QStringLiteral("Retirar consorciado"));
    Funcoes::setTag(btnRemO, 2);
    for (QPushButton* b : {RzBitBtn1, btnAddO, btnRemO}) b->setAutoDefault(false);
    linha->addWidget(btnAddO);
    linha->addWidget(btnRemO);
    lm->addLayout(linha);

    orgao_.setCommandText(kMembros);
    auto* modeloMembros = new ModeloMembros(&orgao_, this, this);
    modeloMembros->setColumns({{QStringLiteral("CODIF"), QStringLiteral("Código")},
                               {QStringLiteral("CODIF"), QStringLiteral("Nome do Órgão")},
                               {QStringLiteral("CODIF"), QStringLiteral("CNPJ")}});
    DBGrid2 = criaLista(pgMembros, modeloMembros, "DBGrid2", 99);
    lm->addWidget(DBGrid2, 1);
    PageControl1->addTab(pgMembros, QStringLiteral("Consorciados"));

    lig_->liga(vcnpj, "CNPJ", Formato::Digitos);
    lig_->liga(DBEdit1, "NOME");
    lig_->liga(DBMemo1, "ATUACAO", 500);
    for (QWidget* w : std::initializer_list<QWidget*>{vcnpj, DBEdit1, RzEdit1, RzComboBox1, RzEdit2}) ligaNavegacao(w);
    soDigitos(vcnpj);
    RzEdit1->installEventFilter(this);
    RzEdit2->installEventFilter(this);

    pesquisaFornecedor = [this](QWidget* pai) {
        // A new search window each time, freed when it closes.
        TfrmPesqFornecedor pesquisa(dm_, pai);
        return pesquisa.exec() == QDialog::Accepted ? pesquisa.escolhido() : db::Value();
    };

    connect(btnAddO, &QPushButton::clicked, this, [this] { data::executaProtegido([this] { btnAddOClick(); }); });
    connect(btnRemO, &QPushButton::clicked, this, [this] { data::executaProtegido([this] { btnRemOClick(); }); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { data::executaProtegido([this] { RzBitBtn1Click(); }); });

    montaLista({{QStringLiteral("CNPJ"), QStringLiteral("CNPJ")}, {QStringLiteral("NOME"), QStringLiteral("Nome")}});

    // The member list follows the consortium list.
    observador_ = ds_.addObserver([this](db::DataSet::Change) {
        if (ds_.active() && ds_.state() == db::DataSetState::Browse)
            data::executaProtegido([this] { carregaMembros(); });
    });
}

TfrmConsorcio::~TfrmConsorcio() { ds_.removeObserver(observador_); }

db::Value TfrmConsorcio::chaveAtual() const {
    if (!ds_.active() || (ds_.state() == db::DataSetState::Browse && ds_.isEmpty())) return {};
    return ds_.value("PK_ORVIK_CONSORCIO");
}

void TfrmConsorcio::carregaMembros(bool sempre) {
    const db::Value chave = chaveAtual();
    // A consortium not yet saved has no members.
    const db::Value alvo = (!chave.isNull() && chave.toInt() > 0) ? chave : db::Value();
    if (!sempre && membrosCarregados_ && orgao_.active() && alvo == membrosDe_) return;
    orgao_.close();
    orgao_.setCommandText(kMembros);
    orgao_.setParam("CONSORCIO", alvo);
    orgao_.open();
    membrosDe_ = alvo;
    membrosCarregados_ = true;
}

void TfrmConsorcio::carregaFornecedores() {
    db::DataSet& f = dm_.cdsFornecedor;
    f.close();
    f.open();
    fornecedores_.clear();
    for (f.first(); !f.eof(); f.next())
        fornecedores_.insert(f.value("CODIF").toInt(), {f.value("NOME").toQString(), f.value("INSMF").toQString()});
}

QString TfrmConsorcio::nomeFornecedor(qint64 codif) const { return fornecedores_.value(codif).first; }
QString TfrmConsorcio::cnpjFornecedor(qint64 codif) const { return fornecedores_.value(codif).second; }

void TfrmConsorcio::abreDados() {
    PageControl1->setCurrentIndex(0);
    carregaFornecedores();
    ds_.close();
    ds_.open();
    carregaMembros(true);
}

void TfrmConsorcio::novoRegistro() { novoRegistroCom("PK_ORVIK_CONSORCIO", false); }

bool TfrmConsorcio::valida() {
    PageControl1->setCurrentIndex(0);
    // A CNPJ edit holding only its mask is empty.
    if (Funcoes::Peganumero(vcnpj->text()).isEmpty()) return falha(QStringLiteral("CNPJ não pode ser vazio!!!"), vcnpj);
    if (!TEvCheckCNPJ::IsValid(vcnpj->text())) return falha(QStringLiteral("CNPJ Inválido!!!"), vcnpj);
    return true;
}

QWidget* TfrmConsorcio::primeiroControle() const { return vcnpj; }

void TfrmConsorcio::aposIncluir() {
    PageControl1->setCurrentIndex(0);
    // Members come once the consortium is saved and has its key.
    DesabilitaAba();
    for (QWidget* w : std::initializer_list<QWidget*>{RzBitBtn1, RzEdit1, RzEdit2, RzComboBox1}) w->setEnabled(false);
    carregaMembros();
}

void TfrmConsorcio::aposAlterar() {
    PageControl1->setCurrentIndex(0);
    HabilitaAba();
    carregaMembros(true);
}

void TfrmConsorcio::aposGravar() { carregaMembros(true); }

void TfrmConsorcio::HabilitaAba() {
    btnAddO->setEnabled(true);
    btnRemO->setEnabled(true);
    RzBitBtn1->setEnabled(true);
    // The member to remove is picked in the list.
    DBGrid2->setEnabled(true);
}

void TfrmConsorcio::DesabilitaAba() {
    btnAddO->setEnabled(false);
    btnRemO->setEnabled(false);
    RzEdit1->clear();
    RzComboBox1->setCurrentIndex(-1);
    RzEdit2->clear();
}

void TfrmConsorcio::btnAddOClick() {
    if (RzEdit1->text().trimmed().isEmpty()) {
        atencao(QStringLiteral("Informe o código do ente!"));
        RzEdit1->setFocus();
        return;
    }
    if (RzComboBox1->currentIndex() < 0) {
        atencao(QStringLiteral("Informe o tipo de lançamento do ente!"));
        RzComboBox1->setFocus();
        return;
    }
    const db::Value chave = chaveAtual();
    // Members are never stored under the temporary key of an unsaved consortium.
    if (chave.isNull() || chave.toInt() <= 0) throw std::logic_error("Grave o consórcio antes de incluir os consorciados.");
    const std::int64_t codif = db::Value(RzEdit1->text().trimmed()).toInt();
    const QString data = textoDigitado(RzEdit2).trimmed();
    const QDate dia = data.isEmpty() ? QDate() : db::Value(data).toDate();

    db::DataSet& aux = dm_.CdsAux;
    aux.close();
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

    carregaMembros();
    orgao_.append();
    orgao_.setValue("PK_ORVIK_ENTE_CONSORCIO", db::Value(-1));
    orgao_.setValue("DB", db::Value(cadCli().GetDB()));
    orgao_.setValue("CONSORCIO", chave);
    orgao_.setValue("CODIF", db::Value(codif));
    orgao_.setValue("TIPO", db::Value(kTipos[RzComboBox1->currentIndex()]));
    if (dia.isValid()) orgao_.setValue("DATA", db::Value(dia));
    orgao_.post();
    if (!gravaNaTransacao(dm_, orgao_)) {
        // The refused member does not linger in the list to be sent again.
        orgao_.cancelUpdates();
        erro(QStringLiteral("Erro ao gravar!!!"));
        return;
    }
    RzEdit1->clear();
    RzEdit1->setFocus();
    RzComboBox1->setCurrentIndex(-1);
}

void TfrmConsorcio::btnRemOClick() {
    if (!orgao_.active() || orgao_.isEmpty()) return;
    orgao_.remove();
    if (!gravaNaTransacao(dm_, orgao_)) {
        orgao_.cancelUpdates();
        erro(QStringLiteral("Erro ao Excluir!!!"));
    }
}

bool TfrmConsorcio::excluiRegistro() {
    const db::Value chave = chaveAtual();
    ds_.remove();
    dm_.IniciaTransacao();
    try {
        // Its members go with it, in the same transaction.
        if (!chave.isNull())
            dm_.Conexao.execute("DELETE FROM ORVIK_ENTE_CONSORCIO WHERE CONSORCIO = ?", db::Params{chave});
    } catch (...) {
        dm_.DesfazTransacao();
        ds_.cancelUpdates();
        throw;
    }
    if (gravaNaTransacao(dm_, ds_)) {
        carregaMembros(true);
        return true;
    }
    ds_.cancelUpdates();
    erro(QStringLiteral("Erro ao Excluir!!!"));
    return false;
}

void TfrmConsorcio::RzBitBtn1Click() {
    if (!emEdicao() || !pesquisaFornecedor) return;
    const db::Value codigo = pesquisaFornecedor(this);
    if (codigo.isNull()) return;
    RzEdit1->setText(codigo.toQString());
    RzEdit1->setFocus();
}

void TfrmConsorcio::RzEdit1Exit() {
    const QString codigo = RzEdit1->text().trimmed();
    // Nothing typed yet: nothing to look up.
    if (codigo.isEmpty()) return;
    db::DataSet& aux = dm_.CdsAux;
    aux.close();
    aux.setCommandText("SELECT NOME FROM DESFOR WHERE CODIF = :CODIF");
    aux.setParam("CODIF", db::Value(db::Value(codigo).toInt()));
    aux.open();
    const bool achou = !aux.isEmpty();
    aux.close();
    if (!achou) RzBitBtn1Click();
}

bool TfrmConsorcio::eventFilter(QObject* o, QEvent* e) {
    if (o == RzEdit1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        data::executaProtegido([this] { RzBitBtn1Click(); });
        return true;
    }
    if ((o == RzEdit1 || o == RzEdit2) && e->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        // Switching windows (the search itself, a message box) is not leaving the edit.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && emEdicao() &&
            !textoDigitado(static_cast<QLineEdit*>(o)).trimmed().isEmpty())
            data::executaProtegido([this] { RzEdit1Exit(); });
    }
    return TfrmCadastro::eventFilter(o, e);
}

}  // namespace forms
