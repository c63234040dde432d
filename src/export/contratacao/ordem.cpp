// Run order of the contracting remittance. Each file is described in its own source file of
// this folder; the list names them in the order the court expects them.
#include "export/arquivos.h"
#include "export/contratacao/comum.h"

namespace cidades {

const OrdemExecucao& arquivosContratacao() {
    using namespace contratacao;
    static const OrdemExecucao ordem{&EditalLicitacao(),
                                     &Licitacao(),
                                     &InstrumentoContratual(),
                                     &Execucao(),
                                     &ContratacaoDireta(),
                                     &AtaRegistroPrecos(),
                                     &ConcessaoAdesaoAtaRegistroPrecos(),
                                     &AdesaoAtaRegistroPrecos(),
                                     &CredenciamentoChamamentoPublico(),
                                     &Sancao(),
                                     &SituacaoContratacao(),
                                     &Ocorrencias(),
                                     &BemVinculador()};
    return ordem;
}

const QStringList& arquivosContratacaoPendentes() {
    // Every file of the run is written.
    static const QStringList pendentes;
    return pendentes;
}

}  // namespace cidades
