// "AdesaoAtaRegistroPrecos.xml": the accessions by which this body joined another body's price
// record, with their budget, lotes, items and the person responsible for the accession.
#include "export/contratacao/comum.h"

namespace cidades::contratacao {

namespace {

// The managing body's number is read as INSMFGERENCIADOR, the supplier's as INSMF. The supplier
// is an inner join: an accession without a contract has no header.
const char* const kAdesao = R"(SELECT L.CODTCE, L.CODTCE_CARONA_RP, L.NUMERO, L.ANO,
    COALESCE(L.CONTROLE_ATA_ORGAO_CARONA,COALESCE(L.CONTROLE_ATA_RP, L.PROCESSO)) ATA,
    COALESCE(L.ANO_ORGAO_CARONA, L.PROCESSO_ANO) ANOATA, L.PROCESSO, L.PROCESSO_ANO,
    COALESCE(L.ESPECIETCE,'') MODALIDADE, COALESCE(L.AUTORIZACAO_TCE,'') TIPOLICITACAO, L.PROCESSO PROCADESAO,
    L.PROCESSO_ANO ANOPROCADESAO, L.PROCESSO_DATA, L.NOME_ORGAO_CARONA_RP, FC.INSMF INSMFGERENCIADOR, 1 ESFERA,
    L.TIPOOBJETOTCE, COALESCE(FA.INSMF,F.INSMF) CPFGESTOR, COALESCE(FA.NOME,F.NOME) NOMEGESTOR,
    COALESCE(FA.CARGO,'') CARGOGESTOR, '06' NATUREZAGESTOR, F.CODTIP, F.INSMF, F.NOME,
    COALESCE(FA.CODTIP,F.CODTIP) TIPOSOCIO, COALESCE(FA.INSMF,F.INSMF) CPFSOCIO, COALESCE(FA.NOME,F.NOME) NOMESOCIO,
    E."ENDERECO", COALESCE(O.PUB_LINK,'') ARQUIVO, COALESCE({data:L.DT_ATA_ORGAO_CARONA}, {data:L.DTREAL}) DTREAL,
    L.DTPUB, {prazo:L,365,12} PRAZOEXEC,
    COALESCE({data:L.DT_ATA_ORGAO_CARONA}, {data:L.DTREAL}) INICIO,
    COALESCE({data:L.DT_ATA_ORGAO_CARONA}, {data:L.DTREAL})+365 FIM
  FROM CADLIC L JOIN CADLICITACAO D ON D.NUMLIC = L.NUMLIC JOIN TABEMPRESA E ON E.EMPRESA = L.EMPRESA
  LEFT JOIN DESFOR FC ON FC.CODIF = L.CODIF_ORGAO_CARONA LEFT JOIN CONTRATOS C ON D.NLICITACAO = C.NUMLIC
  LEFT JOIN CONTRATOS_RESPONSAVEL R ON R.NUMERO = C.CODIGO LEFT JOIN DESFOR FR ON FR.CODIF = R.CODIF
  JOIN DESFOR F ON F.CODIF = C.CODIF LEFT JOIN DESFOR_ADMIN A ON A.CODIF = F.CODIF
  LEFT JOIN DESFOR FA ON FA.CODIF = A.CODIF_ADMIN LEFT JOIN CONTRATOS_PUBLICACOES P ON P.CONTRATO = C.CODIGO
  LEFT JOIN CADOBRA O ON O.PROCLIC = D.PROCLIC
  WHERE {entre:L.DTREAL,:INI,:FIM} AND COALESCE(L.REGISTROPRECO,'N') = 'S' AND COALESCE(L.CARONA,'N') = 'S'
  ORDER BY L.NUMLIC, C.CODIGO, R.TIPO, R.CODIF, {ordem:R.DATAINI}, A.CODIF_ADMIN, {ordem:P.DTPUB}, P.TIPO, P.VEICPUB, O.SEQUENCIAL)";

// Two sources of the same budget rows: the first branch sums CADPRO_FICHA_PREVISTA, the second
// sums ICADORC_FIC, reached through the joins that consulta() puts in for @fichasPesquisa@. Those
// joins already use O for CADORC, so the second branch reads the organ from T where the first
// reads it from O. UNION drops a row that is equal in both branches, sum included; the same key
// with different sums stays as two rows. GROUP BY lists the 19 columns before VALOR by position,
// so a new column must be added to both branches and the numbers shifted.
const char* const kOrcamento = ANO_DOTACAO R"(SELECT C.CODTCE, C.NUMERO, C.ANO,
    COALESCE(C.CONTROLE_ATA_ORGAO_CARONA,COALESCE(C.CONTROLE_ATA_RP, C.PROCESSO)) ATA,
    COALESCE(C.ANO_ORGAO_CARONA, C.PROCESSO_ANO) ANOATA, {orgao:O} ORGAO,
    {unidade:U} UNIDADE, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.CATEGORIA, D.GRUPO,
    D.MODALIDADE, D.ELEMENTO, D.VINGRUPO, ANO.MEXER ANODOTACAO,
    IIF(D.FONGRUPO='02','S','N') CONVENIO, '' NOMECONV, SUM(P.VALOR) VALOR
  FROM ANO CROSS JOIN CADLIC C JOIN CADPRO_FICHA_PREVISTA P ON P.NUMLIC = C.NUMLIC JOIN DESDIS D ON D.FICHA = P.FICHA
  JOIN TABORGAO O ON O.PODER = D.PODER AND O.ORGAO = D.ORGAO
  JOIN TABUNIDADE U ON U.PODER = D.PODER AND U.ORGAO = D.ORGAO AND U.UNIDADE = D.UNIDADE
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.REGISTROPRECO,'N')='S' AND COALESCE(C.CARONA,'N')='S'
  GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19
  UNION
  SELECT C.CODTCE, C.NUMERO, C.ANO, COALESCE(C.CONTROLE_ATA_ORGAO_CARONA,COALESCE(C.CONTROLE_ATA_RP, C.PROCESSO)) ATA,
    COALESCE(C.ANO_ORGAO_CARONA, C.PROCESSO_ANO) ANOATA, {orgao:T} ORGAO,
    {unidade:U} UNIDADE, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.CATEGORIA, D.GRUPO,
    D.MODALIDADE, D.ELEMENTO, D.VINGRUPO, ANO.MEXER ANODOTACAO,
    IIF(D.FONGRUPO='02','S','N') CONVENIO, '' NOMECONV, SUM(F.VALOR) VALOR
  FROM ANO CROSS JOIN CADLIC C @fichasPesquisa@
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.REGISTROPRECO,'N') = 'S' AND COALESCE(C.CARONA,'N')='S'
  GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19
  ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20)";

// The left join keeps a process that has no lote rows: the sum then finds nothing, gives NULL, and
// the process's own VALOR takes its place, so a process worth 5000 yields one row of 5000. A lote
// without priced items falls back to the same VALOR. Several contracts of one process repeat its
// lotes, once per contract, in CODIGO order. The defaults '08' and '05' matter to
// camposPagamentoCriterio(), whose conditions test these very codes to choose the elements.
const char* const kLote = R"(SELECT C.CODTCE, C.NUMERO, C.ANO,
    COALESCE(C.CONTROLE_ATA_ORGAO_CARONA,COALESCE(C.CONTROLE_ATA_RP, C.PROCESSO)) ATA,
    COALESCE(C.ANO_ORGAO_CARONA, C.PROCESSO_ANO) ANOATA, {lote:L} LOTE, COALESCE(L.DESCR,'LOTE') DESCR,
    COALESCE((SELECT SUM(P.VATOMED1) FROM CADPROLIC P WHERE P.NUMLIC = L.NUMLIC AND P.LOTELIC = L.LOTELIC),C.VALOR) VALOR,
    '06' TIPO, COALESCE(T.TIPOPRAZO_TCE, '08') TIPOFORPAG, COALESCE(T.INSTRUMENTO,'05') CRITERIO,
    COALESCE(T.ASSUNTO,'05') FORNECIMENTO
  FROM CADLIC C JOIN CADLICITACAO D ON D.NUMLIC = C.NUMLIC LEFT JOIN CADLOTELIC L ON L.NUMLIC = C.NUMLIC
  LEFT JOIN CONTRATOS T ON T.NUMLIC = D.NLICITACAO
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.REGISTROPRECO,'N')='S' AND COALESCE(C.CARONA,'N')='S'
  ORDER BY C.NUMLIC, L.LOTELIC, T.CODIGO)";

// An item needs its CADEST row to appear, while CADOBRA is optional; a process with two works
// gives each item twice, ordered by SEQUENCIAL. PERC_BDI is the item's own, else the work's, else
// 0. TIPOOBJETOTCE is not written by the item section, but the conditions of camposObraItem() read
// it, so it has to stay in the list. The defaults steer conditions as well: CODBARRA '0' leaves
// out the global number, UNIDTCE '137' asks for the unit's description, and TABELA_OBRA '00' means
// no reference table.
const char* const kItem = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, C.TIPOOBJETOTCE,
    COALESCE(C.CONTROLE_ATA_ORGAO_CARONA,COALESCE(C.CONTROLE_ATA_RP, C.PROCESSO)) ATA,
    COALESCE(C.ANO_ORGAO_CARONA, C.PROCESSO_ANO) ANOATA, {lote:P} LOTE, P.ITEM, COALESCE(T.CODBARRA,'0') CODBARRA,
    T.DISC1, P.QUAN1, COALESCE(T.TIPOPRO_TCE,'137') UNIDTCE,
    P.VAMED1+COALESCE(P.PERC_BDI,COALESCE(O.PERC_BDI,0)) UNITARIO, P.VATOMED1 TOTAL,
    COALESCE(O.TIPO_TCE,'00') TABELA_OBRA, '' DTOBRA, COALESCE(P.PERC_BDI,COALESCE(O.PERC_BDI,0)) PERC_BDI,
    COALESCE(C.DISCR8,'') INDCORRECAO
  FROM CADLIC C JOIN CADPROLIC P ON P.NUMLIC = C.NUMLIC JOIN CADEST T ON T.CADPRO = P.CADPRO
  JOIN CADLICITACAO L ON L.NUMLIC = C.NUMLIC LEFT JOIN CADOBRA O ON O.PROCLIC = L.PROCLIC
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.REGISTROPRECO,'N') = 'S' AND COALESCE(C.CARONA,'N') = 'S'
  ORDER BY C.NUMLIC, P.ITEM, O.SEQUENCIAL)";

// The person responsible is the committee member whose CARGO is exactly 'Presidente'; a process
// without such a member gives no row. DISTINCT folds members repeated with the same name and CPF,
// and the order then goes by position over the nine selected columns, which fixes the order of the
// rows completely. The constant '32' is the act code that this section also passes to comAtos(),
// so the two must change together.
const char* const kMatriz = R"(SELECT DISTINCT C.CODTCE, C.NUMERO, C.ANO,
    COALESCE(C.CONTROLE_ATA_ORGAO_CARONA,COALESCE(C.CONTROLE_ATA_RP, C.PROCESSO)) ATA,
    COALESCE(C.ANO_ORGAO_CARONA, C.PROCESSO_ANO) ANOATA, '32' ATO, C.DATAE, L.NOME, L.CPF
  FROM CADLIC C JOIN LICITCOMISS L ON L.NUMLIC = C.NUMLIC JOIN COMISSAO O ON O.CODCOMISS = L.CODCOMISS
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.REGISTROPRECO,'N') = 'S' AND COALESCE(C.CARONA,'N') = 'S'
    AND L.CARGO = 'Presidente'
  ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9)";

// Key fields that open the four sections below the header, so their queries must all give CODTCE,
// NUMERO, ANO, ATA and ANOATA. chaveAta() reads the same columns but names the notice elements
// NumeroEdital and AnoEdital, without the Arp ending, so it cannot take the place of this list.
// The header spells its key out because IdentificacaoContratacaoArp comes between these fields.
std::vector<Campo> chave() {
    return {campoSeq(), T("IdentificacaoContratacao", 24, "CODTCE"), T("NumeroEditalArp", 16, "NUMERO"),
            N("AnoEditalArp", 4, "ANO"), T("NumeroArp", 16, "ATA"), N("AnoArp", 4, "ANOATA")};
}

}  // namespace

// Each section pairs a list of fields with the query that feeds it, and a field finds its value by
// column name: an alias changed in a query has to change here too. Both the fields and the
// sections stand in the order given. In the header, NATUREZAGESTOR is the constant '06' of
// kAdesao, so the condition on its description holds for every row, whereas the geographic file
// name depends on obra(), that is, on TIPOOBJETOTCE being '04'. The item section passes a single
// quantity to camposItem(), which places it between the item's description and its unit.
const DescritorArquivo& AdesaoAtaRegistroPrecos() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The consulta() calls run at that moment: a macro without a value throws std::logic_error out
    // of this function, and since the object was then not built, the next call tries again.
    static const DescritorArquivo d{
        QStringLiteral("AdesaoAtaRegistroPrecos.xml"),
        QStringLiteral("AdesaoAtaRegistroPrecos_Schema"),
        {secao({QStringLiteral("AdesaoAtaRegistroPrecos"),
                {campoSeq(),
                 T("IdentificacaoContratacao", 24, "CODTCE"),
                 T("IdentificacaoContratacaoArp", 24, "CODTCE_CARONA_RP"),
                 T("NumeroEditalArp", 16, "NUMERO"),
                 N("AnoEditalArp", 4, "ANO"),
                 T("NumeroArp", 16, "ATA"),
                 N("AnoArp", 4, "ANOATA"),
                 T("NumeroProcessoAdministrativoArp", 16, "PROCESSO"),
                 N("AnoProcessoAdministrativoArp", 4, "PROCESSO_ANO"),
                 N("ModalidadeLicitacao", 2, "MODALIDADE"),
                 N("TipoLicitacao", 2, "TIPOLICITACAO"),
                 T("NumeroProcessoAdministrativoAdesao", 16, "PROCADESAO"),
                 N("AnoProcessoAdministrativoAdesao", 4, "ANOPROCADESAO"),
                 D("DataAutuacaoProcessoAdministrativoAdesao", 10, "PROCESSO_DATA"),
                 T("OrgaoGerenciadorArp", 250, "NOME_ORGAO_CARONA_RP"),
                 N("IdentificacaoOrgaoGerenciadorArp", 14, "INSMFGERENCIADOR"),
                 N("EsferaOrgaoGerenciadorArp", 1, "ESFERA"),
                 N("TipoContratacao", 2, "TIPOOBJETOTCE"),
                 N("CpfSignatarioConcessaoAdesao", 11, "CPFGESTOR"),
                 T("NomeSignatarioConcessaoAdesao", 200, "NOMEGESTOR"),
                 T("CargoSignatarioConcessaoAdesao", 250, "CARGOGESTOR"),
                 N("NaturezaCargoSignatarioConcessaoAdesao", 2, "NATUREZAGESTOR"),
                 Tab("DescricaoNaturezaCargoSignatarioConcessaoAdesao", 250, 19, "NATUREZAGESTOR")
                     .se(em("NATUREZAGESTOR", {QStringLiteral("06")})),
                 TipoIdentificacao("TipoIdentificacaoContratadoArp", "CODTIP"),
                 N("NumeroIdentificacaoContratadoArp", 14, "INSMF"),
                 T("NomeContratadoArp", 200, "NOME"),
                 TipoIdentificacao("TipoIdentificacaoSignatarioContratado", "TIPOSOCIO"),
                 N("NumeroIdentificacaoSignatarioContratado", 14, "CPFSOCIO"),
                 T("NomeSignatarioContratadoArp", 200, "NOMESOCIO"),
                 T("DescricaoLocalExecucaoFornecimento", 1000, "ENDERECO"),
                 T("NomeArquivoDadosGeograficosLocalExecucaoFornecimento", 30, "ARQUIVO").se(obra()),
                 D("DataAssinaturaArp", 10, "DTREAL"),
                 D("DataPublicacaoResumoArp", 10, "DTPUB"),
                 T("PrazoVigenciaArp", 4, "PRAZOEXEC"),
                 D("InicioVigenciaArp", 10, "INICIO"),
                 D("FimVigenciaArp", 10, "FIM")}},
               consulta(kAdesao)),
         secao({QStringLiteral("OrcamentoAdesaoAtaRegistroPrecos"), mais(chave(), camposOrcamento())},
               consulta(kOrcamento))
             .foraEmpPubMista(),
         secao({QStringLiteral("LoteAdesaoAtaRegistroPrecos"),
                mais(chave(),
                     {T("CodigoLote", 5, "LOTE"),
                      T("DescricaoLote", 500, "DESCR"),
                      V("ValorTotalLoteAderido", 17, "VALOR"),
                      N("TipoInstrumentoContratacao", 2, "TIPO")},
                     camposPagamentoCriterio())},
               consulta(kLote)),
         secao({QStringLiteral("ItemAdesaoAtaRegistroPrecos"),
                mais(chave(),
                     {T("CodigoLote", 5, "LOTE")},
                     camposItem({.quantidades = {V("QuantidadeItemAderido", 21, "QUAN1")}}),
                     camposObraItem())},
               consulta(kItem)),
         secao({QStringLiteral("MatrizResponsaveisAdesaoAtaRegistroPrecos"),
                mais(chave(), camposResponsavelAto("DATAE"))},
               consulta(kMatriz))
             .comAtos({QStringLiteral("32")})}};
    return d;
}

}  // namespace cidades::contratacao
