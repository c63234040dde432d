#pragma once
// The court files of each run type, in run order.
#include <QStringList>

#include "export/descritor.h"

namespace cidades {

// Monthly remittance (mensais.cpp).
const DescritorArquivo& credoresFornecedores();
const DescritorArquivo& inscricoesGenericas();
const DescritorArquivo& licitacoes();
const DescritorArquivo& itensLotesLicitacoes();
const OrdemExecucao& arquivosMensais();

// Contracting remittance (contratacao/): the files written so far, and the names of
// those this version does not write yet, in run order.
const OrdemExecucao& arquivosContratacao();
const QStringList& arquivosContratacaoPendentes();

// The files of a run type; budget and balance runs write none.
const OrdemExecucao& ordemExecucao(TipoExecucao tipo);
// A run type that writes files but has none yet is not available in this version.
bool disponivel(TipoExecucao tipo);
// The files of the run type that this version does not write yet: a run that leaves them
// out is an incomplete remittance.
QStringList arquivosPendentes(TipoExecucao tipo);

}  // namespace cidades
