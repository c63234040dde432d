#pragma once
// Responsible persons of the company (ORVIK_RESPONSAVEL).
#include "forms/cadastro.h"

class QComboBox;
class QLineEdit;
class TEvCheckCPF;

namespace forms {

class TfrmResponsavel : public TfrmCadastro {
    Q_OBJECT
public:
    explicit TfrmResponsavel(data::TDM& dm, QWidget* parent = nullptr);

protected:
    void abreDados() override;
    void novoRegistro() override;
    bool valida() override;
    QWidget* primeiroControle() const override;

private:
    TEvCheckCPF* vcpf_ = nullptr;        // the CPF edit, masked 000.000.000-00
    QLineEdit* edNome_ = nullptr;       // NOME
    QComboBox* cbTipo_ = nullptr;        // TIPO
    QLineEdit* edDataIni_ = nullptr;     // DATA_INI
    QLineEdit* edDataFim_ = nullptr;     // DATA_FIM
    QComboBox* cbTipoAto_ = nullptr;     // TIPO_ATO
    QLineEdit* edNroAto_ = nullptr;      // NRO_ATO
    QLineEdit* edDataAto_ = nullptr;     // DATA_ATO
    QLineEdit* edEmail_ = nullptr;       // EMAIL
    QLineEdit* edFone_ = nullptr;        // FONE
    QLineEdit* edCargo_ = nullptr;       // CARGO
};

}  // namespace forms
