/*
 * Builds and runs the entry window for the documents in cdsDocumento. The constructor creates the
 * controls, ties them through lig_ to the dataset columns and names the columns of the list; after
 * that the overrides supply what is specific to documents: loading, a new record, validation and
 * the first control. Data moves between controls and record through those bindings, so the code
 * here reads a control directly only to validate. Choosing a PDF takes the other way round: the
 * name is written to the dataset, not to the edit.
 */
#include "forms/udocumento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

#include "components/funcoes.h"
#include "components/ui/caixamensagem.h"
#include "components/ui/formmodes.h"
#include "data/appexception.h"
#include "db/datasetmodel.h"

namespace forms {

namespace {

// One row of the type table: texto is shown to the user (UTF-8), valor is what the DOC column
// stores (plain Latin letters).
struct Item {
    const char* texto;
    const char* valor;
};

// Document types: item text and stored code.
const Item kDocumentos[] = {
    {"001 - Instrumento normativo fixador do subsídio dos vereadores ", "IFV"},
    {"002 - Instrumento normativo fixador dos subsídios do Prefeito, Vice-Prefeito e Secretários", "IFP"},
    {"003 - Notas Explicativas ", "NEX"},
    {"004 - Relatório conclusivo do órgão central do sistema de controle interno", "RCI"},
    {"005 - Extratos Bancários ", "EXB"},
    {"006 - Cancelamento de restos a pagar ", "CRP"},
    {"007 - Cancelamento de dívida ativa ", "CDA"},
    {"410 - Ato de nomeação do ordenador de despesas ", "NOD"},
    {"411 - Ato de nomeação do controle interno ", "NCI"},
    {"412 - Ato de nomeação do contabilista responsável ", "NCR"},
    {"420 - Ato de exoneração do ordenador de despesas ", "EOD"},
    {"421 - Ato de exoneração do controle interno ", "ECI"},
    {"422 - Ato de exoneração do contabilista responsável ", "ECR"},
    {"500 - Leis RPPS ", "LRP"},
};

// Position decides the stored month, not the number in the text: index 0 is stored as 1 and index
// 11 as 12, so the order must stay that of the calendar.
const char* const kMeses[] = {"01 - Janeiro", "02 - Fevereiro", "03 - Março",    "04 - Abril",
                              "05 - Maio",    "06 - Junho",     "07 - Julho",    "08 - Agosto",
                              "09 - Setembro", "10 - Outubro",  "11 - Novembro", "12 - Dezembro"};



}  // namespace

TfrmDocumento::TfrmDocumento(data::TDM& dm, QWidget* parent)
    : TfrmCadastro(dm, dm.cdsDocumento, QStringLiteral("   Documentos"), parent) {
    setObjectName(QStringLiteral("frmDocumento"));
    auto* f = new QFormLayout(painelDados);

    cbMes_ = new QComboBox(painelDados);
    cbMes_->setObjectName(QStringLiteral("cbMes"));
    // Stored values run parallel to the combo items. The item at index 2, "03 - Março", gets the
    // value 3.
    std::vector<QVariant> meses;
    for (int i = 0; i < 12; ++i) {
        cbMes_->addItem(QString::fromUtf8(kMeses[i]));
        meses.emplace_back(i + 1);
    }
    f->addRow(QStringLiteral("Mês de Referência"), cbMes_);

    cbDoc_ = new QComboBox(painelDados);
    cbDoc_->setObjectName(QStringLiteral("cbDoc"));
    // Text and code are added in the same pass, so they keep the same index: "004 - Relatório
    // conclusivo..." sits at index 3, and so does "RCI". A type put in the middle of kDocumentos
    // therefore needs no change here.
    std::vector<QVariant> docs;
    for (const Item& i : kDocumentos) {
        cbDoc_->addItem(QString::fromUtf8(i.texto));
        docs.emplace_back(QString::fromLatin1(i.valor));
    }
    f->addRow(QStringLiteral("Tipo de Documento"), cbDoc_);

    ckRevisado_ = new QCheckBox(QStringLiteral("doc. alterado/revisado"), painelDados);
    ckRevisado_->setObjectName(QStringLiteral("ckRevisado"));
    f->addRow(QString(), ckRevisado_);
    edNroDoc_ = edita(painelDados, f, QStringLiteral("Nº Doc"), "edNroDoc", 10);
    edAnoDoc_ = edita(painelDados, f, QStringLiteral("Ano Doc"), "edAnoDoc", 4);
    soDigitos(edAnoDoc_);
    // Qt input mask shared by both date fields: eight digits with fixed slashes, and an underscore
    // shown in each empty place.
    const QString data = QStringLiteral("99/99/9999;_");
    edDataDoc_ = edita(painelDados, f, QStringLiteral("Data Doc"), "edDataDoc", 0, data);
    cbTipoPub_ = new QComboBox(painelDados);
    cbTipoPub_->setObjectName(QStringLiteral("cbTipoPub"));
    cbTipoPub_->addItems({QStringLiteral("1 - Jornal de grande circulação"), QStringLiteral("2 - Diário Oficial do Estado"),
                         QStringLiteral("3 - Diário Oficial do Município"), QStringLiteral("4 - Quadro de Avisos"),
                         QStringLiteral("5 - Outros, exceto Internet")});
    f->addRow(QStringLiteral("Meio de Publicação"), cbTipoPub_);
    edDataPub_ = edita(painelDados, f, QStringLiteral("Data Pub"), "edDataPub", 0, data);
    edUrlPub_ = edita(painelDados, f, QStringLiteral("URL Publicação"), "edUrlPub", 100);

    auto* linhaArquivo = new QWidget(painelDados);
    auto* la = new QHBoxLayout(linhaArquivo);
    la->setContentsMargins(0, 0, 0, 0);
    // No form layout is passed, because this edit shares its row with the "..." button; it is
    // placed in the row's own layout by hand.
    edArquivo_ = edita(linhaArquivo, nullptr, {}, "edArquivo", 30);
    la->addWidget(edArquivo_);
    btnArquivo_ = new QPushButton(QStringLiteral("..."), linhaArquivo);
    btnArquivo_->setObjectName(QStringLiteral("btnArquivo"));
    btnArquivo_->setToolTip(QStringLiteral("Outras localizações..."));
    Funcoes::setTag(btnArquivo_, 2);
    la->addWidget(btnArquivo_);
    f->addRow(QStringLiteral("Arquivo PDF"), linhaArquivo);

    // The value lists must have the length and order of the combo items, since the index is what
    // joins an item to its stored value.
    lig_->liga(cbMes_, "MES", meses);
    lig_->liga(cbDoc_, "DOC", docs);
    // Ticked stores 2 and unticked stores 1.
    lig_->liga(ckRevisado_, "TIPO", 2, 1);
    lig_->liga(edNroDoc_, "NRO_DOC");
    lig_->liga(edAnoDoc_, "ANO_DOC", Formato::Inteiro);
    lig_->liga(edDataDoc_, "DATA_DOC", Formato::Data);
    // These values follow the five items added above: "4 - Quadro de Avisos" at index 3 stores 4.
    // A new item needs its value added here too.
    lig_->liga(cbTipoPub_, "TIPO_PUB", {1, 2, 3, 4, 5});
    lig_->liga(edDataPub_, "DATA_PUB", Formato::Data);
    lig_->liga(edUrlPub_, "URL_PUB");
    lig_->liga(edArquivo_, "ARQUIVO");

    for (QWidget* w : std::initializer_list<QWidget*>{cbMes_, cbDoc_, ckRevisado_, edNroDoc_, edAnoDoc_, edDataDoc_,
                                                       cbTipoPub_, edDataPub_, edUrlPub_, edArquivo_})
        ligaNavegacao(w);
    soDigitos(cbMes_);

    // The default chooser lives in a member that is looked up at each click, so a replacement set
    // after construction takes effect.
    escolheArquivo = [](QWidget* pai) {
        return ui::escolheArquivo(
            ui::PedidoArquivo{ui::TipoDialogoArquivo::Abrir, QString(), QString(), QStringLiteral("Arquivo PDF (*.pdf)"), pai});
    };
    // An exception must not leave a Qt slot, so the click runs inside executaProtegido.
    connect(btnArquivo_, &QPushButton::clicked, this, [this] { data::executaProtegido([this] { btnArquivoClick(); }); });

    montaLista({{QStringLiteral("MES"), QStringLiteral("Ref.")},
                {QStringLiteral("DOC"), QStringLiteral("Tipo Doc")},
                {QStringLiteral("NRO_DOC"), QStringLiteral("Nº Doc")},
                {QStringLiteral("DATA_DOC"), QStringLiteral("Data Doc")},
                {QStringLiteral("DATA_PUB"), QStringLiteral("Data Pub")},
                {QStringLiteral("URL_PUB"), QStringLiteral("URL Publicação")}});
}

void TfrmDocumento::abreDados() { abreDadosDaEmpresa(); }

void TfrmDocumento::novoRegistro() { novoRegistroCom("PK_ORVIK_DOCUMENTO", true); }

// A combo without a choice has index -1. The month is tested first, and the first failure ends the
// check, so with both empty only the month is reported.
bool TfrmDocumento::valida() {
    if (cbMes_->currentIndex() < 0)
        return falha(QStringLiteral("Mês de Referência não pode ser vazio!!!"), cbMes_);
    if (cbDoc_->currentIndex() < 0) return falha(QStringLiteral("Tipo de Documento não pode ser vazio!!!"), cbDoc_);
    return true;
}

QWidget* TfrmDocumento::primeiroControle() const { return cbMes_; }

// Does nothing while the record is only being browsed, as there is no open edit to receive the
// name. The chooser is tested too, because calling an empty std::function throws.
void TfrmDocumento::btnArquivoClick() {
    if (ds_.state() == db::DataSetState::Browse || !escolheArquivo) return;
    const QString arquivo = escolheArquivo(this);
    // A cancelled dialog leaves the name already in the record as it was.
    if (arquivo.isEmpty()) return;
    // Only the name is kept; the file itself stays where it is. A name longer than the column
    // is refused: cut, it would name another file (or none).
    const QString nome = QFileInfo(arquivo).fileName();
    // A size of zero or less switches the length check off. With a size of 30, a name of 30
    // characters passes and one of 31 is refused, leaving the field unchanged; the extension
    // counts as part of the name.
    const int tamanho = db::tamanhoTexto(ds_, "ARQUIVO");
    if (tamanho > 0 && nome.size() > tamanho) {
        falha(QStringLiteral("O nome do arquivo \"%1\" tem %2 caracteres; o campo \"Arquivo PDF\" aceita no máximo %3.\r"
                             "Renomeie o arquivo com um nome mais curto e escolha-o novamente.")
                  .arg(nome)
                  .arg(nome.size())
                  .arg(tamanho),
              edArquivo_);
        return;
    }
    // edArquivo_ is bound to this column, so the record is the one place to write.
    ds_.setValue("ARQUIVO", db::Value(nome));
}

}  // namespace forms
