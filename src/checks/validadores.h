#pragma once
// The code validators' small rule engine: strict whole-number conversion, sorted constant
// sets of ranges and the per-state rule rows the validators walk.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace checks {

// A text that a validator had to read as a whole number and could not. Never read as zero.
class ErroConversao : public std::runtime_error {
public:
    explicit ErroConversao(const QString& texto);
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

// Decimal text to integer: leading blanks skipped, an optional sign, then digits only;
// trailing blanks, other characters, an empty text or a value past the width raise ErroConversao.
std::int64_t inteiro64(const QString& texto);
std::int32_t inteiro32(const QString& texto);

// A closed range of accepted values; one value is a range of one.
struct Faixa {
    std::int64_t de;
    std::int64_t ate;
    constexpr Faixa(std::int64_t v) : de(v), ate(v) {}
    constexpr Faixa(std::int64_t a, std::int64_t b) : de(a), ate(b) {}
};

// Ranges ascending and apart: what the search by halving needs.
constexpr bool faixasOrdenadas(std::span<const Faixa> f) {
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i].de > f[i].ate) return false;
        if (i > 0 && f[i].de <= f[i - 1].ate) return false;
    }
    return true;
}
bool contem(std::span<const Faixa> faixas, std::int64_t v);

// An accepted set: the base ranges without `menos`, plus `mais`.
struct Conjunto {
    std::span<const Faixa> base;
    std::span<const Faixa> menos{};
    std::span<const Faixa> mais{};
    bool tem(std::int64_t v) const { return (contem(base, v) && !contem(menos, v)) || contem(mais, v); }
};

inline constexpr int sempre0 = std::numeric_limits<int>::min();
inline constexpr int sempre1 = std::numeric_limits<int>::max();

// What a row tests before its set.
enum class PreTeste {
    Nenhum,
    Vazio,          // no character: false
    Branco,         // blank after trimming: false
    BrancoAceita,   // blank after trimming: true
};

enum class Modo {
    Conjunto,   // value of the code in the set
    Aceita,     // true, whatever the code holds
    Recusa,     // false
    Continua,   // only the pre-test; the evaluation goes on with the next row of the state
    Textos,     // the code as text is one of `textos`
    Carga,      // the loader's list of `tabelaCarga` for the state and year, with `conjunto` as
                // its differences (menos/mais); `conjunto.base` is the published form when the
                // list is not compiled in
    Camara,     // true for the one MG chamber, otherwise the set
    Especial,   // a rule of its own (`especial`)
    PlanoPadrao,  // true when the standard chart is in use; otherwise the next row of the state
};

struct Regra {
    std::string_view uf;
    int de;
    int ate;
    PreTeste teste;
    Modo modo;
    Conjunto conjunto{};
    int tamanho = 0;              // >0: exact length; <0: at least -tamanho; 0: no test
    bool tamanhoAparado = false;  // the length test reads the trimmed code
    bool aparado = false;         // the trimmed code and year are converted
    std::span<const std::string_view> textos{};
    const char* tabelaCarga = nullptr;
    int anoCarga = 0;             // year of the loader's list; 0 = the fiscal year
    int especial = 0;
    bool largura32 = false;       // the code is read as a 32-bit number
};

// What a rule walk needs from the checks object.
struct ContextoRegra {
    QString uf;
    QString mexer;
    bool planoPadrao = false;
    std::function<bool()> camaraMG;  // the one-chamber exception
};

// First row of the state whose year band holds; `semRegra` when none applies.
bool avaliaRegras(std::span<const Regra> regras, const ContextoRegra& c, const QString& x,
                  bool (*especial)(int, const ContextoRegra&, const QString&, std::int64_t ano), bool semRegra = true);

// The loader's codes of a table for a state and year as numbers, sorted (kept once read).
const std::vector<std::int64_t>& codigosCargaNumericos(const QString& uf, const char* tabela, int ano);

// Per-state code sets of the four funding-source levels.
bool validaFonroFR(const ContextoRegra& c, const QString& x);
bool validaIdusoFR(const ContextoRegra& c, const QString& x);
bool validaGrupoFR(const ContextoRegra& c, const QString& x);
bool validaCodigoFR(const ContextoRegra& c, const QString& x);

// STN source and complement codes.
bool validaFonteStn(int ano, const QString& f);
bool validaComplFonteStn(int ano, const QString& f);
QString listaFonteStn(int ano);
// The STN source codes the validator accepts for the year (numbers, sorted); empty before 2019.
std::vector<std::int64_t> conjuntoFonteStn(int ano);

}  // namespace checks
