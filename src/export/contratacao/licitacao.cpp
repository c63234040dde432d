// "Licitacao.xml" of the contracting remittance: bidders, impeded bidders, the evaluation
// of proposals, the result of each lote, the commission and the responsibility matrix.
#include "export/contratacao/comum.h"

namespace cidades::contratacao {

namespace {

// ESPECIETCE is selected only for the conditions in Licitacao(), so it must stay although no field
// writes it. The two IDENTIFIC tests overlap: "Convidado e Participante" gives S and S,
// "Convidado" gives S and N, and a plain "Participante" gives N and N because the second pattern
// needs the "e " before it. A null IDENTIFIC gives N twice, and a null TIPO_EMPRESA becomes '99'.
// The join goes through the session, so a supplier entered in two sessions comes back twice. The
// phone and e-mail fallbacks step past nulls only.
const char* const kParticipante = R"(SELECT C.CODTCE, C.ESPECIETCE, F.CODTIP, F.INSMF, F.NOME,
    CASE WHEN P.TIPO_EMPRESA = 'ME' THEN '01' WHEN P.TIPO_EMPRESA = 'EPP' THEN '02' ELSE '99' END TIPOEMPRESA,
    CASE WHEN P.IDENTIFIC LIKE 'Convidado%' THEN 'S' ELSE 'N' END CONVIDADO,
    CASE WHEN P.IDENTIFIC LIKE '%e Participante' THEN 'S' ELSE 'N' END PARTICIPANTE, '4' CONSORCIO,
    COALESCE(F.TELEF,COALESCE(F.FAX,F.CELULAR)) FONE,
    COALESCE(F.EMAIL,COALESCE(F.EMAIL_PESSOAL,COALESCE(F.EMAIL_COTACAO,F.EMAIL_PEDIDO))) EMAIL
  FROM CADLIC C JOIN CADLIC_SESSAO S ON S.NUMLIC = C.NUMLIC JOIN PROLICS P ON P.NUMLIC = S.NUMLIC AND P.SESSAO = S.SESSAO
  JOIN DESFOR F ON F.CODIF = P.CODIF
  WHERE {entre:C.DTREAL,:INI,:FIM} ORDER BY 1, C.NUMLIC, S.SESSAO, P.CODIF)";

// Left joins to the administrators give one row per administrator, and still one row when there is
// none. That row takes CPF and REPRESENTANTE from PROLICS, or failing that from the bidder itself.
// Number and name fall back separately, so they can come from different tables. With no
// administrator CARGO is null, the IIF takes its second branch, and '05' switches on the
// description field in Licitacao(). The test on ESPECIETCE also drops rows where it is null.
const char* const kRepresentante = R"(SELECT C.CODTCE, F.INSMF, '1' TIPOREPRESENTANTE,
    COALESCE(FA.INSMF, COALESCE(P.CPF, F.INSMF)) CPF, COALESCE(FA.NOME, COALESCE(P.REPRESENTANTE, F.NOME)) REPRESENTANTE,
    IIF(FA.CARGO='Representante Legal','01','05') TIPOATRIBUICAO
  FROM CADLIC C JOIN CADLIC_SESSAO S ON S.NUMLIC = C.NUMLIC JOIN PROLICS P ON P.NUMLIC = S.NUMLIC AND P.SESSAO = S.SESSAO
  JOIN DESFOR F ON F.CODIF = P.CODIF LEFT JOIN DESFOR_ADMIN A ON A.CODIF = P.CODIF
  LEFT JOIN DESFOR FA ON FA.CODIF = A.CODIF_ADMIN
  WHERE {entre:C.DTREAL,:INI,:FIM} AND C.ESPECIETCE <> '07' ORDER BY 1, C.NUMLIC, S.SESSAO, P.CODIF, FA.CODIF)";

// The left join to the lotes repeats a bidder for each lote and keeps one row with a null lote
// when the procurement has none. STATUS 'N' gives 1, 'I' gives 2 and other values give 3, while
// 'A' and null are filtered out. Licitacao() fills CodigoLote only when IMPEDIMENTO is not 1, so a
// new code here has to be weighed against that condition too.
const char* const kImpedido = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, {lote:L} LOTE, F.INSMF,
    CASE WHEN P.STATUS = 'N' THEN 1 WHEN P.STATUS = 'I' THEN 2 ELSE 3 END IMPEDIMENTO, '' JUSTIFICATIVA, '' BASE,
    '' REFERENCIA
  FROM CADLIC C LEFT JOIN CADLOTELIC L ON L.NUMLIC = C.NUMLIC JOIN CADLIC_SESSAO S ON S.NUMLIC = C.NUMLIC
  JOIN PROLICS P ON P.NUMLIC = S.NUMLIC AND P.SESSAO = S.SESSAO JOIN DESFOR F ON F.CODIF = P.CODIF
  WHERE {entre:C.DTREAL,:INI,:FIM} AND P.STATUS <> 'A' ORDER BY 1,2,3,4, C.NUMLIC, L.LOTELIC, S.SESSAO, P.CODIF)";

// The winning proposal (SUBEM 1) is read with FIRST 1 in supplier order: two proposals tied
// in first place must not end the run.
const char* const kAvaliacaoLote = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, {lote:P} LOTE, F.INSMF, P.VATO1 PROPOSTA,
    (SELECT FIRST 1 V.VATO1 FROM CADPRO_PROPOSTA V
       WHERE V.NUMLIC = P.NUMLIC AND V.SESSAO = P.SESSAO AND V.ITEMP = P.ITEMP AND V.SUBEM = 1 ORDER BY V.CODIF) VENCEDORA,
    COALESCE(P.VL_NOTA_TECNICA,0) TECNICA,
    IIF(P.VATO1 = (SELECT FIRST 1 V.VATO1 FROM CADPRO_PROPOSTA V
                     WHERE V.NUMLIC = P.NUMLIC AND V.SESSAO = P.SESSAO AND V.ITEMP = P.ITEMP AND V.SUBEM = 1
                     ORDER BY V.CODIF),
        IIF(P.SUBEM <> 1,IIF(S.USA_PREFERENCIA='S','3','2'),'1'),'1') EMPATE,
    IIF(COALESCE(P.LC123,0)=0,'N','S') REDUCAO, C.AUTORIZACAO_TCE, P.SUBEM, {fracao:P.LC123} LC123FRACAO
  FROM CADLIC C JOIN CADLIC_SESSAO SE ON SE.NUMLIC = C.NUMLIC
  JOIN PROLICS S ON S.NUMLIC = SE.NUMLIC AND S.SESSAO = SE.SESSAO
  JOIN CADPRO_PROPOSTA P ON S.NUMLIC = P.NUMLIC AND S.SESSAO = P.SESSAO AND S.CODIF = P.CODIF
  JOIN DESFOR F ON F.CODIF = P.CODIF
  WHERE {entre:C.DTREAL,:INI,:FIM} AND P.SUBEM IS NOT NULL
  ORDER BY 1,2,3,4,11, C.NUMLIC, P.SESSAO, P.CODIF, P.ITEMP, P.ITEM)";

// Both subqueries for the winner sort by CODIF, so a tie for first place takes unit and total
// price from the same supplier; change their order together. Without a first-placed proposal both
// values are null. Two defaults act as signals to the section in Licitacao(): CODBARRA '0' keeps
// the bar code field out, and UNIDTCE '137' brings in the unit description. The left joins keep a
// proposal whose item has no product record, and those defaults then apply. ORDER BY uses
// positions, where 9 is ITEM, so a column inserted before it would change the sort.
const char* const kAvaliacaoItem = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, {lote:P} LOTE, 0 ETAPA, '' DESCRETAPA,
    0 SUBETAPA, '' DESCRSUB, P.ITEM, COALESCE(T.CODBARRA,'0') CODBARRA, T.DISC1, P.QUAN1,
    COALESCE(T.TIPOPRO_TCE,'137') UNIDTCE, P.VAUN1+COALESCE(P.PERC_BDI,0) UNITARIO, P.VATO1 TOTAL,
    (SELECT FIRST 1 V.VAUN1 FROM CADPRO_PROPOSTA V
       WHERE V.NUMLIC = P.NUMLIC AND V.SESSAO = P.SESSAO AND V.ITEMP = P.ITEMP AND V.SUBEM = 1
       ORDER BY V.CODIF)+COALESCE(P.PERC_BDI,0) UNIVENCEDOR,
    (SELECT FIRST 1 V.VATO1 FROM CADPRO_PROPOSTA V
       WHERE V.NUMLIC = P.NUMLIC AND V.SESSAO = P.SESSAO AND V.ITEMP = P.ITEMP AND V.SUBEM = 1
       ORDER BY V.CODIF) TOTVENCEDOR,
    COALESCE(P.PERC_BDI,0) PERC_BDI, C.TIPOOBJETOTCE, C.NATUREZATCE, F.INSMF
  FROM CADLIC C JOIN CADLIC_SESSAO SE ON SE.NUMLIC = C.NUMLIC
  JOIN PROLICS S ON S.NUMLIC = SE.NUMLIC AND S.SESSAO = SE.SESSAO
  JOIN CADPRO_PROPOSTA P ON S.NUMLIC = P.NUMLIC AND S.SESSAO = P.SESSAO AND S.CODIF = P.CODIF
  LEFT JOIN CADPROLIC R ON R.NUMLIC = P.NUMLIC AND R.ITEM = P.ITEM LEFT JOIN CADEST T ON T.CADPRO = R.CADPRO
  JOIN DESFOR F ON F.CODIF = P.CODIF
  WHERE {entre:C.DTREAL,:INI,:FIM} AND C.ESPECIETCE NOT IN ('06','07') AND P.SUBEM IS NOT NULL
  ORDER BY 1,2,3,4,9, C.NUMLIC, P.SESSAO, P.CODIF, P.ITEMP)";

// The period enters three times: closing, ratification and award dates are alternatives.
const char* const kResultado = R"(SELECT IIF(E.TIPO IN (7,9),'S','N') PUBMISTA, C.CODTCE, C.NUMERO, C.ANO, {lote:L} LOTE,
    CASE WHEN C.COMP = 3 AND S.ADJUDICADO = 'N' THEN '1' WHEN C.COMP = 3 AND S.ADJUDICADO = 'S' THEN '2'
         WHEN C.COMP IN (4,6,7) THEN '3' WHEN C.COMP = 5 THEN '4' ELSE '1' END SITUACAO,
    (SELECT FIRST 1 F.INSMF FROM CADPRO_PROPOSTA P JOIN DESFOR F ON P.CODIF = F.CODIF
       WHERE P.SESSAO = S.SESSAO AND P.NUMLIC = S.NUMLIC AND P.ITEMP = S.ITEMP AND P.SUBEM = 1 ORDER BY P.CODIF) INSMF,
    (SELECT FIRST 1 F.NOME FROM CADPRO_PROPOSTA P JOIN DESFOR F ON P.CODIF = F.CODIF
       WHERE P.SESSAO = S.SESSAO AND P.NUMLIC = S.NUMLIC AND P.ITEMP = S.ITEMP AND P.SUBEM = 1 ORDER BY P.CODIF) NOME,
    IIF(S.ADJUDICADO='S',COALESCE({data:C.DTADJ},{data:C.DTENC}), COALESCE({data:C.DTHOM},{data:C.DTENC})) DATA,
    @publicacaoEdital@,
    COALESCE ((SELECT FIRST 1 {data:P.DTPUB} {publicacaoDoEdital:P,C}),
              IIF(S.ADJUDICADO='S',COALESCE({data:C.DTADJ},{data:C.DTENC}), COALESCE({data:C.DTHOM},{data:C.DTENC}))) DTPUBL
  FROM CADLIC C JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA LEFT JOIN CADLOTELIC L ON L.NUMLIC = C.NUMLIC
  LEFT JOIN CADPRO_STATUS S ON S.NUMLIC = L.NUMLIC AND S.LOTELIC = L.LOTELIC
  WHERE (({entre:C.DTENC,:INI,:FIM}) OR ({entre:C.DTHOM,:INI,:FIM}) OR ({entre:C.DTADJ,:INI,:FIM}))
    AND C.COMP IN (3,4,5,6,7)
  ORDER BY C.NUMLIC, L.LOTELIC, S.SESSAO, S.ITEMP)";

// One commission is taken per procurement, the one with the lowest CODCOMISS in LICITCOMISS; a
// procurement without any yields no row. Selection goes by DATAE, while the bidder and proposal
// queries go by DTREAL, so the two can fall in different months. TIPO 'L' and 'G' share '04', and
// whatever the CASE does not know becomes '06', which brings in the description field. TIPOATO
// works alike with '05', also for a null PORTARIADECRETO. The publication and start dates fall
// back to M.DATA.
const char* const kComissao = R"(SELECT IIF(E.TIPO IN (7,9),'S','N') PUBMISTA, C.CODTCE, C.NUMERO, C.ANO, M.CODCOMISS,
    CASE WHEN M.TIPO = 'P' THEN '01' WHEN M.TIPO = 'E' THEN '02' WHEN M.TIPO = 'S' THEN '06' WHEN M.TIPO = 'L' THEN '04'
         WHEN M.TIPO = 'G' THEN '04' WHEN M.TIPO = 'C' THEN '06' ELSE '06' END TIPO, '' DESCRCOMISSAO,
    CASE WHEN M.PORTARIADECRETO = 'Portaria' THEN '02' WHEN M.PORTARIADECRETO = 'Decreto' THEN '01' ELSE '05' END TIPOATO,
    M.PORTARIA, EXTRACT(YEAR FROM {data:M.DATA}) ANOPORTARIA, COALESCE({data:M.DTPUBLIC_ATODESIG},{data:M.DATA}) DATA,
    '06' VEICULO, '' URLPUBLICACAO, COALESCE({data:M.DT_INI_PI},{data:M.DATA}) INICIO, COALESCE({data:M.DT_FIM_PI},'') FIM
  FROM CADLIC C JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA
  JOIN COMISSAO M ON M.CODCOMISS = (SELECT FIRST 1 L.CODCOMISS FROM LICITCOMISS L WHERE L.NUMLIC = C.NUMLIC ORDER BY L.CODCOMISS)
  WHERE {entre:C.DATAE,:INI,:FIM}
  ORDER BY C.NUMLIC)";

// The commission is picked by the same subquery as in kComissao, and the period test is the same,
// so each member refers to a commission that section also reports. Change both queries together.
// The sort puts 'Presidente' first, then goes by CPF and name. An unknown CARGO becomes '04', and
// an unknown CARGOTP becomes '06', which brings in the description field. The accented literals
// are compared in the database and must arrive there in the characters stored: if 'Cargo Comissão'
// failed to match, the member would get '06' instead of '05'.
const char* const kMembro = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, M.CODCOMISS, M.CPF, M.NOME,
    CASE WHEN M.CARGO = 'Leiloeiro' THEN '06' WHEN M.CARGO = 'Membro' THEN '02' WHEN M.CARGO = 'Presidente' THEN '01'
         WHEN M.CARGO = 'Servidor Designado' THEN '05' WHEN M.CARGO = 'Pregoeiro' THEN '03'
         WHEN M.CARGO = 'Equipe de Apoio' THEN '04' WHEN M.CARGO = 'Técnico' THEN '04' ELSE '04' END MEMBRO,
    COALESCE(M.TELEFONE,E."FONE") FONE, COALESCE(E.EMAIL_EMPRESA,'') EMAIL, COALESCE(M.CARGO_ENTIDADE,'') CARGO,
    CASE WHEN M.CARGOTP = 'Servidor Efetivo' THEN '03' WHEN M.CARGOTP = 'Cargo Comissão' THEN '05'
         WHEN M.CARGOTP = 'Emprego Temporário' THEN '04' WHEN M.CARGOTP = 'Empregado Público' THEN '04'
         ELSE '06' END NATUREZA
  FROM CADLIC C
  JOIN COMISSAO O ON O.CODCOMISS = (SELECT FIRST 1 L.CODCOMISS FROM LICITCOMISS L WHERE L.NUMLIC = C.NUMLIC ORDER BY L.CODCOMISS)
  JOIN MEMBROS M ON M.CODCOMISS = O.CODCOMISS JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA
  WHERE {entre:C.DATAE,:INI,:FIM}
  ORDER BY C.NUMLIC, IIF(M.CARGO = 'Presidente', 0, 1), M.CPF, M.NOME)";

// The chairman comes from LICITCOMISS, the link between procurement and commission, not from
// MEMBROS, and no single commission is picked as in kComissao. One person chairing two commissions
// of a procurement gives two equal rows, which DISTINCT reduces to one; two different chairmen
// remain two rows. The sort uses just the selected columns, because after DISTINCT a row no longer
// stands for a single NUMLIC or CODCOMISS.
const char* const kMatriz = R"(SELECT DISTINCT C.CODTCE, C.NUMERO, C.ANO, C.DATAE, L.NOME, L.CPF
  FROM CADLIC C JOIN LICITCOMISS L ON L.NUMLIC = C.NUMLIC JOIN COMISSAO O ON O.CODCOMISS = L.CODCOMISS
  WHERE {entre:C.DTREAL,:INI,:FIM} AND L.CARGO = 'Presidente'
  ORDER BY 1, 2, 3, 4, 5, 6)";

}  // namespace

// Each active section pairs a list of fields with the query that feeds it. The last argument of a
// field is the column alias it reads, so an alias renamed in the SQL must be renamed here and in
// the conditions as well. The key fields from chaveContratacao() or chaveEdital() come first,
// which is why the queries select CODTCE, and for the second kind NUMERO and ANO. Reserved
// sections have fields but no query.
const DescritorArquivo& Licitacao() {
    // Only rows with ESPECIETCE '03' use the CONVIDADO and PARTICIPANTE flags; the query computes
    // them for every row, so the restriction rests on this condition.
    const CondicaoLinha convite = em("ESPECIETCE", {QStringLiteral("03")});
    // Code '07' leaves out the bidder's phone and e-mail. The same code is written into the WHERE
    // of kRepresentante and kAvaliacaoItem, so a change of code has to reach all three places.
    const CondicaoLinha naoEletronico = fora("ESPECIETCE", {QStringLiteral("07")});
    // SITUACAO '3' comes from COMP 4, 6 or 7 and '4' from COMP 5, and neither carries a winner.
    // With COMP 3 the lote gets '2' when ADJUDICADO is 'S' and '1' otherwise, and both keep the
    // winner's number, name and date. That date is DTADJ for an adjudicated lote and DTHOM for
    // others, with DTENC as the fallback for either.
    const CondicaoLinha vencedor = fora("SITUACAO", {QStringLiteral("3"), QStringLiteral("4")});
    // PUBMISTA is 'S' when the entity's TIPO is 7 or 9, and those entities send no publication
    // fields. The condition serves the result and the commission sections, so kResultado and
    // kComissao must both return the column.
    const CondicaoLinha publica = em("PUBMISTA", {QStringLiteral("N")});
    // kAvaliacaoLote turns a missing technical score into 0. This condition keeps that 0 from
    // being reported as a score where AUTORIZACAO_TCE is neither '02' nor '03'.
    const CondicaoLinha tecnica = em("AUTORIZACAO_TCE", {QStringLiteral("02"), QStringLiteral("03")});

    // Built once, on the first call, and shared by later calls, so nothing in it may depend on the
    // month or the entity; the period stays in the queries as :INI and :FIM. For TipoEmpate, take
    // a winning total of 1000.00: a second-placed proposal of 1000.00 gives '3' if its bidder has
    // USA_PREFERENCIA 'S' and '2' if not, while one of 1050.00 gives '1', as does the winner
    // itself.
    static const DescritorArquivo d{
        QStringLiteral("Licitacao.xml"),
        QStringLiteral("Licitacao_Schema"),
        {secao({QStringLiteral("LicitanteParticipante"),
           mais(chaveContratacao(), {
            TipoIdentificacao("TipoIdentificacaoLicitante", "CODTIP"),
            N("NumeroIdentificacaoLicitante", 14, "INSMF"),
            T("NomeLicitante", 200, "NOME"),
            N("TipoEmpresa", 2, "TIPOEMPRESA").se(pessoaJuridica()),
            Tab("DescricaoTipoEmpresa", 250, 14, "TIPOEMPRESA")
                .se(todas({pessoaJuridica(), em("TIPOEMPRESA", {QStringLiteral("99")})})),
            T("LicitanteConvidadoModalidadeConvite", 1, "CONVIDADO").se(convite),
            T("LicitanteParticipanteModalidadeConvite", 1, "PARTICIPANTE").se(convite),
            N("ConsorcioEmpresas", 1, "CONSORCIO"),
            T("TelefoneLicitante", 20, "FONE").se(naoEletronico),
            T("EmailLicitante", 50, "EMAIL").se(naoEletronico)})},
          consulta(kParticipante)),
         // No source yet for consortium members.
         secaoReservada({QStringLiteral("LicitanteConsorciado"),
           mais(chaveContratacao(), {N("NumeroIdentificacaoLicitante", 14, "INSMF"), T("NomeConsorciado", 200, "NOME"),
                                     N("CNPJConsorciado", 14, "CNPJ")})}),
         secao({QStringLiteral("RepresentanteProcuradorLicitante"),
           mais(chaveContratacao(), {
            N("NumeroIdentificacaoLicitante", 14, "INSMF"),
            TipoIdentificacao("TipoIdentificacaoRepresentanteProcurador", "TIPOREPRESENTANTE"),
            N("NumeroIdentificacaoRepresentanteProcurador", 14, "CPF"),
            T("NomeRepresentanteProcurador", 200, "REPRESENTANTE"),
            N("AtribuicaoRepresentanteProcurador", 2, "TIPOATRIBUICAO"),
            Tab("DescricaoAtribuicaoRepresentanteProcurador", 250, 15, "TIPOATRIBUICAO")
                .se(em("TIPOATRIBUICAO", {QStringLiteral("05")}))})},
          consulta(kRepresentante)),
         secao({QStringLiteral("LicitanteImpedido"),
           mais(chaveEdital(), {
            T("CodigoLote", 5, "LOTE").se(fora("IMPEDIMENTO", {QStringLiteral("1")})),
            N("NumeroIdentificacaoLicitante", 14, "INSMF"),
            N("TipoImpedimento", 1, "IMPEDIMENTO"),
            T("JustificativaImpedimento", 5000, "JUSTIFICATIVA"),
            T("BaseLegalImpedimento", 250, "BASE"),
            T("ReferenciaEditalImpedimento", 250, "REFERENCIA")})},
          consulta(kImpedido)),
         secao({QStringLiteral("AvaliacaoPropostaLote"),
           mais(chaveEdital(), {
            T("CodigoLote", 5, "LOTE"),
            N("NumeroIdentificacaoLicitante", 14, "INSMF"),
            V("ValorLoteProposta", 17, "PROPOSTA"),
            V("ValorFinalLoteProposta", 17, "VENCEDORA"),
            V("PontuacaoPropostaTecnica", 17, "TECNICA").se(tecnica),
            N("TipoEmpate", 1, "EMPATE"),
            T("ReducaoPropostaLeiComplementar", 1, "REDUCAO").deInteiro("LC123FRACAO"),
            N("ClassificacaoProposta", 2, "SUBEM")})},
          consulta(kAvaliacaoLote)),
         secaoReservada({QStringLiteral("CronogramaExecucaoPropostaLote"),
           mais(chaveEdital(), {T("CodigoLote", 5, "LOTE"), T("CodigoEtapa", 5, "ETAPA"),
                                N("NumeroIdentificacaoLicitante", 14, "INSMF"), T("PeriodicidadeEvento", 50, "EVENTO"),
                                N("IdentificacaoPeriodoEvento", 3, "PERIODO"), V("Valor", 17, "VALOR")})}),
         secao({QStringLiteral("AvaliacaoPropostaItem"),
           mais(chaveEdital(), {
            T("CodigoLote", 5, "LOTE"),
            T("CodigoEtapa", 5, "ETAPA").se(etapa()),
            T("DescricaoEtapa", 250, "DESCRETAPA").se(etapa()),
            T("CodigoItem", 6, "ITEM"),
            N("NumeroGlobalItemComercial", 14, "CODBARRA").se(fora("CODBARRA", {QStringLiteral("0")})),
            T("DescricaoItem", 1000, "DISC1"),
            V("QuantidadeItem", 21, "QUAN1"),
            T("UnidadeMedida", 3, "UNIDTCE"),
            Tab("DescricaoUnidadeMedida", 250, 22, "UNIDTCE").se(em("UNIDTCE", {QStringLiteral("137")})),
            V("ValorUnitarioItemProposta", 21, "UNITARIO"),
            V("ValorTotalItemProposta", 21, "TOTAL"),
            V("ValorUnitarioFinalItemProposta", 21, "UNIVENCEDOR"),
            V("ValorTotalFinalItemProposta", 21, "TOTVENCEDOR"),
            V("BeneficiosDespesasIndiretas", 21, "PERC_BDI").se(obra()),
            N("NumeroIdentificacaoLicitante", 14, "INSMF")})},
          consulta(kAvaliacaoItem)),
         secao({QStringLiteral("ResultadoLicitacao"),
           mais(chaveEdital(), {
            T("CodigoLote", 5, "LOTE"),
            T("SituacaoLote", 1, "SITUACAO")},
           quando(vencedor, {
            N("NumeroIdentificacaoLicitanteVencedor", 14, "INSMF"),
            T("NomeLicitanteVencedor", 200, "NOME"),
            D("DataDeclaracaoPropostaVencedora", 10, "DATA")}),
           quando(publica, {
            N("VeiculoDivulgacaoResultado", 2, "TIPOPUBL"),
            T("DescricaoVeiculoDivulgacaoResultado", 250, "NOMPUBL"),
            T("UrlDivulgacaoResultado", 1000, "URLPUBLICACAO"),
            D("DataPublicacaoResultado", 10, "DTPUBL")}))},
          consulta(kResultado)),
         secao({QStringLiteral("ComissaoLicitacao"),
           mais(chaveEdital(), {
            N("CodigoComissaoLicitacao", 5, "CODCOMISS"),
            N("TipoComissaoLicitacao", 2, "TIPO"),
            T("DescricaoComissaoLicitacao", 250, "DESCRCOMISSAO").se(em("TIPO", {QStringLiteral("06")})),
            N("TipoAtoDesignacaoComissao", 2, "TIPOATO"),
            Tab("DescricaoAtoDesignacaoComissao", 250, 17, "TIPOATO").se(em("TIPOATO", {QStringLiteral("05")})),
            T("NumeroAtoDesignacaoComissao", 16, "PORTARIA"),
            N("AnoAtoDesignacaoComissao", 4, "ANOPORTARIA")},
           quando(publica, {
            D("DataPublicacaoAtoDesignacaoComissao", 10, "DATA"),
            N("VeiculoPublicacaoAtoDesignacaoComissao", 2, "VEICULO"),
            Tab("DescricaoVeiculoPublicacaoAtoDesignacaoComissao", 250, 1, "VEICULO"),
            T("UrlPublicacaoAtoDesignacaoComissao", 1000, "URLPUBLICACAO")}),
           {D("InicioVigenciaDesignacaoComissao", 10, "INICIO")})},
          consulta(kComissao)),
         secao({QStringLiteral("MembroComissaoLicitacao"),
           mais(chaveEdital(), {
            N("CodigoComissaoLicitacao", 5, "CODCOMISS"),
            N("CpfMembro", 11, "CPF"),
            T("NomeMembro", 200, "NOME"),
            N("AtribuicaoMembro", 2, "MEMBRO"),
            T("Telefone", 20, "FONE"),
            T("Email", 50, "EMAIL"),
            T("Cargo", 250, "CARGO"),
            T("NaturezaCargo", 2, "NATUREZA"),
            Tab("DescricaoNaturezaCargo", 250, 19, "NATUREZA").se(em("NATUREZA", {QStringLiteral("06")}))})},
          consulta(kMembro)),
         // No source yet for contracted auctioneers.
         secaoReservada({QStringLiteral("LeiloeiroContratado"),
           mais(chaveEdital(), {TipoIdentificacao("TipoIdentificacaoLeiloeiro", "CODTIP"),
                                N("NumeroIdentificacaoLeiloeiro", 14, "INSMF"), T("NomeLeiloeiro", 200, "NOME"),
                                T("NumeroProcessoAdministrativoContratacao", 16, "PROCESSO"),
                                N("AnoProcessoAdministrativo", 4, "ANOPROCESSO"),
                                D("DataAutuacaoProcessoAdministrativo", 10, "DTPROCESSO"),
                                D("InicioVigenciaDesignacaoLeiloeiro", 10, "VIGENI"),
                                D("FimVigenciaDesignacaoLeiloeiro", 10, "VIGENF")})}),
         secao({QStringLiteral("MatrizResponsaveisContratacao"),
           mais(chaveEdital(), camposResponsavelAto("DATAE"))},
          consulta(kMatriz))
             .comAtos({QStringLiteral("25"), QStringLiteral("26"), QStringLiteral("27"), QStringLiteral("28"),
                       QStringLiteral("29"), QStringLiteral("35")})}};
    // The reference points to the static object, so callers can hold it without copying and must
    // not free it.
    return d;
}

}  // namespace cidades::contratacao
