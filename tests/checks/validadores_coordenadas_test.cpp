// Coordinates against the municipality's ranges on a real company database.
#include <gtest/gtest.h>

#include "validadores_apoio.h"

namespace {
// Stores a latitude and longitude range per municipality code and asks an ES and an MG company's
// checks object whether coordinates fall inside it. Both objects read the same scratch database
// and write to the same message list, so the order of the calls matters: that list is checked as
// empty before the two failing conversions and indexed after them. The helper fixes longitude at
// -41 to -40 and takes the latitude limits as given.
void cidade(BaseVerificacoes& b, int codigo, double latMin, double latMax) {
    b.conexao.execute("INSERT INTO TABMUNICIPIO (CODIGO, LATITUDE_MINIMA, LATITUDE_MAXIMA, LONGITUDE_MINIMA, LONGITUDE_MAXIMA) "
                      "VALUES (?, ?, ?, -41, -40)",
                      db::Params{db::Value(codigo), db::Value(latMin), db::Value(latMax)});
}
}  // namespace

TEST(Coordenadas, FaixasPorEstado) {
    Empresas e;
    cidade(e.base(), 3205309, -20.1, -19.5);
    auto& es = e.da("ES", "2022");
    // A blank municipality or a blank coordinate passes before any number is read, so even "x"
    // raises no message here.
    EXPECT_TRUE(es.LatitudePermitida(QString(), QStringLiteral("x")));
    EXPECT_TRUE(es.LatitudePermitida(QStringLiteral("3205309"), QStringLiteral("  ")));
    EXPECT_TRUE(es.LatitudePermitida(QStringLiteral("3205309"), QStringLiteral("-19,8")));
    EXPECT_TRUE(es.LatitudePermitida(QStringLiteral(" 3205309 "), QStringLiteral("-19.8")));
    // The limits belong to the range: -20.1 equals the minimum and passes, -21 lies below it.
    EXPECT_TRUE(es.LatitudePermitida(QStringLiteral("3205309"), QStringLiteral("-20.1")));
    EXPECT_FALSE(es.LatitudePermitida(QStringLiteral("3205309"), QStringLiteral("-21")));
    EXPECT_TRUE(es.LongitudePermitida(QStringLiteral("3205309"), QStringLiteral("-40,5")));
    // A code with no stored row is refused quietly; its range text is empty and no message is
    // added.
    EXPECT_FALSE(es.LatitudePermitida(QStringLiteral("1"), QStringLiteral("-19.8")));
    EXPECT_EQ(es.GetIntervaloLatitude(QStringLiteral("1")), QString());
    EXPECT_EQ(es.GetIntervaloLatitude(QStringLiteral("3205309")), QStringLiteral("Latitude entre: -20,1 e -19,5"));
    EXPECT_EQ(es.GetIntervaloLongitude(QStringLiteral("3205309")), QStringLiteral("Longitude entre: -41 e -40"));
    EXPECT_TRUE(e.base().mensagens->textos.empty());

    // Text that is not a number is refused too, but each such call also records one message.
    EXPECT_FALSE(es.LatitudePermitida(QStringLiteral("3205309"), QStringLiteral("abc")));
    EXPECT_FALSE(es.LongitudePermitida(QStringLiteral("3205309"), QStringLiteral("1' OR '1'='1")));
    ASSERT_EQ(e.base().mensagens->textos.size(), 2u);
    EXPECT_TRUE(e.base().mensagens->textos[0].startsWith(
        QStringLiteral("Erro ao verificar se a latitude está dentro do intervalo permitido! \r")));
    EXPECT_TRUE(e.base().mensagens->textos[1].startsWith(
        QStringLiteral("Erro ao verificar se a longitude está dentro do intervalo permitido! \r")));

    cidade(e.base(), 3106200, 19.5, 20.1);  // MG stores the ranges negated
    auto& mg = e.da("MG", "2022");
    // Negating 19.5 to 20.1 gives -20.1 to -19.5, so -19.8 fits and 19.8 does not; the limits swap
    // places in the range text.
    EXPECT_TRUE(mg.LatitudePermitida(QStringLiteral("3106200"), QStringLiteral("-19.8")));
    EXPECT_FALSE(mg.LatitudePermitida(QStringLiteral("3106200"), QStringLiteral("19.8")));
    EXPECT_EQ(mg.GetIntervaloLatitude(QStringLiteral("3106200")), QStringLiteral("Latitude entre: -20,1 e -19,5"));
}
