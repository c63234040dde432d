#pragma once
// An installation on real embedded databases for the main data module: a program folder with
// its VORK.INI and a data folder holding ARQ2022/VORK2022.FDB and TABDEF/TCE_PCASP.FDB.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "data/configuracao.h"
#include "db/connection.h"
#include "dbfixture.h"
#include "servidorteste.h"

class AmbienteDM {
public:
    struct Opcoes {
        bool empresa = true;   // company database in place
        bool pcasp = true;     // PCASP database in place
        QString ano = QStringLiteral("2022");
        QString pastaDados = QStringLiteral("VORK_8");  // name of the data folder
        // Server mode: the host ("localhost", "localhost/3099") in Servidor; the databases are
        // handed to the server's account and the password comes from the environment.
        QString servidor;
    };
    AmbienteDM() : AmbienteDM(Opcoes{}) {}
    explicit AmbienteDM(Opcoes op) {
        programa_ = dir_.path() + QStringLiteral("/prog/");
        base_ = dir_.path() + QLatin1Char('/') + op.pastaDados + QLatin1Char('/');
        QDir().mkpath(programa_);
        QDir().mkpath(base_ + QStringLiteral("ARQ2022"));
        QDir().mkpath(base_ + QStringLiteral("TABDEF"));
        if (op.empresa) {
            testdb::TempDatabase empresa(testdb::Kind::CompanyDemo, "VORK2022.FDB");
            QFile::copy(QString::fromStdString(empresa.path()), empresaFdb());
        }
        if (op.pcasp) {
            testdb::TempDatabase pcasp(testdb::Kind::Pcasp, "TCE_PCASP.FDB");
            QFile::copy(QString::fromStdString(pcasp.path()), base_ + QStringLiteral("TABDEF/TCE_PCASP.FDB"));
        }
        QFile ini(programa_ + QStringLiteral("VORK.INI"));
        ini.open(QIODevice::WriteOnly);
        ini.write(QStringLiteral("[VORK]\nANO=%1\nSO_Servidor=LINUX\nCaminho_Base_Dados=%2\nTERMINAL_SERVICES=N\n")
                      .arg(op.ano, base_)
                      .toUtf8());
        if (!op.servidor.isEmpty()) {
            ini.write(QStringLiteral("Servidor=%1\nDiretorio_Servidor=%2\nUsuario_BD=%3\n")
                          .arg(op.servidor, base_, QString::fromStdString(testdb::ambiente("ORVIK_DB_USER", "ORVIK")))
                          .toUtf8());
            entregaAoServidor();
        }
        ini.close();
        data::Instalacao in;
        in.pastaPrograma = programa_;
        in.nomeExecutavel = QStringLiteral("orvik");
        in.separadorLocal = QLatin1Char('/');
        in.ambiente = [home = dir_.path()](const QString& nome) {
            if (nome == QLatin1String("ORVIK_DB_PASSWORD")) return QString::fromStdString(testdb::ambiente("ORVIK_DB_PASSWORD"));
            return nome == QLatin1String("HOME") ? home : QString();
        };
        data::setInstalacao(in);
    }
    ~AmbienteDM() { data::setInstalacao(data::instalacaoPadrao()); }
    AmbienteDM(const AmbienteDM&) = delete;
    AmbienteDM& operator=(const AmbienteDM&) = delete;

    const QString& programa() const { return programa_; }
    const QString& base() const { return base_; }
    QString empresaFdb() const { return base_ + QStringLiteral("ARQ2022/VORK2022.FDB"); }

    // A connection of its own to the company database (embedded, no password).
    std::unique_ptr<db::Connection> conectaEmpresa() const {
        db::ConnectionParams p;
        p.database = empresaFdb().toStdString();
        auto c = std::make_unique<db::Connection>(p);
        c->connect();
        return c;
    }

private:
    // The folders and databases open to the server's account, every object to the program's user.
    void entregaAoServidor() {
        for (const QString& f : {empresaFdb(), base_ + QStringLiteral("TABDEF/TCE_PCASP.FDB")}) {
            if (!QFile::exists(f)) continue;
            db::ConnectionParams p;
            p.database = f.toStdString();
            testdb::concedeTudo(p);
            testdb::entregaAoServidor(f.toStdString());
        }
        for (const QString& d : {dir_.path(), base_, base_ + QStringLiteral("ARQ2022"), base_ + QStringLiteral("TABDEF")}) {
            QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                         QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                         QFileDevice::ExeOther);
            testdb::entregaAoServidor(d.toStdString());
        }
    }

    QTemporaryDir dir_;
    QString programa_;
    QString base_;
};
