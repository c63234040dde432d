#pragma once
// One entry point for every message box of the program, so that tests can
// answer the boxes instead of a user.
#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

enum class Icon { None, Information, Warning, Error, Question };

struct MessageRequest {
    QString text;  // as given by the caller; "\r" marks a line break
    QString caption;
    Icon icon = Icon::None;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QWidget* owner = nullptr;
};

// Shows a modal message box (or hands the request to the installed handler) and returns the button pressed.
QMessageBox::StandardButton showMessage(const MessageRequest& r);

// Tests install a handler that records the request and answers; an empty function restores the real box.
using MessageHandler = std::function<QMessageBox::StandardButton(const MessageRequest&)>;
void setMessageHandler(MessageHandler h);
// The handler in place (empty when the real box is shown).
MessageHandler messageHandler();

// The text as it is displayed: "\r\n" and "\r" become "\n".
QString displayText(const QString& text);

// The box showMessage shows for a request: its buttons say "Sim", "Não", "Cancelar"... whatever
// the toolkit's translations installed.
std::unique_ptr<QMessageBox> criaCaixa(const MessageRequest& r);

// File and folder pickers of the program, in Portuguese whatever the toolkit's translations
// installed. Each returns the chosen path, empty when cancelled. Tests may answer them instead
// of a user through setFileDialogHandler.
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

// Test helper: records every request while alive and answers with the queued
// answers first, then with the default answer. Restores the previous handler
// when destroyed.
class MessageRecorder {
public:
    explicit MessageRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok);
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void setAnswer(QMessageBox::StandardButton answer) { answer_ = answer; }
    // Answers used once each, in order, before the default answer.
    void queueAnswer(QMessageBox::StandardButton answer) { queued_.push_back(answer); }

    const std::vector<MessageRequest>& requests() const { return requests_; }
    std::size_t count() const { return requests_.size(); }
    bool empty() const { return requests_.empty(); }
    const MessageRequest& last() const { return requests_.back(); }
    QStringList texts() const;
    void clear() { requests_.clear(); }

private:
    QMessageBox::StandardButton answer_;
    std::vector<QMessageBox::StandardButton> queued_;
    std::vector<MessageRequest> requests_;
    MessageHandler previous_;
};

}  // namespace ui
