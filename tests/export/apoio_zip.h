#pragma once
// The archive libzip makes of a run's files packed one after the other, at level 9, in list
// order, each entry named by the file's bare name: what the packing that goes along with a
// run has to make, byte for byte.
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <stdexcept>
#include <string>
#include <zip.h>

inline void zipDeReferencia(const QStringList& lista, const QString& destino) {
    int erro = 0;
    zip_t* za = zip_open(QFile::encodeName(destino).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!za) throw std::runtime_error("zip_open: " + std::to_string(erro));
    auto falhou = [za] {
        const std::string texto = zip_strerror(za);
        zip_discard(za);
        throw std::runtime_error(texto);
    };
    for (const QString& caminho : lista) {
        zip_source_t* src = zip_source_file(za, QFile::encodeName(caminho).constData(), 0, -1);
        if (!src) falhou();
        const zip_int64_t idx = zip_file_add(za, QFileInfo(caminho).fileName().toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(src);
            falhou();
        }
        if (zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 9) < 0) falhou();
    }
    if (zip_close(za) < 0) falhou();
}
