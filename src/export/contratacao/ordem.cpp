// Run order of the contracting remittance. Each file is described in its own source file of
// this folder; the list names them in the order the court expects them.
#include "export/arquivos.h"

namespace cidades {

const OrdemExecucao& arquivosContratacao() {
    static const OrdemExecucao ordem{};
    return ordem;
}

}  // namespace cidades
