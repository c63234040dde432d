/*
 * Builds the edit form for the responsible persons on top of TfrmCadastro, which receives the data
 * set dm.cdsResponsavel. The constructor creates the controls inside painelDados, ties them
 * through lig_ to columns of that set, and then names the columns of the list. The remaining
 * methods are hooks the base class declares: opening the data, starting a record, checking the
 * input and naming the first control. A column added here needs both a control and a liga call, in
 * that order.
 */
#include "forms/uresponsavel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <stdexcept>

#include "components/ui/evcheck.h"
#include "components/funcoes.h"

namespace forms {

namespace {



}  // namespace

TfrmResponsavel::TfrmResponsavel(data::TDM& dm, QWidget* parent)
    : TfrmCadastro(dm, dm.cdsResponsavel, QStringLiteral("   Responsáveis"), parent) {
    setObjectName(QStringLiteral("frmResponsavel"));
    auto* f = new QFormLayout(painelDados);

    vcpf_ = new TEvCheckCPF(painelDados);
    vcpf_->setObjectName(QStringLiteral("vcpf"));
    f->addRow(QStringLiteral("CPF"), vcpf_);
    edNome_ = edita(painelDados, f, QStringLiteral("Nome"), "edNome", 100);
    cbTipo_ = new QComboBox(painelDados);
    cbTipo_->setObjectName(QStringLiteral("cbTipo"));
    cbTipo_->addItems({QStringLiteral("1 - Ordenador de Despesa"), QStringLiteral("2 - Contabilista Responsável"),
                      QStringLiteral("3 - Controlador Interno"), QStringLiteral("4 - Procurador"),
                      QStringLiteral("5 - Mebro de Diretoria")});
    f->addRow(QStringLiteral("Tipo de Responsável"), cbTipo_);
    // In Qt's mask syntax each 9 takes a digit, and the character after the semicolon is the one
    // displayed for blanks.
    const QString data = QStringLiteral("99/99/9999;_");
    edDataIni_ = edita(painelDados, f, QStringLiteral("Início"), "edDataIni", 0, data);
    edDataFim_ = edita(painelDados, f, QStringLiteral("Término"), "edDataFim", 0, data);
    cbTipoAto_ = new QComboBox(painelDados);
    cbTipoAto_->setObjectName(QStringLiteral("cbTipoAto"));
    cbTipoAto_->addItems({QStringLiteral("1 - Decreto"), QStringLiteral("2 - Outros")});
    f->addRow(QStringLiteral("Tipo do Ato"), cbTipoAto_);
    edNroAto_ = edita(painelDados, f, QStringLiteral("Nº do Ato"), "edNroAto", 15);
    edDataAto_ = edita(painelDados, f, QStringLiteral("Data do Ato"), "edDataAto", 0, data);
    edEmail_ = edita(painelDados, f, QStringLiteral("E-mail"), "edEmail", 50);
    edFone_ = edita(painelDados, f, QStringLiteral("Telefone"), "edFone", 0, QStringLiteral("(99) 99999-9999;_"));
    edCargo_ = edita(painelDados, f, QStringLiteral("Cargo"), "edCargo", 200);

    lig_->liga(vcpf_, "CPF", Formato::Digitos);
    lig_->liga(edNome_, "NOME");
    // The numbers run parallel to the items added to the combo: index 0, "1 - Ordenador de
    // Despesa", goes with 1, and index 4 with 5. Items and numbers must be reordered or extended
    // together; cbTipoAto_ follows the same rule.
    lig_->liga(cbTipo_, "TIPO", {1, 2, 3, 4, 5});
    lig_->liga(edDataIni_, "DATA_INI", Formato::Data);
    lig_->liga(edDataFim_, "DATA_FIM", Formato::Data);
    lig_->liga(cbTipoAto_, "TIPO_ATO", {1, 2});
    lig_->liga(edNroAto_, "NRO_ATO");
    lig_->liga(edDataAto_, "DATA_ATO", Formato::Data);
    lig_->liga(edEmail_, "EMAIL");
    lig_->liga(edFone_, "FONE", Formato::Digitos);
    lig_->liga(edCargo_, "CARGO");

    // The element type is spelled out because the pointers have different classes and no common
    // type could be deduced from them.
    for (QWidget* w : std::initializer_list<QWidget*>{vcpf_, edNome_, cbTipo_, edDataIni_, edDataFim_, cbTipoAto_, edNroAto_,
                                                       edDataAto_, edEmail_, edFone_, edCargo_})
        ligaNavegacao(w);
    soDigitos(vcpf_);

    montaLista({{QStringLiteral("CPF"), QStringLiteral("CPF")},
                {QStringLiteral("NOME"), QStringLiteral("Nome")},
                {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
                {QStringLiteral("DATA_INI"), QStringLiteral("Início")},
                {QStringLiteral("DATA_FIM"), QStringLiteral("Término")}});
}

void TfrmResponsavel::abreDados() { abreDadosDaEmpresa(); }

void TfrmResponsavel::novoRegistro() { novoRegistroCom("PK_ORVIK_RESPONSAVEL", true); }

// The checks run from top to bottom and the first failure ends the method, so one message is
// raised at a time, with the control it concerns. The empty CPF is tested before IsValid so that
// it gets its own message.
bool TfrmResponsavel::valida() {
    // A CPF edit holding only its mask is empty.
    if (Funcoes::Peganumero(vcpf_->text()).isEmpty()) return falha(QStringLiteral("CPF não pode ser vazio!!!"), vcpf_);
    if (!TEvCheckCPF::IsValid(vcpf_->text())) return falha(QStringLiteral("CPF Inválido!!!"), vcpf_);
    if (edNome_->text().trimmed().isEmpty()) return falha(QStringLiteral("Nome não pode ser vazio!!!"), edNome_);
    // Qt reports index -1 while no item is selected. Dates, act, e-mail, phone and position are
    // not checked here.
    if (cbTipo_->currentIndex() < 0) return falha(QStringLiteral("Tipo de Responsável não pode ser vazio!!!"), cbTipo_);
    return true;
}

QWidget* TfrmResponsavel::primeiroControle() const { return vcpf_; }

}  // namespace forms
