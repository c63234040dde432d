#pragma once
// A second process for tests that need one: this test program run again as the child entry
// "FilhoDeTeste", which does one thing in a folder and then waits until its input closes (it
// ends as a process does) or it is killed. The child can stand for another workstation: its
// machine, the way its share treats locks and how often it rewrites its hold are set here.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <cstdio>
#include <unistd.h>
#include <iostream>
#include <string>

#include "components/arquivotrava.h"
#include "components/gravacaosegura.h"
#include "components/travapasta.h"
#include "entradafilho.h"

// The workstation a child stands for.
struct EstacaoDoFilho {
    Funcoes::Maquina maquina = Funcoes::maquinaLocal();
    Funcoes::travas::Compartilhamento compartilhamento = Funcoes::travas::Compartilhamento::Normal;
    int renovacaoMs = 0;  // 0: as the program does
    int usuario = -1;     // another account's process, when the test runs as the superuser
};

class ProcessoFilho {
public:
    enum class Acao {
        SegurarPasta,         // holds the folder as a run does; resposta(): the result's number and the owner
        SegurarPastaAoSinal,  // the same, once sinalizar() tells it to
        GravarSemConcluir,    // opens a save of `caminho` and writes into its temporary
        GravarNaPasta         // opens the folder as a run does, holds it and saves a file in it
    };
    using Estacao = EstacaoDoFilho;

    ProcessoFilho(Acao acao, const QString& caminho, const Estacao& estacao = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(variavelEntradaFilho()), "FilhoDeTeste");
        env.insert("ORVIK_FILHO_ACAO", acao == Acao::GravarSemConcluir ? "gravar"
                                       : acao == Acao::GravarNaPasta   ? "gravar-na-pasta"
                                       : acao == Acao::SegurarPasta    ? "pasta"
                                                                       : "pasta-ao-sinal");
        env.insert("ORVIK_FILHO_CAMINHO", caminho);
        env.insert("ORVIK_FILHO_ESTACAO", estacao.maquina.estacao);
        env.insert("ORVIK_FILHO_MAQUINA", estacao.maquina.id);
        env.insert("ORVIK_FILHO_TRAVAS", QString::number(static_cast<int>(estacao.compartilhamento)));
        env.insert("ORVIK_FILHO_RENOVACAO", QString::number(estacao.renovacaoMs));
        env.insert("ORVIK_FILHO_USUARIO", QString::number(estacao.usuario));
        p_.setProcessEnvironment(env);
        p_.setProcessChannelMode(QProcess::SeparateChannels);
        p_.start(QCoreApplication::applicationFilePath(), {});
        aguardar(acao == Acao::SegurarPastaAoSinal ? "pronto\n" : nullptr);
    }
    ~ProcessoFilho() { encerrar(); }
    ProcessoFilho(const ProcessoFilho&) = delete;
    ProcessoFilho& operator=(const ProcessoFilho&) = delete;

    // SegurarPastaAoSinal: the child tries now; sinalizar() does not wait for its answer,
    // aguardarResposta() does.
    void sinalizar() {
        p_.write("\n");
        p_.waitForBytesWritten(30000);
    }
    void aguardarResposta() { aguardar(nullptr); }

    bool pronto() const { return saida_.contains("ok\n"); }
    bool respondeu() const { return saida_.contains("ok\n") || saida_.contains("falha\n"); }
    // What the child wrote after "ok" or "falha" (the temporary's path, for GravarSemConcluir).
    QString resposta() const {
        return saida_.section(pronto() ? "ok\n" : "falha\n", 1).section(QLatin1Char('\n'), 0, 0).trimmed();
    }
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
    // Until the child says `marca`, or "ok" or "falha" when none is given.
    void aguardar(const char* marca) {
        auto chegou = [&] { return marca ? saida_.contains(QLatin1String(marca)) : respondeu(); };
        while (!chegou() && p_.waitForReadyRead(30000)) saida_ += QString::fromUtf8(p_.readAllStandardOutput());
    }

    QProcess p_;
    QString saida_;
    qint64 pid_ = 0;
};

// The child's side.
ORVIK_ENTRADA_FILHO(FilhoDeTeste) {
    namespace travas = Funcoes::travas;
    if (const int usuario = qEnvironmentVariableIntValue("ORVIK_FILHO_USUARIO"); usuario > 0) {
        if (::setgid(static_cast<gid_t>(usuario)) != 0 || ::setuid(static_cast<uid_t>(usuario)) != 0) return 1;
    }
    const QString acao = qEnvironmentVariable("ORVIK_FILHO_ACAO");
    const QString caminho = qEnvironmentVariable("ORVIK_FILHO_CAMINHO");
    travas::definirMaquinaLocal({qEnvironmentVariable("ORVIK_FILHO_ESTACAO"), qEnvironmentVariable("ORVIK_FILHO_MAQUINA")});
    travas::definirCompartilhamento(
        static_cast<travas::Compartilhamento>(qEnvironmentVariableIntValue("ORVIK_FILHO_TRAVAS")));
    if (const int ms = qEnvironmentVariableIntValue("ORVIK_FILHO_RENOVACAO"); ms > 0)
        Funcoes::TravaPasta::definirIntervaloRenovacao(std::chrono::milliseconds(ms));
    Funcoes::TravaPasta trava(caminho);
    Funcoes::GravacaoSegura gravacao(caminho);
    QString resposta;
    bool ok = false;
    if (acao == u"gravar") {
        ok = gravacao.abrir() && gravacao.gravar(QByteArray(64 * 1024, 'x'));
        resposta = gravacao.temporario();
    } else if (acao == u"gravar-na-pasta") {
        int erro = 0;
        const auto pasta = Funcoes::Pasta::abrir(caminho, &erro);
        if (pasta) {
            Funcoes::TravaPasta daPasta(pasta);
            Funcoes::GravacaoSegura arquivo(pasta, QStringLiteral("Licitacao.xml"));
            ok = daPasta.adquirir() == Funcoes::TravaPasta::Resultado::Obtida && arquivo.abrir() &&
                 arquivo.gravar(QByteArrayLiteral("<Licitacao/>\r\n")) && arquivo.concluir();
            erro = ok ? 0 : daPasta.erro() ? daPasta.erro() : arquivo.codigoErro();
        }
        resposta = QString::number(erro);
    } else {
        if (acao == u"pasta-ao-sinal") {
            std::cout << "pronto" << std::endl;
            if (std::getchar() == EOF) return 0;
        }
        const Funcoes::TravaPasta::Resultado r = trava.adquirir();
        ok = r == Funcoes::TravaPasta::Resultado::Obtida;
        resposta = QString::number(static_cast<int>(r)) + QLatin1Char(' ') + trava.dono();
    }
    std::cout << (ok ? "ok\n" : "falha\n") << resposta.toStdString() << std::endl;
    // Until the test closes the input or kills the process.
    while (std::getchar() != EOF) {
    }
    return 0;
}
