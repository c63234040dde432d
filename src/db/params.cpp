#include "db/params.h"

#include <QString>
#include <cctype>

#include "db/error.h"
#include "db/sqltext.h"

namespace db {
using sqltext::identChar;
using sqltext::sameName;

void Params::setNames(std::vector<std::string> names, std::vector<LugarDia> lugares) {
    // Keep values already set by name where the new text names them too.
    std::vector<Value> old = values_;
    std::vector<Dia> oldDias = dias_;
    std::vector<std::string> oldNames = names_;
    names_ = std::move(names);
    lugares_ = std::move(lugares);
    values_.assign(names_.size(), Value());
    dias_.assign(names_.size(), Dia::Nao);
    for (std::size_t i = 0; i < names_.size(); ++i)
        for (std::size_t j = 0; j < oldNames.size() && j < old.size(); ++j)
            if (sameName(names_[i], oldNames[j])) {
                values_[i] = old[j];
                dias_[i] = j < oldDias.size() ? oldDias[j] : Dia::Nao;
                break;
            }
}

Value& Params::at(std::size_t i) {
    if (i >= values_.size()) resize(i + 1);
    return values_[i];
}

void Params::set(std::string_view name, const Value& v) {
    bool found = false;
    dias_.resize(values_.size(), Dia::Nao);
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (sameName(names_[i], name)) {
            values_[i] = v;
            dias_[i] = Dia::Nao;
            found = true;
        }
    if (!found) throw DataSetError("Parameter '" + std::string(name) + "' not found");
}

void Params::defineDia(std::string_view name, QDate dia, Dia tipo) {
    set(name, Value(dia));
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (sameName(names_[i], name)) dias_[i] = tipo;
}

void Params::definirDia(std::string_view name, QDate dia) { defineDia(name, dia, Dia::Inteiro); }

void Params::definirUltimoDia(std::string_view name, QDate dia) { defineDia(name, dia, Dia::Ultimo); }

EnvioDia Params::envioDia(std::size_t i, TipoEntrada tipo) const {
    if (i >= dias_.size() || dias_[i] == Dia::Nao || i >= lugares_.size()) return EnvioDia::Valor;
    switch (lugares_[i]) {
    case LugarDia::Inicio: return EnvioDia::Valor;
    case LugarDia::Fim:
        return tipo == TipoEntrada::Texto ? EnvioDia::Recusa : tipo == TipoEntrada::Timestamp ? EnvioDia::UltimoInstante : EnvioDia::Valor;
    case LugarDia::Igual:
        return tipo == TipoEntrada::Texto || tipo == TipoEntrada::Timestamp ? EnvioDia::Recusa : EnvioDia::Valor;
    case LugarDia::Entrada:
        return dias_[i] == Dia::Ultimo && tipo == TipoEntrada::Timestamp ? EnvioDia::UltimoInstante : EnvioDia::Valor;
    case LugarDia::Indeciso: return EnvioDia::Recusa;
    }
    return EnvioDia::Valor;
}

std::optional<std::size_t> Params::diaIndeciso() const {
    for (std::size_t i = 0; i < dias_.size() && i < lugares_.size(); ++i)
        if (dias_[i] != Dia::Nao && lugares_[i] == LugarDia::Indeciso) return i;
    return std::nullopt;
}

std::string Params::motivoRecusa(std::size_t i, TipoEntrada tipo) const {
    const std::string nome = i < names_.size() && !names_[i].empty() ? ":" + names_[i] : std::to_string(i + 1);
    const LugarDia lugar = i < lugares_.size() ? lugares_[i] : LugarDia::Inicio;
    if (lugar != LugarDia::Indeciso && tipo == TipoEntrada::Texto)
        return "o dia do parâmetro " + nome + " é comparado com um texto, que não se compara como uma data";
    if (lugar == LugarDia::Igual)
        return "o dia do parâmetro " + nome +
               " é comparado como um só valor (=, <>, IN, DISTINCT ou o valor testado de BETWEEN) com uma data e hora, "
               "e nenhum instante cobre o dia inteiro";
    return "o dia do parâmetro " + nome + " está num lugar da instrução em que não se sabe se ele fecha o período";
}

bool Params::has(std::string_view name) const {
    for (const auto& n : names_)
        if (sameName(n, name)) return true;
    return false;
}

const Value& Params::byName(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (sameName(names_[i], name)) return values_[i];
    throw DataSetError("Parameter '" + std::string(name) + "' not found");
}

namespace {
// PSQL bodies use ":name" for their own variables; only "?" marks a parameter there.
bool isPsql(std::string_view sql) {
    std::size_t i = 0;
    auto word = [&]() {
        std::string_view rest = sqltext::skipLeadingComments(sql.substr(i));
        i = sql.size() - rest.size();
        std::string w;
        while (i < sql.size() && identChar(sql[i])) w += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
        return w;
    };
    std::string w1 = word();
    if (w1 == "EXECUTE") return word() == "BLOCK";
    if (w1 != "CREATE" && w1 != "ALTER" && w1 != "RECREATE") return false;
    std::string w2 = word();
    if (w2 == "OR") {
        word();  // ALTER
        w2 = word();
    }
    return w2 == "PROCEDURE" || w2 == "TRIGGER" || w2 == "FUNCTION" || w2 == "PACKAGE";
}

// "AND:FIM": a marker written right after a word that an operand follows is a marker all the same.
bool depoisDePalavraChave(std::string_view sql, std::size_t i) {
    if (!std::isalpha(static_cast<unsigned char>(sql[i + 1])) && sql[i + 1] != '_') return false;
    std::size_t j = i;
    while (j > 0 && identChar(sql[j - 1])) --j;
    if (j > 0 && (sql[j - 1] == '.' || sql[j - 1] == ':')) return false;
    static constexpr std::string_view palavras[] = {"AND",  "OR",   "NOT",  "BETWEEN", "WHEN",  "THEN",  "ELSE",   "WHERE",
                                                    "ON",   "IN",   "LIKE", "IS",      "SELECT", "SET",  "VALUES", "HAVING",
                                                    "FIRST", "SKIP", "ROWS", "TO",     "CONTAINING", "STARTING", "WITH"};
    const std::string_view w = sql.substr(j, i - j);
    for (auto p : palavras)
        if (sameName(w, p)) return true;
    return false;
}
}  // namespace

std::string parseNamedParams(std::string_view sql, std::vector<std::string>& names) {
    names.clear();
    const bool psql = isPsql(sql);
    std::string out;
    out.reserve(sql.size());
    std::size_t i = 0, n = sql.size();
    while (i < n) {
        if (const std::size_t j = sqltext::skipQuoteOrComment(sql, i); j != i) {
            out.append(sql.substr(i, j - i));
            i = j;
            continue;
        }
        const char c = sql[i];
        if (c == '?') {
            names.emplace_back();
            out += '?';
            ++i;
        } else if (!psql && c == ':' && i + 1 < n && identChar(sql[i + 1]) && (i == 0 || !identChar(sql[i - 1]) || depoisDePalavraChave(sql, i))) {
            std::size_t j = i + 1;
            while (j < n && identChar(sql[j])) ++j;
            names.emplace_back(sql.substr(i + 1, j - i - 1));
            out += '?';
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

namespace {

struct Token {
    enum class Tipo { Marcador, Palavra, Operador, Abre, Fecha, Virgula, Outro };
    Tipo tipo;
    std::string texto;  // words in upper case
};

std::vector<Token> tokens(std::string_view sql) {
    std::vector<Token> t;
    std::size_t i = 0;
    const std::size_t n = sql.size();
    while (i < n) {
        const char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (const std::size_t j = sqltext::skipQuoteOrComment(sql, i); j != i) {
            // A quoted text or name is an operand; a comment is nothing.
            if (c != '-' && c != '/') t.push_back({Token::Tipo::Outro, std::string(sql.substr(i, j - i))});
            i = j;
        } else if (identChar(c)) {
            std::string w;
            while (i < n && identChar(sql[i]))
                w += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
            t.push_back({Token::Tipo::Palavra, std::move(w)});
        } else if (c == '<' || c == '>' || c == '=' || c == '!' || c == '^' || c == '~') {
            std::string op(1, c);
            ++i;
            if (c != '=' && i < n && (sql[i] == '=' || sql[i] == '<' || sql[i] == '>')) op += sql[i++];
            t.push_back({Token::Tipo::Operador, std::move(op)});
        } else {
            const Token::Tipo tipo = c == '?'   ? Token::Tipo::Marcador
                                     : c == '(' ? Token::Tipo::Abre
                                     : c == ')' ? Token::Tipo::Fecha
                                     : c == ',' ? Token::Tipo::Virgula
                                                : Token::Tipo::Outro;
            t.push_back({tipo, std::string(1, c)});
            ++i;
        }
    }
    return t;
}

constexpr std::size_t nenhum = static_cast<std::size_t>(-1);

// Where a value lands in the comparison that holds it: an ordering one, at its end or not; an
// equality; no comparison; the input of a procedure; or a place that cannot be told.
enum class Lugar { Neutro, Ordem, Fim, Igual, Entrada, Indeciso };

// The statement's tokens with their pairs (parentheses, CASE ... END) found once.
class Leitor {
public:
    explicit Leitor(std::string_view sql) : t_(tokens(sql)), par_(t_.size(), nenhum) {
        std::vector<std::size_t> abertos, casos;
        for (std::size_t i = 0; i < t_.size(); ++i) {
            if (t_[i].tipo == Token::Tipo::Abre) {
                abertos.push_back(i);
            } else if (t_[i].tipo == Token::Tipo::Fecha && !abertos.empty()) {
                par_[i] = abertos.back();
                par_[abertos.back()] = i;
                abertos.pop_back();
            } else if (palavra(i, "CASE")) {
                casos.push_back(i);
            } else if (palavra(i, "END") && !casos.empty()) {
                par_[i] = casos.back();
                par_[casos.back()] = i;
                casos.pop_back();
            }
        }
    }

    std::vector<LugarDia> lugares() const {
        std::vector<LugarDia> r;
        for (std::size_t k = 0; k < t_.size(); ++k)
            if (t_[k].tipo == Token::Tipo::Marcador) {
                switch (lugar(k, k)) {
                case Lugar::Neutro:
                case Lugar::Ordem: r.push_back(LugarDia::Inicio); break;
                case Lugar::Fim: r.push_back(LugarDia::Fim); break;
                case Lugar::Igual: r.push_back(LugarDia::Igual); break;
                case Lugar::Entrada: r.push_back(LugarDia::Entrada); break;
                case Lugar::Indeciso: r.push_back(LugarDia::Indeciso); break;
                }
            }
        return r;
    }

private:
    std::vector<Token> t_;
    std::vector<std::size_t> par_;  // the other end of a parenthesis or of CASE ... END

    bool tipo(std::size_t i, Token::Tipo x) const { return i < t_.size() && t_[i].tipo == x; }
    bool palavra(std::size_t i, std::string_view w) const { return tipo(i, Token::Tipo::Palavra) && t_[i].texto == w; }
    bool aritmetica(std::size_t i) const {
        return tipo(i, Token::Tipo::Outro) && t_[i].texto.size() == 1 && std::string_view("+-*/|").find(t_[i].texto[0]) != std::string_view::npos;
    }
    static bool em(const Token& x, std::initializer_list<std::string_view> textos) {
        for (auto w : textos)
            if (x.texto == w) return true;
        return false;
    }

    // Words after which "(" opens a group or a list, not a function's arguments.
    bool naoEhFuncao(std::size_t i) const {
        static constexpr std::string_view palavras[] = {"AND",  "OR",     "NOT",    "WHERE",  "BETWEEN", "WHEN",  "THEN",
                                                        "ELSE", "ON",     "HAVING", "SELECT", "CASE",    "IS",    "LIKE",
                                                        "IN",   "EXISTS", "ANY",    "SOME",   "ALL",     "SINGULAR", "VALUES",
                                                        "FROM", "JOIN",   "AS",     "BY",     "SET",     "RETURNING", "DISTINCT"};
        if (!tipo(i, Token::Tipo::Palavra)) return true;
        for (auto w : palavras)
            if (t_[i].texto == w) return true;
        return false;
    }
    // "(" at i opens a function's arguments.
    bool chamada(std::size_t i) const { return i >= 1 && !naoEhFuncao(i - 1); }
    // "(" at i only groups what it holds: no call, no list.
    bool agrupa(std::size_t i) const { return !chamada(i) && !palavra(i - 1, "IN") && !palavra(i - 1, "VALUES"); }

    // The "(" whose parentheses hold position i, or nenhum.
    std::size_t abreQueContem(std::size_t i) const {
        for (std::size_t j = i; j-- > 0;) {
            if (tipo(j, Token::Tipo::Fecha) && par_[j] != nenhum) j = par_[j];
            else if (tipo(j, Token::Tipo::Abre)) return j;
        }
        return nenhum;
    }

    // The CASE of the branch whose THEN or ELSE is at i, or nenhum.
    std::size_t casoDoRamo(std::size_t i) const {
        for (std::size_t j = i; j-- > 0;) {
            if ((tipo(j, Token::Tipo::Fecha) || palavra(j, "END")) && par_[j] != nenhum) j = par_[j];
            else if (tipo(j, Token::Tipo::Abre)) return nenhum;
            else if (palavra(j, "CASE")) return j;
        }
        return nenhum;
    }

    // The AND before position k closes "BETWEEN x AND": found going back over the lower end at
    // the same depth, before any word or sign that ends an operand of the BETWEEN.
    bool fechaBetween(std::size_t k) const {
        for (std::size_t i = k; i-- > 0;) {
            const Token& x = t_[i];
            if ((x.tipo == Token::Tipo::Fecha || palavra(i, "END")) && par_[i] != nenhum) {
                i = par_[i];  // a group, a call's arguments or a whole CASE: one operand
            } else if (x.tipo == Token::Tipo::Abre || x.tipo == Token::Tipo::Fecha) {
                return false;
            } else if (x.tipo == Token::Tipo::Virgula || x.tipo == Token::Tipo::Operador) {
                return false;
            } else if (x.tipo == Token::Tipo::Palavra) {
                if (x.texto == "BETWEEN") return true;
                if (em(x, {"AND", "OR", "NOT", "WHERE", "ON", "WHEN", "THEN", "ELSE", "CASE", "END", "SELECT", "FROM", "HAVING", "BY",
                           "IS", "IN", "LIKE", "RETURNING"}))
                    return false;
            }
        }
        return false;
    }

    static Lugar porOperador(const Token& op, bool depois) {
        // "x <= ?" closes as "? >= x" does; "x > ?" reaches past the day as "? < x" does.
        if (depois ? em(op, {"<=", ">", "!>", "^>", "~>"}) : em(op, {">=", "<", "!<", "^<", "~<"})) return Lugar::Fim;
        if (em(op, {"<", ">", "<=", ">=", "!<", "!>", "^<", "^>", "~<", "~>"})) return Lugar::Ordem;
        if (em(op, {"=", "<>", "!=", "^=", "~="})) return Lugar::Igual;
        return Lugar::Neutro;
    }

    // The nearest word at the depth of position i, going back, that opens the clause or the
    // condition i is in (SELECT, FROM, WHERE, SET, PROCEDURE, AND, ...), or the "(" that holds
    // it; nenhum at the start of the text.
    std::size_t clausula(std::size_t i) const {
        for (std::size_t j = i; j-- > 0;) {
            if ((tipo(j, Token::Tipo::Fecha) || palavra(j, "END")) && par_[j] != nenhum) j = par_[j];
            else if (tipo(j, Token::Tipo::Abre)) return j;
            else if (tipo(j, Token::Tipo::Palavra) &&
                     em(t_[j], {"SELECT", "FROM", "JOIN", "WHERE", "ON", "HAVING", "BY", "SET", "VALUES", "RETURNING", "WHEN",
                                "THEN", "ELSE", "AND", "OR", "NOT", "PROCEDURE", "INTO", "UNION", "CASE", "BETWEEN", "IN", "IS",
                                "LIKE", "CONTAINING", "STARTING", "SIMILAR", "EXISTS"}))
                return j;
        }
        return nenhum;
    }

    // The operand at a is an item of the select list of a SELECT inside parentheses (a scalar
    // subquery, a derived table, a common table expression): its value leaves the subquery.
    bool naListaDeSubconsulta(std::size_t a) const {
        const std::size_t c = clausula(a);
        return c != nenhum && palavra(c, "SELECT") && abreQueContem(c) != nenhum;
    }

    // The "=" before position a gives a value (UPDATE's SET, an input of EXECUTE BLOCK).
    bool atribuicao(std::size_t a) const {
        const std::size_t c = clausula(a - 1);
        return c != nenhum && (palavra(c, "SET") || (tipo(c, Token::Tipo::Abre) && palavra(c - 1, "BLOCK")));
    }

    // The cast whose "(" is at `abre` turns the day into a value without a time of day (a date
    // or a text), which the engine then describes as such, not as a TIMESTAMP.
    bool castSemHora(std::size_t abre) const {
        const std::size_t fecha = par_[abre];
        for (std::size_t j = abre + 1; j < fecha; ++j) {
            if ((tipo(j, Token::Tipo::Abre) || palavra(j, "CASE")) && par_[j] != nenhum) j = par_[j];
            else if (palavra(j, "AS"))
                return em(t_[j + 1], {"DATE", "CHAR", "CHARACTER", "VARCHAR", "NCHAR", "NATIONAL", "BLOB"});
        }
        return false;
    }

    // The operand at a is the value tested by "x [NOT] BETWEEN", "x [NOT] IN" or
    // "x IS [NOT] DISTINCT FROM", or a member of an IN list, or follows IS [NOT] DISTINCT FROM.
    bool comoUmValor(std::size_t a, std::size_t b) const {
        std::size_t d = b + 1;
        if (palavra(d, "NOT")) ++d;
        if (palavra(d, "BETWEEN") || palavra(d, "IN")) return true;
        if (palavra(b + 1, "IS") && (palavra(b + 2, "DISTINCT") || (palavra(b + 2, "NOT") && palavra(b + 3, "DISTINCT"))))
            return true;
        if (a >= 2 && palavra(a - 1, "FROM") && palavra(a - 2, "DISTINCT")) return true;
        const std::size_t abre = abreQueContem(a);
        return abre != nenhum && abre >= 1 && palavra(abre - 1, "IN") && (tipo(a - 1, Token::Tipo::Abre) || tipo(a - 1, Token::Tipo::Virgula)) &&
               (tipo(b + 1, Token::Tipo::Fecha) || tipo(b + 1, Token::Tipo::Virgula));
    }

    // Where the operand that runs from a to b lands.
    Lugar lugar(std::size_t a, std::size_t b) const {
        // What only wraps the value keeps its place: parentheses, CAST(? AS type),
        // DATEADD(n unit TO ?) or DATEADD(unit, n, ?), and the results of a CASE. A cast to a
        // date or a text keeps it at a start only: the time of day of an end is gone.
        bool semHora = false;
        for (;;) {
            if (a >= 1 && tipo(a - 1, Token::Tipo::Abre) && par_[a - 1] == b + 1 && agrupa(a - 1)) {
                --a;
                ++b;
            } else if (a >= 2 && tipo(a - 1, Token::Tipo::Abre) && palavra(a - 2, "CAST") && palavra(b + 1, "AS") && par_[a - 1] != nenhum) {
                semHora = semHora || castSemHora(a - 1);
                b = par_[a - 1];
                a -= 2;
            } else if (a >= 1 && tipo(b + 1, Token::Tipo::Fecha) && par_[b + 1] != nenhum && par_[b + 1] >= 1 &&
                       palavra(par_[b + 1] - 1, "DATEADD") && ultimoDeDateadd(par_[b + 1], a)) {
                a = par_[b + 1] - 1;
                ++b;
            } else if (a >= 1 && (palavra(a - 1, "THEN") || palavra(a - 1, "ELSE")) &&
                       (palavra(b + 1, "WHEN") || palavra(b + 1, "ELSE") || palavra(b + 1, "END"))) {
                const std::size_t caso = casoDoRamo(a - 1);
                if (caso == nenhum || par_[caso] == nenhum) break;
                a = caso;
                b = par_[caso];
            } else {
                break;
            }
        }
        const Lugar l = lugarDoOperando(a, b);
        return semHora && (l == Lugar::Fim || l == Lugar::Igual || l == Lugar::Entrada) ? Lugar::Indeciso : l;
    }

    Lugar lugarDoOperando(std::size_t a, std::size_t b) const {
        // "? + 1", "x - ?": the day is not the bound itself.
        if ((a >= 1 && aritmetica(a - 1)) || aritmetica(b + 1)) return Lugar::Indeciso;
        if (a >= 1 && tipo(a - 1, Token::Tipo::Operador)) {
            if (t_[a - 1].texto == "=" && atribuicao(a - 1)) return palavra(clausula(a - 1), "SET") ? Lugar::Neutro : Lugar::Entrada;
            return porOperador(t_[a - 1], true);
        }
        if (tipo(b + 1, Token::Tipo::Operador)) return porOperador(t_[b + 1], false);
        if (comoUmValor(a, b)) return Lugar::Igual;
        if (a >= 1 && palavra(a - 1, "BETWEEN")) return Lugar::Ordem;
        if (a >= 1 && palavra(a - 1, "AND") && fechaBetween(a - 1)) return Lugar::Fim;
        // EXECUTE PROCEDURE p ?, ?: an input.
        if (const std::size_t c = clausula(a); c != nenhum && palavra(c, "PROCEDURE")) return Lugar::Entrada;
        // The value leaves a subquery as a column: where it lands is not followed.
        if (naListaDeSubconsulta(a)) return Lugar::Indeciso;
        // An argument of a function: undecided when the call is compared or leaves a subquery;
        // of a procedure (in FROM, JOIN or EXECUTE PROCEDURE), an input.
        const std::size_t abre = abreQueContem(a);
        if (abre != nenhum && chamada(abre) && par_[abre] != nenhum) {
            const std::size_t c = clausula(abre - 1);
            if (c != nenhum && (palavra(c, "FROM") || palavra(c, "JOIN") || palavra(c, "PROCEDURE")) &&
                (tipo(a - 1, Token::Tipo::Abre) || tipo(a - 1, Token::Tipo::Virgula)) &&
                (tipo(b + 1, Token::Tipo::Fecha) || tipo(b + 1, Token::Tipo::Virgula)))
                return Lugar::Entrada;
            const Lugar daChamada = lugar(abre - 1, par_[abre]);
            return daChamada == Lugar::Neutro ? Lugar::Neutro : Lugar::Indeciso;
        }
        return Lugar::Neutro;
    }

    // The operand at a is the date of DATEADD: after TO, or its third argument.
    bool ultimoDeDateadd(std::size_t abre, std::size_t a) const {
        if (palavra(a - 1, "TO")) return true;
        if (!tipo(a - 1, Token::Tipo::Virgula)) return false;
        int virgulas = 0;
        for (std::size_t j = abre + 1; j < a; ++j) {
            if ((tipo(j, Token::Tipo::Abre) || palavra(j, "CASE")) && par_[j] != nenhum) j = par_[j];
            else if (tipo(j, Token::Tipo::Virgula)) ++virgulas;
        }
        return virgulas == 2;
    }
};

}  // namespace

std::vector<LugarDia> lugaresDia(std::string_view sql) { return Leitor(sql).lugares(); }

}  // namespace db
