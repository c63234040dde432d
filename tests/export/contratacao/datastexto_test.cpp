// Dates kept in a column of another type than DATE: a text is read as the program reads a date
// text, wherever a statement uses it; a text that holds no date is its record's error, or, where
// the statement meets the period, a message naming the column; a type the program cannot read
// as a date is told in Portuguese as a column of an unexpected type.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "apoio_contratacao.h"
#include "data/appexception.h"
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
};

// The SQL reading of a date kept as a text gives what the program's own reading gives, for every
// form a user may have typed; where the program reads no date the statement gives the day that
// the files take as the record's error, and NULL stays NULL.
TEST_F(DatasTexto, LidasComoOProgramaLeUmaData) {
    const char* const textos[] = {
        "04/03/2022", "4/3/2022",   "15/03/2022", "15.03.2022", "4.3.22",     "2022-03-15", "2022-03-15 10:30:00.0000",
        "15/03/2022 10:30", "15/03/2022T10:30", " 15/03/2022 ", "0004/0003/2022", "29/02/2024", "29/02/2023",
        "31/04/2022", "31/12/9999", "1/1/75",   "1/1/76",     "1/1/0",      "1/1/005",    "01/01/0000", "1/13/2022",
        "0/1/2022",   "15/03.2022", "15-03-2022", "2022-3-15", "2022-02-29", "15/03/2022 25:00", "15/03/2022x",
        "abc",        "",           "   "};
    c.execute("CREATE TABLE DATASTEXTO (N INTEGER, T VARCHAR(40))");
    int n = 0;
    for (const char* t : textos) {
        db::Query ins(c, "INSERT INTO DATASTEXTO (N, T) VALUES (:N, :T)");
        ins.setParam("N", db::Value(std::int64_t{n++}));
        ins.setParam("T", db::Value(std::string(t)));
        ins.execute();
    }
    c.execute("INSERT INTO DATASTEXTO (N, T) VALUES (999, NULL)");
    const db::TiposColunas tipos = db::TiposColunas::doBanco(c);
    db::Query q(c, db::pecasSql("SELECT X.N, X.T, {data:X.T} D FROM DATASTEXTO X ORDER BY X.N", &tipos));
    int linhas = 0;
    for (q.open(); !q.eof(); q.next(), ++linhas) {
        const QString texto = q.value(1).toQString();
        SCOPED_TRACE(texto.toStdString());
        const db::Value& lida = q.value(2);
        if (q.value(1).isNull()) {
            EXPECT_TRUE(lida.isNull());
            continue;
        }
        QString motivo;
        const std::optional<QString> programa = retNoTamanho(FormatoRet::D, texto, 10, motivo);
        if (!programa) EXPECT_EQ(lida.toDate(), db::dataIlegivel());
        else if (programa->isEmpty()) EXPECT_TRUE(lida.isNull());
        else EXPECT_EQ(lida.toDate().toString(QStringLiteral("yyyy-MM-dd")), *programa);
    }
    EXPECT_EQ(linhas, n + 1);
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

// Where the statement meets the period, a text that holds no date stops the run with a message
// that names the column and the text: the user can mend it.
TEST_F(DatasTexto, TextoQueNaoEhDataNoPeriodoNomeiaAColuna) {
    paraTexto("CONTRATOS", "DTASSI");
    c.execute("UPDATE CONTRATOS SET DTASSI = '31/02/2022' WHERE CODIGO = (SELECT MIN(CODIGO) FROM CONTRATOS)");
    const QString m = mensagemDaFalha();
    EXPECT_TRUE(m.contains("a coluna CONTRATOS.DTASSI do banco de dados da empresa guarda datas como texto, e o texto "
                           "\"31/02/2022\" não é uma data")) << m.toStdString();
    EXPECT_TRUE(m.startsWith("O arquivo \"")) << m.toStdString();
    EXPECT_FALSE(m.contains("Erro interno")) << m.toStdString();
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
