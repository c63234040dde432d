/*
 * Keeps one process-wide atomic flag that starts false; once set, nothing here clears it again.
 */
#include "components/encerramento.h"

#include <atomic>

namespace Funcoes {

namespace {
std::atomic<bool>& encerrando() {
    static std::atomic<bool> e{false};
    return e;
}
}  // namespace

void marcarProgramaEncerrando() { encerrando() = true; }

bool programaEncerrando() { return encerrando(); }

}  // namespace Funcoes
