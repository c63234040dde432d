// The writer loop over file descriptions: period parameters, act-code passes, sections left
// out, placeholders, the record limit and the cancel inside a file.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

#include "db/pecassql.h"
#include "apoio_teste.h"
#include "db/error.h"
#include "dbfixture.h"
#include "export/arquivos.h"
#include "export/dmarqs2022.h"
#include "export/escritorxml.h"

using namespace cidades;

namespace {

// The records of a file without declaration, root and schema lines, one "Reg:elements" per record.
QStringList registros(const QByteArray& xml) {
    QStringList r;
    QString atual;
    for (const QByteArray& l : xml.split('\n')) {
        const QString t = QString::fromUtf8(l).trimmed();
        if (!l.startsWith("    ") || l.startsWith("      ")) {
            if (l.startsWith("      ")) atual += QLatin1Char(' ') + t;
            continue;
        }
        if (t.startsWith("</")) r << atual;
        else atual = t;
    }
    return r;
}

struct Descritores : ::testing::Test {
    testdb::TempDatabase db{testdb::Kind::Company};
    db::Connection c{db.params()};
    QTemporaryDir dir;
    ProgressoTeste prog;
    EscritorXml w{nullptr, &prog};
    ContextoExecucao ctx;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        c.connect();
        w.setConexao(&c);
        w.PathTXT = dir.path() + "/";
        w.tipo = TipoExecucao::Contratacao;
        w.iniciarExecucao();
        ctx.tipo = TipoExecucao::Contratacao;
        ctx.mes = 3;
        ctx.inicio = QDate(2022, 3, 1);
        ctx.fim = QDate(2022, 3, 31);
        ctx.conexao = &c;
        // Commitments around March; the period's first and last days are inside it.
        const char* linhas[] = {
            "INSERT INTO DESPES (PKEMP, NEMPG, DATAE) VALUES (1, 10, '28.02.2022')",
            "INSERT INTO DESPES (PKEMP, NEMPG, DATAE) VALUES (2, 11, '01.03.2022')",
            "INSERT INTO DESPES (PKEMP, NEMPG, DATAE) VALUES (3, 12, '31.03.2022')",
            "INSERT INTO DESPES (PKEMP, NEMPG, DATAE) VALUES (4, 13, '01.04.2022')",
        };
        for (const char* s : linhas) c.execute(s);
    }
    QString caminho(const QString& nome) const { return dir.path() + "/" + nome; }
};

const Registro kEmpenho{"Empenho", {campoSeq(), campo("Numero", "N", 4, "NEMPG")}};
const QString kDoPeriodo =
    QStringLiteral("SELECT NEMPG FROM DESPES WHERE DATAE BETWEEN :INI AND :FIM OR DATAE = :FIM ORDER BY NEMPG");

// A code stands for its number whatever its zeros and blanks; anything else is no number.
TEST(NumeroDoCodigo, ZerosEBrancosNaoContam) {
    const struct {
        db::Value codigo;
        std::optional<QString> numero;
    } casos[] = {{"02", "2"}, {"2", "2"}, {" 2 ", "2"}, {"00", "0"}, {"10", "10"}, {2, "2"}, {{}, ""}, {"  ", ""},
                 {"X", std::nullopt}, {"-2", std::nullopt}, {"2a", std::nullopt}};
    for (const auto& k : casos) EXPECT_EQ(numeroDoCodigo(k.codigo), k.numero) << k.codigo.toQString().toStdString();
}

// A row of one column.
class LinhaTeste : public Linha {
public:
    LinhaTeste(std::string coluna, db::Value valor) : coluna_(std::move(coluna)), valor_(std::move(valor)) {}
    const db::Value& valor(std::string_view coluna) const override {
        if (coluna != coluna_) throw db::DataSetError("coluna desconhecida");
        return valor_;
    }

private:
    std::string coluna_;
    db::Value valor_;
};

// Codes from CHAR columns wider than them ("04 ") meet the conditions as the engine compares
// them: blanks on the right do not count, blanks on the left do.
TEST(CondicoesDeCodigo, BrancosADireitaNaoContam) {
    const struct {
        db::Value codigo;
        bool em;
    } casos[] = {{"04", true}, {"04 ", true}, {"04    ", true}, {"09 ", true}, {" 04", false},
                 {"4", false}, {"044", false}, {{}, false},     {"  ", false}};
    const CondicaoLinha em = quandoEm("NATUREZATCE", {"04", "09"});
    const CondicaoLinha fora = quandoFora("NATUREZATCE", {"04", "09"});
    for (const auto& k : casos) {
        const LinhaTeste l("NATUREZATCE", k.codigo);
        EXPECT_EQ(em(l), k.em) << "[" << k.codigo.toString() << "]";
        EXPECT_EQ(fora(l), !k.em) << "[" << k.codigo.toString() << "]";
    }
    // A blank code is the empty one, as '' = '  ' in the engine.
    EXPECT_TRUE(quandoEm("X", {""})(LinhaTeste("X", "   ")));
}

TEST_F(Descritores, ArquivoComPeriodoAtosSecoesOmitidasEReservadas) {
    const DescritorArquivo d{
        "Teste.xml",
        "Teste_Schema",
        {secao(kEmpenho, kDoPeriodo),
         // Six act codes per row, the third chosen by the row; a technical element only in two of them.
         secao({"Matriz",
                {campoSeq(), campo("Numero", "N", 4, "NEMPG"), campoAto("TipoAtoPraticado", "N", 2),
                 campo("Tecnico", "T", 2, "NEMPG").se(todas({quandoAto({"09", "11"}), quandoEm("NEMPG", {"11"})}))}},
               kDoPeriodo)
             .comAtos({"09", "11", CodigoAto([](const Linha& l) { return l.texto("NEMPG") == "11" ? "36" : "39"; })}),
         secao({"Orcamento", {campoSeq()}}, QStringLiteral("SELECT 1 FROM RDB$DATABASE")).foraEmpPubMista(),
         // Would fail on a missing column if its query ran.
         secaoReservada({"Sancao", {campoSeq(), campo("Nada", "T", 5, "NAOEXISTE")}}),
         secao({"Fim", {campoSeq(), campoCalculado("Mes", "N", 2, [](const Linha& l) {
                            return QString::number(l.contexto()->mes);
                        })}},
               QStringLiteral("SELECT 1 FROM RDB$DATABASE"))
             .se([](const ContextoExecucao& x) { return x.mes != 12; })}};

    struct Caso {
        const char* tipoEntidade;
        bool comOrcamento;
    };
    for (const Caso k : {Caso{"5", true}, Caso{"9", false}, Caso{"07", true}}) {
        ctx.tipoEntidade = k.tipoEntidade;
        w.gravarArquivo(d, ctx);
        const QByteArray xml = ler(caminho("Teste.xml"));
        EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<RemessaContratacao>\r\n  <Teste_Schema>\r\n"));
        EXPECT_TRUE(xml.endsWith("  </Teste_Schema>\r\n</RemessaContratacao>\r\n"));
        QStringList esperado{
            "<Empenho> <IdNumRegistro>00001</IdNumRegistro> <Numero>0011</Numero>",
            "<Empenho> <IdNumRegistro>00002</IdNumRegistro> <Numero>0012</Numero>",
            "<Matriz> <IdNumRegistro>00003</IdNumRegistro> <Numero>0011</Numero> <TipoAtoPraticado>09</TipoAtoPraticado> "
            "<Tecnico>11</Tecnico>",
            "<Matriz> <IdNumRegistro>00004</IdNumRegistro> <Numero>0011</Numero> <TipoAtoPraticado>11</TipoAtoPraticado> "
            "<Tecnico>11</Tecnico>",
            "<Matriz> <IdNumRegistro>00005</IdNumRegistro> <Numero>0011</Numero> <TipoAtoPraticado>36</TipoAtoPraticado>",
            "<Matriz> <IdNumRegistro>00006</IdNumRegistro> <Numero>0012</Numero> <TipoAtoPraticado>09</TipoAtoPraticado>",
            "<Matriz> <IdNumRegistro>00007</IdNumRegistro> <Numero>0012</Numero> <TipoAtoPraticado>11</TipoAtoPraticado>",
            "<Matriz> <IdNumRegistro>00008</IdNumRegistro> <Numero>0012</Numero> <TipoAtoPraticado>39</TipoAtoPraticado>"};
        int seq = 9;
        if (k.comOrcamento) esperado << QStringLiteral("<Orcamento> <IdNumRegistro>%1</IdNumRegistro>").arg(seq++, 5, 10, QLatin1Char('0'));
        esperado << QStringLiteral("<Fim> <IdNumRegistro>%1</IdNumRegistro> <Mes>03</Mes>").arg(seq, 5, 10, QLatin1Char('0'));
        EXPECT_EQ(registros(xml), esperado) << k.tipoEntidade;
    }
    EXPECT_TRUE(prog.arquivos.back().concluido);
}

TEST(ContextoExecucao, EmpPubMistaSomenteParaOsTipos7E9) {
    ContextoExecucao x;
    const struct {
        const char* tipo;
        bool esperado;
    } casos[] = {{"7", true},   {"9", true},   {"07", false}, {"5", false},
                 {"", false},   {"79", false}, {"7 ", true},  {"9     ", true},  // CHAR columns
                 {" 7", false}};
    for (const auto& k : casos) {
        x.tipoEntidade = k.tipo;
        EXPECT_EQ(x.empPubMista(), k.esperado) << k.tipo;
    }
}

// The root that was opened is the root that is closed, whatever the run type says later.
TEST_F(Descritores, FechaARaizQueAbriu) {
    w.Criar_Arquivo("ContratacaoDireta.xml");
    w.tipo = TipoExecucao::Mensais;
    w.Fechar_Arquivo();
    EXPECT_TRUE(ler(caminho("ContratacaoDireta.xml")).endsWith("<RemessaContratacao>\r\n</RemessaContratacao>\r\n"));
    w.Criar_Arquivo("Licitacao.xml");
    w.tipo = TipoExecucao::Contratacao;
    w.Fechar_Arquivo();
    EXPECT_TRUE(ler(caminho("Licitacao.xml")).endsWith("<PrestacaoContasMensal>\r\n</PrestacaoContasMensal>\r\n"));
}

// Past the limit the record number would repeat: the file is never put in place (the earlier
// file of its name stays), its records past the limit are only counted, and the run hears
// how many there are before the file's row is closed.
TEST_F(Descritores, ArquivoAlemDoLimiteNaoFicaNoNome) {
    QStringList avisos;
    w.aoExcederLimite = [&](const QString& arquivo, int limite, int registros, bool completa) {
        avisos << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(arquivo)
                      .arg(limite)
                      .arg(registros)
                      .arg(completa ? 1 : 0)
                      .arg(prog.arquivos.back().concluido);
    };
    {
        QFile antigo(caminho("Grande.xml"));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
    }
    w.setLimiteRegistros(3);
    const DescritorArquivo d{"Grande.xml", "Grande_Schema",
                             {secao(kEmpenho, kDoPeriodo), secao(kEmpenho, kDoPeriodo), secao(kEmpenho, kDoPeriodo)}};
    w.gravarArquivo(d, ctx);
    EXPECT_EQ(avisos, QStringList{"Grande.xml 3 6 1 0"});
    EXPECT_EQ(ler(caminho("Grande.xml")), "antigo");
    EXPECT_TRUE(prog.arquivos.back().concluido);
    EXPECT_FALSE(w.arquivoAberto());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Grande.xml"});

    // Exactly at the limit nothing is wrong.
    avisos.clear();
    w.setLimiteRegistros(4);
    w.gravarArquivo({"Justo.xml", "Justo_Schema", {secao(kEmpenho, kDoPeriodo), secao(kEmpenho, kDoPeriodo)}}, ctx);
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(registros(ler(caminho("Justo.xml"))).size(), 4);

    // The limit comes in row order before a row that cannot be read further on, even when
    // that row is already fetched while the earlier ones are being written; the count stops
    // at the last row read.
    avisos.clear();
    w.setLimiteRegistros(300);
    const Registro numero{"N", {campoSeq(), campo("I", "N", 4, "I")}};
    const QString ilegivelAdiante = QStringLiteral(
        "WITH RECURSIVE S AS (SELECT 1 I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM S WHERE I < 900) "
        "SELECT I, 9223372036854775807 * IIF(I = 800, 2, 0) X FROM S ORDER BY I");
    w.gravarArquivo({"Adiante.xml", "Adiante_Schema", {secao(numero, ilegivelAdiante)}}, ctx);
    EXPECT_EQ(avisos, QStringList{"Adiante.xml 300 799 0 0"});
    EXPECT_FALSE(QFile::exists(caminho("Adiante.xml")));
}

// Inside a long query the window's events run every few hundred rows, so a cancel acts
// there and drops the unfinished file.
TEST_F(Descritores, CancelarDentroDeUmArquivoGrande) {
    const Registro numero{"N", {campoSeq(), campo("I", "N", 4, "I")}};
    const QString mil = QStringLiteral(
        "WITH RECURSIVE S AS (SELECT 1 I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM S WHERE I < 1000) SELECT I FROM S");
    w.setIntervaloProgresso(std::chrono::milliseconds(0));  // every look at the clock shows
    prog.aoProcessar = [&] {
        if (prog.eventos == 3) {
            EXPECT_EQ(prog.registroAtual, "Registros Gravados: 512");
            EXPECT_EQ(prog.posicaoParcial, 3 + 512 * 4);  // four lines a record after three
            w.cancelar();
        }
    };
    EXPECT_THROW(w.gravarArquivo({"Longo.xml", "Longo_Schema", {secao(numero, mil)}}, ctx), GeracaoCancelada);
    EXPECT_EQ(prog.eventos, 3);  // the file's start, then after 256 and 512 rows
    EXPECT_FALSE(w.arquivoAberto());
    EXPECT_FALSE(QFile::exists(caminho("Longo.xml")));
    EXPECT_FALSE(prog.arquivos.back().concluido);
}

// Every kind of source goes through the same check: a column, an amount written on the
// fast path, a calculated year and a court-table code beyond the range of codes. The
// element is written empty, the record keeps its number and the file counts the errors.
TEST_F(Descritores, ValoresForaDoFormatoFicamVaziosEContamErro) {
    std::vector<ValorForaDoFormato> erros;
    w.aoValorForaDoFormato = [&](const ValorForaDoFormato& f) { erros.push_back(f); };
    const Registro r{"R",
                     {campoSeq(), campo("Ano", "N", 4, "ANO"), campo("Valor", "V", 17, "VALOR"),
                      campoCalculado("Fim", "N", 4, [](const Linha& l) { return l.texto("FIM"); }),
                      campoTabela("Veiculo", "T", 50, 1, "VEIC")}};
    const QString consulta = QStringLiteral(
        "SELECT 7 NUMLIC, 2022 ANO, CAST(1234.5 AS NUMERIC(18,2)) VALOR, CAST('2023' AS VARCHAR(12)) FIM, "
        "CAST('1' AS VARCHAR(12)) VEIC FROM RDB$DATABASE "
        "UNION ALL SELECT 8, 99999, CAST(100000000000000 AS NUMERIC(18,2)), '176002022', '99999999999' "
        "FROM RDB$DATABASE");
    w.gravarArquivo({"Fora.xml", "Fora_Schema", {secao(r, consulta)}}, ctx);

    ASSERT_EQ(erros.size(), 4u);
    const QStringList campos{"Ano", "Valor", "Fim", "Veiculo"};
    for (std::size_t i = 0; i < erros.size(); ++i) {
        EXPECT_EQ(erros[i].campo, campos[int(i)]);
        EXPECT_EQ(erros[i].arquivo, "Fora.xml");
        EXPECT_EQ(erros[i].registro, "R");
        EXPECT_EQ(erros[i].idNumRegistro, 2);
        EXPECT_EQ(erros[i].chave, "Licitação 8");
    }
    EXPECT_EQ(erros[0].valor, "99999");
    EXPECT_EQ(erros[0].linha, 13);  // declaration, root, schema, the first record's 7 lines, "<R>", seq, then Ano
    EXPECT_EQ(erros[1].valor, "100000000000000");
    EXPECT_EQ(erros[3].motivo, "não é um código da tabela 1 do TCE-ES");

    const QByteArray xml = ler(caminho("Fora.xml"));
    EXPECT_TRUE(xml.contains("      <Ano>2022</Ano>\r\n      <Valor>1234.50</Valor>\r\n      <Fim>2023</Fim>\r\n"));
    EXPECT_TRUE(xml.contains("      <IdNumRegistro>00002</IdNumRegistro>\r\n      <Ano></Ano>\r\n      <Valor></Valor>\r\n"
                             "      <Fim></Fim>\r\n      <Veiculo></Veiculo>\r\n"));
    // Without a listener the file still counts its errors.
    w.aoValorForaDoFormato = nullptr;
    w.gravarArquivo({"Fora.xml", "Fora_Schema", {secao(r, consulta)}}, ctx);
    EXPECT_EQ(prog.arquivos.back().estado, EstadoArquivo::DadosIncorretos);
    EXPECT_EQ(prog.arquivos.back().status, "4 ERROS!");
}

// A date that comes as text (a union of DATE and TIMESTAMP columns) is written as its date;
// a text that holds no date, a number with decimals in a text element (a term in days) and a
// calculation that cannot take its source value are the row's errors, written empty.
TEST_F(Descritores, DatasEmTextoENumerosQueNaoSaoInteiros) {
    std::vector<ValorForaDoFormato> erros;
    w.aoValorForaDoFormato = [&](const ValorForaDoFormato& f) { erros.push_back(f); };
    const Registro r{"R",
                     {campoSeq(), campo("Data", "D", 10, "DATA"), campo("Prazo", "T", 4, "DIAS"),
                      campoCalculado("Ano", "N", 4, [](const Linha& l) -> QString {
                          if (l.texto("PRAZO") != "10") throw ValorInvalido(l.texto("PRAZO"), "não dá dias inteiros");
                          return "2022";
                      })}};
    const QString consulta = QStringLiteral(
        "SELECT 7 NUMLIC, CAST('2022-03-20 10:30:00.0000' AS VARCHAR(30)) DATA, CAST(274 AS NUMERIC(18,9)) DIAS, "
        "CAST(10 AS NUMERIC(15,1)) PRAZO FROM RDB$DATABASE "
        "UNION ALL SELECT 8, '2022-02-30 00:00:00.0000', CAST(273.5 AS NUMERIC(18,9)), 10.5 FROM RDB$DATABASE");
    w.gravarArquivo({"Datas.xml", "Datas_Schema", {secao(r, consulta)}}, ctx);

    const QByteArray xml = ler(caminho("Datas.xml"));
    EXPECT_TRUE(xml.contains("      <Data>2022-03-20</Data>\r\n      <Prazo>274</Prazo>\r\n      <Ano>2022</Ano>\r\n"))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains("      <IdNumRegistro>00002</IdNumRegistro>\r\n      <Data></Data>\r\n"
                             "      <Prazo></Prazo>\r\n      <Ano></Ano>\r\n"))
        << xml.toStdString();
    ASSERT_EQ(erros.size(), 3u);
    EXPECT_EQ(erros[0].campo, "Data");
    EXPECT_EQ(erros[0].valor, "2022-02-30 00:00:00.0000");
    EXPECT_EQ(erros[0].motivo, "não é uma data válida");
    EXPECT_EQ(erros[1].campo, "Prazo");
    EXPECT_EQ(erros[1].valor, "273,5");
    EXPECT_EQ(erros[1].motivo, "não é um número inteiro");
    EXPECT_EQ(erros[2].campo, "Ano");
    EXPECT_EQ(erros[2].valor, "10,5");
    EXPECT_EQ(erros[2].motivo, "não dá dias inteiros");
    for (const ValorForaDoFormato& f : erros) EXPECT_EQ(f.chave, "Licitação 8");
}

// A row the engine cannot deliver (a value that overflows in the query) ends the file with
// a message that names the file, the record and the last row read; the engine's text
// follows as the detail and its codes stay. The earlier file of that name is kept.
TEST_F(Descritores, LinhaIlegivelNomeiaArquivoERegistro) {
    struct Caso {
        int falha;  // the row whose value overflows
        const char* onde;
    };
    // Rows are written a few hundred at a time while the next ones are read: a failure far
    // into the statement, and one just after such a batch, still name the last row read.
    const Caso casos[] = {
        {3, "Erro ao ler os dados do arquivo \"Ler.xml\", registro \"N\", na linha seguinte a Item 2, Lote L2 "
            "(IdNumRegistro 00002).\r\rDetalhe: "},
        {1, "Erro ao ler os dados do arquivo \"Ler.xml\", registro \"N\", na primeira linha da consulta.\r\rDetalhe: "},
        {900, "Erro ao ler os dados do arquivo \"Ler.xml\", registro \"N\", na linha seguinte a Item 899, Lote L899 "
               "(IdNumRegistro 00899).\r\rDetalhe: "},
        {257, "Erro ao ler os dados do arquivo \"Ler.xml\", registro \"N\", na linha seguinte a Item 256, Lote L256 "
              "(IdNumRegistro 00256).\r\rDetalhe: "},
    };
    {
        QFile antigo(caminho("Ler.xml"));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
    }
    const Registro numero{"N", {campoSeq(), campo("I", "N", 4, "I")}};
    for (const Caso& c : casos) {
        const QString consulta =
            QStringLiteral("WITH RECURSIVE S AS (SELECT 1 I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM S WHERE I < %2) "
                           "SELECT I, 'L' || I LOTE, 9223372036854775807 * IIF(I = %1, 2, 0) X FROM S ORDER BY I")
                .arg(c.falha)
                .arg(c.falha + 3);
        const DescritorArquivo d{"Ler.xml", "Ler_Schema",
                                 {secao(numero, consulta).comChave({{"I", "Item"}, {"LOTE", "Lote"}})}};
        try {
            w.gravarArquivo(d, ctx);
            ADD_FAILURE() << "a falha não foi informada";
        } catch (const db::DbError& e) {
            const std::string texto = e.what();
            EXPECT_EQ(texto.rfind(c.onde, 0), 0u) << texto;
            EXPECT_NE(texto.find("overflow"), std::string::npos) << texto;
            EXPECT_FALSE(e.codes().empty());
        }
        EXPECT_FALSE(w.arquivoAberto());
        EXPECT_EQ(ler(caminho("Ler.xml")), "antigo");
    }
}

// Between two intervals nothing is shown; the file's end always shows its full count.
TEST_F(Descritores, ProgressoEntreIntervalosEContagemFinal) {
    const Registro numero{"N", {campoSeq(), campo("I", "N", 4, "I")}};
    const QString mil = QStringLiteral(
        "WITH RECURSIVE S AS (SELECT 1 I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM S WHERE I < 1000) SELECT I FROM S");
    w.setIntervaloProgresso(std::chrono::hours(1));
    w.gravarArquivo({"Longo.xml", "Longo_Schema", {secao(numero, mil)}}, ctx);
    EXPECT_EQ(prog.eventos, 1);  // the file's start only
    const int linhas = 5 + 1000 * 4;
    EXPECT_EQ(prog.arquivos.back().linhas, QString::number(linhas));
    EXPECT_EQ(prog.totalParcial, linhas);
    EXPECT_EQ(prog.posicaoParcial, linhas);
    EXPECT_EQ(prog.registroAtual, "Registros Gravados: 1000");
}

TEST(OrdemExecucao, MensaisNaOrdemEContratacaoAindaSemArquivos) {
    QStringList nomes;
    for (const DescritorArquivo* d : ordemExecucao(TipoExecucao::Mensais)) nomes << d->arquivo;
    EXPECT_EQ(nomes, (QStringList{"CredorFornecedorIdentificacaoEspecial.xml", "InscricaoGenerica.xml", "Licitacao.xml",
                                  "LicitacaoItemLote.xml"}));
    EXPECT_TRUE(disponivel(TipoExecucao::Mensais));
    EXPECT_TRUE(disponivel(TipoExecucao::Orcamento));
    EXPECT_TRUE(disponivel(TipoExecucao::Balanco));
    EXPECT_EQ(disponivel(TipoExecucao::Contratacao), !arquivosContratacao().empty());
    for (TipoExecucao t : {TipoExecucao::Orcamento, TipoExecucao::Mensais, TipoExecucao::Contratacao, TipoExecucao::Balanco})
        EXPECT_EQ(tipoExecucao(textoTipoExecucao(t)), t);
    EXPECT_EQ(tipoExecucao(QStringLiteral("CONTRATAÇÕES")), std::nullopt);
}

// No period value is ever put into a query's text: every described query takes the period
// as parameters, bound as the runs bind it (whole days, so the reader of each day's place
// refuses none), and prepares on a real database.
TEST(OrdemExecucao, ConsultasUsamParametrosDoPeriodo) {
    testdb::TempDatabase db(testdb::Kind::Company);
    db::Connection c(db.params());
    c.connect();
    const db::TiposColunas tipos = db::TiposColunas::doBanco(c);
    for (TipoExecucao t : {TipoExecucao::Mensais, TipoExecucao::Contratacao})
        for (const DescritorArquivo* d : ordemExecucao(t))
            for (const Secao& s : d->secoes) {
                if (s.tipo == Secao::Tipo::Reservada) continue;
                EXPECT_FALSE(s.consulta.contains(QLatin1Char('\''))  && s.consulta.contains(QStringLiteral(".2022")))
                    << d->arquivo.toStdString();
                db::Query q(c, db::pecasSql(s.consulta.toStdString(), &tipos));
                if (q.params().has("INI")) q.definirDia("INI", QDate(2022, 3, 1));
                if (q.params().has("FIM")) q.definirDia("FIM", QDate(2022, 3, 31));
                EXPECT_NO_THROW(q.open()) << d->arquivo.toStdString() << " " << s.registro.elemento.toStdString();
            }
}

// A monthly file past the limit: the run logs the error naming the file, marks its row,
// keeps the earlier file of that name and the earlier archive, says in a message which file
// passed the limit with how many records, that nothing was packed, that the archive in the
// folder is an earlier run's and what to do, and claims no success.
TEST(DriverLimite, ArquivoAlemDoLimiteEhErroDaGeracao) {
    testdb::TempDatabase db(testdb::Kind::Company);
    db::Connection c(db.params());
    c.connect();
    c.execute("INSERT INTO CADCLI (CGC, MEXER) VALUES ('1', '2022')");
    for (int i = 1; i <= 3; ++i) {
        c.execute(QStringLiteral("INSERT INTO DESFOR (CODIF, CODTIP, NOME) VALUES (%1, '02', 'F%1')").arg(i).toStdString());
        c.execute(QStringLiteral("INSERT INTO DESPES (PKEMP, DATAE, CODIF) VALUES (%1, '10.03.2022', %1)").arg(i).toStdString());
    }
    QTemporaryDir dir;
    const QString pasta = dir.path() + "/";
    for (const char* anterior : {"CredorFornecedorIdentificacaoEspecial.xml", "ORVIK_MENSAIS_1_03.zip"}) {
        QFile f(pasta + anterior);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    ProgressoTeste prog;
    AvisosTeste avisos;
    TDmArqs_2022 g({&c, &prog, &avisos});
    g.escritor().setLimiteRegistros(2);
    EXPECT_FALSE(g.Gera_arquivos("MENSAIS", "1", pasta, QStringLiteral("03 - MARÇO"), true));
    EXPECT_EQ(avisos.eventos,
              QStringList{"avisar: O arquivo \"CredorFornecedorIdentificacaoEspecial.xml\" tem 3 registros e passou do "
                          "limite de 2 registros do TCE-ES: não foi gravado. O arquivo "
                          "\"CredorFornecedorIdentificacaoEspecial.xml\" que está na pasta é de uma geração anterior."
                          "\r\rNenhum arquivo foi compactado. O arquivo compactado \"ORVIK_MENSAIS_1_03.zip\" que está "
                          "na pasta é de uma geração anterior e não tem os arquivos desta."
                          "\r\rO arquivo não pode ser enviado ao TCE-ES. Entre em contato com o suporte."});
    EXPECT_EQ(g.GetQuantidadeErros(), 1);
    db::DataSet& log = *g.GetDataSourceLog();
    ASSERT_EQ(log.recordCount(), 1);
    log.first();
    EXPECT_EQ(log.text("erro"), "G.0001");
    EXPECT_EQ(log.text("Arquivo"), "CredorFornecedorIdentificacaoE");  // the field keeps 30 characters
    EXPECT_NE(log.text("problema").find("\"CredorFornecedorIdentificacaoEspecial.xml\" passou de 2 registros (tem 3)"),
              std::string::npos)
        << log.text("problema");
    ASSERT_EQ(prog.arquivos.size(), 4u);
    EXPECT_EQ(prog.arquivos[0].status, QStringLiteral("NÃO GERADO (LIMITE)"));
    EXPECT_TRUE(prog.arquivos[0].naoGravado);
    EXPECT_EQ(prog.arquivos[0].estado, EstadoArquivo::DadosIncorretos);
    EXPECT_EQ(prog.arquivos[1].estado, EstadoArquivo::NenhumaInformacao);  // no records of its own
    for (const char* anterior : {"CredorFornecedorIdentificacaoEspecial.xml", "ORVIK_MENSAIS_1_03.zip"}) {
        QFile f(pasta + anterior);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "anterior") << anterior;
    }
    QStringList restantes = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    restantes.sort();
    EXPECT_EQ(restantes, (QStringList{"CredorFornecedorIdentificacaoEspecial.xml", "InscricaoGenerica.xml",
                                      "Licitacao.xml", "LicitacaoItemLote.xml", "ORVIK_MENSAIS_1_03.zip"}));
}

}  // namespace
