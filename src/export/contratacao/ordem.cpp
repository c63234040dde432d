// Run order of the contracting remittance. Each file is described in its own source file of
// this folder; the list names them in the order the court expects them.
#include "export/arquivos.h"
#include "export/contratacao/comum.h"

namespace cidades {

const OrdemExecucao& arquivosContratacao() {
    using namespace contratacao;
    // The files not written yet (arquivosContratacaoPendentes) take their places between
    // Licitacao and ContratacaoDireta.
    static const OrdemExecucao ordem{&EditalLicitacao(),
                                     &Licitacao(),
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
    static const QStringList pendentes{
        QStringLiteral("InstrumentoContratual.xml"), QStringLiteral("Execucao.xml")};
    return pendentes;
}

}  // namespace cidades
