#pragma once
// The registration windows as the main window opens them: each call makes a new window
// over the main data module, which the caller shows modally and frees when it closes. The
// program puts them behind the main window's commands (app::registraJanelas).
#include <QWidget>

namespace forms {

QWidget* criaEntidade(QWidget* parent);
QWidget* criaResponsavel(QWidget* parent);
QWidget* criaDocumento(QWidget* parent);
QWidget* criaConsorcio(QWidget* parent);

}  // namespace forms
