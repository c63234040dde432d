// Government functions and sub-functions accepted per state and year.
#include "checks/validadores.h"
#include "checks/verificacoescadastro.h"
#include "components/funcoes.h"

namespace checks {
namespace {

// Years and states aside, function codes 29 to 98 are refused here; FUNCOES_MT differs only by
// adding 77.
constexpr Faixa FUNCOES[] = {{1, 28}, 99};
constexpr Faixa FUNCOES_MT[] = {{1, 28}, 77, 99};
constexpr Faixa SUBFUNCOES[] = {31, 32, 61, 62, 91, 92, {121, 131}, {151, 153}, {181, 183}, 211, 212, {241, 244},
                                {271, 274}, {301, 306}, {331, 334}, {361, 368}, 391, 392, {421, 423}, {451, 453}, 481,
                                482, 511, 512, {541, 545}, {571, 573}, {601, 609}, 631, 632, {661, 665}, {691, 695},
                                721, 722, {751, 754}, {781, 785}, {811, 813}, {841, 847}, 997, 999};
// The values in the SEM_ tables all fall inside SUBFUNCOES ranges, for example 368 in 361 to 368,
// whereas 779 in MAIS_779 lies outside them.
constexpr Faixa SEM_601_604[] = {{601, 604}};
constexpr Faixa SEM_603_604[] = {603, 604};
constexpr Faixa SEM_602_603[] = {602, 603};
constexpr Faixa SEM_368_601_604[] = {368, {601, 604}};
constexpr Faixa SEM_608_609_847[] = {608, 609, 847};
constexpr Faixa SEM_368_847[] = {368, 847};
constexpr Faixa SEM_847_997[] = {847, 997};
constexpr Faixa SEM_601_604_847[] = {{601, 604}, 847};
constexpr Faixa SEM_847[] = {847};
constexpr Faixa MAIS_779[] = {779};
// An entry out of order in one of these three tables stops the build.
static_assert(faixasOrdenadas(SUBFUNCOES) && faixasOrdenadas(SEM_601_604_847) && faixasOrdenadas(SEM_368_601_604));

// Sub-function set by state and year: {state, last year of the first band, first band, later band}.
// A state with one set in every year has the same set in both bands and reads no year.
struct RegraSubfuncao {
    std::string_view uf;
    // Inclusive: for MG, 2019 still takes the first band and 2020 takes the later one.
    int ateAno;
    Conjunto ate;
    Conjunto depois;
    // When false, VALIDA_SUBFUNCAO looks only at depois, so ateAno and ate have no effect on the
    // result.
    bool leAno = true;
};
// The row for every other state must stay last, because VALIDA_SUBFUNCAO picks it by position and
// not by its state text.
constexpr RegraSubfuncao SUBFUNCAO[] = {
    {"CE", 0, {SUBFUNCOES, SEM_601_604}, {SUBFUNCOES, SEM_601_604}, false},
    {"GO", 0, {SUBFUNCOES}, {SUBFUNCOES}, false},
    {"MG", 2019, {SUBFUNCOES}, {SUBFUNCOES, SEM_368_601_604}},
    {"MS", 2019, {SUBFUNCOES, SEM_603_604}, {SUBFUNCOES, SEM_601_604}},
    {"MT", 2015, {SUBFUNCOES, SEM_608_609_847, MAIS_779}, {SUBFUNCOES, SEM_368_847, MAIS_779}},
    {"PA", 2017, {SUBFUNCOES, SEM_847_997}, {SUBFUNCOES, SEM_601_604}},
    {"PE", 2013, {SUBFUNCOES, SEM_608_609_847}, {SUBFUNCOES, SEM_601_604_847}},
    {"PI", 2013, {SUBFUNCOES, SEM_602_603}, {SUBFUNCOES, SEM_601_604}},
    {"RJ", 2014, {SUBFUNCOES, SEM_847}, {SUBFUNCOES, SEM_601_604_847}},
    {"RR", 2013, {SUBFUNCOES}, {SUBFUNCOES, SEM_601_604_847}},
    {"SP", 2022, {SUBFUNCOES}, {SUBFUNCOES, SEM_601_604}},
    {"", 2013, {SUBFUNCOES}, {SUBFUNCOES, SEM_601_604}},  // every other state
};

}  // namespace

// An empty code fails before any state rule. Code 77 passes in MT but fails in GO, where FUNCOES
// jumps from 28 to 99.
bool TVerificacoesCadastro::VALIDA_FUNCAO(const QString& X) {
    const QString codigo = Funcoes::Peganumero(X);
    if (codigo.isEmpty()) return false;
    if (UF == QLatin1String("RR")) {
        // Either condition is enough for RR to accept any non-empty code: 50 passes in 2013, but
        // in 2014 without VUtilizaPlanoPadrao it is refused.
        if (VUtilizaPlanoPadrao || inteiro32(Mexer) <= 2013) return true;
        return contem(FUNCOES, inteiro32(codigo));
    }
    if (UF == QLatin1String("MT")) return contem(FUNCOES_MT, inteiro32(codigo));
    return contem(FUNCOES, inteiro32(codigo));
}

bool TVerificacoesCadastro::VALIDA_SUBFUNCAO(const QString& X, const QString& ANO) {
    const QString codigo = Funcoes::Peganumero(X);
    if (codigo.isEmpty()) return false;
    // Starting on the last row means regra is never null, even when no state matches in the loop.
    const RegraSubfuncao* regra = &SUBFUNCAO[std::size(SUBFUNCAO) - 1];
    for (const RegraSubfuncao& r : SUBFUNCAO)
        if (UF == QLatin1String(r.uf.data(), static_cast<qsizetype>(r.uf.size()))) {
            regra = &r;
            break;
        }
    if (!regra->leAno) return regra->depois.tem(inteiro32(codigo));
    // ANO takes precedence; the year in Mexer is used only when ANO is empty.
    const std::int32_t ano = inteiro32(ANO.isEmpty() ? Mexer : ANO);
    // Unlike VALIDA_FUNCAO, the flag alone is not enough: for 2013 and earlier the RR row is still
    // consulted.
    if (UF == QLatin1String("RR") && ano >= 2014 && VUtilizaPlanoPadrao) return true;
    return (ano <= regra->ateAno ? regra->ate : regra->depois).tem(inteiro32(codigo));
}

// Neither argument is read, so a pair passes even if one of its codes would fail on its own.
bool TVerificacoesCadastro::VALIDA_FUNCAOSUBFUNCAO(const QString&, const QString&) { return true; }

}  // namespace checks
