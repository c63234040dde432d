#pragma once
// A second process for tests that need one: this test program run again, with the test
// FilhoDeTeste.Executa alone, which does one thing in a folder and then waits until its input
// closes (it ends as a process does) or it is killed. Each program that uses it defines
//     TEST(FilhoDeTeste, Executa) { executarFilhoDeTeste(); }
// which is skipped in an ordinary run.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <cstdio>
#include <gtest/gtest.h>
#include <iostream>

#include "components/gravacaosegura.h"
#include "components/travapasta.h"

class ProcessoFilho {
public:
    enum class Acao {
        SegurarPasta,      // holds the folder as a run does, recorded under `estacao`
        GravarSemConcluir  // opens a save of `caminho` and writes into its temporary
    };

    ProcessoFilho(Acao acao, const QString& caminho, const QString& estacao = Funcoes::nomeEstacao()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORVIK_FILHO_ACAO", acao == Acao::SegurarPasta ? "pasta" : "gravar");
        env.insert("ORVIK_FILHO_CAMINHO", caminho);
        env.insert("ORVIK_FILHO_ESTACAO", estacao);
        p_.setProcessEnvironment(env);
        p_.setProcessChannelMode(QProcess::SeparateChannels);
        p_.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=FilhoDeTeste.Executa"});
        // The child says "ok" and what it did once it is done, "falha" otherwise.
        while (p_.waitForReadyRead(30000)) {
            saida_ += QString::fromUtf8(p_.readAll());
            if (saida_.contains("ok\n") || saida_.contains("falha\n")) break;
        }
    }
    ~ProcessoFilho() { encerrar(); }
    ProcessoFilho(const ProcessoFilho&) = delete;
    ProcessoFilho& operator=(const ProcessoFilho&) = delete;

    bool pronto() const { return saida_.contains("ok\n"); }
    // What the child wrote after "ok" (the temporary's path, for GravarSemConcluir).
    QString resposta() const { return saida_.section("ok\n", 1).section(QLatin1Char('\n'), 0, 0).trimmed(); }
    qint64 pid() const { return pid_ ? pid_ : p_.processId(); }

    // kill -9: nothing of the child's own ending runs.
    void matar() {
        if (p_.state() == QProcess::NotRunning) return;
        pid_ = p_.processId();
        p_.kill();
        p_.waitForFinished(30000);
    }
    // Its input closes and it ends on its own.
    void encerrar() {
        if (p_.state() == QProcess::NotRunning) return;
        p_.closeWriteChannel();
        if (!p_.waitForFinished(30000)) matar();
    }

private:
    QProcess p_;
    QString saida_;
    qint64 pid_ = 0;
};

// The child's side.
inline void executarFilhoDeTeste() {
    const QString acao = qEnvironmentVariable("ORVIK_FILHO_ACAO");
    if (acao.isEmpty()) GTEST_SKIP() << "só como processo filho de outro teste";
    const QString caminho = qEnvironmentVariable("ORVIK_FILHO_CAMINHO");
    Funcoes::TravaPasta trava(caminho, qEnvironmentVariable("ORVIK_FILHO_ESTACAO"));
    Funcoes::GravacaoSegura gravacao(caminho);
    QString resposta;
    bool ok = false;
    if (acao == u"pasta") {
        ok = trava.adquirir();
    } else {
        ok = gravacao.abrir() && gravacao.gravar(QByteArray(64 * 1024, 'x'));
        resposta = gravacao.temporario();
    }
    std::cout << (ok ? "ok\n" : "falha\n") << resposta.toStdString() << std::endl;
    // Until the test closes the input or kills the process.
    while (std::getchar() != EOF) {
    }
}
