// SAGRES (PI court) combinations of a source group with a complement and with an
// application-code group: answers, messages as the user reads them, and conversion errors.
#include <gtest/gtest.h>

#include "checks/validadores.h"
#include "validadores_apoio.h"

namespace {

enum class R { Nao, Sim, Erro };

const QString COMPL = QStringLiteral("Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para o complemento de fonte ");
const QString GRUPO = QStringLiteral("Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para a Fonte ");

struct Caso {
    const char* ano;
    const char* fongrupo;
    const char* outro;  // complement or application-code group
    R esperado;
    const char* mensagem;  // after the fixed opening; empty when accepted or raised
};

}  // namespace

TEST(SagresPI, GrupoDaFonteComComplemento) {
    Empresas e;
    const Caso casos[] = {
        {"2020", "001", "1111", R::Sim, ""},
        {"2020", "1", "1121", R::Sim, ""},
        {"2020", " 090 ", " 1111 ", R::Sim, ""},
        {"2020", "420", "1111", R::Nao, "\"1111\" seriam apenas as Fontes \"001, 090, 410, 930, 940, 990\""},
        // A blank complement is complement 0000, which takes every group (not even read).
        {"2021", "777", "", R::Sim, ""},
        {"2021", "abc", "   ", R::Sim, ""},
        {"2023", "abc", "0000", R::Sim, ""},
        // 2100 exists in 2021 only.
        {"2021", "215", "2100", R::Sim, ""},
        {"2021", "216", "2100", R::Nao, "\"2100\" seriam apenas as Fontes \"214, 215\""},
        {"2020", "214", "2100", R::Nao, "\"2100\" seriam apenas as Fontes "},
        {"2022", "214", "2100", R::Nao, "\"2100\" seriam apenas as Fontes "},
        // 9999: every group but a few, or all of them in 2023.
        {"2020", "500", "9999", R::Sim, ""},
        {"2020", "410", "9999", R::Nao, "\"9999\" seriam apenas as Fontes \"410,420\""},
        {"2021", "420", "9999", R::Nao, "\"9999\" seriam apenas as Fontes \"410,420\""},
        {"2022", "410", "9999", R::Sim, ""},
        {"2022", "801", "9999", R::Nao, "\"9999\" seriam apenas as Fontes \"800 e 801\""},
        {"2023", "800", "9999", R::Sim, ""},
        {"2022", "604", "3111", R::Nao, "\"3111\" seriam apenas as Fontes \"600, 601, 602, 603, 631 ou 659\""},
        {"2022", "899", "9120", R::Sim, ""},
        {"2023", "899", "9120", R::Nao, "\"9120\" seriam apenas as Fontes \"704\""},
        // Years without a table refuse everything, before anything is read; so does 2024 on.
        {"2019", "001", "1111", R::Nao, "\"1111\" seriam apenas as Fontes "},
        {"2024", "500", "1111", R::Nao, "\"1111\" seriam apenas as Fontes "},
        {"2024", "abc", "", R::Nao, "\"\" seriam apenas as Fontes "},
        // A complement without a row refuses without reading the group.
        {"2020", "001", "5555", R::Nao, "\"5555\" seriam apenas as Fontes "},
        {"2020", "abc", "5555", R::Nao, "\"5555\" seriam apenas as Fontes "},
        // The complement is named as passed, blanks and all.
        {"2020", "420", " 1111 ", R::Nao, "\" 1111 \" seriam apenas as Fontes \"001, 090, 410, 930, 940, 990\""},
        {"2020", "", "1111", R::Erro, ""},
        {"2020", "x1", "1111", R::Erro, ""},
        {"2020", "4294967297", "1111", R::Erro, ""},
        {"2020", "001", "99999999999999999999", R::Erro, ""},
        {"2021", "001", "11a1", R::Erro, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ano) + " [" + c.fongrupo + "] [" + c.outro + "]");
        auto& v = e.da("PI", c.ano);
        QString msg = QStringLiteral("antiga");
        if (c.esperado == R::Erro) {
            EXPECT_THROW(v.VALIDA_COMPL_FONTE_SAGRES_PI(QString::fromUtf8(c.fongrupo), QString::fromUtf8(c.outro), msg),
                         checks::ErroConversao);
            EXPECT_EQ(msg, QString());
            continue;
        }
        EXPECT_EQ(v.VALIDA_COMPL_FONTE_SAGRES_PI(QString::fromUtf8(c.fongrupo), QString::fromUtf8(c.outro), msg), c.esperado == R::Sim);
        EXPECT_EQ(msg, c.esperado == R::Sim ? QString() : COMPL + QString::fromUtf8(c.mensagem));
    }
}

TEST(SagresPI, GrupoDaFonteComGrupoDeAplicacao) {
    Empresas e;
    const Caso casos[] = {
        // The oldest table serves every year up to 2017.
        {"2017", "008", "240", R::Sim, ""},
        {"2010", "8", "230", R::Sim, ""},
        {"2010", "908", "240", R::Nao, "\"908\" seriam apenas os grupos de código de aplicação \"200,210,220\""},
        {"2017", "001", "500", R::Sim, ""},
        {"2018", "001", "500", R::Nao,
         "\"001\" seriam apenas os grupos de código de aplicação \"100, 120, 135, 140, 150, 160, 170, 200, 215, 220, 300, 315, 340, 345, 400\""},
        {"2018", "970", "000", R::Sim, ""},
        {"2018", "980", "0", R::Sim, ""},
        {"2018", "970", "100", R::Nao, "\"970\" seriam apenas os grupos de código de aplicação \"000\""},
        // The court's list texts as published, stray 1501 and all.
        {"2022", "500", "150", R::Nao, "\"500\" seriam apenas os grupos de código de aplicação \"120, 1501, 200, 215, 220, 300, 315,999\""},
        {"2023", "500", "150", R::Sim, ""},
        {"2030", "500", "150", R::Sim, ""},
        {"2022", "543", "230", R::Nao, "\"543\" seriam apenas os grupos de código de aplicação \"215, 220 ou 999\""},
        // Rows that take every group in 2022 have none from 2023.
        {"2022", "861", "123", R::Sim, ""},
        {"2022", "898", "abc", R::Sim, ""},
        {"2023", "861", "123", R::Nao, "\"861\" seriam apenas os grupos de código de aplicação "},
        {"2023", "123", "abc", R::Nao, "\"123\" seriam apenas os grupos de código de aplicação "},
        // The source group is named as the caller wrote it.
        {"2021", "1", "999", R::Nao,
         "\"1\" seriam apenas os grupos de código de aplicação \"100, 110, 115, 120, 135, 140, 150, 160, 170, 200, 210, 215, 220, 300, 310, 315, 340, 345, 400\""},
        {"2021", " 420 ", " 560 ", R::Sim, ""},
        {"2022", "", "120", R::Erro, ""},
        {"2022", "5o0", "120", R::Erro, ""},
        {"2022", "500", "2147483648", R::Erro, ""},
        {"2022", "-99999999999", "120", R::Erro, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ano) + " [" + c.fongrupo + "] [" + c.outro + "]");
        auto& v = e.da("PI", c.ano);
        QString msg = QStringLiteral("antiga");
        if (c.esperado == R::Erro) {
            EXPECT_THROW(v.VALIDA_VINGRUPO_SAGRES_PI(QString::fromUtf8(c.fongrupo), QString::fromUtf8(c.outro), msg),
                         checks::ErroConversao);
            EXPECT_EQ(msg, QString());
            continue;
        }
        EXPECT_EQ(v.VALIDA_VINGRUPO_SAGRES_PI(QString::fromUtf8(c.fongrupo), QString::fromUtf8(c.outro), msg), c.esperado == R::Sim);
        EXPECT_EQ(msg, c.esperado == R::Sim ? QString() : GRUPO + QString::fromUtf8(c.mensagem));
    }
}

TEST(SagresPI, GrupoDeAplicacaoEmBrancoRecusaSemLerOAno) {
    Empresas e;
    for (const char* ano : {"2010", "2022", "2030"})
        for (const char* fongrupo : {"1", "abc", ""}) {
            QString msg;
            EXPECT_FALSE(e.da("PI", ano).VALIDA_VINGRUPO_SAGRES_PI(QString::fromUtf8(fongrupo), QStringLiteral("  "), msg));
            EXPECT_EQ(msg, QStringLiteral("Fonte de recurso \"") + QString::fromUtf8(fongrupo) + QStringLiteral("\" inválido para o SAGRES!"));
        }
}
