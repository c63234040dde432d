// MA source compositions and the child-and-adolescent budget areas.
#include <gtest/gtest.h>

#include "validadores_apoio.h"

// Checks the MA source compositions by year and the area and sub-area lists offered for a function
// and sub-function. Companies of several states and years come from one Empresas, and the
// composition check rewrites its arguments, so they are set again before a case that needs fresh
// values.
TEST(ComposicoesMA, ListasEPreenchimento) {
    Empresas e;
    auto& ma18 = e.da("MA", "2018");
    // The state is matched with its case, so "ma" finds nothing; the company's year counts as
    // well, since 2017 has no list.
    EXPECT_TRUE(ma18.Composicoes(QStringLiteral("ma")).isEmpty());
    EXPECT_TRUE(ma18.Composicoes(QStringLiteral("SP")).isEmpty());
    EXPECT_TRUE(e.da("MA", "2017").Composicoes(QStringLiteral("MA")).isEmpty());
    EXPECT_EQ(ma18.Composicoes(QStringLiteral("MA")).size(), 56);
    EXPECT_EQ(e.da("MA", "2019").Composicoes(QStringLiteral("MA")).size(), 57);
    EXPECT_EQ(e.da("MA", "2025").Composicoes(QStringLiteral("MA")).size(), 73);

    QString u = "0", g = "1", c = "14", f = "8";
    // The arguments are references and come back zero-padded to fixed widths: "8" becomes
    // "000008".
    EXPECT_TRUE(ma18.Composicao_valida(u, g, c, f));
    EXPECT_EQ(f, QStringLiteral("000008"));
    u = "0", g = "1", c = "14", f = "8";
    EXPECT_FALSE(e.da("MA", "2019").Composicao_valida(u, g, c, f));
    u = "0", g = "1", c = "0", f = "100000000";
    EXPECT_TRUE(e.da("MA", "2020").Composicao_valida(u, g, c, f));
    EXPECT_EQ(c, QStringLiteral("00"));
    u = "x", g = "", c = "", f = "";
    // MA 2021 and SP accept without checking and leave the texts as they were.
    EXPECT_TRUE(e.da("MA", "2021").Composicao_valida(u, g, c, f));
    EXPECT_TRUE(e.da("SP", "2019").Composicao_valida(u, g, c, f));
    EXPECT_EQ(u, QStringLiteral("x"));
    EXPECT_TRUE(g.isEmpty());
    // Empty parts are filled with zeros before the lookup, 1 + 1 + 2 + 6 digits, and the result is
    // refused.
    u = g = c = f = QString();
    EXPECT_FALSE(ma18.Composicao_valida(u, g, c, f));
    EXPECT_EQ(u + g + c + f, QStringLiteral("0000000000"));

    const QString tudo = ma18.Composicao_valida_string(QString());
    EXPECT_EQ(tudo.split(QLatin1Char('\r')).size(), 12);
    EXPECT_TRUE(tudo.startsWith(QStringLiteral("0.1.00.000000  0.1.01.000000  ")));
    // The argument filters by leading text; entries end in two blanks and the line break stays in
    // front.
    EXPECT_EQ(ma18.Composicao_valida_string(QStringLiteral("0.2.")),
              QStringLiteral("\r0.2.03.000000  0.2.12.000000  0.2.13.000000  0.2.92.000000  0.2.93.000000  "));
    EXPECT_TRUE(e.da("SP", "2019").Composicao_valida_string(QString()).isEmpty());
}

TEST(AreasOCA, AreasESubareas) {
    Empresas e;
    auto& v = e.da("ES", "2022");
    auto lista = [](std::initializer_list<const char*> l) {
        QStringList r;
        for (const char* s : l) r << QString::fromUtf8(s);
        return r;
    };
    // "D" yields code and description, "V" the code alone.
    EXPECT_EQ(v.CarregaComboarea_OCA("08", "243", "D", false),
              lista({"3.2 - Exploração Sexual", "3.3 - Trabalho Infantil", "3.4 - Assistência Social"}));
    EXPECT_EQ(v.CarregaComboarea_OCA("12", "361", "V", true), lista({"2.2", "2.8", "2.9"}));
    EXPECT_EQ(v.CarregaComboarea_OCA("10", "304", "V", false), lista({"1.8", "1.9"}));
    // Function 27 gives its area even for sub-function 999.
    EXPECT_EQ(v.CarregaComboarea_OCA("27", "999", "V", false), lista({"2.12"}));
    EXPECT_TRUE(v.CarregaComboarea_OCA("04", " ", "V", false).isEmpty());
    // Codes and mode are compared as text: "8" is not "08", and "d" is not "D".
    EXPECT_TRUE(v.CarregaComboarea_OCA("8", "243", "V", false).isEmpty());
    EXPECT_TRUE(v.CarregaComboarea_OCA("08", "243", "d", false).isEmpty());
    EXPECT_EQ(v.CarregaComboSubArea_OCA("3.4", "V", false), lista({"3.4.1", "3.4.2", "3.4.3"}));
    EXPECT_EQ(v.CarregaComboSubArea_OCA("2.1", "D", false), lista({"2.1.1 - Creche", "2.1.2 - Educação Pré-Escolar"}));
    EXPECT_TRUE(v.CarregaComboSubArea_OCA("1.10", "V", false).isEmpty());
    // The leading blank is not trimmed, so " 2.1" finds no sub-areas.
    EXPECT_TRUE(v.CarregaComboSubArea_OCA(" 2.1", "V", false).isEmpty());
}
