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

    QComboBox* cbMes = nullptr;  // MES
    QComboBox* cbDoc = nullptr;          // DOC
    QCheckBox* ckRevisado = nullptr;     // TIPO: 2 revised, 1 first issue
    QLineEdit* edNroDoc = nullptr;       // NRO_DOC
    QLineEdit* edAnoDoc = nullptr;       // ANO_DOC
    QLineEdit* edDataDoc = nullptr;      // DATA_DOC
    QComboBox* cbTipoPub = nullptr;      // TIPO_PUB
    QLineEdit* edDataPub = nullptr;      // DATA_PUB
    QLineEdit* edUrlPub = nullptr;       // URL_PUB
    QLineEdit* edArquivo = nullptr;      // ARQUIVO
    QPushButton* btnArquivo = nullptr;      // picks the PDF file

    void btnArquivoClick();
    // The file dialog; tests put their own choice in place. Empty text = nothing chosen.
    std::function<QString(QWidget*)> escolheArquivo;

protected:
    void abreDados() override;
    void novoRegistro() override;
    bool valida() override;
    QWidget* primeiroControle() const override;
};

}  // namespace forms
