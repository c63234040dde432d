#pragma once
// A generator whose run goes on until it is cancelled; it may first put a file in place, as a
// run does with each file it has written.
#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <thread>

#include "db/dataset.h"
#include "export/idmgeracao.h"

struct GeracaoAteCancelar : cidades::IDmGeracao {
    std::atomic<bool> cancelada{false};
    std::atomic<bool>* iniciada;
    QString arquivoAnterior;  // name of the file put in the output folder first; empty = none
    db::DataSet log;
    explicit GeracaoAteCancelar(std::atomic<bool>* i, QString anterior = {})
        : iniciada(i), arquivoAnterior(std::move(anterior)) {}
    bool Gera_arquivos(const QString&, const QString&, const QString& pasta, const QString&, bool) override {
        if (!arquivoAnterior.isEmpty()) {
            QFile f(pasta + arquivoAnterior);
            if (f.open(QIODevice::WriteOnly)) f.write("<Anterior/>\n");
        }
        *iniciada = true;
        while (!cancelada) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return false;
    }
    db::DataSet* GetDataSourceLog() override { return &log; }
    db::DataSet* GetDataSourceGerando() override { return nullptr; }
    int GetQuantidadeErros() override { return 0; }
    bool Cancelar() override { return cancelada = true; }
    void PrintRelatorioErros(const QString&, const QString&) override {}
};
