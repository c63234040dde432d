#include "export/zip.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <memory>
#include <system_error>
#include <zip.h>

#include "components/falhaarquivo.h"

namespace cidades {

namespace {

// End-of-central-directory record of an archive without entries; libzip writes
// no file at all for such an archive.
constexpr char kZipVazio[22] = {'P', 'K', 5, 6};

[[noreturn]] void falha(const QString& arquivo, const QString& causa) {
    throw ErroCompactacao(QStringLiteral("Não foi possível gerar o arquivo compactado \"%1\": %2")
                              .arg(QDir::toNativeSeparators(arquivo), causa)
                              .toStdString());
}

// Temporary archives left by a packing that was killed: ".ORVIK_<...>.zip.<suffix>" in the
// folder, untouched for an hour (a packing under way rewrites its file all the time).
void removerTemporariosAbandonados(const QString& pasta) {
    const QDateTime limite = QDateTime::currentDateTimeUtc().addSecs(-3600);
    const QFileInfoList restos = QDir(pasta).entryInfoList({QStringLiteral(".ORVIK_*.zip.*")},
                                                           QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : restos)
        if (f.lastModified().toUTC() < limite) QFile::remove(f.absoluteFilePath());
}

QString erroZip(zip_t* za) { return QString::fromLocal8Bit(zip_strerror(za)); }

struct FechaZip {
    void operator()(zip_t* za) const { zip_discard(za); }
};

}  // namespace

void ZIP(const QStringList& ListaArq, const QString& FileNomeArq, bool UsaSenha, const QString& senha) {
    const QFileInfo destino(FileNomeArq);
    removerTemporariosAbandonados(destino.absolutePath());

    // A unique temporary name in the archive's folder, so that the final rename stays on
    // one file system.
    QTemporaryFile reserva(destino.absolutePath() + QStringLiteral("/.") + destino.fileName() +
                           QStringLiteral(".XXXXXX"));
    reserva.setAutoRemove(true);
    if (!reserva.open()) falha(FileNomeArq, Funcoes::causaFalhaGravacao(FileNomeArq, reserva.errorString()));
    // The temporary file is private; the archive is an ordinary file of the folder.
    reserva.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther);
    const QString temp = reserva.fileName();

    if (ListaArq.isEmpty()) {
        if (reserva.write(kZipVazio, sizeof kZipVazio) != qint64(sizeof kZipVazio) || !reserva.flush())
            falha(FileNomeArq, Funcoes::causaFalhaGravacao(FileNomeArq, reserva.errorString()));
        reserva.close();
    } else {
        reserva.close();
        int erro = 0;
        const QByteArray tempNativo = QFile::encodeName(temp);
        std::unique_ptr<zip_t, FechaZip> za(zip_open(tempNativo.constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro));
        if (!za) {
            zip_error_t ze;
            zip_error_init_with_code(&ze, erro);
            const QString causa = QString::fromLocal8Bit(zip_error_strerror(&ze));
            zip_error_fini(&ze);
            falha(FileNomeArq, causa);
        }
        const QByteArray senhaUtf8 = senha.toUtf8();
        for (const QString& caminho : ListaArq) {
            const QFileInfo fi(caminho);
            if (!fi.isFile() || !fi.isReadable())
                falha(FileNomeArq, QStringLiteral("o arquivo \"%1\" não pode ser lido")
                                       .arg(QDir::toNativeSeparators(caminho)));
            zip_source_t* src = zip_source_file(za.get(), QFile::encodeName(caminho).constData(), 0, -1);
            if (!src) falha(FileNomeArq, erroZip(za.get()));
            const QByteArray nome = fi.fileName().toUtf8();
            const zip_int64_t idx = zip_file_add(za.get(), nome.constData(), src, ZIP_FL_ENC_UTF_8);
            if (idx < 0) {
                zip_source_free(src);
                falha(FileNomeArq, erroZip(za.get()));
            }
            if (zip_set_file_compression(za.get(), static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 9) < 0)
                falha(FileNomeArq, erroZip(za.get()));
            if (UsaSenha &&
                zip_file_set_encryption(za.get(), static_cast<zip_uint64_t>(idx), ZIP_EM_AES_256,
                                        senhaUtf8.constData()) < 0)
                falha(FileNomeArq, erroZip(za.get()));
        }
        if (zip_close(za.get()) < 0) falha(FileNomeArq, erroZip(za.get()));
        za.release();
    }

    // Only a complete archive takes the place of an earlier one.
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(temp).toStdString()),
                            std::filesystem::path(QFile::encodeName(destino.absoluteFilePath()).toStdString()), ec);
    if (ec) {
        QFile::remove(temp);
        falha(FileNomeArq, QString::fromLocal8Bit(ec.message().c_str()));
    }
}

}  // namespace cidades
