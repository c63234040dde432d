#include <gtest/gtest.h>

#include "apoio_teste.h"
#include "db/error.h"
#include "export/formatacao.h"

using cidades::Ret;

namespace {

struct CasoTexto {
    const char* tipo;
    const char* valor;
    int tamanho;
    const char* esperado;
};

class RetTexto : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(RetTexto, FormataComoOCampoPede) {
    const CasoTexto& c = GetParam();
    EXPECT_EQ(Ret(QString::fromUtf8(c.tipo), QString::fromUtf8(c.valor), c.tamanho), QString::fromUtf8(c.esperado))
        << c.tipo << " [" << c.valor << "] " << c.tamanho;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RetTexto,
    ::testing::Values(
        // Digits: cut to the size, zeros on the left.
        CasoTexto{"N", "1.2-3", 5, "00123"}, CasoTexto{"N", "42", 5, "00042"}, CasoTexto{"N", "", 3, "000"},
        CasoTexto{"N", "1234567", 4, "1234"}, CasoTexto{"N", "abc", 0, ""},
        // Text: the cut comes before the trim.
        CasoTexto{"T", "  Rua das Flores", 5, "Rua"}, CasoTexto{"T", "abc", 10, "abc"},
        CasoTexto{"T", "linha1\r\nlinha2", 20, "linha1linha2"}, CasoTexto{"T", "a\r\rb\rc", 10, "abc"},
        CasoTexto{"T", "a\nb", 10, "a\nb"}, CasoTexto{"T", "João Ção", 4, "João"}, CasoTexto{"T", "abc", 0, ""},
        // Amounts: four decimals halves to even, then two halves away from zero.
        CasoTexto{"V", "123,5", 16, "123.50"}, CasoTexto{"V", "-12,34", 16, "-12.34"},
        CasoTexto{"V", "2,675", 17, "2.68"}, CasoTexto{"V", "1,005", 17, "1.01"}, CasoTexto{"V", "0,125", 17, "0.13"},
        CasoTexto{"V", "0,00495", 17, "0.01"}, CasoTexto{"V", "1,00445", 17, "1.00"},
        CasoTexto{"V", "-1234,5", 4, "-1234.50"}, CasoTexto{"V", "-0,004", 17, "0.00"}, CasoTexto{"V", "1234,5", 4, "1234.50"},
        CasoTexto{"V", "", 16, "0000000000000.00"}, CasoTexto{"V", "", 4, "0.00"}, CasoTexto{"V", "", 2, "0.00"},
        // Dates.
        CasoTexto{"D", "31/01/2022", 10, "2022-01-31"}, CasoTexto{"D", "2022-01-31", 10, "2022-01-31"},
        CasoTexto{"D", "   ", 10, ""}, CasoTexto{"D", "", 10, ""}, CasoTexto{"D", "5/3/2022", 10, "2022-03-05"},
        CasoTexto{"DSBarra", "", 8, "00000000"}, CasoTexto{"dsbarra", "05/03/2022", 8, "05032022"},
        CasoTexto{"DSBARRA", "  ", 8, "00000000"},
        // The formats that no file requests.
        CasoTexto{"S", "ab", 5, "ab   "}, CasoTexto{"S", "abcdef", 3, "abc"}, CasoTexto{"ND", " 12a", 5, "12000"},
        CasoTexto{"ND", "123456", 3, "123456"},
        CasoTexto{"CPFSemPontos", "123.456.789-01", 14, "00012345678901"},
        CasoTexto{"CPFSemPontos", "12.345.678/0001-90", 14, "12345678000190"},  // the whole value, never cut
        CasoTexto{"CPFSemPontos", " 12", 4, "0 12"},  // once a zero leads, the blank counts
        CasoTexto{"T", "", 3, ""}));

// A code that names no format is an error, never a silent cut of the value.
TEST(Ret, FormatoDesconhecidoEhErro) {
    for (const char* codigo : {"X", "t", "", "n", "DSBARRAX", "T "})
        EXPECT_THROW(Ret(QString::fromUtf8(codigo), QStringLiteral("abcdef"), 3), cidades::FormatoDesconhecido) << codigo;
    EXPECT_THROW(Ret(QStringLiteral("X"), db::Value("abc"), 3), cidades::FormatoDesconhecido);
    EXPECT_EQ(cidades::formatoRet(QStringLiteral("DsBarra")), cidades::FormatoRet::DSBarra);
    static_assert(cidades::Formato("CPFSemPontos").codigo == cidades::FormatoRet::CPFSemPontos);
}

TEST(Ret, ValoresIlegiveisSaoErroDeConversao) {
    EXPECT_THROW(Ret("V", QStringLiteral("abc"), 17), db::ConversionError);
    EXPECT_THROW(Ret("V", QStringLiteral(" "), 17), db::ConversionError);
    // A point is no decimal separator here, nor is it skipped as a thousands point.
    EXPECT_THROW(Ret("V", QStringLiteral("1.5"), 17), db::ConversionError);
    EXPECT_THROW(Ret("V", QStringLiteral("1.234,5"), 17), db::ConversionError);
    EXPECT_THROW(Ret("D", QStringLiteral("32/01/2022"), 10), db::ConversionError);
    EXPECT_THROW(Ret("D", QStringLiteral("ontem"), 10), db::ConversionError);
    EXPECT_THROW(Ret("DSBARRA", QStringLiteral("2022"), 8), db::ConversionError);
}

TEST(Ret, ColunasTipadas) {
    struct Caso {
        const char* tipo;
        db::Value valor;
        int tamanho;
        QString esperado;
    };
    const Caso casos[] = {
        {"V", db::Decimal(2675, 3), 17, "2.68"},
        {"V", db::Decimal(10050, 4), 17, "1.01"},
        {"V", db::Decimal(125, 3), 17, "0.13"},
        {"V", db::Decimal(-123450, 2), 17, "-1234.50"},
        {"V", 2.675, 17, "2.68"},                      // 15 significant digits, then exact
        {"V", 0.1 + 0.2, 17, "0.30"},
        {"V", 12.5, 17, "12.50"},
        {"V", std::int64_t{5}, 17, "5.00"},
        {"V", db::Value(), 17, QString(13, u'0') + "0.00"},
        {"V", "123,5", 17, "123.50"},
        {"D", QDate(2022, 1, 31), 10, "2022-01-31"},
        {"D", db::Timestamp{QDate(2022, 3, 5), QTime(10, 30)}, 10, "2022-03-05"},
        {"D", db::Value(), 10, ""},
        {"DSBARRA", QDate(2022, 3, 5), 8, "05032022"},
        {"DSBARRA", db::Value(), 8, "00000000"},
        {"T", db::Decimal(123456, 2), 10, "1234,56"},  // the dataset's text of a number
        {"N", std::int64_t{2022}, 4, "2022"},
        {"N", db::Value(), 5, "00000"},
        {"T", db::Value(), 10, ""},
        {"T", QDate(2022, 1, 31), 10, "31/01/2022"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Ret(c.tipo, c.valor, c.tamanho), c.esperado) << c.tipo << " " << c.valor.toString();
}

}  // namespace
