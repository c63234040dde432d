// Revenue-to-source link on a real PCASP database, and the SICOM-MG maps.
#include <gtest/gtest.h>

#include "validadores_apoio.h"

namespace {

// Gives every test its own temporary PCASP database, since gtest builds a new fixture object for
// each one. pcasp_ is declared before e_, so it is destroyed after the companies that were given
// its path.
class VinculoReceita : public ::testing::Test {
protected:
    void SetUp() override {
        db::Connection c;
        c.params() = pcasp_.params();
        c.connect();
        const char* linhas[][6] = {
            {"1.1.1.2.50.1.1.1", "2022", "MG", "15", "1500", "100"},
            {"1.1.1.2.50.1.1.2", "2022", "MG", "16", "1600", "100"},
            {"1.1.1.2.50.1.1.3", "2022", "MG", "17", "1700", "N"},  // marked not offered below
            {"1.1.1.2.50.1.1.4", "2022", "MG", "18", "1800", ""},   // null origin
            {"1.7.2.8.01.1.1", "2022", "GO", "1", "11", "190"},
            {"1.7.2.8.01.1.1", "2022", "GO", "2", "21", "190"},
            {"1.1.1.2.50.1.1.1", "2022", "ES", "99", "99", "1"},
        };
        for (auto& l : linhas) {
            // The last entry of a row is a mark, not the stored value: empty stores null, "N"
            // stores "S", and other text such as "100" stores "N".
            const QString origem = QString::fromLatin1(l[5]);
            c.execute("INSERT INTO TABRECEITA_FONTE (CODRE, EXERCICIO, UF, FRG, FRC, VINGRUPO, FONTE_ORIGEM) VALUES (?, ?, ?, ?, ?, ?, ?)",
                      db::Params{db::Value(l[0]), db::Value(l[1]), db::Value(l[2]), db::Value(l[3]), db::Value(l[4]),
                                 db::Value(QStringLiteral("1")),
                                 origem.isEmpty() ? db::Value() : db::Value(origem == QLatin1String("N") ? "S" : "N")});
        }
        e_.pcasp = QString::fromStdString(pcasp_.path());
    }
    testdb::TempDatabase pcasp_{testdb::Kind::Pcasp, "TCE_PCASP.FDB"};
    Empresas e_;
};

}  // namespace

TEST_F(VinculoReceita, MinasLigaReceitaAFonte) {
    auto& mg = e_.da("MG", "2022");
    EXPECT_TRUE(mg.UtilizaVinculoReceitaFonte());
    // Dots go and the code is cut. Nine digits become eight here; a code starting 9.1 keeps ten of
    // its eleven, while one starting 9.9 keeps eight of ten.
    EXPECT_EQ(mg.codigoReceitaNormalizado("1.1.1.2.50.1.1.1"), QStringLiteral("11125011"));
    EXPECT_EQ(mg.codigoReceitaNormalizado("9.1.1.1.2.50.1.1.1.1"), QStringLiteral("9111250111"));
    EXPECT_EQ(mg.codigoReceitaNormalizado("9.9.9.1.2.3.4.5.6.7"), QStringLiteral("99912345"));
    // All four MG rows share the normalised code 11125011. Source 17 is stored with "S" and 18
    // with null, so only 15 and 16 remain; the ES row with 99 falls out by state.
    EXPECT_EQ(mg.RetornaFiltroVincReceita("1.1.1.2.50.1.1", "frg", "frg"), QStringLiteral("15, 16"));
    // The source is compared by its beginning: "1600" starts with the listed 16. "1.500" fails
    // because its dot breaks the match with 15, and an empty source is accepted.
    EXPECT_TRUE(mg.ValidaVinculoReceitaFonte("1.1.1.2.50.1.1", "1600", "frg"));
    EXPECT_FALSE(mg.ValidaVinculoReceitaFonte("1.1.1.2.50.1.1", "17", "frg"));
    EXPECT_FALSE(mg.ValidaVinculoReceitaFonte("1.1.1.2.50.1.1", "1.500", "frg"));
    EXPECT_TRUE(mg.ValidaVinculoReceitaFonte("1.1.1.2.50.1.1", "", "frg"));
    EXPECT_EQ(mg.MontaFiltroVinculoReceitaFonte("D.FRG", "1.1.1.2.50.1.1", "frg"),
              QStringLiteral(" AND ((D.FRG LIKE '15%') OR (D.FRG LIKE '16%')) "));
    // The queries above must not leave the PCASP connection open.
    EXPECT_FALSE(mg.conexaoPCASP().connected());
    EXPECT_THROW(mg.RetornaFiltroVincReceita("1.1", "frg from x; --", "frg"), checks::ErroVerificacoes);
    EXPECT_FALSE(e_.da("MG", "2023").UtilizaVinculoReceitaFonte());
}

TEST_F(VinculoReceita, GoiasUsaFiltrosEIgnoraCodigoDeAplicacao) {
    auto& go = e_.da("GO", "2022");
    EXPECT_EQ(go.codigoReceitaNormalizado("1.7.2.8.01.1.1"), QStringLiteral("1728011"));
    // Only FRG=1 narrows the list, leaving the row with FRC 11. The blank FRC value and the
    // unknown name XYZ have no effect.
    const QStringList filtros{QStringLiteral("FRG=1"), QStringLiteral("FRC= "), QStringLiteral("XYZ=5")};
    EXPECT_EQ(go.RetornaFiltroVincReceita("1.7.2.8.01.1.1", "frc", "frc", &filtros), QStringLiteral("11"));
    EXPECT_EQ(go.RetornaFiltroVincReceita("1.7.2.8.01.1.1", "frc", "frc"), QStringLiteral("11, 21"));
    // The GO rows store VINGRUPO 1, yet 999 passes and no SQL condition is built, because this
    // state does not check that column.
    EXPECT_TRUE(go.ValidaVinculoReceitaFonte("1.7.2.8.01.1.1", "999", "vingrupo "));
    EXPECT_TRUE(go.MontaFiltroVinculoReceitaFonte("X", "1.7.2.8.01.1.1", "vingrupo ").isEmpty());
    auto& sp = e_.da("SP", "2022");
    // A state without the link returns an empty list but still accepts a source, so an empty list
    // alone does not mean refusal.
    EXPECT_FALSE(sp.UtilizaVinculoReceitaFonte());
    EXPECT_TRUE(sp.RetornaFiltroVincReceita("1.1.1.2.50.1.1", "frg", "frg").isEmpty());
    EXPECT_TRUE(sp.ValidaVinculoReceitaFonte("1.1.1.2.50.1.1", "77", "frg"));
}

TEST(MapasSicomMG, GrupoDeAplicacao) {
    Empresas e;
    auto& mg = e.da("MG", "2022");
    EXPECT_EQ(mg.RetornaFongrupo_SICOMMG("48"), QStringLiteral("11"));
    EXPECT_EQ(mg.RetornaFoniduso_SICOMMG("48"), QStringLiteral("1"));
    // Numbers outside the map and a blank give an empty answer, whereas text that is not a number
    // raises ErroConversao further down.
    for (const char* g : {"9", "94", "-1", " "}) EXPECT_TRUE(mg.RetornaFongrupo_SICOMMG(g).isEmpty()) << g;
    EXPECT_EQ(mg.RetornaFongrupo_SICOMMG("33"), QStringLiteral("40"));
    EXPECT_EQ(mg.RetornaFoniduso_SICOMMG("33"), QStringLiteral("4"));
    EXPECT_EQ(mg.RetornaFongrupo_SICOMMG("70"), QStringLiteral("00"));
    EXPECT_TRUE(e.da("MG", "2023").RetornaFongrupo_SICOMMG("48").isEmpty());
    EXPECT_THROW(mg.RetornaFongrupo_SICOMMG("x"), checks::ErroConversao);
    auto& camara = e.da("MG", "2017", false, "11.111.111/0001-11");
    // The two numbers are compared as written: the same digits without punctuation do not match
    // the company's formatted CNPJ.
    camara.defineCnpjCamaraMG(QStringLiteral("11111111000111"));
    EXPECT_FALSE(camara.Verifica_CamaraQuenvaMG());
    camara.defineCnpjCamaraMG(QStringLiteral("11.111.111/0001-11"));
    EXPECT_TRUE(camara.Verifica_CamaraQuenvaMG());
    EXPECT_FALSE(camara.UtilizaVinculoReceitaFonte());
}
