/*
 * Maps a run type to its ordered list of files and derives from that list whether the type can be
 * run.
 */
#include "export/arquivos.h"

namespace cidades {

const OrdemExecucao& ordemExecucao(TipoExecucao tipo) {
    // Static because a reference is returned: the empty list must outlive the call.
    static const OrdemExecucao nenhum;
    switch (tipo) {
    case TipoExecucao::Mensais: return arquivosMensais();
    case TipoExecucao::Contratacao: return arquivosContratacao();
    case TipoExecucao::Orcamento:
    case TipoExecucao::Balanco: break;
    }
    return nenhum;
}

bool disponivel(TipoExecucao tipo) {
    switch (tipo) {
    case TipoExecucao::Orcamento:
    case TipoExecucao::Balanco: return true;
    case TipoExecucao::Mensais:
    case TipoExecucao::Contratacao: return !ordemExecucao(tipo).empty();
    }
    return false;
}

QStringList arquivosPendentes(TipoExecucao tipo) {
    return tipo == TipoExecucao::Contratacao ? arquivosContratacaoPendentes() : QStringList();
}

}  // namespace cidades
