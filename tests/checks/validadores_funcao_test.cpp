// Functions and sub-functions per state and year, through the checks object.
#include <gtest/gtest.h>

#include <map>

#include "validadores_apoio.h"
#include "checks/validadores.h"

namespace {

// Runs function and sub-function codes through the checks object of a company in the row's state
// and year and compares acceptance, refusal or a conversion error. One Empresas serves the whole
// table, so rows with equal state, year and plan flag share an object and a database.
enum Esperado { Nao, Sim, Erro };

}  // namespace

// In a row, mexer is the company's year and ano the year handed to the sub-function check; an
// empty ano falls back on the company's. SP 601 thus passes for 2022 and fails for 2023. Codes
// count by value, so MT takes 0779 as 779. The year is not read in every state: CE accepts 122
// with "abc", while BA throws on "2020 ".
TEST(FuncaoSubfuncao, TabelaDeCasos) {
    Empresas e;
    struct Caso {
        const char* uf;
        const char* mexer;
        bool padrao;
        bool sub;
        const char* x;
        const char* ano;
        Esperado esperado;
    } casos[] = {
        {"SP", "2022", false, false, "", "", Nao},
        {"SP", "2022", false, false, "abc", "", Nao},
        {"SP", "2022", false, true, "-", "", Nao},
        {"SP", "2022", false, false, "0", "", Nao},
        {"SP", "2022", false, false, "099", "", Sim},
        {"MT", "2022", false, false, "77", "", Sim},
        {"PA", "2022", false, false, "77", "", Nao},
        {"MT", "2022", false, false, "29", "", Nao},
        {"RR", "2014", false, false, "30", "", Nao},
        {"RR", "2014", true, false, "30", "", Sim},
        {"RR", "2013", false, false, "30", "", Sim},
        {"BA", "2022", false, true, "601", "2013", Sim},
        {"BA", "2022", false, true, "601", "2014", Nao},
        {"SP", "2022", false, true, "601", "", Sim},
        {"SP", "2022", false, true, "601", "2023", Nao},
        {"GO", "2022", false, true, "601", "1999", Sim},
        {"MT", "2022", false, true, "0779", "2010", Sim},
        {"MT", "2022", false, true, "0779", "", Sim},
        {"BA", "2022", false, true, "0779", "", Nao},
        {"MG", "2022", false, true, "368", "2019", Sim},
        {"MG", "2022", false, true, "368", "2020", Nao},
        {"RJ", "2022", false, true, "601", "2014", Sim},
        {"RJ", "2022", false, true, "601", "2015", Nao},
        {"PE", "2022", false, true, "847", "2010", Nao},
        {"MT", "2022", false, true, "847", "2010", Nao},
        {"GO", "2022", false, true, "847", "", Sim},
        {"PA", "2022", false, true, "997", "2017", Nao},
        {"PA", "2022", false, true, "997", "2018", Sim},
        {"PI", "2022", false, true, "603", "2013", Nao},
        {"BA", "2022", false, true, "603", "2013", Sim},
        {"CE", "2022", false, true, "122", "abc", Sim},
        {"BA", "2022", false, true, "122", "2020 ", Erro},
        {"SP", "2022", false, true, "12345678901", "", Erro},
        {"SP", "2022", false, false, "12345678901", "", Erro},
        {"RR", "2014", true, true, "12345678901", "", Sim},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.mexer + " [" + c.x + "] ano [" + c.ano + "]");
        // The flag is part of the lookup key, so RR 2014 gets separate objects with and without
        // the standard plan.
        auto& v = e.da(c.uf, c.mexer, c.padrao);
        // Wrapping the call lets both the throwing and the comparing branch use it; functions take
        // no year, so ano is unused for them.
        auto chama = [&] {
            return c.sub ? v.VALIDA_SUBFUNCAO(QString::fromLatin1(c.x), QString::fromLatin1(c.ano))
                         : v.VALIDA_FUNCAO(QString::fromLatin1(c.x));
        };
        if (c.esperado == Erro)
            EXPECT_THROW(chama(), checks::ErroConversao);
        else
            EXPECT_EQ(chama(), c.esperado == Sim);
    }
    // An empty pair is accepted, although the first row refuses an empty function on its own.
    EXPECT_TRUE(e.da("SP", "2022").VALIDA_FUNCAOSUBFUNCAO(QString(), QString()));
}
