/*
 * Expands markers in a statement into SQL fragments by plain text substitution. A static table
 * pairs a marker name with its argument count and a function that builds the fragment. The
 * expander walks the table in order and, for one entry at a time, replaces its markers from left
 * to right, so text inserted by an earlier entry is still searched for later ones. An unclosed
 * marker or a wrong argument count throws std::logic_error.
 */
#include "export/pecassql.h"

#include <functional>
#include <stdexcept>
#include <vector>

namespace cidades {

namespace {

using Argumentos = std::vector<std::string>;

std::string codigo(const std::string& x) { return "TRIM(TRAILING FROM " + x + ")"; }
std::string data(const std::string& x) { return "CAST(" + x + " AS DATE)"; }

std::string lote(const Argumentos& a) {
    // The blanks go before RIGHT counts: "0000000012  " gives "00012", then 12. Only a NULL column
    // becomes '00001'; other text that is not digits fails the pattern below and gives NULL.
    const std::string chave = "COALESCE(RIGHT(" + codigo(a[0] + ".LOTELIC") + ",5),'00001')";
    return "IIF(" + chave + " SIMILAR TO '[0-9]{1,5}', CAST(" + chave + " AS INTEGER), NULL)";
}

std::string anoTermo(const Argumentos& a) {
    // A TERMO ending in "24" gives 2024. A NULL or one-character TERMO fails the two-digit test
    // and gives 0.
    const std::string fim = "RIGHT(" + codigo(a[0] + ".TERMO") + ",2)";
    return "IIF(" + fim + " SIMILAR TO '[0-9]{2}', CAST(" + fim + " AS INTEGER)+2000, 0)";
}

std::string orgao(const std::string& x) { return codigo(x + ".PODER") + "||" + codigo(x + ".ORGAO"); }

// The argument count is checked before texto runs, so the builders index their arguments without a
// test.
struct Peca {
    std::string_view nome;
    std::size_t argumentos;
    std::function<std::string(const Argumentos&)> texto;
};

const std::vector<Peca>& pecas() {
    static const std::vector<Peca> p = {
        {"data", 1, [](const Argumentos& a) { return data(a[0]); }},
        {"dias", 2, [](const Argumentos& a) { return data(a[0]) + "-" + data(a[1]); }},
        {"codigo", 1, [](const Argumentos& a) { return codigo(a[0]); }},
        {"maiusculas", 1,
         [](const Argumentos& a) { return "UPPER(CAST(" + a[0] + " AS VARCHAR(1000) CHARACTER SET WIN1252))"; }},
        {"lote", 1, lote},
        {"anoTermo", 1, anoTermo},
        {"orgao", 1, [](const Argumentos& a) { return orgao(a[0]) + "||'00'"; }},
        {"unidade", 1, [](const Argumentos& a) { return orgao(a[0]) + "||" + codigo(a[0] + ".UNIDADE"); }},
        {"publicacaoDoEdital", 2,
         [](const Argumentos& a) {
             return "FROM PUBLICLIC " + a[0] + " WHERE " + a[0] + ".NUMLIC = " + a[1] + ".NUMLIC AND " + a[0] +
                    ".EDITAL = 'S' ORDER BY " + a[0] + ".DTPUB NULLS LAST, " + a[0] + ".TIPOPUBL, " + a[0] + ".NOMPUBL";
         }},
        {"fracao", 1, [](const Argumentos& a) { return "IIF(" + a[0] + " <> FLOOR(" + a[0] + "), " + a[0] + ", NULL)"; }},
        {"prazo", 3,
         [](const Argumentos& a) {
             // With PRAZOEXTP other than 'D', a PRAZOEX of 2 gives 60 days; when it is NULL and m
             // is 12, the result is 360.
             return "IIF(" + a[0] + ".PRAZOEXTP='D',COALESCE(" + a[0] + ".PRAZOEX," + a[1] + "),COALESCE(" + a[0] +
                    ".PRAZOEX," + a[2] + ")*30)";
         }},
    };
    return p;
}

// Splits at every comma, even one inside parentheses, so an argument cannot contain a comma. Empty
// text yields one empty argument, not none.
Argumentos separar(std::string_view texto) {
    Argumentos r;
    std::size_t inicio = 0;
    while (true) {
        const std::size_t v = texto.find(',', inicio);
        std::string_view parte = texto.substr(inicio, v == std::string_view::npos ? std::string_view::npos : v - inicio);
        while (!parte.empty() && parte.front() == ' ') parte.remove_prefix(1);
        while (!parte.empty() && parte.back() == ' ') parte.remove_suffix(1);
        r.emplace_back(parte);
        if (v == std::string_view::npos) return r;
        inicio = v + 1;
    }
}

}  // namespace

std::string pecasSql(std::string_view texto) {
    std::string r(texto);
    for (const Peca& p : pecas()) {
        const std::string marca = "{" + std::string(p.nome) + ":";
        for (std::size_t i = r.find(marca); i != std::string::npos; i = r.find(marca, i)) {
            const std::size_t fim = r.find('}', i);
            if (fim == std::string::npos) throw std::logic_error("marcador SQL sem fim: " + r.substr(i, 40));
            // The view points into r, but separar() returns copies, so the arguments stay valid
            // when r is changed below.
            const Argumentos a = separar(std::string_view(r).substr(i + marca.size(), fim - i - marca.size()));
            if (a.size() != p.argumentos)
                throw std::logic_error("marcador SQL com argumentos errados: " + r.substr(i, fim - i + 1));
            const std::string peca = p.texto(a);
            r.replace(i, fim - i + 1, peca);
            // Continues after the inserted text, so an entry never expands its own output again.
            i += peca.size();
        }
    }
    return r;
}

QString pecasSql(const QString& texto) { return QString::fromStdString(pecasSql(texto.toStdString())); }

}  // namespace cidades
