#pragma once
// The court files of each run type, in run order.
#include "export/descritor.h"

namespace cidades {

// Monthly remittance (mensais.cpp).
const DescritorArquivo& credoresFornecedores();
const DescritorArquivo& inscricoesGenericas();
const DescritorArquivo& licitacoes();
const DescritorArquivo& itensLotesLicitacoes();
const OrdemExecucao& arquivosMensais();

// Contracting remittance (contratacao/): empty while its files are not written.
const OrdemExecucao& arquivosContratacao();

// The files of a run type; budget and balance runs write none.
const OrdemExecucao& ordemExecucao(TipoExecucao tipo);
// A run type that writes files but has none yet is not available in this version.
bool disponivel(TipoExecucao tipo);

}  // namespace cidades
