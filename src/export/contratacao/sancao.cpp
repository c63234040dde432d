// "Sancao.xml": sanctions applied to suppliers. The record type has no source yet, so the
// file carries its schema element only.
#include "export/contratacao/comum.h"

namespace cidades::contratacao {

// The record type is built with secaoReservada, so its section has Tipo::Reservada and
// Secao::executada answers false for it in every run. The element table and its conditions
// describe the layout without being applied to rows. Feeding it means building the section with
// secao and a query that returns the columns named here: Linha::valor throws db::DataSetError for
// a column the query lacks, and the test of ValorSancao reads VALOR even though the element itself
// has no source column.
const DescritorArquivo& Sancao() {
    // Built on the first call, which arquivosContratacao makes while filling its own static list.
    // The construction also passes the reserved query through db::pecasSql, inside secao.
    static const DescritorArquivo d{
        QStringLiteral("Sancao.xml"),
        QStringLiteral("Sancao_Schema"),
        {secaoReservada({QStringLiteral("Sancao"),
           {campoSeq(),
            T("IdentificacaoContratacao", 24, "CODTCE"),
            Vazio("OrigemSancao", FormatoRet::N, 2),
            Vazio("NumeroProcessoAdministrativo", FormatoRet::T, 16),
            Vazio("AnoProcessoAdministrativo", FormatoRet::N, 4),
            T("NumeroEdital", 16, "NUMERO").se(comEdital()),
            N("AnoEdital", 4, "ANO").se(comEdital()),
            Vazio("TipoInstrumentoContratacao", FormatoRet::N, 2),
            Vazio("NumeroInstrumentoContratacao", FormatoRet::T, 16),
            Vazio("AnoInstrumentoContratacao", FormatoRet::N, 4),
            Vazio("NumeroProcessoAdministrativoSancao", FormatoRet::T, 16),
            Vazio("AnoProcessoAdministrativoSancao", FormatoRet::N, 4),
            Vazio("ReferenciaEditalSancao", FormatoRet::T, 250),
            Vazio("ReferenciaInstrumentoContratacaoSancao", FormatoRet::T, 250),
            Vazio("TipoSancao", FormatoRet::N, 2),
            Vazio("DescricaoSancao", FormatoRet::T, 1000),
            Vazio("ValorSancao", FormatoRet::V, 17).se(quandoNaoZero("VALOR")),
            Vazio("JustificativaAplicacaoSancao", FormatoRet::T, 5000),
            Vazio("TipoIdentificacaoInfrator", FormatoRet::N, 1),
            Vazio("NumeroIdentificacaoInfrator", FormatoRet::N, 14),
            Vazio("NomeInfrator", FormatoRet::T, 200),
            Vazio("TipoIdentificacaoRepresentanteProcurador", FormatoRet::N, 1),
            Vazio("NumeroIdentificacaoRepresentanteProcurador", FormatoRet::N, 14),
            Vazio("CpfPropositorAcao", FormatoRet::N, 11),
            Vazio("DataAberturaContraditorio", FormatoRet::D, 10),
            Vazio("InfratorRevel", FormatoRet::T, 1),
            Vazio("DataApresentacaoDefesa", FormatoRet::D, 10),
            Vazio("DataElaboracaoParecerJuridico", FormatoRet::D, 10),
            Vazio("CpfResponsavelParecerJuridico", FormatoRet::N, 11),
            Vazio("JulgamentoSancao", FormatoRet::N, 1),
            Vazio("DataJulgamentoSancao", FormatoRet::D, 10),
            Vazio("BaseLegalAplicacaoSancao", FormatoRet::T, 250),
            Vazio("InicioEfeitoSancao", FormatoRet::D, 10),
            Vazio("FimEfeitoSancao", FormatoRet::D, 10),
            Vazio("CpfResponsavelAplicacaoSancao", FormatoRet::N, 11),
            Vazio("DataNotificacaoInfrator", FormatoRet::D, 10),
            Vazio("DataPublicacaoSancao", FormatoRet::D, 10),
            Vazio("VeiculoPublicacaoSancao", FormatoRet::N, 2),
            Vazio("DescricaoVeiculoPublicacaoSancao", FormatoRet::T, 250),
            Vazio("UrlPublicacaoSancao", FormatoRet::T, 1000)}})}};
    // The same object comes back on each call. The run order stores its address, so the descriptor
    // has to stay static: a local one would leave a dangling pointer in that list.
    return d;
}

}  // namespace cidades::contratacao
