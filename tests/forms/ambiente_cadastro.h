#pragma once
// The main data module on a real embedded copy of the demo company database, with an
// installation of its own (program folder, VORK.INI, data folder ARQ2022), and a message
// recorder that answers every box.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "components/messagebox.h"
#include "data/basedados.h"
#include "data/configuracao.h"
#include "db/query.h"
#include "dbfixture.h"
#include "qstringteste.h"

class AmbienteCadastro {
public:
    AmbienteCadastro() {
        const QString programa = dir_.path() + QStringLiteral("/prog/");
        const QString base = dir_.path() + QStringLiteral("/VORK_8/");
        QDir().mkpath(programa);
        QDir().mkpath(base + QStringLiteral("ARQ2022"));
        {
            testdb::TempDatabase empresa(testdb::Kind::CompanyDemo, "VORK2022.FDB");
            QFile::copy(QString::fromStdString(empresa.path()), base + QStringLiteral("ARQ2022/VORK2022.FDB"));
        }
        QFile ini(programa + QStringLiteral("VORK.INI"));
        ini.open(QIODevice::WriteOnly);
        ini.write(QStringLiteral("[VORK]\nANO=2022\nSO_Servidor=LINUX\nCaminho_Base_Dados=%1\n").arg(base).toUtf8());
        ini.close();
        data::Instalacao in;
        in.pastaPrograma = programa;
        in.nomeExecutavel = QStringLiteral("orvik");
        in.separadorLocal = QLatin1Char('/');
        in.ambiente = [home = dir_.path()](const QString& nome) {
            return nome == QLatin1String("HOME") ? home : QString();
        };
        data::setInstalacao(in);
        // The windows never reach the rules service.
        data::TDM::setFabricaPCASP([](data::TDM&) { return std::shared_ptr<pcasp::IPCASP>(); });
        dm = std::make_unique<data::TDM>();
        EXPECT_TRUE(dm->Conexao.connected()) << msgs.texts().join("|").toStdString();
        msgs.clear();
    }
    ~AmbienteCadastro() {
        dm.reset();
        data::TDM::setFabricaPCASP({});
        data::setInstalacao(data::instalacaoPadrao());
    }
    AmbienteCadastro(const AmbienteCadastro&) = delete;
    AmbienteCadastro& operator=(const AmbienteCadastro&) = delete;

    // First column of the first row, as text ("<none>" when there is no row).
    QString valor(const std::string& sql, const db::Params& p = {}) {
        db::Query q(dm->Conexao, sql);
        for (std::size_t i = 0; i < p.size(); ++i) q.params().at(i) = p.at(i);
        q.open();
        return q.eof() ? QStringLiteral("<none>") : q.value(0).toQString();
    }

    ui::MessageRecorder msgs{ui::Yes};
    std::unique_ptr<data::TDM> dm;

private:
    QTemporaryDir dir_;
};
