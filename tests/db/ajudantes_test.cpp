// The shared helpers: integer reading, the company filter and the scoped transaction.
#include <gtest/gtest.h>

#include <optional>

#include "db/codigo.h"
#include "db/error.h"
#include "db/filtroempresa.h"
#include "db/inteiro.h"
#include "db/query.h"
#include "db/transacao.h"
#include "dbfixture.h"

using db::Brancos;

// NasPontas drops white space at both ends, while SoAEsquerda accepts only leading blanks, so a
// tab in front or a blank behind is an error. Values must fit 32 bits: 2147483647 passes and
// 2147483648 does not.
TEST(LerInteiro, BlanksSignsDigitsAndRange) {
    struct Caso {
        const char* texto;
        Brancos brancos;
        std::optional<int> valor;  // nullopt: conversion error
    } casos[] = {
        {"2022", Brancos::NasPontas, 2022},
        {" 2022 ", Brancos::NasPontas, 2022},        // a CHAR column comes padded
        {"\t7\r\n", Brancos::NasPontas, 7},          // any white space at the ends
        {"+5", Brancos::NasPontas, 5},
        {"-12", Brancos::NasPontas, -12},
        {"007", Brancos::NasPontas, 7},
        {"2147483647", Brancos::NasPontas, 2147483647},
        {"-2147483648", Brancos::NasPontas, -2147483647 - 1},
        {"2147483648", Brancos::NasPontas, std::nullopt},
        {"99999999999999999999", Brancos::NasPontas, std::nullopt},
        {"", Brancos::NasPontas, std::nullopt},
        {"   ", Brancos::NasPontas, std::nullopt},
        {"-", Brancos::NasPontas, std::nullopt},
        {"1 2", Brancos::NasPontas, std::nullopt},
        {"12a", Brancos::NasPontas, std::nullopt},
        {"0x10", Brancos::NasPontas, std::nullopt},
        {"1,0", Brancos::NasPontas, std::nullopt},
        {"  42", Brancos::SoAEsquerda, 42},
        {"42 ", Brancos::SoAEsquerda, std::nullopt},  // court codes: nothing after the number
        {"\t42", Brancos::SoAEsquerda, std::nullopt},
        {"-3", Brancos::SoAEsquerda, -3},
    };
    for (const Caso& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        if (c.valor) {
            EXPECT_EQ(db::lerInteiro(texto, c.brancos), *c.valor) << c.texto;
        } else {
            // Caught by hand instead of with EXPECT_THROW, because the message is checked too. It
            // quotes the text as it was given, untrimmed: "1 2" gives "'1 2' is not a valid
            // integer value".
            try {
                (void)db::lerInteiro(texto, c.brancos);
                // Not fatal, so the remaining cases still run.
                ADD_FAILURE() << "no error for [" << c.texto << "]";
            } catch (const db::ConversionError& e) {
                EXPECT_EQ(std::string(e.what()), "'" + std::string(c.texto) + "' is not a valid integer value");
            }
        }
    }
    // Digits of other scripts are not numbers here.
    EXPECT_THROW((void)db::lerInteiro(QString::fromUtf8("\u0663")), db::ConversionError);
}

// Codes compare as the engine compares text: blanks on the right do not count, on the left
// they do; other white space is part of the code.
TEST(Codigos, BlanksOnTheRightDoNotCount) {
    const struct {
        const char* a;
        const char* b;
        bool iguais;
    } casos[] = {{"04", "04", true},   {"04 ", "04", true}, {"04", "04    ", true}, {"", "   ", true},
                 {" 04", "04", false}, {"04", "4", false},  {"04\t", "04", false}, {"0 4", "04", false}};
    for (const auto& c : casos) {
        // "04" equals "04    ", but " 04", "4" and "04" followed by a tab are different codes:
        // there is no numeric reading and no trimming on the left.
        EXPECT_EQ(db::mesmoCodigo(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.iguais) << "[" << c.a << "] [" << c.b << "]";
        // The candidate comes second, after "x", so the search has to go past the first entry, and
        // it must agree with mesmoCodigo.
        EXPECT_EQ(db::codigoEm(QString::fromUtf8(c.a), {"x", QString::fromUtf8(c.b)}), c.iguais) << c.a;
    }
    EXPECT_EQ(db::textoCodigo(QStringLiteral(" 04  ")), " 04");
    EXPECT_EQ(db::textoCodigo(db::Value("S ")), "S");
    // A null value reads as an empty code, not as an error.
    EXPECT_EQ(db::textoCodigo(db::Value()), "");
    EXPECT_EQ(db::textoCodigo(db::Value(7)), "7");
}

TEST(FiltroEmpresa, ConditionOnTheDatabaseNumber) {
    // Blank on both sides of each piece, so that it goes after any statement text.
    EXPECT_EQ(db::filtroEmpresa(3, "A", "AND").toStdString(), "  AND A.DB = 3 ");
    // Zero is a valid number and still gives a condition; without an alias the column stands
    // alone.
    EXPECT_EQ(db::filtroEmpresa(0, "", "WHERE").toStdString(), "  WHERE DB = 0 ");
    // The alias is trimmed, and an empty connective leaves just the condition.
    EXPECT_EQ(db::filtroEmpresa(12, " c ", "").toStdString(), " c.DB = 12 ");
    // A negative number means no filter: the text is empty, so the statement is not limited to one
    // company.
    EXPECT_EQ(db::filtroEmpresa(-1, "A", "AND").toStdString(), "");
}

namespace {

// Gives each test its own empty database with one table, so the row counts start from zero.
class Transacoes : public ::testing::Test {
protected:
    void SetUp() override {
        conn.params() = tmp.params();
        conn.connect();
        conn.execute("create table t (id integer)");
    }
    // Reads through the same connection, so uncommitted rows would be counted too. The tests call
    // it after the Transacao objects are gone.
    int linhas() {
        db::Query q(conn, "select count(*) from t");
        q.open();
        return static_cast<int>(q.value(0).toInt());
    }
    // Declared before conn, so the connection is destroyed first, while the database still exists.
    testdb::TempDatabase tmp{testdb::Kind::Empty};
    db::Connection conn;
};

}  // namespace

// Covers the three ways out of the scope: the plain end, an exception and a commit. Only the last
// keeps its row.
TEST_F(Transacoes, RollsBackUnlessCommitted) {
    {
        db::Transacao t(conn);
        EXPECT_TRUE(t.propria());
        conn.execute("insert into t values (1)");
    }
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(linhas(), 0);
    try {
        db::Transacao t(conn);
        conn.execute("insert into t values (2)");
        // Unwinding destroys t before the handler runs, so the rollback is already done when the
        // rows are counted.
        throw std::runtime_error("falha");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(linhas(), 0);
    {
        db::Transacao t(conn);
        conn.execute("insert into t values (3)");
        t.commit();
    }
    EXPECT_EQ(linhas(), 1);
}

// A nested Transacao does not own the transaction: its commit leaves everything pending, but its
// rollback ends the shared transaction at once.
TEST_F(Transacoes, InnerOneJoinsTheOuterAndItsRollbackUndoesTheWhole) {
    {
        db::Transacao fora(conn);
        conn.execute("insert into t values (1)");
        {
            db::Transacao dentro(conn);
            EXPECT_FALSE(dentro.propria());
            conn.execute("insert into t values (2)");
            dentro.commit();  // the outer one decides
        }
        // Still open after the inner object has been committed and destroyed, so rows 1 and 2 both
        // wait for the outer commit.
        EXPECT_TRUE(conn.inTransaction());
        fora.commit();
    }
    EXPECT_EQ(linhas(), 2);
    {
        db::Transacao fora(conn);
        conn.execute("insert into t values (3)");
        db::Transacao dentro(conn);
        // This also discards row 3, which was inserted under the outer object.
        dentro.rollback();
        EXPECT_FALSE(conn.inTransaction());
        // Nothing is left to commit, and the call must pass without an error; the count stays at
        // 2.
        fora.commit();
    }
    EXPECT_EQ(linhas(), 2);
}
