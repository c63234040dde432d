#include <gtest/gtest.h>

#include "apoio_teste.h"
#include "db/error.h"
#include "export/formatacao.h"

#include <QDate>
#include <optional>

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
        // A date whatever form it comes in: the element holds the date alone.
        CasoTexto{"D", "2022-03-20 00:00:00.0000", 10, "2022-03-20"},  // a union of DATE and TIMESTAMP
        CasoTexto{"D", "2022-03-20 18:45:10.1234", 10, "2022-03-20"}, CasoTexto{"D", "2022-03-20T07:05", 10, "2022-03-20"},
        CasoTexto{"D", " 20/03/2022 18:45:10 ", 10, "2022-03-20"}, CasoTexto{"D", "5/3/2022 9:05", 10, "2022-03-05"},
        // The engine's own dotted form, day first.
        CasoTexto{"D", "15.03.2022", 10, "2022-03-15"}, CasoTexto{"DSBarra", "15.03.2022 10:30:00.0000", 8, "15032022"},
        CasoTexto{"DSBarra", "2022-03-20 00:00:00.0000", 8, "20032022"},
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
    // A text holding "-" is no date for that alone.
    for (const char* t : {"2022-02-30", "2022-3-20", "20-03-2022", "2022-03-20 lixo", "2022-03-20 25:00", "a-b", "-"})
        EXPECT_THROW(Ret("D", QString::fromUtf8(t), 10), db::ConversionError) << t;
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

// The writer's formatter: a number too large for its field is an error, never a cut into
// another number; what fits is written as Ret writes it.
TEST(RetNoTamanho, NumerosQueNaoCabemNaoSaoCortados) {
    using cidades::FormatoRet;
    struct Caso {
        FormatoRet tipo;
        db::Value valor;
        int tamanho;
        const char* esperado;  // nullptr: does not fit
    };
    const Caso casos[] = {
        // Years and other integer columns.
        {FormatoRet::N, std::int64_t{2022}, 4, "2022"},
        {FormatoRet::N, std::int64_t{9999}, 4, "9999"},
        {FormatoRet::N, std::int64_t{7}, 4, "0007"},
        {FormatoRet::N, std::int64_t{0}, 4, "0000"},
        {FormatoRet::N, std::int64_t{99999}, 4, nullptr},
        {FormatoRet::N, std::int64_t{2147483647}, 4, nullptr},  // never "2147"
        {FormatoRet::N, std::int64_t{-2022}, 4, nullptr},
        {FormatoRet::N, std::int64_t{-1}, 1, nullptr},
        {FormatoRet::N, db::Value(), 4, "0000"},
        // Numeric columns: the integer part is the number.
        {FormatoRet::N, db::Decimal(12, 0), 2, "12"},
        {FormatoRet::N, db::Decimal(12345, 2), 2, nullptr},
        {FormatoRet::N, db::Decimal(-500, 2), 4, nullptr},
        {FormatoRet::N, 1e20, 14, nullptr},
        {FormatoRet::N, 2022.0, 4, "2022"},
        // Text columns are document numbers and codes: cut as Ret cuts them, but never unsigned.
        {FormatoRet::N, "27080605000196", 11, "27080605000"},
        {FormatoRet::N, "02", 1, "0"},
        {FormatoRet::N, "-2022", 4, nullptr},
        // Amounts: the point and two decimals count, the sign does not.
        {FormatoRet::V, db::Decimal(9999999999999999LL, 2), 17, "99999999999999.99"},
        {FormatoRet::V, db::Decimal(-9999999999999999LL, 2), 17, "-99999999999999.99"},
        {FormatoRet::V, db::Decimal(10000000000000000LL, 2), 17, nullptr},
        {FormatoRet::V, db::Decimal(999999999999999999LL, 4), 17, nullptr},  // rounds up to 15 digits
        {FormatoRet::V, db::Decimal(999999999999999999LL, 0), 21, nullptr},
        {FormatoRet::V, 1e300, 17, nullptr},
        {FormatoRet::V, std::int64_t{9223372036854775807LL}, 21, nullptr},
        {FormatoRet::V, "123,5", 17, "123.50"},
        {FormatoRet::V, "123456789012345,5", 17, nullptr},
        {FormatoRet::V, db::Value(), 17, "00000000000000.00"},
        // Dates: four-digit years only.
        {FormatoRet::D, QDate(9999, 12, 31), 10, "9999-12-31"},
        {FormatoRet::D, QDate(1, 12, 31), 10, "0001-12-31"},
        {FormatoRet::D, QDate(99999, 1, 1), 10, nullptr},
        {FormatoRet::D, QDate(-5, 1, 1), 10, nullptr},
        {FormatoRet::DSBarra, db::Timestamp{QDate(10000, 1, 1), QTime(0, 0)}, 8, nullptr},
        {FormatoRet::D, "31/01/2022", 10, "2022-01-31"},
        // A DATE column that holds the first days of the calendar holds them: written as they are.
        {FormatoRet::D, QDate(1, 1, 1), 10, "0001-01-01"},
        {FormatoRet::D, QDate(2, 1, 1), 10, "0002-01-01"},
        {FormatoRet::D, "01/01/99999", 10, nullptr},
        {FormatoRet::D, "01/01/99999 10:00", 10, nullptr},
        // A text that holds no date is the row's error, never written as it came.
        {FormatoRet::D, "2022-03-20 00:00:00.0000", 10, "2022-03-20"},
        {FormatoRet::D, "2022-02-30 00:00:00.0000", 10, nullptr},
        {FormatoRet::D, "32/01/2022", 10, nullptr},
        {FormatoRet::D, "X", 10, nullptr},
        // A numeric column holding decimals is no whole number: its digits are never glued.
        {FormatoRet::N, db::Decimal(105, 1), 4, nullptr},
        {FormatoRet::N, db::Decimal(100, 1), 4, "0010"},
        {FormatoRet::N, db::Decimal(274700000000, 9), 5, nullptr},
        {FormatoRet::N, 10.5, 4, nullptr},
        // Text is cut to its size, as ever.
        {FormatoRet::T, "abcdef", 3, "abc"},
    };
    for (const Caso& c : casos) {
        QString motivo;
        const std::optional<QString> r = cidades::retNoTamanho(c.tipo, c.valor, c.tamanho, motivo);
        if (c.esperado) {
            EXPECT_EQ(r, std::optional<QString>(QString::fromUtf8(c.esperado))) << c.valor.toString() << " " << c.tamanho;
        } else {
            EXPECT_EQ(r, std::nullopt) << c.valor.toString() << " " << c.tamanho << " " << r.value_or("").toStdString();
            EXPECT_FALSE(motivo.isEmpty());
        }
    }
}

// A text element fed by a number holds a whole one (a code, an item, a term in days): a
// numeric column with decimals is never cut at its comma; what is whole is written as ever.
TEST(RetNoTamanho, NumeroComDecimaisEmElementoDeTexto) {
    using cidades::FormatoRet;
    struct Caso {
        db::Value valor;
        const char* esperado;  // nullptr: the row's error
    };
    const Caso casos[] = {
        {db::Decimal(2747, 1), nullptr},         {db::Decimal(274700000000, 9), nullptr},
        {274.7, nullptr},                        {db::Decimal(274000000000, 9), "274"},
        {std::int64_t{274}, "274"},              {db::Decimal(2740, 1), "274"},
        {274.0, "274"},                          {db::Value(), ""},
        {"274", "274"},
    };
    for (const Caso& c : casos) {
        QString motivo;
        const std::optional<QString> r = cidades::retNoTamanho(FormatoRet::T, c.valor, 4, motivo);
        if (c.esperado) {
            EXPECT_EQ(r, std::optional<QString>(QString::fromUtf8(c.esperado))) << c.valor.toString();
        } else {
            EXPECT_EQ(r, std::nullopt) << c.valor.toString() << " " << r.value_or("").toStdString();
            EXPECT_EQ(motivo, QStringLiteral("não é um número inteiro"));
        }
    }
}

// Calculated values are texts: a plain integer is a number, zeros before it do not push it out.
TEST(RetNoTamanho, ValoresCalculados) {
    using cidades::FormatoRet;
    QString motivo;
    EXPECT_EQ(cidades::retNoTamanho(FormatoRet::N, QStringLiteral("2023"), 4, motivo), QStringLiteral("2023"));
    EXPECT_EQ(cidades::retNoTamanho(FormatoRet::N, QStringLiteral("002023"), 4, motivo), QStringLiteral("2023"));
    EXPECT_EQ(cidades::retNoTamanho(FormatoRet::N, QString(), 4, motivo), QStringLiteral("0000"));
    EXPECT_EQ(cidades::retNoTamanho(FormatoRet::N, QStringLiteral("1.2-3"), 5, motivo), QStringLiteral("00123"));
    EXPECT_EQ(cidades::retNoTamanho(FormatoRet::N, QStringLiteral("176002022"), 4, motivo), std::nullopt);
    EXPECT_EQ(motivo, QStringLiteral("tem mais dígitos do que os 4 do campo"));
    EXPECT_EQ(cidades::retNoTamanho(FormatoRet::N, QStringLiteral("-5000"), 4, motivo), std::nullopt);
    EXPECT_EQ(motivo, QStringLiteral("é negativo"));
}

}  // namespace
