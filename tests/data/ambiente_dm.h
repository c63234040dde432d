#pragma once
// An installation on real embedded databases for the main data module: a program folder with
// its VORK.INI and a data folder holding ARQ2022/VORK2022.FDB and TABDEF/TCE_PCASP.FDB.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "data/trataerros.h"
#include "db/connection.h"
#include "dbfixture.h"

class AmbienteDM {
public:
    struct Opcoes {
        bool empresa = true;   // company database in place
        bool pcasp = true;     // PCASP database in place
        QString ano = QStringLiteral("2022");
        QString pastaDados = QStringLiteral("VORK_8");  // name of the data folder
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
        ini.close();
        data::Instalacao in;
        in.pastaPrograma = programa_;
        in.nomeExecutavel = QStringLiteral("orvik");
        in.separadorLocal = QLatin1Char('/');
        in.ambiente = [home = dir_.path()](const QString& nome) {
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
    QTemporaryDir dir_;
    QString programa_;
    QString base_;
};
