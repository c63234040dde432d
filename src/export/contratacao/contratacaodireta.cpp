// "ContratacaoDireta.xml" of the contracting remittance: the direct contractings of the month
// (modalities 1, 5, 11 and 12) with their budget, lotes, items, price surveys, ratified
// proposals, responsibility matrix, works subtypes and linked assets. A modality kept with a
// fraction cannot say whether the procurement is direct: its records are written, the error on
// the contracting's nature, rather than left out.
#include "export/contratacao/comum.h"

namespace cidades::contratacao {

namespace {

// Describes the direct contracting file: ten queries feed ten sections, and an eleventh, the
// schedule, is reserved without a query. Every query filters on DATAE between :INI and :FIM and on
// @modalidadeDireta@, and selects CODTCE, so the sections cover the same procurements and
// chaveContratacao() can tie their records together. consulta() fills the "@nome@" macros when the
// description is built, while the pieces in braces stay in the text until the run. Elements find
// their values by column alias, and so do the conditions that decide whether an element is
// written.
const char* const kContratacao = R"(SELECT C.CODTCE, C.PROCESSO, C.PROCESSO_ANO, C.PROCESSO_DATA, C.DISCR,
    C.JUSTIFCONTRATACAOTCE, COALESCE(C.JUSTIF_CONTRATACAO_TCEMG,'') PARECER, 'N' ANTERIOR, '' IDANTERIOR,
    C.NATUREZATCE, C.TIPOOBJETOTCE, C.VALOR, COALESCE(C.PRAZOEX,0) PRAZOEX, COALESCE(C.PRAZOEXTP,'D') PRAZOEXTP,
    C.DTREAL, COALESCE(C.EXECUCAO_OBRA,'01') REGIMEEXE, COALESCE(O.QUANT,0) DIMOBRA,
    COALESCE(C.ESPECIETCE_NRO,1) TIPOPROJETO, IIF(COALESCE(C.ESPECIETCE_NRO,1) IN (1,2,3),'S','N') RESPONSAVEL,
    {fracao:C.ESPECIETCE_NRO} ESPECIEFRACAO, {fracao:C.CODMOD} CODMODFRACAO
  FROM CADLIC C JOIN CADLICITACAO L ON L.NUMLIC = C.NUMLIC LEFT JOIN CADOBRA O ON O.PROCLIC = L.PROCLIC
  WHERE {entre:C.DATAE,:INI,:FIM} AND @modalidadeDireta@
  ORDER BY C.NUMLIC, O.SEQUENCIAL)";

// Planned budget sheets of the process and the sheets of its price surveys.
const char* const kOrcamento = ANO_DOTACAO R"(SELECT C.CODTCE, {orgao:O} ORGAO, {unidade:U} UNIDADE,
    D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.CATEGORIA, D.GRUPO, D.MODALIDADE, D.ELEMENTO, D.VINGRUPO,
    ANO.MEXER ANODOTACAO, IIF(D.FONGRUPO='02','S','N') CONVENIO,
    '' NOMECONV, SUM(P.VALOR) VALOR
  FROM ANO CROSS JOIN CADLIC C JOIN CADPRO_FICHA_PREVISTA P ON P.NUMLIC = C.NUMLIC JOIN DESDIS D ON D.FICHA = P.FICHA
  JOIN TABORGAO O ON O.PODER = D.PODER AND O.ORGAO = D.ORGAO
  JOIN TABUNIDADE U ON U.PODER = D.PODER AND U.ORGAO = D.ORGAO AND U.UNIDADE = D.UNIDADE
  WHERE {entre:C.DATAE,:INI,:FIM} AND @modalidadeDireta@
  GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15
  UNION
  SELECT C.CODTCE, {orgao:T} ORGAO, {unidade:U} UNIDADE,
    D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.CATEGORIA, D.GRUPO, D.MODALIDADE, D.ELEMENTO, D.VINGRUPO,
    ANO.MEXER ANODOTACAO, IIF(D.FONGRUPO='02','S','N') CONVENIO,
    '' NOMECONV, SUM(F.VALOR) VALOR
  FROM ANO CROSS JOIN CADLIC C @fichasPesquisa@
  WHERE {entre:C.DATAE,:INI,:FIM} AND @modalidadeDireta@
  GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15
  ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)";

// A process without lotes gives lote 1 with the process's value.
const char* const kLote = R"(SELECT C.CODTCE, C.TIPOOBJETOTCE, {lote:L} LOTE, COALESCE(L.DESCR,'LOTE') DESCR,
    COALESCE((SELECT SUM(P.VATOMED1) FROM CADPROLIC P WHERE P.NUMLIC = L.NUMLIC AND P.LOTELIC = L.LOTELIC),C.VALOR) VALOR,
    COALESCE(C.TRIBUTOS_TCE,'05') MODOEXEC, IIF(COALESCE(C.REGISTROPRECO,'N')='S','06','01') TIPO,
    COALESCE(C.MICROEMPRESA+1,1) BENEFICIOS, E.ENDERECO LOCALEXEC,
    {prazo:C,0,0} PRAZOEXEC,
    IIF(COALESCE(C.OBRA,'N')='S',2,3) BEMVINCULADOR
  FROM CADLIC C LEFT JOIN CADLOTELIC L ON L.NUMLIC = C.NUMLIC JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA
  WHERE {entre:C.DATAE,:INI,:FIM} AND @modalidadeDireta@
  ORDER BY C.NUMLIC, L.LOTELIC)";

// Stages are fixed here: ETAPA is 0 and DESCETAPA empty, and their elements are written only for
// works. TOTAL is VATOMED1, the column kLote adds up for the value of a lote, so the two queries
// should keep reading the same one. A missing TIPOPRO_TCE becomes '137', for which camposItem()
// adds the table text. The join to CADEST is an inner one: an item whose CADPRO is not there gives
// no record.
const char* const kItem = R"(SELECT C.CODTCE, C.TIPOOBJETOTCE, {lote:P} LOTE, 0 ETAPA, '' DESCETAPA, 0 SUBETAPA,
    '' DESCSUB, P.ITEM, COALESCE(T.CODBARRA,'0') CODBARRA, T.DISC1, P.QUAN1, COALESCE(T.TIPOPRO_TCE,'137') UNIDTCE,
    P.VAMED1+COALESCE(P.PERC_BDI,0) UNITARIO, P.VATOMED1 TOTAL, COALESCE(P.PERC_BDI,0) PERC_BDI,
    COALESCE(C.DISCR8,'') INDCORRECAO
  FROM CADLIC C JOIN CADPROLIC P ON P.NUMLIC = C.NUMLIC JOIN CADEST T ON T.CADPRO = P.CADPRO
  WHERE {entre:C.DATAE,:INI,:FIM} AND @modalidadeDireta@
  ORDER BY C.NUMLIC, P.ITEM)";

// CADORC is joined by process alone, so each item is paired with each price survey of its process:
// 3 items and 2 surveys give 6 rows, and more if the process has several works in CADOBRA.
// FONTEPES is '05' only when the survey has REGISTROPRECO 'S'; a null fails the comparison and
// gives '01'.
const char* const kPesquisa = R"(SELECT C.CODTCE, {lote:P} LOTE, P.ITEM,
    IIF(O.REGISTROPRECO='S','05','01') FONTEPES, COALESCE(OB.TIPO_TCE,'00') TABOBRA, {data:O.DTORC} DATAORC,
    'S' MEEPP
  FROM CADLIC C JOIN CADPROLIC P ON P.NUMLIC = C.NUMLIC JOIN CADORC O ON O.NUMLIC = P.NUMLIC
  JOIN CADLICITACAO L ON L.NUMLIC = C.NUMLIC LEFT JOIN CADOBRA OB ON OB.PROCLIC = L.PROCLIC
  WHERE {entre:C.DATAE,:INI,:FIM} AND @modalidadeDireta@
  ORDER BY C.NUMLIC, P.ITEM, O.ID_CADORC, OB.SEQUENCIAL)";

// Suppliers hang from the survey, not from an item, so each is repeated for every item of the
// process: a survey with 2 suppliers in a process of 3 items gives 6 rows. The name is the one
// kept with the survey (FCADORC), while the identification number comes from the supplier's own
// row in DESFOR.
const char* const kFornecedorPesquisa = R"(SELECT C.CODTCE, {lote:P} LOTE, P.ITEM, F.NOME, T.INSMF
  FROM CADLIC C JOIN CADPROLIC P ON P.NUMLIC = C.NUMLIC JOIN CADORC O ON O.NUMLIC = P.NUMLIC
  JOIN FCADORC F ON F.ID_CADORC = O.ID_CADORC JOIN DESFOR T ON T.CODIF = F.CODIF
  WHERE {entre:C.DATAE,:INI,:FIM} AND @modalidadeDireta@
  ORDER BY C.NUMLIC, O.ID_CADORC, F.CODIF, P.ITEM)";

// The publication of the result is the first edital publication of the process.
const char* const kProposta = R"(SELECT C.CODTCE, C.PARECER, {lote:P} LOTE, F.CODTIP, F.INSMF, F.NOME,
    COALESCE({data:C.DTHOM},{data:C.DTENC}) DATA,
    @publicacaoEdital@,
    COALESCE((SELECT FIRST 1 {data:PU.DTPUB} {publicacaoDoEdital:PU,C}),
             COALESCE({data:C.DTHOM},{data:C.DTENC})) DTPUBL
  FROM CADLIC C JOIN CADPRO_PROPOSTA P ON P.NUMLIC = C.NUMLIC JOIN DESFOR F ON F.CODIF = P.CODIF
  WHERE {entre:C.DATAE,:INI,:FIM} AND @modalidadeDireta@ AND P.SUBEM = 1
  ORDER BY C.NUMLIC, P.SESSAO, P.ITEMP, P.CODIF)";

// DISTINCT is needed because the joins to COMISSAO and CADOBRA can repeat the same person; works
// that differ in ART_RRT_NUM still give separate rows. The order goes by position over the nine
// selected columns, so a column added or removed shifts those numbers. A null ESPECIETCE_NRO
// counts as 1 and gives RESPONSAVEL 'S'; kind 4 gives 'N', and the technical responsibility is
// then left out even in the acts "09" and "11".
const char* const kMatriz = R"(SELECT DISTINCT C.CODTCE, C.DATAE, L.NOME, L.CPF,
    IIF(COALESCE(C.ESPECIETCE_NRO,1) IN (1,2,3),'S','N') RESPONSAVEL, 1 TIPOART, COALESCE({codigo:OB.ART_RRT_NUM},'') NUMRESP,
    '' URLTECNICA, {fracao:C.ESPECIETCE_NRO} ESPECIEFRACAO
  FROM CADLIC C JOIN LICITCOMISS L ON L.NUMLIC = C.NUMLIC JOIN COMISSAO O ON O.CODCOMISS = L.CODCOMISS
  JOIN CADLICITACAO D ON D.NUMLIC = C.NUMLIC LEFT JOIN CADOBRA OB ON OB.PROCLIC = D.PROCLIC
  WHERE {entre:C.DATAE,:INI,:FIM} AND @modalidadeDireta@ AND L.CARGO = 'Presidente'
  ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9)";

// Works are picked here by OBRA 'S', as in kBemVinculador, whereas obra() tests TIPOOBJETOTCE
// "04"; the two columns are read independently, so changing one test does not change the other. A
// null OBJETOLICTCE becomes '005', the subtype for which camposSubTipo() writes a text.
const char* const kSubTipo = R"(SELECT C.CODTCE, C.TIPOOBJETO_TCE SUBTIPO1, C.FORMAPARTICIPACAO SUBTIPO2,
    COALESCE(C.OBJETOLICTCE,'005') SUBTIPO3
  FROM CADLIC C WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.OBRA,'N') = 'S' AND @modalidadeDireta@
  ORDER BY C.NUMLIC)";

// Works belong to the process and not to a lote, so each lote is paired with each work: 2 lotes
// and 3 works give 6 records. The left join keeps a process without lotes, but one without a row
// in CADOBRA gives nothing. NumeroBemVinculador() needs both CODBEM and SEQUENCIAL.
const char* const kBemVinculador = R"(SELECT C.CODTCE, {lote:L} LOTE, O.CODBEM, O.SEQUENCIAL
  FROM CADLIC C LEFT JOIN CADLOTELIC L ON L.NUMLIC = C.NUMLIC JOIN CADLICITACAO D ON D.NUMLIC = C.NUMLIC
  JOIN CADOBRA O ON O.PROCLIC = D.PROCLIC
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.OBRA,'N') = 'S' AND @modalidadeDireta@
  ORDER BY C.NUMLIC, L.LOTELIC, O.SEQUENCIAL)";

// The legal bases under which the result is not published.
QStringList basesSemPublicacao() {
    QStringList r{QStringLiteral("16"), QStringLiteral("17")};
    // Both ends are included, which adds 27 codes to the two above, 29 in all. They are compared
    // as text; having two digits each, they need no leading zero.
    for (int n = 61; n <= 87; ++n) r << QString::number(n);
    return r;
}

}  // namespace

// Sections stand in the order in which they are listed. A condition can only test a column that
// its own section's query selects: kLote and kItem carry TIPOOBJETOTCE for obra() and for the
// place of execution, although no element there writes it. Dropping such a column because it seems
// unwritten would break the condition.
const DescritorArquivo& ContratacaoDireta() {
    const auto S = QStringLiteral("S");
    // Governs the four publication elements of the ratified proposal and is tested on the rows of
    // kProposta, which selects PARECER for it. With "61" the record ends at the declaration date;
    // with "15" the vehicle, its name, the URL and the publication date follow.
    const CondicaoLinha publicado = fora("PARECER", basesSemPublicacao());

    // Initialised once, on the first call; if consulta() throws for a macro without a value, the
    // object stays unbuilt and the next call tries again. In the first section the contracting
    // type decides what is written: "01" gives RegimeExecucao alone, "04" gives it with
    // DimensaoObraOuServico, "02" gives neither. ANTERIOR is the constant 'N', so
    // IdentificacaoContratacaoAnterior is left out. The matrix query serves the fourteen act codes
    // given to comAtos(), the code coming from the pass and not from a column.
    static const DescritorArquivo d{
        QStringLiteral("ContratacaoDireta.xml"),
        QStringLiteral("ContratacaoDireta_Schema"),
        {secao({QStringLiteral("ContratacaoDireta"),
           mais(chaveContratacao(), camposProcesso(), {
            N("BaseLegalContratacao", 2, "PARECER"),
            T("ObjetoContratadoAnteriormente", 1, "ANTERIOR"),
            T("IdentificacaoContratacaoAnterior", 24, "IDANTERIOR").se(em("ANTERIOR", {S})),
            N("NaturezaContratacaoDireta", 2, "NATUREZATCE").deInteiro("CODMODFRACAO"),
            N("TipoContratacao", 2, "TIPOOBJETOTCE"),
            V("ValorTotalContratacao", 17, "VALOR"),
            T("PrazoVigenciaContratacao", 4, "PRAZOEX"),
            anoPrevisaoFinalizacao(),
            N("RegimeExecucao", 2, "REGIMEEXE").se(em("TIPOOBJETOTCE", {QStringLiteral("01"), QStringLiteral("04")})),
            V("DimensaoObraOuServico", 17, "DIMOBRA").se(obra()),
            N("TipoProjeto", 1, "TIPOPROJETO"),
            T("ResponsavelProjeto", 1, "RESPONSAVEL").deInteiro("ESPECIEFRACAO")})},
          consulta(kContratacao)),
         secao({QStringLiteral("OrcamentoContratacaoDireta"), mais(chaveContratacao(), camposOrcamento({.anoDotacao = true}))},
          consulta(kOrcamento))
             .foraEmpPubMista(),
         secao({QStringLiteral("LoteContratacaoDireta"),
           mais(chaveContratacao(), {
            T("CodigoLote", 5, "LOTE"),
            T("DescricaoLote", 500, "DESCR"),
            V("ValorTotalLote", 17, "VALOR"),
            N("ModoExecucaoFornecimento", 2, "MODOEXEC"),
            Tab("DescricaoModoExecucaoFornecimento", 250, 8, "MODOEXEC").se(em("MODOEXEC", {QStringLiteral("05")})),
            N("TipoInstrumentoContratacao", 2, "TIPO"),
            N("BeneficiosLeiComplementar", 1, "BENEFICIOS"),
            T("DescricaoLocalExecucaoFornecimento", 1000, "LOCALEXEC").se(fora("TIPOOBJETOTCE", {QStringLiteral("04")})),
            T("PrazoExecucaoLote", 5, "PRAZOEXEC"),
            N("Bemvinculadoridentificavel", 1, "BEMVINCULADOR").se(obra())})},
          consulta(kLote)),
         // No schedule is stored.
         secaoReservada({QStringLiteral("CronogramaExecucaoLoteContratacaoDireta"),
           mais(chaveContratacao(), {T("CodigoLote", 5, "LOTE"), T("CodigoEtapa", 5, "ETAPA"), T("PeriodicidadeEvento", 50, "EVENTO"),
                          T("IdentificacaoPeriodoEvento", 50, "PERIODO"), V("Valor", 17, "VALOR")})}),
         secao({QStringLiteral("ItemContratacaoDireta"),
           mais(chaveContratacao(), {
            T("CodigoLote", 5, "LOTE"),
            T("CodigoEtapa", 5, "ETAPA").se(obra()),
            T("DescricaoEtapa", 250, "DESCETAPA").se(obra())},
           camposItem({.quantidades = {V("QuantidadeItem", 21, "QUAN1")}}),
           camposBdiCorrecao())},
          consulta(kItem)),
         secao({QStringLiteral("PesquisaMercadoItemContratacaoDireta"),
           mais(chaveContratacao(), {T("CodigoLote", 5, "LOTE"), T("CodigoItem", 6, "ITEM")}, camposPesquisaMercado(),
                {T("PesquisaMeEpp", 1, "MEEPP")})},
          consulta(kPesquisa)),
         secao({QStringLiteral("FornecedorPesquisaContratacaoDireta"),
           mais(chaveContratacao(), {T("CodigoLote", 5, "LOTE"), T("CodigoItem", 6, "ITEM"),
                          T("NomeFornecedorPrestador", 200, "NOME"), N("CnpjCpfFornecedorPrestador", 14, "INSMF")})},
          consulta(kFornecedorPesquisa)),
         secao({QStringLiteral("PropostaRatificadaContratacaoDireta"),
           mais(chaveContratacao(), {
            T("CodigoLote", 5, "LOTE"),
            TipoIdentificacao("TipoIdentificacaoProponenteVencedor", "CODTIP"),
            N("NumeroIdentificacaoProponenteVencedor", 14, "INSMF"),
            T("NomeProponenteVencedor", 200, "NOME"),
            D("DataDeclaracaoPropostaVencedora", 10, "DATA")},
           quando(publicado, {
            N("VeiculoDivulgacaoResultado", 2, "TIPOPUBL"),
            T("DescricaoVeiculoDivulgacaoResultado", 250, "NOMPUBL"),
            T("UrlDivulgacaoResultado", 1000, "URLPUBLICACAO"),
            D("DataPublicacaoResultado", 10, "DTPUBL")}))},
          consulta(kProposta)),
         secao({QStringLiteral("MatrizResponsaveisContratacaoDireta"),
           mais(chaveContratacao(), camposResponsavelAto("DATAE"), camposResponsabilidadeTecnica())},
          consulta(kMatriz))
             .comAtos({QStringLiteral("01"), QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"),
                       QStringLiteral("08"), QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("11"),
                       QStringLiteral("12"), QStringLiteral("17"), QStringLiteral("18"), QStringLiteral("19"),
                       QStringLiteral("20"), QStringLiteral("30")}),
         secao({QStringLiteral("SubTipoContratacaoDireta"), mais(chaveContratacao(), camposSubTipo())}, consulta(kSubTipo)),
         secao({QStringLiteral("BemVinculadorContratacaoDireta"),
           mais(chaveContratacao(), {T("CodigoLote", 5, "LOTE"), NumeroBemVinculador()})},
          consulta(kBemVinculador))}};
    return d;
}

}  // namespace cidades::contratacao
