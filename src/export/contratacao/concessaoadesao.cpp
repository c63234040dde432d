// "ConcessaoAdesaoAtaRegistroPrecos.xml": the accessions this body granted to other bodies on
// its price records, with the lotes and the items granted.
#include "export/contratacao/comum.h"

namespace cidades::contratacao {

namespace {

// Builds the description of the accessions file from three queries, one for each section:
// accession, lote and item. The elements read the queries' column aliases by name. The three
// queries share one filter, DATAE between :INI and :FIM with REGISTROPRECO 'S', and derive ATA and
// ANOATA alike, so that lote and item records carry the same key as their accession. ATA is the
// first non-null of CONTROLE_ATA_ORGAO_CARONA, CONTROLE_ATA_RP and PROCESSO; ANOATA is that of
// ANO_ORGAO_CARONA and PROCESSO_ANO. Number and year fall back separately, and a change to either
// rule must be made in the three queries together.
const char* const kConcessao = R"(SELECT C.CODTCE, C.NUMERO, C.ANO,
    COALESCE(C.CONTROLE_ATA_ORGAO_CARONA,COALESCE(C.CONTROLE_ATA_RP, C.PROCESSO)) ATA,
    COALESCE(C.ANO_ORGAO_CARONA, C.PROCESSO_ANO) ANOATA, '' SOLICITANTE, F.INSMF, 1 ESFERA,
    COALESCE(FA.NOME,F.NOME) NOME, COALESCE(FA.INSMF,F.INSMF) CPF
  FROM CADLIC C JOIN CADLIC_CARONA_ENTIDADE E ON E.NUMLIC = C.NUMLIC JOIN DESFOR F ON F.CODIF = E.CODIF
  LEFT JOIN DESFOR_ADMIN A ON A.CODIF = F.CODIF LEFT JOIN DESFOR FA ON FA.CODIF = A.CODIF_ADMIN
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.REGISTROPRECO,'N')='S'
  ORDER BY C.NUMLIC, E.CODIF, A.CODIF_ADMIN)";

// Each lote once per body granted.
const char* const kLote = R"(SELECT C.CODTCE, C.NUMERO, C.ANO,
    COALESCE(C.CONTROLE_ATA_ORGAO_CARONA,COALESCE(C.CONTROLE_ATA_RP, C.PROCESSO)) ATA,
    COALESCE(C.ANO_ORGAO_CARONA, C.PROCESSO_ANO) ANOATA, {lote:L} LOTE, COALESCE(L.DESCR,'LOTE') DESCR,
    COALESCE((SELECT SUM(P.VATOMED1) FROM CADPROLIC P WHERE P.NUMLIC = L.NUMLIC AND P.LOTELIC = L.LOTELIC),C.VALOR) VALOR
  FROM CADLIC C LEFT JOIN CADLOTELIC L ON L.NUMLIC = C.NUMLIC JOIN CADLIC_CARONA_ENTIDADE E ON E.NUMLIC = C.NUMLIC
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.REGISTROPRECO,'N')='S'
  ORDER BY C.NUMLIC, L.LOTELIC, E.CODIF)";

// The process's item row of the same number gives the granted item its lote and BDI, so each
// granted item is written once.
const char* const kItem = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, C.TIPOOBJETOTCE,
    COALESCE(C.CONTROLE_ATA_ORGAO_CARONA,COALESCE(C.CONTROLE_ATA_RP, C.PROCESSO)) ATA,
    COALESCE(C.ANO_ORGAO_CARONA, C.PROCESSO_ANO) ANOATA, {lote:P} LOTE, I.ITEM, COALESCE(T.CODBARRA,'0') CODBARRA,
    T.DISC1, I.QTD, COALESCE(T.TIPOPRO_TCE,'137') UNIDTCE,
    I.VALOR+COALESCE(P.PERC_BDI,COALESCE(O.PERC_BDI,0)) UNITARIO, I.VALOR * I.QTD TOTAL,
    COALESCE(O.TIPO_TCE,'00') TABELA_OBRA, '' DTOBRA, COALESCE(P.PERC_BDI,COALESCE(O.PERC_BDI,0)) PERC_BDI,
    COALESCE(C.DISCR8,'') INDCORRECAO
  FROM CADLIC C JOIN CADLIC_CARONA_ITEM I ON I.NUMLIC = C.NUMLIC
  JOIN CADPROLIC P ON P.NUMLIC = I.NUMLIC AND P.ITEM = I.ITEM JOIN CADEST T ON T.CADPRO = I.CADPRO
  JOIN CADLICITACAO D ON D.NUMLIC = C.NUMLIC LEFT JOIN CADOBRA O ON O.PROCLIC = D.PROCLIC
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.REGISTROPRECO,'N') = 'S'
  ORDER BY C.NUMLIC, I.ITEM, I.CADPRO, P.CADPRO, O.SEQUENCIAL)";

}  // namespace

// An alias renamed in a query must be renamed where the elements read it, including the names
// hidden in the shared blocks: chaveAta() reads the key columns, camposItem() takes its total from
// TOTAL and camposObraItem() its index from INDCORRECAO unless told otherwise. An item without
// TIPOPRO_TCE leaves kItem with unit '137', the code for which camposItem() also writes the table
// text.
const DescritorArquivo& ConcessaoAdesaoAtaRegistroPrecos() {
    // Built on the first call, when consulta() also runs over the three texts; later calls return
    // the same object.
    static const DescritorArquivo d{
        QStringLiteral("ConcessaoAdesaoAtaRegistroPrecos.xml"),
        QStringLiteral("ConcessaoAdesaoAtaRegistroPrecos_Schema"),
        {secao({QStringLiteral("ConcessaoAdesaoAtaRegistroPrecos"),
                mais(chaveAta(),
                     {T("OrgaoSolicitante", 250, "SOLICITANTE"),
                      N("IdentificacaoOrgaoSolicitante", 14, "INSMF"),
                      N("EsferaOrgaoSolicitante", 1, "ESFERA"),
                      T("NomeSolicitanteAdesao", 200, "NOME"),
                      N("CpfSolicitanteAdesao", 11, "CPF")})},
               consulta(kConcessao)),
         secao({QStringLiteral("LoteConcessaoAtaRegistroPrecos"),
                mais(chaveAta(),
                     {T("CodigoLote", 5, "LOTE"),
                      T("DescricaoLote", 500, "DESCR"),
                      V("ValorTotalLoteConcedido", 17, "VALOR")})},
               consulta(kLote)),
         secao({QStringLiteral("ItemConcessaoAtaRegistroPrecos"),
                mais(chaveAta(),
                     {T("CodigoLote", 5, "LOTE")},
                     camposItem({.quantidades = {V("QuantidadeItemConcedida", 21, "QTD")}}),
                     camposObraItem())},
               consulta(kItem))}};
    return d;
}

}  // namespace cidades::contratacao
