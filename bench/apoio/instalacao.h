#pragma once
// The program folder of a benchmark run: its "VORK.INI" puts the year's data folder, where
// the generation dialog keeps its last choices, under the benchmark's folder. Header only:
// for the benchmarks that link the data library.
#include <QDir>
#include <QFile>
#include <filesystem>
#include <stdexcept>

#include "data/configuracao.h"

namespace bench {

inline void instalar(const std::filesystem::path& pasta) {
    const QString prog = QString::fromStdString((pasta / "prog").string()) + '/';
    QDir().mkpath(prog);
    data::Instalacao in;
    in.pastaPrograma = prog;
    in.nomeExecutavel = "orvik";
    in.separadorLocal = '/';
    in.ambiente = [](const QString&) { return QString(); };
    data::setInstalacao(in);
    QFile f(prog + "VORK.INI");
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write " + f.fileName().toStdString());
    f.write("[VORK]\r\nAno=2022\r\nCaminho_Base_Dados=" + QString::fromStdString((pasta / "base").string()).toUtf8() +
            "/\r\n");
}

}  // namespace bench
