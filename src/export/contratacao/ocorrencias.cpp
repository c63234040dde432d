// "Ocorrencias.xml": revocations, annulments, terminations and suspensions of the month.
#include "export/contratacao/comum.h"

namespace cidades::contratacao {

namespace {

// Revocations and annulments of the procurement, and terminations of a contract.
const char* const kCancelamentoRescisao = R"(  SELECT E.COD_TCE CODUG, C.CODTCE, 1 COD_OCORRENCIA, C.NUMERO, C.ANO, C.NATUREZATCE, {lote:L} LOTE, T.CODIGO,
      T.ANO ANOCONTRATO,
      CASE WHEN C.CODMOD IN (1,5,11,12) THEN '04' WHEN COALESCE(C.REGISTROPRECO,'N') = 'S' THEN '06'
           WHEN COALESCE(C.CHAMADAPUB,'N') = 'S' THEN '07' WHEN COALESCE(C.CARONA,'N') = 'S' THEN '08' ELSE '01' END ORIGEM,
      CASE WHEN C.COMP = 4 THEN '02' WHEN C.COMP = 7 THEN '01' END TIPO, 0 VALOR, '' CODTIP, '' INSMF, '' NOME,
      {data:C.DTREAL} DATAOC, '' BASE, COALESCE(C.MOTIVO,'') JUSTIFICA, {data:C.DTREAL} DTPUB,
      '06' VEICPUB, '' URLPUBLICACAO, {fracao:C.CODMOD} CODMODFRACAO
    FROM CADLIC C LEFT JOIN CADLOTELIC L ON L.NUMLIC = C.NUMLIC JOIN CADLICITACAO D ON C.NUMLIC = D.NLICITACAO
    LEFT JOIN CONTRATOS T ON T.NUMLIC = D.NLICITACAO JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA
    WHERE {entre:C.DTREAL,:INI,:FIM} AND C.COMP IN (4,7)
  UNION
  SELECT E.COD_TCE CODUG, L.CODTCE, 1 COD_OCORRENCIA, L.NUMERO, L.ANO, L.NATUREZATCE, {lote:T} LOTE, C.CODIGO,
      C.ANO ANOCONTRATO, '05' ORIGEM, '10' TIPO, 0 VALOR, F.CODTIP, F.INSMF, F.NOME, {data:A.DATAENCERRAMENTO} DATAOC,
      '' BASE, COALESCE(A.DESCRICAO,'') JUSTIFICA, {data:A.DTLAN} DTPUB, '06' VEICPUB, '' URLPUBLICACAO,
      NULL CODMODFRACAO
    FROM CONTRATOS C JOIN CONTRATOSADITAMENTO A ON A.CONTRATO = C.CODIGO JOIN CADLICITACAO D ON D.NLICITACAO = C.NUMLIC
    JOIN CADLIC L ON L.NUMLIC = D.NUMLIC LEFT JOIN CADLOTELIC T ON T.NUMLIC = C.NUMLIC
    JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA JOIN DESFOR F ON F.CODIF = C.CODIF
    WHERE {entre:A.DATAINSC,:INI,:FIM} AND A.TIPOHIST = 'Rescisão')";

// The start (type 11) and the end (type 12) of a suspension, each by its own date.
const char* const kSuspensao = R"(  SELECT E.COD_TCE CODUG, L.CODTCE, 1 COD_OCORRENCIA, L.NUMERO, L.ANO, L.NATUREZATCE, {lote:T} LOTE, C.CODIGO,
      C.ANO ANOCONTRATO, '05' ORIGEM, '@tipo@' TIPO, 0 VALOR, F.CODTIP, F.INSMF, F.NOME, {data:S.@coluna@} DATAOC, '' BASE,
      COALESCE(S.MOTIVO,'') JUSTIFICA, {data:S.@coluna@} DTPUB, '06' VEICPUB, '' URLPUBLICACAO,
      NULL CODMODFRACAO
    FROM CONTRATOS C JOIN CONTRATOS_SUSPENSAO S ON S.CONTRATO = C.CODIGO JOIN CADLICITACAO D ON D.NLICITACAO = C.NUMLIC
    JOIN CADLIC L ON L.NUMLIC = D.NUMLIC LEFT JOIN CADLOTELIC T ON T.NUMLIC = C.NUMLIC
    JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA JOIN DESFOR F ON F.CODIF = C.CODIF
    WHERE {entre:S.@coluna@,:INI,:FIM})";

// Joins three SELECTs into one result: cancellations with terminations, starts of suspension, and
// ends of suspension. UNION matches columns by position, not by alias, so every branch has to
// return the same 22 columns in the same order, with '' or NULL where it has nothing to give.
// UNION also drops rows that are equal in all of them.
QString consultaOcorrencia() {
    // The suspension text is used twice, with a different type and date column. A suspension from
    // 5 March to 20 April is reported in March as type 11 dated by DTINI, and in April as type 12
    // dated by DTFIM. If both dates fall in one month, both rows survive the UNION because TIPO
    // differs.
    const std::vector<std::string> ramos{kCancelamentoRescisao,
                                         preencher(kSuspensao, {{"tipo", "11"}, {"coluna", "DTINI"}}),
                                         preencher(kSuspensao, {{"tipo", "12"}, {"coluna", "DTFIM"}})};
    // The @coluna@ marks sit inside {data:...} and {entre:...}, so preencher() has to put in the
    // column name before consulta() receives the text. Sorting by all 22 positions leaves no ties
    // among distinct rows, which keeps the order the same from run to run. A new column must be
    // added to each branch, to this outer list and to the ORDER BY.
    return consulta("WITH RECURSIVE AUX AS (\n" + juntar(ramos, "\n  UNION\n") + R"(
)
SELECT DISTINCT CODUG, CODTCE, COD_OCORRENCIA, NUMERO, ANO, NATUREZATCE, LOTE, CODIGO, ANOCONTRATO, ORIGEM, TIPO,
    VALOR, CODTIP, INSMF, NOME, DATAOC, BASE, JUSTIFICA, DTPUB, VEICPUB, URLPUBLICACAO, CODMODFRACAO
  FROM AUX
  ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22)");
}

// A term that does not end in two digits gets the year 0 (written "0000") instead of stopping
// the run.
const char* const kTermoRescisao = R"(SELECT E.COD_TCE CODUG, L.CODTCE, 1 COD_OCORRENCIA, C.CODIGO, C.ANO, A.TERMO,
    {anoTermo:A} ANOTERMO,
    '' NOMEPARECER, '' CPFPARECER, COALESCE(FR.NOME,E.NOME_AUTORID) NOMEGESTOR, COALESCE(FR.INSMF,E.CPF_AUTORID) CPFGESTOR,
    COALESCE(FA.NOME,F.NOME) NOMESOCIO, COALESCE(FA.INSMF,F.INSMF) CPFSOCIO, A.DATAENCERRAMENTO
  FROM CONTRATOS C JOIN CONTRATOSADITAMENTO A ON A.CONTRATO = C.CODIGO JOIN CADLICITACAO D ON C.NUMLIC = D.NLICITACAO
  JOIN CADLIC L ON L.NUMLIC = D.NUMLIC JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA JOIN DESFOR F ON F.CODIF = C.CODIF
  LEFT JOIN CONTRATOS_RESPONSAVEL R ON R.NUMERO = C.CODIGO LEFT JOIN DESFOR FR ON FR.CODIF = R.CODIF
  LEFT JOIN DESFOR_ADMIN AD ON AD.CODIF = F.CODIF LEFT JOIN DESFOR FA ON FA.CODIF = AD.CODIF_ADMIN
  WHERE {entre:A.DATAENCERRAMENTO,:INI,:FIM} AND A.TIPOHIST = 'Rescisão'
  ORDER BY C.CODIGO, A.CODIGO, R.TIPO, R.CODIF, {ordem:R.DATAINI}, AD.CODIF_ADMIN)";

}  // namespace

// A termination feeds two sections: a row of type 10 in Ocorrencia and its term in TermoRescisao.
// They share CODTCE, the contract's CODIGO and the occurrence code, fixed at 1 in both queries, so
// those values must stay alike. In the term, the signatory for the contracting side is the
// contract's responsible person or else the entity's authority; for the contractor it is the
// administrator or else the supplier itself.
const DescritorArquivo& Ocorrencias() {
    // The types are compared as two-character text, so the leading zero matters. Types outside
    // this list, such as termination '10', leave out the interested party, although the contract
    // branches do read CODTIP, INSMF and NOME.
    const CondicaoLinha interessado = em("TIPO", {QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05"),
                                                  QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08")});
    // COMP 7 gives '01' and COMP 4 gives '02', the only two values the cancellation branch lets
    // through, and '10' is a termination. Suspensions, '11' and '12', carry no publication data,
    // even though their branch fills DTPUB with the date of the suspension.
    const CondicaoLinha publicacao = em("TIPO", {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("10")});
    // consultaOcorrencia() runs once, when the first call builds this object, and the text then
    // serves every period through :INI and :FIM. In ORIGEM the first match wins: CODMOD 5 with
    // REGISTROPRECO 'S' gives '04', CODMOD 3 with 'S' gives '06', and '01' remains when no test
    // applies. VALOR is a constant 0 in the branches, so quandoNaoZero keeps ValorOcorrencia out.
    static const DescritorArquivo d{
        QStringLiteral("Ocorrencias.xml"),
        QStringLiteral("Ocorrencias_Schema"),
        {secao({QStringLiteral("Ocorrencia"),
           mais({campoSeq(),
            T("UnidadeGestoraGerenciadora", 11, "CODUG"),
            T("IdentificacaoContratacao", 24, "CODTCE"),
            T("CodigoOcorrencia", 4, "COD_OCORRENCIA"),
            T("NumeroEdital", 16, "NUMERO").se(comEdital()),
            N("AnoEdital", 4, "ANO").se(comEdital()),
            T("CodigoLote", 5, "LOTE"),
            T("NumeroInstrumentoContratacao", 16, "CODIGO"),
            N("AnoInstrumentoContratacao", 4, "ANOCONTRATO"),
            N("OrigemOcorrencia", 2, "ORIGEM").deInteiro("CODMODFRACAO"),
            N("TipoOcorrencia", 2, "TIPO"),
            Tab("DescricaoOcorrencia", 1000, 30, "TIPO"),
            V("ValorOcorrencia", 17, "VALOR").se(quandoNaoZero("VALOR"))},
           quando(interessado, {
            TipoIdentificacao("TipoIdentificacaoInteressado", "CODTIP"),
            N("NumeroIdentificacaoInteressado", 14, "INSMF"),
            T("NomeInteressado", 200, "NOME")}), {
            D("DataOcorrencia", 10, "DATAOC"),
            T("BaseLegalOcorrencia", 1000, "BASE"),
            T("JustificativaOcorrencia", 5000, "JUSTIFICA")},
           quando(publicacao, {
            D("DataPublicacaoOcorrencia", 10, "DTPUB"),
            N("VeiculoPublicacaoOcorrencia", 2, "VEICPUB"),
            Tab("DescricaoVeiculoPublicacaoOcorrencia", 250, 1, "VEICPUB"),
            T("UrlPublicacaoOcorrencia", 1000, "URLPUBLICACAO")}))},
          consultaOcorrencia()),
         secao({QStringLiteral("TermoRescisao"),
           {campoSeq(),
            T("UnidadeGestoraGerenciadora", 11, "CODUG"),
            T("IdentificacaoContratacao", 24, "CODTCE"),
            T("CodigoOcorrencia", 4, "COD_OCORRENCIA"),
            T("NumeroInstrumentoContratacao", 16, "CODIGO"),
            N("AnoInstrumentoContratacao", 4, "ANO"),
            T("NumeroTermoRescisao", 16, "TERMO"),
            N("AnoTermoRescisao", 4, "ANOTERMO"),
            T("NomeResponsavelParecerJuridico", 200, "NOMEPARECER"),
            N("CpfResponsavelParecerJuridico", 11, "CPFPARECER"),
            T("NomeSignatarioContratante", 200, "NOMEGESTOR"),
            N("CpfSignatarioContratante", 11, "CPFGESTOR"),
            T("NomeSignatarioContratado", 200, "NOMESOCIO"),
            N("CpfSignatarioContratado", 11, "CPFSOCIO"),
            D("InicioEfeitosRescisao", 10, "DATAENCERRAMENTO")}}, consulta(kTermoRescisao)),
         // No source yet for the results of an occurrence and the refunds.
         secaoReservada({QStringLiteral("ResultadoOcorrencia"),
           {campoSeq(),
            T("UnidadeGestoraGerenciadora", 11, "CODUG"),
            T("IdentificacaoContratacao", 24, "CODTCE"),
            Vazio("CodigoOcorrencia", FormatoRet::T, 4),
            Vazio("DescricaoResultadoOcorrenciaJustificativaNaoConhecimento", FormatoRet::T, 5000),
            Vazio("DataJulgamentoOcorrencia", FormatoRet::D, 10)}}),
         secaoReservada({QStringLiteral("Ressarcimento"),
           {campoSeq(),
            T("UnidadeGestoraGerenciadora", 11, "CODUG"),
            T("IdentificacaoContratacao", 24, "CODTCE"),
            Vazio("CodigoOcorrencia", FormatoRet::T, 4),
            T("NumeroEdital", 16, "NUMERO"),
            N("AnoEdital", 4, "ANO"),
            Vazio("NumeroInstrumentoContratacao", FormatoRet::T, 16),
            Vazio("AnoInstrumentoContratacao", FormatoRet::N, 4),
            Vazio("NumeroMedicao", FormatoRet::T, 16),
            Vazio("AnoMedicao", FormatoRet::N, 4),
            Vazio("CodigoLote", FormatoRet::T, 5),
            Vazio("CodigoEtapa", FormatoRet::T, 5),
            Vazio("CodigoItem", FormatoRet::T, 6),
            Vazio("ValorRessarcido", FormatoRet::V, 17)}})}};
    // Fields made with Vazio name no column. Giving a reserved section a query therefore also
    // means replacing them with fields that read one.
    return d;
}

}  // namespace cidades::contratacao
