/*
 * Runs TPCASP against two temporary databases, one for the company and one for the reference
 * tables, then checks the UF conversion helpers without a database. The fixture opens the company
 * connection up front and leaves the reference one closed between uses, since several tests assert
 * that state. A typical test seeds cadcli and perhaps estados_pcasp, builds the service over a
 * recording data access, and compares its answers and sometimes the exact SQL it sent. Seeding
 * comes before construction because the constructor already queries both databases.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/error.h"
#include "db/query.h"
#include "db/script.h"
#include "dbfixture.h"
#include "pcasp/pcasp.h"

using namespace pcasp;

namespace {

// Records the statements the service sends, then runs them on the real databases.
class AcessoGravado : public IPCASPDataAccess {
public:
    explicit AcessoGravado(std::shared_ptr<IPCASPDataAccess> real) : real_(std::move(real)) {}
    // The text is stored before it is forwarded, so a statement that throws is still on record.
    std::unique_ptr<db::DataSet> getData(const QString& sql) override {
        pcasp.push_back(sql);
        return real_->getData(sql);
    }
    std::unique_ptr<db::DataSet> getDataVORK(const QString& sql) override {
        vork.push_back(sql);
        return real_->getDataVORK(sql);
    }
    // Counts statements, not occurrences: one that holds the fragment twice adds 1. The match is
    // case-sensitive, so "exerc_inicial" would not find "EXERC_INICIAL".
    int contaPcasp(const QString& trecho) const {
        int n = 0;
        for (const QString& s : pcasp) n += s.contains(trecho) ? 1 : 0;
        return n;
    }
    // One list per database, in sending order, so front() is the first statement a service sent
    // there and back() the latest.
    std::vector<QString> pcasp, vork;

private:
    std::shared_ptr<IPCASPDataAccess> real_;
};

// One estados_pcasp row as it is bound to the insert. The fields are bare pointers that own
// nothing; the tests fill them from string literals.
struct EstadoPcasp {
    const char* uf;
    const char* receita;
    const char* despesa;
    const char* plano;
    const char* exercInicial;
};

class Pcasp : public ::testing::Test {
protected:
    // The reference connection receives its parameters but is not opened, so a test can tell that
    // the data access opened and released it by itself.
    void SetUp() override {
        conexao.params() = company.params();
        conexao.connect();
        conexaoPCASP.params() = pcaspDb.params();
    }

    // The defaults describe a company with the PCASP flag off and no real base number, which suits
    // services built with -1.
    void empresa(const char* cgc, const char* est, const char* mexer, const char* flagPcasp = "N", int dbNum = -1) {
        conexao.execute("insert into cadcli (cgc, est, mexer, pcasp, db) values (?, ?, ?, ?, ?)",
                        {cgc, est, mexer, flagPcasp, dbNum});
    }
    // Disconnecting afterwards restores the closed state that later assertions on conexaoPCASP
    // expect.
    void estado(const EstadoPcasp& e) {
        conexaoPCASP.execute(
            "insert into estados_pcasp (uf, utiliza_receita_padrao, utiliza_despesa_padrao, utiliza_plano_padrao, "
            "exerc_inicial) values (?, ?, ?, ?, ?)",
            {e.uf, e.receita, e.despesa, e.plano, e.exercInicial});
        conexaoPCASP.disconnect();
    }
    // Loops over cases call this first: a second cadcli row would make construction with -1 throw,
    // and an old estados_pcasp row could answer for the next case.
    void limpa() {
        conexao.execute("delete from cadcli");
        conexaoPCASP.execute("delete from estados_pcasp");
        conexaoPCASP.disconnect();
    }
    // Every call returns a fresh recorder over the same two connections, so statement counts start
    // at zero for each service.
    std::shared_ptr<AcessoGravado> acesso() {
        return std::make_shared<AcessoGravado>(std::make_shared<TPCASPDataVORK>(conexao, conexaoPCASP));
    }

    // Members are destroyed in reverse order, so declaring the databases first makes both
    // connections go away before the databases they use.
    testdb::TempDatabase company{testdb::Kind::Company};
    testdb::TempDatabase pcaspDb{testdb::Kind::Pcasp, "TCE_PCASP.FDB"};
    db::Connection conexao;
    db::Connection conexaoPCASP;
};

}  // namespace

// With a single company row, -1 is accepted. The constructor counts the companies first and then
// reads the flag, which is the order the recorded texts must show.
TEST_F(Pcasp, UmaEmpresaSemNumeroDeBase) {
    empresa("27.165.554/0001-03", "ES", "2022", "S");
    auto gravado = acesso();
    std::shared_ptr<IPCASP> servico = TPCASP::Create("ES", "2022", gravado, -1);

    EXPECT_EQ(servico->GetReceitaUFPadrao(), "ES");
    EXPECT_EQ(servico->GetDespesaUFPadrao(), "ES");
    EXPECT_EQ(servico->GetPlanoUFPadrao(), "ES");
    EXPECT_FALSE(servico->GetEstadoUtilizaPlanoPadrao());
    EXPECT_TRUE(servico->GetEstadoUtilizaPcasp());  // no ESTADOS_PCASP row
    EXPECT_FALSE(servico->GetEstadoUtilizaSubdesdobro());
    EXPECT_TRUE(servico->GetNovoEmentarioReceita());

    // No DB condition in the texts; the state goes in as a literal.
    EXPECT_EQ(gravado->vork, (std::vector<QString>{"select count(CGC) from cadcli ", "select pcasp from cadcli "}));
    // Stops the test here if nothing was recorded, because front() on an empty vector is
    // undefined.
    ASSERT_FALSE(gravado->pcasp.empty());
    EXPECT_EQ(gravado->pcasp.front(),
              "select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO from ESTADOS_PCASP where uf = 'ES'");
    // The reference database is released after each query; the company one stays.
    EXPECT_FALSE(conexaoPCASP.connected());
    EXPECT_TRUE(conexao.connected());
}

// Two company rows make -1 ambiguous, so construction must throw. Row 1 has the flag off and row 5
// has it on, so the later answer shows which row was read.
TEST_F(Pcasp, VariasEmpresasExigemNumeroDeBase) {
    empresa("27.165.554/0001-03", "PA", "2014", "N", 1);
    empresa("11.222.333/0001-81", "PA", "2014", "S", 5);
    estado({"PA", "N", "N", "N", "2015"});

    try {
        TPCASP::Create("PA", "2014", acesso(), -1);
        // FAIL records the failure and returns from the test, so a construction that wrongly
        // succeeds cannot pass unnoticed.
        FAIL() << "construction should be refused";
    } catch (const PCASPError& e) {
        EXPECT_STREQ(e.what(), "Necessário informar o DB no construtor da classe “TPCASP” do Projeto!");
    }

    // With a number, the company row of that number is the one read.
    auto gravado = acesso();
    auto servico = std::make_shared<TPCASP>("PA", "2014", gravado, 5);
    // Size 1 shows that the count query is skipped once a number is given.
    ASSERT_EQ(gravado->vork.size(), 1u);
    // The three spaces come from joining "select pcasp from cadcli " to a filter that starts with
    // two, "  WHERE DB = 5 ".
    EXPECT_EQ(gravado->vork[0], "select pcasp from cadcli   WHERE DB = 5 ");
    // The table alone would say no, since 2014 is before the 2015 in its row. The true comes from
    // the flag of company 5.
    EXPECT_TRUE(servico->GetEstadoUtilizaPcasp());  // PA 2014 with PCASP on: no query
    EXPECT_EQ(gravado->contaPcasp("exerc_inicial"), 0);
}

// A failure to reach the reference database must come out of the constructor with its own message,
// leaving the reference connection closed and the company connection open.
TEST_F(Pcasp, BaseDoPcaspAusente) {
    empresa("27.165.554/0001-03", "ES", "2022");
    std::filesystem::remove(pcaspDb.path());
    try {
        TPCASP::Create("ES", "2022", acesso(), -1);
        FAIL() << "construction should fail";
    } catch (const db::DbError& e) {
        EXPECT_NE(std::string(e.what()).find("TCE_PCASP.FDB"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(conexaoPCASP.connected());
    EXPECT_TRUE(conexao.connected());

    // A before-connect probe that refuses is surfaced the same way.
    conexaoPCASP.beforeConnect = [](db::Connection&) { throw std::runtime_error("sem TABDEF"); };
    try {
        TPCASP::Create("ES", "2022", acesso(), -1);
        FAIL() << "construction should fail";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "sem TABDEF");
    }
}

TEST_F(Pcasp, CodigosPadraoPorEstadoEAno) {
    struct Caso {
        const char* uf;
        const char* ano;
        EstadoPcasp linha;  // uf "" = no row
        const char* receita;
        const char* despesa;
        const char* plano;
        bool planoPadrao;
    };
    // SC 2022 shows the flags at work: "S" for revenue and plan gives SP, "N" for expense keeps
    // SC. The year can override them: MA 2019 gets SP three times with every flag "N", and PE 2013
    // gets SP for the plan only. Without a row, as for GO, the state keeps its own code. The last
    // column is true exactly where the plan code is SP.
    const Caso casos[] = {
        {"MA", "2019", {"MA", "N", "N", "N", "2014"}, "SP", "SP", "SP", true},
        {"MA", "2020", {"MA", "S", "S", "S", "2014"}, "MA", "MA", "MA", false},
        {"PE", "2013", {"PE", "N", "N", "N", "2014"}, "PE", "PE", "SP", true},
        {"PB", "2014", {"PB", "N", "N", "N", "2014"}, "PB", "PB", "PB", false},
        {"RR", "2013", {"RR", "N", "N", "N", "2014"}, "SP", "SP", "SP", true},
        {"PI", "2014", {"PI", "N", "S", "N", "2014"}, "PI", "SP", "PI", false},
        {"SC", "2022", {"SC", "S", "N", "S", "2014"}, "SP", "SC", "SP", true},
        {"GO", "2022", {"", "", "", "", ""}, "GO", "GO", "GO", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.ano);
        limpa();
        empresa("27.165.554/0001-03", c.uf, c.ano);
        // Tests the first character, so an empty uf skips the insert and leaves the table without
        // a row.
        if (*c.linha.uf) estado(c.linha);
        auto servico = TPCASP::Create(c.uf, c.ano, acesso(), -1);
        EXPECT_EQ(servico->GetReceitaUFPadrao(), c.receita);
        EXPECT_EQ(servico->GetDespesaUFPadrao(), c.despesa);
        EXPECT_EQ(servico->GetPlanoUFPadrao(), c.plano);
        EXPECT_EQ(servico->GetEstadoUtilizaPlanoPadrao(), c.planoPadrao);
    }
}

// The quote must be doubled inside the SQL literal, X' becoming 'X''', while the getter still
// returns the plain X'. The company row says ES, so the state comes from the argument and not from
// cadcli.
TEST_F(Pcasp, EstadoComAspasViraLiteral) {
    empresa("27.165.554/0001-03", "ES", "2022");
    auto gravado = acesso();
    auto servico = TPCASP::Create("X'", "2022", gravado, -1);
    // Checked before GetEstadoUtilizaPcasp is called, because that getter may send a statement of
    // its own and change back().
    EXPECT_EQ(gravado->pcasp.back(),
              "select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO from ESTADOS_PCASP where uf = 'X'''");
    EXPECT_EQ(servico->GetPlanoUFPadrao(), "X'");
    EXPECT_TRUE(servico->GetEstadoUtilizaPcasp());
}

TEST_F(Pcasp, UsoDoPcaspConsultadoUmaVez) {
    struct Caso {
        const char* uf;
        const char* ano;
        const char* exercInicial;
        bool utiliza;
        bool subdesdobro;
    };
    // The starting year is inclusive: for 2022, a row with 2023 gives false and one with 2022
    // gives true. Using PCASP does not imply the sub-breakdown, which is true for PR but not for
    // SP.
    const Caso casos[] = {
        {"SP", "2022", "2023", false, false},
        {"SP", "2022", "2022", true, false},
        {"PR", "2022", "2014", true, true},
        {"PA", "2014", "2015", false, false},  // CADCLI pcasp "N": the table decides
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.ano);
        limpa();
        empresa("27.165.554/0001-03", c.uf, c.ano);
        estado({c.uf, "N", "N", "N", c.exercInicial});
        auto gravado = acesso();
        auto servico = TPCASP::Create(c.uf, c.ano, gravado, -1);
        EXPECT_EQ(servico->GetEstadoUtilizaPcasp(), c.utiliza);
        EXPECT_EQ(servico->GetEstadoUtilizaPcasp(), c.utiliza);
        EXPECT_EQ(servico->GetEstadoUtilizaSubdesdobro(), c.subdesdobro);
        // The count stays at 1 after two calls to one getter and one to the other, so the first
        // answer must be kept by the service.
        EXPECT_EQ(gravado->contaPcasp("select exerc_inicial from ESTADOS_PCASP where uf = '" + QString(c.uf) + "'"), 1);
    }
}

TEST_F(Pcasp, NovoEmentarioEFiltroDeFonteMG) {
    // Takes the last digit of a two-digit code and the last two of a three-digit group: '01' and
    // '312' give '1' || '12', that is '112'. An empty column becomes NULL through nullif, and then
    // the whole concatenation is NULL.
    const QString substring =
        "SUBSTRING(LPAD(nullif(CONDIA_TCE.foncodigo, ''), 2, '0') from 2 for 1) || "
        "SUBSTRING(LPAD(nullif(CONDIA_TCE.vingrupo, ''), 3, '0') from 2 for 2)";
    const QString legado = " CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo ";
    struct Caso {
        const char* uf;
        const char* ano;
        const char* cnpjLegado;
        bool novoEmentario;
        QString filtroFonte;
    };
    // The old MG expression needs both the year 2017 and a legacy CNPJ equal to the company's;
    // 2018, another CNPJ or a blank one gives the SUBSTRING form. Other states get an empty
    // filter. The new revenue list starts in 2019 for TO and in 2018 for SP and MG.
    const Caso casos[] = {
        {"TO", "2018", "", false, ""},
        {"TO", "2019", "", true, ""},
        {"SP", "2017", "", false, ""},
        {"SP", "2018", "", true, ""},
        {"MG", "2017", "27.165.554/0001-03", false, legado},
        {"MG", "2018", "27.165.554/0001-03", true, substring},
        {"MG", "2017", "11.222.333/0001-81", false, substring},
        {"MG", "2016", "", false, substring},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.ano + " " + c.cnpjLegado);
        limpa();
        empresa("27.165.554/0001-03", c.uf, c.ano);
        TPCASP servico(c.uf, c.ano, acesso(), -1, c.cnpjLegado);
        EXPECT_EQ(servico.GetNovoEmentarioReceita(), c.novoEmentario);
        EXPECT_EQ(servico.FiltroFonte(), c.filtroFonte);
    }
}

// Older databases keep state, year and flags in CHAR columns wider than the codes: the service
// gets "SC " and "2022  " from the company row, "S " from the tables, and answers as for "SC".
TEST_F(Pcasp, CodigosDeColunasCharMaisLargas) {
    // Firebird pads CHAR values with blanks up to the declared width, which is what produces the
    // trailing spaces.
    db::runScript(conexao, "ALTER TABLE CADCLI ALTER COLUMN EST TYPE CHAR(3);\n"
                           "ALTER TABLE CADCLI ALTER COLUMN MEXER TYPE CHAR(6);\n"
                           "ALTER TABLE CADCLI ALTER COLUMN PCASP TYPE CHAR(2);\n");
    conexaoPCASP.connect();
    db::runScript(conexaoPCASP, "ALTER TABLE ESTADOS_PCASP ALTER COLUMN UTILIZA_RECEITA_PADRAO TYPE CHAR(2);\n"
                                "ALTER TABLE ESTADOS_PCASP ALTER COLUMN UTILIZA_DESPESA_PADRAO TYPE CHAR(2);\n"
                                "ALTER TABLE ESTADOS_PCASP ALTER COLUMN UTILIZA_PLANO_PADRAO TYPE CHAR(2);\n");
    conexaoPCASP.disconnect();
    // State and year as the main data module passes them: the company row's text.
    const auto servico = [&] {
        db::Query q(conexao, "select est, mexer from cadcli");
        q.open();
        // Guards the premise of the test: without padding, the checks below would pass and prove
        // nothing. It is EXPECT because ASSERT cannot be used in a lambda that returns a value.
        EXPECT_TRUE(q.value(0).toQString().endsWith(' '));
        return TPCASP::Create(q.value(0).toQString(), q.value(1).toQString(), acesso(), -1);
    };

    empresa("27.165.554/0001-03", "SC", "2022");
    estado({"SC", "S", "N", "S", "2014"});
    auto sc = servico();
    EXPECT_EQ(sc->GetReceitaUFPadrao(), "SP");
    EXPECT_EQ(sc->GetDespesaUFPadrao(), "SC");
    EXPECT_EQ(sc->GetPlanoUFPadrao(), "SP");
    EXPECT_TRUE(sc->GetEstadoUtilizaPlanoPadrao());

    limpa();
    empresa("27.165.554/0001-03", "PR", "2022");
    estado({"PR", "N", "N", "N", "2014"});
    auto pr = servico();
    EXPECT_EQ(pr->GetDespesaUFPadrao(), "PR");
    EXPECT_TRUE(pr->GetEstadoUtilizaPcasp());
    EXPECT_TRUE(pr->GetEstadoUtilizaSubdesdobro());

    // PA in 2014 with the company's PCASP flag on uses PCASP whatever the table says.
    limpa();
    empresa("27.165.554/0001-03", "PA", "2014", "S");
    estado({"PA", "N", "N", "N", "2015"});
    EXPECT_TRUE(servico()->GetEstadoUtilizaPcasp());
}

// The moment of the error depends on the state. MA compares the year while the default codes are
// chosen, so Create throws; ES gets through and throws only when the revenue list is asked for.
TEST_F(Pcasp, AnoQueNaoENumero) {
    empresa("27.165.554/0001-03", "MA", "20x1");
    EXPECT_THROW(TPCASP::Create("MA", "20x1", acesso(), -1), db::ConversionError);
    limpa();
    empresa("27.165.554/0001-03", "ES", "20x1");
    auto servico = TPCASP::Create("ES", "20x1", acesso(), -1);  // ES compares no year at construction
    EXPECT_THROW(servico->GetNovoEmentarioReceita(), db::ConversionError);
}

TEST_F(Pcasp, FiltroDoNumeroDaBase) {
    struct Caso {
        int db;
        const char* alias;
        const char* tipo;
        const char* esperado;
    };
    // Only -1 gives no filter; 0 is a real base number. The alias is trimmed, so " A " yields
    // A.DB, and a blank tipo leaves out the keyword. No company row is seeded, so construction
    // must also accept an empty cadcli.
    const Caso casos[] = {
        {-1, "A", "AND", ""},
        {3, "A", "AND", "  AND A.DB = 3 "},
        {5, "", "WHERE", "  WHERE DB = 5 "},
        {2, " A ", "", " A.DB = 2 "},
        {0, "", "  ", " DB = 0 "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.db);
        TPCASP servico("ES", "2022", acesso(), c.db);
        EXPECT_EQ(servico.FiltraDB(c.alias, c.tipo), c.esperado);
    }
}

TEST_F(Pcasp, AcessoADadosDasDuasBases) {
    empresa("27.165.554/0001-03", "ES", "2022");
    estado({"ES", "N", "N", "N", "2014"});
    TPCASPDataVORK acesso(conexao, conexaoPCASP);

    auto uf = acesso.getData("select uf, exerc_inicial from estados_pcasp");
    EXPECT_FALSE(conexaoPCASP.connected());
    ASSERT_EQ(uf->recordCount(), 1);  // the rows outlive the connection
    EXPECT_EQ(uf->text("EXERC_INICIAL"), "2014");

    auto cli = acesso.getDataVORK("select est from cadcli");
    EXPECT_TRUE(conexao.connected());
    EXPECT_EQ(cli->text("EST"), "ES");

    // A failed statement must throw and leave the access usable, which the count query further
    // down confirms.
    EXPECT_THROW(acesso.getData("select nada from estados_pcasp"), db::DbError);
    EXPECT_THROW(acesso.getDataVORK("select nada from cadcli"), db::DbError);
    // A later query still reaches the reference database.
    EXPECT_EQ(acesso.getData("select count(*) from estados_pcasp")->value(0).toInt(), 1);
    EXPECT_FALSE(conexaoPCASP.connected());
}

TEST(PcaspUF, OrdemAlfabetica) {
    const QStringList& ufs = UFStrings();
    // Stops on a wrong size, since the loop at the end would otherwise index past the list.
    ASSERT_EQ(ufs.size(), kQuantidadeUF);
    QStringList ordenada = ufs;
    ordenada.sort();
    EXPECT_EQ(ufs, ordenada);
    EXPECT_EQ(ufs.join(","), "AC,AL,AM,AP,BA,CE,DF,ES,GO,MA,MG,MS,MT,PA,PB,PE,PI,PR,RJ,RN,RO,RR,RS,SC,SE,SP,TO");
    // The enum value doubles as the position in the list, so inserting or moving a state shifts
    // both and must be done in both places.
    EXPECT_EQ(static_cast<int>(TPCASPUF::UfAC), 0);
    EXPECT_EQ(static_cast<int>(TPCASPUF::UfES), 7);
    EXPECT_EQ(static_cast<int>(TPCASPUF::UfTO), 26);
    for (int i = 0; i < kQuantidadeUF; ++i) EXPECT_EQ(UFToString(static_cast<TPCASPUF>(i)), ufs.at(i));
}

TEST(PcaspUF, StringToUF) {
    struct Caso {
        const char* texto;
        std::optional<TPCASPUF> esperado;
    };
    // Case is ignored but the text must otherwise match exactly: "mg" is found, while " MG" is not
    // trimmed and "MGA" is not cut to two letters.
    const Caso casos[] = {
        {"AC", TPCASPUF::UfAC}, {"mg", TPCASPUF::UfMG}, {"Es", TPCASPUF::UfES}, {"TO", TPCASPUF::UfTO},
        {"sp", TPCASPUF::UfSP}, {"XX", std::nullopt},   {"", std::nullopt},     {" MG", std::nullopt},
        {"MGA", std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(StringToUF(c.texto), c.esperado);
    }
}
