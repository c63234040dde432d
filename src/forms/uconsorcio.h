#pragma once
// Public consortia (ORVIK_CONSORCIO) and their member entities (ORVIK_ENTE_CONSORCIO),
// the members being suppliers of DESFOR picked by code or through the supplier search.
#include <QHash>
#include <functional>

#include "forms/cadastro.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TEvCheckCNPJ;

namespace forms {

class TfrmConsorcio : public TfrmCadastro {
    Q_OBJECT
public:
    explicit TfrmConsorcio(data::TDM& dm, QWidget* parent = nullptr);
    ~TfrmConsorcio() override;

    QTabWidget* abas = nullptr;  // pages "Cadastro" and "Consorciados"
    TEvCheckCNPJ* vcnpj = nullptr;       // the CNPJ edit, masked 00.000.000/0000-00
    QLineEdit* edNome = nullptr;        // NOME
    QPlainTextEdit* edAtuacao = nullptr;   // ATUACAO, up to 500 characters
    QLineEdit* edCodigoMembro = nullptr;        // member code
    QPushButton* btnPesquisaFornecedor = nullptr;    // supplier search
    QComboBox* cbTipoMovimento = nullptr;    // movement type
    QLineEdit* edDataMovimento = nullptr;        // movement date
    QPushButton* btnAddO = nullptr;
    QPushButton* btnRemO = nullptr;
    QTableView* gridMembros = nullptr;       // members of the current consortium

    void btnAddOClick();
    void btnRemOClick();
    void btnPesquisaFornecedorClick();
    void edCodigoMembroExit();
    void HabilitaAba();
    void DesabilitaAba();

    // The supplier search; answers the chosen code, or null when cancelled. Tests may
    // put their own in place.
    std::function<db::Value(QWidget*)> pesquisaFornecedor;

    // Name and CNPJ of a member code (from DESFOR).
    QString nomeFornecedor(qint64 codif) const;
    QString cnpjFornecedor(qint64 codif) const;

protected:
    void abreDados() override;
    void novoRegistro() override;
    bool valida() override;
    QWidget* primeiroControle() const override;
    void aposIncluir() override;
    void aposAlterar() override;
    void aposGravar() override;
    bool excluiRegistro() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void carregaMembros(bool sempre = false);
    void carregaFornecedores();
    db::Value chaveAtual() const;

    db::DataSet& orgao_;
    QHash<qint64, QPair<QString, QString>> fornecedores_;
    db::Value membrosDe_;  // consortium whose members are loaded
    bool membrosCarregados_ = false;
    int observador_ = -1;
};

}  // namespace forms
