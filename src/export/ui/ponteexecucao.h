#pragma once
// Carries what a run on its own thread shows and asks to the window that started it: the
// progress goes as queued calls, in the order made, a label only with its latest text;
// messages and the report preview wait for the window. Called from the window's own
// thread, everything goes straight through.
#include <QObject>
#include <QString>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>

#include "export/progresso.h"

namespace cidades {

class PonteExecucao : public IProgressoGeracao, public IAvisosGeracao {
public:
    // janela lives on the window's thread; progresso and avisos are called there.
    PonteExecucao(QObject& janela, IProgressoGeracao& progresso, IAvisosGeracao& avisos);
    PonteExecucao(const PonteExecucao&) = delete;
    PonteExecucao& operator=(const PonteExecucao&) = delete;

    // A new run: its file list starts empty (the window has cleared its own).
    void reiniciar();
    // From the window's thread, before the window goes: later calls do nothing, and a run
    // waiting for an answer goes on.
    void desligar();

    // IProgressoGeracao
    void limparArquivos() override;
    int adicionarArquivo(const QString& nome, EstadoArquivo estado) override;
    void concluirArquivo(int linha, const QString& linhas, const QString& data, const QString& tamanho,
                         const QString& status, EstadoArquivo estado) override;
    void arquivoNaoGravado(int linha, const QString& status) override;
    void definirTotalArquivos(int total) override;
    void avancarArquivos() override;
    void definirTotalParcial(int total) override;
    void posicionarParcial(int feitos) override;
    void setArquivoAtual(const QString& texto) override;
    void setRegistroAtual(const QString& texto) override;
    void setContaErros(const QString& texto) override;

    // IAvisosGeracao
    void informar(const QString& texto) override;
    void avisar(const QString& texto) override;
    void mostrarAguarde(const QString& legenda) override;
    void fecharAguarde() override;
    void visualizarRelatorio(RelatorioErros& relatorio) override;

private:
    struct Rotulo {
        QString texto;
        bool aCaminho = false;  // a call with the label is queued and has not run yet
    };
    bool naJanela() const;
    void enviar(std::function<void()> chamada);
    void esperar(const std::function<void()>& chamada);
    void enviarRotulo(Rotulo& rotulo, void (IProgressoGeracao::*definir)(const QString&), const QString& texto);

    QObject& janela_;
    IProgressoGeracao& progresso_;
    IAvisosGeracao& avisos_;
    std::mutex mutex_;
    std::condition_variable respondida_;
    bool desligada_ = false;
    int linhas_ = 0;  // rows of the window's file list, counted here as the calls go
    Rotulo arquivoAtual_, registroAtual_, contaErros_;
};

}  // namespace cidades
