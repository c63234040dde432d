// "EditalLicitacao.xml": the procurements whose notice was published in the month, with
// their budget allocations, lotes, items, price research, responsibility matrix and works.
#include "export/contratacao/comum.h"

namespace cidades::contratacao {

namespace {

// CADOBRA is left-joined through the process, so a procurement with two works gives two rows that
// differ in DIMOBRA, and one without works gives a single row with 0. PRECOMAXIMO adds up the
// items' VATOMAX and is 0 when there are none. A null ESPECIETCE_NRO counts as 1, giving
// RESPONSAVEL 'S'; a 4 gives 'N'. Several aliases differ from their source column, for example
// AMOSTRAS_TCE feeds NATCONTINUA and GERA_CONTRATO_TCE feeds ESTUDOTEC, so trace a field by its
// alias. ADESAO and ADESAOEDITAL share one column.
const char* const kContratacao = R"(SELECT IIF(E.TIPO IN (7,9),'S','N') PUBMISTA, C.CODTCE, C.NUMERO, C.ANO, C.NATUREZATCE,
    C.TIPOOBJETOTCE, C.ESPECIETCE, C.AUTORIZACAO_TCE, '' URLEDITAL, C.DATAE,
    @publicacaoEditalExtenso@, C.DTREAL, C.HORREAL, C."LOCAL", IIF(C.DTRETIF IS NULL,'N','S') RETIFICADO, '' JUSRETIFICADO,
    C.PROCESSO, C.PROCESSO_ANO, C.PROCESSO_DATA, C.DISCR, C.JUSTIFCONTRATACAOTCE, 'N' REMANSCENTE, '' IDREMANESCENTE,
    C.VALOR, 0 VALORMIN, (SELECT COALESCE(SUM(I.VATOMAX),0) FROM CADPROLIC I WHERE I.NUMLIC = C.NUMLIC) PRECOMAXIMO,
    50 PESOTECNICA, 50 PESOPRECO, 'N' PREQUALIFICACAO, '' PROCESSOPRE, 0 ANOPROCESSOPRE, '' BASEPRE,
    COALESCE(C.LEI_INVERTFASESTCE,'N') INVERTEFASE, '' BASEINVERSAO, COALESCE(C.PRAZOEX,0) PRAZOEX,
    COALESCE(C.PRAZOEXTP,'D') PRAZOEXTP, COALESCE(C.EXECUCAO_OBRA,'01') REGIMEEXE, COALESCE(C.AMOSTRAS_TCE,'N') NATCONTINUA,
    COALESCE(C.POSSUI_PARTICIPANTES_TCE,'N') CONSORCIO, 0 LIMCONSORCIO, COALESCE(C.PERMITE_SUBCONTRATACAOTCE,'N') SUBCONTRATA,
    COALESCE(C.EXISTEPREVISAOADESAO,'N') ADESAO, COALESCE(C.QTDEMAXADESOES,0) LIMADESAO,
    COALESCE(C.EXISTEPREVISAOADESAO,'N') ADESAOEDITAL, COALESCE(C.AUDIENCIAPUBLIC_TCE,'N') AUDPUBLICA,
    COALESCE(C.SESSAO_PUBLICA_TCE,'N') LICAMBIENTAL, COALESCE(C.GERA_CONTRATO_TCE,'N') ESTUDOTEC, COALESCE(O.QUANT,0) DIMOBRA,
    COALESCE(C.ESPECIETCE_NRO,1) TIPOPROJETO, IIF(COALESCE(C.ESPECIETCE_NRO,1) IN (1,2,3),'S','N') RESPONSAVEL,
    {fracao:C.ESPECIETCE_NRO} ESPECIEFRACAO
  FROM CADLIC C JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA JOIN CADLICITACAO L ON L.NUMLIC = C.NUMLIC
  LEFT JOIN CADOBRA O ON O.PROCLIC = L.PROCLIC
  WHERE {entre:C.DATAE,:INI,:FIM}
  ORDER BY C.NUMLIC, O.SEQUENCIAL)";

// There is no test on CHAMADAPUB here or in the other queries of this document, so public calls
// dated in the month are included too. A procurement without a file name still gets its row, with
// an empty text instead of null.
const char* const kArquivoEdital = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, COALESCE(C.ARQEDITAL,'') ARQEDITAL FROM CADLIC C
  WHERE {entre:C.DATAE,:INI,:FIM}
  ORDER BY C.NUMLIC)";

// The exercise year is read from the first company row: a second row must not end the run.
const char* const kOrcamento = ANO_DOTACAO R"(SELECT C.CODTCE, C.NUMERO, C.ANO, E.COD_TCE CODUG, {orgao:O} ORGAO,
    {unidade:U} UNIDADE, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.CATEGORIA, D.GRUPO, D.MODALIDADE,
    D.ELEMENTO, D.VINGRUPO, ANO.MEXER ANODOTACAO,
    IIF(D.FONGRUPO='02','S','N') CONVENIO, '' NOMECONV, SUM(P.VALOR) VALOR
  FROM ANO CROSS JOIN CADLIC C JOIN CADPRO_FICHA_PREVISTA P ON P.NUMLIC = C.NUMLIC JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA
  JOIN DESDIS D ON D.FICHA = P.FICHA JOIN TABORGAO O ON O.PODER = D.PODER AND O.ORGAO = D.ORGAO
  JOIN TABUNIDADE U ON U.PODER = D.PODER AND U.ORGAO = D.ORGAO AND U.UNIDADE = D.UNIDADE
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.REGISTROPRECO,'N') = 'N' AND C.NATUREZATCE <> '02'
    AND C.ESPECIETCE <> '05'
  GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18
UNION
SELECT C.CODTCE, C.NUMERO, C.ANO, E.COD_TCE CODUG, {orgao:T} ORGAO, {unidade:U} UNIDADE,
    D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.CATEGORIA, D.GRUPO, D.MODALIDADE, D.ELEMENTO, D.VINGRUPO,
    ANO.MEXER ANODOTACAO, IIF(D.FONGRUPO='02','S','N') CONVENIO,
    '' NOMECONV, SUM(F.VALOR) VALOR
  FROM ANO CROSS JOIN CADLIC C @fichasPesquisa@
  WHERE {entre:C.DATAE,:INI,:FIM} AND (COALESCE(C.REGISTROPRECO,'N') = 'N' OR C.ESPECIETCE <> '05')
  GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18
  ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19)";

// A procurement without lotes keeps one row through the LEFT JOIN, described as 'LOTE' and valued
// at C.VALOR, because the item sum is null when no lote matches. Items of 1000 and 250 in a lote
// give 1250. BENEFICIOS shifts the stored MICROEMPRESA up by one, so 0 is written as 1 and 1 as 2;
// a null stays null, since there is no COALESCE. BEMVINCULADOR is 2 for works and 3 for anything
// else, including a null OBRA.
const char* const kLote = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, C.TIPOOBJETOTCE, {lote:L} LOTE, COALESCE(L.DESCR,'LOTE') DESCR,
    COALESCE((SELECT SUM(P.VATOMED1) FROM CADPROLIC P WHERE P.NUMLIC = L.NUMLIC AND P.LOTELIC = L.LOTELIC),C.VALOR) VALOR,
    IIF(COALESCE(C.REGISTROPRECO,'N')='S','06','01') TIPO, C.MICROEMPRESA+1 BENEFICIOS,
    COALESCE(C.TRIBUTOS_TCE,'05') MODOEXEC, E.ENDERECO LOCALEXEC,
    {prazo:C,0,0} PRAZOEXEC,
    IIF(COALESCE(C.OBRA,'N')='S',2,3) BEMVINCULADOR
  FROM CADLIC C LEFT JOIN CADLOTELIC L ON L.NUMLIC = C.NUMLIC JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA
  WHERE {entre:C.DATAE,:INI,:FIM}
  ORDER BY C.NUMLIC, L.LOTELIC)";

// QUAN1 also serves as minimum and maximum, so an item of 10 units reports 10 for all three.
// Stage, acceptability, sample and standardisation columns are constants that give the
// descriptor's fields and conditions something to read. NATUREZATCE has no field of its own in
// this section but must stay selected, because the price-registration condition tests it on these
// rows. An item whose product is missing from CADEST is dropped by the inner join.
const char* const kItem = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, C.TIPOOBJETOTCE, C.NATUREZATCE, {lote:P} LOTE, 0 ETAPA,
    '' DESCETAPA, 0 SUBETAPA, '' DESCSUB, P.ITEM, T.DISC1, P.QUAN1, COALESCE(T.TIPOPRO_TCE,'137') UNIDTCE, P.QUAN1 QTDMIN,
    P.QUAN1 QTDMAX, P.VAMED1+COALESCE(P.PERC_BDI,0) UNITARIO, P.VATOMED1 TOTAL, 'N' ACEITABILIDADE, 'N' AMOSTRA,
    COALESCE(P.PERC_BDI,0) PERC_BDI, COALESCE(C.DISCR8,'') INDCORRECAO, 0 ADESAO, 'N' PADRONIZADO, '' PROCPADRONIZACAO,
    0 ANOPADRONIZACAO
  FROM CADLIC C JOIN CADPROLIC P ON P.NUMLIC = C.NUMLIC JOIN CADEST T ON T.CADPRO = P.CADPRO
  WHERE {entre:C.DATAE,:INI,:FIM}
  ORDER BY C.NUMLIC, P.ITEM)";

// Items, price requests and works all multiply: 2 items, 1 request and 2 works give 4 rows, equal
// in pairs except where the works differ in TIPO_TCE. The LEFT JOIN keeps procurements without
// works, whose TABOBRA becomes '00'. OB.SEQUENCIAL ends the sort so that the rows of several works
// come in a fixed order.
const char* const kPesquisa = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, {lote:P} LOTE, P.ITEM,
    IIF(O.REGISTROPRECO='S','05','01') FONTEPES, COALESCE(OB.TIPO_TCE,'00') TABOBRA, {data:O.DTORC} DATAORC,
    'S' MEEPP
  FROM CADLIC C JOIN CADPROLIC P ON P.NUMLIC = C.NUMLIC JOIN CADORC O ON O.NUMLIC = P.NUMLIC
  JOIN CADLICITACAO L ON L.NUMLIC = C.NUMLIC LEFT JOIN CADOBRA OB ON OB.PROCLIC = L.PROCLIC
  WHERE {entre:C.DATAE,:INI,:FIM}
  ORDER BY C.NUMLIC, P.ITEM, O.ID_CADORC, OB.SEQUENCIAL)";

// One row per item and supplier of each price request, since requests are tied to the procurement
// and not to single items. All the joins are inner: an item without a request, or a supplier
// without a DESFOR entry, produces nothing. The rows run supplier by supplier within a request,
// with the items last in the sort.
const char* const kFornecedorPesquisa = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, {lote:P} LOTE, P.ITEM, F.NOME, T.INSMF
  FROM CADLIC C JOIN CADPROLIC P ON P.NUMLIC = C.NUMLIC JOIN CADORC O ON O.NUMLIC = P.NUMLIC
  JOIN FCADORC F ON F.ID_CADORC = O.ID_CADORC JOIN DESFOR T ON T.CODIF = F.CODIF
  WHERE {entre:C.DATAE,:INI,:FIM}
  ORDER BY C.NUMLIC, O.ID_CADORC, F.CODIF, P.ITEM)";

// DISTINCT works on all eleven columns, and NUMRESP comes from the works. A president of a
// procurement with two works under different ART_RRT_NUM values therefore gets two rows, while
// equal numbers collapse into one; without works the number is empty. ORDER BY lists the same
// eleven positions, so a new column must be added there as well to keep the order fully
// determined. CARGO must match 'Presidente' exactly, and other committee members are left out.
const char* const kMatriz = R"(SELECT DISTINCT C.CODTCE, C.NUMERO, C.ANO, C.DATAE, L.NOME, L.CPF,
    IIF(COALESCE(C.ESPECIETCE_NRO,1) IN (1,2,3),'S','N') RESPONSAVEL, 1 TIPOART, COALESCE({codigo:OB.ART_RRT_NUM},'') NUMRESP,
    '' URLTECNICA, {fracao:C.ESPECIETCE_NRO} ESPECIEFRACAO
  FROM CADLIC C JOIN LICITCOMISS L ON L.NUMLIC = C.NUMLIC JOIN COMISSAO O ON O.CODCOMISS = L.CODCOMISS
  JOIN CADLICITACAO D ON D.NUMLIC = C.NUMLIC LEFT JOIN CADOBRA OB ON OB.PROCLIC = D.PROCLIC
  WHERE {entre:C.DATAE,:INI,:FIM} AND L.CARGO = 'Presidente'
  ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)";

// Works only, one row each, with no join that could multiply them. SUBTIPO1 and SUBTIPO2 may be
// null, while a null OBJETOLICTCE is replaced by '005'.
const char* const kSubTipo = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, C.TIPOOBJETO_TCE SUBTIPO1, C.FORMAPARTICIPACAO SUBTIPO2,
    COALESCE(C.OBJETOLICTCE,'005') SUBTIPO3
  FROM CADLIC C
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.OBRA,'N') = 'S'
  ORDER BY C.NUMLIC)";

// The inner join to CADOBRA limits the result to procurements with at least one registered work,
// even when OBRA is 'S'. Each work is repeated for each lote, so 2 lotes and 2 works give 4 rows;
// with no lote there is one row per work.
const char* const kBemVinculador = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, {lote:L} LOTE,
    O.CODBEM, O.SEQUENCIAL
  FROM CADLIC C LEFT JOIN CADLOTELIC L ON L.NUMLIC = C.NUMLIC JOIN CADLICITACAO D ON D.NUMLIC = C.NUMLIC
  JOIN CADOBRA O ON O.PROCLIC = D.PROCLIC
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.OBRA,'N') = 'S'
  ORDER BY C.NUMLIC, L.LOTELIC, O.SEQUENCIAL)";

}  // namespace

// The conditions below are rebuilt on each call, but they matter only on the first, when the
// static descriptor takes them in. Later calls return the same object, so nothing that varies
// between runs or companies may be put into it; such differences belong in the rows, as PUBMISTA
// does.
const DescritorArquivo& EditalLicitacao() {
    const auto S = QStringLiteral("S");
    // Governs the minimum technical value, the maximum price and the adhesion fields. The adhesion
    // limit and its forecast in the notice also need ADESAO 'S'. The two weights are tied to code
    // '03' instead, so they never appear together with these fields.
    const CondicaoLinha tecnica = em("AUTORIZACAO_TCE", {QStringLiteral("02")});
    // Tests the nature code and not the REGISTROPRECO flag, which the lote query uses for the
    // instrument type. Only the item section uses this condition, for the minimum, maximum and
    // adhesion quantities.
    const CondicaoLinha registroPrecos = em("NATUREZATCE", {QStringLiteral("02")});

    // Some conditions are settled by constants in the queries: REMANSCENTE, PREQUALIFICACAO and
    // PADRONIZADO are 'N', so the fields that depend on them stay out until the SQL gets a real
    // source. The continuous-service field needs PUBMISTA 'S', which the main query sets for
    // company types 7 and 9. The budget options must agree with kOrcamento, which selects CODUG
    // and ANODOTACAO for them. The two reserved sections have no query; giving them one means
    // replacing secaoReservada by secao with a consulta that returns the aliases they name.
    static const DescritorArquivo d{
        QStringLiteral("EditalLicitacao.xml"),
        QStringLiteral("EditalLicitacao_Schema"),
        {secao({QStringLiteral("Contratacao"),
           mais(chaveEdital(), {
            N("NaturezaContratacao", 2, "NATUREZATCE"),
            N("TipoContratacao", 2, "TIPOOBJETOTCE"),
            N("ModalidadeLicitacao", 2, "ESPECIETCE"),
            N("TipoLicitacao", 2, "AUTORIZACAO_TCE")},
           camposPublicacaoEdital("DATAE"), {
            D("DataAberturaLicitacao", 10, "DTREAL"),
            T("HoraAberturaLicitacao", 5, "HORREAL"),
            T("LocalAberturaLicitacao", 250, "LOCAL").se(fora("ESPECIETCE", {QStringLiteral("07")})),
            T("EditalRepublicado", 1, "RETIFICADO"),
            T("JustificativaRepublicacao", 5000, "JUSRETIFICADO").se(em("RETIFICADO", {S}))},
           camposProcesso(5000), mais({
            T("RemanescenteParcelaOutraContratacao", 1, "REMANSCENTE"),
            T("IdentificacaoContratacaoRemanescente", 16, "IDREMANESCENTE").se(em("REMANSCENTE", {S})),
            V("ValorTotalLicitacao", 17, "VALOR"),
            V("ValorizacaoMinimaPropostaTecnica", 17, "VALORMIN").se(tecnica),
            V("FixacaoPrecoMaximo", 17, "PRECOMAXIMO").se(tecnica),
            V("PesoTecnica", 17, "PESOTECNICA").se(em("AUTORIZACAO_TCE", {QStringLiteral("03")})),
            V("PesoPreco", 17, "PESOPRECO").se(em("AUTORIZACAO_TCE", {QStringLiteral("03")})),
            T("Prequalificacao", 1, "PREQUALIFICACAO")},
           quando(em("PREQUALIFICACAO", {S}), {
            T("NumeroProcessoPrequalificacao", 16, "PROCESSOPRE"),
            N("AnoProcessoPrequalificacao", 4, "ANOPROCESSOPRE"),
            T("BaseLegalPrequalificacao", 1000, "BASEPRE")}), {
            T("InversaoFases", 1, "INVERTEFASE"),
            T("BaseLegalInversaoFases", 1000, "BASEINVERSAO").se(em("INVERTEFASE", {S})),
            T("PrazoVigenciaContratacao", 5, "PRAZOEX"),
            anoPrevisaoFinalizacao(),
            N("RegimeExecucao", 2, "REGIMEEXE").se(em("TIPOOBJETOTCE", {QStringLiteral("01"), QStringLiteral("04")})),
            T("ServicoNaturezaContinua", 1, "NATCONTINUA").se(em("PUBMISTA", {S})),
            T("AdmiteConsorcioEmpresas", 1, "CONSORCIO"),
            T("LimiteConsorciados", 2, "LIMCONSORCIO").se(em("CONSORCIO", {S})),
            T("AdmiteSubcontratacao", 1, "SUBCONTRATA"),
            T("AdmiteAdesoes", 1, "ADESAO").se(tecnica),
            V("LimiteAdesoes", 17, "LIMADESAO").se(todas({tecnica, em("ADESAO", {S})})),
            T("PrevisaoNoEditalQuantitativoAutorizadoAdesao", 1, "ADESAOEDITAL").se(todas({tecnica, em("ADESAO", {S})})),
            T("HouveAudienciaPublica", 1, "AUDPUBLICA"),
            T("LicenciamentoAmbiental", 1, "LICAMBIENTAL"),
            T("EstudoTecnicoPreliminar", 1, "ESTUDOTEC"),
            V("DimensaoObraOuServico", 17, "DIMOBRA").se(obra()),
            N("TipoProjeto", 1, "TIPOPROJETO"),
            T("ResponsavelProjeto", 1, "RESPONSAVEL").deInteiro("ESPECIEFRACAO")}))},
          consulta(kContratacao)),
         secao({QStringLiteral("ArquivoEditalContratacao"),
           mais(chaveEdital(), {T("NomeArquivoEdital", 50, "ARQEDITAL")})}, consulta(kArquivoEdital)),
         secao({QStringLiteral("OrcamentoContratacao"),
           mais(chaveEdital(), camposOrcamento({.unidadeGestora = true,
                                                .categoriaFonte = FormatoRet::T,
                                                .anoDotacao = true,
                                                .tamanhoConvenio = 1000}))},
          consulta(kOrcamento))
             .foraEmpPubMista(),
         secao({QStringLiteral("LoteEdital"),
           mais(chaveEdital(), {
            T("CodigoLote", 5, "LOTE"),
            T("DescricaoLote", 500, "DESCR"),
            V("ValorTotalLote", 17, "VALOR"),
            N("TipoInstrumentoContratacao", 2, "TIPO"),
            N("BeneficiosLeiComplementar", 1, "BENEFICIOS"),
            N("ModoExecucaoFornecimento", 2, "MODOEXEC"),
            Tab("DescricaoModoExecucaoFornecimento", 1000, 8, "MODOEXEC").se(em("MODOEXEC", {QStringLiteral("05")})),
            T("DescricaoLocalExecucaoFornecimento", 1000, "LOCALEXEC").se(obra()),
            T("PrazoExecucaoLote", 5, "PRAZOEXEC"),
            T("Bemvinculadoridentificavel", 1, "BEMVINCULADOR").se(obra())})},
          consulta(kLote)),
         // No source yet for the lote requirements and schedules.
         secaoReservada({QStringLiteral("RequisitoHabilitacaoLote"),
           mais(chaveEdital(), {T("CodigoLote", 5, "LOTE"), N("TipoHabilitacao", 2, "TIPO"),
                                Tab("EspecificacaoHabilitacao", 500, 10, "TIPO")})}),
         secaoReservada({QStringLiteral("CronogramaExecucaoLote"),
           mais(chaveEdital(), {T("CodigoLote", 5, "LOTE"), T("CodigoEtapa", 5, "ETAPA"),
                                T("PeriodicidadeEvento", 50, "EVENTO"), N("IdentificacaoPeriodoevento", 3, "PERIODO"),
                                V("Valor", 17, "VALOR")})}),
         secao({QStringLiteral("ItemEdital"),
           mais(chaveEdital(), {
            T("CodigoLote", 5, "LOTE"),
            T("CodigoEtapa", 5, "ETAPA").se(etapa()),
            T("DescricaoEtapa", 250, "DESCETAPA").se(etapa()),
            T("CodigoItem", 6, "ITEM"),
            T("DescricaoItem", 250, "DISC1"),
            V("QuantidadeItem", 17, "QUAN1"),
            T("UnidadeMedida", 3, "UNIDTCE"),
            Tab("DescricaoUnidadeMedida", 250, 22, "UNIDTCE").se(em("UNIDTCE", {QStringLiteral("137")})),
            V("QuantitativoMinimo", 21, "QTDMIN").se(registroPrecos),
            V("QuantitativoMaximo", 21, "QTDMAX").se(registroPrecos),
            V("ValorUnitarioItem", 21, "UNITARIO"),
            V("ValorTotalItem", 17, "TOTAL"),
            T("ValorUtilizadoAceitabilidadeProposta", 1, "ACEITABILIDADE"),
            T("ItemAmostra", 1, "AMOSTRA")},
           camposBdiCorrecao(), {
            V("QuantitativoAutorizadoAdesao", 17, "ADESAO").se(registroPrecos),
            T("ObjetoPadronizado", 1, "PADRONIZADO"),
            T("NumeroProcessoPadronizacao", 16, "PROCPADRONIZACAO").se(em("PADRONIZADO", {S})),
            N("AnoProcessoPadronizacao", 4, "ANOPADRONIZACAO").se(em("PADRONIZADO", {S}))})},
          consulta(kItem)),
         secao({QStringLiteral("PesquisaMercadoItem"),
           mais(chaveEdital(), {T("CodigoLote", 5, "LOTE"), T("CodigoItem", 6, "ITEM")},
                camposPesquisaMercado(), {T("PesquisaMeOuEpp", 1, "MEEPP")})},
          consulta(kPesquisa)),
         secao({QStringLiteral("FornecedorPesquisaContratacao"),
           mais(chaveEdital(), {T("CodigoLote", 5, "LOTE"), T("CodigoItem", 6, "ITEM"),
                                T("NomeFornecedorPrestador", 500, "NOME"), N("CnpjCpfFornecedorPrestador", 14, "INSMF")})},
          consulta(kFornecedorPesquisa)),
         secao({QStringLiteral("MatrizResponsaveisEdital"),
           mais(chaveEdital(), camposResponsavelAto("DATAE"), camposResponsabilidadeTecnica())},
          consulta(kMatriz))
             .comAtos({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("05"), QStringLiteral("06"),
                       QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("09"), QStringLiteral("10"),
                       QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("17"), QStringLiteral("18"),
                       QStringLiteral("19"), QStringLiteral("22"), QStringLiteral("24")}),
         secao({QStringLiteral("SubTipoContratacao"), mais(chaveEdital(), camposSubTipo())}, consulta(kSubTipo)),
         secao({QStringLiteral("BemVinculadorContratacao"),
           mais(chaveEdital(), {T("CodigoLote", 5, "LOTE"), NumeroBemVinculador()})},
          consulta(kBemVinculador))}};
    // Returns a reference to the shared static, which stays valid for the rest of the run; a
    // caller that needs changes must work on a copy.
    return d;
}

}  // namespace cidades::contratacao
