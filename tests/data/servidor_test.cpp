// Several workstations on one server: what the user is told of conflicts, records in use,
// refused logins and a server that goes away, and how the main data module recovers.
#include <gtest/gtest.h>

#include "ambiente_dm.h"
#include "data/appexception.h"
#include "data/basedados.h"
#include "data/trataerros.h"
#include "db/error.h"
#include "db/query.h"
#include "servidorteste.h"

using data::EntradaErro;
using data::TipoErro;

namespace {

// Compared with startsWith throughout, so a message may carry further detail after this sentence
// and still pass.
const QString kFalhaConexao = QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!");

}  // namespace

// Each row feeds classificaErro a list of codes plus the English text and expects one box. The
// five connection rows must ask for a reconnect; the refused login and the lock time-out must not,
// although they too produce a box.
TEST(ErroServidor, CodigosDaConexaoPerdidaDoLoginEDoRegistroEmUso) {
    struct Caso {
        std::vector<std::intptr_t> codigos;
        const char* mensagem;
        QString inicio;
        bool reconectar;
    } casos[] = {
        {{335544721, 335544722}, "Unable to complete network request to host \"srv\".", kFalhaConexao, true},
        {{335544726}, "Error reading data from the connection.", kFalhaConexao, true},
        {{335544727}, "Error writing data to the connection.", kFalhaConexao, true},
        {{335544856}, "connection shutdown", kFalhaConexao, true},
        {{335544741}, "connection lost to database", kFalhaConexao, true},
        {{335544472}, "Your user name and password are not defined.",
         QStringLiteral("Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador"), false},
        {{335544510, 335544336, 335544451}, "lock time-out on wait transaction\n-deadlock",
         QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário."), false},
    };
    for (const Caso& c : casos) {
        EntradaErro e{TipoErro::Banco, QString::fromUtf8(c.mensagem), c.codigos};
        const data::RespostaErro r = data::classificaErro(e);
        // Must be an ASSERT: the next line indexes caixas[0], which would be out of range on an
        // empty list.
        ASSERT_EQ(r.caixas.size(), 1u) << c.mensagem;
        EXPECT_TRUE(r.caixas[0].text.startsWith(c.inicio)) << r.caixas[0].text.toStdString();
        EXPECT_EQ(r.reconectar, c.reconectar) << c.mensagem;
    }
}

TEST(ErroServidor, FalhasDeGravacaoDizemOQueHouveEOProgramaSegue) {
    struct Caso {
        db::ApplyError falha;
        QString inicio;
    };
    // Builds the failure by hand, so no database is needed. The conflito flag is passed separately
    // from the codes because the cases below vary it while the codes stay the same.
    auto falha = [](const char* texto, std::vector<std::intptr_t> codigos, bool conflito) {
        db::ApplyError e;
        e.message = texto;
        e.codigos = std::move(codigos);
        e.conflito = conflito;
        return e;
    };
    // Rows two and four carry identical text and codes, {335544336, 335544451}; only conflito
    // differs, and it alone turns the general cancellation text into the update-conflict text. Row
    // three has those two codes after 335544510 and must be reported as a record in use.
    const Caso casos[] = {
        {falha(db::kRegistroAlterado, {}, true), data::textoConflitoAtualizacao()},
        {falha("deadlock\n-update conflicts with concurrent update", {335544336, 335544451}, true),
         data::textoConflitoAtualizacao()},
        {falha("lock time-out on wait transaction\n-deadlock", {335544510, 335544336, 335544451}, false),
         data::textoRegistroEmUso()},
        {falha("deadlock\n-update conflicts with concurrent update", {335544336, 335544451}, false),
         QStringLiteral("Ocorreram Problemas e a operação foi cancelada!")},
    };
    for (const Caso& c : casos) {
        // A fresh recorder for each case keeps the count at one per failure instead of adding up
        // over the loop.
        ui::MessageRecorder rec;
        EXPECT_TRUE(data::trataFalhaGravacao(c.falha));
        ASSERT_EQ(rec.count(), 1u) << c.falha.message;
        EXPECT_TRUE(rec.last().text.startsWith(c.inicio)) << rec.last().text.toStdString();
        EXPECT_FALSE(data::encerramentoSolicitado());
    }
    // The rows above compare against this same function, so they would pass with any wording; the
    // literal here pins the actual text.
    EXPECT_EQ(data::textoConflitoAtualizacao(),
              QStringLiteral("A atualização atual conflita com outro processo na rede\r"
                             "O Registro pode estar sendo atualizado por outro Usuário"));
}

TEST(ErroServidor, ServidorForaDoArNaPartidaDaUmaMensagem) {
    AmbienteDM::Opcoes op;
    op.servidor = QStringLiteral("localhost/3099");  // nothing listens there
    AmbienteDM amb(op);
    // Has to exist before the TDM, whose constructor already tries to connect and reports the
    // failure.
    ui::MessageRecorder rec;
    data::TDM dm;
    ASSERT_EQ(rec.count(), 1u) << rec.texts().join(" | ").toStdString();
    EXPECT_TRUE(rec.last().text.startsWith(kFalhaConexao));
    EXPECT_TRUE(dm.semServidor());
    EXPECT_FALSE(dm.Conexao.connected());
}

TEST(ErroServidor, ServidorReiniciadoComOProgramaConectadoReconectaEOProximoComandoFunciona) {
    ORVIK_EXIGE_SERVIDOR();
    AmbienteDM::Opcoes op;
    op.servidor = QStringLiteral("localhost");
    AmbienteDM amb(op);
    ui::MessageRecorder rec;
    data::TDM dm;
    ASSERT_TRUE(rec.empty()) << rec.texts().join(" | ").toStdString();
    ASSERT_TRUE(dm.qrCliente.active());
    EXPECT_EQ(QString::fromStdString(dm.Conexao.params().database), "localhost:" + amb.empresaFdb());
    // The restart comes while dm is connected, which leaves its link dead. If it failed, the query
    // below would succeed and the test would prove nothing.
    ASSERT_TRUE(testdb::reiniciaServidor());

    // The statement that meets the dead link: one message, one reconnect.
    try {
        // Declared inside the try, so unwinding destroys this query before the handler runs and
        // reconnects.
        db::Query q(dm.Conexao, "SELECT COUNT(*) FROM TABEMPRESA");
        q.open();
        FAIL() << "sem erro após o reinício";
    } catch (const std::exception& e) {
        // Receives only the exception, yet the connection must be open again when it returns:
        // nothing else runs before connected() is checked below.
        data::AppException(e);
    }
    ASSERT_EQ(rec.count(), 1u) << rec.texts().join(" | ").toStdString();
    EXPECT_TRUE(rec.last().text.startsWith(kFalhaConexao));
    // The password is set nowhere but in the environment and never shown.
    EXPECT_FALSE(rec.last().text.contains(QString::fromStdString(testdb::ambiente("ORVIK_DB_PASSWORD"))));
    EXPECT_TRUE(dm.Conexao.connected());
    // A new query on the same Conexao object shows that the reconnect restored it in place.
    // COUNT(*) yields one row even for an empty table, so the value can be read without testing
    // for a row.
    db::Query q(dm.Conexao, "SELECT COUNT(*) FROM TABEMPRESA");
    q.open();
    EXPECT_GT(q.value(0).toInt(), 0);
}

TEST(ErroServidor, SenhaErradaDaUmaMensagemEmPortuguesSemMostrarASenha) {
    ORVIK_EXIGE_SERVIDOR();
    AmbienteDM::Opcoes op;
    op.servidor = QStringLiteral("localhost");
    AmbienteDM amb(op);
    // The variable belongs to the whole process, so the right password is kept here for the later
    // tests.
    const QByteArray certa = qgetenv("ORVIK_DB_PASSWORD");
    qputenv("ORVIK_DB_PASSWORD", "senha-errada-321");
    ui::MessageRecorder rec;
    {
        data::TDM dm;
        EXPECT_FALSE(dm.Conexao.connected());
        // A refused login leaves the module disconnected but is not counted as a missing server,
        // unlike the case where nothing listens on the port.
        EXPECT_FALSE(dm.semServidor());
    }
    // Restored ahead of the assertions, since a failing ASSERT returns at once and would leave the
    // wrong password set.
    qputenv("ORVIK_DB_PASSWORD", certa);
    ASSERT_EQ(rec.count(), 1u) << rec.texts().join(" | ").toStdString();
    EXPECT_TRUE(rec.last().text.startsWith(
        QStringLiteral("Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador")));
    EXPECT_FALSE(rec.last().text.contains(QStringLiteral("senha-errada-321")));
    // The box may name the variable that holds the password, but not its value.
    EXPECT_TRUE(rec.last().text.contains(QStringLiteral("Senha: a da variável de ambiente ORVIK_DB_PASSWORD")))
        << rec.last().text.toStdString();
}
