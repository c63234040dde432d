// "SituacaoContratacao.xml": the situations that notices, lotes and contract instruments
// reached in the month (court tables 28 and 29).
#include "export/contratacao/comum.h"

namespace cidades::contratacao {

namespace {

// A situation of a notice or lote: its code, or the expression that chooses it by the row;
// the date column that places it in the month; the states of the procurement it stands for;
// the number the expression chooses from, when it has a fraction (the record's error rather
// than the expression's other branch).
struct SituacaoLote {
    const char* codigo;
    const char* data;
    const char* estados;
    const char* fracao = "NULL";
};

constexpr SituacaoLote kSituacoesLote[] = {
    {"'EDP'", "DATAE", "NOT IN (4,7,8)"},
    {"'EDA'", "DTREAL", "IN (4)"},
    {"'EDR'", "DTREAL", "IN (7)"},
    {"'EDS'", "DTREAL", "IN (8)"},
    {"IIF(C.CODMOD IN (1,5,11,12),'LRA',IIF(COALESCE(C.REGISTROPRECO,'N')='S','LAV','LHM'))", "DTREAL", "IN (2)",
     "{fracao:C.CODMOD}"},
    {"IIF(COALESCE(C.CHAMADAPUB,'N')='S','LCF',IIF(COALESCE(C.REGISTROPRECO,'N')='S','LAF','LCT'))", "DTENC", "IN (3)"},
    {"'LDS'", "DTREAL", "IN (5)"},
    {"'LFR'", "DTREAL", "IN (6)"},
    {"'LAN'", "DTREAL", "IN (4)"},
    {"'LRV'", "DTREAL", "IN (7)"},
    {"'LSP'", "DTREAL", "IN (8)"},
};

const char* const kRamoLote =
    R"(  SELECT C.CODTCE, C.NUMERO, C.ANO, C.NATUREZATCE, {lote:L} LOTE,@situacao@COALESCE(C.MOTIVO,'') MOTIVO,
      @fracao@ CODMODFRACAO
    FROM CADLIC C LEFT JOIN CADLOTELIC L ON L.NUMLIC = C.NUMLIC JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA
    WHERE {entre:C.@coluna@,:INI,:FIM} AND C.COMP @estados@)";

QString consultaSituacaoLote() {
    std::vector<std::string> ramos;
    for (const SituacaoLote& s : kSituacoesLote) {
        // A situation chosen by the row takes a line of its own.
        const bool porExpressao = s.codigo[0] != '\'';
        const std::string situacao = porExpressao ? std::string("\n      ") + s.codigo + " SITUACAO,\n      "
                                                  : std::string(" ") + s.codigo + " SITUACAO, ";
        ramos.push_back(preencher(
            kRamoLote, {{"situacao", situacao}, {"coluna", s.data}, {"estados", s.estados}, {"fracao", s.fracao}}));
    }
    // Several situations of one lote in the month come in a fixed order of their codes (the order
    // the files have always had), then by the rest of the row: the same bytes on every run.
    return consulta("WITH RECURSIVE AUX AS (\n" + juntar(ramos, "\n  UNION\n") +
                    "\n)\nSELECT CODTCE, NUMERO, ANO, NATUREZATCE, LOTE, SITUACAO, MOTIVO, CODMODFRACAO FROM AUX\n"
                    "ORDER BY 2, 4, 5, POSITION(SITUACAO IN 'LAN LAV LCT LAF LCF LCR LDC EDP EDA EDR EDS LHM LRA LRV LDS LFR LSP'), "
                    "1, 3, 6, 7, 8");
}

// A situation of a contract instrument: its code, the justification it carries, the join of
// the contract's terms or suspensions it is read from (none: the contract itself) and the
// condition that places it in the month.
struct SituacaoInstrumento {
    const char* codigo;
    const char* motivo;
    const char* juncao;
    const char* condicao;
};

constexpr const char* kJustificativa = "COALESCE(C.JUSTIFICATIVA,'')";
constexpr const char* kTermos = "JOIN CONTRATOSADITAMENTO A ON A.CONTRATO = C.CODIGO";
constexpr const char* kSuspensoes = "JOIN CONTRATOS_SUSPENSAO S ON S.CONTRATO = C.CODIGO";

constexpr SituacaoInstrumento kSituacoesInstrumento[] = {
    {"ICP", kJustificativa, nullptr, "{entre:C.DTASSI,:INI,:FIM}"},
    {"RSC", kJustificativa, kTermos, "{entre:A.DATAINSC,:INI,:FIM} AND A.TIPOHIST = 'Rescisão'"},
    {"IES", kJustificativa, kSuspensoes, "({entre:S.DTINI,:INI,:FIM}) OR ({periodo:S.DTINI} <= :FIM AND {periodo:S.DTFIM} >= :FIM)"},
    {"ICE", "''", nullptr, "{periodo:C.VIGENI} <= :FIM AND {periodo:C.VIGENF} >= :FIM"},
    {"ICE", "''", kTermos,
     "(({entre:A.DTLAN,:INI,:FIM}) OR ({periodo:A.DTLAN} <= :FIM AND {periodo:A.DATAENCERRAMENTO} >= :FIM))\n"
     "      AND A.TIPOHIST <> 'Rescisão'"},
    {"ICF", "''", nullptr,
     "({entre:C.VIGENF,:INI,:FIM})\n"
     "      AND NOT EXISTS (SELECT CONTRATO FROM CONTRATOSADITAMENTO A WHERE A.CONTRATO = C.CODIGO)"},
};

const char* const kRamoInstrumento =
    R"(  SELECT E.COD_TCE CODUG, L.CODTCE, L.NUMERO, L.ANO, L.NATUREZATCE, C.CODIGO, C.ANO ANOCONTRATO, '@codigo@' SITUACAO,
      @motivo@ MOTIVO
    FROM CONTRATOS C @juncoes@
    WHERE @condicao@)";

// The joins of a branch, two on a line.
std::string juncoesPorLinha(const std::vector<std::string>& juncoes) {
    std::vector<std::string> linhas;
    for (std::size_t i = 0; i < juncoes.size(); i += 2)
        linhas.push_back(i + 1 < juncoes.size() ? juncoes[i] + " " + juncoes[i + 1] : juncoes[i]);
    return juntar(linhas, "\n    ");
}

// The FIRST 1 of the last branch covers the whole result, not one contract each.
const char* const kUltimoAditamentoEncerrado = R"(  SELECT FIRST 1 E.COD_TCE CODUG, L.CODTCE, L.NUMERO, L.ANO, L.NATUREZATCE, C.CODIGO, C.ANO ANOCONTRATO,
      'ICF' SITUACAO, '' MOTIVO
    FROM CONTRATOS C JOIN CONTRATOSADITAMENTO A ON A.CONTRATO = C.CODIGO JOIN CADLICITACAO D ON D.NLICITACAO = C.NUMLIC
    JOIN CADLIC L ON L.NUMLIC = D.NUMLIC JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA
    WHERE ({entre:A.DATAENCERRAMENTO,:INI,:FIM})
      AND A.CODIGO IN (SELECT FIRST 1 AD.CODIGO FROM CONTRATOSADITAMENTO AD
                       WHERE AD.CONTRATO = C.CODIGO AND AD.TIPOHIST <> 'Rescisão' ORDER BY {ordem:AD.DATAENCERRAMENTO} DESC))";

QString consultaSituacaoInstrumento() {
    std::vector<std::string> ramos;
    for (const SituacaoInstrumento& s : kSituacoesInstrumento) {
        std::vector<std::string> juncoes{"JOIN CADLICITACAO D ON D.NLICITACAO = C.NUMLIC",
                                         "JOIN CADLIC L ON L.NUMLIC = D.NUMLIC",
                                         "JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA"};
        if (s.juncao) juncoes.insert(juncoes.begin(), s.juncao);
        ramos.push_back(preencher(kRamoInstrumento, {{"codigo", s.codigo},
                                                     {"motivo", s.motivo},
                                                     {"juncoes", juncoesPorLinha(juncoes)},
                                                     {"condicao", s.condicao}}));
    }
    ramos.push_back(kUltimoAditamentoEncerrado);
    return consulta("WITH RECURSIVE AUX AS (\n" + juntar(ramos, "\n  UNION\n") +
                    "\n)\nSELECT DISTINCT CODUG, CODTCE, NUMERO, ANO, NATUREZATCE, CODIGO, ANOCONTRATO, SITUACAO, MOTIVO FROM AUX\n"
                    "ORDER BY 3, 2, 6, 5, 1, 4, 7, 8, 9");
}

}  // namespace

const DescritorArquivo& SituacaoContratacao() {
    static const DescritorArquivo d{
        QStringLiteral("SituacaoContratacao.xml"),
        QStringLiteral("SituacaoContratacao_Schema"),
        {secao({QStringLiteral("SituacaoLote"),
           {campoSeq(),
            T("IdentificacaoContratacao", 24, "CODTCE"),
            T("NumeroEdital", 16, "NUMERO").se(comEdital()),
            N("AnoEdital", 4, "ANO").se(comEdital()),
            T("CodigoLote", 5, "LOTE"),
            T("CodigoSituacaoLote", 3, "SITUACAO").deInteiro("CODMODFRACAO"),
            T("JustificativaSituacao", 5000, "MOTIVO").se(quandoNaoVazio("MOTIVO"))}}, consultaSituacaoLote()),
         secao({QStringLiteral("SituacaoInstrumentoContratacao"),
           mais(chaveContrato(), {
            T("CodigoSituacaoInstrumentoContratacao", 3, "SITUACAO"),
            T("JustificativaSituacao", 5000, "MOTIVO").se(quandoNaoVazio("MOTIVO"))})},
          consultaSituacaoInstrumento())}};
    return d;
}

}  // namespace cidades::contratacao
