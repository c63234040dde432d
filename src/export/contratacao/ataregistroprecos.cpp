// "AtaRegistroPrecos.xml" of the contracting remittance: the price records of the month, the
// managing body of an accession, their lotes, items and works subtypes.
#include "export/contratacao/comum.h"

namespace cidades::contratacao {

namespace {

// One header per combination of contract, signatory, supplier administrator and publication.
const char* const kAta = R"(SELECT L.CODTCE, L.NUMERO, L.ANO,
    COALESCE(L.CONTROLE_ATA_ORGAO_CARONA,COALESCE(L.CONTROLE_ATA_RP, L.PROCESSO)) ATA,
    COALESCE(L.ANO_ORGAO_CARONA, L.PROCESSO_ANO) ANOATA, '' URLATA, L.PROCESSO, L.PROCESSO_ANO, L.TIPOOBJETOTCE,
    L.VALOR, COALESCE(FR.INSMF,E.CPF_AUTORID) CPFGESTOR, COALESCE(FR.NOME,E.NOME_AUTORID) NOMEGESTOR,
    COALESCE(FR.CARGO,E.CARGO_AUTORID) CARGOGESTOR, '06' NATUREZAGESTOR, F.CODTIP, F.INSMF, F.NOME,
    COALESCE(FA.CODTIP,F.CODTIP) TIPOSOCIO, COALESCE(FA.INSMF,F.INSMF) CPFSOCIO,
    COALESCE({data:L.DT_ATA_ORGAO_CARONA}, {data:L.DTREAL}) DTREAL, L.DTPUB,
    {veiculo:P.VEICPUB,VEICULO}, '' URLPUBLICACAO,
    {prazo:L,365,12} PRAZOEXEC,
    COALESCE({data:L.DT_ATA_ORGAO_CARONA}, {data:L.DTREAL}) INICIO,
    COALESCE({data:L.DT_ATA_ORGAO_CARONA}, {data:L.DTREAL})+365 FIM,
    COALESCE(L.GARANTIA_TCE,'N') GARANTIA, COALESCE(L.GARANTIA_TOPICOITEM_TCE,'') TIPOGARANTIA,
    COALESCE(L.GARANTIA_PERC_VALOR_TCE,0) PERCGARANTIA, COALESCE(L.GARANTIA_VALOR_TCE,0) VALORGARANTIA,
    COALESCE({data:L.DTHOM},{data:L.DTENC},{data:L.DTREAL}) DATAGARANTIA, L.GARANTIA_COMP_FOLHAS_TCE CLAUGARANTIA
  FROM CADLIC L JOIN CADLICITACAO D ON D.NUMLIC = L.NUMLIC JOIN TABEMPRESA E ON E.EMPRESA = L.EMPRESA
  LEFT JOIN CONTRATOS C ON D.NLICITACAO = C.NUMLIC LEFT JOIN DESFOR F ON F.CODIF = C.CODIF
  LEFT JOIN CONTRATOS_RESPONSAVEL R ON R.NUMERO = C.CODIGO LEFT JOIN DESFOR FR ON FR.CODIF = R.CODIF
  LEFT JOIN DESFOR_ADMIN A ON A.CODIF = F.CODIF LEFT JOIN DESFOR FA ON FA.CODIF = A.CODIF_ADMIN
  LEFT JOIN CONTRATOS_PUBLICACOES P ON P.CONTRATO = C.CODIGO
  WHERE {entre:L.DTREAL,:INI,:FIM} AND COALESCE(L.REGISTROPRECO,'N') = 'S'
  ORDER BY L.NUMLIC, C.CODIGO, R.TIPO, R.CODIF, {ordem:R.DATAINI}, A.CODIF_ADMIN, {ordem:P.DTPUB}, P.TIPO, P.VEICPUB)";

// Only accessions appear, and only those whose CODIF_ORGAO_CARONA has a DESFOR row, because the
// join is an inner one. The key expressions are repeated from the other queries of the file so
// that the sections agree on the same record. The number tries three columns but the year only
// two: with CONTROLE_ATA_ORGAO_CARONA and ANO_ORGAO_CARONA null, CONTROLE_ATA_RP '12' and PROCESSO
// '345', the key is '12' with the year PROCESSO_ANO. COALESCE passes over NULL alone; an empty
// string would be kept.
const char* const kOrgaoGerenciador = R"(SELECT L.CODTCE, L.NUMERO, L.ANO,
    COALESCE(L.CONTROLE_ATA_ORGAO_CARONA,COALESCE(L.CONTROLE_ATA_RP, L.PROCESSO)) ATA,
    COALESCE(L.ANO_ORGAO_CARONA, L.PROCESSO_ANO) ANOATA, F.CODIGO_SAE
  FROM CADLIC L JOIN DESFOR F ON F.CODIF = L.CODIF_ORGAO_CARONA
  WHERE {entre:L.DTREAL,:INI,:FIM} AND COALESCE(L.REGISTROPRECO,'N') = 'S' AND COALESCE(L.CARONA,'N') = 'S'
  ORDER BY L.NUMLIC)";

// A process without lote rows gives lote 1 with the process's value.
const char* const kLote = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, C.TIPOOBJETOTCE,
    COALESCE(C.CONTROLE_ATA_ORGAO_CARONA,COALESCE(C.CONTROLE_ATA_RP, C.PROCESSO)) ATA,
    COALESCE(C.ANO_ORGAO_CARONA, C.PROCESSO_ANO) ANOATA, {lote:L} LOTE, COALESCE(L.DESCR,'LOTE') DESCR,
    COALESCE((SELECT SUM(P.VATOMED1) FROM CADPROLIC P WHERE P.NUMLIC = L.NUMLIC AND P.LOTELIC = L.LOTELIC),C.VALOR) VALOR,
    '06' TIPO, COALESCE(T.TIPOPRAZO_TCE, '08') TIPOFORPAG, COALESCE(T.INSTRUMENTO,'05') CRITERIO,
    COALESCE(T.ASSUNTO,'05') FORNECIMENTO, E.ENDERECO LOCALEXEC, IIF(COALESCE(C.OBRA,'N')='S',2,3) BEMVINCULADOR
  FROM CADLIC C JOIN CADLICITACAO D ON D.NUMLIC = C.NUMLIC JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA
  LEFT JOIN CADLOTELIC L ON L.NUMLIC = C.NUMLIC LEFT JOIN CONTRATOS T ON T.NUMLIC = D.NLICITACAO
  LEFT JOIN CADOBRA O ON O.PROCLIC = D.PROCLIC
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.REGISTROPRECO,'N') = 'S'
  ORDER BY C.NUMLIC, L.LOTELIC, T.CODIGO, O.SEQUENCIAL)";

// QUAN1 goes out under two names because the item section writes a minimum and a maximum quantity,
// and the table read here gives one figure for both. The works join is optional and can repeat an
// item, one row per work of the process. TIPOOBJETOTCE is selected for the works conditions in
// camposObraItem(), not as an element. There is no filter on CARONA, so the items of accessions
// are listed along with those of the body's own records.
const char* const kItem = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, C.TIPOOBJETOTCE,
    COALESCE(C.CONTROLE_ATA_ORGAO_CARONA,COALESCE(C.CONTROLE_ATA_RP, C.PROCESSO)) ATA,
    COALESCE(C.ANO_ORGAO_CARONA, C.PROCESSO_ANO) ANOATA, {lote:P} LOTE, P.ITEM, COALESCE(T.CODBARRA,'0') CODBARRA,
    T.DISC1, P.QUAN1 MINIMA, P.QUAN1 MAXIMA, COALESCE(T.TIPOPRO_TCE,'137') UNIDTCE,
    P.VAMED1+COALESCE(P.PERC_BDI,COALESCE(O.PERC_BDI,0)) UNITARIO, P.VATOMED1 TOTAL,
    COALESCE(O.TIPO_TCE,'00') TABELA_OBRA, '' DTOBRA, COALESCE(P.PERC_BDI,COALESCE(O.PERC_BDI,0)) PERC_BDI,
    COALESCE(C.DISCR8,'') INDCORRECAO
  FROM CADLIC C JOIN CADPROLIC P ON P.NUMLIC = C.NUMLIC JOIN CADEST T ON T.CADPRO = P.CADPRO
  JOIN CADLICITACAO L ON L.NUMLIC = C.NUMLIC LEFT JOIN CADOBRA O ON O.PROCLIC = L.PROCLIC
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.REGISTROPRECO,'N') = 'S'
  ORDER BY C.NUMLIC, P.ITEM, O.SEQUENCIAL)";

// Works are picked here by the OBRA flag, with NULL counting as 'N', while the obra() condition
// used by the field lists tests TIPOOBJETOTCE. SUBTIPO1 comes from TIPOOBJETO_TCE, a different
// column despite the likeness of the names. Only the third subtype has a default, '005', the code
// for which camposSubTipo() adds a description; the first two may come out NULL.
const char* const kSubtipo = R"(SELECT C.CODTCE, C.NUMERO, C.ANO,
    COALESCE(C.CONTROLE_ATA_ORGAO_CARONA,COALESCE(C.CONTROLE_ATA_RP, C.PROCESSO)) ATA,
    COALESCE(C.ANO_ORGAO_CARONA, C.PROCESSO_ANO) ANOATA, C.TIPOOBJETO_TCE SUBTIPO1, C.FORMAPARTICIPACAO SUBTIPO2,
    COALESCE(C.OBJETOLICTCE,'005') SUBTIPO3
  FROM CADLIC C
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.OBRA,'N') = 'S' AND COALESCE(C.REGISTROPRECO,'N')='S'
  ORDER BY C.NUMLIC)";

}  // namespace

// All five sections open with chaveAta(), so each query has to select CODTCE, NUMERO, ANO, ATA and
// ANOATA. The header then takes its remaining fields in the order of the mais() arguments, with
// the guarantee last. VEICULO has no alias of its own in kAta: the name is the second argument of
// the {veiculo:...} piece. The item section passes two quantities and a size of 21 for the total;
// as designated initialisers, these must follow the order in which FormaItem declares its members.
const DescritorArquivo& AtaRegistroPrecos() {
    // One condition for the five guarantee details. GarantiaArp itself stays outside it, so a
    // record without a guarantee still has its 'N', the value kAta gives for NULL as well.
    // InformacoesGarantia already carries a condition on CLAUGARANTIA; quando() joins the two, so
    // it needs GARANTIA 'S' and its own test to hold.
    const CondicaoLinha garantia = em("GARANTIA", {QStringLiteral("S")});

    // The queries are expanded and checked by consulta() while this object is built, on the first
    // call only; later calls return the same object. A std::logic_error thrown there leaves it
    // unbuilt, and the next call starts over.
    static const DescritorArquivo d{
        QStringLiteral("AtaRegistroPrecos.xml"),
        QStringLiteral("AtaRegistroPrecos_Schema"),
        {secao({QStringLiteral("AtaRegistroPrecos"),
                mais(chaveAta(),
                     {T("UrlArp", 1000, "URLATA"),
                      T("NumeroProcessoAdministrativo", 16, "PROCESSO"),
                      N("AnoProcessoAdministrativo", 4, "PROCESSO_ANO"),
                      N("TipoContratacao", 2, "TIPOOBJETOTCE"),
                      V("ValorTotalArp", 17, "VALOR")},
                     camposSignatarioContratante(),
                     {TipoIdentificacao("TipoIdentificacaoContratado", "CODTIP"),
                      N("NumeroIdentificacaoContratado", 14, "INSMF"),
                      T("NomeContratado", 200, "NOME"),
                      TipoIdentificacao("TipoIdentificacaoSignatarioContratado", "TIPOSOCIO"),
                      N("NumeroIdentificacaoSignatarioContratado", 14, "CPFSOCIO"),
                      D("DataAssinaturaArp", 10, "DTREAL"),
                      D("DataPublicacaoResumoArp", 10, "DTPUB"),
                      N("VeiculoPublicacaoArp", 2, "VEICULO").deInteiro(),
                      Tab("DescricaoVeiculoPublicacaoArp", 250, 1, "VEICULO").deInteiro(),
                      T("UrlPublicacaoArp", 1000, "URLPUBLICACAO"),
                      N("PrazoVigenciaArp", 4, "PRAZOEXEC"),
                      D("InicioVigenciaArp", 10, "INICIO"),
                      D("FimVigenciaArp", 10, "FIM"),
                      T("GarantiaArp", 1, "GARANTIA")},
                     quando(garantia,
                            {N("ModalidadeGarantiaArp", 2, "TIPOGARANTIA"),
                             V("PercentualGarantiaArp", 17, "PERCGARANTIA"),
                             V("ValorGarantiaArp", 17, "VALORGARANTIA"),
                             D("DataApresentacaoGarantia", 10, "DATAGARANTIA"),
                             T("InformacoesGarantia", 1000, "CLAUGARANTIA").se(quandoNaoVazio("CLAUGARANTIA"))}))},
               consulta(kAta)),
         secao({QStringLiteral("OrgaoGerenciadoAtaRegistroPrecos"),
                mais(chaveAta(), {T("UnidadeGestoraGerenciada", 11, "CODIGO_SAE")})},
               consulta(kOrgaoGerenciador))
             .foraEmpPubMista(),
         secao({QStringLiteral("LoteAtaRegistroPrecos"),
                mais(chaveAta(),
                     {T("CodigoLote", 5, "LOTE"),
                      T("DescricaoLote", 500, "DESCR"),
                      V("ValorTotalLote", 17, "VALOR"),
                      N("TipoInstrumentoContratacao", 2, "TIPO")},
                     camposPagamentoCriterio())},
               consulta(kLote)),
         secao({QStringLiteral("ItemAtaRegistroPrecos"),
                mais(chaveAta(),
                     {T("CodigoLote", 5, "LOTE")},
                     camposItem({.quantidades = {V("QuantidadeMinimaItem", 21, "MINIMA"),
                                                 V("QuantidadeMaximaItem", 21, "MAXIMA")},
                                 .tamanhoTotal = 21}),
                     camposObraItem())},
               consulta(kItem)),
         secao({QStringLiteral("SubTipoContratacaoAtaRegistroPrecos"), mais(chaveAta(), camposSubTipo())},
               consulta(kSubtipo))}};
    return d;
}

}  // namespace cidades::contratacao
