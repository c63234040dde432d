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
    QTabWidget* abas_ = nullptr;  // pages "Cadastro" and "Consorciados"
    TEvCheckCNPJ* vcnpj_ = nullptr;       // the CNPJ edit, masked 00.000.000/0000-00
    QLineEdit* edNome_ = nullptr;        // NOME
    QPlainTextEdit* edAtuacao_ = nullptr;   // ATUACAO, up to 500 characters
    QLineEdit* edCodigoMembro_ = nullptr;        // member code
    QPushButton* btnPesquisaFornecedor_ = nullptr;    // supplier search
    QComboBox* cbTipoMovimento_ = nullptr;    // movement type
    QLineEdit* edDataMovimento_ = nullptr;        // movement date
    QPushButton* btnAddO_ = nullptr;
    QPushButton* btnRemO_ = nullptr;
    QTableView* gridMembros_ = nullptr;       // members of the current consortium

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
