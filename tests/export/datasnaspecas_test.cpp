// Every statement of the program that meets a date column reads it through the pieces of SQL
// ({data:}, {periodo:}, {entre:}, {ordem:}, {dias:}), which write it for the column's type: a date kept as
// TIMESTAMP or as a text is then read as a DATE is. The source's SQL texts and the runs'
// statements are read here against the date columns of the schema scripts; a date column met
// outside a piece is named with its file and line.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "db/query.h"
#include "dbfixture.h"
#include "export/arquivos.h"

using namespace cidades;

namespace {

bool letra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool caractereNome(char c) { return letra(c) || (c >= '0' && c <= '9') || c == '$'; }
bool branco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string maiusculo(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The date and timestamp columns of the company schema, by name.
std::set<std::string> colunasDeData() {
    testdb::TempDatabase base(testdb::Kind::Company);
    db::Connection c(base.params());
    c.connect();
    db::Query q(c, "SELECT DISTINCT TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
                   "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                   "WHERE F.RDB$FIELD_TYPE IN (12, 35) AND COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0");
    std::set<std::string> r;
    for (q.open(); !q.eof(); q.next()) r.insert(q.value(0).toString());
    return r;
}

constexpr char kMacro = '\x01';

struct TextoSql {
    int linha = 0;
    std::string texto;
};

// The string literals of a C++ source, those written one after the other (or with a macro
// between them, which stands as kMacro: its text is read where it is defined) joined as the
// compiler joins them.
std::vector<TextoSql> literais(const std::string& s) {
    std::vector<TextoSql> r;
    std::size_t fimAnterior = std::string::npos;
    const auto linhaDe = [&s](std::size_t p) { return 1 + static_cast<int>(std::count(s.begin(), s.begin() + static_cast<long>(p), '\n')); };
    const auto juntar = [&](std::size_t inicio, std::size_t fim, std::string texto) {
        bool junta = fimAnterior != std::string::npos && !r.empty();
        std::string entre;
        if (junta) {
            entre = s.substr(fimAnterior, inicio - fimAnterior);
            std::size_t i = 0;
            while (i < entre.size() && branco(entre[i])) ++i;
            std::size_t j = i;
            while (j < entre.size() && ((entre[j] >= 'A' && entre[j] <= 'Z') || entre[j] == '_' || (entre[j] >= '0' && entre[j] <= '9'))) ++j;
            std::size_t k = j;
            while (k < entre.size() && branco(entre[k])) ++k;
            junta = k == entre.size();
            entre = j > i ? std::string(" ") + kMacro + " " : std::string();
        }
        if (junta) r.back().texto += entre + texto;
        else r.push_back({linhaDe(inicio), std::move(texto)});
        fimAnterior = fim;
    };
    for (std::size_t i = 0; i < s.size();) {
        if (s.compare(i, 2, "//") == 0) {
            i = s.find('\n', i);
            if (i == std::string::npos) break;
        } else if (s.compare(i, 2, "/*") == 0) {
            i = s.find("*/", i + 2) + 2;
        } else if (s[i] == 'R' && i + 1 < s.size() && s[i + 1] == '"' && (i == 0 || !caractereNome(s[i - 1]) || s[i - 1] == '8')) {
            const std::size_t abre = s.find('(', i);
            const std::string fim = ")" + s.substr(i + 2, abre - i - 2) + "\"";
            const std::size_t f = s.find(fim, abre);
            juntar(i, f + fim.size(), s.substr(abre + 1, f - abre - 1));
            i = f + fim.size();
        } else if (s[i] == '\'' && !(i > 0 && caractereNome(s[i - 1]) && s[i - 1] >= '0' && s[i - 1] <= '9')) {
            std::size_t j = i + 1;
            while (j < s.size() && s[j] != '\'') j += s[j] == '\\' ? 2 : 1;
            i = j + 1;
        } else if (s[i] == '"') {
            std::string t;
            std::size_t j = i + 1;
            while (j < s.size() && s[j] != '"') {
                if (s[j] == '\\') {
                    t += s[j + 1] == 'n' ? '\n' : s[j + 1] == 't' ? '\t' : s[j + 1];
                    j += 2;
                } else {
                    t += s[j++];
                }
            }
            juntar(i, j + 1, std::move(t));
            i = j + 1;
        } else {
            ++i;
        }
    }
    return r;
}

// A text that reads as a statement or a part of one, not as a message or a name.
bool ehSql(const std::string& t) {
    static const QRegularExpression sql(
        QStringLiteral("\\bSELECT\\b[\\s\\S]*\\bFROM\\b|\\bUPDATE\\b[\\s\\S]*\\bSET\\b|\\bINSERT\\s+INTO\\b|\\bDELETE\\s+FROM\\b|"
                       "\\bWHERE\\b|\\bJOIN\\b|\\b(ORDER|GROUP)\\s+BY\\b|\\b(EXTRACT|CAST|COALESCE|IIF)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    return sql.match(QString::fromStdString(t)).hasMatch();
}

// The pieces that write a date operand for its column's type.
bool pecaDeData(const std::string& nome) {
    return nome == "data" || nome == "periodo" || nome == "entre" || nome == "ordem" || nome == "dias";
}

struct Token {
    std::string texto;  // a name upper case, or one character
    bool nome = false;
    bool emPecaDeData = false;
    bool parametro = false;  // ":NOME"
};

std::vector<Token> tokens(const std::string& t) {
    std::vector<Token> r;
    std::vector<std::string> marcadores;  // the pieces open where the token stands
    const auto emPeca = [&marcadores] {
        for (const std::string& m : marcadores)
            if (pecaDeData(m)) return true;
        return false;
    };
    for (std::size_t i = 0; i < t.size();) {
        const char c = t[i];
        if (branco(c)) {
            ++i;
        } else if (c == '\'') {
            const std::size_t f = t.find('\'', i + 1);
            r.push_back({"'", false, emPeca()});
            i = f == std::string::npos ? t.size() : f + 1;
        } else if (c == '-' && i + 1 < t.size() && t[i + 1] == '-') {
            const std::size_t f = t.find('\n', i);
            i = f == std::string::npos ? t.size() : f + 1;
        } else if (c == '{') {
            std::size_t j = i + 1;
            while (j < t.size() && letra(t[j])) ++j;
            marcadores.push_back(j < t.size() && t[j] == ':' ? t.substr(i + 1, j - i - 1) : std::string());
            r.push_back({"{", false, emPeca()});
            i = j < t.size() && t[j] == ':' ? j + 1 : i + 1;
        } else if (c == '}') {
            if (!marcadores.empty()) marcadores.pop_back();
            r.push_back({"}", false, emPeca()});
            ++i;
        } else if (letra(c) || c == '"') {
            std::size_t j = i;
            std::string nome;
            if (c == '"') {
                j = t.find('"', i + 1);
                if (j == std::string::npos) j = t.size();
                nome = t.substr(i + 1, j - i - 1);
                ++j;
            } else {
                while (j < t.size() && caractereNome(t[j])) ++j;
                nome = t.substr(i, j - i);
            }
            const bool parametro = !r.empty() && r.back().texto == ":";
            r.push_back({maiusculo(nome), true, emPeca(), parametro});
            i = j;
        } else {
            r.push_back({std::string(1, c), false, emPeca()});
            ++i;
        }
    }
    return r;
}

bool palavraChave(const std::string& p) {
    static const std::set<std::string> chaves = {"SELECT", "DISTINCT", "FROM", "WHERE", "AND", "OR", "NOT", "ON", "JOIN",
                                                 "LEFT", "INNER", "ORDER", "GROUP", "BY", "HAVING", "UNION", "AS", "IS",
                                                 "NULL", "CASE", "WHEN", "THEN", "ELSE", "END", "BETWEEN", "IN", "SET",
                                                 "VALUES", "INTO", "UPDATE", "WITH", "FIRST", "ALL", "ROWS", "DESC", "ASC"};
    return chaves.count(p) > 0;
}

// Where a date column stands in `t` outside a piece, other than as a column read as kept (an
// item of a SELECT list, with or without its alias and a name of its own), an output name, or a
// test of NULL: each place, with the text around it.
std::vector<std::string> datasForaDasPecas(const std::string& t, const std::set<std::string>& datas) {
    const std::vector<Token> w = tokens(t);
    std::vector<std::string> r;
    const auto em = [&w](std::size_t i) -> const std::string& {
        static const std::string nada;
        return i < w.size() ? w[i].texto : nada;
    };
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (!w[i].nome || w[i].parametro || w[i].emPecaDeData || !datas.count(w[i].texto)) continue;
        if (i > 0 && em(i - 1) == "." && i > 1 && !w[i - 2].nome) continue;  // "F(...).X" is not a column
        // The operand's first token: "A.COLUNA" starts at A.
        std::size_t inicio = i;
        if (i >= 2 && em(i - 1) == "." && w[i - 2].nome) inicio = i - 2;
        const std::string antes = inicio > 0 ? em(inicio - 1) : std::string();
        const std::string depois = em(i + 1);
        const std::string macro(1, kMacro);
        const bool fimDoItem = i + 1 >= w.size() || depois == "," || depois == "FROM" || depois == ")" || depois == macro;
        const bool itemComNome = w.size() > i + 1 && w[i + 1].nome && !palavraChave(depois) &&
                                 (i + 2 >= w.size() || em(i + 2) == "," || em(i + 2) == "FROM");
        const bool itemComAs = depois == "AS";
        // A column read as kept: the writer and the windows read its value by its type.
        if ((antes == "," || antes == "SELECT" || antes == "DISTINCT" || antes == macro) && (fimDoItem || itemComNome || itemComAs))
            continue;
        // An output name: after the expression it names.
        if (inicio == i && inicio > 0 && (antes == ")" || antes == "}" || antes == "'" || antes == "AS" ||
                                          (w[inicio - 1].nome && !palavraChave(antes))))
            if (fimDoItem) continue;
        // Whether it holds a value at all.
        if (depois == "IS" && (em(i + 2) == "NULL" || (em(i + 2) == "NOT" && em(i + 3) == "NULL"))) continue;
        std::string contexto;
        for (std::size_t k = inicio >= 6 ? inicio - 6 : 0; k < std::min(w.size(), i + 6); ++k) contexto += w[k].texto + " ";
        r.push_back(w[i].texto + ": " + contexto);
    }
    return r;
}

const std::set<std::string>& datas() {
    static const std::set<std::string> d = colunasDeData();
    return d;
}

}  // namespace

// The reading itself: a column in a piece, read as kept or named passes; computed with, compared,
// ordered or cast outside a piece, it is found.
TEST(DatasNasPecas, LeituraDosTextos) {
    const std::set<std::string> d = {"DTLAN", "DATAE", "DATA_EXT"};
    struct Caso {
        const char* texto;
        std::size_t achados;
    };
    const Caso casos[] = {
        {"SELECT A.DTLAN, B.DATAE DATA, X FROM T A", 0},
        {"SELECT DISTINCT DTLAN FROM T", 0},
        {"SELECT {data:A.DTLAN} DTLAN, COALESCE({data:A.DATAE},{data:A.DTLAN}) DATAE FROM T A", 0},
        {"SELECT X FROM T WHERE {periodo:A.DTLAN} BETWEEN :INI AND :FIM AND A.DATAE IS NOT NULL", 0},
        {"SELECT X FROM T WHERE {entre:A.DTLAN,:INI,:FIM} AND A.DATAE IS NOT NULL", 0},
        {"SELECT X FROM T WHERE X = :DTLAN ORDER BY {ordem:A.DATAE}", 0},
        {"SELECT X FROM T WHERE A.DTLAN = :DTLAN", 1},
        {"SELECT X FROM T WHERE A.DTLAN BETWEEN :INI AND :FIM", 1},
        {"SELECT EXTRACT(YEAR FROM DATA_EXT) FROM T", 1},
        {"SELECT X FROM T ORDER BY A.DATAE", 1},
        {"SELECT CAST(a.dtlan as date) FROM T a", 1},
        {"SELECT {codigo:A.DTLAN} FROM T A", 1},
        {"SELECT X FROM T WHERE (DTLAN < :INI) OR (DTLAN > :FIM)", 2},
    };
    for (const Caso& c : casos) EXPECT_EQ(datasForaDasPecas(c.texto, d).size(), c.achados) << c.texto;
    EXPECT_GT(datas().size(), 40u) << "o catálogo não deu as colunas de data do esquema";
    EXPECT_TRUE(datas().count("DATA_EXT"));
}

// Every SQL text of the program's source (windows, registers, checks, reports, loaders, the
// rules service and the runs) meets its date columns through the pieces.
TEST(DatasNasPecas, NenhumTextoDoProgramaLeDataForaDasPecas) {
    const QString raiz = QStringLiteral(ORVIK_SOURCE_DIR "/src");
    int arquivos = 0, textos = 0;
    std::vector<std::string> achados;
    QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        // The pieces themselves write the date operands.
        if (caminho.endsWith(QLatin1String("/db/pecassql.cpp")) || caminho.endsWith(QLatin1String("/db/pecassql.h"))) continue;
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        ++arquivos;
        for (const TextoSql& t : literais(f.readAll().toStdString())) {
            if (!ehSql(t.texto)) continue;
            ++textos;
            for (const std::string& a : datasForaDasPecas(t.texto, datas()))
                achados.push_back(QDir(raiz).relativeFilePath(caminho).toStdString() + ":" + std::to_string(t.linha) + ": " + a);
        }
    }
    EXPECT_GT(arquivos, 100);
    EXPECT_GT(textos, 300);
    std::string lista;
    for (const std::string& a : achados) lista += "\n  " + a;
    EXPECT_TRUE(achados.empty()) << "colunas de data fora das peças de SQL:" << lista;
}

// The runs' statements as they are put together (the parts several files share, the branches
// written once), each whole.
TEST(DatasNasPecas, NenhumaConsultaDasExecucoesLeDataForaDasPecas) {
    std::size_t consultas = 0;
    std::string lista;
    for (const OrdemExecucao* ordem : {&arquivosMensais(), &arquivosContratacao()})
        for (const DescritorArquivo* a : *ordem)
            for (const Secao& s : a->secoes) {
                if (s.tipo == Secao::Tipo::Reservada) continue;
                ++consultas;
                for (const std::string& achado : datasForaDasPecas(s.consulta.toStdString(), datas()))
                    lista += "\n  " + a->arquivo.toStdString() + ": " + achado;
            }
    EXPECT_GT(consultas, 80u);
    EXPECT_TRUE(lista.empty()) << "colunas de data fora das peças de SQL:" << lista;
}
