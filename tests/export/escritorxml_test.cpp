/*
 * Drives the XML writer against temporary folders, then compares the bytes on disk and the
 * progress it reported with expected values. A test starts a run with iniciarExecucao, opens a
 * file with Criar_Arquivo, feeds it through GravaLinha, gravarRegistro or gravarConsulta, and ends
 * it with Fechar_Arquivo; only then is the result under its final name. The writer and the test
 * share one ProgressoTeste, whose arquivos list gains an entry per file begun, in order. Other
 * tests interrupt that path by cancelling, by an unusable folder or by killing a child process,
 * and the last ones check escaping against independently built expectations.
 */
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <filesystem>
#include <future>
#include <thread>
#include <gtest/gtest.h>
#include <map>
#include <random>

#include "db/error.h"
#include "dbfixture.h"
#include "export/formatacao.h"
#include "export/escritorxml.h"
#include "apoio_teste.h"
#include "processofilho.h"

using namespace cidades;

namespace {

// A row held in memory, so records can be written without a database. A column present with an
// empty db::Value stands for a null, while a column absent from the map is an error.
class MapaLinha : public Linha {
public:
    explicit MapaLinha(std::map<std::string, db::Value> v) : v_(std::move(v)) {}
    // The reference points into the map, so it is valid only while the row lives. The rows here
    // are temporaries passed straight to gravarRegistro, which last until that call returns. An
    // unknown name throws DataSetError, the type a real query gives for a missing column.
    const db::Value& valor(std::string_view coluna) const override {
        auto it = v_.find(std::string(coluna));
        if (it == v_.end()) throw db::DataSetError("Field '" + std::string(coluna) + "' not found");
        return it->second;
    }

private:
    std::map<std::string, db::Value> v_;
};

// Member order matters: w keeps a pointer to prog and writes in dir, and members are destroyed in
// reverse, so the writer goes first. The null connection is enough because these tests never run a
// query.
struct Fixture : ::testing::Test {
    QTemporaryDir dir;
    ProgressoTeste prog;
    EscritorXml w{nullptr, &prog};
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The trailing slash is part of the value: the paths the writer lists must come out equal
        // to those caminho builds.
        w.PathTXT = dir.path() + "/";
        // The type decides the root element: Mensais gives PrestacaoContasMensal and Contratacao
        // gives RemessaContratacao. Tests that want the other one set it before Criar_Arquivo,
        // which has the header to write.
        w.tipo = TipoExecucao::Mensais;
        w.iniciarExecucao();
    }
    QString caminho(const QString& nome) const { return dir.path() + "/" + nome; }
};

using Escritor = Fixture;

// The five lines are the XML declaration, the opening root, the two lines given by the test and
// the closing root. None is a record, so the file ends complete but with the state
// NenhumaInformacao, and QtdLinha stays 0 although lines were written.
TEST_F(Escritor, ArquivoSemRegistrosTemCincoLinhas) {
    w.tipo = TipoExecucao::Contratacao;
    w.zipar = true;
    w.Criar_Arquivo("ContratacaoDireta.xml");
    EXPECT_EQ(prog.arquivos.at(0).estado, EstadoArquivo::SendoPreenchido);
    EXPECT_EQ(prog.arquivoAtual, "Gerando o Arquivo \"ContratacaoDireta.xml\" ");
    EXPECT_EQ(prog.registroAtual, "Iniciando Registro... ");
    w.GravaLinha("  <ContratacaoDireta_Schema>", "", "");
    w.GravaLinha("  </ContratacaoDireta_Schema>", "", "");
    w.Fechar_Arquivo();

    EXPECT_EQ(ler(caminho("ContratacaoDireta.xml")),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<RemessaContratacao>\r\n"
                         "  <ContratacaoDireta_Schema>\r\n  </ContratacaoDireta_Schema>\r\n"
                         "</RemessaContratacao>\r\n"));
    const auto& a = prog.arquivos.at(0);
    EXPECT_TRUE(a.concluido);
    EXPECT_EQ(a.nome, "ContratacaoDireta.xml");
    EXPECT_EQ(a.linhas, "5");
    EXPECT_EQ(a.data, QDate::currentDate().toString("dd/MM/yyyy"));
    // 146 / 1024 = 0.1426, rounded to three places and written with a decimal comma.
    EXPECT_EQ(a.tamanho, "0,143 Kb");  // 146 bytes
    EXPECT_EQ(a.status, "");
    // Complete, with nothing of the period in it.
    EXPECT_EQ(a.estado, EstadoArquivo::NenhumaInformacao);
    EXPECT_EQ(prog.eventos, 1);
    // The bar ends full at the file's lines.
    EXPECT_EQ(prog.totalParcial, 5);
    EXPECT_EQ(prog.posicaoParcial, 5);
    EXPECT_EQ(prog.registroAtual, "Registros Gravados: 0");
    EXPECT_EQ(w.QtdLinha(), 0);
    EXPECT_EQ(w.ListaArq, QStringList{caminho("ContratacaoDireta.xml")});
}

TEST_F(Escritor, RegistrosDescritosComoDados) {
    // Covers the ways a field can get its value: the sequence number, a plain column, a table
    // lookup, a conditional field, a constant empty one and one computed by a function. The
    // computed Cep turns 29000-000 into 29000000, which fits its width of 8.
    const Registro reg{"Teste",
                       {campoSeq(), campo("Nome", "T", 250, "NOME"), campo("Obs", "T", 100, "OBS"),
                        campo("Controle", "T", 10, "CTRL"), campo("Complemento", "T", 40, "COMPL"),
                        campo("Valor", "V", 17, "VALOR"), campo("Data", "D", 10, "DATA"),
                        campoTabela("Unidade", "T", 250, 22, "UNIDTCE"),
                        campo("NumeroEdital", "T", 16, "NUMERO").se(quandoFora("NATUREZATCE", {"09", "10", "11", "12"})),
                        campoVazio("Fixo", "N", 3),
                        campoCalculado("Cep", "T", 8, [](const Linha& l) { return l.texto("CEP").remove('-'); })}};
    w.Criar_Arquivo("Teste.xml");
    w.GravaLinha("  <Teste_Schema>", "", "");
    // The map must hold the columns read indirectly too, NATUREZATCE by the condition and CEP by
    // the function, since MapaLinha throws for a name it lacks. Nature 01 here is outside the
    // condition's list and 10 in the next row is inside it, so both outcomes are written.
    w.gravarRegistro(reg, MapaLinha({{"NOME", QStringLiteral("A & B <c> João Ação")},
                                     {"OBS", "linha1\r\nlinha2"},
                                     {"CTRL", std::string("a\x01\tb")},
                                     {"COMPL", db::Value()},
                                     {"VALOR", db::Decimal(2675, 3)},
                                     {"DATA", QDate(2022, 1, 31)},
                                     {"UNIDTCE", "137"},
                                     {"NUMERO", "123"},
                                     {"NATUREZATCE", "01"},
                                     {"CEP", "29000-000"}}));
    w.gravarRegistro(reg, MapaLinha({{"NOME", QStringLiteral("Maçã")},
                                     {"OBS", ""},
                                     {"CTRL", std::string("\x02")},
                                     {"COMPL", "Sala 2"},
                                     {"VALOR", db::Decimal(-12345, 1)},
                                     {"DATA", db::Value()},
                                     {"UNIDTCE", "999"},
                                     {"NUMERO", "456"},
                                     {"NATUREZATCE", "10"},
                                     {"CEP", "29100-123"}}));
    // Seq holds the number the next record will take: it starts at 1 and two records leave it at
    // 3.
    EXPECT_EQ(w.Seq, 3);
    w.GravaLinha("  </Teste_Schema>", "", "");
    w.Fechar_Arquivo();

    EXPECT_EQ(ler(caminho("Teste.xml")), ler(QStringLiteral(ORVIK_TEST_DATA "/registros.xml")));
    EXPECT_EQ(prog.arquivos.at(0).linhas, "30");
    EXPECT_TRUE(w.ListaArq.isEmpty());  // only a packing run lists its files
}

// All the cases share one run, so this also proves that the error, warning and record counts start
// again with each file: the third case expects only a warning although the files before it had
// errors. Errors win over a warning, as the second case shows with one of each.
TEST_F(Escritor, EstadoDaLinhaPelosErrosDoArquivo) {
    struct Caso {
        int erros;
        bool advertencia;
        int registros;
        QString status;
        EstadoArquivo estado;
    };
    // Errors and warnings say more than an empty file does.
    const Caso casos[] = {{2, false, 1, "2 ERROS!", EstadoArquivo::DadosIncorretos},
                          {1, true, 1, "1 ERROS!", EstadoArquivo::DadosIncorretos},
                          {0, true, 1, QStringLiteral("COM ADVERTÊNCIA!"), EstadoArquivo::ComAdvertencia},
                          {0, false, 2, "", EstadoArquivo::ComSucesso},
                          {0, false, 0, "", EstadoArquivo::NenhumaInformacao},
                          {1, false, 0, "1 ERROS!", EstadoArquivo::DadosIncorretos},
                          {0, true, 0, QStringLiteral("COM ADVERTÊNCIA!"), EstadoArquivo::ComAdvertencia}};
    const Registro reg{"R", {campoSeq(), campo("Nome", "T", 10, "NOME")}};
    int i = 0;
    for (const Caso& c : casos) {
        w.Criar_Arquivo(QString("A%1.xml").arg(i));
        for (int r = 0; r < c.registros; ++r) w.gravarRegistro(reg, MapaLinha({{"NOME", db::Value("JOSE")}}));
        for (int e = 0; e < c.erros; ++e) w.contarErro();
        if (c.advertencia) w.contarAdvertencia();
        w.Fechar_Arquivo();
        // Criar_Arquivo adds one entry per file, so the index of the case is also the index of its
        // entry.
        EXPECT_EQ(prog.arquivos.at(i).status, c.status) << i;
        EXPECT_EQ(prog.arquivos.at(i).estado, c.estado) << i;
        ++i;
    }
}

TEST_F(Escritor, CancelarAoComecarArquivoNaoTocaNoArquivoAntigo) {
    gravar(caminho("B.xml"), "antigo");
    w.Criar_Arquivo("A.xml");
    w.Fechar_Arquivo();
    // The hook is set after A.xml is closed, so the cancellation arrives while Criar_Arquivo is
    // working on B.xml. By then B.xml already has its entry in the list, which therefore stays at
    // SendoPreenchido.
    prog.aoProcessar = [this] { w.cancelar(); };
    EXPECT_THROW(w.Criar_Arquivo("B.xml"), GeracaoCancelada);
    EXPECT_EQ(ler(caminho("B.xml")), "antigo");
    EXPECT_TRUE(prog.arquivos.at(0).concluido);
    EXPECT_EQ(prog.arquivos.at(1).estado, EstadoArquivo::SendoPreenchido);
    EXPECT_FALSE(prog.arquivos.at(1).concluido);
    EXPECT_TRUE(ler(caminho("A.xml")).endsWith("</PrestacaoContasMensal>\r\n"));
    // Nothing more is begun.
    EXPECT_THROW(w.Criar_Arquivo("C.xml"), GeracaoCancelada);
    // The refused C.xml adds no entry, unlike B.xml, which was cancelled after its entry was made.
    EXPECT_EQ(prog.arquivos.size(), 2u);
}

TEST_F(Escritor, CancelarNoMeioDoArquivoNaoDeixaArquivoIncompleto) {
    gravar(caminho("B.xml"), "antigo");
    w.Criar_Arquivo("B.xml");
    w.GravaLinha("  <B_Schema>", "", "");
    // cancelar only records the request here; the next write notices it, throws, and gives up the
    // open file on the way out.
    w.cancelar();
    EXPECT_THROW(w.GravaLinha("    <B>", "", ""), GeracaoCancelada);
    EXPECT_FALSE(w.arquivoAberto());
    // No temporary file is left, and the earlier file is still whole.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"B.xml"});
    EXPECT_EQ(ler(caminho("B.xml")), "antigo");
}

TEST_F(Escritor, PastaInexistenteEErroQueNomeiaOArquivo) {
    w.PathTXT = dir.path() + "/naoexiste/";
    try {
        w.Criar_Arquivo("Licitacao.xml");
        // Without FAIL a call that throws nothing would skip the catch block and the test would
        // pass.
        FAIL() << "sem erro";
    } catch (const ErroArquivo& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains("naoexiste/Licitacao.xml")) << e.what();
        // The cause in Portuguese, never the toolkit's "Unknown error".
        EXPECT_TRUE(QString::fromStdString(e.what()).contains("a pasta \"" + dir.path() + "/naoexiste\" não existe"))
            << e.what();
    }
    // The entry is made before the file is opened, so a failed opening still leaves one, not
    // marked as finished.
    EXPECT_FALSE(prog.arquivos.at(0).concluido);

    // An output file name taken by a folder.
    w.PathTXT = dir.path() + "/";
    ASSERT_TRUE(QDir().mkpath(caminho("Licitacao.xml")));
    try {
        w.Criar_Arquivo("Licitacao.xml");
        FAIL() << "sem erro";
    } catch (const ErroArquivo& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains("já existe uma pasta com esse nome")) << e.what();
    }
}

// A link at the name of an output file: the new file takes the link's place in the folder and
// the link's target, existing or not, is never written.
TEST_F(Escritor, LinkNoNomeDoArquivoESubstituidoSemTocarNoAlvo) {
    namespace fs = std::filesystem;
    // A second folder plays the place outside the output folder that the links point to.
    QTemporaryDir fora;
    gravar(fora.path() + "/Licitacao.xml", "conteúdo de outro sistema");
    // The first link leads to a file that exists, the second to one that does not. The second
    // matters because opening a dangling link for writing would create its target.
    const struct {
        const char* nome;
        QString alvo;
    } casos[] = {{"Licitacao.xml", fora.path() + "/Licitacao.xml"}, {"Contrato.xml", fora.path() + "/novo.xml"}};
    for (const auto& c : casos) {
        // The target comes first and the link second. The target need not exist for the link to be
        // made.
        fs::create_symlink(c.alvo.toStdString(), caminho(c.nome).toStdString());
        w.Criar_Arquivo(c.nome);
        w.Fechar_Arquivo();
        // is_symlink looks at the name itself without following it, so it tells a replaced link
        // from one that was written through.
        EXPECT_FALSE(fs::is_symlink(caminho(c.nome).toStdString())) << c.nome;
        EXPECT_TRUE(ler(caminho(c.nome)).endsWith("</PrestacaoContasMensal>\r\n")) << c.nome;
    }
    EXPECT_EQ(ler(fora.path() + "/Licitacao.xml"), "conteúdo de outro sistema");
    // novo.xml must not appear here: its absence shows that the dangling link was not followed.
    EXPECT_EQ(QDir(fora.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Licitacao.xml"});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"Contrato.xml", "Licitacao.xml"}));
}

// A run killed just before it put InscricaoGenerica.xml in place leaves its temporary, of the
// file's size; the next file written in that folder, whatever its name, removes it. The
// temporary of a save still under way in another process stays.
TEST_F(Escritor, TemporarioDeGeracaoMortaSaiComQualquerArquivo) {
    // Both children stop with a temporary written but not yet put in place, and answer with its
    // path. They differ in whether the process is still running when the next file is written, and
    // neither target is the file this test writes.
    ProcessoFilho morta(ProcessoFilho::Acao::GravarSemConcluir, caminho("InscricaoGenerica.xml"));
    ProcessoFilho viva(ProcessoFilho::Acao::GravarSemConcluir, caminho("Licitacao.xml"));
    ASSERT_TRUE(morta.pronto());
    ASSERT_TRUE(viva.pronto());
    const QString temporarioMorto = morta.resposta(), temporarioVivo = viva.resposta();
    ASSERT_TRUE(QFile::exists(temporarioMorto)) << temporarioMorto.toStdString();
    morta.matar();
    // The kill must leave the temporary behind, or its absence at the end would prove nothing
    // about the cleanup.
    ASSERT_TRUE(QFile::exists(temporarioMorto));

    w.tipo = TipoExecucao::Contratacao;
    w.Criar_Arquivo("ContratacaoDireta.xml");
    w.Fechar_Arquivo();
    // The temporary's name is known only at run time, so its place in the listing is too. Both
    // lists are sorted the same way before they are compared.
    QStringList esperados{"ContratacaoDireta.xml", QFileInfo(temporarioVivo).fileName()};
    esperados.sort();
    QStringList restantes = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    restantes.sort();
    EXPECT_EQ(restantes, esperados);
}

// A click on "Cancelar" never waits for the disk: while a result is being put in place (a
// share stalled in the rename), the click answers at once: the run is over when that result
// is its last, and cancelled otherwise.
TEST(EscritorCancelamento, CancelarNaoEsperaPeloDisco) {
    // The helper thread enters the step and stays there until disco is fulfilled, as if the rename
    // had stalled. The click comes from another thread meanwhile. cancelar returns false when the
    // step was the last one, since the run then counts as finished, and true otherwise.
    for (const bool ultimo : {true, false}) {
        EscritorXml w;
        w.iniciarExecucao();
        std::promise<void> dentro, disco;
        std::shared_future<void> voltou = disco.get_future().share();
        std::thread passo([&] {
            w.concluirSeNaoCancelada(
                [&] {
                    dentro.set_value();
                    voltou.wait();
                },
                ultimo);
        });
        // The click must not start before the step is under way, or it would simply cancel first
        // and the step would never be entered.
        dentro.get_future().wait();
        std::future<bool> clique = std::async(std::launch::async, [&] { return w.cancelar(); });
        // Far beyond any answer: only a click that waits for the step gets here.
        const bool respondeu = clique.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        // The step is released before the join, which would otherwise wait forever. This also
        // frees a click that did wait, so a failure is reported instead of hanging the test.
        disco.set_value();
        passo.join();
        EXPECT_TRUE(respondeu) << ultimo;
        EXPECT_EQ(clique.get(), !ultimo) << ultimo;
        w.encerrarExecucao();
    }
}

TEST(EscritorUtil, LinhasETamanho) {
    QTemporaryDir dir;
    const QString p = dir.path() + "/x.txt";
    struct Caso {
        QByteArray conteudo;
        int linhas;
        QString tamanho;
    };
    // CRLF, LF and a lone CR each end one line, so the third text has 4 lines in 8 bytes. A final
    // line break starts no further line, and an empty file counts as 1. Sizes are bytes / 1024 to
    // three places: 2047 gives 1.99902, shown as 1,999.
    const Caso casos[] = {{"", 1, "0,000 Kb"},
                          {"a", 1, "0,001 Kb"},
                          {"a\r\nb\nc\rd", 4, "0,008 Kb"},
                          {"a\r\nb\r\n", 2, "0,006 Kb"},
                          {QByteArray(1536, 'x'), 1, "1,500 Kb"},
                          {QByteArray(2047, 'x'), 1, "1,999 Kb"}};
    for (const Caso& c : casos) {
        gravar(p, c.conteudo);
        EXPECT_EQ(EscritorXml::contarLinhas(p), c.linhas) << c.conteudo.left(20).toStdString();
        EXPECT_EQ(EscritorXml::textoTamanho(p), c.tamanho) << c.conteudo.size();
    }
    // For a missing file the size falls back to a fixed text, while counting its lines throws.
    EXPECT_EQ(EscritorXml::textoTamanho(dir.path() + "/nenhum.txt"), "1,000 Kb");
    EXPECT_THROW(EscritorXml::contarLinhas(dir.path() + "/nenhum.txt"), ErroArquivo);
}

// Three queries go into one file, so this covers what carries over between them as well as the
// fields of each row. The connection is declared before the writer that points to it and so
// outlives it.
TEST(EscritorBanco, ConsultaGravaUmRegistroPorLinha) {
    testdb::TempDatabase db(testdb::Kind::Company);
    db::Connection c(db.params());
    c.connect();
    c.execute("INSERT INTO DESFOR (CODIF, NOME, CODTIP) VALUES (1, 'Ana & Filhos', '04')");
    c.execute("INSERT INTO DESFOR (CODIF, NOME, CODTIP) VALUES (2, 'José', '05')");
    // The null name and type must come out as empty elements, not be left out.
    c.execute("INSERT INTO DESFOR (CODIF, NOME, CODTIP) VALUES (3, NULL, NULL)");
    c.execute("INSERT INTO CADPRO_FINAL (NUMLIC, ITEMP, CODIF, VATOF, VAUNF, SUBEM) VALUES (1, 1, 1, 100, 8, 1)");

    QTemporaryDir dir;
    ProgressoTeste prog;
    EscritorXml w(&c, &prog);
    w.PathTXT = dir.path() + "/";
    w.iniciarExecucao();
    w.Criar_Arquivo("InscricaoGenerica.xml");
    w.GravaLinha("  <InscricaoGenerica_Schema>", "", "");
    const Registro inscricao{"InscricaoGenerica",
                             {campoSeq(), campo("TipoIdentificacao", "T", 2, "CODTIP"),
                              campo("CodigoIdentificacao", "T", 14, "CODIF"), campo("Nome", "T", 250, "NOME")}};
    w.gravarConsulta(inscricao, "SELECT D.CODTIP, D.CODIF, D.NOME FROM DESFOR D ORDER BY D.CODIF");
    // Rows are not counted ahead (that would run the query twice): the bar stays busy.
    EXPECT_EQ(prog.totalParcial, 0);

    const Registro item{"Item",
                        {campoSeq(), campo("Quantidade", "V", 17, "QTDE"), campo("Valor", "V", 17, "VALOR")}};
    // The quantity is computed by the query: 100 / 8 = 12.5, written as 12.50. The text starts
    // with WITH, not SELECT, and must still be accepted as a query.
    w.gravarConsulta(item, "WITH F AS (SELECT NUMLIC FROM CADPRO_FINAL) SELECT CAST((R.VATOF / R.VAUNF) AS DOUBLE "
                           "PRECISION) QTDE, R.VAUNF VALOR FROM F JOIN CADPRO_FINAL R ON R.NUMLIC = F.NUMLIC");

    // No rows: the columns of the description are never looked at.
    const Registro vazio{"Sancao", {campoSeq(), campo("IdentificacaoContratacao", "T", 24, "CODTCE")}};
    w.gravarConsulta(vazio, "SELECT * FROM CADCLI WHERE EMPRESA = 99");

    w.GravaLinha("  </InscricaoGenerica_Schema>", "", "");
    w.Fechar_Arquivo();
    // Three rows, one row and none make 4. The sequence runs on from one query to the next, which
    // is why the Item below is numbered 00004.
    EXPECT_EQ(prog.registroAtual, "Registros Gravados: 4");

    // Only the end of the file is compared. The accented letter is spelled as its two UTF-8 bytes,
    // so the expectation does not depend on how the compiler reads the source.
    const QByteArray esperado =
        "  <InscricaoGenerica_Schema>\r\n"
        "    <InscricaoGenerica>\r\n      <IdNumRegistro>00001</IdNumRegistro>\r\n"
        "      <TipoIdentificacao>04</TipoIdentificacao>\r\n      <CodigoIdentificacao>1</CodigoIdentificacao>\r\n"
        "      <Nome>Ana &amp; Filhos</Nome>\r\n    </InscricaoGenerica>\r\n"
        "    <InscricaoGenerica>\r\n      <IdNumRegistro>00002</IdNumRegistro>\r\n"
        "      <TipoIdentificacao>05</TipoIdentificacao>\r\n      <CodigoIdentificacao>2</CodigoIdentificacao>\r\n"
        "      <Nome>Jos\xC3\xA9</Nome>\r\n    </InscricaoGenerica>\r\n"
        "    <InscricaoGenerica>\r\n      <IdNumRegistro>00003</IdNumRegistro>\r\n"
        "      <TipoIdentificacao></TipoIdentificacao>\r\n      <CodigoIdentificacao>3</CodigoIdentificacao>\r\n"
        "      <Nome></Nome>\r\n    </InscricaoGenerica>\r\n"
        "    <Item>\r\n      <IdNumRegistro>00004</IdNumRegistro>\r\n"
        "      <Quantidade>12.50</Quantidade>\r\n      <Valor>8.00</Valor>\r\n    </Item>\r\n"
        "  </InscricaoGenerica_Schema>\r\n</PrestacaoContasMensal>\r\n";
    EXPECT_TRUE(ler(dir.path() + "/InscricaoGenerica.xml").endsWith(esperado))
        << ler(dir.path() + "/InscricaoGenerica.xml").toStdString();

    // A missing column of a row that exists is the dataset's error.
    w.Criar_Arquivo("X.xml");
    // DESFOR has rows, so the writer does ask for CODTCE, which this query does not select.
    EXPECT_THROW(w.gravarConsulta(vazio, "SELECT CODIF FROM DESFOR"), db::DataSetError);
}

}  // namespace

// Text columns are formatted on their UTF-8 bytes; the result must be what Ret and the
// line's escaping give.
TEST_F(Escritor, TextoDeColunaIgualAoRet) {
    // Each text goes with the width of its column. The emoji takes two QString units, so a width
    // of 2 would cut it in half after the x and a width of 3 holds it whole. Some literals are
    // split in two because a hex escape takes in all the hex digits that follow: \x02b would be
    // one character.
    const std::vector<std::pair<std::string, int>> casos = {
        {"  Rua das Flores", 5},       {"abc", 10},          {"A & B <c>", 4},
        {"Ação Conceição", 3},         {"x\xF0\x9F\x98\x80y", 2}, {"x\xF0\x9F\x98\x80y", 3},
        {"a\x01\x02" "b\tc", 10},      {"linha1\nlinha2 ", 20}, {"\xEF\xBF\xBFok", 5},
        {"   ", 2},                    {"", 4},              {"dois\r\nlinhas", 30},
        {"\xEF\xBB\xBF" "abc", 2},      {"x\xEF\xBB\xBF" "y", 5},
        // Bytes that are not UTF-8 (a column of another character set): never written as they are.
        {"Jos\xE9", 10},               {"\xC0\xAF" "x", 5},   {"a\xED\xA0\x80" "b", 5},
        {"\xF8" "zz", 5},              {"fim\xE2\x82", 10},
        // ... nor at the cut, where the character they decode to may fit and their sequence not.
        {"\xFF", 1},                   {"x\xF8", 2},         {"\xF0\x9F\x98", 1},
        {"ab\xE2\x82", 3},
    };
    w.Criar_Arquivo("T.xml");
    QByteArray esperado = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PrestacaoContasMensal>\r\n";
    for (const auto& [texto, tamanho] : casos) {
        const Registro reg{"R", {campo("V", "T", tamanho, "C")}};
        w.gravarRegistro(reg, MapaLinha({{"C", texto}}));
        // fromStdString turns invalid bytes into replacement characters before the cut. The cut
        // comes before the escaping, so the width counts the value's own characters and never
        // splits an entity such as &amp;.
        QString ret = Ret("T", QString::fromStdString(texto), tamanho);
        // The ampersand has to be replaced first, or the ones brought in by &lt; and &gt; would be
        // escaped again.
        ret.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
        QString limpo;
        for (QChar ch : ret)
            if (ch.unicode() >= 0x20 || ch == '\t' || ch == '\n' || ch == '\r')
                if (ch.unicode() != 0xFFFF && ch.unicode() != 0xFFFE) limpo += ch;
        esperado += "    <R>\r\n      <V>" + limpo.toUtf8() + "</V>\r\n    </R>\r\n";
    }
    w.Fechar_Arquivo();
    esperado += "</PrestacaoContasMensal>\r\n";
    EXPECT_EQ(ler(caminho("T.xml")), esperado);
    // Counting line feeds is enough because no text above has a carriage return on its own.
    EXPECT_EQ(prog.arquivos.at(0).linhas.toInt(), esperado.count('\n'));
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoding happens when the result is converted to a QString, so hasError means something
    // only after this line.
    const QString lido = utf8.decode(ler(caminho("T.xml")));
    EXPECT_FALSE(utf8.hasError());
}

namespace {

// Character data as XML wants it, one code point at a time: the plain model the writer's
// runs must match.
QByteArray escaparReferencia(const QString& v) {
    QByteArray r;
    for (qsizetype i = 0; i < v.size(); ++i) {
        char32_t cp = v[i].unicode();
        if (v[i].isHighSurrogate()) {
            // Only the lone high half is skipped: the unit after it is examined on its own in the
            // next turn, so an ordinary character there is kept.
            if (i + 1 >= v.size() || !v[i + 1].isLowSurrogate()) continue;
            cp = QChar::surrogateToUcs4(v[i], v[i + 1]);
            ++i;
        } else if (v[i].isLowSurrogate() || cp == 0xFFFE || cp == 0xFFFF) {
            continue;
        }
        if (cp < 0x20 && cp != 0x09 && cp != 0x0A && cp != 0x0D) continue;
        if (cp == '&') r += "&amp;";
        else if (cp == '<') r += "&lt;";
        else if (cp == '>') r += "&gt;";
        else r += QString::fromUcs4(&cp, 1).toUtf8();
    }
    return r;
}

}  // namespace

// Long values mixing plain runs with markup, control characters, multibyte characters
// (those whose UTF-8 begins with 0xEF among them), pairs and lone halves, written through
// both paths (a text given to the line, a text column): the bytes the plain model gives,
// and as many lines as the file has.
TEST_F(Escritor, ValoresLongosEscapadosComoOModelo) {
    // Pieces can combine where they meet: D800 followed by DC00 forms a valid pair, and \r
    // followed by \n a single line break. U+FF21, U+FFFD, U+FFFE and U+FFFF all begin with 0xEF in
    // UTF-8, yet the first two must be kept and the last two dropped.
    const std::vector<QString> pedacos = {
        "a", "Z", " ", "0", "&", "<", ">", "\t", "\n", "\r", "\r\n", QString(QChar(0x01)), QString(QChar(0x7F)),
        QStringLiteral("ç"), QStringLiteral("€"), QString(QChar(0xFF21)), QString(QChar(0xFFFD)),
        QString(QChar(0xFFFE)), QString(QChar(0xFFFF)), QString::fromUcs4(U"\U0001F600", 1),
        QString(QChar(0xD800)), QString(QChar(0xDC00)), QString(200, QChar(u'x')), "Rua das Flores, 123 "};
    // The seed is fixed and the standard defines the generator's output, so a failing case comes
    // back the same on each run. Adding or reordering draws changes all the values after that
    // point.
    std::mt19937 gerador(20221);
    w.Criar_Arquivo("Longo.xml");
    QByteArray esperado = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PrestacaoContasMensal>\r\n";
    for (int caso = 0; caso < 300; ++caso) {
        QString v;
        // From 0 to 59 pieces, so empty values occur too.
        const int partes = static_cast<int>(gerador() % 60);
        for (int k = 0; k < partes; ++k) v += pedacos[gerador() % pedacos.size()];
        // With a third argument of "/", the line is closed by the tag's own end: <L> gives </L>.
        w.GravaLinha("<L>", v, "/");
        esperado += "<L>" + escaparReferencia(v) + "</L>\r\n";

        // A text column holds no lone halves: its bytes are UTF-8 (or not UTF-8 at all).
        QString semMetades;
        for (qsizetype i = 0; i < v.size(); ++i) {
            // For a whole pair this adds the high half and moves i to the low half, which the last
            // statement of the loop then adds. A half without its partner is skipped.
            if (v[i].isHighSurrogate() && i + 1 < v.size() && v[i + 1].isLowSurrogate()) semMetades += v[i++];
            else if (v[i].isSurrogate()) continue;
            semMetades += v[i];
        }
        std::string texto = semMetades.toStdString();
        // One case in seven ends in a lone lead byte, so the column as a whole is not valid UTF-8,
        // though the width may cut that end away.
        if (caso % 7 == 0) texto += "\xE9";  // not UTF-8
        const int tamanho = 1 + static_cast<int>(gerador() % 400);
        w.gravarRegistro({"R", {campo("V", "T", tamanho, "C")}}, MapaLinha({{"C", texto}}));
        esperado += "    <R>\r\n      <V>" +
                    escaparReferencia(Ret("T", QString::fromStdString(texto), tamanho)) + "</V>\r\n    </R>\r\n";
    }
    w.Fechar_Arquivo();
    esperado += "</PrestacaoContasMensal>\r\n";
    const QByteArray gravado = ler(caminho("Longo.xml"));
    // The size is checked first, and the contents as a plain true or false, so a mismatch does not
    // print two very long arrays.
    ASSERT_EQ(gravado.size(), esperado.size());
    EXPECT_TRUE(gravado == esperado);
    // These values do contain lone carriage returns, so the writer's running count is checked
    // against contarLinhas and not against the number of line feeds.
    EXPECT_EQ(prog.arquivos.at(0).linhas.toInt(), EscritorXml::contarLinhas(caminho("Longo.xml")));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString lido = utf8.decode(gravado);
    EXPECT_FALSE(utf8.hasError());
}
