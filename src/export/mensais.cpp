// The four files of the monthly accounts remittance.
#include "export/arquivos.h"

namespace cidades {

namespace {

// Suppliers that took part in the month's movements, or that stand in any extra-budget
// allocation, whatever its date: one set, read by both supplier files.
QString fornecedoresDoPeriodo(const char* consulta) {
    return QStringLiteral(
               "WITH F AS ( SELECT DISTINCT CODIF FROM DESPES DP WHERE {entre:DP.DATAE,:INI,:FIM} "
               "UNION SELECT DISTINCT CODIF FROM RECEIT RC WHERE {entre:RC.DTLAN,:INI,:FIM} AND CODIF IS NOT NULL "
               "UNION SELECT DISTINCT CODIF FROM CONTRATOS CT WHERE {entre:CT.VIGENI,:INI,:FIM} "
               "UNION SELECT DISTINCT CODIF FROM CADCONV CV WHERE {entre:CV.DATA,:INI,:FIM} "
               "UNION SELECT DISTINCT CODIF_CONC AS CODIF FROM CADCONV CV WHERE {entre:CV.DATA,:INI,:FIM} "
               "UNION SELECT DISTINCT CODIF AS CODIF FROM EXTRA) ") +
           QString::fromLatin1(consulta);
}

// Power and organ of the entity's first budget allocation, followed by "00". The index on
// DESDIS (EMPRESA, PODER, ORGAO) makes it one index lookup per row; a derived table joined
// to the rows would be read again for every row, since an outer join cannot be hashed here.
QString comOrgao(const char* colunas) {
    return QStringLiteral(
               "SELECT (SELECT FIRST 1 {orgao:D} FROM DESDIS D WHERE D.EMPRESA = C.EMPRESA "
               "ORDER BY PODER, ORGAO) ORGAO") +
           QString::fromLatin1(colunas);
}

// "CodigoCredorFornecedor", T 14: the supplier's AUDESP_NUMERO, or else its code (CODIF).
Campo codigoCredorFornecedor() { return campo("CodigoCredorFornecedor", "T", 14, "AUDESP_NUMERO").senao("CODIF"); }

}  // namespace

const DescritorArquivo& credoresFornecedores() {
    // The company row is read with FIRST 1 so that a second row cannot stop the run; it is
    // read once, as a one-row table first in the join (NULLs when there is none), so the
    // suppliers keep their order.
    static const DescritorArquivo d{
        "CredorFornecedorIdentificacaoEspecial.xml",
        "CredorFornecedorIdentificacaoEspecial_Schema",
        {secao({"CredorFornecedorIdentificacaoEspecial",
                {campoSeq(), campo("TipoIdentificacao", "T", 2, "CODTIP"),
                 codigoCredorFornecedor(), campo("NomeCredorFornecedor", "T", 70, "NOME"),
                 campo("Logradouro", "T", 40, "ENDER"), campo("Numero", "T", 10, "NUMERO"),
                 campo("Complemento", "T", 40, "COMPL"),
                 campoCalculado("CEP", "T", 8, [](const Linha& l) { return l.texto("CEP").remove(QLatin1Char('-')); }),
                 campo("Bairro", "T", 40, "BAIRRO"), campo("Municipio", "T", 40, "CIDADE"), campo("UF", "T", 2, "UF"),
                 campo("DDDTelefone", "T", 20, "TELEF")}},
               fornecedoresDoPeriodo(
               ", CLI AS (SELECT FIRST 1 K.CEP, K.CID, K.EST FROM RDB$DATABASE LEFT JOIN CADCLI K ON 1 = 1) "
               "SELECT D.CODTIP, D.AUDESP_NUMERO, D.CODIF, D.NOME, "
               "IIF(D.ENDER='','NESTA',COALESCE (D.ENDER,'NESTA')) ENDER, COALESCE (D.NUMERO,0) NUMERO, "
               "COALESCE (D.COMPL,'') COMPL, "
               "IIF(D.CEP='',CLI.CEP,COALESCE(D.CEP,CLI.CEP)) CEP, "
               "IIF(D.BAIRRO='','CENTRO',COALESCE (D.BAIRRO,'CENTRO')) BAIRRO, "
               "IIF(D.CEPCI='',CLI.CID,COALESCE (D.CEPCI,CLI.CID)) CIDADE, "
               "IIF(D.UF='',CLI.EST,COALESCE (D.UF,CLI.EST)) UF, "
               "IIF(D.TELEF='','(00) 0000-0000', COALESCE (D.TELEF,'(00) 0000-0000')) TELEF "
               "FROM CLI CROSS JOIN F JOIN DESFOR D ON D.CODIF = F.CODIF WHERE D.CODTIP IN ('01','02','03') ORDER BY D.CODIF"))
                   .comChave({{"CODIF", QStringLiteral("Credor")}})}};
    return d;
}

const DescritorArquivo& inscricoesGenericas() {
    static const DescritorArquivo d{
        "InscricaoGenerica.xml",
        "InscricaoGenerica_Schema",
        {secao({"InscricaoGenerica",
                {campoSeq(), campo("TipoIdentificacao", "T", 2, "CODTIP"),
                 campo("CodigoIdentificacao", "T", 14, "CODIF"), campo("Nome", "T", 250, "NOME")}},
               fornecedoresDoPeriodo(
               "SELECT D.CODTIP, D.CODIF, D.NOME FROM F JOIN DESFOR D ON D.CODIF = F.CODIF "
               "WHERE D.CODTIP NOT IN ('01','02','03') ORDER BY D.CODIF"))
                   .comChave({{"CODIF", QStringLiteral("Credor")}})}};
    return d;
}

const DescritorArquivo& licitacoes() {
    static const DescritorArquivo d{
        "Licitacao.xml",
        "Licitacao_Schema",
        {secao({"Licitacao",
                {campoSeq(), campo("CodigoOrgao", "T", 6, "ORGAO"), campo("AnoProcesso", "N", 4, "PROCESSO_ANO"),
                 campo("NumProcesso", "T", 16, "PROCESSO"), campo("AnoLicitacao", "N", 4, "ANO"),
                 campo("NumeroLicitacao", "T", 16, "NUMLIC"), campo("ObjetoLicitacao", "T", 1000, "DISCR"),
                 campo("ModalidadeLicitacao", "N", 2, "MODLIC").deInteiro("CODMODFRACAO"), campo("TipoLicitacao", "T", 2, "TIPOLIC"),
                 campo("ClassificacaoLicitacao", "T", 2, "CLASSIF"), campo("SistemaRegistrosPrecos", "T", 1, "REGPRECO"),
                 campo("DataPublicacaoInstrumentoConvocatorio", "D", 10, "DATAE"),
                 campo("DataLimitePropostas", "D", 10, "DTENV"), campo("DataAberturaPropostas", "D", 10, "DTREAL"),
                 campo("CaracteristicaLicitacao", "T", 1, "ITEMLOTE")}},
               comOrgao(
               ", C.PROCESSO_ANO, C.PROCESSO, C.ANO, C.NUMLIC, C.DISCR, "
               "IIF(C.CHAMADAPUB='S',14,IIF(C.CARONA='S',8, CASE WHEN C.CODMOD IN (2,3,4) THEN C.CODMOD "
               "WHEN C.CODMOD IN (1,11,12) THEN 5 WHEN C.CODMOD IN (8,9,10) THEN 7 WHEN C.CODMOD IN (7) THEN 1 "
               "WHEN C.CODMOD IN (5) THEN 6 WHEN C.CODMOD IN (6) THEN 10 ELSE 9 END)) MODLIC, {fracao:C.CODMOD} CODMODFRACAO, "
               "CASE WHEN UPPER(C.DISCR7) LIKE 'MENOR PRECO%' THEN '01' WHEN UPPER(C.DISCR7) LIKE 'MELHOR TECNICA%' "
               "THEN '02' WHEN UPPER(C.DISCR7) LIKE 'TECNICA E PRECO%' THEN '03' ELSE '04' END TIPOLIC, "
               "COALESCE(C.ESPECIETCE, CASE WHEN C.ALIENACAO_BENS = 'S' THEN '03' WHEN C.OBRA = 'S' THEN '04' "
               "ELSE '01' END) CLASSIF, COALESCE(C.REGISTROPRECO,'N') REGPRECO, C.DATAE, C.DTENV, C.DTREAL, "
               "IIF(((C.DISCR7 LIKE '%GLOBAL%') AND (C.FLG_TABELA_REF<>'S')) OR EXISTS (SELECT 1 "
               "FROM CADLOTELIC LT WHERE LT.NUMLIC = C.NUMLIC AND LT.LOTELIC IS NOT NULL), 2, 1) ITEMLOTE "
               "FROM CADLIC C WHERE {entre:C.DTHOM,:INI,:FIM} ORDER BY C.NUMLIC"))
                   .comChave({{"NUMLIC", QStringLiteral("Licitação")}})}};
    return d;
}

const DescritorArquivo& itensLotesLicitacoes() {
    // A zero unit price leaves the quantity empty instead of stopping the run, and a
    // supplier without AUDESP_NUMERO is identified by its own code.
    static const DescritorArquivo d{
        "LicitacaoItemLote.xml",
        "LicitacaoItemLote_Schema",
        {secao({"LicitacaoItemLote",
                {campoSeq(), campo("NumSequencialItemLote", "N", 4, "ITEMLOTE"), campo("CodigoOrgao", "T", 6, "ORGAO"),
                 campo("AnoProcesso", "N", 4, "PROCESSO_ANO"), campo("NumProcesso", "T", 16, "PROCESSO"),
                 campo("AnoLicitacao", "N", 4, "ANO"), campo("NumeroLicitacao", "T", 16, "NUMLIC"),
                 campo("Descricao", "T", 1000, "DISCR"), campo("QuantidadeCotadaItemLote", "V", 17, "QTDE"),
                 campo("UnidadeMedidaItemLote", "T", 15, "UNID"), campo("ValorUnitarioCotadoItemLote", "V", 17, "VALOR"),
                 campo("TipoIdentificacao", "N", 2, "CODTIP"), codigoCredorFornecedor(),
                 campo("DataHomologacao", "D", 10, "DTHOM"), campo("DataPublicacaoResultado", "D", 10, "DTPUB")}},
               comOrgao(
               ", R.ITEMP ITEMLOTE, C.PROCESSO_ANO, C.PROCESSO, C.ANO, C.NUMLIC, C.DISCR, "
               "CAST((R.VATOF / NULLIF(R.VAUNF, 0)) AS DOUBLE PRECISION) QTDE, 'UNIDADE' UNID, R.VAUNF VALOR, "
               "F.CODTIP, F.AUDESP_NUMERO, F.CODIF, {data:C.DTHOM} DTHOM, "
               "COALESCE({data:C.DTPUB},{data:C.DTHOM}) DTPUB "
               "FROM CADLIC C JOIN CADPRO_FINAL R ON R.NUMLIC = C.NUMLIC JOIN DESFOR F ON F.CODIF = R.CODIF "
               "WHERE {entre:C.DTHOM,:INI,:FIM} AND R.SUBEM = 1 ORDER BY C.NUMLIC, R.ITEMP, R.CODIF, R.VATOF, R.VAUNF"))
                   .comChave({{"NUMLIC", QStringLiteral("Licitação")}, {"ITEMLOTE", QStringLiteral("Item")}})}};
    return d;
}

const OrdemExecucao& arquivosMensais() {
    static const OrdemExecucao ordem{&credoresFornecedores(), &inscricoesGenericas(), &licitacoes(),
                                     &itensLotesLicitacoes()};
    return ordem;
}

}  // namespace cidades
