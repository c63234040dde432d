/*
 * Runs the 2022 monthly generation for one month on throwaway Firebird databases and checks what
 * it leaves behind: the four XML files, the progress entries, the messages and the error log. A
 * test connects first, then loads rows with preencher or relies on a demonstration database, may
 * spoil single values by SQL, and only then calls Gera_arquivos with the fixture's temporary
 * folder as output. The good March run is compared byte for byte with stored model files, while
 * the spoiled runs show which faults become log entries and which stop the run. The log is read
 * through the generator, so the generator must still be alive at that point.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "apoio_teste.h"
#include "db/error.h"
#include "db/query.h"
#include "dbfixture.h"
#include "export/dmarqs2022.h"

using namespace cidades;

namespace {

// A small municipality: one company row, two managing units, suppliers of every kind of
// address gap, four procurements around March 2022.
void preencher(db::Connection& c) {
    // The counts expected further down come from these rows. Procurement 10 has four prices, three
    // with SUBEM 1 and one with SUBEM 0, and procurement 11 has one with SUBEM 1, so
    // LicitacaoItemLote.xml gets 3 + 1 = 4 records. Changing a row here also changes the bytes
    // compared with the model files.
    const char* linhas[] = {
        "INSERT INTO CADCLI (CGC, MEXER, EST, CID, CEP) VALUES ('27.165.745/0001-67', '2022', 'ES', "
        "'Conceição do Castelo', '29370-000')",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, COD_TCE, TIPO) VALUES (1, 'PREFEITURA', '057E0200001', 2)",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, COD_TCE, TIPO) VALUES (2, 'CÂMARA', '057L0100001', 1)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO) VALUES (1, 1, 'N', '02', '03')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO) VALUES (2, 1, 'N', '02', '02')",
        "INSERT INTO EXTRA (EXTRA, EMPRESA, CODIF) VALUES (1, 1, 5)",

        // Street NULL, district '', postal code with a hyphen.
        "INSERT INTO DESFOR (CODIF, CODTIP, AUDESP_NUMERO, NOME, ENDER, NUMERO, COMPL, CEP, BAIRRO, CEPCI, UF, TELEF) "
        "VALUES (1, '02', '12345678000195', 'Comércio & Filhos <Ltda>', NULL, NULL, NULL, '29300-100', '', "
        "'Castelo', 'ES', '(28) 3542-1000')",
        // No AUDESP_NUMERO; postal code, city, state and telephone taken from the company row or fixed.
        "INSERT INTO DESFOR (CODIF, CODTIP, AUDESP_NUMERO, NOME, ENDER, NUMERO, COMPL, CEP, BAIRRO, CEPCI, UF, TELEF) "
        "VALUES (2, '01', NULL, 'Maria José da Silva', 'Rua das Flores', '12', 'Apto 3', '', 'São José', NULL, '', '')",
        "INSERT INTO DESFOR (CODIF, CODTIP, NOME) VALUES (3, '04', 'Associação de Moradores do Centro')",
        "INSERT INTO DESFOR (CODIF, CODTIP, NOME) VALUES (4, NULL, 'Sem tipo')",
        "INSERT INTO DESFOR (CODIF, CODTIP, AUDESP_NUMERO, NOME, CEP) VALUES (5, '03', 'EX998877', "
        "'Foreign Supplies Inc.', NULL)",
        "INSERT INTO DESFOR (CODIF, CODTIP, NOME) VALUES (6, '02', 'Fornecedor de Abril')",
        "INSERT INTO DESFOR (CODIF, CODTIP, AUDESP_NUMERO, NOME) VALUES (7, '02', '98765432000110', "
        "'Distribuidora Serrana Ltda')",

        "INSERT INTO DESPES (PKEMP, DATAE, CODIF) VALUES (1, '10.03.2022', 1)",
        "INSERT INTO DESPES (PKEMP, DATAE, CODIF) VALUES (2, '15.03.2022', 1)",
        "INSERT INTO DESPES (PKEMP, DATAE, CODIF) VALUES (3, '01.03.2022', 3)",
        "INSERT INTO DESPES (PKEMP, DATAE, CODIF) VALUES (4, '20.03.2022', 4)",
        "INSERT INTO DESPES (PKEMP, DATAE, CODIF) VALUES (5, '01.04.2022', 6)",
        "INSERT INTO CONTRATOS (CODIGO, CODIF, VIGENI) VALUES ('0001/2022', 1, '01.03.2022')",
        "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, CODIF) VALUES (1, 1, '31.03.2022', 2)",
        "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, CODIF) VALUES (2, 1, '15.03.2022', NULL)",

        // Modality 11, three winning prices (and a losing one).
        "INSERT INTO CADLIC (NUMLIC, EMPRESA, ANO, PROCESSO, PROCESSO_ANO, CODMOD, CHAMADAPUB, CARONA, DISCR, DISCR7, "
        "OBRA, ALIENACAO_BENS, DATAE, DTENV, DTREAL, DTHOM) VALUES (10, 1, 2022, '0123/2022', 2022, 11, 'N', 'N', "
        "'Aquisição de gêneros alimentícios', 'MENOR PRECO POR ITEM', 'N', 'N', '01.02.2022', '15.02.2022', "
        "'16.02.2022 09:00', '10.03.2022 16:40')",
        "INSERT INTO CADPRO_FINAL (NUMLIC, ITEMP, CODIF, VATOF, VAUNF, SUBEM) VALUES (10, 1, 7, 100, 8, 1)",
        "INSERT INTO CADPRO_FINAL (NUMLIC, ITEMP, CODIF, VATOF, VAUNF, SUBEM) VALUES (10, 2, 2, 250, 12.5, 1)",
        "INSERT INTO CADPRO_FINAL (NUMLIC, ITEMP, CODIF, VATOF, VAUNF, SUBEM) VALUES (10, 3, 7, 1234.56, 1.2345, 1)",
        "INSERT INTO CADPRO_FINAL (NUMLIC, ITEMP, CODIF, VATOF, VAUNF, SUBEM) VALUES (10, 1, 1, 120, 9.6, 0)",
        // Public call homologated on the month's last day in the afternoon, with a lot and a zero unit price.
        "INSERT INTO CADLIC (NUMLIC, EMPRESA, ANO, PROCESSO, PROCESSO_ANO, CODMOD, CHAMADAPUB, CARONA, DISCR, DISCR7, "
        "OBRA, REGISTROPRECO, DATAE, DTHOM, DTPUB) VALUES (11, 1, 2022, '0200/2022', 2021, 11, 'S', 'N', "
        "'Credenciamento de\r\nprestadores', 'TECNICA E PRECO', 'S', 'S', '05.01.2022', '31.03.2022 15:00', "
        "'05.04.2022 08:30')",
        "INSERT INTO CADLOTELIC (NUMLIC, LOTELIC) VALUES (11, 'LOTE00001')",
        "INSERT INTO CADPRO_FINAL (NUMLIC, ITEMP, CODIF, VATOF, VAUNF, SUBEM) VALUES (11, 1, 1, 0, 0, 1)",
        // Adhesion of a unit without budget allocations, global criterion with an accent.
        "INSERT INTO CADLIC (NUMLIC, EMPRESA, ANO, PROCESSO, PROCESSO_ANO, CODMOD, CHAMADAPUB, CARONA, DISCR, DISCR7, "
        "FLG_TABELA_REF, ESPECIETCE, DTHOM) VALUES (13, 2, 2022, '0007/2022', 2022, 3, NULL, 'S', 'Adesão à ata', "
        "'Menor preço GLOBAL', 'N', '02', '01.03.2022 10:00')",
        // Homologated at the first instant of April, published in March: in no March file.
        "INSERT INTO CADLIC (NUMLIC, EMPRESA, ANO, PROCESSO, PROCESSO_ANO, CODMOD, DISCR, DTHOM, DTPUB) VALUES "
        "(12, 1, 2022, '0300/2022', 2022, 2, 'Abril', '01.04.2022 00:00', '15.03.2022 11:00')",
        "INSERT INTO CADPRO_FINAL (NUMLIC, ITEMP, CODIF, VATOF, VAUNF, SUBEM) VALUES (12, 1, 7, 50, 5, 1)",
    };
    // Runs the statements one by one in list order, so the caller must have connected c already.
    for (const char* s : linhas) c.execute(s);
}

// GoogleTest builds a new fixture for each test, so the folder and both recorders start empty, and
// QTemporaryDir deletes the folder with its files when the test ends.
struct Mensais : ::testing::Test {
    QTemporaryDir dir;
    ProgressoTeste prog;
    // Keeps the generator's messages instead of showing them: mensagens() gives the bare texts,
    // and eventos gives them with the kind of call in front, as in "avisar: ...".
    AvisosTeste avisos;
    // Adds the separator itself, while Gera_arquivos is given the folder with its "/" already at
    // the end.
    QString caminho(const QString& nome) const { return dir.path() + "/" + nome; }
};

// The order is that of the generation. Tests pair prog.arquivos[i] with kArquivos[i] and pick
// files by index, so 2 must remain Licitacao.xml and 3 LicitacaoItemLote.xml, the last one
// written.
const char* const kArquivos[] = {"CredorFornecedorIdentificacaoEspecial.xml", "InscricaoGenerica.xml",
                                 "Licitacao.xml", "LicitacaoItemLote.xml"};

// The reference run: known rows, no archive asked for, and every byte of the four files compared
// with the stored models.
TEST_F(Mensais, QuatroArquivosIguaisAosModelos) {
    testdb::TempDatabase db(testdb::Kind::Company);
    // Declared after the temporary database so that it is destroyed before it; the connection is
    // gone when the database is removed.
    db::Connection c(db.params());
    c.connect();
    preencher(c);

    // The generator receives plain pointers to the connection and the recorders. They are declared
    // earlier and so outlive it.
    TDmArqs_2022 g({&c, &prog, &avisos});
    // The last argument asks for the archive. With false the run must still return true, and the
    // folder must hold no zip.
    EXPECT_TRUE(g.Gera_arquivos("MENSAIS", "1", dir.path() + "/", QStringLiteral("03 - MARÇO"), false));
    // The month text is turned into the limits of the period, written day first: "03 - MARÇO"
    // gives 01.03.2022 to 31.03.2022.
    EXPECT_EQ(g.sdtIni(), "01.03.2022");
    EXPECT_EQ(g.sdtFim(), "31.03.2022");
    EXPECT_EQ(avisos.mensagens(), QStringList{"Arquivos gerados com Sucesso!!!"});
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.zip"}).isEmpty());

    // Stops the test here if the number of entries differs, because the loop below indexes up to
    // 3.
    ASSERT_EQ(prog.arquivos.size(), 4u);
    // Only the presence of the variable counts, so even an empty value switches on the rewriting
    // of the models. In that mode the comparison below reads back what was just written, so the
    // change in the model files themselves has to be looked at before they are kept.
    const bool regravar = qEnvironmentVariableIsSet("ORVIK_REGRAVAR_MODELOS");
    for (int i = 0; i < 4; ++i) {
        const QString nome = kArquivos[i];
        EXPECT_EQ(prog.arquivos[i].nome, nome);
        EXPECT_EQ(prog.arquivos[i].estado, EstadoArquivo::ComSucesso);
        const QString modelo = QStringLiteral(ORVIK_TEST_DATA "/mensais/") + nome;
        const QByteArray gerado = ler(caminho(nome));
        if (regravar) {
            // Lives only inside this block, so it is closed and flushed before the model is read
            // again for the comparison.
            QFile f(modelo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(gerado);
        }
        EXPECT_EQ(gerado, ler(modelo)) << nome.toStdString();
        // The progress entry holds the line count as text. As each line ends in CR LF, counting
        // those pairs gives the same number.
        EXPECT_EQ(prog.arquivos[i].linhas, QString::number(gerado.count("\r\n")));
    }
}

// A month without records still gives complete files with an empty schema element. Only the
// company row is inserted.
TEST_F(Mensais, MesSemMovimentoGravaCincoLinhasPorArquivo) {
    testdb::TempDatabase db(testdb::Kind::Company);
    db::Connection c(db.params());
    c.connect();
    c.execute("INSERT INTO CADCLI (CGC, MEXER) VALUES ('1', '2022')");

    TDmArqs_2022 g({&c, &prog, &avisos});
    g.Gera_arquivos("MENSAIS", "1", dir.path() + "/", QStringLiteral("07 - JULHO"), false);
    EXPECT_EQ(g.sdtFim(), "31.07.2022");
    // Pins the layout as well as the content: CR LF after every line including the last, two
    // spaces of indent, and the empty element written as an opening and a closing tag on separate
    // lines. That makes the five lines checked below.
    EXPECT_EQ(ler(caminho("Licitacao.xml")),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PrestacaoContasMensal>\r\n"
                         "  <Licitacao_Schema>\r\n  </Licitacao_Schema>\r\n</PrestacaoContasMensal>\r\n"));
    for (const auto& a : prog.arquivos) EXPECT_EQ(a.linhas, "5") << a.nome.toStdString();
}

// A second company row or a zero unit price touches single rows: the run goes on.
TEST_F(Mensais, LinhasDefeituosasNaoInterrompemAGeracao) {
    testdb::TempDatabase db(testdb::Kind::Company);
    db::Connection c(db.params());
    c.connect();
    preencher(c);
    // Gives a second company row with the same MEXER as the first but another city, state and
    // postal code, so a lookup by that value alone finds two rows.
    c.execute("INSERT INTO CADCLI (CGC, MEXER, EST, CID, CEP) VALUES ('2', '2022', 'MG', 'Outra', '30000-000')");

    TDmArqs_2022 g({&c, &prog, &avisos});
    EXPECT_TRUE(g.Gera_arquivos("MENSAIS", "1", dir.path() + "/", QStringLiteral("03 - MARÇO"), false));
    const QByteArray credores = ler(caminho(kArquivos[0]));
    // The postal code of the first company row, '29370-000', still reaches the file, without its
    // hyphen.
    EXPECT_TRUE(credores.contains("<CEP>29370000</CEP>"));
    // Three is also proof against doubling: if each supplier were paired with both company rows,
    // the count would be even.
    EXPECT_EQ(credores.count("<CredorFornecedorIdentificacaoEspecial>"), 3);
}

// The demonstration database brings its own rows, so preencher is not called here.
TEST_F(Mensais, DemonstracaoDeMarcoTemRegistrosNosQuatroArquivos) {
    testdb::TempDatabase db(testdb::Kind::CompanyDemo);
    db::Connection c(db.params());
    c.connect();

    TDmArqs_2022 g({&c, &prog, &avisos});
    EXPECT_TRUE(g.Gera_arquivos("MENSAIS", "1", dir.path() + "/", QStringLiteral("03 - MARÇO"), false));
    // Pairs each file with the opening tag of its record. The closing ">" matters: "<Licitacao>"
    // matches neither "<Licitacao_Schema>" nor "<LicitacaoItemLote>".
    const struct {
        const char* arquivo;
        const char* registro;
    } casos[] = {{kArquivos[0], "<CredorFornecedorIdentificacaoEspecial>"},
                 {kArquivos[1], "<InscricaoGenerica>"},
                 {kArquivos[2], "<Licitacao>"},
                 {kArquivos[3], "<LicitacaoItemLote>"}};
    for (const auto& k : casos) EXPECT_GT(ler(caminho(k.arquivo)).count(k.registro), 0) << k.arquivo;
    // The exact counts, 5 here and 9 below, belong to the demonstration data and must follow it
    // when its March procurements or winning items change.
    EXPECT_EQ(ler(caminho(kArquivos[2])).count("<Licitacao>"), 5);
    EXPECT_EQ(ler(caminho(kArquivos[3])).count("<LicitacaoItemLote>"), 9);
}

// Years that do not fit their four digits: each value is an error entry naming the file,
// the record and the procurement; the element stays empty (never "2147", never the year
// without its sign), the files are marked, and the run neither claims success nor packs, and
// says that it did not.
TEST_F(Mensais, AnoForaDoFormatoEhErroENaoNumeroCortado) {
    testdb::TempDatabase db(testdb::Kind::Company);
    db::Connection c(db.params());
    c.connect();
    preencher(c);
    // The largest signed 32-bit value, ten digits for a field of four. Procurement 10 has one
    // record in Licitacao.xml and three in LicitacaoItemLote.xml, so this one value gives 1 + 3 =
    // 4 errors. The negative year of procurement 11, with a single winning item, gives 1 + 1 = 2
    // more.
    c.execute("UPDATE CADLIC SET ANO = 2147483647 WHERE NUMLIC = 10");
    c.execute("UPDATE CADLIC SET PROCESSO_ANO = -2021 WHERE NUMLIC = 11");

    TDmArqs_2022 g({&c, &prog, &avisos});
    // The archive is asked for here, so the missing zip further down comes from the refusal and
    // not from the argument.
    EXPECT_FALSE(g.Gera_arquivos("MENSAIS", "1", dir.path() + "/", QStringLiteral("03 - MARÇO"), true));
    // The end says that no archive was made, why and what to do.
    EXPECT_EQ(avisos.eventos,
              QStringList{"avisar: Nenhum arquivo foi compactado: a geração encontrou 6 erros, e um arquivo com erros "
                          "não pode ser enviado ao TCE-ES.\r\rVeja a solução de cada erro na aba \"Log de Erros\", "
                          "corrija os dados e gere os arquivos novamente."});
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.zip"}).isEmpty());
    // Licitacao.xml: one year of each procurement; LicitacaoItemLote.xml: one per winning item.
    EXPECT_EQ(g.GetQuantidadeErros(), 6);

    // The log is held by reference from the generator's own data set, and the loop below moves
    // that set's cursor.
    db::DataSet& log = *g.GetDataSourceLog();
    QStringList problemas;
    for (log.first(); !log.eof(); log.next()) {
        EXPECT_EQ(log.text("erro"), "G.0002");
        EXPECT_EQ(log.text("tipo"), "E");
        problemas << QString::fromStdString(log.text("problema"));
    }
    ASSERT_EQ(problemas.size(), 6);
    EXPECT_TRUE(problemas.contains(
        QStringLiteral("Arquivo \"Licitacao.xml\", registro \"Licitacao\" de IdNumRegistro 00001 (Licitação 10), campo "
                       "\"AnoLicitacao\" (N 4): o valor \"2147483647\" tem mais dígitos do que os 4 do campo. O campo foi "
                       "gravado vazio.")))
        << problemas.join("\n").toStdString();
    // Once in each of the two procurement files, both times for procurement 11.
    EXPECT_EQ(problemas.filter("\"-2021\" é negativo").size(), 2);
    // Three winning items of procurement 10 and one of procurement 11.
    EXPECT_EQ(problemas.filter("\"LicitacaoItemLote.xml\", registro \"LicitacaoItemLote\"").size(), 4);

    ASSERT_EQ(prog.arquivos.size(), 4u);
    // Errors mark the file they occur in: the supplier file, written in the same run, still ends
    // as a success.
    EXPECT_EQ(prog.arquivos[0].estado, EstadoArquivo::ComSucesso);
    EXPECT_EQ(prog.arquivos[2].status, "2 ERROS!");
    EXPECT_EQ(prog.arquivos[2].estado, EstadoArquivo::DadosIncorretos);
    EXPECT_EQ(prog.arquivos[3].status, "4 ERROS!");
    for (int i : {2, 3}) {
        const QByteArray xml = ler(caminho(kArquivos[i]));
        // The first four digits of 2147483647, which cutting the value to the field's width would
        // give.
        EXPECT_FALSE(xml.contains("<AnoLicitacao>2147</AnoLicitacao>"));
        // No other March procurement has 2021 as its process year, so finding it here would mean
        // that the sign had been lost.
        EXPECT_FALSE(xml.contains("<AnoProcesso>2021</AnoProcesso>"));
        EXPECT_GE(xml.count("<AnoLicitacao></AnoLicitacao>"), 1);
        EXPECT_GE(xml.count("<AnoProcesso></AnoProcesso>"), 1);
        // Reads the file to its end because hasError() speaks only of what has been parsed so far.
        // atEnd() also turns true on an error, so the loop ends with malformed XML too.
        QXmlStreamReader leitor(xml);
        while (!leitor.atEnd()) leitor.readNext();
        EXPECT_FALSE(leitor.hasError()) << kArquivos[i] << ": " << leitor.errorString().toStdString();
    }
    // The numbers of the records stay in sequence: no record was dropped.
    EXPECT_EQ(ler(caminho(kArquivos[3])).count("<IdNumRegistro>"), 4);
}

// Codes kept as NUMERIC: whole values give the model files (the supplier's code "2", never
// "2.00"); a modality code with a fraction is the record's error, never the modality a CASE
// gives by default.
TEST_F(Mensais, CodigosNumericComoInteirosOuFracoes) {
    testdb::TempDatabase db(testdb::Kind::Company);
    db::Connection c(db.params());
    c.connect();
    preencher(c);
    // The key's constraint goes first: an installation that keeps the code as NUMERIC declares it so.
    {
        // The constraint's name is looked up because it may be one that Firebird generated. TRIM
        // removes the padding of the system table's fixed-width names, which would otherwise end
        // up in the ALTER statement.
        db::Query q(c, "SELECT TRIM(RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS "
                       "WHERE RDB$RELATION_NAME = 'DESFOR' AND RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'");
        q.open();
        ASSERT_FALSE(q.eof());
        // Copied out before the query is closed; the ALTER runs only after that.
        const std::string chave = q.value(0).toString();
        q.close();
        c.execute("ALTER TABLE DESFOR DROP CONSTRAINT " + chave);
    }
    // Whole codes keep their value and gain two decimals, so 2 is now stored as 2.00.
    c.execute("ALTER TABLE DESFOR ALTER CODIF TYPE NUMERIC(15,2)");
    c.execute("ALTER TABLE CADLIC ALTER CODMOD TYPE NUMERIC(15,2)");
    {
        // The block ends this generator before the codes are changed and a second one runs. Both
        // runs share the folder, so Licitacao.xml read further down is the one from the second
        // run.
        TDmArqs_2022 g({&c, &prog, &avisos});
        EXPECT_TRUE(g.Gera_arquivos("MENSAIS", "1", dir.path() + "/", QStringLiteral("03 - MARÇO"), false));
        for (const char* nome : kArquivos)
            EXPECT_EQ(ler(caminho(nome)), ler(QStringLiteral(ORVIK_TEST_DATA "/mensais/") + nome)) << nome;
    }
    // Gives every procurement a fraction that fits the two decimals: 11.00 becomes 11.50 and 3.00
    // becomes 3.50.
    c.execute("UPDATE CADLIC SET CODMOD = CODMOD + 0.5");
    TDmArqs_2022 g({&c, &prog, &avisos});
    EXPECT_FALSE(g.Gera_arquivos("MENSAIS", "1", dir.path() + "/", QStringLiteral("03 - MARÇO"), false));
    const QByteArray xml = ler(caminho("Licitacao.xml"));
    const auto registros = xml.count("<Licitacao>");
    // Without this check, a file with no records would pass the next comparison as 0 equal to 0.
    EXPECT_GT(registros, 0);
    EXPECT_EQ(xml.count("<ModalidadeLicitacao></ModalidadeLicitacao>"), registros);
    QStringList problemas;
    db::DataSet& log = *g.GetDataSourceLog();
    for (log.first(); !log.eof(); log.next()) problemas << QString::fromStdString(log.text("problema"));
    // The second filter works on the result of the first, so both texts must stand in the same
    // entry, and there must be one such entry for each record.
    EXPECT_EQ(problemas.filter("campo \"ModalidadeLicitacao\" (N 2): o valor").filter("não é um número inteiro").size(),
              registros)
        << problemas.join("\n").toStdString();
}

// A quantity that overflows in the query stops the run with a message that names the file
// and the procurement read last; the engine's text is the detail. The earlier file of the
// month stays as it was and no success is shown.
TEST_F(Mensais, EstouroNaConsultaNomeiaArquivoELinha) {
    testdb::TempDatabase db(testdb::Kind::Company);
    db::Connection c(db.params());
    c.connect();
    preencher(c);
    // The total divided by the unit price would be about 10^20, while a signed 64-bit integer ends
    // near 9.2 × 10^18. Only item 3 of procurement 10 is changed; the other rows can still be
    // read.
    c.execute("UPDATE CADPRO_FINAL SET VATOF = 9999999999999999.99, VAUNF = 0.0001 WHERE NUMLIC = 10 AND ITEMP = 3");
    {
        // Plays the file left by an earlier month. The block closes it, so its content is on disk
        // before the run starts.
        QFile antigo(caminho(kArquivos[3]));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("fevereiro");
    }

    TDmArqs_2022 g({&c, &prog, &avisos});
    // A try block instead of EXPECT_THROW, because the message is examined piece by piece.
    // ADD_FAILURE does not leave the test, so the checks after the block run in either case.
    try {
        g.Gera_arquivos("MENSAIS", "1", dir.path() + "/", QStringLiteral("03 - MARÇO"), true);
        ADD_FAILURE() << "a falha não foi informada";
    } catch (const db::DbError& e) {
        const QString texto = QString::fromUtf8(e.what());
        EXPECT_TRUE(texto.startsWith(
            "Erro ao ler os dados do arquivo \"LicitacaoItemLote.xml\", registro \"LicitacaoItemLote\", "))
            << e.what();
        // Either wording is accepted: the test does not fix how many rows the engine hands over
        // before it raises the error.
        EXPECT_TRUE(texto.contains("na linha seguinte a Licitação ") || texto.contains("na primeira linha"))
            << e.what();
        // The detail is the engine's own text, so one word of it is looked for, in upper or lower
        // case.
        EXPECT_TRUE(texto.contains(".\r\rDetalhe: ") && texto.contains("overflow", Qt::CaseInsensitive)) << e.what();
    }
    EXPECT_TRUE(avisos.mensagens().isEmpty());
    // The old content is still whole, so the failed file was not emptied or partly overwritten.
    EXPECT_EQ(ler(caminho(kArquivos[3])), "fevereiro");
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.zip"}).isEmpty());
    // Licitacao.xml comes before the failing file and must be complete, down to the closing root
    // tag.
    EXPECT_TRUE(ler(caminho(kArquivos[2])).endsWith("</PrestacaoContasMensal>\r\n"));
}

}  // namespace
