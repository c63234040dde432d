#include "db/params.h"

#include <QString>
#include <cctype>

#include "db/error.h"
#include "db/sqltext.h"

namespace db {
using sqltext::identChar;
using sqltext::sameName;

void Params::setNames(std::vector<std::string> names, std::vector<bool> fimDoDia) {
    // Keep values already set by name where the new text names them too.
    std::vector<Value> old = values_;
    std::vector<bool> oldDias = dias_;
    std::vector<std::string> oldNames = names_;
    names_ = std::move(names);
    fimDoDia_ = std::move(fimDoDia);
    values_.assign(names_.size(), Value());
    dias_.assign(names_.size(), false);
    for (std::size_t i = 0; i < names_.size(); ++i)
        for (std::size_t j = 0; j < oldNames.size() && j < old.size(); ++j)
            if (sameName(names_[i], oldNames[j])) {
                values_[i] = old[j];
                dias_[i] = j < oldDias.size() && oldDias[j];
                break;
            }
}

Value& Params::at(std::size_t i) {
    if (i >= values_.size()) resize(i + 1);
    return values_[i];
}

void Params::set(std::string_view name, const Value& v) {
    bool found = false;
    dias_.resize(values_.size());
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (sameName(names_[i], name)) {
            values_[i] = v;
            dias_[i] = false;
            found = true;
        }
    if (!found) throw DataSetError("Parameter '" + std::string(name) + "' not found");
}

void Params::definirDia(std::string_view name, QDate dia) {
    set(name, Value(dia));
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (sameName(names_[i], name)) dias_[i] = true;
}

bool Params::fimDoDia(std::size_t i) const {
    return i < dias_.size() && dias_[i] && i < fimDoDia_.size() && fimDoDia_[i];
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
        } else if (!psql && c == ':' && i + 1 < n && identChar(sql[i + 1]) && (i == 0 || !identChar(sql[i - 1]))) {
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
            if (c == '\'' || c == '"') t.push_back({Token::Tipo::Outro, std::string(sql.substr(i, j - i))});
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

bool operadorEm(const Token& t, std::initializer_list<std::string_view> ops) {
    if (t.tipo != Token::Tipo::Operador) return false;
    for (auto op : ops)
        if (t.texto == op) return true;
    return false;
}

// The AND before position k closes "BETWEEN x AND": found going back over the lower end at
// the same depth, before any word or sign that ends an operand of the BETWEEN.
bool fechaBetween(const std::vector<Token>& t, std::size_t k) {
    int nivel = 0;
    for (std::size_t i = k; i-- > 0;) {
        const Token& x = t[i];
        if (x.tipo == Token::Tipo::Fecha) {
            ++nivel;
        } else if (x.tipo == Token::Tipo::Abre) {
            if (--nivel < 0) return false;
        } else if (nivel == 0) {
            if (x.tipo == Token::Tipo::Virgula || x.tipo == Token::Tipo::Operador) return false;
            if (x.tipo == Token::Tipo::Palavra) {
                if (x.texto == "BETWEEN") return true;
                static constexpr std::string_view fim[] = {"AND",  "OR",   "NOT",  "WHERE", "ON",   "WHEN",
                                                           "THEN", "ELSE", "CASE", "SELECT", "FROM", "HAVING",
                                                           "BY",   "IS",   "IN",   "LIKE",   "RETURNING"};
                for (auto w : fim)
                    if (x.texto == w) return false;
            }
        }
    }
    return false;
}

}  // namespace

std::vector<bool> marcadoresFimDoDia(std::string_view sql) {
    const std::vector<Token> t = tokens(sql);
    std::vector<bool> r;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (t[k].tipo != Token::Tipo::Marcador) continue;
        bool fim = false;
        if (k > 0) {
            const Token& antes = t[k - 1];
            // x <= ?, x > ? (and their spellings "!>", "^>", "~>": not greater)
            fim = operadorEm(antes, {"<=", ">", "!>", "^>", "~>"}) ||
                  (antes.tipo == Token::Tipo::Palavra && antes.texto == "AND" && k >= 2 && fechaBetween(t, k - 1));
        }
        // ? >= x, ? < x
        if (!fim && k + 1 < t.size()) fim = operadorEm(t[k + 1], {">=", "<", "!<", "^<", "~<"});
        r.push_back(fim);
    }
    return r;
}

}  // namespace db
