#pragma once
// Test helpers: a progress sink that records what the writer shows, as the generation dialog
// would.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "arquivosteste.h"
#include "db/codigo.h"
#include "db/query.h"
#include "export/progresso.h"
#include "qstringteste.h"

// The court type of the company row's managing unit, read as the main window reads it: a code,
// whatever the width of the column that keeps it.
inline std::function<QString()> tipoEntidadeDaBase(db::Connection& c) {
    return [&c] {
        db::Query q(c, "select a.tipo from tabempresa a inner join cadcli b on b.empresa = a.empresa");
        q.open();
        return q.eof() ? QString() : db::textoCodigo(q.value(0));
    };
}

struct ProgressoTeste : cidades::IProgressoGeracao {
    struct Arquivo {
        QString nome;
        cidades::EstadoArquivo estado;
        bool concluido = false;
        bool naoGravado = false;
        QString linhas, data, tamanho, status;
    };
    std::vector<Arquivo> arquivos;
    int totalParcial = -1, posicaoParcial = -1, passosArquivos = 0;
    int eventos = 0;  // the writer's looks at the progress inside a file
    std::function<void()> aoProcessar;
    QString arquivoAtual, registroAtual;

    void limparArquivos() override { arquivos.clear(); }
    int adicionarArquivo(const QString& nome, cidades::EstadoArquivo estado) override {
        Arquivo a;
        a.nome = nome;
        a.estado = estado;
        arquivos.push_back(a);
        return static_cast<int>(arquivos.size()) - 1;
    }
    void concluirArquivo(int linha, const QString& l, const QString& d, const QString& t, const QString& s,
                         cidades::EstadoArquivo estado) override {
        Arquivo& a = arquivos.at(linha);
        a.concluido = true;
        a.linhas = l;
        a.data = d;
        a.tamanho = t;
        a.status = s;
        a.estado = estado;
    }
    void arquivoNaoGravado(int linha, const QString& s) override {
        Arquivo& a = arquivos.at(linha);
        a.concluido = true;
        a.naoGravado = true;
        a.status = s;
        a.estado = cidades::EstadoArquivo::DadosIncorretos;
    }
    void definirTotalArquivos(int) override {}
    void avancarArquivos() override { ++passosArquivos; }
    void definirTotalParcial(int total) override {
        totalParcial = total;
        posicaoParcial = 0;
    }
    void posicionarParcial(int feitos) override { posicaoParcial = feitos; }
    void setArquivoAtual(const QString& t) override { arquivoAtual = t; }
    // The record label is shown as each file begins and every interval while its bar is busy
    // (never at its end, when the bar has its total): a test plays the user there.
    void setRegistroAtual(const QString& t) override {
        registroAtual = t;
        if (totalParcial != 0) return;
        ++eventos;
        if (aoProcessar) aoProcessar();
    }
    void setContaErros(const QString&) override {}
};

// Records the messages and wait windows a run asks for.
struct AvisosTeste : cidades::IAvisosGeracao {
    QStringList informacoes, avisos, aguardes;
    QStringList eventos;  // "informar: ...", "aguarde: ...", "fim aguarde", in order
    int relatorios = 0;
    std::function<void()> aoAguardar, aoInformar;

    QStringList mensagens() const { return informacoes + avisos; }
    void informar(const QString& t) override {
        if (aoInformar) aoInformar();
        informacoes << t;
        eventos << "informar: " + t;
    }
    void avisar(const QString& t) override {
        avisos << t;
        eventos << "avisar: " + t;
    }
    void mostrarAguarde(const QString& t) override {
        aguardes << t;
        eventos << "aguarde: " + t;
        if (aoAguardar) aoAguardar();
    }
    void fecharAguarde() override { eventos << "fim aguarde"; }
    void visualizarRelatorio(cidades::RelatorioErros&) override { ++relatorios; }
};
