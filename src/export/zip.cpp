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

// The cause in Portuguese; the system's or libzip's own text only as the detail. An earlier
// archive of the name is never touched by a failed packing, and the user is told it is there.
[[noreturn]] void falha(const QString& arquivo, const QString& causa, const QString& detalhe = {}) {
    QString texto = QStringLiteral("Não foi possível gerar o arquivo compactado \"%1\": %2.")
                        .arg(QDir::toNativeSeparators(arquivo), causa);
    if (QFileInfo(arquivo).isFile())
        texto += QStringLiteral(" O arquivo compactado anterior, de mesmo nome, foi mantido.");
    if (!detalhe.trimmed().isEmpty()) texto += QStringLiteral("\r\rDetalhe: ") + detalhe.trimmed();
    throw ErroCompactacao(texto.toStdString());
}

// Told while the temporary is still there: a disk filled by it is seen as full.
[[noreturn]] void falhaGravacao(const QString& arquivo, const Funcoes::GravacaoSegura& gravacao) {
    falha(arquivo, Funcoes::causaFalhaGravacao(arquivo, {}, gravacao.codigoErro()), gravacao.erro());
}

// A failure inside libzip: writing the archive (the save's own failure), lack of memory, or
// reading one of the files, whichever it was.
[[noreturn]] void falhaZip(const QString& arquivo, zip_t* za, const SaidaZip& saida, const QStringList& lista) {
    const QString detalhe = QString::fromLocal8Bit(zip_strerror(za));
    if (saida.erroSistema() != 0) falha(arquivo, Funcoes::causaFalhaGravacao(arquivo, {}, saida.erroSistema()), detalhe);
    const int codigo = zip_error_code_zip(zip_get_error(za));
    if (codigo == ZIP_ER_MEMORY) falha(arquivo, QStringLiteral("não há memória suficiente"), detalhe);
    for (const QString& caminho : lista) {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            falha(arquivo, QStringLiteral("o arquivo \"%1\" não pode ser lido").arg(QDir::toNativeSeparators(caminho)),
                  detalhe);
    }
    falha(arquivo, QStringLiteral("falha ao compactar os arquivos"), detalhe);
}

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
            const QString detalhe = QString::fromLocal8Bit(zip_error_strerror(&ze));
            zip_error_fini(&ze);
            falha(FileNomeArq, QStringLiteral("falha ao compactar os arquivos"), detalhe);
        }
        zip_error_fini(&ze);
        const QByteArray senhaUtf8 = senha.toUtf8();
        for (const QString& caminho : ListaArq) {
            const QFileInfo fi(caminho);
            if (!fi.isFile() || !fi.isReadable())
                falha(FileNomeArq, QStringLiteral("o arquivo \"%1\" não pode ser lido")
                                       .arg(QDir::toNativeSeparators(caminho)));
            zip_source_t* src = zip_source_file(za.get(), QFile::encodeName(caminho).constData(), 0, -1);
            if (!src) falhaZip(FileNomeArq, za.get(), saida, ListaArq);
            const QByteArray nome = fi.fileName().toUtf8();
            const zip_int64_t idx = zip_file_add(za.get(), nome.constData(), src, ZIP_FL_ENC_UTF_8);
            if (idx < 0) {
                zip_source_free(src);
                falhaZip(FileNomeArq, za.get(), saida, ListaArq);
            }
            if (zip_set_file_compression(za.get(), static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 9) < 0)
                falhaZip(FileNomeArq, za.get(), saida, ListaArq);
            if (UsaSenha &&
                zip_file_set_encryption(za.get(), static_cast<zip_uint64_t>(idx), ZIP_EM_AES_256,
                                        senhaUtf8.constData()) < 0)
                falhaZip(FileNomeArq, za.get(), saida, ListaArq);
        }
        if (zip_close(za.get()) < 0) falhaZip(FileNomeArq, za.get(), saida, ListaArq);
        za.release();
    }

    if (!gravacao.concluir()) falhaGravacao(FileNomeArq, gravacao);
}

}  // namespace cidades
