// Dates kept in a column of another type than DATE: a text is read as the program reads a date
// text, wherever a statement uses it; a text that holds no date is its record's error, or, where
// the statement meets the period, a message naming the column; a type the program cannot read
// as a date is told in Portuguese as a column of an unexpected type.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "apoio_contratacao.h"
#include "data/appexception.h"
#include "db/datatexto.h"
#include "db/pecassql.h"
#include "export/dmarqs2022.h"
#include "export/formatacao.h"
#include "../apoio_teste.h"

using namespace cidades;
using namespace contratacao_teste;

namespace {

const QString kContratacao = QStringLiteral("CONTRATAÇÃO");
const QString kMarco = QStringLiteral("03 - MARÇO");

struct DatasTexto : ContratacaoTeste {
    DatasTexto() : ContratacaoTeste(Base::Fixture) {}
    ProgressoTeste prog;
    AvisosTeste avisos;

    void paraTexto(const char* tabela, const char* coluna) {
        c.execute(std::string("ALTER TABLE ") + tabela + " ALTER " + coluna + " TYPE VARCHAR(30)");
    }
    // The run's problems in the error log.
    QStringList problemas(TDmArqs_2022& g) {
        QStringList r;
        db::DataSet& log = *g.GetDataSourceLog();
        for (log.first(); !log.eof(); log.next())
            r << QString::fromStdString(log.text("erro")) + " " + QString::fromStdString(log.text("problema"));
        return r;
    }
    // The message the user sees for what stopped the run.
    QString mensagemDaFalha() {
        TDmArqs_2022 g({&c, &prog, &avisos, tipoEntidadeDaBase(c)});
        try {
            g.Gera_arquivos(kContratacao, "1", dir.path() + "/", kMarco, false);
        } catch (const std::exception& e) {
            const data::RespostaErro r = data::classificaErro(data::entradaDe(e));
            return r.caixas.empty() ? QString() : r.caixas.front().text;
        }
        ADD_FAILURE() << "a geração não parou";
        return {};
    }
    void periodoNomeiaAColuna(const char* tabela, const char* coluna, const char* onde);
    struct Calculo {
        const char* tabela;
        const char* coluna;
        const char* texto;
        const char* arquivo;
        const char* registro;
        const char* elemento;
    };
    void calculoNaoViraValor(const Calculo& k);
};

// One reading of a date text: every text, in every kind of text column (character sets, a
// collation that takes "t" for "T", blanks on the right, a blob), and through a piece whose operand
// is an expression, gives in the statement what the program's reader gives: the same day, NULL
// where it sees only blanks, and no date where it sees none.
TEST_F(DatasTexto, LidasComoOProgramaLeUmaData) {
    const char* const textos[] = {
        "04/03/2022", "4/3/2022",   "15/03/2022", "15.03.2022", "4.3.22",     "2022-03-15", "2022-03-15 10:30:00.0000",
        "15/03/2022 10:30", "15/03/2022T10:30", " 15/03/2022 ", "0004/0003/2022", "29/02/2024", "29/02/2023",
        "31/04/2022", "31/12/9999", "1/1/75",   "1/1/76",     "1/1/0",      "1/1/005",    "01/01/0000", "1/13/2022",
        "0/1/2022",   "15/03.2022", "15-03-2022", "2022-3-15", "2022-02-29", "15/03/2022 25:00", "15/03/2022x",
        "abc",        "",           "   ",
        // Blanks other than the space, where the program's reader skips them.
        "15/03/2022\r\n", "\t15/03/2022", "15/03/2022\t10:30", "15/03/2022 \t 10:30:15", "\t", "\r\n",
        "15/03/2022\n10:30", "15/03/2022T 10:30", "15/03/2022 T10:30",
        // What a collation or a character set could take for something else.
        "15/03/2022t10:30", "2022-03-15t10:30", "\xef\xbc\x91\xef\xbc\x95/03/2022", "15/03/2022 10:30\xc2\xa0",
        "\xc2\xb9" "5/03/2022",
        // Fixed forms with a time, and near misses of them.
        "15.03.2022 10:30:15,5", "2022-03-15T23:59:59.123456789", "2022-03-15 24:00", "15/03/2022 10:60",
        "15/03/2022 9:05", "15/03/2022 10:30:15.", "15/03/2022 10:30:15.1234567890", "2022-03-15 ", "12/31/2022",
        "31/12/22", "29/02/00", "29.2.1900", "1.1.1", "10/10/10000", "15//2022", "15/03/2022/", "+1/03/2022",
        "2022-00-10", "0000-01-01", "9999-12-31",
        // Days at the edges of the months and of the leap years, in the fixed forms.
        "29/02/2000", "29/02/1900", "29.02.0004", "30/02/2024", "31/06/2022", "31/07/2022", "30/04/2022", "01/01/0001",
        "31.12.0001", "2024-02-29", "2023-02-29", "1900-02-29", "2000-02-29", "2022-04-31", "2022-12-31", "0001-01-01",
        "00/03/2022", "15/00/2022", "32/01/2022"};
    const char* const colunas[] = {
        "VARCHAR(40)", "CHAR(40)", "VARCHAR(40) CHARACTER SET UTF8 COLLATE UNICODE_CI_AI",
        "VARCHAR(40) CHARACTER SET ISO8859_1 COLLATE PT_BR", "VARCHAR(40) CHARACTER SET NONE",
        "CHAR(40) CHARACTER SET UTF8", "VARCHAR(40) CHARACTER SET OCTETS", "BLOB SUB_TYPE TEXT"};
    int comparados = 0;
    for (const char* tipo : colunas) {
        SCOPED_TRACE(tipo);
        c.execute("RECREATE TABLE DATASTEXTO (N INTEGER, T " + std::string(tipo) + ")");
        int n = 0;
        for (const char* t : textos) {
            db::Query ins(c, "INSERT INTO DATASTEXTO (N, T) VALUES (:N, :T)");
            ins.setParam("N", db::Value(std::int64_t{n++}));
            ins.setParam("T", db::Value(std::string(t)));
            try {
                ins.execute();
            } catch (const db::DbError&) {
                // A character the column's character set does not hold.
            }
        }
        c.execute("INSERT INTO DATASTEXTO (N, T) VALUES (999, NULL)");
        const db::TiposColunas tipos = db::TiposColunas::doBanco(c);
        db::Query q(c, db::pecasSqlComIlegiveis("SELECT X.N, X.T, {data:X.T} D2, {data:{codigo:X.T}} D3, {ordem:X.T} D4 "
                                                "FROM DATASTEXTO X ORDER BY X.N",
                                                &tipos));
        q.open();
        ASSERT_EQ(q.fieldCount(), 8);
        for (; !q.eof(); q.next()) {
            const QString texto = q.value(1).toQString();
            SCOPED_TRACE(texto.toUtf8().toHex().toStdString() + " \"" + texto.toStdString() + "\"");
            if (q.value(1).isNull()) {
                for (int i = 2; i <= 4; ++i) EXPECT_TRUE(q.value(i).isNull());
                continue;
            }
            const QDate programa = db::lerDataTexto(texto);
            for (int i = 2; i <= 4; ++i) {
                const db::Value& lida = q.value(i);
                const db::Value& ilegivel = q.value(i + 3);
                if (db::textoEmBranco(texto) || programa.isValid()) {
                    EXPECT_TRUE(ilegivel.isNull()) << i;
                }
                if (db::textoEmBranco(texto)) {
                    EXPECT_TRUE(lida.isNull()) << i;
                } else if (!programa.isValid()) {
                    // No day the engine could hold: NULL, and the row names the column and the text.
                    EXPECT_TRUE(lida.isNull()) << i;
                    ASSERT_FALSE(ilegivel.isNull()) << i;
                    const QString esperado = QStringLiteral("D%1|DATASTEXTO.T|").arg(i);
                    EXPECT_TRUE(ilegivel.toQString().startsWith(esperado)) << i << ilegivel.text();
                    QString guardado = texto;
                    while (guardado.startsWith(' ')) guardado.remove(0, 1);
                    while (guardado.endsWith(' ')) guardado.chop(1);
                    if (texto.toLatin1() == texto.toUtf8()) {
                        EXPECT_EQ(ilegivel.toQString(), esperado + guardado) << i;
                    }
                } else {
                    EXPECT_EQ(lida.toDate(), programa) << i;
                }
            }
            ++comparados;
        }
    }
    EXPECT_GT(comparados, 6 * 60);
    // The program's reading of a value takes the same forms ("4.3.22" as the 4th of March).
    EXPECT_EQ(db::Value(std::string("4.3.22")).toDate(), QDate(2022, 3, 4));
    EXPECT_EQ(db::Value(std::string("04/03/2022")).toDate(), QDate(2022, 3, 4));
}

// A text that holds no date, written as an element: the record's error, the run going on.
TEST_F(DatasTexto, TextoQueNaoEhDataEhErroDoRegistro) {
    paraTexto("COMISSAO", "DT_INI_PI");
    c.execute("UPDATE COMISSAO SET DT_INI_PI = '31/02/2022'");
    TDmArqs_2022 g({&c, &prog, &avisos, tipoEntidadeDaBase(c)});
    EXPECT_FALSE(g.Gera_arquivos(kContratacao, "1", dir.path() + "/", kMarco, false));
    int vazios = 0;
    for (const auto& r : doTipo(registros(ler(dir.path() + "/Licitacao.xml")), "ComissaoLicitacao"))
        if (r.tem("InicioVigenciaDesignacaoComissao")) {
            EXPECT_EQ(r.valor("InicioVigenciaDesignacaoComissao"), "");
            ++vazios;
        }
    ASSERT_GT(vazios, 0);
    const QStringList p = problemas(g);
    EXPECT_EQ(p.filter("G.0002").filter("\"InicioVigenciaDesignacaoComissao\"").filter("não é uma data").size(), vazios)
        << p.join("\n").toStdString();
}

// A text that holds no date, read where the statement computes with it (a year, a comparison, a
// term in days): no element is written from it, not even from the statement's fallback, and the
// record's error names the column and quotes the text as the database keeps it.
void DatasTexto::calculoNaoViraValor(const Calculo& k) {
    paraTexto(k.tabela, k.coluna);
    c.execute(std::string("UPDATE ") + k.tabela + " SET " + k.coluna + " = '" + k.texto + "'");
    TDmArqs_2022 g({&c, &prog, &avisos, tipoEntidadeDaBase(c)});
    EXPECT_FALSE(g.Gera_arquivos(kContratacao, "1", dir.path() + "/", kMarco, false));
    int vazios = 0;
    for (const auto& r : doTipo(registros(ler(dir.path() + "/" + k.arquivo)), QString::fromUtf8(k.registro)))
        if (r.tem(QString::fromUtf8(k.elemento))) {
            EXPECT_EQ(r.valor(QString::fromUtf8(k.elemento)), "");
            ++vazios;
        }
    ASSERT_GT(vazios, 0);
    const QStringList p = problemas(g);
    const QString entrada = QStringLiteral("campo \"%1\" (").arg(QString::fromUtf8(k.elemento));
    const QString texto = QStringLiteral("o valor \"%1\" vem da coluna %2.%3, que guarda datas como texto, e não é uma data")
                              .arg(QString::fromUtf8(k.texto), QString::fromUtf8(k.tabela), QString::fromUtf8(k.coluna));
    EXPECT_EQ(p.filter("G.0002").filter(entrada).filter(texto).size(), vazios) << p.join("\n").toStdString();
    // The printed report shows the code, the description and the solution only: the solution
    // names the column and quotes the text as the database keeps it.
    db::DataSet& log = *g.GetDataSourceLog();
    int nomeados = 0;
    for (log.first(); !log.eof(); log.next()) {
        if (log.text("erro") != "G.0002" || !QString::fromStdString(log.text("problema")).contains(texto)) continue;
        const QString solucao = QString::fromStdString(log.text("solucao"));
        EXPECT_TRUE(solucao.startsWith(QStringLiteral("Corrija no cadastro de origem a data da coluna %1.%2, guardada "
                                                      "como o texto \"%3\", que não é uma data")
                                           .arg(QString::fromUtf8(k.tabela), QString::fromUtf8(k.coluna),
                                                QString::fromUtf8(k.texto))))
            << solucao.toStdString();
        ++nomeados;
    }
    EXPECT_GE(nomeados, vazios);
}

TEST_F(DatasTexto, AnoDeTextoQueNaoEhDataNaoEhEscrito) {
    calculoNaoViraValor({"COMISSAO", "DATA", "31/02/2022", "Licitacao.xml", "ComissaoLicitacao", "AnoAtoDesignacaoComissao"});
}

TEST_F(DatasTexto, PrazoDeTextoQueNaoEhDataNaoVemDaReserva) {
    calculoNaoViraValor({"CADLIC", "DTPROPOSTAFIM", "31/04/2022", "CredenciamentoChamamentoPublico.xml",
                         "CredenciamentoChamamentoPublico", "PrazoCredenciamento"});
}

// Where the statement meets the period, a text that holds no date stops the run with a message
// that names the column of the table the row came from and the text: the user can mend it.
void DatasTexto::periodoNomeiaAColuna(const char* tabela, const char* coluna, const char* onde) {
    paraTexto(tabela, coluna);
    c.execute(std::string("UPDATE ") + tabela + " SET " + coluna + " = '31/02/2022' WHERE " + onde);
    const QString m = mensagemDaFalha();
    EXPECT_TRUE(m.contains(QStringLiteral("a coluna %1.%2 do banco de dados da empresa guarda datas como texto, e o "
                                          "texto \"31/02/2022\" não é uma data")
                               .arg(tabela, coluna)))
        << m.toStdString();
    EXPECT_TRUE(m.startsWith("O arquivo \"")) << m.toStdString();
    EXPECT_FALSE(m.contains("Erro interno")) << m.toStdString();
}

TEST_F(DatasTexto, TextoQueNaoEhDataNoPeriodoNomeiaAColuna) {
    periodoNomeiaAColuna("CONTRATOS", "DTASSI", "CODIGO = (SELECT MIN(CODIGO) FROM CONTRATOS)");
}

// Read inside a subquery (the first publication of a notice), where the row cannot say what the
// text was: the run stops in the same words.
TEST_F(DatasTexto, TextoQueNaoEhDataNumaSubconsultaNomeiaAColuna) {
    periodoNomeiaAColuna("PUBLICLIC", "DTPUB", "1 = 1");
}

// The apostilles' statement gives its table the alias of the amendments', whose column is a DATE.
TEST_F(DatasTexto, TextoQueNaoEhDataNoPeriodoNomeiaATabelaDaLinha) {
    periodoNomeiaAColuna("CONTRATOSAPOSTILAMENTO", "DTLAN", "1 = 1");
}

// A date kept as a day number (DOUBLE PRECISION, as some older tools keep dates): told as a
// column of an unexpected type, naming the file, with the column and its type as the detail.
TEST_F(DatasTexto, DataGuardadaComoNumeroEhTipoInesperado) {
    c.execute("ALTER TABLE COMISSAO DROP DATA");
    c.execute("ALTER TABLE COMISSAO ADD DATA DOUBLE PRECISION");
    c.execute("UPDATE COMISSAO SET DATA = 44656");
    const QString m = mensagemDaFalha();
    EXPECT_TRUE(m.startsWith("O arquivo \"Licitacao.xml\" não pôde ser gerado: uma coluna do banco de dados da empresa "
                             "tem um tipo que o programa não espera.\rEntre em contato com o suporte.")) << m.toStdString();
    EXPECT_TRUE(m.contains("Detalhe: a coluna COMISSAO.DATA tem o tipo DOUBLE PRECISION")) << m.toStdString();
}

// The engine's refusals that a column's type causes are told in Portuguese the same way.
TEST(TipoInesperado, RecusasDoMotorPorTipoDeColunaEmPortugues) {
    for (const std::intptr_t codigo : {std::intptr_t{336003088}, std::intptr_t{335544789}}) {
        const db::DbError e("Dynamic SQL Error\n-Specified EXTRACT part does not exist in input datatype" +
                                std::string(db::kArquivoEmGeracao) + "Licitacao.xml",
                            {335544569, codigo}, -833);
        const data::RespostaErro r = data::classificaErro(data::entradaDe(e));
        ASSERT_FALSE(r.caixas.empty());
        EXPECT_TRUE(r.caixas.front().text.startsWith("O arquivo \"Licitacao.xml\" não pôde ser gerado: uma coluna do banco "
                                                     "de dados da empresa tem um tipo que o programa não espera."))
            << r.caixas.front().text.toStdString();
    }
}

}  // namespace
