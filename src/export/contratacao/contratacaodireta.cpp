// "ContratacaoDireta.xml" of the contracting remittance: the direct contractings of the month
// (modalities 1, 5, 11 and 12) with their budget, lotes, items, price surveys, ratified
// proposals, responsibility matrix, works subtypes and linked assets.
#include "export/contratacao/comum.h"

namespace cidades::contratacao {

namespace {

const char* const kContratacao = R"(SELECT C.CODTCE, C.PROCESSO, C.PROCESSO_ANO, C.PROCESSO_DATA, C.DISCR,
    C.JUSTIFCONTRATACAOTCE, COALESCE(C.JUSTIF_CONTRATACAO_TCEMG,'') PARECER, 'N' ANTERIOR, '' IDANTERIOR,
    C.NATUREZATCE, C.TIPOOBJETOTCE, C.VALOR, COALESCE(C.PRAZOEX,0) PRAZOEX, COALESCE(C.PRAZOEXTP,'D') PRAZOEXTP,
    C.DTREAL, COALESCE(C.EXECUCAO_OBRA,'01') REGIMEEXE, COALESCE(O.QUANT,0) DIMOBRA,
    COALESCE(C.ESPECIETCE_NRO,1) TIPOPROJETO, IIF(COALESCE(C.ESPECIETCE_NRO,1) IN (1,2,3),'S','N') RESPONSAVEL
  FROM CADLIC C JOIN CADLICITACAO L ON L.NUMLIC = C.NUMLIC LEFT JOIN CADOBRA O ON O.PROCLIC = L.PROCLIC
  WHERE C.DATAE BETWEEN :INI AND :FIM AND C.CODMOD IN (1,5,11,12))";

// Planned budget sheets of the process and the sheets of its price surveys.
const char* const kOrcamento = ANO_DOTACAO R"(SELECT C.CODTCE, O.PODER||O.ORGAO||'00' ORGAO, U.PODER||U.ORGAO||U.UNIDADE UNIDADE,
    D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.CATEGORIA, D.GRUPO, D.MODALIDADE, D.ELEMENTO, D.VINGRUPO,
    ANO.MEXER ANODOTACAO, IIF(D.FONGRUPO='02','S','N') CONVENIO,
    '' NOMECONV, SUM(P.VALOR) VALOR
  FROM ANO CROSS JOIN CADLIC C JOIN CADPRO_FICHA_PREVISTA P ON P.NUMLIC = C.NUMLIC JOIN DESDIS D ON D.FICHA = P.FICHA
  JOIN TABORGAO O ON O.PODER = D.PODER AND O.ORGAO = D.ORGAO
  JOIN TABUNIDADE U ON U.PODER = D.PODER AND U.ORGAO = D.ORGAO AND U.UNIDADE = D.UNIDADE
  WHERE C.DATAE BETWEEN :INI AND :FIM AND C.CODMOD IN (1,5,11,12)
  GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15
  UNION
  SELECT C.CODTCE, T.PODER||T.ORGAO||'00' ORGAO, U.PODER||U.ORGAO||U.UNIDADE UNIDADE,
    D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.CATEGORIA, D.GRUPO, D.MODALIDADE, D.ELEMENTO, D.VINGRUPO,
    ANO.MEXER ANODOTACAO, IIF(D.FONGRUPO='02','S','N') CONVENIO,
    '' NOMECONV, SUM(F.VALOR) VALOR
  FROM ANO CROSS JOIN CADLIC C JOIN CADORC O ON O.NUMLIC = C.NUMLIC JOIN ICADORC I ON I.ID_CADORC = O.ID_CADORC
  JOIN ICADORC_FIC F ON F.ID_CADORC = I.ID_CADORC AND F.ITEM = I.ITEM JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA
  JOIN DESDIS D ON D.FICHA = F.FICHA JOIN TABORGAO T ON T.PODER = D.PODER AND T.ORGAO = D.ORGAO
  JOIN TABUNIDADE U ON U.PODER = D.PODER AND U.ORGAO = D.ORGAO AND U.UNIDADE = D.UNIDADE
  WHERE C.DATAE BETWEEN :INI AND :FIM AND C.CODMOD IN (1,5,11,12)
  GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15)";

// A process without lotes gives lote 1 with the process's value.
const char* const kLote = R"(SELECT C.CODTCE, C.TIPOOBJETOTCE, {lote:L} LOTE, COALESCE(L.DESCR,'LOTE') DESCR,
    COALESCE((SELECT SUM(P.VATOMED1) FROM CADPROLIC P WHERE P.NUMLIC = L.NUMLIC AND P.LOTELIC = L.LOTELIC),C.VALOR) VALOR,
    COALESCE(C.TRIBUTOS_TCE,'05') MODOEXEC, IIF(COALESCE(C.REGISTROPRECO,'N')='S','06','01') TIPO,
    COALESCE(CAST(C.MICROEMPRESA AS INTEGER)+1,1) BENEFICIOS, E.ENDERECO LOCALEXEC,
    IIF(C.PRAZOEXTP='D',COALESCE(C.PRAZOEX,0),CAST(COALESCE(C.PRAZOEX,0) AS INTEGER)*30) PRAZOEXEC,
    IIF(COALESCE(C.OBRA,'N')='S',2,3) BEMVINCULADOR
  FROM CADLIC C LEFT JOIN CADLOTELIC L ON L.NUMLIC = C.NUMLIC JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA
  WHERE C.DATAE BETWEEN :INI AND :FIM AND C.CODMOD IN (1,5,11,12))";

const char* const kItem = R"(SELECT C.CODTCE, C.TIPOOBJETOTCE, {lote:P} LOTE, 0 ETAPA, '' DESCETAPA, 0 SUBETAPA,
    '' DESCSUB, P.ITEM, COALESCE(T.CODBARRA,'0') CODBARRA, T.DISC1, P.QUAN1, COALESCE(T.TIPOPRO_TCE,'137') UNIDTCE,
    P.VAMED1+COALESCE(P.PERC_BDI,0) UNITARIO, P.VATOMED1 TOTAL, COALESCE(P.PERC_BDI,0) PERC_BDI,
    COALESCE(C.DISCR8,'') INDCORRECAO
  FROM CADLIC C JOIN CADPROLIC P ON P.NUMLIC = C.NUMLIC JOIN CADEST T ON T.CADPRO = P.CADPRO
  WHERE C.DATAE BETWEEN :INI AND :FIM AND C.CODMOD IN (1,5,11,12))";

const char* const kPesquisa = R"(SELECT C.CODTCE, {lote:P} LOTE, P.ITEM,
    IIF(O.REGISTROPRECO='S','05','01') FONTEPES, COALESCE(OB.TIPO_TCE,'00') TABOBRA, CAST(O.DTORC AS DATE) DATAORC,
    'S' MEEPP
  FROM CADLIC C JOIN CADPROLIC P ON P.NUMLIC = C.NUMLIC JOIN CADORC O ON O.NUMLIC = P.NUMLIC
  JOIN CADLICITACAO L ON L.NUMLIC = C.NUMLIC LEFT JOIN CADOBRA OB ON OB.PROCLIC = L.PROCLIC
  WHERE C.DATAE BETWEEN :INI AND :FIM AND C.CODMOD IN (1,5,11,12))";

const char* const kFornecedorPesquisa = R"(SELECT C.CODTCE, {lote:P} LOTE, P.ITEM, F.NOME, T.INSMF
  FROM CADLIC C JOIN CADPROLIC P ON P.NUMLIC = C.NUMLIC JOIN CADORC O ON O.NUMLIC = P.NUMLIC
  JOIN FCADORC F ON F.ID_CADORC = O.ID_CADORC JOIN DESFOR T ON T.CODIF = F.CODIF
  WHERE C.DATAE BETWEEN :INI AND :FIM AND C.CODMOD IN (1,5,11,12))";

// The publication of the result is the first edital publication of the process.
const char* const kProposta = R"(SELECT C.CODTCE, C.PARECER, {lote:P} LOTE, F.CODTIP, F.INSMF, F.NOME,
    COALESCE(C.DTHOM,C.DTENC) DATA,
    COALESCE((SELECT FIRST 1 CASE WHEN UPPER(PU.TIPOPUBL) LIKE 'DI%' THEN '01' WHEN UPPER(PU.TIPOPUBL) LIKE 'JO%' THEN '02'
                                  WHEN UPPER(PU.TIPOPUBL) LIKE 'QU%' THEN '05' WHEN UPPER(PU.TIPOPUBL) LIKE 'OU%' THEN '01'
                                  ELSE '06' END
              FROM PUBLICLIC PU WHERE PU.NUMLIC = C.NUMLIC AND PU.EDITAL = 'S'),'06') TIPOPUBL,
    COALESCE((SELECT FIRST 1 PU.NOMPUBL FROM PUBLICLIC PU WHERE PU.NUMLIC = C.NUMLIC AND PU.EDITAL = 'S'),'') NOMPUBL,
    '' URLPUBLICACAO,
    COALESCE((SELECT FIRST 1 PU.DTPUB FROM PUBLICLIC PU WHERE PU.NUMLIC = C.NUMLIC AND PU.EDITAL = 'S'),
             COALESCE(C.DTHOM,C.DTENC)) DTPUBL
  FROM CADLIC C JOIN CADPRO_PROPOSTA P ON P.NUMLIC = C.NUMLIC JOIN DESFOR F ON F.CODIF = P.CODIF
  WHERE C.DATAE BETWEEN :INI AND :FIM AND C.CODMOD IN (1,5,11,12) AND P.SUBEM = 1)";

const char* const kMatriz = R"(SELECT DISTINCT C.CODTCE, C.DATAE, L.NOME, L.CPF,
    IIF(COALESCE(C.ESPECIETCE_NRO,1) IN (1,2,3),'S','N') RESPONSAVEL, 1 TIPOART, COALESCE(OB.ART_RRT_NUM,'') NUMRESP,
    '' URLTECNICA
  FROM CADLIC C JOIN LICITCOMISS L ON L.NUMLIC = C.NUMLIC JOIN COMISSAO O ON O.CODCOMISS = L.CODCOMISS
  JOIN CADLICITACAO D ON D.NUMLIC = C.NUMLIC LEFT JOIN CADOBRA OB ON OB.PROCLIC = D.PROCLIC
  WHERE C.DATAE BETWEEN :INI AND :FIM AND C.CODMOD IN (1,5,11,12) AND L.CARGO = 'Presidente')";

const char* const kSubTipo = R"(SELECT C.CODTCE, C.TIPOOBJETO_TCE SUBTIPO1, C.FORMAPARTICIPACAO SUBTIPO2,
    COALESCE(C.OBJETOLICTCE,'005') SUBTIPO3
  FROM CADLIC C WHERE C.DATAE BETWEEN :INI AND :FIM AND COALESCE(C.OBRA,'N') = 'S' AND C.CODMOD IN (1,5,11,12))";

const char* const kBemVinculador = R"(SELECT C.CODTCE, {lote:L} LOTE, COALESCE(O.CODBEM,O.SEQUENCIAL) CODBEM
  FROM CADLIC C LEFT JOIN CADLOTELIC L ON L.NUMLIC = C.NUMLIC JOIN CADLICITACAO D ON D.NUMLIC = C.NUMLIC
  JOIN CADOBRA O ON O.PROCLIC = D.PROCLIC
  WHERE C.DATAE BETWEEN :INI AND :FIM AND COALESCE(C.OBRA,'N') = 'S' AND C.CODMOD IN (1,5,11,12))";

// The year the contracting ends: DTREAL plus the term, in days or in months of 30 days.
// Without DTREAL the year is unknown and written as zeros.
QString anoFinalizacao(const Linha& l) {
    const db::Value& inicio = l.valor("DTREAL");
    if (inicio.isNull()) return QString();
    const qint64 prazo = l.valor("PRAZOEX").toInt();
    const qint64 dias = l.texto("PRAZOEXTP") == QLatin1String("D") ? prazo : prazo * 30;
    return QString::number(inicio.toDate().addDays(dias).year());
}

// The legal bases under which the result is not published.
QStringList basesSemPublicacao() {
    QStringList r{QStringLiteral("16"), QStringLiteral("17")};
    for (int n = 61; n <= 87; ++n) r << QString::number(n);
    return r;
}

}  // namespace

const DescritorArquivo& ContratacaoDireta() {
    const auto S = QStringLiteral("S");
    const CondicaoLinha obra = em("TIPOOBJETOTCE", {QStringLiteral("04")});
    const CondicaoLinha publicado = fora("PARECER", basesSemPublicacao());
    const CondicaoLinha responsavelTecnico =
        todas({quandoAto({QStringLiteral("09"), QStringLiteral("11")}), em("RESPONSAVEL", {S})});

    static const DescritorArquivo d{
        QStringLiteral("ContratacaoDireta.xml"),
        QStringLiteral("ContratacaoDireta_Schema"),
        {secao({QStringLiteral("ContratacaoDireta"),
           {campoSeq(),
            T("IdentificacaoContratacao", 24, "CODTCE"),
            T("NumeroProcessoAdministrativo", 16, "PROCESSO"),
            N("AnoProcessoAdministrativo", 4, "PROCESSO_ANO"),
            D("DataAutuacaoProcessoAdministrativo", 10, "PROCESSO_DATA"),
            T("ObjetoContratacao", 250, "DISCR"),
            T("JustificativaNecessidadeContratacao", 5000, "JUSTIFCONTRATACAOTCE"),
            N("BaseLegalContratacao", 2, "PARECER"),
            T("ObjetoContratadoAnteriormente", 1, "ANTERIOR"),
            T("IdentificacaoContratacaoAnterior", 24, "IDANTERIOR").se(em("ANTERIOR", {S})),
            N("NaturezaContratacaoDireta", 2, "NATUREZATCE"),
            N("TipoContratacao", 2, "TIPOOBJETOTCE"),
            V("ValorTotalContratacao", 17, "VALOR"),
            T("PrazoVigenciaContratacao", 4, "PRAZOEX"),
            campoCalculado(QStringLiteral("AnoPrevisaoFinalizacaoContratacao"), FormatoRet::N, 4, anoFinalizacao),
            N("RegimeExecucao", 2, "REGIMEEXE").se(em("TIPOOBJETOTCE", {QStringLiteral("01"), QStringLiteral("04")})),
            V("DimensaoObraOuServico", 17, "DIMOBRA").se(obra),
            N("TipoProjeto", 1, "TIPOPROJETO"),
            T("ResponsavelProjeto", 1, "RESPONSAVEL")}}, consulta(kContratacao)),
         secao({QStringLiteral("OrcamentoContratacaoDireta"),
           {campoSeq(),
            T("IdentificacaoContratacao", 24, "CODTCE"),
            T("CodigoOrgao", 6, "ORGAO"),
            T("CodigoUnidadeOrcamentaria", 6, "UNIDADE"),
            N("CodigoFuncao", 2, "FUNCAO"),
            N("CodigoSubfuncao", 3, "SUBFUNCAO"),
            N("CodigoPrograma", 4, "PROGRAMA"),
            T("CodigoAcao", 5, "PROJATIV"),
            N("CategoriaEconomicaDespesa", 1, "CATEGORIA"),
            N("GrupoNaturezaDespesa", 1, "GRUPO"),
            N("ModalidadeAplicacao", 2, "MODALIDADE"),
            N("ElementoDespesa", 2, "ELEMENTO"),
            N("CodigoEspecificacaoFonteDestinacaoRecurso", 3, "VINGRUPO"),
            V("Valor", 17, "VALOR"),
            N("AnoDotacao", 4, "ANODOTACAO"),
            T("RecursoConvenio", 1, "CONVENIO"),
            T("DescricaoConvenio", 250, "NOMECONV").se(em("CONVENIO", {S}))}}, consulta(kOrcamento))
             .foraEmpPubMista(),
         secao({QStringLiteral("LoteContratacaoDireta"),
           {campoSeq(),
            T("IdentificacaoContratacao", 24, "CODTCE"),
            T("CodigoLote", 5, "LOTE"),
            T("DescricaoLote", 500, "DESCR"),
            V("ValorTotalLote", 17, "VALOR"),
            N("ModoExecucaoFornecimento", 2, "MODOEXEC"),
            Tab("DescricaoModoExecucaoFornecimento", 250, 8, "MODOEXEC").se(em("MODOEXEC", {QStringLiteral("05")})),
            N("TipoInstrumentoContratacao", 2, "TIPO"),
            N("BeneficiosLeiComplementar", 1, "BENEFICIOS"),
            T("DescricaoLocalExecucaoFornecimento", 1000, "LOCALEXEC").se(fora("TIPOOBJETOTCE", {QStringLiteral("04")})),
            T("PrazoExecucaoLote", 5, "PRAZOEXEC"),
            N("Bemvinculadoridentificavel", 1, "BEMVINCULADOR").se(obra)}}, consulta(kLote)),
         // No schedule is stored.
         secaoReservada({QStringLiteral("CronogramaExecucaoLoteContratacaoDireta"),
           {campoSeq(), T("IdentificacaoContratacao", 24, "CODTCE"), T("CodigoLote", 5, "LOTE"),
            T("CodigoEtapa", 5, "ETAPA"), T("PeriodicidadeEvento", 50, "EVENTO"),
            T("IdentificacaoPeriodoEvento", 50, "PERIODO"), V("Valor", 17, "VALOR")}}),
         secao({QStringLiteral("ItemContratacaoDireta"),
           {campoSeq(),
            T("IdentificacaoContratacao", 24, "CODTCE"),
            T("CodigoLote", 5, "LOTE"),
            T("CodigoEtapa", 5, "ETAPA").se(obra),
            T("DescricaoEtapa", 250, "DESCETAPA").se(obra),
            T("CodigoItem", 6, "ITEM"),
            N("NumeroGlobalItemComercial", 14, "CODBARRA").se(fora("CODBARRA", {QStringLiteral("0")})),
            T("DescricaoItem", 1000, "DISC1"),
            V("QuantidadeItem", 21, "QUAN1"),
            N("UnidadeMedida", 3, "UNIDTCE"),
            Tab("DescricaoUnidadeMedida", 250, 22, "UNIDTCE").se(em("UNIDTCE", {QStringLiteral("137")})),
            V("ValorUnitarioItem", 21, "UNITARIO"),
            V("ValorTotalItem", 17, "TOTAL"),
            V("BeneficiosDespesasIndiretas", 17, "PERC_BDI").se(obra),
            T("IndiceCorrecao", 250, "INDCORRECAO").se(obra)}}, consulta(kItem)),
         secao({QStringLiteral("PesquisaMercadoItemContratacaoDireta"),
           {campoSeq(),
            T("IdentificacaoContratacao", 24, "CODTCE"),
            T("CodigoLote", 5, "LOTE"),
            T("CodigoItem", 6, "ITEM"),
            N("FontePesquisa", 2, "FONTEPES"),
            Tab("DescricaoFontePesquisa", 500, 11, "FONTEPES").se(fora("FONTEPES", {QStringLiteral("08")})),
            N("TabelaReferencialObrasServicosEngenharia", 2, "TABOBRA").se(em("FONTEPES", {QStringLiteral("08")})),
            D("DataBaseFontePesquisa", 10, "DATAORC"),
            T("PesquisaMeEpp", 1, "MEEPP")}}, consulta(kPesquisa)),
         secao({QStringLiteral("FornecedorPesquisaContratacaoDireta"),
           {campoSeq(), T("IdentificacaoContratacao", 24, "CODTCE"), T("CodigoLote", 5, "LOTE"),
            T("CodigoItem", 6, "ITEM"), T("NomeFornecedorPrestador", 200, "NOME"),
            N("CnpjCpfFornecedorPrestador", 14, "INSMF")}}, consulta(kFornecedorPesquisa)),
         secao({QStringLiteral("PropostaRatificadaContratacaoDireta"),
           {campoSeq(),
            T("IdentificacaoContratacao", 24, "CODTCE"),
            T("CodigoLote", 5, "LOTE"),
            TipoIdentificacao("TipoIdentificacaoProponenteVencedor", "CODTIP"),
            N("NumeroIdentificacaoProponenteVencedor", 14, "INSMF"),
            T("NomeProponenteVencedor", 200, "NOME"),
            D("DataDeclaracaoPropostaVencedora", 10, "DATA"),
            N("VeiculoDivulgacaoResultado", 2, "TIPOPUBL").se(publicado),
            T("DescricaoVeiculoDivulgacaoResultado", 250, "NOMPUBL").se(publicado),
            T("UrlDivulgacaoResultado", 1000, "URLPUBLICACAO").se(publicado),
            D("DataPublicacaoResultado", 10, "DTPUBL").se(publicado)}}, consulta(kProposta)),
         secao({QStringLiteral("MatrizResponsaveisContratacaoDireta"),
           {campoSeq(),
            T("IdentificacaoContratacao", 24, "CODTCE"),
            Ato("TipoAtoPraticado"),
            D("DataAto", 10, "DATAE"),
            T("NomeResponsavelPeloAto", 200, "NOME"),
            N("CpfResponsavelPeloAto", 11, "CPF"),
            N("TipoResponsabilidadeTecnicaProjeto", 1, "TIPOART").se(responsavelTecnico),
            T("NumeroResponsabilidadeTecnica", 20, "NUMRESP").se(responsavelTecnico),
            T("UrlResponsabilidadeTecnica", 1000, "URLTECNICA").se(responsavelTecnico)}}, consulta(kMatriz))
             .comAtos({QStringLiteral("01"), QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"),
                       QStringLiteral("08"), QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("11"),
                       QStringLiteral("12"), QStringLiteral("17"), QStringLiteral("18"), QStringLiteral("19"),
                       QStringLiteral("20"), QStringLiteral("30")}),
         secao({QStringLiteral("SubTipoContratacaoDireta"),
           {campoSeq(), T("IdentificacaoContratacao", 24, "CODTCE"), N("SubTipoContratacao1", 3, "SUBTIPO1"),
            N("SubTipoContratacao2", 3, "SUBTIPO2"), N("SubTipoContratacao3", 3, "SUBTIPO3"),
            Tab("DescricaoSubTipoContratacao3", 1000, 33, "SUBTIPO3").se(em("SUBTIPO3", {QStringLiteral("005")}))}},
           consulta(kSubTipo)),
         secao({QStringLiteral("BemVinculadorContratacaoDireta"),
           {campoSeq(), T("IdentificacaoContratacao", 24, "CODTCE"), T("CodigoLote", 5, "LOTE"),
            T("NumeroRegistroBemVinculador", 10, "CODBEM")}}, consulta(kBemVinculador))}};
    return d;
}

}  // namespace cidades::contratacao
