// The four files of the monthly accounts remittance.
#include "export/dmarqs2022.h"

namespace cidades {

namespace {

// Suppliers that took part in the month's movements, or that stand in any extra-budget
// allocation, whatever its date.
QString fornecedoresDoPeriodo(const QString& periodo) {
    return QStringLiteral("WITH F AS ( SELECT DISTINCT CODIF FROM DESPES WHERE DATAE BETWEEN ") + periodo +
           QStringLiteral(" UNION SELECT DISTINCT CODIF FROM RECEIT WHERE DTLAN BETWEEN ") + periodo +
           QStringLiteral(" AND CODIF IS NOT NULL UNION SELECT DISTINCT CODIF FROM CONTRATOS WHERE VIGENI BETWEEN ") +
           periodo + QStringLiteral(" UNION SELECT DISTINCT CODIF FROM CADCONV WHERE DATA BETWEEN ") + periodo +
           QStringLiteral(" UNION SELECT DISTINCT CODIF_CONC AS CODIF FROM CADCONV WHERE DATA BETWEEN ") + periodo +
           QStringLiteral(" UNION SELECT DISTINCT CODIF AS CODIF FROM EXTRA) ");
}

// Power and organ of the entity's first budget allocation, followed by "00".
const QString kOrgao = QStringLiteral(
    "(SELECT FIRST 1 D.PODER||D.ORGAO||'00' FROM DESDIS D WHERE D.EMPRESA = C.EMPRESA ORDER BY PODER, ORGAO) ORGAO");

void abrirSchema(EscritorXml& w, const QString& arquivo, const QString& schema) {
    w.Seq = 1;
    w.Criar_Arquivo(arquivo);
    w.GravaLinha(QStringLiteral("  <") + schema + QLatin1Char('>'), QString(), QString());
}

void fecharSchema(EscritorXml& w, const QString& schema) {
    w.GravaLinha(QStringLiteral("  </") + schema + QLatin1Char('>'), QString(), QString());
    w.Fechar_Arquivo(QString());
}

QString periodo(const QString& ini, const QString& fim) {
    return QLatin1Char('\'') + ini + QStringLiteral("' AND '") + fim + QLatin1Char('\'');
}

QString sqlCredores(const QString& ini, const QString& fim) {
    // The company row is read with FIRST 1 so that a second row cannot stop the run.
    return fornecedoresDoPeriodo(periodo(ini, fim)) +
        QStringLiteral(
            "SELECT D.CODTIP, COALESCE (D.AUDESP_NUMERO, D.CODIF) CODIF, D.NOME, "
            "IIF(D.ENDER='','NESTA',COALESCE (D.ENDER,'NESTA')) ENDER, COALESCE (D.NUMERO,0) NUMERO, "
            "COALESCE (D.COMPL,'') COMPL, "
            "IIF(D.CEP='',(SELECT FIRST 1 CADCLI.CEP FROM CADCLI),COALESCE(D.CEP,(SELECT FIRST 1 CADCLI.CEP FROM CADCLI))) CEP, "
            "IIF(D.BAIRRO='','CENTRO',COALESCE (D.BAIRRO,'CENTRO')) BAIRRO, "
            "IIF(D.CEPCI='',(SELECT FIRST 1 CADCLI.CID FROM CADCLI),COALESCE (D.CEPCI,(SELECT FIRST 1 CADCLI.CID FROM CADCLI))) CIDADE, "
            "IIF(D.UF='',(SELECT FIRST 1 CADCLI.EST FROM CADCLI),COALESCE (D.UF,(SELECT FIRST 1 CADCLI.EST FROM CADCLI))) UF, "
            "IIF(D.TELEF='','(00) 0000-0000', COALESCE (D.TELEF,'(00) 0000-0000')) TELEF "
            "FROM F JOIN DESFOR D ON D.CODIF = F.CODIF WHERE D.CODTIP IN ('01','02','03')");
}

QString sqlInscricoes(const QString& ini, const QString& fim) {
    return fornecedoresDoPeriodo(periodo(ini, fim)) +
           QStringLiteral("SELECT D.CODTIP, D.CODIF, D.NOME FROM F JOIN DESFOR D ON D.CODIF = F.CODIF "
                          "WHERE D.CODTIP NOT IN ('01','02','03')");
}

QString sqlLicitacoes(const QString& ini, const QString& fim) {
    return QStringLiteral("SELECT ") + kOrgao +
        QStringLiteral(
            ", C.PROCESSO_ANO, C.PROCESSO, C.ANO, C.NUMLIC, C.DISCR, "
            "IIF(C.CHAMADAPUB='S',14,IIF(C.CARONA='S',8, CASE WHEN C.CODMOD IN (2,3,4) THEN C.CODMOD "
            "WHEN C.CODMOD IN (1,11,12) THEN 5 WHEN C.CODMOD IN (8,9,10) THEN 7 WHEN C.CODMOD IN (7) THEN 1 "
            "WHEN C.CODMOD IN (5) THEN 6 WHEN C.CODMOD IN (6) THEN 10 ELSE 9 END)) MODLIC, "
            "CASE WHEN UPPER(C.DISCR7) LIKE 'MENOR PRECO%' THEN '01' WHEN UPPER(C.DISCR7) LIKE 'MELHOR TECNICA%' "
            "THEN '02' WHEN UPPER(C.DISCR7) LIKE 'TECNICA E PRECO%' THEN '03' ELSE '04' END TIPOLIC, "
            "COALESCE(C.ESPECIETCE, CASE WHEN C.ALIENACAO_BENS = 'S' THEN '03' WHEN C.OBRA = 'S' THEN '04' "
            "ELSE '01' END) CLASSIF, COALESCE(C.REGISTROPRECO,'N') REGPRECO, C.DATAE, C.DTENV, C.DTREAL, "
            "IIF(((C.DISCR7 LIKE '%GLOBAL%') AND (C.FLG_TABELA_REF<>'S')) OR ((SELECT COUNT(LT.LOTELIC) "
            "FROM CADLOTELIC LT WHERE LT.NUMLIC = C.NUMLIC)>0), 2, 1) ITEMLOTE "
            "FROM CADLIC C WHERE C.DTHOM BETWEEN '") +
        ini + QStringLiteral("' AND '") + fim + QLatin1Char('\'');
}

// A zero unit price leaves the quantity empty instead of stopping the run, and a
// supplier without AUDESP_NUMERO is identified by its own code.
QString sqlItens(const QString& ini, const QString& fim) {
    return QStringLiteral("SELECT ") + kOrgao +
        QStringLiteral(
            ", R.ITEMP ITEMLOTE, C.PROCESSO_ANO, C.PROCESSO, C.ANO, C.NUMLIC, C.DISCR, "
            "CAST((R.VATOF / NULLIF(R.VAUNF, 0)) AS DOUBLE PRECISION) QTDE, 'UNIDADE' UNID, R.VAUNF VALOR, "
            "F.CODTIP, COALESCE(F.AUDESP_NUMERO, F.CODIF) CODIF, CAST(C.DTHOM AS DATE) DTHOM, "
            "CAST(COALESCE(C.DTPUB,C.DTHOM) AS DATE) DTPUB "
            "FROM CADLIC C JOIN CADPRO_FINAL R ON R.NUMLIC = C.NUMLIC JOIN DESFOR F ON F.CODIF = R.CODIF "
            "WHERE C.DTHOM BETWEEN ") +
        periodo(ini, fim) + QStringLiteral(" AND R.SUBEM = 1");
}

}  // namespace

QStringList TDmArqs_2022::consultasMensais(const QString& ini, const QString& fim) {
    return {sqlCredores(ini, fim), sqlInscricoes(ini, fim), sqlLicitacoes(ini, fim), sqlItens(ini, fim)};
}

void TDmArqs_2022::CredoresFornecedores() {
    static const Registro registro{
        QStringLiteral("CredorFornecedorIdentificacaoEspecial"),
        {campoSeq(), campo(QStringLiteral("TipoIdentificacao"), QStringLiteral("T"), 2, "CODTIP"),
         campo(QStringLiteral("CodigoCredorFornecedor"), QStringLiteral("T"), 14, "CODIF"),
         campo(QStringLiteral("NomeCredorFornecedor"), QStringLiteral("T"), 70, "NOME"),
         campo(QStringLiteral("Logradouro"), QStringLiteral("T"), 40, "ENDER"),
         campo(QStringLiteral("Numero"), QStringLiteral("T"), 10, "NUMERO"),
         campo(QStringLiteral("Complemento"), QStringLiteral("T"), 40, "COMPL"),
         campoCalculado(QStringLiteral("CEP"), QStringLiteral("T"), 8,
                        [](const Linha& l) { return l.texto("CEP").remove(QLatin1Char('-')); }),
         campo(QStringLiteral("Bairro"), QStringLiteral("T"), 40, "BAIRRO"),
         campo(QStringLiteral("Municipio"), QStringLiteral("T"), 40, "CIDADE"),
         campo(QStringLiteral("UF"), QStringLiteral("T"), 2, "UF"),
         campo(QStringLiteral("DDDTelefone"), QStringLiteral("T"), 20, "TELEF")}};

    const QString schema = QStringLiteral("CredorFornecedorIdentificacaoEspecial_Schema");
    abrirSchema(escritor_, QStringLiteral("CredorFornecedorIdentificacaoEspecial.xml"), schema);
    escritor_.gravarConsulta(registro, sqlCredores(SDTINI, SDTFIM));
    fecharSchema(escritor_, schema);
}

void TDmArqs_2022::InscricoesGenericas() {
    static const Registro registro{
        QStringLiteral("InscricaoGenerica"),
        {campoSeq(), campo(QStringLiteral("TipoIdentificacao"), QStringLiteral("T"), 2, "CODTIP"),
         campo(QStringLiteral("CodigoIdentificacao"), QStringLiteral("T"), 14, "CODIF"),
         campo(QStringLiteral("Nome"), QStringLiteral("T"), 250, "NOME")}};

    const QString schema = QStringLiteral("InscricaoGenerica_Schema");
    abrirSchema(escritor_, QStringLiteral("InscricaoGenerica.xml"), schema);
    escritor_.gravarConsulta(registro, sqlInscricoes(SDTINI, SDTFIM));
    fecharSchema(escritor_, schema);
}

void TDmArqs_2022::Licitacoes() {
    static const Registro registro{
        QStringLiteral("Licitacao"),
        {campoSeq(), campo(QStringLiteral("CodigoOrgao"), QStringLiteral("T"), 6, "ORGAO"),
         campo(QStringLiteral("AnoProcesso"), QStringLiteral("N"), 4, "PROCESSO_ANO"),
         campo(QStringLiteral("NumProcesso"), QStringLiteral("T"), 16, "PROCESSO"),
         campo(QStringLiteral("AnoLicitacao"), QStringLiteral("N"), 4, "ANO"),
         campo(QStringLiteral("NumeroLicitacao"), QStringLiteral("T"), 16, "NUMLIC"),
         campo(QStringLiteral("ObjetoLicitacao"), QStringLiteral("T"), 1000, "DISCR"),
         campo(QStringLiteral("ModalidadeLicitacao"), QStringLiteral("N"), 2, "MODLIC"),
         campo(QStringLiteral("TipoLicitacao"), QStringLiteral("T"), 2, "TIPOLIC"),
         campo(QStringLiteral("ClassificacaoLicitacao"), QStringLiteral("T"), 2, "CLASSIF"),
         campo(QStringLiteral("SistemaRegistrosPrecos"), QStringLiteral("T"), 1, "REGPRECO"),
         campo(QStringLiteral("DataPublicacaoInstrumentoConvocatorio"), QStringLiteral("D"), 10, "DATAE"),
         campo(QStringLiteral("DataLimitePropostas"), QStringLiteral("D"), 10, "DTENV"),
         campo(QStringLiteral("DataAberturaPropostas"), QStringLiteral("D"), 10, "DTREAL"),
         campo(QStringLiteral("CaracteristicaLicitacao"), QStringLiteral("T"), 1, "ITEMLOTE")}};

    const QString schema = QStringLiteral("Licitacao_Schema");
    abrirSchema(escritor_, QStringLiteral("Licitacao.xml"), schema);
    escritor_.gravarConsulta(registro, sqlLicitacoes(SDTINI, SDTFIM));
    fecharSchema(escritor_, schema);
}

void TDmArqs_2022::ItensLotesLicitacoes() {
    static const Registro registro{
        QStringLiteral("LicitacaoItemLote"),
        {campoSeq(), campo(QStringLiteral("NumSequencialItemLote"), QStringLiteral("N"), 4, "ITEMLOTE"),
         campo(QStringLiteral("CodigoOrgao"), QStringLiteral("T"), 6, "ORGAO"),
         campo(QStringLiteral("AnoProcesso"), QStringLiteral("N"), 4, "PROCESSO_ANO"),
         campo(QStringLiteral("NumProcesso"), QStringLiteral("T"), 16, "PROCESSO"),
         campo(QStringLiteral("AnoLicitacao"), QStringLiteral("N"), 4, "ANO"),
         campo(QStringLiteral("NumeroLicitacao"), QStringLiteral("T"), 16, "NUMLIC"),
         campo(QStringLiteral("Descricao"), QStringLiteral("T"), 1000, "DISCR"),
         campo(QStringLiteral("QuantidadeCotadaItemLote"), QStringLiteral("V"), 17, "QTDE"),
         campo(QStringLiteral("UnidadeMedidaItemLote"), QStringLiteral("T"), 15, "UNID"),
         campo(QStringLiteral("ValorUnitarioCotadoItemLote"), QStringLiteral("V"), 17, "VALOR"),
         campo(QStringLiteral("TipoIdentificacao"), QStringLiteral("N"), 2, "CODTIP"),
         campo(QStringLiteral("CodigoCredorFornecedor"), QStringLiteral("T"), 14, "CODIF"),
         campo(QStringLiteral("DataHomologacao"), QStringLiteral("D"), 10, "DTHOM"),
         campo(QStringLiteral("DataPublicacaoResultado"), QStringLiteral("D"), 10, "DTPUB")}};

    const QString schema = QStringLiteral("LicitacaoItemLote_Schema");
    abrirSchema(escritor_, QStringLiteral("LicitacaoItemLote.xml"), schema);
    escritor_.gravarConsulta(registro, sqlItens(SDTINI, SDTFIM));
    fecharSchema(escritor_, schema);
}

}  // namespace cidades
