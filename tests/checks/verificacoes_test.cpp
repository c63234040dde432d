/*
 * Checks how a TVerificacoesCadastro object is created from the company row in CADCLI, and the SQL
 * condition it builds from its database number. Each test fills a temporary database through
 * BaseVerificacoes and then calls cria, which either returns a ready object or throws. Rows must
 * therefore be in place before cria is called. The refusal tests compare the complete message, so
 * a change of wording in the checks has to be repeated here.
 */
#include <gtest/gtest.h>

#include "apoio_verificacoes.h"
#include "db/error.h"
#include "db/query.h"

using checks::ErroVerificacoes;
using checks::TVerificacoesCadastro;

namespace {

// Turns a throw into its text so that messages can be compared with EXPECT_EQ. A call that does
// not throw yields "(nada)", which makes the comparison fail with a readable value; exceptions not
// derived from std::exception pass through.
std::string mensagemDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(nada)";
}

}  // namespace

TEST(FiltraDB, ByDatabaseNumberConnectorAndAlias) {
    // One database for the numbers 3 and 0 (a company row each), one for the negative ones.
    BaseVerificacoes comNumero;
    comNumero.empresa("2022", "ES", 3);
    comNumero.empresa("2022", "ES", 0, "11.111.111/0001-11");
    BaseVerificacoes semNumero;
    semNumero.empresa();
    struct Caso {
        int db;
        const char* alias;
        const char* conector;
        const char* esperado;
    };
    // The connector is trimmed but keeps its case, and a blank one counts as none. With a
    // connector the text starts with two spaces, without one it starts with one: " where " gives "
    // where DESDIS.DB = 3 ". Zero is a real number and still filters; negative numbers give an
    // empty condition whatever the other arguments are.
    const Caso casos[] = {
        {3, "D", "AND", "  AND D.DB = 3 "},
        {3, "", "WHERE", "  WHERE DB = 3 "},
        {3, "", "", " DB = 3 "},
        {3, " a ", "and", "  and a.DB = 3 "},
        {3, "DESDIS", " where ", "  where DESDIS.DB = 3 "},
        {3, "b", "   ", " b.DB = 3 "},
        {0, "", "WHERE", "  WHERE DB = 0 "},
        {0, "A", "AND", "  AND A.DB = 0 "},
        {-1, "A", "AND", ""},
        {-1, "", "", ""},
        {-5, "D", "WHERE", ""},
    };
    for (const Caso& c : casos) {
        // The object must be created before it can build a filter, so each number needs a database
        // whose company rows suit it.
        auto v = c.db >= 0 ? comNumero.cria(c.db) : semNumero.cria(c.db);
        EXPECT_EQ(v->FiltraDB(QString::fromUtf8(c.alias), QString::fromUtf8(c.conector)).toStdString(), c.esperado)
            << c.db << " '" << c.alias << "' '" << c.conector << "'";
    }
}

TEST(TVerificacoesCadastro, CreationReadsTheCompanyRowAndSetsTheContext) {
    BaseVerificacoes base;
    base.empresa("2022", "sp");
    auto v = base.cria();
    EXPECT_EQ(v->exercicio(), "2022");
    EXPECT_EQ(v->anoExercicio(), 2022);
    // The row was stored as "sp"; the state is read back in capitals.
    EXPECT_EQ(v->uf(), "SP");
    EXPECT_EQ(v->cnpj(), "27.165.745/0001-67");
    EXPECT_EQ(v->pcasp(), "S");
    EXPECT_EQ(v->corrExtra(), "");
    EXPECT_EQ(v->empresa(), "1");
    EXPECT_EQ(v->numeroDB(), -1);
    EXPECT_TRUE(v->utilizaPlanoPadrao());
    EXPECT_EQ(v->Erros(), "");
    // Only the main connection is opened by the creation. The other two stay closed, and
    // conexaoAnt does not even have a database path yet.
    EXPECT_TRUE(v->conexao().connected());
    EXPECT_FALSE(v->conexaoPCASP().connected());
    EXPECT_FALSE(v->conexaoAnt().connected());
    EXPECT_EQ(v->conexaoAnt().params().database, "");
    EXPECT_EQ(v->conexao().params().serverCharSet, "WIN1252");
    EXPECT_TRUE(v->conexao().params().trimChar);
    EXPECT_EQ(v->cdsAux().name(), "CDS_AUX_TEMP");
    EXPECT_EQ(v->cdsVerifica().name(), "CDS_VERIFICA_TEMP");
    EXPECT_EQ(v->cdsAnt().name(), "CDS_ANT_TEMP");
    EXPECT_FALSE(v->cdsAux().active());
    EXPECT_EQ(v->cdsAnt().connection(), &v->conexaoAnt());

    // Firebird keeps USER_SESSION variables per connection, so the value has to be read through
    // the object's own connection; another one would not see it.
    db::Query q(v->conexao(), "SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE");
    q.open();
    EXPECT_EQ(q.value(0).toString(), "-1");

    // Connections of their own: a second object lives beside the first.
    auto outro = base.cria();
    EXPECT_EQ(outro->uf(), "SP");
    EXPECT_NE(&outro->conexao(), &v->conexao());
}

TEST(TVerificacoesCadastro, CompanyOfTheGivenNumberIsRead) {
    BaseVerificacoes base;
    // Two rows differ in year and state, so reading the wrong company would show in either
    // expectation.
    base.empresa("2021", "MG", 7);
    base.empresa("2022", "ES", 8, "11.111.111/0001-11");
    auto v = base.cria(7);
    EXPECT_EQ(v->exercicio(), "2021");
    EXPECT_EQ(v->uf(), "MG");
    db::Query q(v->conexao(), "SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE");
    q.open();
    EXPECT_EQ(q.value(0).toString(), "7");
}

TEST(TVerificacoesCadastro, SeveralCompaniesWithoutANumberAreRefused) {
    BaseVerificacoes base(testdb::Kind::CompanyDemo);
    // With a single company no number is needed. The row added next makes the choice ambiguous,
    // and passing -1 explicitly counts as giving no number.
    EXPECT_EQ(base.cria()->uf(), "ES");
    base.empresa("2022", "ES", -1, "11.111.111/0001-11");
    EXPECT_EQ(mensagemDe([&] { base.cria(); }),
              "Necessário informar o DB no construtor da classe \u201CTVerificacoesCadastro\u201D do Projeto!");
    EXPECT_THROW(base.cria(-1), ErroVerificacoes);
}

TEST(TVerificacoesCadastro, MissingContextProcedureEndsTheCreation) {
    BaseVerificacoes base;
    base.empresa();
    // Creation depends on this procedure to set the session context, so its absence must surface
    // as the database error.
    base.conexao.execute("DROP PROCEDURE SET_CONTEXTO");
    EXPECT_THROW(base.cria(), db::DbError);
}

TEST(TVerificacoesCadastro, CompanyRowThatCannotKeyTheRulesIsRefusedClearly) {
    {
        BaseVerificacoes base;
        EXPECT_EQ(mensagemDe([&] { base.cria(); }),
                  "Nenhuma empresa cadastrada na tabela CADCLI: cadastre a empresa antes de usar as verificações de "
                  "cadastro.");
        // The table now has a row, but not for number 5, so the message names the number that was
        // asked for.
        base.empresa("2022", "ES", 4);
        EXPECT_EQ(mensagemDe([&] { base.cria(5); }),
                  "Nenhuma empresa cadastrada na tabela CADCLI com DB = 5: cadastre a empresa antes de usar as "
                  "verificações de cadastro.");
    }
    struct Caso {
        const char* mexer;
        const char* est;
        const char* mensagem;
    };
    // "22" has digits but too few, while "2O22" has four characters with a letter O among them.
    // "E'" has the right length but one character is not a letter.
    const Caso casos[] = {
        {"22", "ES", "O exercício da empresa (CADCLI.MEXER) deve ter quatro dígitos; está gravado \"22\". Corrija o "
                     "cadastro da empresa."},
        {"2O22", "ES", "O exercício da empresa (CADCLI.MEXER) deve ter quatro dígitos; está gravado \"2O22\". "
                       "Corrija o cadastro da empresa."},
        {"2022", "E'", "O estado da empresa (CADCLI.EST) deve ter duas letras; está gravado \"E'\". Corrija o "
                       "cadastro da empresa."},
        {"2022", "", "O estado da empresa (CADCLI.EST) deve ter duas letras; está gravado \"\". Corrija o cadastro "
                     "da empresa."},
    };
    for (const Caso& c : casos) {
        // A new database per case keeps the bad row the only one; with two companies the refusal
        // for a missing number could come instead.
        BaseVerificacoes base;
        base.empresa(c.mexer, c.est);
        EXPECT_EQ(mensagemDe([&] { base.cria(); }), c.mensagem);
    }
}
