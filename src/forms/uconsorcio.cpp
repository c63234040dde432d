#include "forms/uconsorcio.h"

#include <QComboBox>
#include <QFocusEvent>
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
    abas = new QTabWidget(painelDados);
    abas->setObjectName(QStringLiteral("abas"));
    lp->addWidget(abas);

    // Page "Cadastro": the consortium.
    auto* pgCadastro = new QWidget(abas);
    auto* fc = new QFormLayout(pgCadastro);
    vcnpj = new TEvCheckCNPJ(pgCadastro);
    vcnpj->setObjectName(QStringLiteral("vcnpj"));
    // The consortium's CNPJ field carries its own mask, dots only.
    vcnpj->setInputMask(QStringLiteral("99.999.999.9999-99;_"));
    fc->addRow(QStringLiteral("CNPJ"), vcnpj);
    edNome = new QLineEdit(pgCadastro);
    edNome->setObjectName(QStringLiteral("edNome"));
    edNome->setMaxLength(100);
    fc->addRow(QStringLiteral("Nome"), edNome);
    edAtuacao = new QPlainTextEdit(pgCadastro);
    edAtuacao->setObjectName(QStringLiteral("edAtuacao"));
    fc->addRow(QStringLiteral("Atuação"), edAtuacao);
    abas->addTab(pgCadastro, QStringLiteral("Cadastro"));

    // Page "Consorciados": the members.
    auto* pgMembros = new QWidget(abas);
    auto* lm = new QVBoxLayout(pgMembros);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Órgão"), pgMembros));
    edCodigoMembro = new QLineEdit(pgMembros);
    edCodigoMembro->setObjectName(QStringLiteral("edCodigoMembro"));
    linha->addWidget(edCodigoMembro);
    btnPesquisaFornecedor = new QPushButton(QStringLiteral("..."), pgMembros);
    btnPesquisaFornecedor->setObjectName(QStringLiteral("btnPesquisaFornecedor"));
    Funcoes::setControlKind(btnPesquisaFornecedor, Funcoes::ControlKind::PackBitButton);
    linha->addWidget(btnPesquisaFornecedor);
    linha->addWidget(new QLabel(QStringLiteral("Tipo de Lançamento"), pgMembros));
    cbTipoMovimento = new QComboBox(pgMembros);
    cbTipoMovimento->setObjectName(QStringLiteral("cbTipoMovimento"));
    Funcoes::setControlKind(cbTipoMovimento, Funcoes::ControlKind::PackComboBox);
    cbTipoMovimento->addItems({QStringLiteral("1 - Ente Consorciado (Anos anteriores)"),
                           QStringLiteral("2 - Entrada de Novo Consorciado"), QStringLiteral("3 - Saída de Consorciado")});
    cbTipoMovimento->setCurrentIndex(-1);
    linha->addWidget(cbTipoMovimento);
    linha->addWidget(new QLabel(QStringLiteral("Lançamento"), pgMembros));
    edDataMovimento = new QLineEdit(pgMembros);
    edDataMovimento->setObjectName(QStringLiteral("edDataMovimento"));
    edDataMovimento->setInputMask(QStringLiteral("99/99/9999;_"));
    linha->addWidget(edDataMovimento);
    btnAddO = new QPushButton(QStringLiteral("+"), pgMembros);
    btnAddO->setObjectName(QStringLiteral("btnAddO"));
    btnAddO->setToolTip(QStringLiteral("Incluir consorciado"));
    Funcoes::setTag(btnAddO, 2);
    btnRemO = new QPushButton(QStringLiteral("-"), pgMembros);
    btnRemO->setObjectName(QStringLiteral("btnRemO"));
    btnRemO->setToolTip(QStringLiteral("Retirar consorciado"));
    Funcoes::setTag(btnRemO, 2);
    for (QPushButton* b : {btnPesquisaFornecedor, btnAddO, btnRemO}) b->setAutoDefault(false);
    linha->addWidget(btnAddO);
    linha->addWidget(btnRemO);
    lm->addLayout(linha);

    orgao_.setCommandText(kMembros);
    auto* modeloMembros = new ModeloMembros(&orgao_, this, this);
    modeloMembros->setColumns({{QStringLiteral("CODIF"), QStringLiteral("Código")},
                               {QStringLiteral("CODIF"), QStringLiteral("Nome do Órgão")},
                               {QStringLiteral("CODIF"), QStringLiteral("CNPJ")}});
    gridMembros = criaLista(pgMembros, modeloMembros, "gridMembros", 99);
    lm->addWidget(gridMembros, 1);
    abas->addTab(pgMembros, QStringLiteral("Consorciados"));

    lig_->liga(vcnpj, "CNPJ", Formato::Digitos);
    lig_->liga(edNome, "NOME");
    lig_->liga(edAtuacao, "ATUACAO", 500);
    for (QWidget* w : std::initializer_list<QWidget*>{vcnpj, edNome, edCodigoMembro, cbTipoMovimento, edDataMovimento}) ligaNavegacao(w);
    soDigitos(vcnpj);
    edCodigoMembro->installEventFilter(this);
    edDataMovimento->installEventFilter(this);

    pesquisaFornecedor = [this](QWidget* pai) {
        // A new search window each time, freed when it closes.
        TfrmPesqFornecedor pesquisa(dm_, pai);
        return pesquisa.exec() == QDialog::Accepted ? pesquisa.escolhido() : db::Value();
    };

    connect(btnAddO, &QPushButton::clicked, this, [this] { data::executaProtegido([this] { btnAddOClick(); }); });
    connect(btnRemO, &QPushButton::clicked, this, [this] { data::executaProtegido([this] { btnRemOClick(); }); });
    connect(btnPesquisaFornecedor, &QPushButton::clicked, this, [this] { data::executaProtegido([this] { btnPesquisaFornecedorClick(); }); });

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
    abas->setCurrentIndex(0);
    carregaFornecedores();
    ds_.close();
    ds_.open();
    carregaMembros(true);
}

void TfrmConsorcio::novoRegistro() { novoRegistroCom("PK_ORVIK_CONSORCIO", false); }

bool TfrmConsorcio::valida() {
    abas->setCurrentIndex(0);
    // A CNPJ edit holding only its mask is empty.
    if (Funcoes::Peganumero(vcnpj->text()).isEmpty()) return falha(QStringLiteral("CNPJ não pode ser vazio!!!"), vcnpj);
    if (!TEvCheckCNPJ::IsValid(vcnpj->text())) return falha(QStringLiteral("CNPJ Inválido!!!"), vcnpj);
    return true;
}

QWidget* TfrmConsorcio::primeiroControle() const { return vcnpj; }

void TfrmConsorcio::aposIncluir() {
    abas->setCurrentIndex(0);
    // Members come once the consortium is saved and has its key.
    DesabilitaAba();
    for (QWidget* w : std::initializer_list<QWidget*>{btnPesquisaFornecedor, edCodigoMembro, edDataMovimento, cbTipoMovimento}) w->setEnabled(false);
    carregaMembros();
}

void TfrmConsorcio::aposAlterar() {
    abas->setCurrentIndex(0);
    HabilitaAba();
    carregaMembros(true);
}

void TfrmConsorcio::aposGravar() { carregaMembros(true); }

void TfrmConsorcio::HabilitaAba() {
    btnAddO->setEnabled(true);
    btnRemO->setEnabled(true);
    btnPesquisaFornecedor->setEnabled(true);
    // The member to remove is picked in the list.
    gridMembros->setEnabled(true);
}

void TfrmConsorcio::DesabilitaAba() {
    btnAddO->setEnabled(false);
    btnRemO->setEnabled(false);
    edCodigoMembro->clear();
    cbTipoMovimento->setCurrentIndex(-1);
    edDataMovimento->clear();
}

void TfrmConsorcio::btnAddOClick() {
    if (edCodigoMembro->text().trimmed().isEmpty()) {
        atencao(QStringLiteral("Informe o código do ente!"));
        edCodigoMembro->setFocus();
        return;
    }
    if (cbTipoMovimento->currentIndex() < 0) {
        atencao(QStringLiteral("Informe o tipo de lançamento do ente!"));
        cbTipoMovimento->setFocus();
        return;
    }
    const db::Value chave = chaveAtual();
    // Members are never stored under the temporary key of an unsaved consortium.
    if (chave.isNull() || chave.toInt() <= 0) throw std::logic_error("Grave o consórcio antes de incluir os consorciados.");
    const std::int64_t codif = db::Value(edCodigoMembro->text().trimmed()).toInt();
    const QString data = textoDigitado(edDataMovimento).trimmed();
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
    orgao_.setValue("TIPO", db::Value(kTipos[cbTipoMovimento->currentIndex()]));
    if (dia.isValid()) orgao_.setValue("DATA", db::Value(dia));
    orgao_.post();
    if (!gravaNaTransacao(dm_, orgao_)) {
        // The refused member does not linger in the list to be sent again.
        orgao_.cancelUpdates();
        erro(QStringLiteral("Erro ao gravar!!!"));
        return;
    }
    edCodigoMembro->clear();
    edCodigoMembro->setFocus();
    cbTipoMovimento->setCurrentIndex(-1);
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
    db::Transacao transacao(dm_.Conexao);
    try {
        // Its members go with it, in the same transaction.
        if (!chave.isNull())
            dm_.Conexao.execute("DELETE FROM ORVIK_ENTE_CONSORCIO WHERE CONSORCIO = ?", db::Params{chave});
    } catch (...) {
        transacao.rollback();
        ds_.cancelUpdates();
        throw;
    }
    if (gravaNaTransacao(dm_, ds_)) {
        transacao.commit();
        carregaMembros(true);
        return true;
    }
    ds_.cancelUpdates();
    erro(QStringLiteral("Erro ao Excluir!!!"));
    return false;
}

void TfrmConsorcio::btnPesquisaFornecedorClick() {
    if (!emEdicao() || !pesquisaFornecedor) return;
    const db::Value codigo = pesquisaFornecedor(this);
    if (codigo.isNull()) return;
    edCodigoMembro->setText(codigo.toQString());
    edCodigoMembro->setFocus();
}

void TfrmConsorcio::edCodigoMembroExit() {
    const QString codigo = edCodigoMembro->text().trimmed();
    // Nothing typed yet: nothing to look up.
    if (codigo.isEmpty()) return;
    db::DataSet& aux = dm_.CdsAux;
    aux.close();
    aux.setCommandText("SELECT NOME FROM DESFOR WHERE CODIF = :CODIF");
    aux.setParam("CODIF", db::Value(db::Value(codigo).toInt()));
    aux.open();
    const bool achou = !aux.isEmpty();
    aux.close();
    if (!achou) btnPesquisaFornecedorClick();
}

bool TfrmConsorcio::eventFilter(QObject* o, QEvent* e) {
    if (o == edCodigoMembro && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        data::executaProtegido([this] { btnPesquisaFornecedorClick(); });
        return true;
    }
    if ((o == edCodigoMembro || o == edDataMovimento) && e->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        // Switching windows (the search itself, a message box) is not leaving the edit.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && emEdicao() &&
            !textoDigitado(static_cast<QLineEdit*>(o)).trimmed().isEmpty())
            data::executaProtegido([this] { edCodigoMembroExit(); });
    }
    return TfrmCadastro::eventFilter(o, e);
}

}  // namespace forms
