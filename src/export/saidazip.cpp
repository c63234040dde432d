/*
 * Lets libzip write an archive through the file descriptor of a save, by acting as a custom zip
 * source. Opening registers a static callback with this object as its state, and libzip's commands
 * then become truncations, seeks and writes on the descriptor. A failure is kept in the object's
 * zip error, which libzip fetches with a separate command, and a system code is also passed to the
 * save.
 */
#include "export/saidazip.h"

#include <cerrno>
#include <sys/types.h>
#include <unistd.h>

#include "components/gravacaosegura.h"

namespace cidades {

SaidaZip::SaidaZip(Funcoes::GravacaoSegura& gravacao) : gravacao_(gravacao) { zip_error_init(&erro_); }

SaidaZip::~SaidaZip() { zip_error_fini(&erro_); }

zip_t* SaidaZip::abrir(zip_error_t* erro) {
    zip_source_t* fonte = zip_source_function_create(&SaidaZip::chamada, this, erro);
    if (!fonte) return nullptr;
    zip_t* za = zip_open_from_source(fonte, ZIP_CREATE | ZIP_TRUNCATE, erro);
    // An opened archive owns the source and frees it; after a failed open it still belongs to this
    // method.
    if (!za) zip_source_free(fonte);
    return za;
}

zip_int64_t SaidaZip::chamada(void* estado, void* dados, zip_uint64_t tamanho, zip_source_cmd_t comando) {
    return static_cast<SaidaZip*>(estado)->executar(dados, tamanho, comando);
}

// A failure of the file system: its code goes to the save and to libzip's message.
zip_int64_t SaidaZip::falhou(int codigoZip, int codigoSistema) {
    erroSistema_ = codigoSistema;
    gravacao_.registrarErro(erroSistema_);
    zip_error_set(&erro_, codigoZip, erroSistema_);
    return -1;
}

zip_int64_t SaidaZip::executar(void* dados, zip_uint64_t tamanho, zip_source_cmd_t comando) {
    const int fd = gravacao_.descritor();
    switch (comando) {
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_STAT:
        // No earlier archive to read: libzip starts a new one.
        zip_error_set(&erro_, ZIP_ER_READ, ENOENT);
        return -1;
    case ZIP_SOURCE_BEGIN_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE:
        // Truncating does not move the file position, so without the seek the next write would
        // leave a gap of zeros at the start.
        if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) return falhou(ZIP_ER_WRITE, errno);
        return 0;
    case ZIP_SOURCE_COMMIT_WRITE:
    // Nothing to release or finish here: libzip does not own this object, and completing the file
    // is left to the save.
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_WRITE:
        if (!gravacao_.gravar(static_cast<const char*>(dados), static_cast<qint64>(tamanho)))
            return falhou(ZIP_ER_WRITE, gravacao_.codigoErro());
        return static_cast<zip_int64_t>(tamanho);
    case ZIP_SOURCE_SEEK_WRITE: {
        // The macro checks the size of the argument block and, if it is too small, sets erro_ and
        // gives null.
        auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, dados, tamanho, &erro_);
        if (!args) return -1;
        if (::lseek(fd, static_cast<off_t>(args->offset), args->whence) < 0) return falhou(ZIP_ER_SEEK, errno);
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE: {
        const off_t pos = ::lseek(fd, 0, SEEK_CUR);
        if (pos < 0) return falhou(ZIP_ER_TELL, errno);
        return static_cast<zip_int64_t>(pos);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&erro_, dados, tamanho);
    default:
        // Never read back: the archive is only written.
        zip_error_set(&erro_, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

}  // namespace cidades
