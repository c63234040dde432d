// Accepted codes of the four funding-source levels per state and fiscal year. One row per
// rule, in evaluation order within each state. Long detailed-source sets come from the
// loaders' lists (one copy of the data) with their differences listed beside them.
#include "checks/validadores.h"

namespace checks {
namespace {

using enum PreTeste;
using M = Modo;
// Open ends of a rule's year span: A0 goes in the first year's place and A1 in the last year's, so
// A0 to 2021 means every year through 2021 and 2022 to A1 means 2022 onwards.
constexpr int A0 = sempre0;
constexpr int A1 = sempre1;

// Builds the plain rule. The helpers below take a rule by value, set their own fields and return
// it, so they nest inside the constexpr tables, as in apar(txt(R(...), RN_COD2021)). The set may
// be left out for modes that need none, such as Recusa or Continua.
constexpr Regra R(std::string_view uf, int de, int ate, PreTeste t, Modo m, Conjunto c = {}) {
    return Regra{uf, de, ate, t, m, c};
}
// Sets the length condition of a row. Some rows pass a negative n, as the -4 of MS and RS from
// 2023, so the sign is part of the rule and must be kept when a row is copied.
constexpr Regra tam(Regra r, int n, bool aparado = false) {
    r.tamanho = n;
    r.tamanhoAparado = aparado;
    return r;
}
constexpr Regra apar(Regra r) {
    r.aparado = true;
    return r;
}
// Stores a span, not a copy, so the array passed in must outlive the table. The namespace-level
// constexpr arrays do; a local array would not.
constexpr Regra txt(Regra r, std::span<const std::string_view> t) {
    r.textos = t;
    return r;
}
// Names the loaders' table a row relies on. The year is given where a row ties itself to one
// year's list: PA from 2022 onwards names 2022, and CE through 2019 names 2019. Left out, it stays
// 0.
constexpr Regra carga(Regra r, const char* tabela, int ano = 0) {
    r.tabelaCarga = tabela;
    r.anoCarga = ano;
    return r;
}
// The number selects the case in especialFonro: 1 for PA 2018, 2 for AL from 2022, 3 for RS from
// 2023. A new number needs its own case there, or the value is refused.
constexpr Regra esp(Regra r, int n) {
    r.especial = n;
    return r;
}

// Three-digit national sources (84) and four-digit complements (28).
constexpr Faixa FONTES3[] = {500, 501, {540, 544}, {550, 553}, {569, 576}, {599, 604}, 621, 622, {631, 636}, {659, 662},
                             665, 669, {700, 719}, {749, 761}, {799, 803}, {860, 862}, 869, 880, 898, 899};
constexpr Faixa COMPL4[] = {0, 1001, 1002, 1070, 1111, {1121, 1125}, 1131, 1132, 1141, 1151, 2111, {2121, 2125}, 2131, 2132,
                            2141, 2151, 3110, 3120, 3210, 3220};
// The SEM sets are subtracted from FONTES3 or COMPL4. Their names are only hints, so read the
// values: this one also removes 3220.
constexpr Faixa SEM_3210[] = {3210, 3220};
constexpr Faixa SEM_2122[] = {2122};
constexpr Faixa SEM_662[] = {662};
// Removes the whole run 711 to 719. Of the ranges in FONTES3, 599 to 604 then ends at 603 and 700
// to 719 ends at 710.
constexpr Faixa SEM_604_662_711[] = {604, 662, {711, 719}};
constexpr Faixa SEM_662_760_803[] = {662, 760, 803};
// Here 712 to 714 and 719 go, but 715 to 718 stay accepted; the name does not stand for a run from
// 712 to 719.
constexpr Faixa SEM_662_712_719[] = {662, {712, 714}, 719};
constexpr Faixa SEM_662_711_714[] = {662, {711, 714}};

// ---- detailed source ----
constexpr Faixa PA2018[] = {1001, 1021, {1111, 1120}, 1130, 1140, 1190, {1211, 1221}, 1230, 1240, 1290, 1311, 1312, 1390,
                            1410, 1420, 1450, 1910, 1920, 1930, 1940, 1950, 1970, 1980, 1990, 2001, 2021, {2111, 2120},
                            2130, 2140, 2190, {2211, 2221}, 2230, 2240, 2290, 2311, 2312, 2390, 2410, 2420, 2450, 2910,
                            2920, 2930, 2940, 2950};
// Published form of lists not compiled in (PA 2019 has no load; PE is given only by size).
constexpr Faixa PA_FORMA19[] = {{10010000, 29900000}};
// A FORMA set is one wide span that limits the size of the number and does not list codes:
// 15000001 lies inside it whether or not such a source was published.
constexpr Faixa PA_FORMA22[] = {{15000000, 28990000}};
// This code lies above the end of PA_FORMA19 and the 2021 addition below lies within it, so
// neither changes that span. They are differences from the loaders' list.
constexpr Faixa PA2020_FORA[] = {99999999};
constexpr Faixa PA2021_MAIS[] = {12152100};
constexpr Faixa MA2018[] = {0, {7, 16}, {21, 28}, {49, 57}};
constexpr Faixa MA2019[] = {{0, 2}, 15, 16, {21, 28}, {49, 57}, 99};
constexpr Faixa MA_FORMA20[] = {{100000000, 293000000}};
constexpr Faixa MA2020_MAIS[] = {114000003, 114000004, 129000001, 132000001, 136000001, 136000002, 137000000};
constexpr Faixa MA_FORMA21[] = {{1001, 2990}};
// Accepts the value zero alone. MA uses it at three levels: detailed source in 2022, use
// identifier in 2020 and 2021, and source code in 2022.
constexpr Faixa ZERO[] = {0};
constexpr Faixa RO2020[] = {{0, 104}, 9999};
// The isolated high code changes with the year. Through 2018 it is 99; in 2019 it is 9999, and 99
// falls outside because the run stops at 98. From 2020 the run reaches 104, so 99 is accepted
// again as part of it.
constexpr Faixa RO2019[] = {{0, 98}, 9999};
constexpr Faixa RO2016[] = {{0, 85}, 99};
constexpr Faixa RO2017[] = {{0, 97}, 99};
constexpr Faixa CE_FORMA19[] = {{1001000000, 1990000003}};
// The upper end does not fit a signed 32-bit integer (maximum 2147483647), so these codes need 64
// bits both in the sets and when the typed text is converted.
constexpr Faixa CE_FORMA20[] = {{1001000000, 2990000003}};
constexpr Faixa CE2020_MAIS[] = {1410000001, 1410000002, 1420000001, 2410000001, 2410000002, 2420000001};
// Each code starting with 1 has a twin starting with 2, here and in CE2020_MAIS (1410013101 and
// 2410013101), so a change to one normally needs the other. Ranges must stay in ascending order
// for the static_assert below.
constexpr Faixa CE2020_FORA[] = {1410013101, 1410013102, 1410023101, 1410023102, 1420013101, 1420013102,
                                 1420023101, 1420023102, 1972000000, 2410013101, 2410013102, 2410023101,
                                 2410023102, 2420013101, 2420013102, 2420023101, 2420023102, 2972000000};
constexpr Faixa CE_FORMA22[] = {{1500000000, 2899000001}};
// One above the end of CE_FORMA22, so it takes nothing away from the span itself and counts only
// against the loaders' list.
constexpr Faixa CE2022_FORA[] = {2899000002};
constexpr Faixa MT2022[] = {0, {600, 605}, 609, 700, 701, 750, {800, 804}, 901, 1001000, 1002000, 1070000, 1111000,
                            1121000, 2111000, 2121000, 3110000, 3110800, 3120000, 3120800, 3210000, 3220000};
// Base of every MT rule through 2021, not of 2019 alone. A code added here is accepted in all
// those years unless the year's FORA set removes it.
constexpr Faixa MT2019[] = {0, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000, 12000, 13000, 14000, 15000,
                            16000, 17000, 18000, 19000, 20000, 21000, 22000, 23000, 29000, 31000, 32000, 36000, 37000,
                            38000, 49000, 50000, 51000, 52000, 53000, 54000, 55000, 56000, 57000, 58000, 59000, 60000,
                            61000, 70000};
constexpr Faixa MT2021_MAIS[] = {24000, 25000, 27000, 28000, 71000, 72000, 73000, 74000, 75000, 76000, 77000, 78000,
                                 80000, 81000, 82000, 111000, 112000};
// Additions are counted from MT2019, not from the year before, so a code valid in both 2020 and
// 2021 must be in both lists. 2021 has these plus 24000, 25000, 27000, 28000 and 81000.
constexpr Faixa MT2020_MAIS[] = {71000, 72000, 73000, 74000, 75000, 76000, 77000, 78000, 80000, 82000, 111000, 112000};
constexpr Faixa MT2017_FORA[] = {21000, 22000, 23000};
// Through 2016 the base loses these four and gains the four of MT2016_MAIS. 21000 and 23000,
// removed for 2017 and 2018, remain accepted here.
constexpr Faixa MT2016_FORA[] = {22000, 38000, 61000, 70000};
constexpr Faixa MT2016_MAIS[] = {24000, 25000, 27000, 28000};
// PE lists are published only by size and range here: codes of the published form pass.
constexpr Faixa PE_FORMA21[] = {{10010000, 19900000}};
constexpr Faixa PE_FORMA22[] = {{15001001, 98990000}};
constexpr Faixa SE_FORMA23[] = {{15000000, 98981401}};
constexpr Faixa SE_FORMA22[] = {{15000000, 98800000}};
constexpr Faixa SE_FORMA20[] = {{10010000, 29903120}};
constexpr Faixa MG2023[] = {0, 1001, 1002, 1070, 1111, 1121, 2111, 2121, 3110, 3120, 3210, 3220, 7000, 7001};
constexpr Faixa PI2023[] = {1111, 1121, 2111, 2121, 3120, 3220, {7000, 7004}, 9120, 9999};

// Order carries meaning. Rows for all years that test for a blank and continue come before the
// year rows, and a Recusa row for all years closes the state; moved up, it would cover the years
// listed after it. Example for RO: 104 is in the set of 2020 and 2021 but not in that of 2019, and
// 3210 is left out in 2022 and accepted from 2023.
constexpr Regra FONRO[] = {
    esp(R("PA", 2018, 2018, Branco, M::Especial), 1),
    carga(R("PA", 2019, 2019, Branco, M::Carga, {PA_FORMA19}), "FONRO"),
    carga(R("PA", 2020, 2020, Branco, M::Carga, {PA_FORMA19, PA2020_FORA}), "FONRO"),
    carga(R("PA", 2021, 2021, Branco, M::Carga, {PA_FORMA19, {}, PA2021_MAIS}), "FONRO"),
    carga(R("PA", 2022, A1, Branco, M::Carga, {PA_FORMA22}), "FONRO", 2022),
    R("PA", A0, A1, Nenhum, M::Recusa),
    R("MA", 2018, 2018, Branco, M::Conjunto, {MA2018}),
    R("MA", 2019, 2019, Branco, M::Conjunto, {MA2019}),
    carga(R("MA", 2020, 2020, Branco, M::Carga, {MA_FORMA20, {}, MA2020_MAIS}), "FONRO"),
    carga(R("MA", 2021, 2021, Branco, M::Carga, {MA_FORMA21}), "FONRO"),
    R("MA", 2022, 2022, Branco, M::Conjunto, {ZERO}),
    R("MA", 2023, A1, Nenhum, M::Aceita),
    R("MA", A0, A1, Nenhum, M::Recusa),
    R("RO", A0, A1, Branco, M::Continua),
    R("RO", 2020, 2021, Nenhum, M::Conjunto, {RO2020}),
    R("RO", 2022, 2022, Nenhum, M::Conjunto, {COMPL4, SEM_3210}),
    R("RO", 2023, A1, Nenhum, M::Conjunto, {COMPL4}),
    R("RO", 2019, 2019, Nenhum, M::Conjunto, {RO2019}),
    R("RO", 2016, 2016, Nenhum, M::Conjunto, {RO2016}),
    R("RO", 2017, 2018, Nenhum, M::Conjunto, {RO2017}),
    R("RO", A0, A1, Nenhum, M::Recusa),
    R("CE", A0, A1, Branco, M::Continua),
    carga(R("CE", A0, 2019, Nenhum, M::Carga, {CE_FORMA19}), "FONRO", 2019),
    carga(R("CE", 2020, 2021, Nenhum, M::Carga, {CE_FORMA20, CE2020_FORA, CE2020_MAIS}), "FONRO"),
    carga(R("CE", 2022, A1, Nenhum, M::Carga, {CE_FORMA22, CE2022_FORA}), "FONRO", 2022),
    R("MT", A0, A1, Branco, M::Continua),
    R("MT", 2022, A1, Nenhum, M::Conjunto, {MT2022}),
    R("MT", 2021, 2021, Nenhum, M::Conjunto, {MT2019, {}, MT2021_MAIS}),
    R("MT", 2020, 2020, Nenhum, M::Conjunto, {MT2019, {}, MT2020_MAIS}),
    R("MT", 2019, 2019, Nenhum, M::Conjunto, {MT2019}),
    R("MT", 2017, 2018, Nenhum, M::Conjunto, {MT2019, MT2017_FORA}),
    R("MT", A0, 2016, Nenhum, M::Conjunto, {MT2019, MT2016_FORA, MT2016_MAIS}),
    R("PE", A0, A1, Branco, M::Continua),
    R("PE", 2021, 2021, Nenhum, M::Conjunto, {PE_FORMA21}),
    R("PE", 2022, A1, Nenhum, M::Conjunto, {PE_FORMA22}),
    R("PE", A0, A1, Nenhum, M::Recusa),
    R("SE", A0, A1, Branco, M::Continua),
    carga(R("SE", 2023, A1, Nenhum, M::Carga, {SE_FORMA23}), "FONRO"),
    carga(R("SE", 2022, 2022, Nenhum, M::Carga, {SE_FORMA22}), "FONRO"),
    carga(R("SE", 2020, 2021, Nenhum, M::Carga, {SE_FORMA20}), "FONRO"),
    R("SE", A0, A1, Nenhum, M::Recusa),
    R("AL", A0, 2021, Nenhum, M::Aceita),
    esp(R("AL", 2022, A1, Branco, M::Especial), 2),
    R("MG", A0, 2022, Nenhum, M::Aceita),
    R("MG", 2023, A1, Branco, M::Conjunto, {MG2023}),
    R("PI", A0, 2022, Nenhum, M::Aceita),
    R("PI", 2023, A1, Branco, M::Conjunto, {PI2023}),
    R("RS", A0, A1, Branco, M::Continua),
    R("RS", A0, 2022, Nenhum, M::Recusa),
    esp(R("RS", 2023, A1, Nenhum, M::Especial), 3),
};

// Rules that need parts of the text and not just its value. The number comes from esp() in the
// FONRO table, and ano is the year an earlier-year source is compared with.
bool especialFonro(int n, const ContextoRegra&, const QString& x, std::int64_t ano) {
    switch (n) {
    case 1: {  // PA 2018: a source of an earlier year carries that year in chars 5-8
        // Only the first four characters are looked up, so what follows a source starting with 1
        // does not affect the answer.
        if (!contem(PA2018, inteiro64(x.left(4)))) return false;
        if (!x.startsWith(QLatin1Char('2'))) return true;
        const QString a = x.mid(4, 4).trimmed();
        // Without a year the fiscal year itself is used, and since it is not below itself the code
        // is refused. In 2018, "21112017" passes, while "21112018" and plain "2111" do not.
        return (a.isEmpty() ? ano : inteiro64(a)) < ano;
    }
    case 2: {  // AL from 2022: exercise digit, source, complement
        constexpr Faixa EXERCICIO[] = {1, 2};
        // "15001001" splits into 1, 500 and 1001 and passes. "16041001" fails because 604 is
        // subtracted, and "35001001" fails on its first digit. Characters after the eighth are not
        // examined.
        return contem(EXERCICIO, inteiro64(x.left(1))) && Conjunto{FONTES3, SEM_604_662_711}.tem(inteiro64(x.mid(1, 3))) &&
               Conjunto{COMPL4, SEM_3210}.tem(inteiro64(x.mid(4, 4)));
    }
    case 3:  // RS from 2023: a short code only as zero
        if (x.size() < 4) return inteiro64(x) == 0;
        // From four characters on, the whole text is read as one number: "2121" passes and "2122"
        // is the one complement taken out.
        return Conjunto{COMPL4, SEM_2122}.tem(inteiro64(x));
    }
    // A number without a case refuses the value.
    return false;
}

// ---- use identifier ----
constexpr Faixa D0_5[] = {{0, 5}};
constexpr Faixa D0_4[] = {{0, 4}};
constexpr Faixa D0_6[] = {{0, 6}};
constexpr Faixa D1_2[] = {1, 2};
constexpr Faixa D1_2_9[] = {1, 2, 9};
constexpr Faixa D1_9[] = {{1, 9}};
// A run and a single code: 0 to 6 and 9, so 7 and 8 are out.
constexpr Faixa D0_6_9[] = {{0, 6}, 9};

// The MT row for 2015 must stay above the one through 2021, which also covers that year: 6 and 9
// are left out in 2015 but belong to the set of 2014 and 2016. MS has the same set from 2014 to
// 2022 in two rows because the treatment of blanks changes in 2022.
constexpr Regra IDUSO[] = {
    R("PA", A0, A1, Vazio, M::Conjunto, {D0_5}),
    R("MG", 2023, A1, Vazio, M::Conjunto, {D1_2}),
    R("MG", A0, 2022, Vazio, M::Camara, {D0_4}),
    apar(R("MS", A0, 2013, BrancoAceita, M::Conjunto, {D1_2})),
    apar(R("MS", 2014, 2021, BrancoAceita, M::Conjunto, {D0_5})),
    apar(R("MS", 2022, 2022, Branco, M::Conjunto, {D0_5})),
    apar(R("MS", 2023, A1, Branco, M::Conjunto, {D1_2})),
    R("MA", A0, A1, Vazio, M::Continua),
    R("MA", 2020, 2021, Nenhum, M::Conjunto, {ZERO}),
    R("MA", 2022, A1, Nenhum, M::Conjunto, {D1_2_9}),
    R("MA", A0, 2019, Nenhum, M::Aceita),
    R("MT", A0, A1, Vazio, M::Continua),
    R("MT", 2015, 2015, Nenhum, M::Conjunto, {D0_5}),
    R("MT", A0, 2021, Nenhum, M::Conjunto, {D0_6_9}),
    R("MT", 2022, A1, Nenhum, M::Conjunto, {D1_9}),
    R("GO", A0, A1, Vazio, M::Conjunto, {D0_5}),
    R("RN", 2019, 2020, Nenhum, M::Conjunto, {D1_2}),
    R("RN", 2022, A1, Vazio, M::Conjunto, {D1_2_9}),
    R("CE", 2019, A1, Vazio, M::Conjunto, {D1_2}),
    R("PI", 2019, 2021, Nenhum, M::Conjunto, {D1_2}),
    R("PI", 2022, A1, Vazio, M::Conjunto, {D1_2_9}),
    R("PI", A0, 2018, Nenhum, M::Recusa),
    R("TO", 2022, A1, Nenhum, M::Conjunto, {D1_2_9}),
    R("TO", A0, 2021, Nenhum, M::Aceita),
    R("RR", 2019, 2021, Vazio, M::Conjunto, {D1_2}),
    R("RR", 2022, A1, Nenhum, M::Conjunto, {D1_2_9}),
    R("PB", 2022, A1, Nenhum, M::Conjunto, {D1_2_9}),
    R("RO", 2022, A1, Vazio, M::Conjunto, {D0_6}),
};

// ---- source group ----
constexpr std::string_view T1_2[] = {"1", "2"};
constexpr std::string_view T1_2_9[] = {"1", "2", "9"};
// The codes of SEM_604_662_711 plus 760 and 803, for CE from 2022 onwards.
constexpr Faixa CE_GRUPO_FORA[] = {604, 662, {711, 719}, 760, 803};
constexpr Faixa D1_11_901[] = {{1, 11}, {901, 911}};
constexpr Faixa PI2018[] = {1, 110, {112, 120}, 130, 140, 190, 210, 220, 221, 230, 240, 290, 311, 312, 390, 410, 420,
                            910, 920, 930, 940, 950, 960, 970, 980, 990};
constexpr Faixa PI2019[] = {1, 90, 110, {112, 114}, {120, 125}, 130, 140, 190, {212, 215}, 220, 221, 230, 240, 290, 311,
                            312, 390, 410, 420, 430, 510, 520, 530, 610, 620, 630, 910, 920, 930, 940, 950, 970, 980, 990};
constexpr Faixa PI2020[] = {1, 90, {112, 117}, {120, 125}, 130, 140, 190, {212, 215}, 220, 221, 230, 240, 290, 311, 312,
                            390, 410, 420, 430, 510, 520, 530, 550, 610, 620, 630, 910, 920, 930, 940, 950, 961, 962,
                            971, 972, 979, 980, 990};
// Added to PI2020 to form the 2021 set, so a correction to PI2020 reaches both years.
constexpr Faixa PI2021_MAIS[] = {118, 119, 129};
constexpr Faixa RR2017[] = {{1, 17}, {901, 915}, 917};
constexpr Faixa RR2018[] = {1, {111, 121}, 130, 140, 190, {211, 221}, 230, 240, 290, 311, 312, 390, 410, 420, 450, 910,
                            920, 930, 940, 950, 970, 980, 990};
// Shared by two states: RR uses it from 2019 to 2021 and RN in 2021, the 2021 rows each with their
// own additions. A change made for RR therefore also changes RN.
constexpr Faixa RR2019[] = {1, 90, {111, 115}, {118, 125}, 130, 140, {150, 152}, 190, {211, 215}, 220, 230, 240, 250,
                            290, 311, 312, 390, 410, 420, 430, 510, 520, 530, 540, 550, 610, 620, 630, 910, 920, 930,
                            940, 950, 971, 972, 979, 980, 990};
constexpr Faixa RR2021_MAIS[] = {116, 117, 129, 961, 962};
constexpr Faixa RN2021_MAIS[] = {560, 961, 962};
// A run and two single codes: 1 to 3, 6 and 9, so 2 is accepted. Compare D1_3 below, where it is
// not.
constexpr Faixa D1_3_6_9[] = {{1, 3}, 6, 9};
// Same values as D0_6, but this one serves MA's group through 2019 and D0_6 serves RO's use
// identifier; they can change separately.
constexpr Faixa D0_6G[] = {{0, 6}};
// Includes 19, the extra group code returned by Retorna_Fonte_Extra. The code is therefore valid
// as a group from 2021, and refusing it on budget items is the work of Valida_Fonte_Orcam.
constexpr Faixa SP2021[] = {{1, 8}, 19, {91, 98}};
constexpr Faixa SP2018[] = {{1, 8}, {91, 98}};
// The first run and the one in the nineties grow together: 8 and 98 are accepted from 2018 but not
// through 2017.
constexpr Faixa SP2017[] = {{1, 7}, {91, 97}};
constexpr Faixa MS_GRUPO_FORA[] = {{715, 719}, 757};
constexpr Faixa MS_GRUPO13[] = {{0, 5}, 10, {12, 31}, 50, 51, 70, 71, {80, 82}, {88, 94}};
// Cuts single codes out of the runs in FONTES3: without 860 and 861, the run 860 to 862 keeps only
// 862, and 799 to 803 now ends at 802.
constexpr Faixa MG_GRUPO_FORA[] = {713, 757, 760, 803, 860, 861, 880};
constexpr Faixa MG_GRUPO22[] = {0, {10, 14}, {20, 25}, {30, 32}, 40};
// Two single codes, not a run: 2 is refused for MT from 2018 to 2021.
constexpr Faixa D1_3[] = {1, 3};
constexpr Faixa D1_3_9[] = {1, 3, 9};

// The RR row with PlanoPadrao overlaps every later RR row, so it has to stay above them.
// Subtractions belong to a year: for RR, 604 is out in 2022 and accepted from 2023, when FONTES3
// applies whole.
constexpr Regra GRUPO[] = {
    R("CE", A0, A1, Branco, M::Continua),
    R("CE", A0, 2021, Nenhum, M::Recusa),
    R("CE", 2022, A1, Nenhum, M::Conjunto, {FONTES3, CE_GRUPO_FORA}),
    R("ES", A0, A1, Branco, M::Conjunto, {D1_2}),
    txt(R("PB", 2018, 2021, Nenhum, M::Textos), T1_2),
    R("PB", 2023, A1, Nenhum, M::Conjunto, {FONTES3}),
    R("PB", 2022, 2022, Nenhum, M::Conjunto, {FONTES3, SEM_662}),
    R("PB", A0, 2017, Nenhum, M::Recusa),
    R("PI", A0, 2013, Nenhum, M::Aceita),
    R("PI", 2014, 2017, Branco, M::Conjunto, {D1_11_901}),
    R("PI", 2018, 2018, Branco, M::Conjunto, {PI2018}),
    R("PI", 2019, 2019, Branco, M::Conjunto, {PI2019}),
    R("PI", 2020, 2020, Branco, M::Conjunto, {PI2020}),
    R("PI", 2021, 2021, Branco, M::Conjunto, {PI2020, {}, PI2021_MAIS}),
    R("PI", 2022, 2022, Branco, M::Conjunto, {FONTES3, SEM_662_760_803}),
    R("PI", 2023, A1, Branco, M::Conjunto, {FONTES3}),
    R("TO", A0, 2021, Nenhum, M::Aceita),
    R("TO", 2022, A1, Branco, M::Conjunto, {FONTES3, SEM_604_662_711}),
    R("RR", A0, 2013, Nenhum, M::Aceita),
    R("RR", 2014, A1, Branco, M::PlanoPadrao),
    R("RR", 2014, 2016, Nenhum, M::Conjunto, {D1_11_901}),
    R("RR", 2017, 2017, Nenhum, M::Conjunto, {RR2017}),
    R("RR", 2018, 2018, Nenhum, M::Conjunto, {RR2018}),
    R("RR", 2019, 2020, Nenhum, M::Conjunto, {RR2019}),
    R("RR", 2021, 2021, Nenhum, M::Conjunto, {RR2019, {}, RR2021_MAIS}),
    R("RR", 2022, 2022, Nenhum, M::Conjunto, {FONTES3, SEM_604_662_711}),
    R("RR", 2023, A1, Nenhum, M::Conjunto, {FONTES3}),
    R("RO", 2022, A1, Branco, M::Conjunto, {D1_2_9}),
    R("RO", 2016, 2021, Branco, M::Conjunto, {D1_3_6_9}),
    R("RO", A0, 2015, Nenhum, M::Recusa),
    R("RN", A0, A1, Branco, M::Continua),
    R("RN", A0, 2020, Nenhum, M::Recusa),
    tam(R("RN", 2021, 2021, Nenhum, M::Conjunto, {RR2019, {}, RN2021_MAIS}), 3),
    tam(R("RN", 2022, 2022, Nenhum, M::Conjunto, {FONTES3, SEM_662_712_719}), 3),
    tam(R("RN", 2023, A1, Nenhum, M::Conjunto, {FONTES3}), 3),
    R("MA", A0, A1, Branco, M::Continua),
    R("MA", A0, 2019, Nenhum, M::Conjunto, {D0_6G}),
    R("MA", 2020, 2021, Nenhum, M::Conjunto, {D1_2}),
    R("MA", 2022, 2022, Nenhum, M::Conjunto, {FONTES3, SEM_662_711_714}),
    R("MA", 2023, A1, Nenhum, M::Conjunto, {FONTES3}),
    R("PA", A0, A1, Branco, M::Conjunto, {D1_3_6_9}),
    R("SP", A0, A1, Branco, M::Continua),
    R("SP", 2021, A1, Nenhum, M::Conjunto, {SP2021}),
    R("SP", 2018, 2020, Nenhum, M::Conjunto, {SP2018}),
    R("SP", A0, 2017, Nenhum, M::Conjunto, {SP2017}),
    apar(R("MS", A0, A1, Branco, M::Continua)),
    apar(R("MS", 2023, A1, Nenhum, M::Conjunto, {FONTES3, MS_GRUPO_FORA})),
    apar(R("MS", A0, 2013, Nenhum, M::Conjunto, {MS_GRUPO13})),
    apar(R("MS", 2014, 2022, Nenhum, M::Conjunto, {D1_2})),
    R("MG", A0, A1, Branco, M::Continua),
    R("MG", 2023, A1, Nenhum, M::Conjunto, {FONTES3, MG_GRUPO_FORA}),
    R("MG", A0, 2022, Nenhum, M::Camara, {MG_GRUPO22}),
    R("GO", A0, A1, Branco, M::Conjunto, {D1_2}),
    R("MT", A0, A1, Branco, M::Continua),
    R("MT", 2022, A1, Nenhum, M::Conjunto, {D1_2_9}),
    R("MT", 2018, 2021, Nenhum, M::Conjunto, {D1_3}),
    R("MT", A0, 2017, Nenhum, M::Conjunto, {D1_3_9}),
    R("RS", A0, A1, Branco, M::Continua),
    R("RS", A0, 2022, Nenhum, M::Aceita),
    txt(R("RS", 2023, A1, Nenhum, M::Textos), T1_2_9),
};

// ---- source code (FONCODIGO) ----
constexpr Faixa PB2021[] = {1, 90, {111, 115}, {118, 125}, 130, 140, {150, 152}, 190, 199, {211, 215}, 220, 230, 240,
                            250, 290, 311, 312, 390, 410, 420, 430, 450, 510, 520, 530, 540, 610, 620, 630, 910, 920,
                            930, 940, 950, 961, 962, 971, 972, 979, 980, {990, 993}};
// Turns the 2021 set into that of 2020: the run 118 to 125 becomes 120 to 125, and 199 goes.
constexpr Faixa PB2020_FORA[] = {118, 119, 199};
constexpr Faixa PB2018[] = {1, 90, {111, 115}, {120, 125}, 130, 140, 190, {211, 213}, 220, 230, 240, 290, 311, 312, 390,
                            410, 420, 450, 910, 920, 930, 940, 950, 970, 980, 990};
constexpr Faixa RO_COD2020[] = {{0, 6}, {8, 33}, {90, 94}};
// Both 7 and 18 are out in 2019. 18 returns in 2020, but 7 does not, although it was accepted from
// 2016 to 2018.
constexpr Faixa RO_COD2019[] = {{0, 6}, {8, 17}, {19, 28}, {90, 94}};
constexpr Faixa RO_COD2018[] = {{0, 26}, {90, 94}};
constexpr Faixa RO_COD2017[] = {{0, 26}, 46, 81, {90, 94}};
constexpr Faixa RO_COD2016[] = {{0, 17}, {19, 22}, {90, 94}};
// Kept as text, so the four characters are part of the rule: "0040" is listed and "40" is not.
constexpr std::string_view RN_COD2021[] = {"0000", "0040", "0060", "2100"};
// Leaves 1121, 1122 and 1124 of the COMPL4 run 1121 to 1125, and the same three endings of the run
// 2121 to 2125.
constexpr Faixa RN_COD2022_FORA[] = {1123, 1125, 1132, 2123, 2125, 2132, 3210, 3220};
constexpr Faixa ES_COD[] = {0, 1111, 1121, 1122, 1124, 1131, 1141, 1151, 2111, 2121, 2122, 2124, 2131, 2141, 2151, 3110, 3120};
constexpr Faixa MA_COD2018[] = {{0, 3}, 5, {12, 19}, {22, 25}, {29, 31}, 40, {90, 93}};
// Each MA set contains the one of the year before: 4, 32, 33 and 35 arrive here, and 34, 36 and 37
// in 2020.
constexpr Faixa MA_COD2019[] = {{0, 5}, {12, 19}, {22, 25}, {29, 33}, 35, 40, {90, 93}};
constexpr Faixa MA_COD2020[] = {{0, 5}, {12, 19}, {22, 25}, {29, 37}, 40, {90, 93}};
constexpr Faixa PA_COD[] = {{0, 2}, {4, 6}, 8, 9, 11, 13, {15, 17}, 19, 21, 22, 24, {29, 33}, {36, 43}, {45, 48}, {50, 68}, {70, 81}};
constexpr Faixa MS_COD2023[] = {0, 1001, 1002, 1070, 1111, 1121, 2111, 2121, 3110, 3120, 3210, 3220, 7336, 7339, 7350, 7400, 7407};
constexpr Faixa MS_COD2013[] = {0, {2, 17}, {19, 21}, {23, 25}, {27, 29}, 31, 32, 36, 37, {49, 53}, {56, 59}, 61, {71, 74}, {501, 505}};
constexpr Faixa MS_COD2019[] = {{0, 5}, 10, {12, 34}, {41, 44}, 47, 48, 50, 51, 54, 60, 61, 70, 71, {80, 82}, {84, 86}, {88, 94}};
// Added to MS_COD2019, the base of 2019 to 2022. The list for 2021 and 2022 repeats all of these
// and adds more, because each year is built from the base and not from the previous year.
constexpr Faixa MS_COD2020_MAIS[] = {7, 55, 65, 68, 75, 76};
constexpr Faixa MS_COD2021_MAIS[] = {7, 52, 53, 55, 59, {62, 66}, 68, 75, 76};
constexpr Faixa MS_COD2014[] = {{0, 5}, 10, {12, 31}, {41, 44}, 47, 48, 50, 51, 70, 71, {80, 82}, 86, {88, 94}};
// From 2019 to 2021 the GO sets only grow: 80 to 82 arrive in 2020, then 79 and 83 to 86 in 2021.
// This one also drops codes, since 89 and 94 are no longer accepted.
constexpr Faixa GO_COD2022[] = {{0, 33}, {35, 44}, 50, 51, 58, {70, 86}, {90, 93}, 95};
constexpr Faixa GO_COD2021[] = {{0, 6}, 8, 10, {12, 32}, 50, 51, 58, {70, 86}, {89, 94}};
constexpr Faixa GO_COD2020[] = {{0, 6}, 8, 10, {12, 32}, 50, 51, 58, {70, 78}, {80, 82}, {89, 94}};
constexpr Faixa GO_COD2019[] = {{0, 6}, 8, 10, {12, 32}, 50, 51, 58, {70, 78}, {89, 94}};
constexpr Faixa MG_COD2023[] = {{0, 7}, 10, 12, 13};
constexpr Faixa MT_COD2020[] = {{0, 2}, 12, {14, 19}, {21, 27}, {29, 37}, {41, 47}, {50, 54}, {70, 72}, {81, 84}, {90, 94}};
constexpr Faixa MT_COD2019[] = {{0, 2}, 12, {14, 19}, {21, 27}, {29, 32}, 37, {41, 47}, {50, 54}, {81, 84}, {90, 94}};
constexpr Faixa MT_COD2018[] = {{0, 2}, 12, {14, 19}, {21, 27}, {29, 32}, {41, 44}, 46, 47, {50, 54}, 81, 82, {90, 93}};
constexpr Faixa MT_COD2017[] = {{0, 2}, {12, 19}, {21, 27}, {29, 32}, {41, 44}, {50, 54}, 81, 82, {90, 93}};
constexpr Faixa MT_COD2015[] = {{0, 4}, {12, 19}, {21, 24}, 29, 30, {41, 43}, 80, 81, {90, 94}};
constexpr Faixa MT_COD2016[] = {{0, 2}, 12, {14, 19}, {21, 27}, 29, 30, {41, 43}, {50, 54}, 81, {90, 94}};
// Used by the closing MT row. The rows above it name every year from 2015 on, so in practice this
// set answers for 2014 and earlier.
constexpr Faixa MT_COD_OUTROS[] = {{0, 2}, {12, 19}, {21, 27}, 29, 30, {41, 43}, {50, 54}, 81, {90, 94}};
constexpr Faixa BA_COD2020[] = {{0, 4}, 9, 10, {14, 16}, {18, 24}, {28, 30}, 42, 44, 50, 55, {80, 86}, {90, 97}};
constexpr Faixa BA_COD2019[] = {{0, 4}, 10, {14, 16}, {18, 24}, {28, 30}, 42, 44, 50, {80, 86}, {90, 96}};
// Joined to COMPL4 without 3210 and 3220 for TO from 2022: 9015 passes and 3210 does not.
constexpr Faixa TO_COD_MAIS[] = {{9010, 9020}};

// The level that holds the three-digit sources differs by state. From 2023, PB, RN and RR test
// FONTES3 in GRUPO and COMPL4 here; RO, MT and RS test FONTES3 here. Check the level before
// copying a row between states. The last MT row covers all years and must stay last, or it would
// stand before the sets of 2015 to 2021.
constexpr Regra CODIGO[] = {
    R("PB", A0, A1, Branco, M::Continua),
    R("PB", 2023, A1, Nenhum, M::Conjunto, {COMPL4}),
    R("PB", 2022, 2022, Nenhum, M::Conjunto, {COMPL4, SEM_3210}),
    R("PB", 2021, 2021, Nenhum, M::Conjunto, {PB2021}),
    R("PB", 2020, 2020, Nenhum, M::Conjunto, {PB2021, PB2020_FORA}),
    R("PB", 2018, 2019, Nenhum, M::Conjunto, {PB2018}),
    R("PB", A0, 2017, Nenhum, M::Recusa),
    R("RO", A0, A1, Vazio, M::Continua),
    R("RO", A0, 2015, Nenhum, M::Recusa),
    R("RO", 2023, A1, Nenhum, M::Conjunto, {FONTES3}),
    R("RO", 2022, 2022, Nenhum, M::Conjunto, {FONTES3, SEM_662_712_719}),
    R("RO", 2020, 2021, Nenhum, M::Conjunto, {RO_COD2020}),
    R("RO", 2019, 2019, Nenhum, M::Conjunto, {RO_COD2019}),
    R("RO", 2018, 2018, Nenhum, M::Conjunto, {RO_COD2018}),
    R("RO", 2017, 2017, Nenhum, M::Conjunto, {RO_COD2017}),
    R("RO", 2016, 2016, Nenhum, M::Conjunto, {RO_COD2016}),
    apar(txt(R("RN", 2021, 2021, Branco, M::Textos), RN_COD2021)),
    R("RN", 2022, 2022, Nenhum, M::Conjunto, {COMPL4, RN_COD2022_FORA}),
    R("RN", 2023, A1, Nenhum, M::Conjunto, {COMPL4}),
    R("RN", A0, 2020, Nenhum, M::Aceita),
    apar(R("ES", A0, A1, Branco, M::Conjunto, {ES_COD})),
    R("MA", 2023, A1, BrancoAceita, M::Aceita),
    R("MA", 2018, 2018, Branco, M::Conjunto, {MA_COD2018}),
    R("MA", 2019, 2019, Branco, M::Conjunto, {MA_COD2019}),
    R("MA", 2020, 2021, Branco, M::Conjunto, {MA_COD2020}),
    R("MA", 2022, 2022, Branco, M::Conjunto, {ZERO}),
    R("PA", A0, A1, Vazio, M::Conjunto, {PA_COD}),
    R("MS", A0, A1, Vazio, M::Continua),
    tam(R("MS", 2023, A1, Nenhum, M::Conjunto, {MS_COD2023}), -4, true),
    R("MS", A0, 2013, Nenhum, M::Conjunto, {MS_COD2013}),
    R("MS", 2019, 2019, Nenhum, M::Conjunto, {MS_COD2019}),
    R("MS", 2020, 2020, Nenhum, M::Conjunto, {MS_COD2019, {}, MS_COD2020_MAIS}),
    R("MS", 2021, 2022, Nenhum, M::Conjunto, {MS_COD2019, {}, MS_COD2021_MAIS}),
    R("MS", 2014, 2018, Nenhum, M::Conjunto, {MS_COD2014}),
    R("GO", A0, A1, Vazio, M::Continua),
    R("GO", 2022, A1, Nenhum, M::Conjunto, {GO_COD2022}),
    R("GO", 2021, 2021, Nenhum, M::Conjunto, {GO_COD2021}),
    R("GO", 2020, 2020, Nenhum, M::Conjunto, {GO_COD2020}),
    R("GO", A0, 2019, Nenhum, M::Conjunto, {GO_COD2019}),
    R("MG", A0, A1, Vazio, M::Continua),
    tam(R("MG", 2023, A1, Nenhum, M::Conjunto, {MG_COD2023}), 3),
    R("MG", A0, 2022, Nenhum, M::Camara, {D1_2}),
    R("RR", 2022, 2022, Nenhum, M::Conjunto, {COMPL4, SEM_3210}),
    tam(R("RR", 2023, A1, Nenhum, M::Conjunto, {COMPL4}), 4, true),
    R("RR", A0, 2021, Nenhum, M::Aceita),
    R("MT", A0, A1, Vazio, M::Continua),
    R("MT", 2022, A1, Nenhum, M::Conjunto, {FONTES3}),
    R("MT", 2020, 2021, Nenhum, M::Conjunto, {MT_COD2020}),
    R("MT", 2019, 2019, Nenhum, M::Conjunto, {MT_COD2019}),
    R("MT", 2018, 2018, Nenhum, M::Conjunto, {MT_COD2018}),
    R("MT", 2017, 2017, Nenhum, M::Conjunto, {MT_COD2017}),
    R("MT", 2015, 2015, Nenhum, M::Conjunto, {MT_COD2015}),
    R("MT", 2016, 2016, Nenhum, M::Conjunto, {MT_COD2016}),
    R("MT", A0, A1, Nenhum, M::Conjunto, {MT_COD_OUTROS}),
    R("BA", A0, A1, Vazio, M::Continua),
    R("BA", 2020, A1, Nenhum, M::Conjunto, {BA_COD2020}),
    R("BA", A0, 2019, Nenhum, M::Conjunto, {BA_COD2019}),
    R("TO", A0, 2021, Nenhum, M::Aceita),
    R("TO", 2022, A1, Vazio, M::Conjunto, {COMPL4, SEM_3210, TO_COD_MAIS}),
    R("RS", A0, A1, Branco, M::Continua),
    R("RS", A0, 2022, Nenhum, M::Aceita),
    tam(R("RS", 2023, A1, Nenhum, M::Conjunto, {FONTES3}), -4),
};

// Checks the three parts of every rule's set: base, subtraction and addition. Rows without a set
// have empty parts, which pass.
constexpr bool conjuntosOrdenados(std::span<const Regra> regras) {
    for (const Regra& r : regras)
        if (!faixasOrdenadas(r.conjunto.base) || !faixasOrdenadas(r.conjunto.menos) || !faixasOrdenadas(r.conjunto.mais))
            return false;
    return true;
}
// A range typed out of order stops the build here. PA2018 is named on its own because it is used
// only inside especialFonro, so no row of the tables leads to it.
static_assert(conjuntosOrdenados(FONRO) && conjuntosOrdenados(IDUSO) && conjuntosOrdenados(GRUPO) &&
              conjuntosOrdenados(CODIGO) && faixasOrdenadas(PA2018));

// Fills the special-rule argument for the tables without an esp() row. If one is added to IDUSO,
// GRUPO or CODIGO, that table needs a real function, as this one answers false to every number.
bool semEspecial(int, const ContextoRegra&, const QString&, std::int64_t) { return false; }

}  // namespace

// Each entry point joins one table to the shared evaluator avaliaRegras, which receives the
// context, the typed text and the function for special rules. A change in the accepted codes
// belongs in the tables; these four stay as they are.
bool validaFonroFR(const ContextoRegra& c, const QString& x) { return avaliaRegras(FONRO, c, x, especialFonro); }
bool validaIdusoFR(const ContextoRegra& c, const QString& x) { return avaliaRegras(IDUSO, c, x, semEspecial); }
bool validaGrupoFR(const ContextoRegra& c, const QString& x) { return avaliaRegras(GRUPO, c, x, semEspecial); }
bool validaCodigoFR(const ContextoRegra& c, const QString& x) { return avaliaRegras(CODIGO, c, x, semEspecial); }

}  // namespace checks
