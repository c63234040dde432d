#pragma once
// Other accounts, for tests of what two users of one installation do to each other's files. A
// test run by the superuser (as here and in CI) runs a child entry of its own program under the
// numbers of another user and its groups; the numbers need no account on the machine, and none
// is made. Run by an ordinary user, such a test is skipped.
#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

#include "entradafilho.h"

struct Conta {
    uid_t usuario;
    gid_t grupo;                // the group of its own
    std::vector<gid_t> grupos;  // the groups it belongs to besides
};

inline bool podeUsarOutrasContas() { return ::geteuid() == 0; }
inline const char* semOutrasContas() {
    return "o teste precisa de duas contas: rode-o como superusuário (root), como no CI";
}

// The n-th number (from 1) that no user and no group of the machine bears, from 61000 on.
inline unsigned numeroLivre(int n) {
    unsigned numero = 61000;
    for (int achados = 0;;) {
        ++numero;
        if (!::getpwuid(numero) && !::getgrgid(numero) && ++achados == n) return numero;
    }
}

// The n-th test user, with a group of its own of the same number, member of `grupos`.
inline Conta contaDeTeste(int n, std::vector<gid_t> grupos = {}) {
    const unsigned numero = numeroLivre(n);
    return Conta{numero, numero, std::move(grupos)};
}

struct SaidaFilho {
    bool terminou = false;  // ended by itself, within the time
    int status = -1;
    QString saida;          // what it wrote, both outputs
};

// Starts the child entry `entrada` of this test program as `conta`, with `ambiente` added to its
// environment; the entry takes the account first of all (assumirConta()).
inline void iniciarComo(QProcess& p, const Conta& conta, const char* entrada, const QMap<QString, QString>& ambiente = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(variavelEntradaFilho()), QString::fromLatin1(entrada));
    QStringList grupos;
    for (gid_t g : conta.grupos) grupos << QString::number(g);
    env.insert(QStringLiteral("ORVIK_CONTA"),
               QStringLiteral("%1:%2:%3").arg(conta.usuario).arg(conta.grupo).arg(grupos.join(QLatin1Char(','))));
    for (auto i = ambiente.cbegin(); i != ambiente.cend(); ++i) env.insert(i.key(), i.value());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {});
}

// The same, run to its end.
inline SaidaFilho executarComo(const Conta& conta, const char* entrada, const QMap<QString, QString>& ambiente = {}) {
    QProcess p;
    iniciarComo(p, conta, entrada, ambiente);
    SaidaFilho s;
    s.terminou = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit;
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(30000);
    }
    s.status = p.exitCode();
    s.saida = QString::fromUtf8(p.readAll());
    return s;
}

// In a child entry of executarComo(): takes the account the parent named, its groups and then
// its user. False when it cannot.
inline bool assumirConta() {
    const QStringList partes = qEnvironmentVariable("ORVIK_CONTA").split(QLatin1Char(':'));
    if (partes.size() != 3) return false;
    std::vector<gid_t> grupos{static_cast<gid_t>(partes[1].toUInt())};
    for (const QString& g : partes[2].split(QLatin1Char(','), Qt::SkipEmptyParts)) grupos.push_back(g.toUInt());
    return ::setgroups(grupos.size(), grupos.data()) == 0 && ::setgid(grupos.front()) == 0 &&
           ::setuid(static_cast<uid_t>(partes[0].toUInt())) == 0;
}
