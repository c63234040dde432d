#pragma once
// The registration windows as the main window opens them: each call makes a new window
// over the main data module, which the caller shows modally and frees when it closes.
#include <QWidget>

#include "app/fabricas.h"

namespace forms {

QWidget* criaEntidade(QWidget* parent);
QWidget* criaResponsavel(QWidget* parent);
QWidget* criaDocumento(QWidget* parent);
QWidget* criaConsorcio(QWidget* parent);

// Puts the four windows behind the main window's commands (called once at start-up).
inline void registraCadastros() {
    app::setCadastroFactory(app::Cadastro::Entidade, &criaEntidade);
    app::setCadastroFactory(app::Cadastro::Responsavel, &criaResponsavel);
    app::setCadastroFactory(app::Cadastro::Documento, &criaDocumento);
    app::setCadastroFactory(app::Cadastro::Consorcio, &criaConsorcio);
}

}  // namespace forms
