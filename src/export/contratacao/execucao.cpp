// "Execucao.xml": how the contracts are carried out: inspectors and managers, works
// measurements and their items, commitments, payments and invoices, the responsibility
// matrix of the measurements, measurement images, linked assets and a control record.
#include "export/contratacao/comum.h"

#include "db/codigo.h"

namespace cidades::contratacao {

namespace {

// The joins shared by the statements of this file: the contract finds its CADLICITACAO row by
// NLICITACAO, and that row finds CADLIC by its other key, NUMLIC. All three joins are inner, so a
// contract without a procurement or without a company row drops out of the sections built on them.
// The text starts with a blank and ends without one, so whatever follows must bring its own
// leading blank. The aliases C, D, L and E are taken. kItemMedido spells the same joins out
// itself, so a change here has to be made there as well.
#define CONTRATO_LICITACAO                                                                              \
    " FROM CONTRATOS C JOIN CADLICITACAO D ON D.NLICITACAO = C.NUMLIC JOIN CADLIC L ON L.NUMLIC = D.NUMLIC" \
    " JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA"

// The measurement's number: its own text, or else its sequence, each read as kept (NUMEROMEDICAO,
// SEQMEDOBRA), so that a whole number kept as NUMERIC is not turned into "2.00"; the two joined
// (MEDICAO) keep the order of the rows where a statement sorts them.
#define MEDICAO_ANO                                                                                        \
    "COALESCE(M.MEDICAO,M.SEQMEDOBRA) MEDICAO, M.MEDICAO NUMEROMEDICAO, M.SEQMEDOBRA, EXTRACT(YEAR FROM {data:M.DTMED}) " \
    "ANOMEDICAO"

// Needs CONTRATOS_RESPONSAVEL joined under the alias R. 'F', 'S' and 'G' give "01", "02" and "07";
// any other value falls to "09", and so does a null, because a comparison with null is not true.
// The code also decides a later field: DescricaoTipoFiscalGestor is written for "06" and "09", and
// of these two only "09" can come from here, so a row with R.TIPO = 'G' carries "07" and no
// description.
#define TIPO_FISCAL                                                                                      \
    "CASE WHEN R.TIPO = 'F' THEN '01' WHEN R.TIPO = 'S' THEN '02' WHEN R.TIPO = 'G' THEN '07' ELSE '09' " \
    "END TIPOFISCAL"

// Designations that start or end in the month.
const char* const kFiscalGestor = "SELECT DISTINCT E.COD_TCE CODUG, IIF(E.TIPO IN (7,9),'S','N') PUBMISTA, L.CODTCE,"
    " L.NUMERO, L.ANO, L.NATUREZATCE, C.CODIGO, C.ANO ANOCONTRATO, E.NOME UNIDADE, F.CODTIP, F.INSMF, F.NOME,"
    " '06' NATUREZA, '' FORMACAO, " TIPO_FISCAL ", '02' TIPOATO, R.PORT, EXTRACT(YEAR FROM {data:R.DATA_PORT}) ANOPORT,"
    " R.DATA_PORT, '06' VEICULO, '' URLPUBLICACAO, COALESCE({codigo:O.ART_RRT_NUM},'') ARTRRT,"
    " COALESCE({codigo:O.ART_RRT_REG_CONSELHO_NUM},'') CREACAU"
    CONTRATO_LICITACAO
    " JOIN CONTRATOS_RESPONSAVEL R ON R.NUMERO = C.CODIGO JOIN DESFOR F ON F.CODIF = R.CODIF"
    " LEFT JOIN CONTRATOS_OBRA CO ON CO.CONTRATO = C.CODIGO LEFT JOIN CADOBRA O ON O.SEQUENCIAL = CO.CODOBRA"
    " WHERE (({entre:R.DATAINI,:INI,:FIM}) OR ({entre:R.DATAFIM,:INI,:FIM})) ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23";

// The month is tested on DTMED, while DTINI and DTFIM are merely reported: a measurement of 1 to
// 31 March with DTMED on 2 April belongs to April. The LEFT JOIN works as an inner one here, since
// M.TIPOMED = 'M' cannot hold for a contract that found no measurement. The link goes through the
// work (NUMOBRA), so two contracts that share a work each list its measurements.
const char* const kMedicao = "SELECT E.COD_TCE CODUG, L.CODTCE, L.NUMERO, L.ANO, L.NATUREZATCE, C.CODIGO,"
    " C.ANO ANOCONTRATO, " MEDICAO_ANO ", M.DTINI, M.DTFIM, M.DTMED"
    CONTRATO_LICITACAO
    " LEFT JOIN CADOBRAMEDICAO M ON M.NUMOBRA = C.NUMOBRA"
    " WHERE {entre:M.DTMED,:INI,:FIM} AND M.TIPOMED = 'M' ORDER BY C.CODIGO, M.SEQMEDOBRA, M.MEDICAO";

// The measurement's percentage and value are repeated on every item of the contract.
const char* const kItemMedido = "SELECT E.COD_TCE CODUG, L.CODTCE, L.NUMERO, L.ANO, L.NATUREZATCE, L.TIPOOBJETOTCE,"
    " C.CODIGO, C.ANO ANOCONTRATO, " MEDICAO_ANO ", C.CODIGO NUMORDEM, {lote:I} LOTE, 0 ETAPA, 0 SUBETAPA,"
    " I.ITEM, '' PERIODO, '' EVENTO, I.VLUNIT, COALESCE(M.PERCMED,0) PERCMED, COALESCE(M.VALOR,0) VALOR,"
    " 'N' SUBCONTRATO, '0' TIPOSUB, '0' NUMSUB, '' NOMESUB"
    " FROM CONTRATOS C JOIN CADLICITACAO D ON D.NLICITACAO = C.NUMLIC JOIN CADLIC L ON L.NUMLIC = D.NUMLIC"
    " JOIN CONTRATOSITEMLICIT I ON I.CONTRATO = C.CODIGO JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA"
    " LEFT JOIN CADOBRAMEDICAO M ON M.NUMOBRA = C.NUMOBRA"
    " WHERE {entre:M.DTMED,:INI,:FIM} AND M.TIPOMED = 'M' ORDER BY C.CODIGO, I.ITEM, I.LOTELIC, I.CADPRO, M.SEQMEDOBRA, M.MEDICAO";

// The month is tested on the commitment's own date, so a contract signed long before still appears
// when a new commitment is issued for it. Each DESPES row of the contract gives its own record
// with its full VADEM: two commitments in the month make two records. Rows are sorted by PKEMP
// first, not by contract as in most of the other statements. PUBMISTA is not selected, so a field
// under the condition publica cannot be added to this section without adding that column too.
const char* const kEmpenho = "SELECT E.COD_TCE CODUG, L.CODTCE, L.NUMERO, L.ANO, L.NATUREZATCE, C.CODIGO,"
    " C.ANO ANOCONTRATO, S.NEMPG, EXTRACT(YEAR FROM {data:S.DATAE}) ANOEMPENHO, S.VADEM, S.DATAE"
    CONTRATO_LICITACAO
    " JOIN DESPES S ON S.CONTRATO = C.CODIGO"
    " WHERE {entre:S.DATAE,:INI,:FIM} ORDER BY S.PKEMP, C.CODIGO";

// Every payment share is repeated per measurement of the work; a payment by an unknown
// financial document type is not reported (inner join).
const char* const kPagamento = "SELECT E.COD_TCE CODUG, IIF(E.TIPO IN (7,9),'S','N') PUBMISTA, L.CODTCE, L.NUMERO,"
    " L.ANO, L.NATUREZATCE, L.TIPOOBJETOTCE, C.CODIGO, C.ANO ANOCONTRATO, " MEDICAO_ANO ", S.NEMPG,"
    " EXTRACT(YEAR FROM {data:S.DATAE}) ANOEMPENHO, V.NUMSUB, EXTRACT(YEAR FROM {data:V.DATAE}) ANOLIQUIDACAO, V.DATAE,"
    " V.VALOR VRLIQ, RP.NUMSUB PAGAMENTO, EXTRACT(YEAR FROM {data:RP.DTLAN}) ANOPAGAMENTO, RP.DTLAN, RP.VALOR,"
    " L.PROCESSO, L.PROCESSO_ANO,"
    " CASE WHEN RP.TIPODOCFINAN = 2 THEN '2' WHEN RP.TIPODOCFINAN = 3 THEN '1' ELSE '3' END FORMA,"
    " T.DESCR DESCRFORMA, IIF(TRIM(M.NOTA)<>'','S','N') PORNOTA, RP.DESCR_TIPODOCFINAN, O.CEI_NUM,"
    " O.ART_RRT_REG_CONSELHO_NUM"
    CONTRATO_LICITACAO
    " LEFT JOIN CADOBRA O ON O.SEQUENCIAL = C.NUMOBRA LEFT JOIN CADOBRAMEDICAO M ON M.NUMOBRA = O.SEQUENCIAL"
    " JOIN DESPES S ON S.CONTRATO = C.CODIGO JOIN VIEWLIQ V ON V.PKEMP = S.PKEMP"
    " JOIN RATEIO_PAGAMENTO RP ON RP.PKEMP = V.PKEMP AND RP.NUMSUB = V.NUMSUB"
    " JOIN TIPO_DOC_FINANCEIRO T ON T.CODIGO = RP.TIPODOCFINAN"
    " WHERE {entre:RP.DTLAN,:INI,:FIM} ORDER BY C.CODIGO, M.SEQMEDOBRA, M.MEDICAO, S.PKEMP, V.NUMSUB, {ordem:RP.DTLAN}, RP.TIPODOCFINAN, RP.VALOR";

// Only liquidations whose document is exactly 'NOTA FISCAL' (blanks on its right apart).
const char* const kNotaFiscal = "SELECT E.COD_TCE CODUG, L.CODTCE, L.NUMERO, L.ANO, L.NATUREZATCE, C.CODIGO,"
    " C.ANO ANOCONTRATO, N.NOTA, EXTRACT(YEAR FROM {data:N.DTLAN}) ANONOTA, N.NFE_CHAVE_ACESSO, N.DTLAN, N.VALOR,"
    " N.UF_ORIGEM, COALESCE(TM.NOMECIDADE,'') CID_ORIGEM"
    CONTRATO_LICITACAO
    " JOIN DESPES S ON S.CONTRATO = C.CODIGO JOIN VIEWLIQ V ON V.PKEMP = S.PKEMP"
    " JOIN NOTA N ON N.PKEMP = V.PKEMP AND N.NUMSUB = V.NUMSUB JOIN DESFOR F ON F.CODIF = S.CODIF"
    " LEFT JOIN TABMUNICIPIO TM ON TM.CODIGO = F.CODMUNIC"
    " WHERE {entre:N.DTLAN,:INI,:FIM} AND {codigo:V.DOC} LIKE 'NOTA FISCAL' ORDER BY C.CODIGO, S.PKEMP, V.NUMSUB, N.NOTA, {ordem:N.DTLAN}";

// The month is that of the payment, so an invoice entered in an earlier month is listed when it is
// paid. Invoices and payment shares are both joined to the liquidation and not to each other, and
// the measurements come through the work, so the rows multiply: 2 measurements, 3 invoices and 2
// shares of one liquidation give 12 rows. NUMLIQUIDACAO and NUMPAGAMENTO hold the same number in
// every row, because the share is joined on V.NUMSUB. A contract whose work has no measurement
// stays, with null measurement columns, as the WHERE does not test M.
const char* const kNotaPaga = "SELECT E.COD_TCE CODUG, IIF(E.TIPO IN (7,9),'S','N') PUBMISTA, L.CODTCE, L.NUMERO,"
    " L.ANO, L.NATUREZATCE, C.CODIGO, C.ANO ANOCONTRATO, S.NEMPG, EXTRACT(YEAR FROM {data:S.DATAE}) ANOEMPENHO,"
    " V.NUMSUB NUMLIQUIDACAO, EXTRACT(YEAR FROM {data:V.DATAE}) ANOLIQUIDACAO, RP.NUMSUB NUMPAGAMENTO,"
    " EXTRACT(YEAR FROM {data:RP.DTLAN}) ANOPAGAMENTO, " MEDICAO_ANO ", N.NOTA, EXTRACT(YEAR FROM {data:N.DTLAN}) ANONOTA"
    CONTRATO_LICITACAO
    " LEFT JOIN CADOBRAMEDICAO M ON M.NUMOBRA = C.NUMOBRA JOIN DESPES S ON S.CONTRATO = C.CODIGO"
    " JOIN VIEWLIQ V ON V.PKEMP = S.PKEMP JOIN NOTA N ON N.PKEMP = V.PKEMP AND N.NUMSUB = V.NUMSUB"
    " JOIN RATEIO_PAGAMENTO RP ON RP.PKEMP = V.PKEMP AND RP.NUMSUB = V.NUMSUB"
    " WHERE {entre:RP.DTLAN,:INI,:FIM} AND {codigo:V.DOC} LIKE 'NOTA FISCAL' ORDER BY C.CODIGO, M.SEQMEDOBRA, M.MEDICAO, S.PKEMP, V.NUMSUB, N.NOTA, {ordem:N.DTLAN}, {ordem:RP.DTLAN}, RP.TIPODOCFINAN, RP.VALOR";

// Measurements of every type, 'C' included.
const char* const kMatriz = "SELECT DISTINCT E.COD_TCE CODUG, L.CODTCE, L.NUMERO, L.ANO, L.NATUREZATCE,"
    " L.TIPOOBJETOTCE, C.CODIGO, C.ANO ANOCONTRATO, " MEDICAO_ANO ", M.DTMED, S.NOME, S.CPF,"
    " IIF(M.TIPOMED='C','N','S') RECEBIMENTO"
    CONTRATO_LICITACAO
    " LEFT JOIN CADOBRAMEDICAO M ON M.NUMOBRA = C.NUMOBRA"
    " JOIN LICITCOMISS S ON S.NUMLIC = L.NUMLIC JOIN COMISSAO O ON O.CODCOMISS = S.CODCOMISS"
    " WHERE {entre:M.DTMED,:INI,:FIM} AND S.CARGO = 'Presidente' ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16";

// Pairs every responsible person of the contract with every measurement in the month: 2 persons
// and 3 measurements give 6 rows. The designation's own dates play no part, and neither does the
// measurement's type. DISTINCT merges rows that look the same once TIPO_FISCAL is applied, for
// instance two designations of one person whose types both fall to "09", while the same person
// under 'F' and 'G' keeps two rows. The 13 positions of the ORDER BY cover all the selected
// columns; a new column needs its position added, or ties may come out in a varying order.
const char* const kFiscalMedicao = "SELECT DISTINCT E.COD_TCE CODUG, L.CODTCE, L.NUMERO, L.ANO, L.NATUREZATCE,"
    " C.CODIGO, C.ANO ANOCONTRATO, " MEDICAO_ANO ", F.INSMF, " TIPO_FISCAL
    CONTRATO_LICITACAO
    " JOIN CONTRATOS_RESPONSAVEL R ON R.NUMERO = C.CODIGO JOIN DESFOR F ON F.CODIF = R.CODIF"
    " LEFT JOIN CADOBRAMEDICAO M ON M.NUMOBRA = C.NUMOBRA"
    " WHERE {entre:M.DTMED,:INI,:FIM} ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13";

// One row per measurement of the month, whatever its TIPOMED, for procurements marked as works; a
// null L.OBRA counts as 'N' and leaves the contract out. ARQDIGITAL is a constant of the statement
// and is not read from a table, so NomeArquivoImagemMedicao is the same on every record, and the
// record's use lies in its contract and measurement keys.
const char* const kImagem = "SELECT E.COD_TCE CODUG, L.CODTCE, L.NUMERO, L.ANO, L.NATUREZATCE, C.CODIGO,"
    " C.ANO ANOCONTRATO, " MEDICAO_ANO ", '' ARQDIGITAL"
    CONTRATO_LICITACAO
    " LEFT JOIN CADOBRAMEDICAO M ON M.NUMOBRA = C.NUMOBRA"
    " WHERE {entre:M.DTMED,:INI,:FIM} AND COALESCE(L.OBRA,'N')='S' ORDER BY C.CODIGO, M.SEQMEDOBRA, M.MEDICAO";

// The lote is the key's last five characters as text, leading zeros kept.
const char* const kBemVinculador = "SELECT E.COD_TCE CODUG, L.CODTCE, L.NUMERO, L.ANO, L.NATUREZATCE,"
    " L.TIPOOBJETOTCE, C.CODIGO, C.ANO ANOCONTRATO, " MEDICAO_ANO ","
    " COALESCE(RIGHT({codigo:I.LOTELIC},5),'00001') LOTE, 0 ETAPA, 0 SUBETAPA, I.ITEM,"
    " O.CODBEM, O.SEQUENCIAL"
    CONTRATO_LICITACAO
    " JOIN CADOBRA O ON O.SEQUENCIAL = C.NUMOBRA LEFT JOIN CADOBRAMEDICAO M ON M.NUMOBRA = O.SEQUENCIAL"
    " JOIN CONTRATOSITEMLICIT I ON I.CONTRATO = C.CODIGO"
    " WHERE {entre:M.DTMED,:INI,:FIM} AND COALESCE(L.OBRA,'N')='S' ORDER BY C.CODIGO, M.SEQMEDOBRA, M.MEDICAO, I.ITEM, I.LOTELIC, I.CADPRO";

// MEDICAO is here the constant 'N' that feeds AlteracaoUGExecucao, not a measurement number.
// MEDICAO_ANO must therefore not be added to this statement, since it would bring a second column
// of the same name. Measurements decide whether a contract is listed and how often: there is no
// DISTINCT, so 3 measurements in the month give 3 rows with the same values. Adding DISTINCT would
// also call for a new ORDER BY, because the sort uses measurement columns that are not selected.
const char* const kControle = "SELECT E.COD_TCE CODUG, L.CODTCE, L.NUMERO, L.ANO, L.NATUREZATCE, C.CODIGO,"
    " C.ANO ANOCONTRATO, 'N' MEDICAO"
    CONTRATO_LICITACAO
    " LEFT JOIN CADOBRAMEDICAO M ON M.NUMOBRA = C.NUMOBRA"
    " WHERE {entre:M.DTMED,:INI,:FIM} ORDER BY C.CODIGO, M.SEQMEDOBRA, M.MEDICAO";

#undef CONTRATO_LICITACAO
#undef MEDICAO_ANO
#undef TIPO_FISCAL

// Pass 3 of the measurement matrix: "36" for a measurement of type 'C', "39" otherwise.
QString atoRecebimento(const Linha& linha) {
    // RECEBIMENTO is not a stored column: kMatriz derives it from TIPOMED, 'N' for type 'C' and
    // 'S' for all else, a null type included. Type 'C' thus arrives here as 'N' and gives "36",
    // while a measurement without a type arrives as 'S' and gives "39". The test and the IIF in
    // the statement have to be changed together.
    return db::mesmoCodigo(linha.texto("RECEBIMENTO"), u"N") ? QStringLiteral("36") : QStringLiteral("39");
}

// "NumeroMedicao", T 16: the measurement's own number, or else its sequence.
Campo NumeroMedicao() { return T("NumeroMedicao", 16, "NUMEROMEDICAO").senao("SEQMEDOBRA"); }

}  // namespace

// Describes the whole file as data: each section joins a name, a list of fields and the statement
// that feeds it, and the reserved sections have fields but no statement. The fields find their
// values by column name, so every name given to T, N, V, D or Tab must be an alias selected by
// that section's statement, and renaming an alias means changing both places. Conditions read
// columns in the same way, so a condition such as publica can be used only where the statement
// selects the column it tests.
const DescritorArquivo& Execucao() {
    // Makes the QString that the value lists of the conditions take. Latin-1 is enough for codes
    // such as "06" or "S"; an accented literal in a UTF-8 source would come out as wrong
    // characters through this path.
    const auto S = [](const char* s) { return QString::fromLatin1(s); };
    // Holds for companies whose E.TIPO is neither 7 nor 9; a null type also counts as 'N', since
    // the IIF takes its second branch. Three statements select PUBMISTA: kFiscalGestor, kPagamento
    // and kNotaPaga. In their sections the condition governs the designation act, the commitment
    // and the liquidation, while the payment's own number, year, date and value stand outside it.
    // With E.TIPO = 7, for example, the column is 'S' and the condition fails.
    const CondicaoLinha publica = em("PUBMISTA", {S("N")});
    // kItemMedido gives SUBCONTRATO as the constant 'N', so the condition fails on every row and
    // the '0' kept in TIPOSUB and NUMSUB stays behind it. If the statement ever takes SUBCONTRATO
    // from a table, it must supply real values for TIPOSUB, NUMSUB and NOMESUB at the same time.
    const CondicaoLinha subcontratado = em("SUBCONTRATO", {S("S")});

    // Built once, on the first call, and shared by all later ones; the conditions above are made
    // again on each call, but the finished descriptor no longer looks at them. In the
    // responsibility matrix the four entries of comAtos are the passes over the rows of kMatriz,
    // the third being worked out per row: a type 'C' measurement gets acts 33, 34, 36 and 37, any
    // other 33, 34, 39 and 37. The order matters to the note on atoRecebimento, which calls it
    // pass 3. Recebimento is tied to act 37 and to works, so it does not go with the other three
    // acts.
    static const DescritorArquivo d{
        QStringLiteral("Execucao.xml"),
        QStringLiteral("Execucao_Schema"),
        {secao({QStringLiteral("FiscalGestorContratacao"),
           mais(chaveContrato(), {
            T("UnidadeAdministrativa", 250, "UNIDADE"),
            TipoIdentificacao("TipoIdentificacaoFiscalGestor", "CODTIP"),
            N("NumeroIdentificacaoFiscalGestor", 14, "INSMF"),
            T("NomeFiscalGestor", 200, "NOME"),
            N("NaturezaCargoFiscalGestor", 2, "NATUREZA"),
            Tab("DescricaoNaturezaCargoFiscalGestor", 250, 19, "NATUREZA").se(em("NATUREZA", {S("06")})),
            T("FormacaoEspecializacaoFiscalGestor", 250, "FORMACAO").se(quandoNaoVazio("FORMACAO")),
            N("TipoFiscalGestor", 2, "TIPOFISCAL"),
            Tab("DescricaoTipoFiscalGestor", 250, 25, "TIPOFISCAL").se(em("TIPOFISCAL", {S("06"), S("09")}))},
           quando(publica, {
            N("TipoAtoDesignacaoFiscalGestor", 2, "TIPOATO"),
            Tab("DescricaoAtoDesignacaoFiscalGestor", 250, 17, "TIPOATO").se(em("TIPOATO", {S("05")})),
            T("NumeroAtoDesignacaoFiscalGestor", 16, "PORT"),
            N("AnoAtoDesignacaoFiscalGestor", 4, "ANOPORT"),
            D("DataPublicacaoAtoDesignacaoFiscalGestor", 10, "DATA_PORT"),
            N("VeiculoPublicacaoAtoDesignacaoFiscalGestor", 2, "VEICULO"),
            Tab("DescricaoVeiculoPublicacaoAtoDesignacaoFiscalGestor", 250, 1, "VEICULO"),
            T("UrlPublicacaoAtoDesignacaoFiscalGestor", 1000, "URLPUBLICACAO")}), {
            T("ArtRrtFiscalGestor", 20, "ARTRRT").se(quandoNaoVazio("ARTRRT")),
            T("RegistroCreaCau", 11, "CREACAU").se(quandoNaoVazio("CREACAU"))})},
          consulta(kFiscalGestor)),
         secao({QStringLiteral("Medicao"),
           mais(chaveContrato(), {
            NumeroMedicao(),
            N("AnoMedicao", 4, "ANOMEDICAO"),
            D("DataInicioMedicao", 10, "DTINI"),
            D("DataFimMedicao", 10, "DTFIM"),
            D("DataAteste", 10, "DTMED")})},
          consulta(kMedicao)),
         secao({QStringLiteral("ItemMedido"),
           mais(chaveContrato(), {
            NumeroMedicao(),
            N("AnoMedicao", 4, "ANOMEDICAO"),
            T("NumeroOrdemExecucaoServicoFornecimento", 16, "NUMORDEM"),
            T("CodigoLote", 5, "LOTE"),
            T("CodigoEtapa", 5, "ETAPA").se(etapa()),
            T("CodigoItem", 6, "ITEM"),
            T("PeriodicidadeEvento", 50, "PERIODO").se(obra()),
            N("IdentificacaoPeriodoEvento", 3, "EVENTO").se(obra()),
            V("ValorUnitarioItem", 21, "VLUNIT"),
            V("QuantidadeExecutadaItem", 21, "PERCMED"),
            V("ValorTotalMedidoItem", 17, "VALOR"),
            T("ItemSubcontratado", 1, "SUBCONTRATO"),
            TipoIdentificacao("TipoIdentificacaoSubcontratado", "TIPOSUB").se(subcontratado),
            N("NumeroIdentificacaoSubcontratado", 14, "NUMSUB").se(subcontratado),
            T("NomeSubcontratado", 200, "NOMESUB").se(subcontratado)})},
          consulta(kItemMedido)),
         secao({QStringLiteral("EmpenhoContratacao"),
           mais(chaveContrato(), {
            T("UgEmpenho", 11, "CODUG"),
            T("NumeroEmpenho", 8, "NEMPG"),
            N("AnoEmpenho", 4, "ANOEMPENHO"),
            V("ValorEmpenho", 17, "VADEM"),
            D("DataEmissaoEmpenho", 10, "DATAE")})},
          consulta(kEmpenho))
             .foraEmpPubMista(),
         // No source yet for service and supply orders.
         secaoReservada({QStringLiteral("OrdemExecucaoServicoFornecimento"),
           {campoSeq(), T("UnidadeGestoraGerenciadora", 11, "CODUG"), T("IdentificacaoContratacao", 24, "CODTCE"),
            T("NumeroEdital", 16, "NUMERO"), N("AnoEdital", 4, "ANO"),
            Vazio("NumeroInstrumentoContratacao", FormatoRet::T, 16), Vazio("AnoInstrumentoContratacao", FormatoRet::N, 4),
            Vazio("CodigoLote", FormatoRet::T, 5), Vazio("NumeroOrdemExecucaoServicoFornecimento", FormatoRet::T, 8),
            Vazio("DataOrdemExecucaoServicoFornecimento", FormatoRet::D, 10),
            Vazio("DataInicioExecucaoServicoFornecimento", FormatoRet::D, 10)}}),
         secao({QStringLiteral("PagamentoMedicao"),
           mais(chaveContrato(), {
            NumeroMedicao(),
            N("AnoMedicao", 4, "ANOMEDICAO")},
           quando(publica, {
            T("UgEmpenho", 11, "CODUG"),
            T("NumeroEmpenho", 8, "NEMPG"),
            N("AnoEmpenho", 4, "ANOEMPENHO"),
            T("NumeroLiquidacao", 14, "NUMSUB"),
            N("AnoLiquidacao", 4, "ANOLIQUIDACAO"),
            D("DataLiquidacao", 10, "DATAE"),
            V("ValorLiquidacao", 17, "VRLIQ")}), {
            T("NumeroPagamento", 14, "PAGAMENTO"),
            N("AnoPagamento", 4, "ANOPAGAMENTO"),
            D("DataPagamento", 10, "DTLAN"),
            V("ValorPagamento", 17, "VALOR"),
            T("NumeroProcessoAdministrativoPagamento", 16, "PROCESSO"),
            N("AnoProcessoAdministrativoPagamento", 4, "PROCESSO_ANO"),
            N("FormaPagamento", 1, "FORMA"),
            T("DescricaoFormaPagamento", 250, "DESCRFORMA").se(em("FORMA", {S("3")})),
            T("PagamentoPorNotaFiscal", 1, "PORNOTA"),
            T("InstrumentoPagamento", 500, "DESCR_TIPODOCFINAN").se(em("PORNOTA", {S("N")})),
            N("CadastroNacionalObras", 12, "CEI_NUM").se(obra()),
            T("ArtRrtResponsavelPelaMedicao", 20, "ART_RRT_REG_CONSELHO_NUM").se(obra())})},
          consulta(kPagamento)),
         secao({QStringLiteral("NotaFiscal"),
           mais(chaveContrato(), {
            T("NumeroNotaFiscal", 9, "NOTA"),
            N("AnoNotaFiscal", 4, "ANONOTA"),
            T("ChaveAcessoNfe", 44, "NFE_CHAVE_ACESSO").se(quandoNaoVazio("NFE_CHAVE_ACESSO")),
            D("DataEmissaoNotaFiscal", 10, "DTLAN"),
            V("ValorNotaFiscal", 17, "VALOR"),
            T("EstadoOrigemNotaFiscal", 2, "UF_ORIGEM"),
            T("CidadeOrigemNotaFiscal", 200, "CID_ORIGEM")})},
          consulta(kNotaFiscal)),
         secao({QStringLiteral("NotaFiscalPagaMedicao"),
           mais(chaveContrato(),
           quando(publica, {
            T("NumeroEmpenho", 8, "NEMPG"),
            N("AnoEmpenho", 4, "ANOEMPENHO"),
            T("NumeroLiquidacao", 14, "NUMLIQUIDACAO"),
            N("AnoLiquidacao", 4, "ANOLIQUIDACAO")}), {
            T("NumeroPagamento", 14, "NUMPAGAMENTO"),
            N("AnoPagamento", 4, "ANOPAGAMENTO"),
            NumeroMedicao(),
            N("AnoMedicao", 4, "ANOMEDICAO"),
            T("NumeroNotaFiscal", 9, "NOTA"),
            N("AnoNotaFiscal", 4, "ANONOTA")})},
          consulta(kNotaPaga)),
         secao({QStringLiteral("MatrizResponsaveisExecucao"),
           mais(chaveContrato(), {
            NumeroMedicao(),
            N("AnoMedicao", 4, "ANOMEDICAO")},
           mais(camposResponsavelAto("DTMED"), {
            T("Recebimento", 1, "RECEBIMENTO").se(todas({obra(), quandoAto({S("37")})}))}))},
          consulta(kMatriz))
             .comAtos({QStringLiteral("33"), QStringLiteral("34"), CodigoAto(atoRecebimento), QStringLiteral("37")}),
         secao({QStringLiteral("FiscalGestorMedicao"),
           mais(chaveContrato(), {
            NumeroMedicao(),
            N("AnoMedicao", 4, "ANOMEDICAO"),
            N("NumeroIdentificacaoFiscalGestor", 14, "INSMF"),
            N("TipoFiscalGestor", 2, "TIPOFISCAL")})},
          consulta(kFiscalMedicao)),
         secao({QStringLiteral("ImagemMedicao"),
           mais(chaveContrato(), {
            NumeroMedicao(),
            N("AnoMedicao", 4, "ANOMEDICAO"),
            T("NomeArquivoImagemMedicao", 50, "ARQDIGITAL")})},
          consulta(kImagem)),
         // No source yet for disallowed measured items.
         secaoReservada({QStringLiteral("ItemMedidoGlosa"),
           {campoSeq(), T("UnidadeGestoraGerenciadora", 11, "CODUG"), T("IdentificacaoContratacao", 24, "CODTCE"),
            T("NumeroEdital", 16, "NUMERO"), N("AnoEdital", 4, "ANO"),
            Vazio("NumeroInstrumentoContratacao", FormatoRet::T, 16), Vazio("AnoInstrumentoContratacao", FormatoRet::N, 4),
            Vazio("NumeroMedicao", FormatoRet::T, 16), Vazio("AnoMedicao", FormatoRet::N, 4),
            Vazio("NumeroMedicaoGlosa", FormatoRet::T, 16), Vazio("AnoMedicaoGlosa", FormatoRet::N, 4),
            Vazio("CodigoLote", FormatoRet::T, 5), Vazio("CodigoEtapa", FormatoRet::T, 5),
            Vazio("CodigoItem", FormatoRet::T, 6), Vazio("PeriodicidadeEvento", FormatoRet::T, 50),
            Vazio("IdentificacaoPeriodoEvento", FormatoRet::N, 3), Vazio("QuantidadeItemGlosado", FormatoRet::V, 21),
            Vazio("ValorItemGlosado", FormatoRet::V, 17)}}),
         secao({QStringLiteral("BemVinculadorItemMedido"),
           mais(chaveContrato(), {
            NumeroMedicao(),
            N("AnoMedicao", 4, "ANOMEDICAO"),
            T("CodigoLote", 5, "LOTE"),
            T("CodigoEtapa", 5, "ETAPA").se(etapa()),
            T("CodigoItem", 6, "ITEM"),
            NumeroBemVinculador()})},
          consulta(kBemVinculador)),
         secao({QStringLiteral("ControleUGExecucao"),
           mais(chaveContrato(), {
            T("AlteracaoUGExecucao", 1, "MEDICAO")})},
          consulta(kControle))}};
    // The reference points to the static object, which lives until the program ends, so a caller
    // may keep it and does not own it.
    return d;
}

}  // namespace cidades::contratacao
