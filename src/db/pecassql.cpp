#include "db/pecassql.h"

#include <functional>
#include <stdexcept>
#include <set>
#include <vector>

#include "db/connection.h"
#include "db/query.h"

namespace db {

namespace {

using Argumentos = std::vector<std::string>;

std::string maiusculo(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

bool letra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool caractereNome(char c) { return letra(c) || (c >= '0' && c <= '9') || c == '$'; }
bool branco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Where the quote, identifier or comment that starts at i ends (the index after it); i itself
// when none starts there.
std::size_t fimDeTrechoLiteral(std::string_view s, std::size_t i) {
    const char c = s[i];
    if (c == '\'' || c == '"') {
        for (std::size_t j = i + 1; j < s.size(); ++j) {
            if (s[j] != c) continue;
            if (j + 1 < s.size() && s[j + 1] == c) {
                ++j;  // a doubled quote stays inside
                continue;
            }
            return j + 1;
        }
        throw std::logic_error("texto SQL com aspas sem fim: " + std::string(s.substr(i, 60)));
    }
    if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
        const std::size_t f = s.find('\n', i);
        return f == std::string_view::npos ? s.size() : f + 1;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
        const std::size_t f = s.find("*/", i + 2);
        if (f == std::string_view::npos) throw std::logic_error("texto SQL com comentário sem fim");
        return f + 2;
    }
    return i;
}

// ---- the aliases a statement gives its tables ------------------------------------------

using Apelidos = std::map<std::string, std::set<std::string>, std::less<>>;

// The words of the text outside quotes and comments, upper case; a quoted identifier as its name,
// anything else that is not blank as itself.
std::vector<std::string> palavras(std::string_view s) {
    std::vector<std::string> r;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t f = fimDeTrechoLiteral(s, i);
        if (f != i) {
            if (s[i] == '"') r.emplace_back(s.substr(i + 1, f - i - 2));
            else if (s[i] == '\'') r.emplace_back("'");
            i = f;
        } else if (letra(s[i])) {
            std::size_t j = i;
            while (j < s.size() && caractereNome(s[j])) ++j;
            r.push_back(maiusculo(s.substr(i, j - i)));
            i = j;
        } else if (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t') {
            ++i;
        } else {
            r.emplace_back(1, s[i++]);
        }
    }
    return r;
}

bool palavraReservada(const std::string& p) {
    static const std::set<std::string, std::less<>> reservadas = {
        "WHERE", "JOIN",  "LEFT",  "RIGHT", "INNER", "OUTER", "FULL",  "CROSS",   "ON",   "ORDER",
        "GROUP", "UNION", "WITH",  "PLAN",  "ROWS",  "HAVING", "NATURAL", "USING", "AS", "FOR", "SELECT"};
    return reservadas.count(p) > 0;
}

// Every "FROM|JOIN TABELA [AS] A": A (and the table's own name) stands for TABELA.
Apelidos apelidos(std::string_view texto) {
    const std::vector<std::string> w = palavras(texto);
    Apelidos r;
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        if (w[i] != "FROM" && w[i] != "JOIN") continue;
        const std::string& tabela = w[i + 1];
        if (!letra(tabela[0]) || palavraReservada(tabela)) continue;
        if (i + 2 < w.size() && w[i + 2] == "(") continue;  // a procedure's rows
        r[tabela].insert(tabela);
        std::size_t k = i + 2;
        if (k < w.size() && w[k] == "AS") ++k;
        if (k < w.size() && letra(w[k][0]) && !palavraReservada(w[k])) r[w[k]].insert(tabela);
    }
    return r;
}

// ---- date operands -------------------------------------------------------------------------

// A time of day after a date, as the program reads one.
constexpr const char* kHora = "(( +|T)([01]?[0-9]|2[0-3]):[0-5][0-9](:[0-5][0-9]([.,][0-9]{1,9})?)?)?";

std::string inteiro(const std::string& x) { return "CAST(" + x + " AS INTEGER)"; }
std::string textoDe(const std::string& n) { return "CAST(" + n + " AS VARCHAR(4))"; }

// The date of the day, month and year texts (digits only, checked by shape), or `falha` when they
// name no day: the month, the day in that month, a year of three or four digits not zero. A year
// of one or two digits falls where the program puts it (the fifty years around today), which is
// where the engine puts it too.
std::string dataDasPartes(const std::string& d, const std::string& m, const std::string& a, const std::string& falha) {
    const std::string dia = inteiro(d), mes = inteiro(m);
    const std::string ultimoDia = "CASE " + mes + " WHEN 2 THEN EXTRACT(DAY FROM CAST('1.3.'||" + a +
                                  " AS DATE)-1) WHEN 4 THEN 30 WHEN 6 THEN 30 WHEN 9 THEN 30 WHEN 11 THEN 30 ELSE 31 END";
    return "CASE WHEN " + mes + " NOT BETWEEN 1 AND 12 OR " + dia + " < 1 OR (CHAR_LENGTH(" + a + ") > 2 AND " +
           inteiro(a) + " = 0) THEN " + falha + " WHEN " + dia + " > " + ultimoDia + " THEN " + falha + " ELSE CAST(" +
           textoDe(dia) + "||'.'||" + textoDe(mes) + "||'.'||" + a + " AS DATE) END";
}

// The text column x read as the program reads a date text; NULL for NULL or blanks.
std::string dataDeTexto(const std::string& x, const std::string& falha) {
    const std::string t = "TRIM(" + x + ")";
    const std::string iso = std::string("[0-9]{4}[-][0-9]{2}[-][0-9]{2}") + kHora;
    const auto diaPrimeiro = [](char sep) {
        const std::string s = sep == '.' ? "." : "/";
        return "[0-9]{1,4}" + s + "[0-9]{1,4}" + s + "[0-9]{1,4}" + kHora;
    };
    const auto parte = [&](const char* padrao) {
        return "SUBSTRING(" + t + " SIMILAR '" + padrao + "(( +|T)%)?' ESCAPE '#')";
    };
    return "CASE WHEN " + t + " IS NULL OR " + t + " = '' THEN NULL WHEN " + t + " SIMILAR TO '" + iso + "' THEN " +
           dataDasPartes("SUBSTRING(" + t + " FROM 9 FOR 2)", "SUBSTRING(" + t + " FROM 6 FOR 2)", "LEFT(" + t + ",4)",
                         falha) +
           " WHEN " + t + " SIMILAR TO '" + diaPrimeiro('/') + "' OR " + t + " SIMILAR TO '" + diaPrimeiro('.') +
           "' THEN " +
           dataDasPartes(parte("#\"[0-9]+#\"[./][0-9]+[./][0-9]+"), parte("[0-9]+[./]#\"[0-9]+#\"[./][0-9]+"),
                         parte("[0-9]+[./][0-9]+[./]#\"[0-9]+#\""), falha) +
           " ELSE " + falha + " END";
}

std::string cast(const std::string& x) { return "CAST(" + x + " AS DATE)"; }

std::string literalData(const QDate& d) {
    return "DATE '" + d.toString(QStringLiteral("yyyy-MM-dd")).toStdString() + "'";
}

struct Contexto {
    const TiposColunas* tipos = nullptr;
    Apelidos apelidos;
};

// The column an operand names ("C.DTASSI", "DATA"), as TABELA.COLUNA candidates of the statement.
struct Operando {
    TipoColuna tipo = TipoColuna::Desconhecido;
    std::string coluna;  // "TABELA.COLUNA" where one table gives it
    std::string nomeTipo;
};

Operando operando(const std::string& x, const Contexto& ctx) {
    if (!ctx.tipos) return {};
    const std::vector<std::string> w = palavras(x);
    std::string alias, coluna;
    if (w.size() == 3 && w[1] == "." && letra(w[0][0]) && letra(w[2][0])) {
        alias = w[0];
        coluna = w[2];
    } else if (w.size() == 1 && letra(w[0][0])) {
        coluna = w[0];
    } else {
        return {};
    }
    std::set<std::string> tabelas;
    if (!alias.empty()) {
        const auto i = ctx.apelidos.find(alias);
        if (i == ctx.apelidos.end()) return {};
        tabelas = i->second;
    } else {
        for (const auto& [a, ts] : ctx.apelidos) tabelas.insert(ts.begin(), ts.end());
    }
    Operando r;
    bool primeiro = true;
    for (const std::string& t : tabelas) {
        const TipoColuna tipo = ctx.tipos->tipo(t, coluna);
        if (tipo == TipoColuna::Desconhecido) continue;
        const Operando este{tipo, t + "." + coluna, ctx.tipos->nomeTipo(t, coluna)};
        if (primeiro) r = este;
        else if (r.tipo != tipo && r.tipo != TipoColuna::Outro)
            // Tables of one alias keep the column in different types: a type beyond a date wins, then
            // the reading of a text, which takes a DATE's and a TIMESTAMP's text too; a DATE beside a
            // TIMESTAMP is cast.
            r = tipo == TipoColuna::Outro                                   ? este
                : tipo == TipoColuna::Texto || r.tipo == TipoColuna::Texto ? Operando{TipoColuna::Texto, r.coluna, {}}
                                                                          : Operando{TipoColuna::Timestamp, r.coluna, {}};
        primeiro = false;
    }
    return r;
}

std::string data(const std::string& x, const Contexto& ctx) {
    const Operando o = operando(x, ctx);
    switch (o.tipo) {
    case TipoColuna::Texto: return dataDeTexto(x, literalData(dataIlegivel()));
    case TipoColuna::Outro: throw ColunaDeTipoInesperado(o.coluna, o.nomeTipo);
    default: return cast(x);
    }
}

std::string periodo(const std::string& x, const Contexto& ctx) {
    const Operando o = operando(x, ctx);
    switch (o.tipo) {
    case TipoColuna::Texto:
        return dataDeTexto(x, "CAST('" + std::string(kMarcaDataIlegivel) + o.coluna + ": '||TRIM(" + x + ") AS DATE)");
    case TipoColuna::Outro: throw ColunaDeTipoInesperado(o.coluna, o.nomeTipo);
    default: return x;
    }
}

// A date column where rows are put in order: the column itself when it is a DATE or a TIMESTAMP
// (its index and its time of day serve), a text read as a date, so that "02/04" does not come
// before "15/03".
std::string ordem(const std::string& x, const Contexto& ctx) {
    const Operando o = operando(x, ctx);
    return o.tipo == TipoColuna::Texto ? dataDeTexto(x, literalData(dataIlegivel())) : x;
}

// ---- the other pieces ----------------------------------------------------------------------

std::string codigo(const std::string& x) { return "TRIM(TRAILING FROM " + x + ")"; }

std::string lote(const Argumentos& a) {
    const std::string chave = "COALESCE(RIGHT(" + codigo(a[0] + ".LOTELIC") + ",5),'00001')";
    return "IIF(" + chave + " SIMILAR TO '[0-9]{1,5}', CAST(" + chave + " AS INTEGER), NULL)";
}

std::string anoTermo(const Argumentos& a) {
    const std::string fim = "RIGHT(" + codigo(a[0] + ".TERMO") + ",2)";
    return "IIF(" + fim + " SIMILAR TO '[0-9]{2}', CAST(" + fim + " AS INTEGER)+2000, 0)";
}

std::string orgao(const std::string& x) { return codigo(x + ".PODER") + "||" + codigo(x + ".ORGAO"); }

std::string fracao(const std::string& x) { return "IIF(" + x + " <> FLOOR(" + x + "), " + x + ", NULL)"; }

bool nomeDeColuna(const std::string& n) {
    if (n.empty() || !letra(n[0])) return false;
    for (char c : n)
        if (!caractereNome(c)) return false;
    return true;
}

struct Peca {
    std::string_view nome;
    std::size_t argumentos;
    std::function<std::string(const Argumentos&, const Contexto&)> texto;
};

const std::vector<Peca>& pecas() {
    static const std::vector<Peca> p = {
        {"data", 1, [](const Argumentos& a, const Contexto& c) { return data(a[0], c); }},
        {"periodo", 1, [](const Argumentos& a, const Contexto& c) { return periodo(a[0], c); }},
        {"ordem", 1, [](const Argumentos& a, const Contexto& c) { return ordem(a[0], c); }},
        {"dias", 2, [](const Argumentos& a, const Contexto& c) { return data(a[0], c) + "-" + data(a[1], c); }},
        {"codigo", 1, [](const Argumentos& a, const Contexto&) { return codigo(a[0]); }},
        {"maiusculas", 1,
         [](const Argumentos& a, const Contexto&) {
             return "UPPER(CAST(" + a[0] + " AS VARCHAR(1000) CHARACTER SET WIN1252))";
         }},
        {"lote", 1, [](const Argumentos& a, const Contexto&) { return lote(a); }},
        {"anoTermo", 1, [](const Argumentos& a, const Contexto&) { return anoTermo(a); }},
        {"orgao", 1, [](const Argumentos& a, const Contexto&) { return orgao(a[0]) + "||'00'"; }},
        {"unidade", 1, [](const Argumentos& a, const Contexto&) { return orgao(a[0]) + "||" + codigo(a[0] + ".UNIDADE"); }},
        {"publicacaoDoEdital", 2,
         [](const Argumentos& a, const Contexto&) {
             return "FROM PUBLICLIC " + a[0] + " WHERE " + a[0] + ".NUMLIC = " + a[1] + ".NUMLIC AND " + a[0] +
                    ".EDITAL = 'S' ORDER BY {ordem:" + a[0] + ".DTPUB} NULLS LAST, " + a[0] + ".TIPOPUBL, " + a[0] + ".NOMPUBL";
         }},
        {"fracao", 1, [](const Argumentos& a, const Contexto&) { return fracao(a[0]); }},
        {"veiculo", 2,
         [](const Argumentos& a, const Contexto&) {
             const std::string &x = a[0], &nome = a[1];
             if (!nomeDeColuna(nome)) throw std::logic_error("marcador SQL {veiculo:} sem nome de coluna: " + nome);
             return "CASE WHEN " + x + " IN (1,5,7,9) THEN '01' WHEN " + x + " IN (2,4) THEN '02' WHEN " + x +
                    " IN (3,6) THEN '03' WHEN " + x + " IN (8) THEN '05' ELSE '06' END " + nome + ", " + fracao(x) + " " +
                    nome + "FRACAO";
         }},
        {"prazo", 3,
         [](const Argumentos& a, const Contexto&) {
             return "IIF(" + a[0] + ".PRAZOEXTP='D',COALESCE(" + a[0] + ".PRAZOEX," + a[1] + "),COALESCE(" + a[0] +
                    ".PRAZOEX," + a[2] + ")*30)";
         }},
    };
    return p;
}

const Peca& pecaChamada(std::string_view nome, std::string_view marcador) {
    for (const Peca& p : pecas())
        if (p.nome == nome) return p;
    throw std::logic_error("marcador SQL desconhecido: " + std::string(marcador));
}

std::string expandir(std::string_view s, const Contexto& ctx);

// The marker that starts at s[i] ('{'): its text replaced by the piece's; `i` moves past it.
std::string marcador(std::string_view s, std::size_t& i, const Contexto& ctx) {
    const std::size_t inicio = i;
    std::size_t j = i + 1;
    while (j < s.size() && letra(s[j])) ++j;
    const std::string_view nome = s.substr(i + 1, j - i - 1);
    if (nome.empty() || j >= s.size() || s[j] != ':')
        throw std::logic_error("marcador SQL sem nome: " + std::string(s.substr(i, 40)));
    Argumentos brutos;
    std::size_t inicioArg = j + 1;
    int chaves = 0, parenteses = 0;
    for (std::size_t k = j + 1;; ) {
        if (k >= s.size()) throw std::logic_error("marcador SQL sem fim: " + std::string(s.substr(inicio, 40)));
        if (const std::size_t f = fimDeTrechoLiteral(s, k); f != k) {
            // A line comment would run over the text the piece puts after its argument.
            if (s[k] == '-')
                throw std::logic_error("marcador SQL com comentário \"--\" no argumento: " + std::string(s.substr(inicio, 60)));
            k = f;
            continue;
        }
        const char c = s[k];
        const bool aninhado = chaves > 0;
        if (c == '{') ++chaves;
        else if (c == '(') ++parenteses;
        else if (c == ')') --parenteses;
        else if (c == '}' && aninhado) --chaves;
        if ((c == ',' || c == '}') && !aninhado && parenteses == 0) {
            std::string_view a = s.substr(inicioArg, k - inicioArg);
            while (!a.empty() && branco(a.front())) a.remove_prefix(1);
            while (!a.empty() && branco(a.back())) a.remove_suffix(1);
            brutos.emplace_back(a);
            inicioArg = k + 1;
            if (c == '}') {
                i = k + 1;
                break;
            }
        }
        if (parenteses < 0) throw std::logic_error("marcador SQL com parênteses errados: " + std::string(s.substr(inicio, 60)));
        ++k;
    }
    const std::string_view texto = s.substr(inicio, i - inicio);
    const Peca& p = pecaChamada(nome, texto);
    if (brutos.size() != p.argumentos)
        throw std::logic_error("marcador SQL com argumentos errados: " + std::string(texto));
    Argumentos a;
    for (const std::string& b : brutos) {
        if (b.empty()) throw std::logic_error("marcador SQL com argumento vazio: " + std::string(texto));
        a.push_back(expandir(b, ctx));
    }
    // A piece may name another ("{ordem:X}" in the notice publications).
    return expandir(p.texto(a, ctx), ctx);
}

std::string expandir(std::string_view s, const Contexto& ctx) {
    std::string r;
    r.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (const std::size_t f = fimDeTrechoLiteral(s, i); f != i) {
            r.append(s.substr(i, f - i));
            i = f;
        } else if (s[i] == '{') {
            r += marcador(s, i, ctx);
        } else if (s[i] == '}') {
            throw std::logic_error("texto SQL com chave sem marcador: " + std::string(s.substr(i, 40)));
        } else if (s[i] == '@') {
            // A textual macro ("@nome@") is put in before the pieces; the engine has no "@".
            throw std::logic_error("texto SQL com macro de texto não expandida: " + std::string(s.substr(i, 40)));
        } else {
            r += s[i++];
        }
    }
    return r;
}

std::string nomeDoTipo(int tipo, int subtipo, int escala, int tamanho) {
    switch (tipo) {
    case 7: return escala < 0 ? "NUMERIC" : "SMALLINT";
    case 8: return escala < 0 ? "NUMERIC" : "INTEGER";
    case 16: return escala < 0 ? "NUMERIC" : "BIGINT";
    case 10: return "FLOAT";
    case 27: return escala < 0 ? "NUMERIC" : "DOUBLE PRECISION";
    case 12: return "DATE";
    case 13: return "TIME";
    case 35: return "TIMESTAMP";
    case 14: return "CHAR(" + std::to_string(tamanho) + ")";
    case 37: return "VARCHAR(" + std::to_string(tamanho) + ")";
    case 23: return "BOOLEAN";
    case 261: return subtipo == 1 ? "BLOB SUB_TYPE TEXT" : "BLOB";
    default: return "tipo " + std::to_string(tipo);
    }
}

}  // namespace

TiposColunas TiposColunas::doBanco(Connection& c) {
    TiposColunas r;
    Query q(c,
            "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
            "COALESCE(F.RDB$FIELD_SUB_TYPE, 0), COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(F.RDB$CHARACTER_LENGTH, 0) "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE");
    for (q.open(); !q.eof(); q.next()) {
        const int tipo = static_cast<int>(q.value(2).toInt()), subtipo = static_cast<int>(q.value(3).toInt());
        const TipoColuna t = tipo == 12                                         ? TipoColuna::Data
                             : tipo == 35                                       ? TipoColuna::Timestamp
                             : tipo == 14 || tipo == 37 || (tipo == 261 && subtipo == 1) ? TipoColuna::Texto
                                                                                : TipoColuna::Outro;
        r.definir(q.value(0).toString(), q.value(1).toString(), t,
                  nomeDoTipo(tipo, subtipo, static_cast<int>(q.value(4).toInt()), static_cast<int>(q.value(5).toInt())));
    }
    return r;
}

void TiposColunas::definir(std::string_view tabela, std::string_view coluna, TipoColuna tipo, std::string nomeTipo) {
    tipos_[maiusculo(tabela) + "." + maiusculo(coluna)] = {tipo, std::move(nomeTipo)};
}

TipoColuna TiposColunas::tipo(std::string_view tabela, std::string_view coluna) const {
    const auto i = tipos_.find(maiusculo(tabela) + "." + maiusculo(coluna));
    return i == tipos_.end() ? TipoColuna::Desconhecido : i->second.tipo;
}

std::string TiposColunas::nomeTipo(std::string_view tabela, std::string_view coluna) const {
    const auto i = tipos_.find(maiusculo(tabela) + "." + maiusculo(coluna));
    return i == tipos_.end() ? std::string() : i->second.nome;
}

std::string pecasSql(std::string_view texto, const TiposColunas* tipos) {
    Contexto ctx;
    const std::string semTipos = expandir(texto, ctx);
    if (!tipos) return semTipos;
    // The aliases of the whole statement, those that pieces bring in included.
    ctx.tipos = tipos;
    ctx.apelidos = apelidos(semTipos);
    return expandir(texto, ctx);
}

QString pecasSql(const QString& texto, const TiposColunas* tipos) {
    return QString::fromStdString(pecasSql(texto.toStdString(), tipos));
}

std::string pecasSql(std::string_view texto, Connection& conexao) { return pecasSql(texto, &conexao.tiposColunas()); }

QString pecasSql(const QString& texto, Connection& conexao) { return pecasSql(texto, &conexao.tiposColunas()); }

}  // namespace db
