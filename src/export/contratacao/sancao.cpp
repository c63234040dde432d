// "Sancao.xml": sanctions applied to suppliers. The record type has no source yet, so the
// file carries its schema element only.
#include "export/contratacao/comum.h"

namespace cidades::contratacao {

const Descritor& Sancao() {
    static const Descritor d{
        QStringLiteral("Sancao.xml"),
        QStringLiteral("Sancao_Schema"),
        {{{QStringLiteral("Sancao"),
           {campoSeq(),
            T("IdentificacaoContratacao", 24, "CODTCE"),
            Vazio("OrigemSancao", "N", 2),
            Vazio("NumeroProcessoAdministrativo", "T", 16),
            Vazio("AnoProcessoAdministrativo", "N", 4),
            T("NumeroEdital", 16, "NUMERO").se(comEdital()),
            N("AnoEdital", 4, "ANO").se(comEdital()),
            Vazio("TipoInstrumentoContratacao", "N", 2),
            Vazio("NumeroInstrumentoContratacao", "T", 16),
            Vazio("AnoInstrumentoContratacao", "N", 4),
            Vazio("NumeroProcessoAdministrativoSancao", "T", 16),
            Vazio("AnoProcessoAdministrativoSancao", "N", 4),
            Vazio("ReferenciaEditalSancao", "T", 250),
            Vazio("ReferenciaInstrumentoContratacaoSancao", "T", 250),
            Vazio("TipoSancao", "N", 2),
            Vazio("DescricaoSancao", "T", 1000),
            Vazio("ValorSancao", "V", 17).se(quandoNaoZero("VALOR")),
            Vazio("JustificativaAplicacaoSancao", "T", 5000),
            Vazio("TipoIdentificacaoInfrator", "N", 1),
            Vazio("NumeroIdentificacaoInfrator", "N", 14),
            Vazio("NomeInfrator", "T", 200),
            Vazio("TipoIdentificacaoRepresentanteProcurador", "N", 1),
            Vazio("NumeroIdentificacaoRepresentanteProcurador", "N", 14),
            Vazio("CpfPropositorAcao", "N", 11),
            Vazio("DataAberturaContraditorio", "D", 10),
            Vazio("InfratorRevel", "T", 1),
            Vazio("DataApresentacaoDefesa", "D", 10),
            Vazio("DataElaboracaoParecerJuridico", "D", 10),
            Vazio("CpfResponsavelParecerJuridico", "N", 11),
            Vazio("JulgamentoSancao", "N", 1),
            Vazio("DataJulgamentoSancao", "D", 10),
            Vazio("BaseLegalAplicacaoSancao", "T", 250),
            Vazio("InicioEfeitoSancao", "D", 10),
            Vazio("FimEfeitoSancao", "D", 10),
            Vazio("CpfResponsavelAplicacaoSancao", "N", 11),
            Vazio("DataNotificacaoInfrator", "D", 10),
            Vazio("DataPublicacaoSancao", "D", 10),
            Vazio("VeiculoPublicacaoSancao", "N", 2),
            Vazio("DescricaoVeiculoPublicacaoSancao", "T", 250),
            Vazio("UrlPublicacaoSancao", "T", 1000)}},
          {}}}};
    return d;
}

}  // namespace cidades::contratacao
