// Application-code groups and group/code pairs per state and year.
#include <limits>

#include "checks/validadores.h"
#include "checks/verificacoescadastro.h"

namespace checks {
namespace {

using enum PreTeste;
using M = Modo;
constexpr int A0 = sempre0;
constexpr int A1 = sempre1;
// Open upper end for GO groups from 500 up. R reads groups as 32-bit numbers, so a group above
// 2147483647 raises ErroConversao before the set is searched.
constexpr std::int64_t MAIOR = std::numeric_limits<std::int64_t>::max();

// Builds a row of the group table. largura32 sends the group through inteiro32, and aparado stays
// false, so a trailing blank, as in "100 ", raises ErroConversao instead of being cut. The sets
// only refer to their ranges, so these must be static arrays.
constexpr Regra R(std::string_view uf, int de, int ate, PreTeste t, Modo m, Conjunto c = {}) {
    Regra r{uf, de, ate, t, m, c};
    r.largura32 = true;
    return r;
}

// Used by PI from 2014 to 2017 and by RR from 2014 to 2021, so an edit here changes both states.
constexpr Faixa PI14[] = {0, 100, 110, 120, 130, 131, 200, 210, 220, 230, 240, 250, 260, 270, 280, 300, 310, 320, 330, 340,
                          400, 410, 420, 500, 510, 520, 530};
// Taken out of PI14 for 2016 alone; 250 is accepted again in 2017.
constexpr Faixa SEM_250[] = {250};
constexpr Faixa PI18[] = {0, 100, 110, 115, 120, 130, 135, 140, 150, 160, 170, 200, 210, 215, 220, 230, 240, 270, 280, 300,
                          310, 315, 340, 345, 400, 410, 540, 550, 560};
constexpr Faixa PI19[] = {0, 100, 110, 115, 116, {118, 120}, 129, 130, 135, 140, 150, 160, 170, 200, 210, 215, 220, 230,
                          240, 270, 280, 300, 310, 315, 340, 345, 400, 540, 550, 560};
constexpr Faixa PI22[] = {0, 120, 150, 200, 215, 220, 230, 300, 315, 999};
constexpr Faixa RR22[] = {100, 110, {115, 120}, 130, 131, 135, 140, 150, 160, 170, 200, 210, 215, 220, 230, 240, 250, 260,
                          270, 280, 300, 310, 315, 320, 330, 340, 345, 400, 410, 420, 500, 510, 520, 530, 540, 550, 560};
constexpr Faixa RN19[] = {1, 90, {111, 117}, {120, 125}, 130, 140, {150, 152}, 190, {211, 215}, 220, 230, 240, 250, 290,
                          311, 312, 390, 410, 420, 430, 510, 520, 530, 540, 610, 620, 630, 910, 920, 930, 940, 950, 971,
                          972, 979, 980, 990};
constexpr Faixa RN20_MAIS[] = {961, 962};
constexpr Faixa RN20_PAR_MAIS[] = {560, 961, 962};
// One list for every year. The pair rules in VALIDA_APLICACAO name only some of these groups, so
// 90 passes the group check but has no valid pair.
constexpr Faixa ES[] = {1, 90, {111, 125}, 130, 140, {150, 152}, 190, {211, 215}, 220, 230, 240, 250, 290, 311, 312, 390,
                        410, 420, 430, 460, 510, 520, 530, 540, 550, 560, 610, 620, 630, 708, 709, 711, 761, 910, 920,
                        930, 940, 950, 961, 962, 971, 972, 979, 990};
constexpr Faixa MS14[] = {0, {2, 17}, {19, 21}, {23, 25}, {27, 29}, 31, 32, 36, 37, {49, 53}, 56, 57, 61, {71, 74}, {501, 505}, 515};
constexpr Faixa MS19[] = {0, {2, 17}, {19, 21}, {23, 25}, {27, 29}, 31, 32, {36, 38}, {49, 53}, 56, 57, 71, 72, {74, 76},
                          {501, 505}, 515};
constexpr Faixa MS20[] = {0, {2, 17}, {19, 21}, {23, 25}, {27, 29}, 31, 32, {36, 38}, {49, 53}, 56, 57, 71, 72, {74, 76},
                          {83, 87}, 111, 121, 211, 212, {310, 312}, {331, 339}, 501, 502, 515};
constexpr Faixa MS21[] = {0, {2, 7}, 18, 19, 21, {23, 25}, {27, 29}, 31, 32, {36, 53}, 56, 71, 72, {74, 76}, {83, 87}, 111,
                          121, 211, 212, {310, 312}, {334, 341}, 501, 502, 515};
constexpr Faixa SP14[] = {0, 100, 110, 111, 120, 121, 130, 131, 200, 210, 211, 220, 221, 230, 231, 240, 241, {250, 253},
                          {260, 265}, 300, 310, 311, 320, 330, 340, 400, 410, 411, 420, 430, 440, 450, 460, 470, 500,
                          510, 511, 600, {610, 612}, 620};
constexpr Faixa SP15_MAIS[] = {140, 141};
constexpr Faixa SP16_MAIS[] = {140, 141, 212, 213};
constexpr Faixa SP17[] = {0, 100, 110, 111, 120, 121, 130, 131, 140, 141, 200, {210, 213}, 220, 221, 230, 231, 240, 241,
                          {250, 253}, {260, 269}, {271, 274}, 300, 310, 311, 320, 330, 340, 400, 410, 411, 420, 430,
                          440, 450, 460, 470, 500, 510, 511, {600, 602}, {610, 618}, {620, 622}};
// Group 0, accepted up to 2017, is no longer in the SP lists from here on.
constexpr Faixa SP18[] = {100, 110, 111, 120, 121, 130, 131, 140, 141, 200, {210, 213}, 220, 221, 230, 231, 240, 241,
                          {250, 253}, {260, 269}, {271, 274}, {300, 311}, 320, 330, 340, 350, 351, 360, 361, 400, 410,
                          411, 420, 430, 440, 450, 460, 470, 500, 510, 511, {600, 602}, {610, 618}, {620, 622}};
// Base for 2019 to 2022. Each later year states its whole difference from this list, not from the
// year before, so 312, added in 2020, is repeated for 2021 and 2022.
constexpr Faixa SP19[] = {100, 110, 111, 120, 121, 130, 131, 140, 141, {200, 207}, {210, 213}, 220, 221, {230, 233},
                          {240, 243}, {250, 253}, {260, 269}, {271, 277}, {280, 288}, {291, 305}, {307, 311}, 320, 330,
                          340, 350, 351, 360, 361, 400, 410, 411, 420, 430, 440, 450, 460, 470, 500, 510, 511,
                          {600, 602}, {610, 618}, {620, 622}, 700};
constexpr Faixa SP20_MAIS[] = {312, {603, 606}, 800, 900};
constexpr Faixa SP21_MAIS[] = {190, 312, {603, 606}, 800, 900};
constexpr Faixa SP22_MAIS[] = {112, 190, 312, 313, {603, 606}, 800, 900};
constexpr Faixa SP22_FORA[] = {{275, 277}};
constexpr Faixa SP23[] = {100, {110, 112}, 120, 121, 130, 131, 140, 141, 190, {200, 207}, {210, 213}, 220, 221,
                          {230, 233}, {240, 243}, {250, 253}, {260, 269}, {271, 274}, {280, 288}, {291, 305},
                          {307, 313}, 320, 330, 340, 350, 351, 360, 361, 400, 410, 411, 420, 430, 440, 450, 460, 470,
                          500, 510, 511, {600, 606}, 690, 700, 800, 801, 900, 901};
constexpr Faixa GO[] = {0, {2, 17}, {19, 21}, {23, 25}, {27, 29}, 31, 32, 36, 37, {49, 53}, {56, 65}, {71, 80}, {500, MAIOR}};
constexpr Faixa RS[] = {{0, 9}};
// Consulted only when the chamber exception does not hold: if camaraMG answers true, the group
// passes without being converted.
constexpr Faixa MG19[] = {{0, 3}, 12, 13, {16, 19}, {22, 24}, 29, {42, 58}, 60, {88, 93}};
constexpr Faixa MG20[] = {{0, 3}, {5, 8}, 12, 13, {16, 19}, {22, 24}, 29, {42, 47}, {53, 62}, {88, 93}};
constexpr Faixa MG21[] = {{0, 3}, {5, 8}, 12, 13, {16, 19}, {22, 24}, 29, 30, {42, 47}, {53, 68}, {88, 93}};
constexpr Faixa MG22[] = {{0, 8}, 12, 13, {16, 24}, {29, 36}, {42, 47}, {53, 93}};

// The bands of a state do not overlap, so one row decides, except in RR: its PlanoPadrao row
// stands first because it must be able to accept before the year rows are tried. Vazio turns an
// empty group into false, while a Nenhum row with a set lets it reach inteiro32 and raise. RN
// outside 2019 and 2020, and states not listed, match no row and are accepted through the default
// semRegra.
constexpr Regra GRUPO_VINCULO[] = {
    R("PI", A0, 2013, Nenhum, M::Aceita),
    R("PI", 2014, 2015, Vazio, M::Conjunto, {PI14}),
    R("PI", 2016, 2016, Vazio, M::Conjunto, {PI14, SEM_250}),
    R("PI", 2017, 2017, Vazio, M::Conjunto, {PI14}),
    R("PI", 2018, 2018, Vazio, M::Conjunto, {PI18}),
    R("PI", 2019, 2021, Vazio, M::Conjunto, {PI19}),
    R("PI", 2022, A1, Vazio, M::Conjunto, {PI22}),
    R("RR", A0, A1, Nenhum, M::PlanoPadrao),
    R("RR", A0, 2013, Nenhum, M::Aceita),
    R("RR", 2014, 2021, Vazio, M::Conjunto, {PI14}),
    R("RR", 2022, A1, Vazio, M::Conjunto, {RR22}),
    R("RN", 2019, 2019, Nenhum, M::Conjunto, {RN19}),
    R("RN", 2020, 2020, Nenhum, M::Conjunto, {RN19, {}, RN20_MAIS}),
    R("ES", A0, A1, Branco, M::Conjunto, {ES}),
    // No list before 2014: every group passes, as in PI and RR.
    R("MS", A0, 2013, Nenhum, M::Aceita),
    R("MS", 2014, 2018, Nenhum, M::Conjunto, {MS14}),
    R("MS", 2019, 2019, Nenhum, M::Conjunto, {MS19}),
    R("MS", 2020, 2020, Nenhum, M::Conjunto, {MS20}),
    R("MS", 2021, A1, Nenhum, M::Conjunto, {MS21}),
    R("SP", A0, 2014, Vazio, M::Conjunto, {SP14}),
    R("SP", 2015, 2015, Vazio, M::Conjunto, {SP14, {}, SP15_MAIS}),
    R("SP", 2016, 2016, Vazio, M::Conjunto, {SP14, {}, SP16_MAIS}),
    R("SP", 2017, 2017, Vazio, M::Conjunto, {SP17}),
    R("SP", 2018, 2018, Vazio, M::Conjunto, {SP18}),
    R("SP", 2019, 2019, Vazio, M::Conjunto, {SP19}),
    R("SP", 2020, 2020, Vazio, M::Conjunto, {SP19, {}, SP20_MAIS}),
    R("SP", 2021, 2021, Vazio, M::Conjunto, {SP19, {}, SP21_MAIS}),
    R("SP", 2022, 2022, Vazio, M::Conjunto, {SP19, SP22_FORA, SP22_MAIS}),
    R("SP", 2023, A1, Vazio, M::Conjunto, {SP23}),
    R("GO", A0, A1, Nenhum, M::Conjunto, {GO}),
    R("RS", A0, A1, Nenhum, M::Conjunto, {RS}),
    R("MG", 2023, A1, Nenhum, M::Aceita),
    R("MG", 2020, 2020, Nenhum, M::Conjunto, {MG20}),
    R("MG", 2021, 2021, Nenhum, M::Conjunto, {MG21}),
    R("MG", 2022, 2022, Nenhum, M::Conjunto, {MG22}),
    R("MG", A0, 2019, Nenhum, M::Camara, {MG19}),
};

// SP pairs: free groups (any code), groups of code 000/0000 only, and from 2021 the numbered
// groups with a few small codes.
constexpr Faixa SP17_LIVRE[] = {100, 130, 200, 210, 212, 213, 220, 230, 240, 260, {264, 269}, 300, 400, 500, 600};
// Keep a group out of both lists at once: the free list would win and any code would pass.
// Together the two hold the groups of SP17 except 0, which has no valid pair.
constexpr Faixa SP17_ZERO[] = {110, 111, 120, 121, 131, 140, 141, 211, 221, 231, 241, {250, 253}, {261, 263}, {271, 274},
                               310, 311, 320, 330, 340, 410, 411, 420, 430, 440, 450, 460, 470, 510, 511, 601, 602,
                               {610, 618}, {620, 622}};
constexpr Faixa SP18_LIVRE_MAIS[] = {{301, 309}};
constexpr Faixa SP18_ZERO_MAIS[] = {350, 351, 360, 361};
constexpr Faixa SP19_LIVRE[] = {100, 130, {200, 207}, 210, 212, 213, 220, 230, 232, 233, 240, 242, 243, 260, {264, 269},
                                {280, 285}, 287, 288, {291, 305}, {307, 309}, 400, 500, 600};
constexpr Faixa SP19_ZERO[] = {110, 111, 120, 121, 131, 140, 141, 211, 221, 231, 241, {250, 253}, {261, 263}, {271, 277},
                               286, 310, 311, 320, 330, 340, 350, 351, 360, 361, 410, 411, 420, 430, 440, 450, 460,
                               470, 510, 511, 601, 602, {610, 618}, {620, 622}, 700};
constexpr Faixa SP20_LIVRE_MAIS[] = {312, 800, 900};
constexpr Faixa SP20_ZERO_MAIS[] = {{603, 606}};
constexpr Faixa SP21_LIVRE_MAIS[] = {190, 286, 312, 800, 900};
// 261-263 and 271-274 pass to NUMERADOS and 286 to the free groups. 275-277 keep the zero code for
// 2021 and are dropped in 2022.
constexpr Faixa SP21_ZERO_FORA[] = {{261, 263}, {271, 274}, 286};
constexpr Faixa SP22_LIVRE_MAIS[] = {112, 190, 286, 312, 800, 900};
constexpr Faixa SP22_ZERO_FORA[] = {{261, 263}, {271, 277}, 286};
constexpr Faixa SP22_ZERO_MAIS[] = {313, {603, 606}};
// Written out whole instead of as a difference. Compared with 2022, groups 233 and 600 leave the
// free list and take only the zero code.
constexpr Faixa SP23_LIVRE[] = {100, 112, 130, 190, {200, 207}, 210, 212, 213, 220, 230, 232, 240, 242, 243, 260,
                                {264, 269}, {280, 288}, {291, 305}, {307, 309}, 312, 400, 500, 800, 801, 900, 901};
constexpr Faixa SP23_ZERO[] = {110, 111, 120, 121, 131, 140, 141, 211, 221, 231, 233, 241, {250, 253}, 310, 311, 313, 320,
                               330, 340, 350, 351, 360, 361, 410, 411, 420, 430, 440, 450, 460, 470, 510, 511,
                               {600, 606}, 690, 700};
// Must name the same groups as the texts in numerado, since VALIDA_APLICACAO tests both.
constexpr Faixa NUMERADOS[] = {{261, 263}, {271, 274}};
constexpr Faixa EXTRAS21[] = {1, 2};
constexpr Faixa EXTRAS23[] = {{1, 3}};

// One year band of the SP pair rules. An empty extras switches the numbered groups off; before
// 2021 those groups are in the zero list.
struct ParesSP {
    int de;
    int ate;
    Conjunto livres;
    Conjunto zero;
    std::span<const Faixa> extras;
};
// The bands must cover every int without a gap, because VALIDA_APLICACAO uses the matching row
// without testing for null.
constexpr ParesSP PARES_SP[] = {
    {A0, 2017, {SP17_LIVRE}, {SP17_ZERO}, {}},
    {2018, 2018, {SP17_LIVRE, {}, SP18_LIVRE_MAIS}, {SP17_ZERO, {}, SP18_ZERO_MAIS}, {}},
    {2019, 2019, {SP19_LIVRE}, {SP19_ZERO}, {}},
    {2020, 2020, {SP19_LIVRE, {}, SP20_LIVRE_MAIS}, {SP19_ZERO, {}, SP20_ZERO_MAIS}, {}},
    {2021, 2021, {SP19_LIVRE, {}, SP21_LIVRE_MAIS}, {SP19_ZERO, SP21_ZERO_FORA, SP20_ZERO_MAIS}, EXTRAS21},
    {2022, 2022, {SP19_LIVRE, {}, SP22_LIVRE_MAIS}, {SP19_ZERO, SP22_ZERO_FORA, SP22_ZERO_MAIS}, EXTRAS21},
    {2023, A1, {SP23_LIVRE}, {SP23_ZERO}, EXTRAS23},
};

constexpr Faixa ES_QUALQUER[] = {1, {111, 115}, 118, 119, 211};
constexpr Faixa ES_NAO_ZERO[] = {125, 220, 312, 510, 520};
// The same braces mean two things in the rows: {151, 152} is a range of groups, but {30, 70} is
// two single codes, so group 151 takes 30 or 70 and not 50. codigos is searched by contem, so it
// must ascend; a lone code is written twice, as 210 is.
struct ParES {
    Faixa grupos;
    Faixa codigos[2];
};
constexpr ParES PARES_ES[] = {
    {{151, 152}, {30, 70}},
    {{214, 215}, {210, 210}},
    {390, {10, 90}},
    {920, {10, 20}},
};
// Zero is not listed because 2019 accepts it only as the text 000; 2020 lists 0 and so takes other
// spellings of it too.
constexpr Faixa RN19_CODIGOS[] = {116, 117, 410, 420};
constexpr Faixa RN20_CODIGOS[] = {0, 40, 60};

bool numerado(const QString& grupo) {
    static constexpr const char* textos[] = {"261", "262", "263", "271", "272", "273", "274"};
    for (const char* t : textos)
        if (grupo == QLatin1String(t)) return true;
    return false;
}

}  // namespace

bool TVerificacoesCadastro::VERIFICA_GRUPO_VINCULO(const QString& X) {
    // GRUPO_VINCULO has no Especial row, so this only fills the parameter and is not called.
    static constexpr auto nada = [](int, const ContextoRegra&, const QString&, std::int64_t) { return false; };
    return avaliaRegras(GRUPO_VINCULO, contextoRegra(), X, nada);
}

bool TVerificacoesCadastro::VALIDA_VINGRUPO(const QString& VINGRUPO) {
    // Settles blank groups before the table, where a blank would raise for GO and pass for PI up
    // to 2013.
    if (VINGRUPO.trimmed().isEmpty()) return false;
    return VERIFICA_GRUPO_VINCULO(VINGRUPO);
}

// Checks a group together with its code for SP, ES, RN and RR; other states accept any pair. A
// blank on either side gives false, and a year, group or code that has to be converted and is not
// a number raises ErroConversao. The group check is not called here, so a group added to
// GRUPO_VINCULO may need adding to the pair lists too.
bool TVerificacoesCadastro::VALIDA_APLICACAO(const QString& VINGRUPO, const QString& VINCODIGO) {
    const bool sp = UF == QLatin1String("SP"), es = UF == QLatin1String("ES"), rn = UF == QLatin1String("RN"),
               rr = UF == QLatin1String("RR");
    if (!sp && !es && !rn && !rr) return true;
    const QString grupo = VINGRUPO.trimmed(), codigo = VINCODIGO.trimmed();
    if (grupo.isEmpty() || codigo.isEmpty()) return false;
    const std::int32_t ano = inteiro32(Mexer);
    if (sp) {
        const ParesSP* p = nullptr;
        for (const ParesSP& r : PARES_SP)
            if (ano >= r.de && ano <= r.ate) p = &r;
        // Up to 2018 blanks around the group are cut; from 2019 it is converted as received, so a
        // trailing blank raises.
        const std::int32_t g = inteiro32(ano <= 2018 ? grupo : VINGRUPO);
        const bool comNumerados = !p->extras.empty();
        if (!p->livres.tem(g) && !p->zero.tem(g) && !(comNumerados && contem(NUMERADOS, g))) return false;
        // Any group that got this far accepts a zero code, but only in these two spellings; "0"
        // goes on to the tests below.
        if (codigo == QLatin1String("000") || codigo == QLatin1String("0000")) return true;
        // In 2021 group 261 passes with code 2 and fails with 3; from 2023 code 3 passes too.
        if (comNumerados && numerado(VINGRUPO) && contem(p->extras, inteiro32(VINCODIGO))) return true;
        // A free group takes the code without converting it, so letters pass as well.
        return p->livres.tem(g);
    }
    if (es) {
        const std::int32_t g = inteiro32(grupo);
        if (contem(ES_QUALQUER, g)) return true;
        // Compared as a number, so 0, 000 and 0000 are all refused.
        if (contem(ES_NAO_ZERO, g)) return inteiro32(codigo) != 0;
        // The group ranges do not overlap, so the first match decides: 214 with 210 passes, 920
        // with 30 fails.
        for (const ParES& p : PARES_ES)
            if (g >= p.grupos.de && g <= p.grupos.ate) return contem(p.codigos, inteiro32(codigo));
        return false;
    }
    if (rn) {
        if (ano == 2019)
            return contem(RN19, inteiro32(grupo)) && (codigo == QLatin1String("000") || contem(RN19_CODIGOS, inteiro32(codigo)));
        if (ano == 2020) return Conjunto{RN19, {}, RN20_PAR_MAIS}.tem(inteiro32(grupo)) && contem(RN20_CODIGOS, inteiro32(codigo));
        return true;
    }
    return ano == 2022 && contem(RR22, inteiro32(grupo));
}

}  // namespace checks
