// Two users on one company database, through the embedded engine and through the local
// server: optimistic saves, bounded lock waits, deadlocks, refused logins, a server that
// goes away and comes back.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/query.h"
#include "servidorteste.h"

using db::Value;

namespace {

enum class Modo { Embutido, Servidor };

// One company database with one managing unit, opened by two users.
struct Base {
    explicit Base(Modo m) : modo(m) {
        db::Connection c(m == Modo::Servidor ? srv->embutido() : emb->params());
        c.connect();
        c.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME, COD_TCE) VALUES (1, 'PREFEITURA', '057E0200001')");
        c.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME, COD_TCE) VALUES (2, 'CAMARA', '057L0100001')");
    }
    db::ConnectionParams params(int lockTimeout = 5) const {
        db::ConnectionParams p = modo == Modo::Servidor ? srv->params() : emb->params();
        p.lockTimeout = lockTimeout;
        return p;
    }
    QString valor(const char* coluna, int empresa = 1) const {
        db::Connection c(params());
        db::Query q(c, std::string("SELECT ") + coluna + " FROM TABEMPRESA WHERE EMPRESA = ?");
        q.params().at(0) = Value(empresa);
        q.open();
        return q.eof() ? QStringLiteral("<sem registro>") : q.value(0).toQString();
    }
    Modo modo;
    std::unique_ptr<testdb::ServerDatabase> srv =
        modo == Modo::Servidor ? std::make_unique<testdb::ServerDatabase>() : nullptr;
    std::unique_ptr<testdb::TempDatabase> emb =
        modo == Modo::Embutido ? std::make_unique<testdb::TempDatabase>() : nullptr;
};

// A user's register window: its own connection and dataset on the managing units.
struct Usuario {
    explicit Usuario(const db::ConnectionParams& p) : con(p), ds(&con, "cdsEntidade") {
        ds.setCommandText("select * from tabempresa order by empresa");
        ds.open();
    }
    void altera(const char* campo, const QString& valor, int empresa = 1) {
        ASSERT_TRUE(ds.locate("EMPRESA", Value(empresa)));
        ds.edit();
        ds.setValue(campo, Value(valor));
        ds.post();
    }
    db::Connection con;
    db::DataSet ds;
};

class Concorrencia : public ::testing::TestWithParam<Modo> {
protected:
    void SetUp() override {
        if (GetParam() == Modo::Servidor) ORVIK_EXIGE_SERVIDOR();
    }
};

std::string nomeModo(const ::testing::TestParamInfo<Modo>& i) {
    return i.param == Modo::Servidor ? "Servidor" : "Embutido";
}

TEST_P(Concorrencia, SegundoAGravarOMesmoRegistroRecebeConflitoEGravaAposRecarregar) {
    Base base(GetParam());
    Usuario a(base.params()), b(base.params());

    a.altera("COD_TCE", "057E0200009");
    ASSERT_EQ(a.ds.applyUpdates(-1), 0);

    b.altera("COD_TCE", "057E0200005");
    ASSERT_EQ(b.ds.applyUpdates(-1), 1);
    const db::ApplyError& e = b.ds.applyErrors().at(0);
    EXPECT_TRUE(e.conflito);
    EXPECT_EQ(e.message, db::kRegistroAlterado);
    // Nothing written over the first user's value; the second keeps the edit for a retry.
    EXPECT_EQ(base.valor("COD_TCE"), "057E0200009");
    EXPECT_FALSE(b.con.inTransaction());
    EXPECT_EQ(b.ds.changeCount(), 1);
    EXPECT_EQ(b.ds.text("COD_TCE"), "057E0200005");

    // Reloaded on request: the edit stays, and the save now goes over the row as it is.
    EXPECT_TRUE(b.ds.recarregarRegistro());
    EXPECT_EQ(b.ds.text("COD_TCE"), "057E0200005");
    EXPECT_EQ(b.ds.applyUpdates(-1), 0);
    EXPECT_EQ(base.valor("COD_TCE"), "057E0200005");
}

TEST_P(Concorrencia, AlteracoesDeColunasDiferentesNaoConflitam) {
    Base base(GetParam());
    Usuario a(base.params()), b(base.params());
    a.altera("NOME", "PREFEITURA MUNICIPAL");
    ASSERT_EQ(a.ds.applyUpdates(-1), 0);
    b.altera("COD_TCE", "057E0200005");
    EXPECT_EQ(b.ds.applyUpdates(-1), 0);
    EXPECT_EQ(base.valor("NOME"), "PREFEITURA MUNICIPAL");
    EXPECT_EQ(base.valor("COD_TCE"), "057E0200005");
}

TEST_P(Concorrencia, ExclusaoDeRegistroAlteradoOuExcluidoPorOutroEConflito) {
    Base base(GetParam());
    Usuario a(base.params()), b(base.params());

    // Changed by the other user: the delete would drop a change it never saw.
    a.altera("NOME", "PREFEITURA MUNICIPAL");
    ASSERT_EQ(a.ds.applyUpdates(-1), 0);
    ASSERT_TRUE(b.ds.locate("EMPRESA", Value(1)));
    b.ds.remove();
    ASSERT_EQ(b.ds.applyUpdates(-1), 1);
    EXPECT_TRUE(b.ds.applyErrors().at(0).conflito);
    EXPECT_EQ(base.valor("NOME"), "PREFEITURA MUNICIPAL");

    // Deleted by the other user: an edit of it reloads to nothing.
    ASSERT_TRUE(a.ds.locate("EMPRESA", Value(2)));
    a.ds.remove();
    ASSERT_EQ(a.ds.applyUpdates(-1), 0);
    b.ds.cancelUpdates();
    b.altera("NOME", "CAMARA MUNICIPAL", 2);
    ASSERT_EQ(b.ds.applyUpdates(-1), 1);
    EXPECT_TRUE(b.ds.applyErrors().at(0).conflito);
    EXPECT_FALSE(b.ds.recarregarRegistro());
    EXPECT_FALSE(b.ds.locate("EMPRESA", Value(2)));
    EXPECT_EQ(b.ds.changeCount(), 0);
}

TEST_P(Concorrencia, RegistroPresoPorOutroEsperaPoucosSegundosEDizQueEstaEmUso) {
    Base base(GetParam());
    db::Connection outro(base.params());
    outro.startTransaction();
    outro.execute("UPDATE TABEMPRESA SET NOME = 'EM EDICAO' WHERE EMPRESA = 1");

    Usuario b(base.params(2));
    b.altera("COD_TCE", "057E0200005");
    const auto inicio = std::chrono::steady_clock::now();
    ASSERT_EQ(b.ds.applyUpdates(-1), 1);
    const double espera = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    EXPECT_LT(espera, 10.0);
    const db::ApplyError& e = b.ds.applyErrors().at(0);
    EXPECT_FALSE(e.conflito);
    EXPECT_NE(std::find(e.codigos.begin(), e.codigos.end(), db::codigo::esperaEsgotada), e.codigos.end()) << e.message;

    // Once the other lets go, the same edit goes through.
    outro.rollback();
    EXPECT_EQ(b.ds.applyUpdates(-1), 0);
    EXPECT_EQ(base.valor("COD_TCE"), "057E0200005");
}

TEST_P(Concorrencia, DeadlockEntreDuasTransacoesDevolveOErroENadaMais) {
    Base base(GetParam());
    // Unbounded waits: the engine's deadlock scan speaks (a bounded wait ends first, as a
    // record in use).
    db::Connection c(base.params(0)), d(base.params(0));
    c.startTransaction();
    d.startTransaction();
    c.execute("UPDATE TABEMPRESA SET NOME = 'C' WHERE EMPRESA = 1");
    d.execute("UPDATE TABEMPRESA SET NOME = 'D' WHERE EMPRESA = 2");
    std::vector<std::intptr_t> codigosC, codigosD;
    std::thread t([&] {
        try {
            c.execute("UPDATE TABEMPRESA SET NOME = 'C' WHERE EMPRESA = 2");
        } catch (const db::DbError& e) {
            codigosC = e.codes();
            c.rollback();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    try {
        d.execute("UPDATE TABEMPRESA SET NOME = 'D' WHERE EMPRESA = 1");
    } catch (const db::DbError& e) {
        codigosD = e.codes();
        d.rollback();
    }
    t.join();
    // One of the two is told of the deadlock.
    const auto& vitima = codigosC.empty() ? codigosD : codigosC;
    ASSERT_FALSE(vitima.empty());
    EXPECT_EQ(vitima.front(), db::codigo::deadlock);
    EXPECT_EQ(std::find(vitima.begin(), vitima.end(), db::codigo::esperaEsgotada), vitima.end());
    // Both connections carry on.
    if (c.inTransaction()) c.rollback();
    if (d.inTransaction()) d.rollback();
    EXPECT_EQ(c.execute("UPDATE TABEMPRESA SET COD_TCE = COD_TCE WHERE EMPRESA = 1"), 1);
    EXPECT_EQ(d.execute("UPDATE TABEMPRESA SET COD_TCE = COD_TCE WHERE EMPRESA = 2"), 1);
}

INSTANTIATE_TEST_SUITE_P(Modos, Concorrencia, ::testing::Values(Modo::Embutido, Modo::Servidor), nomeModo);

TEST(Servidor, SenhaErradaOuUsuarioDesconhecidoRecusamSemMostrarASenha) {
    ORVIK_EXIGE_SERVIDOR();
    testdb::ServerDatabase base;
    struct Caso {
        const char* usuario;
        const char* senha;
    } casos[] = {{nullptr, "senha-errada-123"}, {"NINGUEM_AQUI", nullptr}};
    for (const Caso& caso : casos) {
        db::ConnectionParams p = base.params();
        if (caso.usuario) p.user = caso.usuario;
        if (caso.senha) p.password = caso.senha;
        db::Connection c(p);
        try {
            c.connect();
            ADD_FAILURE() << "entrou com " << p.user;
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.hasCode(db::codigo::login)) << e.what();
            EXPECT_EQ(std::string(e.what()).find(p.password), std::string::npos);
        }
        EXPECT_FALSE(c.connected());
    }
}

TEST(Servidor, ServidorReiniciadoComConexaoAbertaReconectaUmaVez) {
    ORVIK_EXIGE_SERVIDOR();
    testdb::ServerDatabase base;
    {
        db::Connection c(base.embutido());
        c.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')");
    }
    Usuario u(base.params());
    u.con.execute("SELECT 1 FROM RDB$DATABASE");
    ASSERT_TRUE(testdb::reiniciaServidor());

    // The dead link is seen by its codes, whatever the engine calls it; an apply stops at once
    // and keeps the edit.
    u.altera("NOME", "PREFEITURA MUNICIPAL");
    try {
        u.ds.applyUpdates(-1);
        FAIL() << "gravou sem servidor";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(db::conexaoPerdida(e.codes())) << e.what();
    }
    EXPECT_EQ(u.ds.changeCount(), 1);
    EXPECT_FALSE(u.con.inTransaction());

    // One reconnect: a failing detach of the dead link is tolerated, the next statement works.
    try {
        u.con.disconnect();
    } catch (const db::DbError&) {
    }
    u.con.connect();
    EXPECT_EQ(u.ds.applyUpdates(-1), 0);
    db::Connection outra(base.params());
    db::Query q(outra, "SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 1");
    q.open();
    EXPECT_EQ(q.value(0).toQString(), "PREFEITURA MUNICIPAL");
}

}  // namespace
