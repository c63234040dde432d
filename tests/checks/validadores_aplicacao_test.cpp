// Application-code groups and pairs per state and year, through the checks object.
#include <gtest/gtest.h>

#include "checks/validadores.h"
#include "validadores_apoio.h"

namespace {
// Expected outcome of a call: false, true, or a conversion error thrown because the text is not a
// usable number.
enum class R { Nao, Sim, Erro };
}

// Neighbouring years pin down where a rule changes: PI refuses "250" in 2016 and accepts it in
// 2017, and SP accepts "275" in 2021 and refuses it in 2022. GO converts the text to a number, so
// an empty code and 99999999999, too large for 32 bits, throw, while MG in 2023 accepts even
// "abc".
TEST(CodigoAplicacao, GruposPorEstado) {
    Empresas e;
    struct Caso {
        const char* uf;
        const char* ano;
        // Passed on to Empresas::da; it decides the empty code for RR in 2014, which is refused
        // without it and accepted with it.
        bool padrao;
        const char* x;
        R esperado;
    } casos[] = {
        {"BA", "2022", false, "", R::Sim},
        {"ES", "2022", false, "", R::Nao},
        {"SP", "2022", false, "", R::Nao},
        {"PI", "2014", false, "", R::Nao},
        {"PI", "2013", false, "", R::Sim},
        {"RR", "2014", false, "", R::Nao},
        {"RR", "2014", true, "", R::Sim},
        {"GO", "2022", false, "", R::Erro},
        {"MS", "2014", false, "61", R::Sim},
        {"MS", "2019", false, "61", R::Nao},
        {"MS", "2013", false, "x", R::Sim},
        {"GO", "2022", false, "500", R::Sim},
        {"GO", "2022", false, "731", R::Sim},
        {"GO", "2022", false, "999999", R::Sim},
        {"GO", "2022", false, "18", R::Nao},
        {"GO", "2022", false, "81", R::Nao},
        {"GO", "2022", false, "99999999999", R::Erro},
        {"RS", "2022", false, "007", R::Sim},
        {"RS", "2022", false, "10", R::Nao},
        {"MG", "2019", false, "59", R::Nao},
        {"MG", "2023", false, "abc", R::Sim},
        {"RN", "2019", false, "961", R::Nao},
        {"RN", "2020", false, "961", R::Sim},
        {"RN", "2021", false, "", R::Sim},
        {"PI", "2016", false, "250", R::Nao},
        {"PI", "2017", false, "250", R::Sim},
        {"SP", "2022", false, "275", R::Nao},
        {"SP", "2021", false, "275", R::Sim},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.ano + " [" + c.x + "]");
        auto& v = e.da(c.uf, c.ano, c.padrao);
        if (c.esperado == R::Erro)
            EXPECT_THROW(v.VERIFICA_GRUPO_VINCULO(QString::fromLatin1(c.x)), checks::ErroConversao);
        else
            EXPECT_EQ(v.VERIFICA_GRUPO_VINCULO(QString::fromLatin1(c.x)), c.esperado == R::Sim);
    }
    // A blank group is plainly false here, even for BA, where the other method accepts an empty
    // code, and for GO, where that method throws.
    for (const char* uf : {"BA", "GO", "RR"}) EXPECT_FALSE(e.da(uf, "2022").VALIDA_VINGRUPO(QStringLiteral("  ")));
}

// Group 59 becomes valid once the chamber's number is set and equals the company's own, so
// defineCnpjCamaraMG must come before the check. In 2019 the same match no longer helps.
TEST(CodigoAplicacao, CamaraDeMinasAte2017) {
    Empresas e;
    auto& camara = e.da("MG", "2017", false, "11.111.111/0001-11");
    EXPECT_FALSE(camara.VERIFICA_GRUPO_VINCULO(QStringLiteral("59")));
    camara.defineCnpjCamaraMG(QStringLiteral("11.111.111/0001-11"));
    EXPECT_TRUE(camara.VERIFICA_GRUPO_VINCULO(QStringLiteral("59")));
    auto& depois = e.da("MG", "2019", false, "11.111.111/0001-11");
    depois.defineCnpjCamaraMG(QStringLiteral("11.111.111/0001-11"));
    EXPECT_FALSE(depois.VERIFICA_GRUPO_VINCULO(QStringLiteral("59")));
}

// Validity depends on the pair and the year: for SP, 261 with "3" is refused in 2022 and accepted
// in 2023. Blanks are not symmetrical either: in 2019 " 110" is accepted while "110 " throws. RR
// accepts 100 with "5" in 2022 but not in 2021 or 2023.
TEST(CodigoAplicacao, Pares) {
    Empresas e;
    struct Caso {
        const char* uf;
        const char* ano;
        const char* g;
        const char* c;
        R esperado;
    } casos[] = {
        {"SP", "2020", "110", "000", R::Sim},   {"SP", "2020", "110", "0000", R::Sim}, {"SP", "2020", "110", "001", R::Nao},
        {"SP", "2020", "100", "5", R::Sim},     {"SP", "2020", "999", "000", R::Nao},  {"SP", "2022", "261", "1", R::Sim},
        {"SP", "2022", "261", "2", R::Sim},     {"SP", "2022", "261", "3", R::Nao},    {"SP", "2023", "261", "3", R::Sim},
        {"SP", "2020", "261", "1", R::Nao},     {"SP", "2020", "261", "0000", R::Sim}, {"SP", "2020", "", "000", R::Nao},
        {"SP", "2018", " 110", "000", R::Sim},  {"SP", "2019", " 110", "000", R::Sim}, {"SP", "2019", "110 ", "000", R::Erro},
        {"ES", "2022", "151", "30", R::Sim},    {"ES", "2022", "151", "31", R::Nao},   {"ES", "2022", "125", "000", R::Nao},
        {"ES", "2022", "125", "001", R::Sim},   {"ES", "2022", "1", "000", R::Sim},    {"ES", "2022", "999", "1", R::Nao},
        {"RN", "2020", "560", "000", R::Sim},   {"RN", "2019", "560", "000", R::Nao},  {"RN", "2019", "117", "116", R::Sim},
        {"RN", "2019", "117", "0000", R::Nao},  {"RN", "2020", "117", "0000", R::Sim}, {"RN", "2021", "x", "y", R::Sim},
        {"RR", "2022", "100", "5", R::Sim},     {"RR", "2021", "100", "5", R::Nao},    {"RR", "2023", "100", "5", R::Nao},
        {"BA", "2022", "", "", R::Sim},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.ano + " [" + c.g + "][" + c.c + "]");
        auto& v = e.da(c.uf, c.ano);
        // Wrapped in a lambda so that the call happens inside the EXPECT macro; made earlier, an
        // expected exception would escape and end the test.
        auto chama = [&] { return v.VALIDA_APLICACAO(QString::fromLatin1(c.g), QString::fromLatin1(c.c)); };
        if (c.esperado == R::Erro)
            EXPECT_THROW(chama(), checks::ErroConversao);
        else
            EXPECT_EQ(chama(), c.esperado == R::Sim);
    }
}
