#pragma once
// A program folder of its own and a controlled environment for the settings routines.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <functional>

#include "data/configuracao.h"
#include "qstringteste.h"

// The bytes of a text in UTF-16, little- or big-endian, with or without the byte-order mark, as
// the toolkit's encoder gives them (not as the settings writer does, which the tests check).
inline QByteArray utf16(const QString& t, bool le, bool marca) {
    QStringEncoder codificador(le ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE,
                               marca ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    return codificador.encode(t);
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
