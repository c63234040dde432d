#pragma once
// The real message box behind ui::showMessage; the program installs it at start-up. Also the
// program's file and folder pickers.
#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>

#include "components/messagebox.h"

class QWidget;

namespace ui {
void instalaCaixaMensagem();

// The box shown for a request: its buttons say "Sim", "Não", "Cancelar"... whatever the
// toolkit's translations installed.
std::unique_ptr<QMessageBox> criaCaixa(const MessageRequest& r);

// File and folder pickers, in Portuguese whatever the toolkit's translations installed. Each
// returns the chosen path, empty when cancelled. Tests answer them through setFileDialogHandler.
enum class TipoDialogoArquivo { Abrir, Salvar, Pasta };
struct PedidoArquivo {
    TipoDialogoArquivo tipo = TipoDialogoArquivo::Abrir;
    QString titulo;
    QString caminho;  // folder (or file) the dialog starts in
    QString filtro;   // "Arquivos PDF (*.pdf)"
    QWidget* owner = nullptr;
};
QString escolheArquivo(const PedidoArquivo& p);
// The dialog escolheArquivo runs for a request (not shown yet).
std::unique_ptr<QFileDialog> criaDialogoArquivo(const PedidoArquivo& p);
using FileDialogHandler = std::function<QString(const PedidoArquivo&)>;
void setFileDialogHandler(FileDialogHandler h);
}  // namespace ui
