// The operations that read the PCASP and company databases, on real Firebird databases.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/error.h"
#include "db/script.h"
#include "dbfixture.h"
#include "pcasp/pcasp.h"

using namespace pcasp;

namespace {

// Records the statements and bound values the service sends, then runs them.
class Gravador : public IPCASPDataAccess {
public:
    // Wraps the access that really answers. Statement texts are kept in call order, and the
    // parameters are handed on untouched.
    explicit Gravador(std::shared_ptr<IPCASPDataAccess> real) : real_(std::move(real)) {}
    // The calls without parameters go through the recording ones, so a statement is noted once
    // whichever entry point the service uses.
    std::unique_ptr<db::DataSet> getData(const QString& sql) override { return consultaPCASP(sql, {}); }
    std::unique_ptr<db::DataSet> getDataVORK(const QString& sql) override { return consultaEmpresa(sql, {}); }
    std::unique_ptr<db::DataSet> consultaPCASP(const QString& sql, const db::Params& p) override {
        textos.push_back(sql);
        return real_->consultaPCASP(sql, p);
    }
    std::unique_ptr<db::DataSet> consultaEmpresa(const QString& sql, const db::Params& p) override {
        textos.push_back(sql);
        return real_->consultaEmpresa(sql, p);
    }
    // Emptied by servico() once the service is built, so counts and searches cover just the
    // operations under test.
    std::vector<QString> textos;

private:
    std::shared_ptr<IPCASPDataAccess> real_;
};

// Gives a test two temporary databases, company and PCASP, and a service that reads both through
// the recorder. The databases are declared before the connections, so the connections are
// destroyed first.
class Consultas : public ::testing::Test {
protected:
    // The company connection is opened here and kept open. The PCASP one receives its parameters
    // only and is opened on use.
    void SetUp() override {
        conexao.params() = company.params();
        conexao.connect();
        conexaoPCASP.params() = pcaspDb.params();
    }
    // Prepares PCASP data and leaves the connection closed again, as SetUp did, so a service reads
    // through a session opened after the change.
    void pcaspSql(const char* sql, const db::Params& p = {}) {
        conexaoPCASP.execute(sql, p);
        conexaoPCASP.disconnect();
    }
    // Rewrites the single company row for the given state and year, then builds a service over a
    // new recorder. Another call changes cadcli under services made earlier and makes gravador
    // point to the newest recorder, so check the recorded texts before calling it again.
    std::shared_ptr<TPCASP> servico(const char* uf, const char* ano) {
        conexao.execute("delete from cadcli");
        conexao.execute("insert into cadcli (cgc, est, mexer, pcasp) values ('27.165.745/0001-67', ?, ?, 'S')", {uf, ano});
        gravador = std::make_shared<Gravador>(std::make_shared<TPCASPDataVORK>(conexao, conexaoPCASP));
        auto s = std::make_shared<TPCASP>(uf, ano, gravador, -1);
        // The constructor runs queries of its own; dropping them lets tests expect exact counts,
        // or none.
        gravador->textos.clear();
        return s;
    }

    testdb::TempDatabase company{testdb::Kind::Company};
    testdb::TempDatabase pcaspDb{testdb::Kind::Pcasp, "TCE_PCASP.FDB"};
    db::Connection conexao;
    db::Connection conexaoPCASP;
    std::shared_ptr<Gravador> gravador;
};

}  // namespace

TEST_F(Consultas, FiltroDaDespesaPelaTabelaDoEstadoOuPeloSubitemRS) {
    pcaspSql("insert into tabcatec (catec, uf, ano, empenho_debito, empenho_credito, conta_variacao, conta_competen) "
             "values ('3390300100', 'ES', '2022', '/*CONTA*/ LIKE ''3%'' OR /*CONTA*/ LIKE ''4%''', '/*CONTA*/ = ''1''', "
             "'331110101', '213110101')");
    pcaspSql("insert into tabcatec (catec, uf, ano, conta_variacao) values ('33903001000000', 'RS', '2021', 'X')");
    // The company's own table keeps the code with its dots. Its values differ from those of the
    // state rows, so an answer shows which table it came from.
    conexao.execute("insert into tabcatec_sub (catecsub, valido, importado, empenho_debito, conta_variacao, conta_competen) "
                    "values ('3.3.90.30.01', 'S', 'N', '/*CONTA*/ LIKE ''5%''', '351', '352')");

    auto es = servico("ES", "2022");
    auto r = es->GetFiltroDespesa("3.3.90.30.01");
    EXPECT_EQ(r->FiltroDebito(), "BALCO LIKE '3%' OR BALCO LIKE '4%'");
    EXPECT_EQ(r->FiltroCredito(), "BALCO = '1'");
    EXPECT_EQ(r->ContaDebito(), "331110101");
    EXPECT_EQ(r->ContaCredito(), "213110101");
    // A quote in the code never reaches the statement text.
    r = es->GetFiltroDespesa("3.3.90.30.01'");
    EXPECT_EQ(r->ContaDebito(), "");
    // The code must travel as a bound value, so no recorded statement may contain its digits, with
    // or without the stray quote.
    for (const QString& t : gravador->textos) EXPECT_FALSE(t.contains("3.3.90")) << t.toStdString();

    auto rs = servico("RS", "2022");  // not in the state list of 2022: the company's own sub-item
    r = rs->GetFiltroDespesa("3.3.90.30.01");
    EXPECT_EQ(r->FiltroDebito(), "BALCO LIKE '5%'");
    EXPECT_EQ(r->ContaDebito(), "351");
    EXPECT_EQ(r->ContaCredito(), "352");
    EXPECT_EQ(gravador->textos.size(), 2u);
    // 33903001 plus six zeros gives the 14-digit key stored above. The X proves the state row
    // answered, as the sub-item would have given 351.
    EXPECT_EQ(servico("RS", "2021")->GetFiltroDespesa("3.3.90.30.01")->ContaDebito(), "X");  // 6 zeros for RS

    // No row for this state still yields an object, with four empty texts; joining them checks all
    // four at once. The sub-item row exists but is not used for SC.
    r = servico("SC", "2022")->GetFiltroDespesa("3.3.90.30.01");
    EXPECT_EQ(r->FiltroDebito() + r->FiltroCredito() + r->ContaDebito() + r->ContaCredito(), "");

    // A plain try block instead of EXPECT_THROW, because the message must also name the refused
    // state. It covers both the construction and the call.
    try {
        servico("XX", "2022")->GetFiltroDespesa("3.3.90.30.01");
        FAIL() << "a state outside the 27 must be refused";
    } catch (const PCASPError& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf("“XX”"), -1) << e.what();
    }
}

TEST_F(Consultas, FiltroDaReceitaCortadoPorEstadoEAno) {
    pcaspSql("insert into tabreceita (codre, uf, ano, filtro_variacao, filtro_competen, conta_variacao, conta_competen) "
             "values ('1112500101', 'SP', '2019', '/*CONTA*/ = ''4''', '/*CONTA*/ = ''1''', '4111', '1121')");
    // Without dots the code is 111250010100, and for SP in 2019 its first ten digits, 1112500101,
    // are the stored key. The variacao columns answer the V methods and the competen columns the C
    // ones.
    auto r = servico("SP", "2019")->GetFiltroReceita("1.1.1.2.50.01.01.00");
    EXPECT_EQ(r->CONTA_BALCO_PATRIM_V(), "4111");
    EXPECT_EQ(r->CONTA_BALCO_PATRIM_C(), "1121");
    EXPECT_EQ(r->FILTRO_BALCO_PATRIM_V(), "BALCO = '4'");
    EXPECT_EQ(r->FILTRO_BALCO_PATRIM_C(), "BALCO = '1'");
    EXPECT_EQ(servico("SP", "2018")->GetFiltroReceita("1.1.1.2.50.01.01.00")->CONTA_BALCO_PATRIM_V(), "");  // 8 digits
}

// The account paired with a liability account at the carry-over: the pairs of the year before,
// of the state's chart, in pair order, liability accounts only; the columns as the schema has
// them and as CHAR columns wider than the codes, whose answers come padded as kept.
TEST_F(Consultas, ContaDaViradaDosRestosAPagar) {
    // An account to ask for and the paired account expected, written without the padding of a CHAR
    // column.
    struct Caso {
        const char* balco;
        const char* resposta;
    };
    const Caso casos[] = {
        {"21311", "22111"},     // a debit row: the next row's account (the asset pair between is left out)
        {"21311   ", "22111"},  // as a CHAR column gives it
        {"21888", ""},          // a credit row
        {"2131", ""},           // whole value only
        {"23111", ""},          // a pair of another year or state only
        {"", ""},
        {"21999", "21999"},     // a debit row with no row after it: the account itself
    };
    // 0 stands for the columns as the schema creates them. The ALTERs come in the second round,
    // after the rows are deleted, and the same rows are then inserted again.
    for (const int largura : {0, 24}) {
        pcaspSql("delete from grupo");
        if (largura > 0) {
            pcaspSql("ALTER TABLE GRUPO ALTER COLUMN CONTA TYPE CHAR(24)");
            pcaspSql("ALTER TABLE GRUPO ALTER COLUMN D_C TYPE CHAR(2)");
        }
        // Stored out of pair order.
        const char* linhas[][5] = {{"5", "21999", "D", "2021", "ES"}, {"4", "21888", "C", "2021", "ES"},
                                   {"1", "21311", "D", "2021", "ES"}, {"3", "22111", "C", "2021", "ES"},
                                   {"2", "11311", "C", "2021", "ES"}, {"1", "23111", "D", "2022", "ES"},
                                   {"2", "24111", "C", "2022", "ES"}, {"1", "23111", "D", "2021", "SP"},
                                   {"2", "24111", "C", "2021", "SP"}};
        // For ES in 2022 the rows of ES 2021 count. In pair order their liability accounts are
        // 21311, 22111, 21888 and 21999, once 11311 is left out. So 21311 is answered by 22111,
        // and 21999, the last one, by itself.
        for (auto& l : linhas)
            pcaspSql("insert into grupo (grupo, conta, d_c, evento, ano, uf) values (?, ?, ?, '8.13-22', ?, ?)",
                     {l[0], l[1], l[2], l[3], l[4]});
        // These follow pair 5 but belong to another event. If the event were ignored, 21999 would
        // be answered by 25111 instead of itself.
        pcaspSql("insert into grupo (grupo, conta, d_c, evento, ano, uf) values (6, '25111', 'D', '8.13-23', '2021', 'ES')");
        pcaspSql("insert into grupo (grupo, conta, d_c, evento, ano, uf) values (7, '26111', 'C', '8.13-23', '2021', 'ES')");

        auto s = servico("ES", "2022");
        for (const Caso& c : casos) {
            // A found account keeps its column's padding: 22111 is followed by 19 blanks in the
            // CHAR(24) round, and a width of 0 adds none. An empty answer must stay empty, not
            // become 24 blanks.
            const QString esperado = *c.resposta ? QString(c.resposta).leftJustified(largura) : QString();
            EXPECT_EQ(s->GetPlanoRP_Virada(c.balco), esperado) << c.balco << " CHAR(" << largura << ")";
        }
        EXPECT_EQ(s->GetPlanoRP_Virada("25111"), "");  // another event
    }

    // A year that is no number: the conversion error, before any query.
    auto s = servico("ES", "20x1");
    // The year before has to be calculated, so the text must convert to a number. Building the
    // service with such a year is accepted; this call is what throws.
    EXPECT_THROW(s->GetPlanoRP_Virada("21311"), db::ConversionError);
    EXPECT_TRUE(gravador->textos.empty());
}

// The same answers when the tables keep their codes in CHAR columns wider than the codes.
TEST_F(Consultas, CodigosDeColunasCharMaisLargas) {
    // In a CHAR(4) column the code 3 is read back with three blanks. Unless they are removed, the
    // parts no longer join into 33903000 and the lookups below fail.
    for (const char* coluna : {"CATEGORIA", "GRUPO", "MODALIDADE", "ELEMENTO", "DESDOBRO", "TIPO"})
        pcaspSql(("ALTER TABLE TABCATEC ALTER COLUMN " + std::string(coluna) + " TYPE CHAR(4)").c_str());
    pcaspSql("insert into tabcatec (catec, uf, ano, categoria, grupo, modalidade, elemento, desdobro, tipo, descricao) "
             "values ('339030000', 'ZZ', '2022', '3', '3', '90', '30', '00', 'A', 'natureza')");

    auto s = servico("ES", "2022");
    EXPECT_TRUE(s->ValidaNaturezaMSC("3.3.90.30.00", true));
    EXPECT_FALSE(s->ValidaNaturezaMSC("3.3.90.39.00", false));
    EXPECT_EQ(s->FiltroNaturezaMSC("3.3.90.30.01", ""), " TABCATEC.CATEC LIKE '339030%' ");
}

TEST_F(Consultas, ArquivoAuxiliarPeloNome) {
    // The length is given because the data has a zero byte in the middle, where a C string would
    // end. The 9 bytes must come back whole.
    pcaspSql("insert into arq_aux (codigo, dados, nomearq) values (1, ?, 'MODELO.XML')", {db::Bytes{std::string("<a>\0b</a>", 9)}});
    auto s = servico("ES", "2022");
    // The name is stored in capitals and asked for in lower case, so letter case must not matter.
    const auto dados = s->GetArqAux("modelo.xml");
    ASSERT_TRUE(dados.has_value());
    EXPECT_EQ(*dados, QByteArray("<a>\0b</a>", 9));
    EXPECT_FALSE(s->GetArqAux("outro.xml").has_value());
    // Taken as a plain name, this text matches no row; joined into the statement, it would match
    // them all.
    EXPECT_FALSE(s->GetArqAux("x' or '1'='1").has_value());
}

TEST_F(Consultas, NaturezasMSCCarregadasUmaVez) {
    // Category, group, modality, element, breakdown and type. The first five joined make the code,
    // as in 3, 3, 90, 30, 00 giving 33903000. They are stored under ZZ, the list that services of
    // different states read below.
    const char* linhas[][6] = {{"3", "3", "90", "30", "00", "A"}, {"3", "3", "90", "00", "00", "S"},
                               {"3", "1", "90", "94", "00", "A"}, {"9", "9", "99", "99", "99", "A"},
                               {"3", "3", "20", "01", "01", "A"}};
    for (auto& l : linhas)
        pcaspSql("insert into tabcatec (catec, uf, ano, categoria, grupo, modalidade, elemento, desdobro, tipo, descricao) "
                 "values (?, 'ZZ', '2022', ?, ?, ?, ?, ?, ?, 'natureza')",
                 {QString("%1%2%3%4%5").arg(l[0], l[1], l[2], l[3], l[4]), l[0], l[1], l[2], l[3], l[4], l[5]});

    auto s = servico("ES", "2022");
    // With the second argument true, a nature must be listed with type A; with false, a type S row
    // is enough.
    EXPECT_TRUE(s->ValidaNaturezaMSC("3.3.90.30.00", false));
    EXPECT_TRUE(s->ValidaNaturezaMSC("3.3.90.30.00", true));
    EXPECT_TRUE(s->ValidaNaturezaMSC("3.3.90.00.00", false));
    EXPECT_FALSE(s->ValidaNaturezaMSC("3.3.90.00.00", true));  // only synthetic
    EXPECT_FALSE(s->ValidaNaturezaMSC("3.3.90.39.00", false));

    EXPECT_EQ(s->FiltroNaturezaMSC("3.3.90.30.01", ""), " TABCATEC.CATEC LIKE '339030%' ");
    EXPECT_EQ(s->FiltroNaturezaMSC("3.3.90.39", ""), " TABCATEC.CATEC LIKE '3390%' ");
    EXPECT_EQ(s->FiltroNaturezaMSC("3.3.71.39", ""), " TABCATEC.CATEC LIKE '33%' ");
    EXPECT_EQ(s->FiltroNaturezaMSC("3.4.71.39", ""), " TABCATEC.CATEC LIKE '3%' ");
    // Neither category 7 nor 5 is in the list. The first is sent to the 99999999 nature, and the
    // second gets a pattern that no code made of digits can match.
    EXPECT_EQ(s->FiltroNaturezaMSC("7.1.90.30", ""), " TABCATEC.CATEC LIKE '99999999%' ");
    EXPECT_EQ(s->FiltroNaturezaMSC("5.1.90.30", ""), " TABCATEC.CATEC LIKE '-1%' ");
    // Element 94 is listed under group 1 only, so within group 3 the search stops at the modality.
    EXPECT_EQ(s->FiltroNaturezaMSC("3.3.90.94", ""), " TABCATEC.CATEC LIKE '3390%' ");
    // Only digits reach the condition the caller appends.
    EXPECT_EQ(s->FiltroNaturezaMSC("3.3.90.30' or 1=1 --", "0'1"), " TABCATEC.CATEC LIKE '339030%' ");
    // The calls above, validations and filters alike, must share one load of the list, which the
    // service keeps.
    int cargas = 0;
    for (const QString& t : gravador->textos) cargas += t.contains("uf = 'ZZ'") ? 1 : 0;
    EXPECT_EQ(cargas, 1);

    auto go = servico("GO", "2022");  // GO books 3.3.90.94 under group 1
    EXPECT_EQ(go->FiltroNaturezaMSC("3.3.90.94", ""), " TABCATEC.CATEC LIKE '319094%' ");

    // From 2021 some states widen the search to the element 98 natures.
    pcaspSql("update tabcatec set ano = '2021' where uf = 'ZZ'");
    // Element 93 is not listed, so the base is 3390; the 98 passed as second argument adds the
    // other pattern.
    EXPECT_EQ(servico("SP", "2021")->FiltroNaturezaMSC("3.3.90.93", "98"),
              " (( TABCATEC.CATEC LIKE '3390%' ) OR (TABCATEC.CATEC LIKE '339098%')) ");
    // RS widens the search even with an empty second argument, and by two patterns. The base stops
    // at six digits, although 33200101 itself is listed.
    EXPECT_EQ(servico("RS", "2021")->FiltroNaturezaMSC("3.3.20.01.01", ""),
              " (( TABCATEC.CATEC LIKE '332001%' ) OR (TABCATEC.CATEC LIKE '339098%') OR (TABCATEC.CATEC LIKE '339198%')) ");
    EXPECT_EQ(servico("ES", "2021")->FiltroNaturezaMSC("3.3.20.01.01", ""), " TABCATEC.CATEC LIKE '332001%' ");

    // A year without the national list: no answer.
    auto vazio = servico("ES", "2030");
    EXPECT_FALSE(vazio->ValidaNaturezaMSC("3.3.90.30.00", false));
    // An empty text here means no condition at all, unlike the fallback patterns above, so a
    // caller must handle it before appending.
    EXPECT_EQ(vazio->FiltroNaturezaMSC("3.3.90.30", ""), "");
    EXPECT_TRUE(vazio->GetTabCatecMatriz().isEmpty());

    const auto lista = servico("ES", "2021")->GetTabCatecMatriz();
    // Both types are returned, so the five rows inserted are expected. The ASSERT protects at(0)
    // below.
    ASSERT_EQ(lista.size(), 5);
    EXPECT_EQ(lista.at(0).DESCRICAO, "natureza");
}

TEST_F(Consultas, ObrigacaoDoDiarioPorMes) {
    auto s = servico("ES", "2022");
    // Months 13 and 14 are answered without touching the database, as the empty record confirms.
    EXPECT_FALSE(s->GetObrigaMovimentoDiario(TypeMeses::Tp13, "1"));
    EXPECT_FALSE(s->GetObrigaMovimentoDiario(TypeMeses::Tp14, ""));
    EXPECT_TRUE(gravador->textos.empty());
    EXPECT_FALSE(s->GetObrigaMovimentoDiario(TypeMeses::TpAbertura, ""));
    EXPECT_FALSE(s->GetObrigaMovimentoDiario(TypeMeses::TpJaneiro, ""));
    EXPECT_EQ(gravador->textos.size(), 6u);

    conexao.execute("insert into tabempresa (empresa, nome, abertura_diario, data_inicio) values (1, 'Prefeitura', null, '2021-03-01')");
    conexao.execute("insert into tabempresa (empresa, nome, abertura_diario) values (2, 'Câmara', 'N')");
    // Unit 1 has a null flag and a start in 2021, unit 2 the flag N and no start date. An empty
    // unit asks about the units together, so unit 1 is enough for a yes.
    EXPECT_TRUE(s->GetObrigaMovimentoDiario(TypeMeses::TpAbertura, ""));
    EXPECT_TRUE(s->GetObrigaMovimentoDiario(TypeMeses::TpAbertura, "1"));
    EXPECT_FALSE(s->GetObrigaMovimentoDiario(TypeMeses::TpAbertura, "2"));

    // A January commitment of a budget ficha of unit 2, and an extra-budget one of unit 1.
    conexao.execute("insert into desdis (ficha, empresa, extra) values (10, 2, 'N')");
    conexao.execute("insert into desdis (ficha, empresa, extra) values (11, 1, 'S')");
    // The commitment carries no unit: it is reached through the ficha in desdis. Ficha 10 belongs
    // to unit 2, so January obliges unit 2 and not unit 1.
    conexao.execute("insert into despes (pkemp, ficha, vadem, datae) values (1, 10, 100, '2022-01-15')");
    conexao.execute("insert into despes (pkemp, ficha, vadem, datae) values (2, 11, 100, '2022-02-15')");
    EXPECT_TRUE(s->GetObrigaMovimentoDiario(TypeMeses::TpJaneiro, ""));
    EXPECT_TRUE(s->GetObrigaMovimentoDiario(TypeMeses::TpJaneiro, "2"));
    EXPECT_FALSE(s->GetObrigaMovimentoDiario(TypeMeses::TpJaneiro, "1"));
    EXPECT_FALSE(s->GetObrigaMovimentoDiario(TypeMeses::TpFevereiro, ""));  // extra-budget only

    // A revenue entry in March; a bank movement in December.
    conexao.execute("insert into recdis (ficha, empresa, extra) values (20, 1, 'N')");
    // As with commitments, the unit of the revenue entry comes from its ficha, here through
    // recdis.
    conexao.execute("insert into recalp (nlanc, ficha, valor, dtlan) values (1, 20, 5, '2022-03-02')");
    EXPECT_TRUE(s->GetObrigaMovimentoDiario(TypeMeses::TpMarco, "1"));
    conexao.execute("insert into descon (pk_descon, empresa, conta) values (1, 1, '123')");
    conexao.execute("insert into descon_detalhe (fk_descon, conta, contad) values (1, '123', '9')");
    // A bank movement is tied to a unit through its pair of accounts: 123 and 9 are in
    // descon_detalhe, whose descon row belongs to unit 1. A credit alone is enough.
    conexao.execute("insert into ordcai (reg, conta, contad, dtlan, debit, credi) values (1, '123', '9', '2022-12-10', 0, 7)");
    EXPECT_TRUE(s->GetObrigaMovimentoDiario(TypeMeses::TpDezembro, "1"));
    EXPECT_FALSE(s->GetObrigaMovimentoDiario(TypeMeses::TpDezembro, "2"));
    // The unit is a value, never text of the statement: a non-number is the database's refusal.
    EXPECT_THROW(s->GetObrigaMovimentoDiario(TypeMeses::TpNovembro, "x' or '1'='1"), db::DbError);
}

// Bank movements kept with a time of day: the whole first day of the year is the opening's,
// so only what comes after it obliges January's journal.
TEST_F(Consultas, ObrigacaoDoDiarioComHoraNoPrimeiroDia) {
    auto s = servico("ES", "2022");
    conexao.execute("alter table ordcai alter dtlan type timestamp");
    conexao.execute("insert into descon (pk_descon, empresa, conta) values (1, 1, '123')");
    conexao.execute("insert into descon_detalhe (fk_descon, conta, contad) values (1, '123', '9')");
    // Later than midnight on January 1, so a plain comparison with that date would count it. The
    // second movement, at midnight on January 2, is the first moment that must count.
    conexao.execute("insert into ordcai (reg, conta, contad, dtlan, debit, credi) values (1, '123', '9', '2022-01-01 10:30', 7, 0)");
    EXPECT_FALSE(s->GetObrigaMovimentoDiario(TypeMeses::TpJaneiro, "1"));
    conexao.execute("insert into ordcai (reg, conta, contad, dtlan, debit, credi) values (2, '123', '9', '2022-01-02 00:00', 7, 0)");
    EXPECT_TRUE(s->GetObrigaMovimentoDiario(TypeMeses::TpJaneiro, "1"));
}

// Dates kept as text, day first, as older installations keep them: the unit's start, the
// commitments' month and the bank movements after the opening are read as dates.
TEST_F(Consultas, ObrigacaoDoDiarioComDatasGuardadasComoTexto) {
    auto s = servico("ES", "2022");
    // The columns change type before the rows go in, so the dates below are stored exactly as
    // typed.
    for (const char* t : {"tabempresa alter data_inicio", "tabempresa alter data_ext", "despes alter datae", "ordcai alter dtlan"})
        conexao.execute(std::string("alter table ") + t + " type varchar(30)");
    conexao.execute("insert into tabempresa (empresa, nome, abertura_diario, data_inicio, data_ext) "
                    "values (1, 'Prefeitura', 'S', '15/03/2021', '31/12/2022')");
    EXPECT_TRUE(s->GetObrigaMovimentoDiario(TypeMeses::TpAbertura, "1"));
    conexao.execute("insert into desdis (ficha, empresa, extra) values (10, 1, 'N')");
    // Chosen because it reads both ways: day first it is November 2, month first it would be
    // February 11. Hence the yes for November and the no for February.
    conexao.execute("insert into despes (pkemp, ficha, vadem, datae) values (1, 10, 100, '02/11/2022')");
    EXPECT_TRUE(s->GetObrigaMovimentoDiario(TypeMeses::TpNovembro, "1"));
    EXPECT_FALSE(s->GetObrigaMovimentoDiario(TypeMeses::TpFevereiro, "1"));
    conexao.execute("insert into descon (pk_descon, empresa, conta) values (1, 1, '123')");
    conexao.execute("insert into descon_detalhe (fk_descon, conta, contad) values (1, '123', '9')");
    // 13 cannot be a month, so this date is valid only when read day first.
    conexao.execute("insert into ordcai (reg, conta, contad, dtlan, debit, credi) values (1, '123', '9', '13/12/2022', 7, 0)");
    EXPECT_TRUE(s->GetObrigaMovimentoDiario(TypeMeses::TpDezembro, "1"));
}

TEST_F(Consultas, DadosDeDemonstracao) {
    // The expected values below come from this script and must change along with it. The
    // disconnect leaves the connection closed for the service, as pcaspSql does.
    db::runScriptFile(conexaoPCASP, testdb::scriptsDir() + "/pcasp_demo.sql");
    conexaoPCASP.disconnect();
    auto s = servico("ES", "2022");
    EXPECT_EQ(s->GetFiltroDespesa("3.3.90.30.01")->FiltroDebito(), "BALCO LIKE '1156%'");
    EXPECT_EQ(s->GetFiltroReceita("1.1.1.2.50.0.1.1")->CONTA_BALCO_PATRIM_V(), "411250100");
    EXPECT_EQ(s->GetPlanoRP_Virada("213110100"), "263110100");
    EXPECT_TRUE(s->ValidaNaturezaMSC("3.3.90.39.00", true));
    EXPECT_EQ(s->GetTabCatecMatriz().size(), 4);
}
