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

    vcpf = new TEvCheckCPF(painelDados);
    vcpf->setObjectName(QStringLiteral("vcpf"));
    f->addRow(QStringLiteral("CPF"), vcpf);
    DBEdit1 = edita(painelDados, f, QStringLiteral("Nome"), "DBEdit1", 100);
    cbTipo = new QComboBox(painelDados);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItems({QStringLiteral("1 - Ordenador de Despesa"), QStringLiteral("2 - Contabilista Responsável"),
                      QStringLiteral("3 - Controlador Interno"), QStringLiteral("4 - Procurador"),
                      QStringLiteral("5 - Mebro de Diretoria")});
    f->addRow(QStringLiteral("Tipo de Responsável"), cbTipo);
    const QString data = QStringLiteral("99/99/9999;_");
    edDataIni = edita(painelDados, f, QStringLiteral("Início"), "edDataIni", 0, data);
    edDataFim = edita(painelDados, f, QStringLiteral("Término"), "edDataFim", 0, data);
    cbTipoAto = new QComboBox(painelDados);
    cbTipoAto->setObjectName(QStringLiteral("cbTipoAto"));
    cbTipoAto->addItems({QStringLiteral("1 - Decreto"), QStringLiteral("2 - Outros")});
    f->addRow(QStringLiteral("Tipo do Ato"), cbTipoAto);
    edNroAto = edita(painelDados, f, QStringLiteral("Nº do Ato"), "edNroAto", 15);
    edDataAto = edita(painelDados, f, QStringLiteral("Data do Ato"), "edDataAto", 0, data);
    edEmail = edita(painelDados, f, QStringLiteral("E-mail"), "edEmail", 50);
    edFone = edita(painelDados, f, QStringLiteral("Telefone"), "edFone", 0, QStringLiteral("(99) 99999-9999;_"));
    edCargo = edita(painelDados, f, QStringLiteral("Cargo"), "edCargo", 200);

    lig_->liga(vcpf, "CPF", Formato::Digitos);
    lig_->liga(DBEdit1, "NOME");
    lig_->liga(cbTipo, "TIPO", {1, 2, 3, 4, 5});
    lig_->liga(edDataIni, "DATA_INI", Formato::Data);
    lig_->liga(edDataFim, "DATA_FIM", Formato::Data);
    lig_->liga(cbTipoAto, "TIPO_ATO", {1, 2});
    lig_->liga(edNroAto, "NRO_ATO");
    lig_->liga(edDataAto, "DATA_ATO", Formato::Data);
    lig_->liga(edEmail, "EMAIL");
    lig_->liga(edFone, "FONE", Formato::Digitos);
    lig_->liga(edCargo, "CARGO");

    for (QWidget* w : std::initializer_list<QWidget*>{vcpf, DBEdit1, cbTipo, edDataIni, edDataFim, cbTipoAto, edNroAto,
                                                       edDataAto, edEmail, edFone, edCargo})
        ligaNavegacao(w);
    soDigitos(vcpf);

    montaLista({{QStringLiteral("CPF"), QStringLiteral("CPF")},
                {QStringLiteral("NOME"), QStringLiteral("Nome")},
                {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
                {QStringLiteral("DATA_INI"), QStringLiteral("Início")},
                {QStringLiteral("DATA_FIM"), QStringLiteral("Término")}});
}

void TfrmResponsavel::abreDados() { abreDadosDaEmpresa(); }

void TfrmResponsavel::novoRegistro() { novoRegistroCom("PK_ORVIK_RESPONSAVEL", true); }

bool TfrmResponsavel::valida() {
    // A CPF edit holding only its mask is empty.
    if (Funcoes::Peganumero(vcpf->text()).isEmpty()) return falha(QStringLiteral("CPF não pode ser vazio!!!"), vcpf);
    if (!TEvCheckCPF::IsValid(vcpf->text())) return falha(QStringLiteral("CPF Inválido!!!"), vcpf);
    if (DBEdit1->text().trimmed().isEmpty()) return falha(QStringLiteral("Nome não pode ser vazio!!!"), DBEdit1);
    if (cbTipo->currentIndex() < 0) return falha(QStringLiteral("Tipo de Responsável não pode ser vazio!!!"), cbTipo);
    return true;
}

QWidget* TfrmResponsavel::primeiroControle() const { return vcpf; }

}  // namespace forms
