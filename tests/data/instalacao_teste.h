#pragma once
// A program folder of its own and a controlled environment for the settings routines.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>

#include "data/configuracao.h"
#include "qstringteste.h"

// The bytes of a text in UTF-16, little- or big-endian, with or without the byte-order mark.
inline QByteArray utf16(const QString& t, bool le, bool marca) {
    const QString u = marca ? QChar(0xFEFF) + t : t;
    QByteArray out(u.size() * 2, Qt::Uninitialized);
    auto* p = reinterpret_cast<uchar*>(out.data());
    for (qsizetype i = 0; i < u.size(); ++i) {
        if (le)
            qToLittleEndian<quint16>(u.at(i).unicode(), p + 2 * i);
        else
            qToBigEndian<quint16>(u.at(i).unicode(), p + 2 * i);
    }
    return out;
}

class InstalacaoTeste {
public:
    explicit InstalacaoTeste(QChar separador = QLatin1Char('/'), const QString& subpasta = QStringLiteral("prog")) {
        programa_ = dir_.path() + QLatin1Char('/') + subpasta + QLatin1Char('/');
        QDir().mkpath(programa_);
        env[QStringLiteral("HOME")] = dir_.path() + QStringLiteral("/home");
        data::Instalacao in;
        in.pastaPrograma = programa_;
        in.nomeExecutavel = QStringLiteral("orvik");
        in.separadorLocal = separador;
        in.ambiente = [this](const QString& nome) { return env.value(nome); };
        data::setInstalacao(in);
    }
    ~InstalacaoTeste() { data::setInstalacao(data::instalacaoPadrao()); }
    InstalacaoTeste(const InstalacaoTeste&) = delete;
    InstalacaoTeste& operator=(const InstalacaoTeste&) = delete;

    void altera(const std::function<void(data::Instalacao&)>& f) {
        data::Instalacao in = data::instalacao();
        f(in);
        data::setInstalacao(in);
    }
    // Writes the settings file of the program folder.
    void ini(const QByteArray& conteudo, const QString& nome = QStringLiteral("VORK.INI")) const {
        grava(programa_ + nome, conteudo);
    }
    static void grava(const QString& caminho, const QByteArray& conteudo) {
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
    }
    static QByteArray le(const QString& caminho) {
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    QString raiz() const { return dir_.path() + QLatin1Char('/'); }
    const QString& programa() const { return programa_; }

    QMap<QString, QString> env;

private:
    QTemporaryDir dir_;
    QString programa_;
};
