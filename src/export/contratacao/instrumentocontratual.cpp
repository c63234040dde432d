// "InstrumentoContratual.xml": the contracts signed in the month that stem from a procurement,
// with their lotes, items and works subtypes, and the amendment terms and apostilles entered
// in the month with their object, lotes, items and the persons responsible for them.
#include "export/contratacao/comum.h"

namespace cidades::contratacao {

namespace {

// Needs CONTRATOS_PUBLICACOES joined under the alias P. The second argument is the column name
// that the publication vehicle fields read, so it must stay VEICULO unless those fields change
// too. There is no comma at either end; each statement supplies the commas around it.
#define VEICULO_PUBLICACAO "{veiculo:P.VEICPUB,VEICULO}"

// Reads the guarantee from the contract itself, so an amendment or apostille shows the kind kept
// on its contract and not one of its own. 'CA', 'TI', 'FI' and 'SE' give "01" to "04"; an unknown
// or null GARANT falls to the empty text. In InstrumentoContratacao the value is used under the
// condition garantia, but in AlteracaoTermoContratual it has no condition, so there the empty text
// does reach the field.
#define MODALIDADE_GARANTIA                                                                                   \
    "CASE WHEN C.GARANT = 'CA' THEN '01' WHEN C.GARANT = 'TI' THEN '02' WHEN C.GARANT = 'FI' THEN '03' "      \
    "WHEN C.GARANT = 'SE' THEN '04' ELSE '' END TIPOGARANTIA"

// Unlike the macro of the same name in the Execucao file, this one does not join TABEMPRESA and it
// ends with a blank. Each statement must therefore join E itself, and the next fragment starts
// directly with JOIN. Both joins are inner, so a contract without a procurement is not reported in
// any section here. The macro is also used inside MATRIZ_TERMO, which expands it only where
// kMatriz is written, so its #undef has to stay below that statement.
#define CONTRATO_LICITACAO                                                                             \
    " FROM CONTRATOS C JOIN CADLICITACAO D ON D.NLICITACAO = C.NUMLIC JOIN CADLIC L ON L.NUMLIC = D.NUMLIC "

// One record per responsible person x publication of the contract.
const char* const kInstrumento = "SELECT E.COD_TCE CODUG, L.CODTCE, L.NUMERO, L.ANO, L.NATUREZATCE,"
    " IIF(L.REGISTROPRECO='S','06','01') TIPO, C.CODIGO, C.ANO ANOCONTRATO, '' URLCONTRATO, L.PROCESSO,"
    " L.PROCESSO_ANO, L.TIPOOBJETOTCE, C.VALCON, COALESCE(FR.INSMF,E.CPF_AUTORID) CPFGESTOR,"
    " COALESCE(FR.NOME,E.NOME_AUTORID) NOMEGESTOR, COALESCE(FR.CARGO,E.CARGO_AUTORID) CARGOGESTOR,"
    " '06' NATUREZAGESTOR, F.CODTIP, F.INSMF, F.NOME, COALESCE(FA.CODTIP,F.CODTIP) TIPOSOCIO,"
    " COALESCE(FA.INSMF,F.INSMF) CPFSOCIO, COALESCE(L.EXECUCAO_OBRA,'01') REGIMEEXE, 'S' PRORROGAVEL,"
    " COALESCE(C.SUBCON,'N') SUBCONTRATO, C.DTASSI, P.DTPUB, " VEICULO_PUBLICACAO ", '' URLPUBLICACAO,"
    " COALESCE({dias:C.VIGENF,C.VIGENI},0) PRAZOEX, C.VIGENI, C.VIGENF, COALESCE(C.EXIGARANTIA,'N') GARANTIA, "
    MODALIDADE_GARANTIA ", COALESCE(C.PERCGARANTIA,0) PERCGARANTIA, COALESCE(C.VALGARANTIA,0) VALORGARANTIA,"
    " COALESCE({data:C.VIGENI_GARANT},{data:C.DTASSI}) DATAGARANTIA, C.CLAUGARANTIA"
    CONTRATO_LICITACAO
    "JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA JOIN DESFOR F ON F.CODIF = C.CODIF"
    " LEFT JOIN CONTRATOS_RESPONSAVEL R ON R.NUMERO = C.CODIGO LEFT JOIN DESFOR FR ON FR.CODIF = R.CODIF"
    " LEFT JOIN DESFOR_ADMIN A ON A.CODIF = F.CODIF LEFT JOIN DESFOR FA ON FA.CODIF = A.CODIF_ADMIN"
    " LEFT JOIN CONTRATOS_PUBLICACOES P ON P.CONTRATO = C.CODIGO"
    " WHERE {entre:C.DTASSI,:INI,:FIM} ORDER BY C.CODIGO, R.TIPO, R.CODIF, {ordem:R.DATAINI}, A.CODIF_ADMIN, {ordem:P.DTPUB}, P.TIPO, P.VEICPUB";

// Each lote is paired with every classified proposal of the contracted supplier.
const char* const kLote = "SELECT DISTINCT E.COD_TCE CODUG, L.NATUREZATCE, L.TIPOOBJETOTCE, L.CODTCE, L.NUMERO,"
    " L.ANO, C.CODIGO, C.ANO ANOCONTRATO, {lote:I} LOTE, C.OBJETO, C.VALCON,"
    " COALESCE(C.TIPOPRAZO_TCE, '08') TIPOFORPAG, COALESCE(C.INSTRUMENTO,'05') CRITERIO,"
    " COALESCE(C.ASSUNTO,'05') FORNECIMENTO, COALESCE(C.CARATER_CONTINUADO,'N') CONTINUO, 0 REAJUSTE,"
    " C.VIGENF DTBASE, E.ENDERECO, COALESCE({dias:C.VIGENF,C.VIGENI},0) PRAZOEX, P.SUBEM CLASSIFICACAO"
    CONTRATO_LICITACAO
    "JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA JOIN CONTRATOSITEMLICIT I ON I.CONTRATO = C.CODIGO"
    " JOIN CADLIC_SESSAO SE ON SE.NUMLIC = L.NUMLIC"
    " JOIN PROLICS S ON S.NUMLIC = SE.NUMLIC AND S.SESSAO = SE.SESSAO AND S.CODIF = C.CODIF"
    " JOIN CADPRO_PROPOSTA P ON S.NUMLIC = P.NUMLIC AND S.SESSAO = P.SESSAO AND S.CODIF = P.CODIF"
    " WHERE {entre:C.DTASSI,:INI,:FIM} ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20";

// PERC_BDI is added to the unit price as it is kept.
const char* const kItem = "SELECT E.COD_TCE CODUG, L.CODTCE, L.NUMERO, L.ANO, L.NATUREZATCE, L.TIPOOBJETOTCE,"
    " C.CODIGO, C.ANO ANOCONTRATO, {lote:I} LOTE, 0 ETAPA, '' DESCRETAPA, 0 SUBETAPA, '' DESCRSUB, I.ITEM,"
    " COALESCE(T.CODBARRA,'0') CODBARRA, T.DISC1, I.QTD, COALESCE(T.TIPOPRO_TCE,'137') UNIDTCE,"
    " I.VLUNIT+COALESCE(I.PERC_BDI,0) UNITARIO, I.VLTOTAL, COALESCE(I.TABELA_OBRA,'00') TABELA_OBRA, '' DTOBRA,"
    " COALESCE(I.PERC_BDI,0) PERC_BDI, 0 CORRECAO"
    CONTRATO_LICITACAO
    "JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA JOIN CONTRATOSITEMLICIT I ON I.CONTRATO = C.CODIGO"
    " JOIN CADEST T ON T.CADPRO = I.CADPRO"
    " WHERE {entre:C.DTASSI,:INI,:FIM} ORDER BY C.CODIGO, I.ITEM, I.LOTELIC, I.CADPRO";

// The parameters are string literals, joined to their neighbours when compiled: with alias "A" the
// pieces become A.TERMO and A.DTLAN. Both halves of the UNION in kAlteracao come from this one
// list, which keeps their columns equal in number and order; a column added by hand to one half
// would break the statement. The publication date is a parameter because the amendment brings its
// own DTPUBLICACAO while the apostille gives DTLAN. The signatories fall back step by step: the
// responsible person or else the company's authorising officer, and the supplier's administrator
// or else the supplier.
#define ALTERACAO_COLUNAS(tipotermo, alias, dtpublicacao)                                                        \
    "SELECT E.COD_TCE CODUG, L.CODTCE, L.NUMERO, L.ANO, L.NATUREZATCE, C.CODIGO, C.ANO ANOCONTRATO, '" tipotermo \
    "' TIPOTERMO, " alias ".TERMO, {anoTermo:" alias "} ANOTERMO, COALESCE(FR.INSMF,E.CPF_AUTORID) CPFGESTOR,"    \
    " COALESCE(FR.NOME,E.NOME_AUTORID) NOMEGESTOR, COALESCE(FA.CODTIP,F.CODTIP) TIPOSOCIO,"                      \
    " COALESCE(FA.INSMF,F.INSMF) CPFSOCIO, COALESCE(FA.NOME,F.NOME) NOMESOCIO,"                                  \
    " COALESCE(L.EXECUCAO_OBRA,'01') REGIMEEXE, {data:" alias ".DTLAN} DTASSINA, {data:" dtpublicacao "} DTPUBLICACAO, "      \
    VEICULO_PUBLICACAO ", '' URLPUBLICACAO, COALESCE({dias:" alias ".DATAENCERRAMENTO," alias ".DTLAN},0) PRAZOEX, "     \
    "{data:" alias ".DTLAN} VIGENI, {data:" alias ".DATAENCERRAMENTO} VIGENF, " MODALIDADE_GARANTIA ","                          \
    " COALESCE(C.PERCGARANTIA,0) PERCGARANTIA, COALESCE(C.VALGARANTIA,0) VALORGARANTIA, F.INSMF, F.NOME"

// Opens with a blank because it follows the join of the term, which ends without one. DESFOR_ADMIN
// is AD here, and not A as in kInstrumento, since A is the amendment or apostille. The left joins
// keep a contract without a responsible person or administrator, but several of them multiply the
// rows: 2 responsible persons and 2 administrators give 4 combinations for one term, of which the
// UNION removes those that are equal in all columns. The test on P.TIPO in kAlteracao cancels the
// last LEFT JOIN: a contract without a publication of the right kind is dropped.
#define ALTERACAO_JUNCOES                                                                                  \
    " JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA JOIN DESFOR F ON F.CODIF = C.CODIF"                       \
    " LEFT JOIN CONTRATOS_RESPONSAVEL R ON R.NUMERO = C.CODIGO LEFT JOIN DESFOR FR ON FR.CODIF = R.CODIF" \
    " LEFT JOIN DESFOR_ADMIN AD ON AD.CODIF = F.CODIF LEFT JOIN DESFOR FA ON FA.CODIF = AD.CODIF_ADMIN"    \
    " LEFT JOIN CONTRATOS_PUBLICACOES P ON P.CONTRATO = C.CODIGO"

// Amendment terms with a publication of kind "A", apostilles with one of kind "P".
const char* const kAlteracao =
    ALTERACAO_COLUNAS("1", "A", "A.DTPUBLICACAO")
    CONTRATO_LICITACAO "JOIN CONTRATOSADITAMENTO A ON A.CONTRATO = C.CODIGO" ALTERACAO_JUNCOES
    " WHERE {entre:A.DTLAN,:INI,:FIM} AND P.TIPO = 'A'"
    " UNION "
    ALTERACAO_COLUNAS("2", "A", "A.DTLAN")
    CONTRATO_LICITACAO "JOIN CONTRATOSAPOSTILAMENTO A ON A.CONTRATO = C.CODIGO" ALTERACAO_JUNCOES
    " WHERE {entre:A.DTLAN,:INI,:FIM} AND P.TIPO = 'P' ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29";

// Recodes TIPO_TCE, and the numbers do not run in parallel: '2' to '5' all become "02", '6' to '9'
// become "03" to "06", but '10' gives "08" and '12' gives "07". A '1' is passed on as kept,
// without a leading zero. Whatever is not listed, '11' and null included, becomes "10", the one
// value for which the section also writes a description. Apostilles have no record here, as only
// CONTRATOSADITAMENTO is joined.
const char* const kObjetoAlteracao = "SELECT E.COD_TCE CODUG, L.CODTCE, L.NUMERO, L.ANO, L.NATUREZATCE, C.CODIGO,"
    " C.ANO ANOCONTRATO, A.TERMO, {anoTermo:A} ANOTERMO,"
    " CASE WHEN A.TIPO_TCE IN ('1') THEN A.TIPO_TCE WHEN A.TIPO_TCE IN ('2','3','4','5') THEN '02'"
    " WHEN A.TIPO_TCE IN ('6') THEN '03' WHEN A.TIPO_TCE IN ('7') THEN '04' WHEN A.TIPO_TCE IN ('8') THEN '05'"
    " WHEN A.TIPO_TCE IN ('9') THEN '06' WHEN A.TIPO_TCE IN ('10') THEN '08' WHEN A.TIPO_TCE IN ('12') THEN '07'"
    " ELSE '10' END TIPO, A.JUSTIF"
    CONTRATO_LICITACAO
    "JOIN CONTRATOSADITAMENTO A ON A.CONTRATO = C.CODIGO JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA"
    " WHERE {entre:A.DTLAN,:INI,:FIM} ORDER BY C.CODIGO, A.CODIGO";

// The amendment's whole value is repeated on every lote of the contract.
const char* const kLoteAlterado = "SELECT DISTINCT E.COD_TCE CODUG, L.CODTCE, L.NUMERO, L.ANO, L.NATUREZATCE,"
    " C.CODIGO, C.ANO ANOCONTRATO, A.TERMO, {anoTermo:A} ANOTERMO, {lote:I} LOTE, A.DESCRICAO, A.VALOR,"
    " COALESCE(C.TIPOPRAZO_TCE,'08') TIPOFORPAG, COALESCE(C.ASSUNTO,'05') FORNECIMENTO,"
    " COALESCE({dias:C.VIGENF,C.VIGENI},0) PRAZOEX"
    CONTRATO_LICITACAO
    "JOIN CONTRATOSADITAMENTO A ON A.CONTRATO = C.CODIGO JOIN CONTRATOSITEMLICIT I ON I.CONTRATO = C.CODIGO"
    " JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA"
    " WHERE {entre:A.DTLAN,:INI,:FIM} ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15";

// The amended items are joined by the amendment only, so every contract item meets every
// amended row. A previous price of zero gives a percentage of 0 instead of a division error.
const char* const kItemAlterado = "SELECT DISTINCT E.COD_TCE CODUG, L.CODTCE, L.NUMERO, L.ANO, L.NATUREZATCE,"
    " L.TIPOOBJETOTCE, C.CODIGO, C.ANO ANOCONTRATO, A.TERMO, {anoTermo:A} ANOTERMO, {lote:I} LOTE,"
    " 0 ETAPA, '' DESCRETAPA, 0 SUBETAPA, '' DESCRSUB, I.ITEM, '1' TIPOALTERADO, COALESCE(T.CODBARRA,'0') CODBARRA,"
    " T.DISC1, COALESCE(AD.QTD_ADITADA,I.QTD) QTD, COALESCE(T.TIPOPRO_TCE,'137') UNIDTCE,"
    " COALESCE(IIF(AD.VL_UNITARIO>AD.VL_UNITARIO_ANT,AD.VL_UNITARIO-AD.VL_UNITARIO_ANT,0),0) ACRESCIDO,"
    " COALESCE(IIF(AD.VL_UNITARIO<AD.VL_UNITARIO_ANT,AD.VL_UNITARIO_ANT-AD.VL_UNITARIO,0),0) DECRESCIDO,"
    " COALESCE(IIF(AD.VL_UNITARIO>AD.VL_UNITARIO_ANT AND AD.VL_UNITARIO_ANT<>0,"
    "(((AD.VL_UNITARIO/AD.VL_UNITARIO_ANT)*100)-100),0),0) PERCENTUAL,"
    " COALESCE(AD.VL_UNITARIO,I.VLUNIT)+COALESCE(I.PERC_BDI,0) UNITARIO,"
    " COALESCE(AD.QTD_ADITADA * AD.VL_UNITARIO,I.VLTOTAL) TOTAL, COALESCE(I.TABELA_OBRA,'00') TABELA_OBRA,"
    " '' DTOBRA, COALESCE(I.PERC_BDI,0) PERC_BDI, 0 CORRECAO"
    CONTRATO_LICITACAO
    "JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA JOIN CONTRATOSITEMLICIT I ON I.CONTRATO = C.CODIGO"
    " JOIN CONTRATOSADITAMENTO A ON A.CONTRATO = C.CODIGO LEFT JOIN CONTRATOS_ITENSADIT AD ON AD.CODADIT = A.CODIGO"
    " LEFT JOIN CADEST T ON T.CADPRO = I.CADPRO"
    " WHERE {entre:A.DTLAN,:INI,:FIM} ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30";

// SUBTIPO1 comes from TIPOOBJETO_TCE, a different column from the TIPOOBJETOTCE that the other
// statements select; the underscore is the whole difference. Neither TIPOOBJETOTCE nor NATUREZATCE
// is selected here, so a field whose condition reads one of them needs the column added first.
// Only works are listed, a null OBRA counting as 'N', and a missing OBJETOLICTCE becomes '005'.
const char* const kSubTipo = "SELECT E.COD_TCE CODUG, L.CODTCE, L.NUMERO, L.ANO, C.CODIGO, C.ANO ANOCONTRATO,"
    " L.TIPOOBJETO_TCE SUBTIPO1, L.FORMAPARTICIPACAO SUBTIPO2, COALESCE(L.OBJETOLICTCE,'005') SUBTIPO3"
    CONTRATO_LICITACAO
    "JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA"
    " WHERE {entre:C.DTASSI,:INI,:FIM} AND COALESCE(L.OBRA,'N') = 'S' ORDER BY C.CODIGO";

// One half of the matrix: the terms of one table, each paired with the members of the
// procurement's commission whose CARGO is exactly 'Presidente'. Nothing is selected from COMISSAO;
// its inner join merely demands that the commission exists. Two presidents on one procurement give
// two rows per term. The table name and alias are literals set between blanks, and the alias must
// differ from C, D, L, E, S and O, which the text already uses.
#define MATRIZ_TERMO(tipotermo, tabela, alias)                                                              \
    "SELECT DISTINCT E.COD_TCE CODUG, L.CODTCE, L.NUMERO, L.ANO, L.NATUREZATCE, C.CODIGO, C.ANO ANOCONTRATO," \
    " '" tipotermo "' TIPOTERMO, " alias ".TERMO, {anoTermo:" alias "} ANOTERMO, {data:" alias ".DTLAN} DTLAN, S.NOME, S.CPF" \
    CONTRATO_LICITACAO                                                                                       \
    "JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA JOIN " tabela " " alias " ON " alias ".CONTRATO = C.CODIGO"  \
    " JOIN LICITCOMISS S ON S.NUMLIC = L.NUMLIC JOIN COMISSAO O ON O.CODCOMISS = S.CODCOMISS"                \
    " WHERE {entre:" alias ".DTLAN,:INI,:FIM} AND S.CARGO = 'Presidente'"

// The two halves can never merge, because TIPOTERMO is '1' in one and '2' in the other. The ORDER
// BY belongs to the whole UNION and therefore sorts by position; its 13 positions cover all the
// selected columns, and a column added to MATRIZ_TERMO needs its position added as well. Within
// one contract the amendments come before the apostilles, as TIPOTERMO stands ahead of TERMO.
const char* const kMatriz =
    MATRIZ_TERMO("1", "CONTRATOSADITAMENTO", "AD") " UNION " MATRIZ_TERMO("2", "CONTRATOSAPOSTILAMENTO", "AP")
    " ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13";

#undef VEICULO_PUBLICACAO
#undef MODALIDADE_GARANTIA
#undef CONTRATO_LICITACAO
#undef ALTERACAO_COLUNAS
#undef ALTERACAO_JUNCOES
#undef MATRIZ_TERMO

// The key of a record of an amendment term or apostille: the contract's key, the kind of term
// where the record has it (TIPOTERMO), and the term's number and year (ANOTERMO).
struct FormaChaveTermo {
    // Handed to chaveContrato unchanged. It affects the contract's part of the key only: with
    // tamanhoNumero = 14, as in ObjetoAlteracaoTermoContratual, the term's own number still has a
    // width of 16.
    FormaChaveContrato contrato = {};
    // Set it only where the statement selects TIPOTERMO, which kAlteracao and kMatriz do. The
    // other statements on terms read amendments alone and have no such column.
    bool tipoTermo = false;
    // Format of the term's year, with a width of 4 in either case. LoteAlterado asks for text, the
    // other sections keep the numeric default. Callers name the members in braces, and C++ wants
    // them in the order of declaration, so moving a member can break those calls.
    FormatoRet tipoAno = FormatoRet::N;
};

// Starts from the contract's key and appends the term's fields, so the order of the push_back
// calls is the order of the fields in the list. The vector is returned by value and the caller
// extends it with the section's own fields through mais. The default argument gives the plain form
// used by ItemAlterado: no kind of term and a numeric year.
std::vector<Campo> chaveTermo(FormaChaveTermo forma = {}) {
    std::vector<Campo> r = chaveContrato(forma.contrato);
    // Stands between the contract's key and the term's number. It tells an amendment ('1') from an
    // apostille ('2'), which could otherwise share a number and year under one contract.
    if (forma.tipoTermo) r.push_back(N("TipoTermoContratualAlteracao", 2, "TIPOTERMO"));
    r.push_back(T("NumeroTermoContratualAlteracao", 16, "TERMO"));
    // Uses campo instead of N or T because the format is chosen by the caller. The column ANOTERMO
    // comes from the {anoTermo:...} mark, so each statement on terms has to select it under that
    // name.
    r.push_back(campo(QStringLiteral("AnoTermoContratualAlteracao"), forma.tipoAno, 4, "ANOTERMO"));
    return r;
}

// Row condition for IndiceReajuste and DataBaseLote in LoteContratado. The limit itself is
// outside: 180 fails and 181 passes. PRAZOEX must be selected by the statement; kLote turns a term
// it cannot work out into 0, which fails as well.
bool prazoAcimaDe180(const Linha& linha) {
    const db::Value& v = linha.valor("PRAZOEX");
    // The null test comes first so that a missing term counts as not above the limit and is not
    // converted to a number.
    return !v.isNull() && v.toDouble() > 180;
}

}  // namespace

// Ties the statements above to the sections of the file. Contract sections take their rows by the
// contract's signature date, sections on terms by the DTLAN of the amendment or apostille, so an
// old contract amended this month shows up in the second group only. Fields and conditions read
// columns by alias; a field added to a section needs its column in that section's statement, and
// where a statement sorts by position the new column has to join that list too.
const DescritorArquivo& InstrumentoContratual() {
    const auto S = [](const char* s) { return QString::fromLatin1(s); };
    // kInstrumento yields just these two codes, "06" when REGISTROPRECO is 'S' and "01" otherwise,
    // null included, so at present the condition holds on every row. It would start to matter if
    // the statement gave a third code.
    const CondicaoLinha instrumento = em("TIPO", {S("01"), S("06")});
    // The narrower case: a row with TIPO "06" passes instrumento but not this, so its term and
    // validity dates are not reported as those of a contract.
    const CondicaoLinha contrato = em("TIPO", {S("01")});
    // EXIGARANTIA decides, with null read as 'N'; GARANT, the percentage and the value are not
    // looked at. A contract that has a value but no 'S' in EXIGARANTIA therefore fails the
    // condition. InformacoesGarantiaContratual stands outside it and depends on its own text
    // alone.
    const CondicaoLinha garantia = em("GARANTIA", {S("S")});
    // TIPOTERMO is the literal that kAlteracao passes to ALTERACAO_COLUNAS, "1" for amendments.
    // For an apostille ("2") the condition fails, and with it go the publication fields and the
    // identification of the contracted party's signatory, though the signatory's name is still
    // reported.
    const CondicaoLinha aditamento = em("TIPOTERMO", {S("1")});
    // kItemAlterado writes TIPOALTERADO as the constant '1', so this fails on every row, and the
    // item's description and unit of measure stay under it. Giving another value in the statement
    // is what would bring those fields into play.
    const CondicaoLinha alteradoNovo = em("TIPOALTERADO", {S("2")});

    // Built on the first call and reused afterwards. In ItemAlterado the three price fields follow
    // from the old and new unit price: from 10 to 12 gives an increase of 2, a decrease of 0 and
    // 20 percent; from 12 to 9 gives 0, 3 and 0, as the percentage is worked out for increases
    // only. A CODBARRA of '0' stands for a missing bar code and keeps NumeroGlobalItemComercial
    // out. In the matrix, comAtos applies acts 43 and 44 to amendments and apostilles alike.
    static const DescritorArquivo d{
        QStringLiteral("InstrumentoContratual.xml"),
        QStringLiteral("InstrumentoContratual_Schema"),
        {secao({QStringLiteral("InstrumentoContratacao"),
           mais(chaveContrato({.tipoInstrumento = true}), {
            T("UrlInstrumentoContratacao", 1000, "URLCONTRATO"),
            T("NumeroProcessoAdministrativo", 16, "PROCESSO"),
            N("AnoProcessoAdministrativo", 4, "PROCESSO_ANO"),
            N("TipoContratacao", 2, "TIPOOBJETOTCE"),
            V("ValorTotalContratacao", 17, "VALCON")},
           camposSignatarioContratante(), {
            TipoIdentificacao("TipoIdentificacaoContratado", "CODTIP").se(instrumento),
            N("NumeroIdentificacaoContratado", 14, "INSMF").se(instrumento),
            T("NomeContratado", 200, "NOME"),
            TipoIdentificacao("TipoIdentificacaoSignatarioContratado", "TIPOSOCIO"),
            N("NumeroIdentificacaoSignatarioContratado", 14, "CPFSOCIO"),
            N("RegimeExecucao", 2, "REGIMEEXE").se(em("TIPOOBJETOTCE", {S("01"), S("04")})),
            T("Prorrogavel", 1, "PRORROGAVEL"),
            T("AdmiteSubcontratacao", 1, "SUBCONTRATO"),
            D("DataAssinaturaInstrumentoContratacao", 10, "DTASSI")},
           quando(instrumento, {
            D("DataPublicacaoResumoInstrumentoContratacao", 10, "DTPUB"),
            N("VeiculoPublicacaoInstrumentoContratacao", 2, "VEICULO").deInteiro(),
            Tab("DescricaoVeiculoPublicacaoInstrumentoContratacao", 250, 1, "VEICULO").deInteiro(),
            T("UrlPublicacaoInstrumentoContratacao", 1000, "URLPUBLICACAO")}),
           mais(quando(contrato, {
            T("PrazoVigenciaContrato", 4, "PRAZOEX"),
            D("InicioVigenciaContrato", 10, "VIGENI"),
            D("FimVigenciaContrato", 10, "VIGENF")}),
           {T("GarantiaContratual", 1, "GARANTIA")},
           quando(garantia, {
            N("ModalidadeGarantiaContratual", 2, "TIPOGARANTIA"),
            V("PercentualGarantiaContratual", 17, "PERCGARANTIA"),
            V("ValorGarantiaContratual", 17, "VALORGARANTIA"),
            D("DataApresentacaoGarantia", 10, "DATAGARANTIA")}),
           {T("InformacoesGarantiaContratual", 1000, "CLAUGARANTIA").se(quandoNaoVazio("CLAUGARANTIA"))}))},
          consulta(kInstrumento)),
         secao({QStringLiteral("LoteContratado"),
           mais(chaveContrato({.tipoNumero = FormatoRet::N}), {
            T("CodigoLote", 5, "LOTE"),
            T("DescricaoLote", 500, "OBJETO"),
            V("ValorTotalLote", 17, "VALCON")},
           camposPagamentoCriterio(), {
            T("ServicoNaturezaContinua", 1, "CONTINUO"),
            T("IndiceReajuste", 250, "REAJUSTE").se(prazoAcimaDe180),
            D("DataBaseLote", 10, "DTBASE").se(prazoAcimaDe180),
            T("DescricaoLocalExecucaoFornecimento", 1000, "ENDERECO").se(obra()),
            T("PrazoExecucaoLote", 5, "PRAZOEX"),
            T("ClassificacaoLicitacao", 2, "CLASSIFICACAO").se(em("NATUREZATCE", {S("01"), S("08")}))})},
          consulta(kLote)),
         // No source yet for the execution schedule of a contracted lote.
         secaoReservada({QStringLiteral("CronogramaExecucaoLoteContratado"),
           {campoSeq(), T("UnidadeGestoraGerenciadora", 11, "CODUG"), T("IdentificacaoContratacao", 24, "CODTCE"),
            T("NumeroEdital", 16, "NUMERO"), N("AnoEdital", 4, "ANO"), T("NumeroInstrumentoContratacao", 16, "CODIGO"),
            N("AnoInstrumentoContratacao", 4, "ANOCONTRATO"), T("CodigoLote", 5, "LOTE"), T("CodigoEtapa", 5, "ETAPA"),
            T("PeriodicidadeEvento", 50, "EVENTO"), N("IdentificacaoPeriodoEvento", 3, "PERIODO"),
            V("Valor", 17, "VALOR")}}),
         secao({QStringLiteral("ItemContratado"),
           mais(chaveContrato({.tipoNumero = FormatoRet::N}), {
            T("CodigoLote", 5, "LOTE"),
            T("CodigoEtapa", 5, "ETAPA").se(etapa()),
            T("DescricaoEtapa", 250, "DESCRETAPA").se(etapa())},
           camposItem({.quantidades = {V("QuantidadeItem", 21, "QTD")}, .total = "VLTOTAL"}),
           camposObraItem("CORRECAO"))},
          consulta(kItem)),
         secao({QStringLiteral("AlteracaoTermoContratual"),
           mais(chaveTermo({.tipoTermo = true}), {
            N("CpfSignatarioContratante", 11, "CPFGESTOR"),
            T("NomeSignatarioContratante", 200, "NOMEGESTOR"),
            TipoIdentificacao("TipoIdentificacaoSignatarioContratado", "TIPOSOCIO").se(aditamento),
            N("NumeroIdentificacaoSignatarioContratado", 14, "CPFSOCIO").se(aditamento),
            T("NomeSignatarioContratado", 200, "NOMESOCIO"),
            N("RegimeExecucaoAlterado", 2, "REGIMEEXE"),
            D("DataAssinaturaTermoAlteracaoContratual", 10, "DTASSINA")},
           quando(aditamento, {
            D("DataPublicacaoResumoTermoAlteracaoContratual", 10, "DTPUBLICACAO"),
            N("VeiculoPublicacaoTermoAlteracaoContratual", 2, "VEICULO").deInteiro(),
            Tab("DescricaoVeiculoPublicacaoTermoAlteracaoContratual", 250, 1, "VEICULO").deInteiro(),
            T("UrlPublicacaoTermoAlteracaoContratual", 1000, "URLPUBLICACAO")}), {
            T("NovoPrazoVigenciaContrato", 5, "PRAZOEX"),
            D("InicioVigenciaTermoAlteracaoContratual", 10, "VIGENI"),
            D("FimVigenciaTermoAlteracaoContratual", 10, "VIGENF"),
            N("ModalidadeGarantiaContratualAlterada", 2, "TIPOGARANTIA"),
            V("PercentualGarantiaContratualAlterado", 17, "PERCGARANTIA"),
            V("ValorGarantiaContratualAlterado", 17, "VALORGARANTIA"),
            N("CNPJContratadoAlterado", 14, "INSMF"),
            T("NomeContratadoAlterado", 200, "NOME")})},
          consulta(kAlteracao)),
         secao({QStringLiteral("ObjetoAlteracaoTermoContratual"),
           mais(chaveTermo({.contrato = {.tamanhoNumero = 14}}), {
            N("ObjetoTermoContratualAlteracao", 2, "TIPO"),
            Tab("DescricaoObjetoTermoContratualAlteracao", 250, 24, "TIPO").se(em("TIPO", {S("10")})),
            T("JustificativaAlteracao", 5000, "JUSTIF")})},
          consulta(kObjetoAlteracao)),
         secao({QStringLiteral("LoteAlterado"),
           mais(chaveTermo({.tipoAno = FormatoRet::T}), {
            T("CodigoLote", 5, "LOTE"),
            T("DescricaoLote", 500, "DESCRICAO"),
            V("ValorTotalLote", 17, "VALOR"),
            N("TipoPagamentoAlterado", 2, "TIPOFORPAG"),
            Tab("DescricaoTipoPagamentoAlterado", 250, 20, "TIPOFORPAG").se(em("TIPOFORPAG", {S("08")})),
            N("ModoExecucaoFornecimentoAlterado", 2, "FORNECIMENTO"),
            Tab("DescricaoModoExecucaoFornecimentoAlterado", 250, 8, "FORNECIMENTO")
                .se(em("FORNECIMENTO", {S("05")})),
            T("PrazoExecucaoLoteAlterado", 5, "PRAZOEX")})},
          consulta(kLoteAlterado)),
         // No source yet for the execution schedule of an amended lote.
         secaoReservada({QStringLiteral("CronogramaExecucaoLoteAlterado"),
           {campoSeq(), T("UnidadeGestoraGerenciadora", 11, "CODUG"), T("IdentificacaoContratacao", 24, "CODTCE"),
            T("NumeroEdital", 16, "NUMERO"), N("AnoEdital", 4, "ANO"), T("NumeroInstrumentoContratacao", 16, "CODIGO"),
            N("AnoInstrumentoContratacao", 4, "ANOCONTRATO"), T("NumeroTermoContratualAlteracao", 16, "TERMO"),
            N("AnoTermoContratualAlteracao", 4, "ANOTERMO"), T("CodigoLote", 5, "LOTE"), T("CodigoEtapa", 5, "ETAPA"),
            T("PeriodicidadeEvento", 50, "EVENTO"), N("IdentificacaoPeriodoEvento", 3, "PERIODO"),
            V("Valor", 17, "VALOR"), N("Versao", 2, "VERSAO")}}),
         secao({QStringLiteral("ItemAlterado"),
           mais(chaveTermo(), {
            T("CodigoLote", 5, "LOTE"),
            T("CodigoEtapa", 5, "ETAPA").se(etapa()),
            T("DescricaoEtapa", 250, "DESCRETAPA").se(etapa()),
            T("CodigoItem", 6, "ITEM"),
            N("TipoAlteracao", 1, "TIPOALTERADO"),
            N("NumeroGlobalItemComercial", 14, "CODBARRA").se(fora("CODBARRA", {S("0")})),
            T("DescricaoItem", 1000, "DISC1").se(alteradoNovo),
            V("QuantidadeItem", 21, "QTD"),
            N("UnidadeMedida", 3, "UNIDTCE").se(alteradoNovo),
            Tab("DescricaoUnidadeMedida", 250, 22, "UNIDTCE").se(todas({alteradoNovo, em("UNIDTCE", {S("137")})})),
            V("ValorAcrescido", 17, "ACRESCIDO"),
            V("ValorDecrescido", 17, "DECRESCIDO"),
            V("PercentualReajuste", 17, "PERCENTUAL"),
            V("ValorUnitarioItem", 21, "UNITARIO"),
            V("ValorTotalItem", 17, "TOTAL")},
           camposObraItem("CORRECAO"))},
          consulta(kItemAlterado)),
         secao({QStringLiteral("SubTipoContratado"),
           mais(chaveContrato({.editalSempre = true}), camposSubTipo())},
          consulta(kSubTipo)),
         secao({QStringLiteral("MatrizResponsaveisInstrumentoContratual"),
           mais(chaveTermo({.tipoTermo = true}), camposResponsavelAto("DTLAN"))},
          consulta(kMatriz))
             .comAtos({QStringLiteral("43"), QStringLiteral("44")})}};
    // A reference to the static object, the same on each call; callers read it and must not delete
    // it.
    return d;
}

}  // namespace cidades::contratacao
