#pragma once
// An archive that libzip writes straight into the temporary of a save: the entries, then a
// seek back to complete their headers. libzip creates and renames no file of its own, so the
// save alone decides the temporary's name, its lock and when it takes the archive's name.
#include <zip.h>

namespace Funcoes {
class GravacaoSegura;
}

namespace cidades {

class SaidaZip {
public:
    explicit SaidaZip(Funcoes::GravacaoSegura& gravacao);
    ~SaidaZip();
    SaidaZip(const SaidaZip&) = delete;
    SaidaZip& operator=(const SaidaZip&) = delete;

    // A new, empty archive written into the save; nullptr with the cause in `erro`. The
    // archive must be closed or discarded before this object goes.
    zip_t* abrir(zip_error_t* erro);
    // The system's code of the write that failed; 0 when every write went through.
    int erroSistema() const { return erroSistema_; }

private:
    static zip_int64_t chamada(void* estado, void* dados, zip_uint64_t tamanho, zip_source_cmd_t comando);
    zip_int64_t executar(void* dados, zip_uint64_t tamanho, zip_source_cmd_t comando);
    zip_int64_t falhou(int codigoZip, int codigoSistema);

    Funcoes::GravacaoSegura& gravacao_;
    zip_error_t erro_;
    int erroSistema_ = 0;
};

}  // namespace cidades
