#include "db/pecassql.h"

#include <QDate>
#include <algorithm>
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

// A time of day after a date, as the program reads one (db::lerDataTexto).
constexpr const char* kHora = "([01]?[0-9]|2[0-3]):[0-5][0-9](:[0-5][0-9]([.,][0-9]{1,9})?)?";

std::string inteiro(const std::string& x) { return "CAST(" + x + " AS INTEGER)"; }

// The date of the day, month and year texts (digits only, checked by shape), or `falha` when they
// name no day: the month, the day in that month, a year of three or four digits not zero. A year
// of one or two digits (unless `quatro` says it has four) falls in the fifty years around today,
// as the program puts it. The day is counted from the first of the calendar rather than parsed,
// so that the engine's own reading of a date text plays no part.
std::string dataDasPartes(const std::string& d, const std::string& m, const std::string& a, const std::string& falha,
                          bool quatro) {
    const std::string dia = inteiro(d), mes = inteiro(m), n = inteiro(a);
    std::string ano = n;
    if (!quatro) {
        const int base = QDate::currentDate().year() - 50;
        ano = "IIF(CHAR_LENGTH(" + a + ") > 2, " + n + ", " + n + " + " + std::to_string(base / 100 * 100) + " + IIF(" +
              n + " < " + std::to_string(base % 100) + ", 100, 0))";
    }
    const std::string r = "DATEADD(DAY, " + dia + " - 1, DATEADD(MONTH, " + mes + " - 1, DATEADD(YEAR, " + ano +
                          " - 1, DATE '0001-01-01')))";
    return "CASE WHEN " + mes + " NOT BETWEEN 1 AND 12 OR " + dia + " NOT BETWEEN 1 AND 31 OR " + ano +
           " = 0 THEN " + falha + " WHEN EXTRACT(DAY FROM " + r + ") <> " + dia + " THEN " + falha + " ELSE " + r + " END";
}

// The usual forms of a date text: "15/03/2022" and "15.03.2022" (fixed places, a year of four
// digits) and "2022-03-15", each with a time after it or none, blanks on the right. The valid days
// of the first ten characters are one pattern, what follows them another, so that neither has to
// try the many days against the many times.
struct FormasFixas {
    std::string diasDiaPrimeiro, diasIso, depois;
};

const FormasFixas& formasFixas() {
    static const FormasFixas f = [] {
        const std::string ano = "([0-9]{3}[1-9]|[0-9]{2}[1-9]0|[0-9][1-9]00|[1-9]000)";
        const std::string bissexto = "([0-9]{2}(0[48]|[2468][048]|[13579][26])|(0[48]|[2468][048]|[13579][26])00)";
        const auto diaMes = [&](const std::string& s) {
            return "((0[1-9]|1[0-9]|2[0-8])" + s + "(0[1-9]|1[0-2])|(29|30)" + s + "(0[13-9]|1[0-2])|31" + s +
                   "(0[13578]|1[02]))" + s + ano + "|29" + s + "02" + s + bissexto;
        };
        return FormasFixas{
            diaMes("/") + "|" + diaMes("."),
            ano + "[-]((0[1-9]|1[0-2])[-](0[1-9]|1[0-9]|2[0-8])|(0[13-9]|1[0-2])[-](29|30)|(0[13578]|1[02])[-]31)|" +
                bissexto + "[-]02[-]29",
            std::string("(( +|T)") + kHora + ")? *"};
    }();
    return f;
}

// The text x read as the program reads a date text (db::lerDataTexto), or `falha`; NULL for NULL
// or blanks. The patterns see the text byte by byte, so that no collation makes "t" a "T" or a
// full-width digit a digit: a column of a binary collation as it is, any other taken as the bytes
// of character set NONE (`bytes` the most it takes). A text of the usual forms, with nothing
// before it, is read after two patterns from its first ten characters, as "DD.MM.YYYY" or
// "YYYY-MM-DD", which the engine reads one way only; any other text goes through the whole
// reading, in a subquery that takes its parts once. The statement is compiled every run, so
// the reading is kept to few terms.
std::string dataDeTexto(const std::string& x, int bytes, bool binario, const std::string& falha) {
    const std::string u = "CAST(" + x + " AS VARCHAR(" + std::to_string(bytes) + ") CHARACTER SET NONE)";
    const std::string b = binario ? x : u;
    // Blanks as the program's reader takes them: the characters from 1 to the space.
    const std::string branco = "[\x01- ]";
    const std::string depois = "((" + branco + "+|T)" + kHora + ")?" + branco + "*";
    const std::string t = "ORVIK_DT0.TEXTO", k = "ORVIK_DT.";
    const auto parte = [&](const std::string& padrao) {
        return "SUBSTRING(" + t + " SIMILAR '" + branco + "*" + padrao + "' ESCAPE '#')";
    };
    const std::string inteira =
        "(SELECT CASE " + k + "FORMA WHEN 0 THEN NULL WHEN 1 THEN " +
        dataDasPartes(k + "D", k + "M", k + "A", falha, false) + " ELSE " + falha +
        " END FROM (SELECT CASE WHEN " + t + " SIMILAR TO '" + branco + "*([0-9]{4}[-][0-9]{2}[-][0-9]{2}|[0-9]{1,4}/[0-9]{1,4}/[0-9]{1,4}|[0-9]{1,4}.[0-9]{1,4}.[0-9]{1,4})" +
        depois + "' THEN 1 WHEN " + t + " SIMILAR TO '" + branco + "*' THEN 0 END FORMA, COALESCE(" +
        parte("[0-9]{4}[-][0-9]{2}[-]#\"[0-9]{2}#\"%") + ", " + parte("#\"[0-9]+#\"[./]%") + ") D, COALESCE(" +
        parte("[0-9]{4}[-]#\"[0-9]{2}#\"[-]%") + ", " + parte("[0-9]+[./]#\"[0-9]+#\"[./]%") + ") M, COALESCE(" +
        parte("#\"[0-9]{4}#\"[-]%") + ", " + parte("[0-9]+[./][0-9]+[./]#\"[0-9]+#\"((" + branco + "+|T)%)?") + ") A FROM (SELECT " + u +
        " TEXTO FROM RDB$DATABASE) ORVIK_DT0) ORVIK_DT)";
    const FormasFixas& f = formasFixas();
    const std::string dez = "LEFT(" + b + ", 10)";
    const std::string resto = "(CHAR_LENGTH(" + b + ") = 10 OR SUBSTRING(" + b + " FROM 11) SIMILAR TO '" + f.depois + "')";
    return "CASE WHEN " + x + " IS NULL THEN NULL WHEN " + dez + " SIMILAR TO '" + f.diasDiaPrimeiro + "' AND " + resto +
           " THEN CAST(REPLACE(" + dez + ", '/', '.') AS DATE) WHEN " + dez + " SIMILAR TO '" + f.diasIso + "' AND " +
           resto + " THEN CAST(" + dez + " AS DATE) ELSE " + inteira + " END";
}

std::string cast(const std::string& x) { return "CAST(" + x + " AS DATE)"; }

// The companion columns' type, the same in every select of a UNION: the text's bytes as the
// column keeps them, which no character set of the connection refuses.
constexpr const char* kTipoIlegivel = "VARCHAR(1000) CHARACTER SET OCTETS";

// The column an operand names ("C.DTASSI", "DATA", or one of them without its blanks on the right,
// "{codigo:C.DTASSI}"), as the statement's tables give it.
struct Operando {
    TipoColuna tipo = TipoColuna::Desconhecido;
    std::string coluna;  // "TABELA.COLUNA"; for a text, every table of the alias that keeps it as one
    std::string nomeTipo;
    int bytes = 0;       // for a text: the most bytes the column takes
    bool binario = true; // for a text: every table keeps it in a binary collation
    bool soTexto = true; // for a text: no table of the alias keeps it as a DATE or a TIMESTAMP
};

// A date operand of a text column read outside the period, for the files' writer: where it stands
// (which only the statement written whole tells, the pieces' own selects included) decides what a
// text that holds no date does there, so the piece leaves a mark "<kAbreLeitura>n<kFechaLeitura>".
struct LeituraDeTexto {
    std::string x;
    Operando o;
    bool curta = false;  // the column keeps the strict form in this run (leituraCurta)
};
constexpr char kAbreLeitura = '\x1e', kFechaLeitura = '\x1f';

struct Contexto {
    const TiposColunas* tipos = nullptr;
    Apelidos apelidos;
    std::vector<LeituraDeTexto>* leituras = nullptr;  // for the files' writer
    const PeriodoDaInstrucao* periodo = nullptr;
};

Operando operando(const std::string& x, const Contexto& ctx) {
    if (!ctx.tipos) return {};
    std::vector<std::string> w = palavras(x);
    if (w.size() > 5 && w[0] == "TRIM" && w[1] == "(" && w[2] == "TRAILING" && w[3] == "FROM" && w.back() == ")")
        w = std::vector<std::string>(w.begin() + 4, w.end() - 1);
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
    // Tables of one alias (the branches of a union) may keep the column in different types: a type
    // beyond a date wins, then the reading of a text, which takes a DATE's and a TIMESTAMP's text
    // too, naming only the tables that keep it as a text; a DATE beside a TIMESTAMP is cast.
    Operando r, texto;
    for (const std::string& t : tabelas) {
        const TipoColuna tipo = ctx.tipos->tipo(t, coluna);
        if (tipo == TipoColuna::Desconhecido) continue;
        const std::string nome = t + "." + coluna;
        if (tipo == TipoColuna::Outro) return {tipo, nome, ctx.tipos->nomeTipo(t, coluna)};
        if (tipo == TipoColuna::Texto) {
            texto.tipo = tipo;
            texto.coluna += (texto.coluna.empty() ? "" : " ou ") + nome;
            texto.bytes = std::max(texto.bytes, ctx.tipos->bytes(t, coluna));
            texto.binario = texto.binario && ctx.tipos->binario(t, coluna);
        } else if (r.tipo == TipoColuna::Desconhecido) {
            r = {tipo, nome, {}};
        } else if (r.tipo != tipo) {
            r.tipo = TipoColuna::Timestamp;
        }
    }
    texto.soTexto = r.tipo == TipoColuna::Desconhecido;
    return texto.tipo == TipoColuna::Texto ? texto : r;
}

// How strictly, in this run, every table that keeps the operand as a text keeps its texts
// (DatasCanonicas::estrita), the least of them; none where a table keeps it as a DATE or a
// TIMESTAMP, whose text the short reading would not read; outside a run, none.
FormaEstrita estrita(const Operando& o, const Contexto& ctx) {
    if (o.tipo != TipoColuna::Texto || !o.soTexto || !ctx.periodo || !ctx.periodo->canonicas) return FormaEstrita::Nenhuma;
    FormaEstrita r = FormaEstrita::Dias;
    const std::string ou = " ou ";
    for (std::size_t i = 0; i < o.coluna.size();) {
        std::size_t f = o.coluna.find(ou, i);
        if (f == std::string::npos) f = o.coluna.size();
        const std::string nome = o.coluna.substr(i, f - i);
        const std::size_t ponto = nome.find('.');
        if (ponto == std::string::npos) return FormaEstrita::Nenhuma;
        r = std::min(r, ctx.periodo->canonicas->estrita(nome.substr(0, ponto), nome.substr(ponto + 1)));
        i = f == o.coluna.size() ? f : f + ou.size();
    }
    return r;
}

// A part of the text x, by the places of its characters, the same as its bytes in a text of the
// strict form.
std::string parteDe(const std::string& x, int de, int n) {
    return "SUBSTRING(" + x + " FROM " + std::to_string(de) + " FOR " + std::to_string(n) + ")";
}

// The first of the month of a text of the strict form, plus its day less one: in that month only
// when the month has that day.
std::string diaContado(const std::string& x) {
    return "DATEADD(" + inteiro(parteDe(x, 1, 2)) + " - 1 DAY TO CAST(" + parteDe(x, 7, 4) + " || '-' || " +
           parteDe(x, 4, 2) + " || '-01' AS DATE))";
}

// The date of a text of the strict form ("dd/mm/yyyy", maybe a time and blanks after it): that of
// its first ten characters; NULL for NULL or blanks. Up to the 28th every month has the day, and
// the engine reads "dd.mm.yyyy" one way only; from the 29th it is counted from the first of the
// month, so that a day the month has not ("31/04/2022") gives `falha` rather than the engine's
// error.
std::string leituraCurta(const std::string& x, const std::string& falha) {
    const std::string d = diaContado(x);
    return "CASE WHEN " + parteDe(x, 3, 1) + " = '/' THEN IIF(" + parteDe(x, 1, 2) + " < '29', CAST(REPLACE(LEFT(" + x +
           ", 10), '/', '.') AS DATE), IIF(EXTRACT(MONTH FROM " + d + ") = " + inteiro(parteDe(x, 4, 2)) + ", " + d +
           ", " + falha + ")) END";
}

// Whether a text of the strict form holds no date: its day is not in its month.
std::string curtaIlegivel(const std::string& x) {
    return parteDe(x, 3, 1) + " = '/' AND " + parteDe(x, 1, 2) + " >= '29' AND EXTRACT(MONTH FROM " + diaContado(x) +
           ") <> " + inteiro(parteDe(x, 4, 2));
}

// The reading of a text operand: the short one where the column keeps the strict form.
std::string leituraDeTexto(const std::string& x, const Operando& o, bool curta, const std::string& falha) {
    return curta ? leituraCurta(x, falha) : dataDeTexto(x, o.bytes, o.binario, falha);
}

// A text that holds no date stops the statement with the engine's conversion error, which names
// the column and the text ("<marca>TABELA.COLUNA: <texto>"). The engine takes at most 102 bytes
// there (more is a truncation error, which names nothing): a longer text is cut, "..." after it,
// by characters when each is a byte, else to what four bytes a character leave room for.
std::string paraNaIlegivel(const std::string& x, const Operando& o) {
    constexpr int kMaximo = 102, kCorte = kMaximo - 3;
    const std::string prefixo = std::string(kMarcaDataIlegivel) + o.coluna + ": ";
    const std::string s = "('" + prefixo + "'||TRIM(" + x + "))";
    const int p = static_cast<int>(prefixo.size());
    const std::string cabe = "OCTET_LENGTH(" + s + ") <= " + std::to_string(kMaximo);
    const std::string corte = "IIF(OCTET_LENGTH(" + s + ") = CHAR_LENGTH(" + s + "), " + std::to_string(kCorte) + ", " +
                              std::to_string(std::min(kCorte, p + std::max(0, kCorte - p) / 4)) + ")";
    return "CAST(IIF(" + cabe + ", " + s + ", LEFT(" + s + ", " + corte + ")||'...') AS DATE)";
}

// A date operand of a text column outside the period: the statement stops naming the column and
// the text, never a day the engine could hold; for the files' writer, a mark that the statement's
// structure resolves (comIlegiveis).
std::string dataDeColunaTexto(const std::string& x, const Operando& o, const Contexto& ctx) {
    const FormaEstrita forma = estrita(o, ctx);
    // Every text a date: no row has an error to tell.
    if (!ctx.leituras || forma >= FormaEstrita::Datas)
        return leituraDeTexto(x, o, forma != FormaEstrita::Nenhuma, paraNaIlegivel(x, o));
    ctx.leituras->push_back({x, o, forma != FormaEstrita::Nenhuma});
    return kAbreLeitura + std::to_string(ctx.leituras->size() - 1) + kFechaLeitura;
}

std::string data(const std::string& x, const Contexto& ctx) {
    const Operando o = operando(x, ctx);
    switch (o.tipo) {
    case TipoColuna::Texto: return dataDeColunaTexto(x, o, ctx);
    case TipoColuna::Outro: throw ColunaDeTipoInesperado(o.coluna, o.nomeTipo);
    default: return cast(x);
    }
}

std::string periodo(const std::string& x, const Contexto& ctx) {
    const Operando o = operando(x, ctx);
    switch (o.tipo) {
    case TipoColuna::Texto: return leituraDeTexto(x, o, estrita(o, ctx) != FormaEstrita::Nenhuma, paraNaIlegivel(x, o));
    case TipoColuna::Outro: throw ColunaDeTipoInesperado(o.coluna, o.nomeTipo);
    default: return x;
    }
}

// For a text column whose every text is "dd/mm/yyyy..." (DatasCanonicas), a superset of the rows
// of the days from `ini` to `fim` that the column's index can serve: per day of the month, the
// texts from that day of the first month to that day of the last, compared byte by byte (a
// binary collation). The bounds are literals, which the engine does not compute again for each
// row. The lower one leaves the year's last digit out, so that no byte after the year (a tab
// sorts before the blanks a comparison may pad with) puts a text of that day below it. "" where
// the ranges cannot serve: then the exact reading alone, which reads every row. Where every text
// is a date of the strict form (FormaEstrita::Datas) and the period has at most 31 days, the
// texts that start with each of its days instead, the whole condition (`semLeitura`).
std::string faixasDoPeriodo(const std::string& x, const Operando& o, const std::string& ini, const std::string& fim,
                            const Contexto& ctx, bool& semLeitura) {
    const PeriodoDaInstrucao* p = ctx.periodo;
    if (!p || !p->canonicas || !o.binario || o.coluna.find(' ') != std::string::npos) return {};
    const auto dia = [&](const std::string& marca) -> QDate {
        if (marca.size() < 2 || marca[0] != ':') return {};
        const auto i = p->dias.find(maiusculo(std::string_view(marca).substr(1)));
        return i == p->dias.end() ? QDate() : i->second;
    };
    const QDate i = dia(ini), f = dia(fim);
    if (!i.isValid() || !f.isValid() || std::min(i.year(), f.year()) < 1 || std::max(i.year(), f.year()) > 9999) return {};
    // The column itself, where its index serves (not a text without its blanks on the right), of
    // one table (operando): where an alias stands for the branches of a union, another branch may
    // keep it as a DATE, which the engine would compare with the ranges read as dates.
    const std::vector<std::string> w = palavras(x);
    if (!(w.size() == 3 && w[1] == ".") && w.size() != 1) return {};
    if (!o.soTexto) return {};
    const auto dois = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')).toStdString(); };
    const auto quatro = [](int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')).toStdString(); };
    // Every text a date of the strict form, whose first ten characters are its day: the texts of
    // the period's days are the period's rows, no reading after them. A day's texts lie between
    // "dd/mm/yyyy~" of the year before and of its own, since whatever follows the year sorts
    // below "~"; the engine weighs such a range as it weighs the DATE column's BETWEEN, where
    // it took a text's start for a far wider part of the table and left the index.
    // Where every one is a date alone, its day's text is the whole of it (blanks compare as
    // none): a list, which the engine weighs by the index's own figures, as it does a DATE.
    if (const FormaEstrita e = estrita(o, ctx); i <= f && i.daysTo(f) < 31 && e >= FormaEstrita::Datas) {
        std::string r;
        for (QDate d = i; d <= f; d = d.addDays(1)) {
            const std::string diaMes = dois(d.day()) + "/" + dois(d.month()) + "/";
            if (e == FormaEstrita::Dias)
                r += std::string(r.empty() ? "" : ", ") + "'" + diaMes + quatro(d.year()) + "'";
            else
                r += (r.empty() ? "" : " OR ") + x + " BETWEEN '" + diaMes + quatro(d.year() - 1) + "~' AND '" + diaMes +
                     quatro(d.year()) + "~'";
        }
        semLeitura = true;
        return e == FormaEstrita::Dias ? x + " IN (" + r + ")" : r;
    }
    const std::size_t ponto = o.coluna.find('.');
    if (!p->canonicas->canonica(o.coluna.substr(0, ponto), o.coluna.substr(ponto + 1))) return {};
    std::string de, ate;
    if (i.year() == f.year()) {
        de = dois(i.month()) + "/" + quatro(i.year()).substr(0, 3);
        ate = f.year() < 9999 ? dois(f.month()) + "/" + quatro(f.year() + 1) : dois(f.month() + 1);
    } else {
        de = "01";
        ate = "13";
    }
    std::string r;
    for (int d = 1; d <= 31; ++d)
        r += (d > 1 ? " OR " : "") + x + " >= '" + dois(d) + "/" + de + "' AND " + x + " < '" + dois(d) + "/" + ate + "'";
    return r;
}

// The whole period condition: the column's own comparison for a DATE or a TIMESTAMP; for a
// text, the exact reading, after the ranges its index serves where they can, or the texts of the
// period's days alone where they are the exact condition.
std::string entre(const Argumentos& a, const Contexto& ctx) {
    const std::string& x = a[0];
    const std::string exata = periodo(x, ctx) + " BETWEEN " + a[1] + " AND " + a[2];
    const Operando o = operando(x, ctx);
    if (o.tipo != TipoColuna::Texto) return exata;
    bool semLeitura = false;
    const std::string faixas = faixasDoPeriodo(x, o, a[1], a[2], ctx, semLeitura);
    if (faixas.empty()) return exata;
    return semLeitura ? "(" + faixas + ")" : "((" + faixas + ") AND " + exata + ")";
}

// A date column where rows are put in order: the column itself when it is a DATE or a TIMESTAMP
// (its index and its time of day serve), a text read as a date, so that "02/04" does not come
// before "15/03".
std::string ordem(const std::string& x, const Contexto& ctx) {
    const Operando o = operando(x, ctx);
    return o.tipo == TipoColuna::Texto ? dataDeColunaTexto(x, o, ctx) : x;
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
        {"entre", 3, [](const Argumentos& a, const Contexto& c) { return entre(a, c); }},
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
            "COALESCE(F.RDB$FIELD_SUB_TYPE, 0), COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(F.RDB$CHARACTER_LENGTH, 0), "
            "COALESCE(F.RDB$FIELD_LENGTH, 0), COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0), "
            "COALESCE(F.RDB$CHARACTER_SET_ID, 0) "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE");
    for (q.open(); !q.eof(); q.next()) {
        const int tipo = static_cast<int>(q.value(2).toInt()), subtipo = static_cast<int>(q.value(3).toInt());
        const TipoColuna t = tipo == 12                                         ? TipoColuna::Data
                             : tipo == 35                                       ? TipoColuna::Timestamp
                             : tipo == 14 || tipo == 37 || (tipo == 261 && subtipo == 1) ? TipoColuna::Texto
                                                                                : TipoColuna::Outro;
        // A text blob is read as the longest text a statement takes. A character set's own collation
        // (0) compares byte by byte, but for OCTETS, whose patterns match nothing.
        const int bytes = tipo == 261 ? 32765 : static_cast<int>(q.value(6).toInt());
        const bool binario = tipo != 261 && q.value(7).toInt() == 0 && q.value(8).toInt() != 1;
        r.definir(q.value(0).toString(), q.value(1).toString(), t,
                  nomeDoTipo(tipo, subtipo, static_cast<int>(q.value(4).toInt()), static_cast<int>(q.value(5).toInt())),
                  bytes, binario);
    }
    return r;
}

void TiposColunas::definir(std::string_view tabela, std::string_view coluna, TipoColuna tipo, std::string nomeTipo,
                           int bytes, bool binario) {
    tipos_[maiusculo(tabela) + "." + maiusculo(coluna)] = {tipo, std::move(nomeTipo), bytes, binario};
}

bool TiposColunas::binario(std::string_view tabela, std::string_view coluna) const {
    const auto i = tipos_.find(maiusculo(tabela) + "." + maiusculo(coluna));
    return i != tipos_.end() && i->second.binario;
}

int TiposColunas::bytes(std::string_view tabela, std::string_view coluna) const {
    const auto i = tipos_.find(maiusculo(tabela) + "." + maiusculo(coluna));
    return i == tipos_.end() ? kBytesTexto : i->second.bytes;
}

TipoColuna TiposColunas::tipo(std::string_view tabela, std::string_view coluna) const {
    const auto i = tipos_.find(maiusculo(tabela) + "." + maiusculo(coluna));
    return i == tipos_.end() ? TipoColuna::Desconhecido : i->second.tipo;
}

std::string TiposColunas::nomeTipo(std::string_view tabela, std::string_view coluna) const {
    const auto i = tipos_.find(maiusculo(tabela) + "." + maiusculo(coluna));
    return i == tipos_.end() ? std::string() : i->second.nome;
}

namespace {

// ---- where the text operands stand in the statement written -------------------------------

constexpr std::size_t kNenhum = static_cast<std::size_t>(-1);

struct Simbolo {
    std::size_t inicio = 0, fim = 0;  // in the text
    std::string texto;                // a name upper case, a number, or one character
    int leitura = -1;                 // a text operand's mark
    std::size_t fecha = 0;            // for "(": its ")"
    std::size_t pai = kNenhum;        // the "(" it stands in
};

bool digito(char c) { return c >= '0' && c <= '9'; }

// The statement's symbols outside quotes and comments (a quoted identifier as its name).
std::vector<Simbolo> simbolos(std::string_view s) {
    std::vector<Simbolo> r;
    std::vector<std::size_t> abertos;
    for (std::size_t i = 0; i < s.size();) {
        Simbolo t;
        t.inicio = i;
        if (const std::size_t f = fimDeTrechoLiteral(s, i); f != i) {
            i = f;
            if (s[t.inicio] == '-' || s[t.inicio] == '/') continue;
            t.texto = s[t.inicio] == '"' ? std::string(s.substr(t.inicio + 1, f - t.inicio - 2)) : "'";
        } else if (s[i] == kAbreLeitura) {
            const std::size_t fecha = s.find(kFechaLeitura, i);
            t.leitura = std::stoi(std::string(s.substr(i + 1, fecha - i - 1)));
            t.texto = std::string(1, kAbreLeitura);
            i = fecha + 1;
        } else if (letra(s[i])) {
            while (i < s.size() && caractereNome(s[i])) ++i;
            t.texto = maiusculo(s.substr(t.inicio, i - t.inicio));
        } else if (digito(s[i])) {
            while (i < s.size() && digito(s[i])) ++i;
            t.texto = std::string(s.substr(t.inicio, i - t.inicio));
        } else if (branco(s[i])) {
            ++i;
            continue;
        } else {
            t.texto = std::string(1, s[i++]);
        }
        t.fim = i;
        t.pai = abertos.empty() ? kNenhum : abertos.back();
        if (t.texto == "(") {
            abertos.push_back(r.size());
        } else if (t.texto == ")" && !abertos.empty()) {
            r[abertos.back()].fecha = r.size();
            abertos.pop_back();
        }
        r.push_back(std::move(t));
    }
    for (std::size_t a : abertos) r[a].fecha = r.size();
    return r;
}

bool abreSubconsulta(const std::vector<Simbolo>& t, std::size_t i) {
    return t[i].texto == "(" && i + 1 < t.size() && (t[i + 1].texto == "SELECT" || t[i + 1].texto == "WITH");
}

bool nome(const Simbolo& t) { return !t.texto.empty() && letra(t.texto[0]) && !palavraReservada(t.texto) && t.texto != "END"; }

// One SELECT of a query expression (a branch of a UNION), by its symbols.
struct Selecao {
    std::size_t select = 0, lista = 0, from = kNenhum, fim = 0;  // lista: its first item
    bool agrega = false, estrela = false, primeiros = false;      // primeiros: FIRST or SKIP
    std::vector<std::pair<std::size_t, std::size_t>> itens;
};

struct Uniao {
    std::vector<Selecao> selecoes;
    std::size_t ordem = kNenhum;  // its ORDER BY, which orders the whole
    bool valida = false;
};

// The query expression of the symbols [a, b), at its own depth: its selects, their items, and
// whether each groups, aggregates or lists "*".
Uniao uniao(const std::vector<Simbolo>& t, std::size_t a, std::size_t b) {
    Uniao u;
    if (a >= b || t[a].texto != "SELECT") return u;
    for (std::size_t i = a; i < b;) {
        const std::string& w = t[i].texto;
        if (w == "SELECT" && (u.selecoes.empty() || u.selecoes.back().fim != b)) {
            Selecao s;
            s.select = i;
            s.fim = b;
            u.selecoes.push_back(s);
        } else if (u.selecoes.empty()) {
            return {};
        }
        Selecao& s = u.selecoes.back();
        if (w == "FROM" && s.from == kNenhum && !(i > 1 && t[i - 1].texto == "DISTINCT" && (t[i - 2].texto == "IS" || t[i - 2].texto == "NOT"))) {
            s.from = i;
        } else if (w == "GROUP" || w == "HAVING") {
            s.agrega = true;
        } else if (w == "UNION" || (w == "ORDER" && u.ordem == kNenhum)) {
            s.fim = i;
            if (w == "ORDER") u.ordem = i;
        }
        i = w == "(" ? t[i].fecha + 1 : i + 1;
    }
    static const std::set<std::string, std::less<>> agregados = {"COUNT", "SUM", "MIN", "MAX", "AVG", "LIST"};
    for (Selecao& s : u.selecoes) {
        if (s.from == kNenhum || s.from >= s.fim) return {};
        std::size_t i = s.select + 1;
        // FIRST n, SKIP n, DISTINCT or ALL before the first item.
        while (i < s.from && (t[i].texto == "FIRST" || t[i].texto == "SKIP")) {
            s.primeiros = true;
            ++i;
            if (i < s.from && t[i].texto == "(") i = t[i].fecha + 1;
            else if (i < s.from && t[i].texto == ":") i += 2;
            else ++i;
        }
        if (i < s.from && (t[i].texto == "DISTINCT" || t[i].texto == "ALL")) ++i;
        s.lista = i;
        std::size_t inicio = i;
        for (; i <= s.from; ++i) {
            if (i == s.from || (t[i].texto == "," && t[i].pai == t[s.select].pai)) {
                s.itens.emplace_back(inicio, i);
                inicio = i + 1;
                continue;
            }
            if (t[i].texto == "*" && t[i].pai == t[s.select].pai &&
                (i == inicio || t[i - 1].texto == "." || t[i - 1].texto == ","))
                s.estrela = true;
            if (agregados.count(t[i].texto) && i + 1 < s.from && t[i + 1].texto == "(") {
                bool emSubconsulta = false;
                for (std::size_t p = t[i].pai; p != t[s.select].pai && p != kNenhum; p = t[p].pai)
                    emSubconsulta = emSubconsulta || abreSubconsulta(t, p);
                if (!emSubconsulta) s.agrega = true;
            }
        }
    }
    u.valida = true;
    return u;
}

// Where a text operand stands, for what a text that holds no date does there.
enum class Zona {
    Parar,     // a condition, a group, a nested subquery: the statement stops naming the column
    Lista,     // an item of a select's list: NULL, and the row says why
    Ordem,     // the ORDER BY of a single select: ordered as NULL, and the row says why
    SubLista,  // the list of a scalar subquery in an item: NULL, and the row says why
    SubOrdem   // its ORDER BY: the row it chose is uncertain, and the row says why
};

struct Lugar {
    Zona zona = Zona::Parar;
    std::size_t ramo = 0;
    std::string apelido;       // the select item's name, when it has one
    std::size_t sub = 0;       // for a subquery: its "("
    Selecao selecao;           // and its select
    std::size_t ordem = 0;     // and its ORDER BY
};

// Where the mark at symbol i stands in the query expression u of [a, b).
Lugar lugar(const std::vector<Simbolo>& t, std::size_t i, const Uniao& u, std::size_t a, std::size_t b, bool comOrdem) {
    Lugar l;
    if (i < a || i >= b || !u.valida) return l;
    // The subqueries around it, nearest first, up to `limite`.
    const auto subconsultas = [&](std::size_t limite) {
        std::vector<std::size_t> r;
        for (std::size_t p = t[i].pai; p != kNenhum && p > limite; p = t[p].pai)
            if (abreSubconsulta(t, p)) r.push_back(p);
        return r;
    };
    if (u.ordem != kNenhum && i > u.ordem) {
        if (comOrdem && u.selecoes.size() == 1 && !u.selecoes[0].agrega && !u.selecoes[0].estrela &&
            subconsultas(u.ordem).empty())
            l.zona = Zona::Ordem;
        return l;
    }
    for (std::size_t r = 0; r < u.selecoes.size(); ++r) {
        const Selecao& s = u.selecoes[r];
        if (i < s.select || i >= s.fim) continue;
        if (s.agrega || s.estrela || i < s.lista || i >= s.from) return l;
        l.ramo = r;
        for (const auto& [ia, ib] : s.itens) {
            if (i < ia || i >= ib) continue;
            if (ib - ia > 1 && nome(t[ib - 1]) && t[ib - 2].texto != ".") l.apelido = t[ib - 1].texto;
        }
        const std::vector<std::size_t> subs = subconsultas(s.select);
        if (subs.empty()) {
            l.zona = Zona::Lista;
            return l;
        }
        if (subs.size() > 1) return l;
        const Uniao q = uniao(t, subs[0] + 1, t[subs[0]].fecha);
        if (!q.valida || q.selecoes.size() != 1 || q.selecoes[0].agrega || q.selecoes[0].estrela) return l;
        l.sub = subs[0];
        l.selecao = q.selecoes[0];
        l.ordem = q.ordem;
        if (i >= l.selecao.lista && i < l.selecao.from) l.zona = Zona::SubLista;
        else if (q.ordem != kNenhum && i > q.ordem) l.zona = Zona::SubOrdem;
        return l;
    }
    return l;
}

// The statement `e` (its text operands marked) with each mark resolved where it stands: NULL
// where the text holds no date and the row carries the column and the text, in the companion
// columns of its select, where the rows can carry them; the stop elsewhere. The rows carry them
// from the items of each select of a UNION, its ORDER BY when it is a single select, a scalar
// subquery in an item (its list, and its order, which chose the row it read), and through a
// statement that only lists the rows of its single WITH, from that WITH's selects.
std::string comIlegiveis(const std::string& e, const std::vector<LeituraDeTexto>& leituras) {
    const std::vector<Simbolo> t = simbolos(e);
    Uniao u;
    std::size_t a = 0, b = t.size(), passagem = kNenhum;  // passagem: the outer select's FROM
    bool comOrdem = true;
    if (!t.empty() && t[0].texto == "WITH") {
        std::size_t i = 1;
        if (i < t.size() && t[i].texto == "RECURSIVE") ++i;
        std::size_t ctes = 0, abre = 0;
        bool colunas = false;
        std::string nomeCte;
        while (i + 2 < t.size()) {
            nomeCte = t[i++].texto;
            if (t[i].texto == "(") {
                colunas = true;
                i = t[i].fecha + 1;
            }
            if (i + 1 >= t.size() || t[i].texto != "AS" || t[i + 1].texto != "(") break;
            abre = i + 1;
            i = t[abre].fecha + 1;
            ++ctes;
            if (i < t.size() && t[i].texto == ",") {
                ++i;
                continue;
            }
            break;
        }
        a = i;
        u = uniao(t, a, b);
        if (u.valida && ctes == 1 && !colunas && u.selecoes.size() == 1) {
            const Selecao& s = u.selecoes[0];
            std::size_t f = s.from + 1;
            bool so = !s.agrega && !s.estrela && !s.primeiros && f < s.fim && t[f].texto == nomeCte;
            if (so && ++f < s.fim && nome(t[f])) ++f;
            so = so && f == s.fim;
            for (std::size_t k = abre + 1; so && k < t[abre].fecha; ++k) so = t[k].texto != nomeCte;
            Uniao c = so ? uniao(t, abre + 1, t[abre].fecha) : Uniao{};
            if (c.valida) {
                passagem = s.from;
                u = std::move(c);
                a = abre + 1;
                b = t[abre].fecha;
                comOrdem = false;
            }
        }
    } else {
        u = uniao(t, a, b);
    }

    std::vector<std::size_t> marcas;
    std::vector<Lugar> lugares;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].leitura < 0) continue;
        marcas.push_back(i);
        lugares.push_back(lugar(t, i, u, a, b, comOrdem));
    }
    // The text of e[de, ate) with its marks resolved, and the columns put in at `insercoes`.
    std::map<std::size_t, std::string> insercoes;
    const auto escrever = [&](std::size_t de, std::size_t ate) {
        std::string r;
        std::size_t p = de, k = 0;
        while (k < marcas.size() && t[marcas[k]].inicio < de) ++k;
        for (auto ins = insercoes.lower_bound(de);;) {
            const std::size_t marca = k < marcas.size() && t[marcas[k]].inicio < ate ? t[marcas[k]].inicio : kNenhum;
            const std::size_t insercao = ins != insercoes.end() && ins->first < ate ? ins->first : kNenhum;
            if (marca == kNenhum && insercao == kNenhum) break;
            if (insercao <= marca) {
                r.append(e, p, insercao - p);
                r += ins->second;
                p = insercao;
                ++ins;
                continue;
            }
            r.append(e, p, marca - p);
            const LeituraDeTexto& l = leituras[static_cast<std::size_t>(t[marcas[k]].leitura)];
            r += leituraDeTexto(l.x, l.o, l.curta, lugares[k].zona == Zona::Parar ? paraNaIlegivel(l.x, l.o) : "NULL");
            p = t[marcas[k]].fim;
            ++k;
        }
        r.append(e, p, ate - p);
        return r;
    };
    // The companions of each select, each once.
    std::vector<std::vector<std::string>> termos(u.selecoes.size());
    for (std::size_t k = 0; k < marcas.size(); ++k) {
        const Lugar& l = lugares[k];
        if (l.zona == Zona::Parar) continue;
        const LeituraDeTexto& x = leituras[static_cast<std::size_t>(t[marcas[k]].leitura)];
        const std::string u8 = "CAST(" + x.x + " AS VARCHAR(" + std::to_string(x.o.bytes) + ") CHARACTER SET NONE)";
        std::string apelido;
        for (char ch : l.apelido) apelido += ch == '\'' ? std::string("''") : std::string(1, ch);
        const std::string ilegivel = x.curta ? curtaIlegivel(x.x)
                                             : "(" + dataDeTexto(x.x, x.o.bytes, x.o.binario, "NULL") + ") IS NULL AND NOT (" +
                                                   u8 + " SIMILAR TO '[\x01- ]*')";
        std::string termo = "CASE WHEN " + ilegivel + " THEN CAST(CAST('" + apelido + "|" + x.o.coluna +
                            "|' AS VARCHAR(700) CHARACTER SET OCTETS) || CAST(LEFT(TRIM(" + u8 +
                            "), 200) AS VARCHAR(200) CHARACTER SET OCTETS) AS " + kTipoIlegivel + ") END";
        const std::size_t fimSub = l.zona == Zona::SubLista || l.zona == Zona::SubOrdem ? t[t[l.sub].fecha].inicio : 0;
        if (l.zona == Zona::SubLista) {
            // The subquery itself, its list the term: the text of the row it chose.
            termo = "(" + escrever(t[l.selecao.select].inicio, t[l.selecao.lista].inicio) + termo + " " +
                    escrever(t[l.selecao.from].inicio, fimSub) + ")";
        } else if (l.zona == Zona::SubOrdem) {
            // Of the rows it chose among, when there were more than one.
            termo = "(SELECT IIF(COUNT(*) > 1, MAX(" + termo + "), NULL) " +
                    escrever(t[l.selecao.from].inicio, t[l.ordem].inicio) + ")";
        }
        auto& lista = termos[l.ramo];
        if (std::find(lista.begin(), lista.end(), termo) == lista.end()) lista.push_back(std::move(termo));
    }
    std::size_t n = 0;
    for (const auto& ts : termos) n = std::max(n, ts.size());
    // Each select of a UNION carries as many, in the same places, before its FROM; the outer
    // select of a WITH lists them.
    for (std::size_t r = 0; n > 0 && r < u.selecoes.size(); ++r) {
        std::string colunas;
        for (std::size_t k = 0; k < n; ++k)
            colunas += ", " + (k < termos[r].size() ? termos[r][k] : "CAST(NULL AS " + std::string(kTipoIlegivel) + ")") +
                       " " + kColunaIlegivel + std::to_string(k + 1) + " ";
        insercoes[t[u.selecoes[r].from].inicio] = colunas;
    }
    if (n > 0 && passagem != kNenhum) {
        std::string colunas;
        for (std::size_t k = 0; k < n; ++k) colunas += ", " + std::string(kColunaIlegivel) + std::to_string(k + 1) + " ";
        insercoes[t[passagem].inicio] = colunas;
    }
    return escrever(0, e.size());
}

// The columns a statement asks the run's forms of, told "another form" meanwhile.
struct ColunasPedidas : DatasCanonicas {
    std::vector<std::pair<std::string, std::string>> colunas;
    bool canonica(const std::string& tabela, const std::string& coluna) override {
        colunas.emplace_back(tabela, coluna);
        return false;
    }
    FormaEstrita estrita(const std::string& tabela, const std::string& coluna) override {
        colunas.emplace_back(tabela, coluna);
        return FormaEstrita::Nenhuma;
    }
};

std::vector<std::pair<std::string, std::string>> pedidas(std::string_view texto, const Contexto& ctx,
                                                         const std::map<std::string, QDate, std::less<>>& dias) {
    ColunasPedidas p;
    const PeriodoDaInstrucao provisorio{dias, &p};
    Contexto c = ctx;
    c.periodo = &provisorio;
    expandir(texto, c);
    return std::move(p.colunas);
}

std::string expandirComTipos(std::string_view texto, const TiposColunas* tipos, bool companheiros,
                             const PeriodoDaInstrucao* periodo = nullptr) {
    Contexto ctx;
    const std::string semTipos = expandir(texto, ctx);
    if (!tipos) return semTipos;
    // The aliases of the whole statement, those that pieces bring in included.
    ctx.tipos = tipos;
    ctx.apelidos = apelidos(semTipos);
    if (periodo && periodo->canonicas) {
        // The forms the statement needs, read together: a table's columns with one scan.
        const auto colunas = pedidas(texto, ctx, periodo->dias);
        if (!colunas.empty()) periodo->canonicas->preparar(colunas);
    }
    ctx.periodo = periodo;
    if (!companheiros) return expandir(texto, ctx);
    std::vector<LeituraDeTexto> leituras;
    ctx.leituras = &leituras;
    const std::string e = expandir(texto, ctx);
    return leituras.empty() ? e : comIlegiveis(e, leituras);
}

}  // namespace

std::string pecasSql(std::string_view texto, const TiposColunas* tipos) { return expandirComTipos(texto, tipos, false); }

std::vector<std::pair<std::string, std::string>> colunasDasFormas(std::string_view texto, const TiposColunas& tipos,
                                                                  const std::map<std::string, QDate, std::less<>>& dias) {
    Contexto ctx;
    ctx.tipos = &tipos;
    ctx.apelidos = apelidos(expandir(texto, Contexto{}));
    return pedidas(texto, ctx, dias);
}

std::string pecasSqlComIlegiveis(std::string_view texto, const TiposColunas* tipos, const PeriodoDaInstrucao* periodo) {
    return expandirComTipos(texto, tipos, true, periodo);
}

std::string pecasSqlComIlegiveis(std::string_view texto, Connection& conexao, const PeriodoDaInstrucao* periodo) {
    return pecasSqlComIlegiveis(texto, &conexao.tiposColunas(), periodo);
}

QString pecasSql(const QString& texto, const TiposColunas* tipos) {
    return QString::fromStdString(pecasSql(texto.toStdString(), tipos));
}

std::string pecasSql(std::string_view texto, Connection& conexao) { return pecasSql(texto, &conexao.tiposColunas()); }

QString pecasSql(const QString& texto, Connection& conexao) { return pecasSql(texto, &conexao.tiposColunas()); }

}  // namespace db
