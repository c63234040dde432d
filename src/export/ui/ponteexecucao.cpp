/*
 * Passes a run's progress and message calls to the window's thread. Most go through enviar, which
 * queues a call and returns; those that need an answer go through esperar, which blocks until the
 * window has run the call or the bridge is turned off. One mutex guards the off flag, the row
 * counter, the label texts and the pending answers. It is released before a call reaches the
 * window's objects, so such a call may itself use the bridge.
 */
#include "export/ui/ponteexecucao.h"

#include <QMetaObject>
#include <QThread>
#include <memory>

namespace cidades {

PonteExecucao::PonteExecucao(QObject& janela, IProgressoGeracao& progresso, IAvisosGeracao& avisos)
    : janela_(janela), progresso_(progresso), avisos_(avisos) {}

void PonteExecucao::reiniciar() {
    std::lock_guard<std::mutex> trava(mutex_);
    linhas_ = 0;
}

// The flag is set under the mutex, so a waiter cannot test it and fall asleep between the change
// and the notification.
void PonteExecucao::desligar() {
    {
        std::lock_guard<std::mutex> trava(mutex_);
        desligada_ = true;
    }
    respondida_.notify_all();
}

bool PonteExecucao::naJanela() const { return QThread::currentThread() == janela_.thread(); }

void PonteExecucao::enviar(std::function<void()> chamada) {
    if (naJanela()) {
        chamada();
        return;
    }
    // Queued on the window: the calls run there in the order they were made.
    QMetaObject::invokeMethod(
        &janela_,
        [this, chamada = std::move(chamada)] {
            {
                // Tested when the call runs, not when it is queued, so calls still in the queue
                // when desligar comes are dropped too.
                std::lock_guard<std::mutex> trava(mutex_);
                if (desligada_) return;
            }
            chamada();
        },
        Qt::QueuedConnection);
}

void PonteExecucao::esperar(const std::function<void()>& chamada) {
    // Queuing and then waiting on the window's own thread would block the one thread able to
    // answer.
    if (naJanela()) {
        chamada();
        return;
    }
    struct Resposta {
        bool dada = false;
        std::exception_ptr erro;
    };
    // Shared with the queued call, which may still run after desligar has released the waiter and
    // this function has returned.
    auto resposta = std::make_shared<Resposta>();
    {
        std::lock_guard<std::mutex> trava(mutex_);
        if (desligada_) return;
    }
    QMetaObject::invokeMethod(
        &janela_,
        [this, chamada, resposta] {
            bool desligada;
            {
                std::lock_guard<std::mutex> trava(mutex_);
                desligada = desligada_;
            }
            // Kept for the waiting thread: an exception must not escape into Qt's event loop.
            std::exception_ptr erro;
            if (!desligada) {
                // A failure of the window belongs to the run that asked.
                try {
                    chamada();
                } catch (...) {
                    erro = std::current_exception();
                }
            }
            {
                std::lock_guard<std::mutex> trava(mutex_);
                resposta->dada = true;
                resposta->erro = erro;
            }
            respondida_.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> trava(mutex_);
    // All waiters share one condition variable, so each wakes on any answer and tests its own.
    // When released by desligar without an answer, erro is null and the caller simply goes on.
    respondida_.wait(trava, [&] { return resposta->dada || desligada_; });
    if (resposta->erro) std::rethrow_exception(resposta->erro);
}

// Merges bursts of texts: "1", "2" and "3" set before the window gets to them make one queued
// call, which shows "3". That call keeps the place of the first text, so a newer text can appear
// ahead of progress calls made before it.
void PonteExecucao::enviarRotulo(Rotulo& rotulo, void (IProgressoGeracao::*definir)(const QString&),
                                 const QString& texto) {
    if (naJanela()) {
        (progresso_.*definir)(texto);
        return;
    }
    {
        std::lock_guard<std::mutex> trava(mutex_);
        rotulo.texto = texto;
        if (rotulo.aCaminho) return;  // the queued call shows the newest text
        rotulo.aCaminho = true;
    }
    enviar([this, &rotulo, definir] {
        QString atual;
        {
            std::lock_guard<std::mutex> trava(mutex_);
            atual = rotulo.texto;
            // Cleared under the same lock as the copy: a text set later finds no call on its way
            // and queues a new one, so the last text is not lost.
            rotulo.aCaminho = false;
        }
        (progresso_.*definir)(atual);
    });
}

void PonteExecucao::limparArquivos() {
    {
        std::lock_guard<std::mutex> trava(mutex_);
        // Reset now although the clearing is only queued: rows added after this are queued behind
        // it, so both sides number from 0.
        linhas_ = 0;
    }
    enviar([this] { progresso_.limparArquivos(); });
}

int PonteExecucao::adicionarArquivo(const QString& nome, EstadoArquivo estado) {
    if (naJanela()) return progresso_.adicionarArquivo(nome, estado);
    int linha;
    {
        std::lock_guard<std::mutex> trava(mutex_);
        // The row is numbered here because the window's own answer would mean waiting. After a
        // clear, two additions return 0 and 1, the rows the window will give them as it runs the
        // calls in order.
        linha = linhas_++;
    }
    enviar([this, nome, estado] { progresso_.adicionarArquivo(nome, estado); });
    return linha;
}

void PonteExecucao::concluirArquivo(int linha, const QString& linhas, const QString& data, const QString& tamanho,
                                    const QString& status, EstadoArquivo estado) {
    // The copies matter: the caller's strings may be gone by the time the window runs the call.
    enviar([=, this] { progresso_.concluirArquivo(linha, linhas, data, tamanho, status, estado); });
}

void PonteExecucao::arquivoNaoGravado(int linha, const QString& status) {
    enviar([=, this] { progresso_.arquivoNaoGravado(linha, status); });
}

void PonteExecucao::definirTotalArquivos(int total) {
    enviar([this, total] { progresso_.definirTotalArquivos(total); });
}

void PonteExecucao::avancarArquivos() {
    enviar([this] { progresso_.avancarArquivos(); });
}

void PonteExecucao::definirTotalParcial(int total) {
    enviar([this, total] { progresso_.definirTotalParcial(total); });
}

void PonteExecucao::posicionarParcial(int feitos) {
    enviar([this, feitos] { progresso_.posicionarParcial(feitos); });
}

void PonteExecucao::setArquivoAtual(const QString& texto) {
    enviarRotulo(arquivoAtual_, &IProgressoGeracao::setArquivoAtual, texto);
}

void PonteExecucao::setRegistroAtual(const QString& texto) {
    enviarRotulo(registroAtual_, &IProgressoGeracao::setRegistroAtual, texto);
}

void PonteExecucao::setContaErros(const QString& texto) {
    enviarRotulo(contaErros_, &IProgressoGeracao::setContaErros, texto);
}

void PonteExecucao::informar(const QString& texto) {
    esperar([this, texto] { avisos_.informar(texto); });
}

void PonteExecucao::avisar(const QString& texto) {
    esperar([this, texto] { avisos_.avisar(texto); });
}

void PonteExecucao::mostrarAguarde(const QString& legenda) {
    // Not waited for; the queue's order keeps a later fecharAguarde behind it.
    enviar([this, legenda] { avisos_.mostrarAguarde(legenda); });
}

void PonteExecucao::fecharAguarde() {
    enviar([this] { avisos_.fecharAguarde(); });
}

void PonteExecucao::visualizarRelatorio(RelatorioErros& relatorio) {
    esperar([this, &relatorio] { avisos_.visualizarRelatorio(relatorio); });
}

}  // namespace cidades
