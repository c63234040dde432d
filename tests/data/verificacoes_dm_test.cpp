// The main data module's checks object, stored files and update handlers.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ambiente_dm.h"
#include "checks/verificacoescadastro.h"
#include "components/messagebox.h"
#include "data/basedados.h"
#include "db/pacote.h"
#include "db/query.h"
#include "pcasp/pcasp.h"

using data::TDM;
using db::Value;

namespace {

// Turns the outcome of a call into text, so a test can compare the error message itself. A call
// that throws nothing gives "(nada)", which makes a missing error show up as a plain text
// difference. Only exceptions derived from std::exception are caught.
std::string mensagemDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(nada)";
}

// The file is closed when f goes out of scope, so the bytes are on disk before the caller goes on.
// The ASSERT leaves only this helper: after a failed open the calling test still continues.
void grava(const QString& caminho, const std::string& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A small dataset to store: two typed rows.
std::string pacoteExemplo(const char* nome) {
    // With no connection the dataset lives in memory, and its fields come from createDataSet
    // instead of a query.
    db::DataSet ds(nullptr, "exemplo");
    std::vector<db::FieldDef> campos(2);
    campos[0].name = "CODIGO";
    campos[0].type = db::FieldType::Integer;
    campos[1].name = "NOME";
    ds.createDataSet(campos);
    ds.append();
    ds.setValue("CODIGO", 1);
    ds.setValue("NOME", nome);
    // No post comes before this second append, yet the tests find both rows in the packet: append
    // stores the row being edited.
    ds.append();
    // NOME stays unset in this row, so the packet also carries a null for the load to bring back.
    ds.setValue("CODIGO", 2);
    ds.post();
    return db::gravaPacote(ds);
}

// Counts the stored rows under exactly this name, so callers pass it in the upper case used by the
// table. A count always returns one row, hence no check for an empty result.
int linhasGuardadas(AmbienteDM& amb, const char* nome) {
    auto c = amb.conectaEmpresa();
    db::Query q(*c, "select count(*) from XMLFORFILES where NOMEARQUIVO = ?");
    q.params().at(0) = Value(nome);
    q.open();
    return static_cast<int>(q.value(0).toInt());
}

}  // namespace

// The environment is declared before the module so that it is built first and destroyed last; the
// other tests keep the same order.
TEST(TDMVerificacoes, CreatedOnceOverTheModulesDatabases) {
    AmbienteDM amb;
    ui::MessageRecorder rec;
    TDM dm;
    // Fatal on purpose: PCASP_OBJ is dereferenced below, and getVerCadastros throws without it.
    ASSERT_TRUE(dm.PCASP_OBJ);
    checks::TVerificacoesCadastro& v = dm.getVerCadastros();
    // Comparing addresses proves that both accessors give the same object, not two equal ones.
    EXPECT_EQ(&dm.clVerificacoesCadastro(), &v);
    EXPECT_EQ(v.exercicio(), "2022");
    EXPECT_EQ(v.uf(), "ES");
    EXPECT_EQ(v.empresa(), "");
    // A newly opened module has no company chosen: the name is empty and the number is -1.
    EXPECT_EQ(v.numeroDB(), -1);
    EXPECT_EQ(v.utilizaPlanoPadrao(), dm.PCASP_OBJ->GetEstadoUtilizaPlanoPadrao());
    EXPECT_EQ(v.conexao().params().database, dm.Conexao.params().database);
    EXPECT_EQ(v.conexaoPCASP().params().database, dm.ConexaoPCASP.params().database);
    // The work datasets read the company context's number.
    v.cdsAux().setCommandText("select * from FONINDUSO");
    v.cdsAux().open();
    v.cdsAux().append();
    EXPECT_EQ(v.cdsAux().value("DB"), Value(dm.CadCli->GetDB()));
    // Drops the appended row, which was needed only to see DB filled in.
    v.cdsAux().cancel();

    // The checks' messages as boxes whose caption and icon say what they are.
    const struct {
        checks::TipoMensagem tipo;
        ui::Icon icone;
        QString caption;
    } caixas[] = {
        {checks::TipoMensagem::Aviso, ui::Icon::Warning, "Aviso"},
        {checks::TipoMensagem::Erro, ui::Icon::Error, "Erro"},
        {checks::TipoMensagem::Informacao, ui::Icon::Information, "Informação"},
        {checks::TipoMensagem::Simples, ui::Icon::Information, "Informação"},
        {checks::TipoMensagem::Personalizada, ui::Icon::None, "Mensagem"},
    };
    for (const auto& c : caixas) {
        // Without clearing, the count of one below would hold only for the first case.
        rec.clear();
        v.mensagens().mostra("Fonte 1500 sem descrição", c.tipo);
        ASSERT_EQ(rec.count(), 1u);
        EXPECT_EQ(rec.last().icon, c.icone);
        EXPECT_EQ(rec.last().caption, c.caption);
    }
}

// A failed creation of the rules service must not stop the module from opening, nor be remembered:
// the checks object fails on request and works once the cause is gone.
TEST(TDMVerificacoes, WithoutTheRulesServiceAClearErrorAndALaterRetry) {
    AmbienteDM amb;
    {
        auto c = amb.conectaEmpresa();
        // The extra row has to be there before TDM is built, since the constructor is what tries
        // to create PCASP_OBJ.
        c->execute("INSERT INTO CADCLI (CGC, MEXER, EST) VALUES ('11.111.111/0001-11', '2022', 'ES')");
    }
    ui::MessageRecorder rec;
    TDM dm;
    ASSERT_FALSE(dm.PCASP_OBJ);
    EXPECT_EQ(mensagemDe([&] { dm.getVerCadastros(); }),
              "As verificações de cadastro precisam do serviço de regras do PCASP, que não foi criado na abertura do "
              "sistema. Verifique a base do PCASP e o cadastro da empresa e abra o sistema novamente.");
    {
        auto c = amb.conectaEmpresa();
        c->execute("DELETE FROM CADCLI WHERE CGC = '11.111.111/0001-11'");
    }
    // With the extra row deleted the service is created by an explicit call, on the same module
    // instance that failed before.
    dm.criaPCASP();
    EXPECT_EQ(dm.getVerCadastros().uf(), "ES");
}

// Follows one file through its whole life: stored under its upper-case name, renamed with a
// prefix, loaded from the table when the file is gone, then replaced by a newer version.
TEST(TDMLoadXmlDb, StoresRenamesAndLoadsThePacket) {
    AmbienteDM amb;
    ui::MessageRecorder rec;
    TDM dm;
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("dados.xml"));
    grava(arquivo, pacoteExemplo("primeiro"));

    db::DataSet cds(nullptr, "cds");
    dm.LOAD_XML_DB(cds, arquivo);
    ASSERT_TRUE(cds.active());
    ASSERT_EQ(cds.recordCount(), 2);
    EXPECT_EQ(cds.value("NOME"), Value("primeiro"));
    // Indexes start at zero, so this is NOME in the second row, the value pacoteExemplo leaves
    // unset.
    EXPECT_TRUE(cds.valueAt(1, 1).isNull());
    // Loaded rows count as existing data, not as insertions waiting to be applied.
    EXPECT_EQ(cds.changeCount(), 0);
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("_IMPORTADO_dados.xml"))));
    EXPECT_EQ(linhasGuardadas(amb, "DADOS.XML"), 1);
    EXPECT_FALSE(dm.TransacaoAtiva());
    EXPECT_FALSE(dm.cdsXML_DB.active());

    // Without the file the stored packet is loaded, whatever the case of the name.
    db::DataSet outro(nullptr, "outro");
    // The first load renamed the file, so nothing exists at this path and the name, folded to
    // DADOS.XML, finds the stored row.
    dm.LOAD_XML_DB(outro, pasta.filePath(QStringLiteral("Dados.XML")));
    ASSERT_EQ(outro.recordCount(), 2);

    // A new version replaces the stored one; the old imported copy blocks the rename, which is reported.
    grava(arquivo, pacoteExemplo("segundo"));
    EXPECT_NE(mensagemDe([&] { dm.LOAD_XML_DB(cds, arquivo); })
                  .find("foi guardado no banco de dados, mas não foi possível renomeá-lo"),
              std::string::npos);
    // The file keeps its name because _IMPORTADO_dados.xml already exists from the first load.
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(linhasGuardadas(amb, "DADOS.XML"), 1);
    // With the file out of the way the next load reads the table, which shows that the second
    // version was stored although the rename failed.
    QFile::remove(arquivo);
    dm.LOAD_XML_DB(cds, arquivo);
    EXPECT_EQ(cds.value("NOME"), Value("segundo"));

    // Nothing stored and no file: the dataset is left alone.
    dm.LOAD_XML_DB(cds, pasta.filePath(QStringLiteral("nenhum.xml")));
    EXPECT_EQ(cds.value("NOME"), Value("segundo"));
}

// Each case breaks a different step: reading the stored packet, fitting the name into the table,
// and inserting the row. The order matters, because the trigger made for the last case blocks
// later inserts.
TEST(TDMLoadXmlDb, FailuresAreReported) {
    AmbienteDM amb;
    ui::MessageRecorder rec;
    TDM dm;
    QTemporaryDir pasta;
    db::DataSet cds(nullptr, "cds");

    // Not a packet of ours: stored and renamed, then refused with a clear message.
    const QString estranho = pasta.filePath(QStringLiteral("estranho.xml"));
    // Well-formed XML in another format. Storing does not look at the content, so the refusal
    // comes only when the packet is loaded.
    grava(estranho, "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"/>");
    const std::string msg = mensagemDe([&] { dm.LOAD_XML_DB(cds, estranho); });
    // rfind with position 0 matches only at the start of the text, so this checks the beginning of
    // the message.
    EXPECT_EQ(msg.rfind("O arquivo \"ESTRANHO.XML\" guardado no banco de dados não é um pacote de dados do Orvik", 0), 0u)
        << msg;
    EXPECT_FALSE(cds.active());
    // The file was already renamed, so this call goes to the stored row and is refused again, now
    // checked by exception type.
    EXPECT_THROW(dm.LOAD_XML_DB(cds, estranho), db::PacoteInvalido);

    // A name the table cannot hold: the store is rolled back and the file stays to be imported again.
    const QString longo = pasta.filePath(QString(120, QLatin1Char('n')) + QStringLiteral(".xml"));
    // The name has 124 characters: 120 letters and the extension.
    grava(longo, pacoteExemplo("x"));
    const std::string falha = mensagemDe([&] { dm.LOAD_XML_DB(cds, longo); });
    EXPECT_NE(falha.find("não foi guardado no banco de dados"), std::string::npos) << falha;
    EXPECT_TRUE(QFile::exists(longo));
    EXPECT_FALSE(dm.TransacaoAtiva());

    // The database refuses the row: rolled back, reported, the file kept.
    {
        auto dono = amb.conectaEmpresa();
        dono->execute("CREATE EXCEPTION E_RECUSA 'arquivo recusado'");
        // Firebird wants USAGE on an exception before it can be raised. Without the grant the
        // insert could fail with a permission error instead of the text expected below.
        dono->execute("GRANT USAGE ON EXCEPTION E_RECUSA TO PUBLIC");
        dono->execute("CREATE TRIGGER XMLFORFILES_RECUSA FOR XMLFORFILES BEFORE INSERT AS BEGIN "
                      "EXCEPTION E_RECUSA; END");
    }
    const QString recusado = pasta.filePath(QStringLiteral("recusado.xml"));
    grava(recusado, pacoteExemplo("x"));
    const std::string recusa = mensagemDe([&] { dm.LOAD_XML_DB(cds, recusado); });
    EXPECT_EQ(recusa.rfind("O arquivo \"RECUSADO.XML\" não foi guardado no banco de dados: ", 0), 0u) << recusa;
    // The engine's own text must reach the user after the fixed beginning of the message.
    EXPECT_NE(recusa.find("arquivo recusado"), std::string::npos) << recusa;
    EXPECT_TRUE(QFile::exists(recusado));
    EXPECT_FALSE(dm.TransacaoAtiva());
    EXPECT_FALSE(cds.active());

    auto c = amb.conectaEmpresa();
    db::Query q(*c, "select count(*) from XMLFORFILES");
    q.open();
    EXPECT_EQ(q.value(0).toInt(), 1);  // only ESTRANHO.XML
}

// Two pending changes fail for different reasons in one save, and the handler settles each its own
// way: the deletion is given up, the insertion stays pending.
TEST(TDMReconcile, LogoCancelsADeletionAndKeepsAnInsertionToCorrect) {
    AmbienteDM amb;
    ui::MessageRecorder rec;
    TDM dm;
    {
        auto c = amb.conectaEmpresa();
        c->execute("INSERT INTO LOGO (MOSTRA) VALUES ('S')");
    }
    dm.cdsLogo.open();
    ASSERT_EQ(dm.cdsLogo.recordCount(), 1);
    dm.cdsLogo.remove();
    dm.cdsLogo.append();
    dm.cdsLogo.setValue("MOSTRA", Value("SIM"));  // longer than the column
    dm.cdsLogo.post();
    {
        auto c = amb.conectaEmpresa();
        c->execute("DELETE FROM LOGO");  // someone else removed it first
    }
    // Both changes count as errors: the deletion finds no row, and "SIM" does not fit the column.
    EXPECT_EQ(dm.AplicaAlteracoes(dm.cdsLogo), 2);
    EXPECT_EQ(dm.cdsLogo.changeCount(), 1);  // the insertion waits for a correction
    // The restored "S" exists only in the dataset, as its table row is gone; the other row is the
    // pending "SIM".
    ASSERT_EQ(dm.cdsLogo.recordCount(), 2);  // the deleted row is back
    EXPECT_TRUE(dm.cdsLogo.locate("MOSTRA", Value("S")));
    EXPECT_TRUE(dm.cdsLogo.locate("MOSTRA", Value("SIM")));
}

// Wires the module's handlers to a dataset built here and checks that DESCRICAO is left out of
// both updates and insertions.
TEST(TDMReconcile, DictionaryDetailsNeverWriteTheDescription) {
    AmbienteDM amb;
    ui::MessageRecorder rec;
    TDM dm;
    dm.Conexao.execute("INSERT INTO TCMGO_DIC_DETALHE (PK_TCMGO_DIC_DETALHE, CODIGO, DESCRICAO) VALUES (1, 'A', 'Antes')");
    db::DataSet cds(&dm.Conexao, "CdsDicDetalhe");
    cds.setCommandText("select d.* from TCMGO_DIC_DETALHE d");
    cds.afterOpen = [](db::DataSet& d) {
        TDM::DspDicDetalheGetTableName(d);
        TDM::DspDicDetalheBeforeUpdateRecord(d);
    };
    // The lambda holds dm by reference; cds is declared after dm, so it is destroyed first.
    cds.onApplyError = [&dm](db::DataSet& d, db::ApplyError& e) { return dm.CdsDicDetalheReconcileError(d, e); };
    cds.open();
    EXPECT_EQ(cds.updateTable(), "TCMGO_DIC_DETALHE");
    cds.setValue("CODIGO", Value("B"));
    cds.setValue("DESCRICAO", Value("Depois"));
    cds.post();
    cds.append();
    cds.setValue("PK_TCMGO_DIC_DETALHE", Value(-1));
    cds.setValue("DB", Value(-1));
    cds.setValue("CODIGO", Value("C"));
    cds.setValue("DESCRICAO", Value("Nova"));
    cds.post();
    // Leaving DESCRICAO out is silent: no error is counted for either row.
    EXPECT_EQ(cds.applyUpdates(-1), 0);
    // The coalesce matters: a null description would make the whole concatenation null, and list
    // skips nulls, so row C would vanish. The inner order by fixes the sequence.
    db::Query q(dm.Conexao, "select list(CODIGO || ':' || coalesce(DESCRICAO, '-'), ',') from "
                            "(select * from TCMGO_DIC_DETALHE order by CODIGO)");
    q.open();
    EXPECT_EQ(q.value(0).toString(), "B:Antes,C:-");
}
