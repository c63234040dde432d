#include "export/zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <zip.h>

#include "components/falhaarquivo.h"
#include "components/gravacaosegura.h"
#include "export/saidazip.h"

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

[[noreturn]] void falhaGravacao(const QString& arquivo, const Funcoes::GravacaoSegura& gravacao) {
    falha(arquivo, Funcoes::causaFalhaGravacao(arquivo, gravacao.erro()));
}

QString erroZip(zip_t* za) { return QString::fromLocal8Bit(zip_strerror(za)); }

struct FechaZip {
    void operator()(zip_t* za) const { zip_discard(za); }
};

}  // namespace

void ZIP(const QStringList& ListaArq, const QString& FileNomeArq, bool UsaSenha, const QString& senha) {
    const QFileInfo destino(FileNomeArq);
    // Temporaries of packings killed on this workstation go at once; one that another
    // workstation is still writing stays.
    Funcoes::removerTemporariosAbandonados(destino.absolutePath(), QStringLiteral(".ORVIK_*.zip.*"));

    // Built under a temporary name beside the archive; only a complete archive takes its
    // name (replacing a link there, never writing through it).
    Funcoes::GravacaoSegura gravacao(destino.absoluteFilePath());
    if (!gravacao.abrir()) falhaGravacao(FileNomeArq, gravacao);

    if (ListaArq.isEmpty()) {
        if (!gravacao.gravar(kZipVazio, sizeof kZipVazio)) falhaGravacao(FileNomeArq, gravacao);
    } else {
        SaidaZip saida(gravacao);
        zip_error_t ze;
        zip_error_init(&ze);
        std::unique_ptr<zip_t, FechaZip> za(saida.abrir(&ze));
        if (!za) {
            const QString causa = QString::fromLocal8Bit(zip_error_strerror(&ze));
            zip_error_fini(&ze);
            falha(FileNomeArq, causa);
        }
        zip_error_fini(&ze);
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

    if (!gravacao.concluir()) falhaGravacao(FileNomeArq, gravacao);
}

}  // namespace cidades
