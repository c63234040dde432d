#pragma once
// Documents sent to the court (ORVIK_DOCUMENTO).
#include <functional>

#include "forms/cadastro.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace forms {

class TfrmDocumento : public TfrmCadastro {
    Q_OBJECT
public:
    explicit TfrmDocumento(data::TDM& dm, QWidget* parent = nullptr);

    void btnArquivoClick();
    // The file dialog; tests put their own choice in place. Empty text = nothing chosen.
    std::function<QString(QWidget*)> escolheArquivo;

protected:
    void abreDados() override;
    void novoRegistro() override;
    bool valida() override;
    QWidget* primeiroControle() const override;

private:
    QComboBox* cbMes_ = nullptr;  // MES
    QComboBox* cbDoc_ = nullptr;          // DOC
    QCheckBox* ckRevisado_ = nullptr;     // TIPO: 2 revised, 1 first issue
    QLineEdit* edNroDoc_ = nullptr;       // NRO_DOC
    QLineEdit* edAnoDoc_ = nullptr;       // ANO_DOC
    QLineEdit* edDataDoc_ = nullptr;      // DATA_DOC
    QComboBox* cbTipoPub_ = nullptr;      // TIPO_PUB
    QLineEdit* edDataPub_ = nullptr;      // DATA_PUB
    QLineEdit* edUrlPub_ = nullptr;       // URL_PUB
    QLineEdit* edArquivo_ = nullptr;      // ARQUIVO
    QPushButton* btnArquivo_ = nullptr;      // picks the PDF file
};

}  // namespace forms
