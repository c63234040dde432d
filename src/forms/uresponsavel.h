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

    TEvCheckCPF* vcpf = nullptr;        // the CPF edit, masked 000.000.000-00
    QLineEdit* edNome = nullptr;       // NOME
    QComboBox* cbTipo = nullptr;        // TIPO
    QLineEdit* edDataIni = nullptr;     // DATA_INI
    QLineEdit* edDataFim = nullptr;     // DATA_FIM
    QComboBox* cbTipoAto = nullptr;     // TIPO_ATO
    QLineEdit* edNroAto = nullptr;      // NRO_ATO
    QLineEdit* edDataAto = nullptr;     // DATA_ATO
    QLineEdit* edEmail = nullptr;       // EMAIL
    QLineEdit* edFone = nullptr;        // FONE
    QLineEdit* edCargo = nullptr;       // CARGO

protected:
    void abreDados() override;
    void novoRegistro() override;
    bool valida() override;
    QWidget* primeiroControle() const override;
};

}  // namespace forms
