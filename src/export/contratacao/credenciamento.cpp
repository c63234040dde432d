// "CredenciamentoChamamentoPublico.xml" of the contracting remittance: the public calls and
// accreditations of the month with their budget, lotes, items, price surveys, accredited and
// impeded bidders, responsibility matrix, works subtypes and linked assets.
#include "export/contratacao/comum.h"

namespace cidades::contratacao {

namespace {

// The publication kind is read from the full first word of the edital publication here; the
// accredited-bidder query reads only its first two letters. The accreditation period counts
// from the first to the last day of proposals, in whole days whatever the times of day a
// TIMESTAMP column holds; 1 when either is missing or the last comes before the first, so the
// court never gets a negative term. A term in months counts 30 days each, never rounded to
// whole months first.
const char* const kChamamento = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, C.NATUREZATCE, '' URLEDITAL, C.DTPUB,
    @publicacaoEditalExtenso@, COALESCE(C.DECLARA_DOC_TCE,'N') SESSAOPUB, C.DTREAL, C.HORREAL, C."LOCAL", C.PROCESSO,
    C.PROCESSO_ANO, C.PROCESSO_DATA, C.DISCR, C.JUSTIFCONTRATACAOTCE, COALESCE(C.MOTIVO,'') BASELEGAL,
    C.TIPOOBJETOTCE, C.VALOR, IIF({data:C.DTPROPOSTAFIM} >= {data:C.DTPROPOSTAINI},
      {dias:C.DTPROPOSTAFIM,C.DTPROPOSTAINI},1) PRAZOCRED,
    {prazo:C,1,12} PRAZOEXEC
  FROM CADLIC C JOIN CADLICITACAO L ON L.NUMLIC = C.NUMLIC LEFT JOIN CADOBRA O ON O.PROCLIC = L.PROCLIC
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.CHAMADAPUB,'N') = 'S'
  ORDER BY C.NUMLIC, O.SEQUENCIAL)";

// Same date window and public-call test as the main query, so this section covers the same calls.
// A null CHAMADAPUB counts as 'N' and keeps the row out. ARQEDITAL is passed on as stored, null
// included.
const char* const kArquivoEdital = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, C.ARQEDITAL FROM CADLIC C
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.CHAMADAPUB,'N') = 'S'
  ORDER BY C.NUMLIC)";

// The first half sums the forecast amounts per budget line, the second sums those that come
// through the fichasPesquisa fragment. GROUP BY goes by position: columns 1 to 16 are everything
// before the SUM, so a column added to the select list must shift the numbers in both halves and
// in ORDER BY. UNION drops equal rows but adds nothing up: a line worth 100 in both halves comes
// out once, while 100 in one and 80 in the other gives two rows. A null FONGRUPO yields CONVENIO
// 'N'.
const char* const kOrcamento = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, {orgao:O} ORGAO,
    {unidade:U} UNIDADE, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.CATEGORIA, D.GRUPO,
    D.MODALIDADE, D.ELEMENTO, D.VINGRUPO, IIF(D.FONGRUPO='02','S','N') CONVENIO, '' NOMECONV, SUM(P.VALOR) VALOR
  FROM CADLIC C JOIN CADPRO_FICHA_PREVISTA P ON P.NUMLIC = C.NUMLIC JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA
  JOIN DESDIS D ON D.FICHA = P.FICHA JOIN TABORGAO O ON O.PODER = D.PODER AND O.ORGAO = D.ORGAO
  JOIN TABUNIDADE U ON U.PODER = D.PODER AND U.ORGAO = D.ORGAO AND U.UNIDADE = D.UNIDADE
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.CHAMADAPUB,'N') = 'S'
  GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16
  UNION
  SELECT C.CODTCE, C.NUMERO, C.ANO, {orgao:T} ORGAO, {unidade:U} UNIDADE, D.FUNCAO,
    D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.CATEGORIA, D.GRUPO, D.MODALIDADE, D.ELEMENTO, D.VINGRUPO,
    IIF(D.FONGRUPO='02','S','N') CONVENIO, '' NOMECONV, SUM(F.VALOR) VALOR
  FROM CADLIC C @fichasPesquisa@
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.CHAMADAPUB,'N') = 'S'
  GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16
  ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17)";

// The LEFT JOIN keeps a call without lotes: it gets one row described as 'LOTE'. For that row the
// subquery compares with a null L.NUMLIC, finds nothing and SUM returns null, so the value falls
// back to C.VALOR. With items of 300 and 200 in a lote the value is 500, whatever C.VALOR holds; a
// lote whose items have no totals also takes C.VALOR. TIPOOBJETOTCE is not written in this
// section, but the condition on the place of execution reads it.
const char* const kLote = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, C.TIPOOBJETOTCE, {lote:L} LOTE,
    COALESCE(L.DESCR,'LOTE') DESCR,
    COALESCE((SELECT SUM(P.VATOMED1) FROM CADPROLIC P WHERE P.NUMLIC = L.NUMLIC AND P.LOTELIC = L.LOTELIC),C.VALOR) VALOR,
    IIF(COALESCE(C.REGISTROPRECO,'N')='S','06','01') TIPO, COALESCE(C.TRIBUTOS_TCE,'05') MODOEXEC,
    E.ENDERECO LOCALEXEC, IIF(COALESCE(C.OBRA,'N')='S',2,3) BEMVINCULADOR
  FROM CADLIC C LEFT JOIN CADLOTELIC L ON L.NUMLIC = C.NUMLIC JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.CHAMADAPUB,'N') = 'S'
  ORDER BY C.NUMLIC, L.LOTELIC)";

// The inner join to CADEST supplies description, barcode and unit, so an item whose CADPRO is not
// registered there yields no row. A product without a unit code gets '137' and one without a
// barcode gets '0'. Unit price and total are both read as stored; the total is not recomputed from
// the quantity.
const char* const kItem = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, {lote:P} LOTE, P.ITEM, COALESCE(T.CODBARRA,'0') CODBARRA,
    T.DISC1, P.QUAN1, COALESCE(T.TIPOPRO_TCE,'137') UNIDTCE, P.VAMED1 UNITARIO, P.VATOMED1 TOTAL
  FROM CADLIC C JOIN CADPROLIC P ON P.NUMLIC = C.NUMLIC JOIN CADEST T ON T.CADPRO = P.CADPRO
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.CHAMADAPUB,'N') = 'S'
  ORDER BY C.NUMLIC, P.ITEM)";

// CADORC is joined by NUMLIC alone, so each item is paired with each price request of its call: 3
// items and 2 requests give 6 rows. The source code comes from the request's own REGISTROPRECO,
// not from the flag on CADLIC, and a null there gives '01'.
const char* const kPesquisa = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, {lote:P} LOTE, P.ITEM,
    IIF(O.REGISTROPRECO='S','05','01') FONTEPES, {data:O.DTORC} DATAORC
  FROM CADLIC C JOIN CADPROLIC P ON P.NUMLIC = C.NUMLIC JOIN CADORC O ON O.NUMLIC = P.NUMLIC
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.CHAMADAPUB,'N') = 'S'
  ORDER BY C.NUMLIC, P.ITEM, O.ID_CADORC)";

// Extends the item and request pairing with the suppliers of each request: 3 items and one request
// sent to 4 suppliers give 12 rows. The name comes from the request's supplier row and the tax
// number from DESFOR, so a supplier without a DESFOR entry is left out. Sorting by supplier before
// item keeps all the items of one supplier in a request together.
const char* const kFornecedorPesquisa = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, {lote:P} LOTE, P.ITEM, F.NOME, T.INSMF
  FROM CADLIC C JOIN CADPROLIC P ON P.NUMLIC = C.NUMLIC JOIN CADORC O ON O.NUMLIC = P.NUMLIC
  JOIN FCADORC F ON F.ID_CADORC = O.ID_CADORC JOIN DESFOR T ON T.CODIF = F.CODIF
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.CHAMADAPUB,'N') = 'S'
  ORDER BY C.NUMLIC, O.ID_CADORC, F.CODIF, P.ITEM)";

// Each accredited bidder once per lote of the process.
const char* const kCredenciado = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, {lote:L} LOTE, F.CODTIP, F.INSMF, F.NOME,
    CASE WHEN P.TIPO_EMPRESA = 'ME' THEN '01' WHEN P.TIPO_EMPRESA = 'EPP' THEN '02' ELSE '99' END TIPOEMPRESA,
    COALESCE(F.TELEF,COALESCE(F.FAX,F.CELULAR)) FONE,
    COALESCE(F.EMAIL,COALESCE(F.EMAIL_PESSOAL,COALESCE(F.EMAIL_COTACAO,F.EMAIL_PEDIDO))) EMAIL, P.DTCREDE,
    @publicacaoEdital@,
    COALESCE((SELECT FIRST 1 {data:PU.DTPUB} {publicacaoDoEdital:PU,C}),{data:C.DTREAL}) DTPUB
  FROM CADLIC C LEFT JOIN CADLOTELIC L ON L.NUMLIC = C.NUMLIC JOIN CADLIC_SESSAO S ON S.NUMLIC = C.NUMLIC
  JOIN PROLICS P ON P.NUMLIC = S.NUMLIC AND P.SESSAO = S.SESSAO JOIN DESFOR F ON F.CODIF = P.CODIF
  WHERE {entre:C.DTREAL,:INI,:FIM} AND COALESCE(C.CHAMADAPUB,'N') = 'S' AND P.STATUS = 'A'
  ORDER BY C.NUMLIC, L.LOTELIC, S.SESSAO, {ordem:P.DTCREDE} NULLS LAST, P.CODIF)";

// The month is tested on DTREAL, as for the accredited bidders, while the other sections use
// DATAE; a call can therefore have its bidders written in a different month from its notice. A
// null STATUS fails the <> comparison, so such a bidder appears neither here nor among the
// accredited. No lote is joined: a bidder gets one row per session, not one per lote.
const char* const kImpedimento = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, F.CODTIP, F.INSMF, F.NOME, '' REFEDITAL
  FROM CADLIC C JOIN CADLIC_SESSAO S ON S.NUMLIC = C.NUMLIC
  JOIN PROLICS P ON P.NUMLIC = S.NUMLIC AND P.SESSAO = S.SESSAO JOIN DESFOR F ON F.CODIF = P.CODIF
  WHERE {entre:C.DTREAL,:INI,:FIM} AND COALESCE(C.CHAMADAPUB,'N') = 'S' AND P.STATUS <> 'A'
  ORDER BY C.NUMLIC, S.SESSAO, P.CODIF)";

// DISTINCT merges a president who is listed more than once for the same call. It also limits ORDER
// BY to selected columns, which is why the sort uses positions instead of NUMLIC. COMISSAO
// supplies no column; its join only requires that the committee exists. DATAE is selected because
// the responsible-person fields take it as their date.
const char* const kMatriz = R"(SELECT DISTINCT C.CODTCE, C.NUMERO, C.ANO, C.DATAE, L.NOME, L.CPF
  FROM CADLIC C JOIN LICITCOMISS L ON L.NUMLIC = C.NUMLIC JOIN COMISSAO O ON O.CODCOMISS = L.CODCOMISS
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.CHAMADAPUB,'N') = 'S' AND L.CARGO = 'Presidente'
  ORDER BY 1, 2, 3, 4, 5, 6)";

// One row per call marked as works. SUBTIPO1 reads TIPOOBJETO_TCE, a different column from the
// TIPOOBJETOTCE used in the main and lote queries, so the two must not be swapped. Only SUBTIPO3
// has a default.
const char* const kSubTipo = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, C.TIPOOBJETO_TCE SUBTIPO1,
    C.FORMAPARTICIPACAO SUBTIPO2, COALESCE(C.OBJETOLICTCE,'005') SUBTIPO3
  FROM CADLIC C
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.OBRA,'N') = 'S' AND COALESCE(C.CHAMADAPUB,'N')='S'
  ORDER BY C.NUMLIC)";

// Works hang on the process, so they are reached through the PROCLIC of CADLICITACAO and repeated
// for each lote: 2 lotes and 3 works give 6 rows. A call without lotes still gets one row per
// work, but one without works gets none.
const char* const kBemVinculador = R"(SELECT C.CODTCE, C.NUMERO, C.ANO, {lote:L} LOTE,
    O.CODBEM, O.SEQUENCIAL
  FROM CADLIC C LEFT JOIN CADLOTELIC L ON L.NUMLIC = C.NUMLIC JOIN CADLICITACAO D ON D.NUMLIC = C.NUMLIC
  JOIN CADOBRA O ON O.PROCLIC = D.PROCLIC
  WHERE {entre:C.DATAE,:INI,:FIM} AND COALESCE(C.OBRA,'N') = 'S' AND COALESCE(C.CHAMADAPUB,'N')='S'
  ORDER BY C.NUMLIC, L.LOTELIC, O.SEQUENCIAL)";

}  // namespace

// The descriptor is built on the first call and shared by later ones; C++ guarantees a single
// initialisation even if threads arrive together. Each section pairs its fields with one query,
// and the last argument of a field is the column alias it reads, so renaming an alias means
// changing both places.
const DescritorArquivo& CredenciamentoChamamentoPublico() {
    const auto S = QStringLiteral("S");
    // SESSAOPUB is DECLARA_DOC_TCE with null turned into 'N', so the date, time and place of the
    // opening session depend on an explicit 'S'.
    const CondicaoLinha sessao = em("SESSAOPUB", {S});
    // Only the natures 17 and 18 are written.
    const CondicaoLinha naturezaDeclarada = em("NATUREZATCE", {QStringLiteral("17"), QStringLiteral("18")});

    // Some conditions rest on defaults set in the queries. A null TRIBUTOS_TCE becomes '05', which
    // is also the code that calls for the description of the execution mode. Likewise a
    // TIPO_EMPRESA other than 'ME' or 'EPP', null included, becomes '99', and the company type is
    // then described for legal persons. Changing either default in the SQL changes which fields
    // apply here. The place of execution is left out for object type '04'.
    static const DescritorArquivo d{
        QStringLiteral("CredenciamentoChamamentoPublico.xml"),
        QStringLiteral("CredenciamentoChamamentoPublico_Schema"),
        {secao({QStringLiteral("CredenciamentoChamamentoPublico"),
                mais(chaveEdital(),
                     camposPublicacaoEdital("DTPUB"),
                     quando(sessao,
                            {D("DataAberturaSessao", 10, "DTREAL"), T("HoraAberturaSessao", 5, "HORREAL"),
                             T("LocalAberturaSessao", 250, "LOCAL")}),
                     camposProcesso(),
                     {T("BaseLegalContratacao", 250, "BASELEGAL"),
                      N("NaturezaContratacao", 2, "NATUREZATCE").se(naturezaDeclarada),
                      N("TipoContratacao", 2, "TIPOOBJETOTCE"),
                      V("ValorTotalContratacao", 17, "VALOR"),
                      T("PrazoCredenciamento", 4, "PRAZOCRED"),
                      T("PrazoVigencia", 4, "PRAZOEXEC")})},
               consulta(kChamamento)),
         secao({QStringLiteral("ArquivoEditalCredenciamentoChamamentoPublico"),
                mais(chaveEdital(), {T("NomeArquivoEdital", 50, "ARQEDITAL")})},
               consulta(kArquivoEdital)),
         secao({QStringLiteral("OrcamentoCredenciamentoChamamentoPublico"),
                mais(chaveEdital(), camposOrcamento())},
               consulta(kOrcamento))
             .foraEmpPubMista(),
         secao({QStringLiteral("LoteCredenciamentoChamamentoPublico"),
                mais(chaveEdital(),
                     {T("CodigoLote", 5, "LOTE"),
                      T("DescricaoLote", 500, "DESCR"),
                      V("ValorTotalLote", 17, "VALOR"),
                      N("TipoInstrumentoContratacao", 2, "TIPO"),
                      N("ModoExecucaoFornecimento", 2, "MODOEXEC"),
                      Tab("DescricaoModoExecucaoFornecimento", 250, 8, "MODOEXEC")
                          .se(em("MODOEXEC", {QStringLiteral("05")})),
                      T("DescricaoLocalExecucaoFornecimento", 1000, "LOCALEXEC")
                          .se(fora("TIPOOBJETOTCE", {QStringLiteral("04")})),
                      N("Bemvinculadoridentificavel", 1, "BEMVINCULADOR").se(obra())})},
               consulta(kLote)),
         secao({QStringLiteral("ItemCredenciamentoChamamentoPublico"),
                mais(chaveEdital(),
                     {T("CodigoLote", 5, "LOTE")},
                     camposItem({.quantidades = {V("QuantidadeItem", 21, "QUAN1")}}))},
               consulta(kItem)),
         secao({QStringLiteral("PesquisaMercadoItemCredenciamentoChamamentoPublico"),
                mais(chaveEdital(),
                     {T("CodigoLote", 5, "LOTE"),
                      T("CodigoItem", 6, "ITEM"),
                      N("FontePesquisa", 2, "FONTEPES"),
                      Tab("DescricaoFontePesquisa", 250, 11, "FONTEPES"),
                      D("DataBaseFontePesquisa", 10, "DATAORC")})},
               consulta(kPesquisa)),
         secao({QStringLiteral("FornecedorPesquisaCredenciamentoChamamentoPublico"),
                mais(chaveEdital(),
                     {T("CodigoLote", 5, "LOTE"),
                      T("CodigoItem", 6, "ITEM"),
                      T("NomeFornecedorPrestador", 200, "NOME"),
                      N("CnpjCpfFornecedorPrestador", 14, "INSMF")})},
               consulta(kFornecedorPesquisa)),
         secao({QStringLiteral("ProponenteCredenciado"),
                mais(chaveEdital(),
                     {T("CodigoLote", 5, "LOTE"),
                      TipoIdentificacao("TipoIdentificacaoProponente", "CODTIP"),
                      N("NumeroIdentificacaoProponente", 14, "INSMF"),
                      T("NomeProponente", 200, "NOME"),
                      N("TipoEmpresa", 2, "TIPOEMPRESA").se(pessoaJuridica()),
                      Tab("DescricaoTipoEmpresa", 250, 14, "TIPOEMPRESA")
                          .se(todas({pessoaJuridica(), em("TIPOEMPRESA", {QStringLiteral("99")})})),
                      T("TelefoneProponente", 20, "FONE"),
                      T("EmailProponente", 50, "EMAIL"),
                      D("DataHomologacaoCredenciamento", 10, "DTCREDE"),
                      N("VeiculoDivulgacaoCredenciamento", 2, "TIPOPUBL"),
                      T("DescricaoVeiculoDivulgacaoCredenciamento", 250, "NOMPUBL"),
                      T("UrlDivulgacaoCredenciamento", 1000, "URLPUBLICACAO"),
                      D("DataDivulgacaoCredenciamento", 10, "DTPUB")})},
               consulta(kCredenciado)),
         secao({QStringLiteral("ImpedimentoCredenciamentoChamamentoPublico"),
                mais(chaveEdital(),
                     {TipoIdentificacao("TipoIdentificacaoProponente", "CODTIP"),
                      N("NumeroIdentificacaoProponente", 14, "INSMF"),
                      T("NomeProponente", 200, "NOME"),
                      T("ReferenciaEditalImpedimento", 250, "REFEDITAL")})},
               consulta(kImpedimento)),
         secao({QStringLiteral("MatrizResponsaveisCredenciamentoChamamentoPublico"),
                mais(chaveEdital(), camposResponsavelAto("DATAE"))},
               consulta(kMatriz))
             .comAtos({QStringLiteral("01"), QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("18"),
                       QStringLiteral("19"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("31")}),
         secao({QStringLiteral("SubTipoCredenciamentoChamamentoPublico"),
                mais(chaveEdital(), camposSubTipo())},
               consulta(kSubTipo)),
         secao({QStringLiteral("BemVinculadorCredenciamentoChamamentoPublico"),
                mais(chaveEdital(), {T("CodigoLote", 5, "LOTE"), NumeroBemVinculador()})},
               consulta(kBemVinculador))}};
    // The static lives until the program ends, so callers may keep the reference and must not free
    // it.
    return d;
}

}  // namespace cidades::contratacao
