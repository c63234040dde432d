// Dates kept in a column of another type than DATE: a text is read as the program reads a date
// text, wherever a statement uses it; a text that holds no date is its record's error, or, where
// the statement meets the period, a message naming the column; a type the program cannot read
// as a date is told in Portuguese as a column of an unexpected type.
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <gtest/gtest.h>

#include "apoio_contratacao.h"
#include "data/appexception.h"
#include "db/datatexto.h"
#include "db/pecassql.h"
#include "export/contratacao/comum.h"
#include "export/dmarqs2022.h"
#include "export/escritorxml.h"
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

    void paraTexto(const char* tabela, const char* coluna, const char* tipo = "VARCHAR(30)") {
        c.execute(std::string("ALTER TABLE ") + tabela + " ALTER " + coluna + " TYPE " + tipo);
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
    // `citado`: the text as the message quotes it, when not whole; `nomeadas`: the columns it names.
    void periodoNomeiaAColuna(const char* tabela, const char* coluna, const char* onde, const std::string& texto = "31/02/2022",
                              const QString& citado = {}, const QString& nomeadas = {});
    struct Calculo {
        const char* tabela;
        const char* coluna;
        const char* texto;
        const char* arquivo;
        const char* registro;
        const char* elemento;
        const char* tipo = "VARCHAR(30)";
    };
    void calculoNaoViraValor(const Calculo& k);
    void subconsultaEhErroDoRegistro(const char* outraPublicacao, const QStringList& esperados);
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
    paraTexto(k.tabela, k.coluna, k.tipo);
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

// Read as kept, in a CHAR that pads it: the column is named, and the text quoted without the blanks.
TEST_F(DatasTexto, DataLidaComoGuardadaNomeiaAColuna) {
    calculoNaoViraValor({"VIEWLIQ", "DATAE", "31/02/2022", "Execucao.xml", "PagamentoMedicao", "DataLiquidacao", "CHAR(20)"});
}

// Where the statement meets the period, a text that holds no date stops the run with a message
// that names the column of the table the row came from and the text: the user can mend it.
void DatasTexto::periodoNomeiaAColuna(const char* tabela, const char* coluna, const char* onde, const std::string& texto,
                                      const QString& citado, const QString& nomeadas) {
    paraTexto(tabela, coluna, "VARCHAR(200)");
    db::Query u(c, std::string("UPDATE ") + tabela + " SET " + coluna + " = :T WHERE " + onde);
    u.setParam("T", db::Value(texto));
    u.execute();
    const QString m = mensagemDaFalha();
    EXPECT_TRUE(m.contains(QStringLiteral("a coluna %1 do banco de dados da empresa guarda datas como texto, e o "
                                          "texto \"%2\" não é uma data")
                               .arg(nomeadas.isEmpty() ? QStringLiteral("%1.%2").arg(tabela, coluna) : nomeadas,
                                    citado.isEmpty() ? QString::fromStdString(texto) : citado)))
        << m.toStdString();
    EXPECT_TRUE(m.startsWith("O arquivo \"")) << m.toStdString();
    EXPECT_FALSE(m.contains("Erro interno")) << m.toStdString();
}

TEST_F(DatasTexto, TextoQueNaoEhDataNoPeriodoNomeiaAColuna) {
    periodoNomeiaAColuna("CONTRATOS", "DTASSI", "CODIGO = (SELECT MIN(CODIGO) FROM CONTRATOS)");
}

// The engine's message carries at most 102 bytes: a text that does not fit is quoted from its
// start, cut where the message would be cut, and a quote inside it does not end it.
TEST_F(DatasTexto, TextoQueNaoEhDataNoPeriodoCitadoInteiroOuPeloInicio) {
    const char* const onde = "CODIGO = (SELECT MIN(CODIGO) FROM CONTRATOS)";
    struct Caso {
        std::string texto;
        QString citado;
    };
    std::string cedilhas;
    for (int i = 0; i < 40; ++i) cedilhas += "ç";
    const Caso casos[] = {
        {"15/03/2022\"", {}},
        {"ab\"c\" 1", {}},
        {std::string(120, 'x'), QString(61, QLatin1Char('x')) + "..."},
        {cedilhas, QString(15, QChar(0xe7)) + "..."},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.texto);
        periodoNomeiaAColuna("CONTRATOS", "DTASSI", onde, k.texto, k.citado);
    }
}


using Arquivos = std::map<QString, std::vector<RegistroLido>>;

// The records of every file written in the folder, by file.
Arquivos lidos(const QString& pasta) {
    Arquivos r;
    for (const QString& f : QDir(pasta).entryList({QStringLiteral("*.xml")}, QDir::Files))
        r[f] = registros(ler(pasta + "/" + f));
    return r;
}

// The elements that held a value before and are empty after ("arquivo registro elemento", one
// for each record); any other difference between the two is a failure.
QStringList esvaziados(const Arquivos& antes, const Arquivos& depois) {
    QStringList r;
    EXPECT_EQ(antes.size(), depois.size());
    for (const auto& [arquivo, ra] : antes) {
        const auto d = depois.find(arquivo);
        if (d == depois.end()) {
            ADD_FAILURE() << arquivo.toStdString() << " não foi gravado";
            continue;
        }
        const std::vector<RegistroLido>& rd = d->second;
        EXPECT_EQ(ra.size(), rd.size()) << arquivo.toStdString();
        for (std::size_t i = 0; i < std::min(ra.size(), rd.size()); ++i) {
            EXPECT_EQ(ra[i].nome, rd[i].nome) << arquivo.toStdString();
            EXPECT_EQ(ra[i].campos.size(), rd[i].campos.size()) << arquivo.toStdString() << " " << ra[i].nome.toStdString();
            for (qsizetype j = 0; j < std::min(ra[i].campos.size(), rd[i].campos.size()); ++j) {
                const auto& [elemento, valor] = ra[i].campos[j];
                EXPECT_EQ(elemento, rd[i].campos[j].first);
                const QString& novo = rd[i].campos[j].second;
                if (valor == novo) continue;
                if (!valor.isEmpty() && novo.isEmpty()) r << arquivo + " " + ra[i].nome + " " + elemento;
                else ADD_FAILURE() << arquivo.toStdString() << " " << ra[i].nome.toStdString() << " " << elemento.toStdString()
                                   << ": \"" << valor.toStdString() << "\" passou a \"" << novo.toStdString() << "\"";
            }
        }
    }
    return r;
}

// Read in a scalar subquery of a select item (the first publication of a notice: its date, and
// the order that chose it among several): the run goes on, each record read from it has the error
// naming the column and quoting the text, its elements from it empty, every other value as it
// was with a date the text holds.
void DatasTexto::subconsultaEhErroDoRegistro(const char* outraPublicacao, const QStringList& esperados) {
    paraTexto("PUBLICLIC", "DTPUB");
    if (outraPublicacao) c.execute(outraPublicacao);
    const QString antes = dir.path() + "/antes", depois = dir.path() + "/depois";
    QDir().mkpath(antes);
    QDir().mkpath(depois);
    TDmArqs_2022 g0({&c, &prog, &avisos, tipoEntidadeDaBase(c)});
    g0.Gera_arquivos(kContratacao, "1", antes + "/", kMarco, false);
    EXPECT_TRUE(problemas(g0).filter("PUBLICLIC.DTPUB").isEmpty());
    ASSERT_EQ(c.execute("UPDATE PUBLICLIC SET DTPUB = '31/02/2022' WHERE NUMLIC = 14 AND NOMPUBL = 'DIO/ES'"), 1);
    TDmArqs_2022 g({&c, &prog, &avisos, tipoEntidadeDaBase(c)});
    g.Gera_arquivos(kContratacao, "1", depois + "/", kMarco, false);
    const QStringList vazios = esvaziados(lidos(antes), lidos(depois));
    QStringList tipos = vazios;
    tipos.removeDuplicates();
    tipos.sort();
    EXPECT_EQ(tipos, esperados);
    const QStringList p = problemas(g).filter("G.0002").filter(
        QStringLiteral("o valor \"31/02/2022\" vem da coluna PUBLICLIC.DTPUB, que guarda datas como texto, e não é uma data"));
    EXPECT_EQ(p.size(), vazios.size()) << p.join("\n").toStdString();
    for (const QString& v : esperados)
        EXPECT_EQ(p.filter(QStringLiteral("campo \"%1\" (").arg(v.section(' ', 2))).size(), vazios.filter(" " + v.section(' ', 2)).size())
            << v.toStdString();
}

TEST_F(DatasTexto, TextoQueNaoEhDataNumaSubconsultaEhErroDoRegistro) {
    subconsultaEhErroDoRegistro(nullptr, {"CredenciamentoChamamentoPublico.xml ProponenteCredenciado DataDivulgacaoCredenciamento"});
}

// A second publication, readable: the first of the two is not known, so neither the date nor the
// vehicle of the one the statement took is written.
TEST_F(DatasTexto, TextoQueNaoEhDataNaOrdemDeUmaSubconsultaEhErroDoRegistro) {
    subconsultaEhErroDoRegistro(
        "INSERT INTO PUBLICLIC (NUMLIC, EDITAL, TIPOPUBL, NOMPUBL, DTPUB) VALUES (14, 'S', 'Jornal A Tribuna', 'A Tribuna', "
        "'05.03.2022')",
        {"CredenciamentoChamamentoPublico.xml CredenciamentoChamamentoPublico DescricaoVeiculoPublicacaoEdital",
         "CredenciamentoChamamentoPublico.xml CredenciamentoChamamentoPublico VeiculoPublicacaoEdital",
         "CredenciamentoChamamentoPublico.xml ProponenteCredenciado DataDivulgacaoCredenciamento",
         "CredenciamentoChamamentoPublico.xml ProponenteCredenciado DescricaoVeiculoDivulgacaoCredenciamento",
         "CredenciamentoChamamentoPublico.xml ProponenteCredenciado VeiculoDivulgacaoCredenciamento",
         "EditalLicitacao.xml Contratacao DescricaoVeiculoPublicacaoEdital", "EditalLicitacao.xml Contratacao VeiculoPublicacaoEdital"});
}

// Read in the selects of the WITH that the occurrences' statement lists: the record of the
// termination has its error, the rest of the file is as it was. The amendments' DTLAN places them
// in the month in other files, so this one file is written alone.
TEST_F(DatasTexto, TextoQueNaoEhDataNumWithEhErroDoRegistro) {
    paraTexto("CONTRATOSADITAMENTO", "DTLAN");
    const auto gravarEm = [&](const QString& pasta, std::vector<ValorForaDoFormato>& falhas) {
        QDir().mkpath(pasta);
        EscritorXml w(&c);
        w.PathTXT = pasta + "/";
        w.tipo = TipoExecucao::Contratacao;
        w.aoValorForaDoFormato = [&](const ValorForaDoFormato& f) { falhas.push_back(f); };
        w.gravarArquivo(contratacao::Ocorrencias(), contexto());
    };
    std::vector<ValorForaDoFormato> antes, depois;
    gravarEm(dir.path() + "/antes", antes);
    EXPECT_TRUE(antes.empty());
    ASSERT_EQ(c.execute("UPDATE CONTRATOSADITAMENTO SET DTLAN = '31/02/2022' WHERE TIPOHIST = 'Rescisão'"), 1);
    gravarEm(dir.path() + "/depois", depois);
    const QStringList vazios = esvaziados(lidos(dir.path() + "/antes"), lidos(dir.path() + "/depois"));
    // One record for each lote of the contract's procurement.
    ASSERT_FALSE(vazios.isEmpty());
    EXPECT_EQ(vazios.filter("Ocorrencias.xml Ocorrencia DataPublicacaoOcorrencia").size(), vazios.size()) << vazios.join(", ").toStdString();
    ASSERT_EQ(depois.size(), static_cast<std::size_t>(vazios.size()));
    for (const ValorForaDoFormato& f : depois) {
        EXPECT_EQ(f.registro, "Ocorrencia");
        EXPECT_EQ(f.campo, "DataPublicacaoOcorrencia");
        EXPECT_EQ(f.valor, "31/02/2022");
        EXPECT_EQ(f.colunaDataTexto, "CONTRATOSADITAMENTO.DTLAN");
    }
}

// The apostilles' statement gives its table the alias of the amendments', whose column is a DATE.
TEST_F(DatasTexto, TextoQueNaoEhDataNoPeriodoNomeiaATabelaDaLinha) {
    periodoNomeiaAColuna("CONTRATOSAPOSTILAMENTO", "DTLAN", "1 = 1");
}

// Both tables keep it as a text: both named, a timestamp's text cut to what the message holds.
TEST_F(DatasTexto, TextoQueNaoEhDataNoPeriodoNomeiaAsDuasTabelas) {
    paraTexto("CONTRATOSADITAMENTO", "DTLAN");
    periodoNomeiaAColuna("CONTRATOSAPOSTILAMENTO", "DTLAN", "1 = 1", "2022-02-30 10:30:00.0000", "2022-02-30 10:30:00....",
                         "CONTRATOSADITAMENTO.DTLAN ou CONTRATOSAPOSTILAMENTO.DTLAN");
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
