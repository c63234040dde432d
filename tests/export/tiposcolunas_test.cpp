// A company database keeps its columns in the types its installation chose: a date as DATE or
// TIMESTAMP in any mix, a code or a key as CHAR wider than its value, a whole number as NUMERIC.
// Each variant below is made on the demonstration's database after its rows are written (as
// an older installation would hold them); both March runs must then give the stand-in
// schema's files, byte for byte, and say the same.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QDate>
#include <algorithm>
#include <functional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "apoio_esquemas.h"
#include "data/appexception.h"
#include "db/pecassql.h"
#include "db/query.h"
#include "dbfixture.h"
#include "export/arquivos.h"

using namespace cidades;
using namespace esquemas_teste;

namespace {

struct Coluna {
    std::string tabela, coluna;
    int tipo = 0;  // RDB$FIELD_TYPE: 12 DATE, 35 TIMESTAMP, 7/8/16 integers, 14/37 texts
    int tamanho = 0;
};

// The columns of the company's tables (no views) of the engine's types, by table and name.
std::vector<Coluna> colunas(db::Connection& c, const std::string& tipos) {
    db::Query q(c,
                "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
                "COALESCE(F.RDB$CHARACTER_LENGTH, 0) FROM RDB$RELATION_FIELDS RF "
                "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                "WHERE F.RDB$FIELD_TYPE IN (" + tipos + ") AND COALESCE(F.RDB$FIELD_SCALE, 0) = 0 "
                "AND R.RDB$VIEW_BLR IS NULL AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
                "AND F.RDB$COMPUTED_BLR IS NULL ORDER BY 1, 2");
    std::vector<Coluna> r;
    for (q.open(); !q.eof(); q.next())
        r.push_back({q.value(0).toString(), q.value(1).toString(), static_cast<int>(q.value(2).toInt()),
                       static_cast<int>(q.value(3).toInt())});
    return r;
}

void mudarTipo(db::Connection& c, const Coluna& k, const std::string& tipo) {
    c.execute("ALTER TABLE " + k.tabela + " ALTER COLUMN " + k.coluna + " TYPE " + tipo);
}

const std::string kDatas = "12, 35";

// The date columns whose position in the list has the bit `bit` set turn to the other type
// (all of them when `bit` is negative): over the bits, every two columns meet once as DATE
// beside TIMESTAMP where the stand-in schema has them alike.
void trocarDatas(db::Connection& c, int bit) {
    const std::vector<Coluna> cs = colunas(c, kDatas);
    ASSERT_GT(cs.size(), 40u);
    for (std::size_t i = 0; i < cs.size(); ++i)
        if (bit < 0 || (i >> bit) & 1) mudarTipo(c, cs[i], cs[i].tipo == 12 ? "TIMESTAMP" : "DATE");
}

// A variant that changes nothing would pass on the stand-in schema and prove nothing.
void todasAs(db::Connection& c, int de, const char* para) {
    int mudadas = 0;
    for (const Coluna& k : colunas(c, kDatas)) {
        if (k.tipo != de) continue;
        mudarTipo(c, k, para);
        ++mudadas;
    }
    ASSERT_GT(mudadas, 0) << "nada a mudar: o catálogo não deu coluna do tipo " << de << " para passar a " << para;
}

// Every date and timestamp column kept as a text, as older installations keep dates (CHAR, padded
// with blanks): a third of the days day first with slashes (with the time of day where there was
// one), a third day first with points, no zeros and a year of two digits, a third as the database
// writes a date.
void datasComoTexto(db::Connection& c) {
    int mudadas = 0;
    for (const Coluna& k : colunas(c, kDatas)) {
        mudarTipo(c, k, "CHAR(30)");
        const std::string x = k.coluna, dia = "SUBSTRING(" + x + " FROM 9 FOR 2)", mes = "SUBSTRING(" + x + " FROM 6 FOR 2)";
        c.execute("UPDATE " + k.tabela + " SET " + x + " = CASE MOD(CAST(" + dia + " AS INTEGER), 3) WHEN 0 THEN " + x +
                  " WHEN 1 THEN " + dia + "||'/'||" + mes + "||'/'||LEFT(" + x + ",4)||SUBSTRING(" + x +
                  " FROM 11) ELSE CAST(CAST(" + dia + " AS INTEGER) AS VARCHAR(2))||'.'||CAST(CAST(" + mes +
                  " AS INTEGER) AS VARCHAR(2))||'.'||SUBSTRING(" + x + " FROM 3 FOR 2) END WHERE " + x + " IS NOT NULL");
        ++mudadas;
    }
    EXPECT_GT(mudadas, 40);
}

// Every date and timestamp column kept as a text of the one form "dd/mm/yyyy" (with the time of
// day after it where there was one), as most older installations keep them: the period is then
// limited to ranges of the text that the column's index serves.
void datasComoTextoNumaForma(db::Connection& c) {
    int mudadas = 0;
    for (const Coluna& k : colunas(c, kDatas)) {
        mudarTipo(c, k, "VARCHAR(30)");
        const std::string x = k.coluna;
        c.execute("UPDATE " + k.tabela + " SET " + x + " = SUBSTRING(" + x + " FROM 9 FOR 2)||'/'||SUBSTRING(" + x +
                  " FROM 6 FOR 2)||'/'||LEFT(" + x + ",4)||SUBSTRING(" + x + " FROM 11) WHERE " + x + " IS NOT NULL");
        ++mudadas;
    }
    EXPECT_GT(mudadas, 40);
}

// Keys, codes and document kinds that the statements cut, compare or match, as CHAR wider
// than their values.
void textosComBrancos(db::Connection& c) {
    const char* const lista[][2] = {
        {"CADLOTELIC", "LOTELIC"},       {"CADPROLIC", "LOTELIC"},
        {"CADPRO_PROPOSTA", "LOTELIC"},  {"CONTRATOSITEMLICIT", "LOTELIC"},
        {"CONTRATOSADITAMENTO", "TERMO"}, {"CONTRATOSAPOSTILAMENTO", "TERMO"},
        {"VIEWLIQ", "DOC"},              {"CADOBRA", "ART_RRT_NUM"},
        {"CADOBRA", "ART_RRT_REG_CONSELHO_NUM"},
    };
    const std::vector<Coluna> textos = colunas(c, "14, 37");
    for (const auto& [tabela, coluna] : lista) {
        const auto k = std::find_if(textos.begin(), textos.end(),
                                    [&](const Coluna& t) { return t.tabela == tabela && t.coluna == coluna; });
        // Each column named must turn, or the variant proves less than it says.
        ASSERT_NE(k, textos.end()) << "nada a mudar: o catálogo não deu " << tabela << "." << coluna << " como texto";
        mudarTipo(c, *k, "CHAR(" + std::to_string(k->tamanho + 3) + ")");
    }
}

// Every whole-number column as NUMERIC with two decimals, its values whole, indexed columns
// included: their new type may change the engine's plans, and the statements' stated order
// keeps the files as they are.
void inteirosNumeric(db::Connection& c) {
    int mudadas = 0;
    for (const Coluna& k : colunas(c, "7, 8, 16")) {
        try {
            mudarTipo(c, k, "NUMERIC(18,2)");
            ++mudadas;
        } catch (const db::DbError&) {
            // A column another object depends on keeps its type.
        }
    }
    EXPECT_GT(mudadas, 100);
}

struct Variante {
    const char* nome;
    std::function<void(db::Connection&)> aplicar;
};

const std::vector<Variante>& variantes() {
    static const std::vector<Variante> v = {
        {"DatasComoTimestamp", [](db::Connection& c) { todasAs(c, 12, "TIMESTAMP"); }},
        {"TimestampsComoData", [](db::Connection& c) { todasAs(c, 35, "DATE"); }},
        {"DatasTrocadas", [](db::Connection& c) { trocarDatas(c, -1); }},
        {"DatasTrocadasBit0", [](db::Connection& c) { trocarDatas(c, 0); }},
        {"DatasTrocadasBit1", [](db::Connection& c) { trocarDatas(c, 1); }},
        {"DatasTrocadasBit2", [](db::Connection& c) { trocarDatas(c, 2); }},
        {"DatasTrocadasBit3", [](db::Connection& c) { trocarDatas(c, 3); }},
        {"DatasTrocadasBit4", [](db::Connection& c) { trocarDatas(c, 4); }},
        {"DatasTrocadasBit5", [](db::Connection& c) { trocarDatas(c, 5); }},
        {"DatasComoTexto", datasComoTexto},
        {"DatasComoTextoNumaForma", datasComoTextoNumaForma},
        {"TextosComBrancosADireita", textosComBrancos},
        {"InteirosComoNumeric", inteirosNumeric},
    };
    return v;
}

// Each variant fails, saying so, where the catalogue gives it nothing to change.
void variantesNumBancoSemTabelas(const char* nome) {
    testdb::TempDatabase base(testdb::Kind::Empty);
    db::Connection c(base.params());
    c.connect();
    for (const Variante& v : variantes())
        if (std::string(v.nome) == nome) v.aplicar(c);
}

TEST(VariantesDosTipos, VarianteQueNadaMudaFalha) {
    EXPECT_FATAL_FAILURE(variantesNumBancoSemTabelas("DatasComoTimestamp"), "nada a mudar");
    EXPECT_FATAL_FAILURE(variantesNumBancoSemTabelas("TimestampsComoData"), "nada a mudar");
    EXPECT_FATAL_FAILURE(variantesNumBancoSemTabelas("TextosComBrancosADireita"), "nada a mudar");
}

// The stand-in schema's runs, made once for every variant.
struct Padrao {
    QTemporaryDir dir;
    std::vector<Execucao> execucoes;
};

const Padrao& padrao() {
    static Padrao p;
    static const bool feito = [] {
        testdb::TempDatabase base(testdb::Kind::CompanyDemo);
        db::Connection c(base.params());
        c.connect();
        p.execucoes = gerarMarco(c, p.dir.path());
        return true;
    }();
    (void)feito;
    return p;
}

class TiposDasColunas : public ::testing::TestWithParam<Variante> {};

// The demonstration's March, on its database as `alterar` leaves it, gives every file of the
// stand-in schema.
void marcoComoNoPadrao(const std::function<void(db::Connection&)>& alterar) {
    const Padrao& esperado = padrao();
    testdb::TempDatabase base(testdb::Kind::CompanyDemo);
    db::Connection c(base.params());
    c.connect();
    alterar(c);
    if (::testing::Test::HasFatalFailure()) return;
    c.disconnect();
    c.connect();

    QTemporaryDir dir;
    const std::vector<Execucao> gerado = gerarMarco(c, dir.path());
    EXPECT_EQ(compararMarco(dir.path(), esperado.dir.path(), gerado, esperado.execucoes), 17);
}

TEST_P(TiposDasColunas, DemonstracaoDeMarcoGravaOsMesmosArquivos) { marcoComoNoPadrao(GetParam().aplicar); }

INSTANTIATE_TEST_SUITE_P(Variantes, TiposDasColunas, ::testing::ValuesIn(variantes()),
                         [](const ::testing::TestParamInfo<Variante>& i) { return std::string(i.param.nome); });

// The same rows stored in another order give the same files: every statement states its whole
// order.
TEST(OrdemDasLinhas, LinhasGravadasAoContrarioGravamOsMesmosArquivos) {
    marcoComoNoPadrao([](db::Connection& c) { EXPECT_GT(linhasInvertidas(c), 30); });
}

// Every statement of both runs prepares whatever the type of any one date column: each
// column turned alone to the other type, then one after the other to a text (which the engine
// does not turn back), on the empty schema.
TEST(TiposDasConsultas, CadaDataNoOutroTipoPreparaTodasAsConsultas) {
    testdb::TempDatabase base(testdb::Kind::Company);
    db::Connection c(base.params());
    c.connect();
    std::vector<std::string> consultas;
    for (const OrdemExecucao* ordem : {&arquivosMensais(), &arquivosContratacao()})
        for (const DescritorArquivo* a : *ordem)
            for (const Secao& s : a->secoes)
                if (s.tipo != Secao::Tipo::Reservada) consultas.push_back(s.consulta.toStdString());
    ASSERT_GT(consultas.size(), 80u);
    const std::vector<Coluna> datas = colunas(c, kDatas);
    ASSERT_GT(datas.size(), 40u) << "o catálogo não deu as colunas de data do esquema";
    const auto prepararTodas = [&](const Coluna& k, const std::string& tipo) {
        const db::TiposColunas tipos = db::TiposColunas::doBanco(c);
        for (const std::string& sql : consultas) {
            try {
                // As the files' writer writes them, with what a text that holds no date leaves in the row.
                db::Query q(c, db::pecasSqlComIlegiveis(sql, &tipos));
                q.definirDia("INI", QDate(2022, 3, 1));
                q.definirDia("FIM", QDate(2022, 3, 31));
                q.open();
            } catch (const std::exception& e) {
                ADD_FAILURE() << k.tabela << "." << k.coluna << " " << tipo << ": " << e.what() << "\n" << sql.substr(0, 120);
            }
        }
    };
    for (const Coluna& k : datas) {
        const std::string outro = k.tipo == 12 ? "TIMESTAMP" : "DATE";
        mudarTipo(c, k, outro);
        prepararTodas(k, outro);
        mudarTipo(c, k, k.tipo == 12 ? "DATE" : "TIMESTAMP");
    }
    for (const Coluna& k : datas) {
        mudarTipo(c, k, "VARCHAR(30)");
        prepararTodas(k, "VARCHAR(30)");
    }
}

// On the stand-in schema (no date kept as text) the writer's statements are the very texts
// pecasSql() writes, so that their plans stay as they are.
TEST(TiposDasConsultas, SemDataDeTextoAsConsultasDoEscritorNaoMudam) {
    testdb::TempDatabase base(testdb::Kind::Company);
    db::Connection c(base.params());
    c.connect();
    const db::TiposColunas tipos = db::TiposColunas::doBanco(c);
    int n = 0;
    for (const OrdemExecucao* ordem : {&arquivosMensais(), &arquivosContratacao()})
        for (const DescritorArquivo* a : *ordem)
            for (const Secao& s : a->secoes) {
                if (s.tipo == Secao::Tipo::Reservada) continue;
                const std::string sql = s.consulta.toStdString();
                EXPECT_EQ(db::pecasSqlComIlegiveis(sql, &tipos), db::pecasSql(sql, &tipos)) << sql.substr(0, 120);
                ++n;
            }
    EXPECT_GT(n, 80);
}

// With every date column kept as a text, the writer's statements stop on a text that holds no
// date only where they place a row in the month ({periodo:}): everywhere else the row carries
// the column and the text, for its record's error. The period's pieces are read here as plain
// codes, so that what stops is what remains.
TEST(TiposDasConsultas, TextoQueNaoEhDataSoParaAConsultaNoPeriodo) {
    testdb::TempDatabase base(testdb::Kind::Company);
    db::Connection c(base.params());
    c.connect();
    for (const Coluna& k : colunas(c, kDatas)) mudarTipo(c, k, "VARCHAR(30)");
    const db::TiposColunas tipos = db::TiposColunas::doBanco(c);
    const std::string marca = db::kMarcaDataIlegivel;
    // Stops where only a text the period reads too would stop.
    const std::set<std::string> doPeriodo = {
        // The contract's last amendment, chosen in a condition by the end of each of the contract's
        // amendments, which the branch's period reads (every one of them is a row of its join).
        "SituacaoContratacao.xml SituacaoInstrumentoContratacao: CONTRATOSADITAMENTO.DATAENCERRAMENTO",
    };
    int n = 0, comCompanheiras = 0;
    std::string lista;
    for (const OrdemExecucao* ordem : {&arquivosMensais(), &arquivosContratacao()})
        for (const DescritorArquivo* a : *ordem)
            for (const Secao& s : a->secoes) {
                if (s.tipo == Secao::Tipo::Reservada) continue;
                ++n;
                std::string sql = s.consulta.toStdString();
                for (std::size_t p = sql.find("{periodo:"); p != std::string::npos; p = sql.find("{periodo:", p))
                    sql.replace(p, 9, "{codigo:");
                // {entre:X,:INI,:FIM} -> {codigo:X} BETWEEN :INI AND :FIM
                for (std::size_t p = sql.find("{entre:"); p != std::string::npos; p = sql.find("{entre:", p)) {
                    const std::size_t virgula = sql.find(',', p), fim = sql.find('}', virgula);
                    const std::string x = sql.substr(p + 7, virgula - p - 7);
                    sql.replace(p, fim + 1 - p, "{codigo:" + x + "} BETWEEN :INI AND :FIM");
                }
                const std::string texto = db::pecasSqlComIlegiveis(sql, &tipos);
                if (texto.find(db::kColunaIlegivel) != std::string::npos) ++comCompanheiras;
                std::set<std::string> paradas;
                for (std::size_t p = texto.find(marca); p != std::string::npos; p = texto.find(marca, p + 1)) {
                    const std::size_t i = p + marca.size();
                    paradas.insert(texto.substr(i, texto.find(':', i) - i));
                }
                if (paradas.empty()) continue;
                std::string linha = a->arquivo.toStdString() + " " + s.registro.elemento.toStdString() + ":";
                for (const std::string& k : paradas) linha += " " + k;
                if (!doPeriodo.count(linha)) lista += "\n  " + linha;
            }
    EXPECT_GT(n, 80);
    EXPECT_GT(comCompanheiras, 20);
    EXPECT_TRUE(lista.empty()) << "param fora do período:" << lista;
}

// A date kept as a text that holds none, wherever a statement of either run reads it (a year
// taken from it, a comparison, a term, a fallback, an order): no element is written from it,
// and the run names the column and quotes the text, in the record's error or in the message
// that stops it.
TEST(DatasComoTextoIlegiveis, NenhumValorVemDeUmTextoQueNaoEhData) {
    const char* const lista[][2] = {
        {"VIEWLIQ", "DATAE"}, {"CONTRATOS_RESPONSAVEL", "DATA_PORT"}, {"COMISSAO", "DATA"}, {"CADLIC", "DTPUB"}};
    for (const auto& [tabela, coluna] : lista) {
        SCOPED_TRACE(std::string(tabela) + "." + coluna);
        testdb::TempDatabase base(testdb::Kind::CompanyDemo);
        db::Connection c(base.params());
        c.connect();
        datasComoTexto(c);
        ASSERT_GT(c.execute(std::string("UPDATE ") + tabela + " SET " + coluna + " = 'abc' WHERE " + coluna + " IS NOT NULL"), 0);
        c.disconnect();
        c.connect();
        const QString nome = QStringLiteral("%1.%2").arg(QString::fromUtf8(tabela), QString::fromUtf8(coluna));
        QTemporaryDir dir;
        int ditos = 0;
        for (const char* tipo : {"MENSAIS", "CONTRATAÇÃO"}) {
            const QString pasta = dir.path() + "/" + QString::fromUtf8(tipo) + "/";
            QDir().mkpath(pasta);
            ProgressoTeste prog;
            AvisosTeste avisos;
            TDmArqs_2022 g({&c, &prog, &avisos, tipoEntidadeDaBase(c)});
            try {
                g.Gera_arquivos(QString::fromUtf8(tipo), "1", pasta, QStringLiteral("03 - MARÇO"), false);
            } catch (const std::exception& e) {
                const data::RespostaErro r = data::classificaErro(data::entradaDe(e));
                ASSERT_FALSE(r.caixas.empty());
                const QString m = r.caixas.front().text;
                EXPECT_TRUE(m.contains(QStringLiteral("a coluna %1 do banco de dados da empresa guarda datas como texto, e o "
                                                      "texto \"abc\" não é uma data").arg(nome)))
                    << m.toStdString();
                ++ditos;
                continue;
            }
            db::DataSet& log = *g.GetDataSourceLog();
            for (log.first(); !log.eof(); log.next()) {
                const QString p = QString::fromStdString(log.text("problema"));
                if (QString::fromStdString(log.text("erro")) == "G.0002" &&
                    p.contains(QStringLiteral("o valor \"abc\" vem da coluna %1, que guarda datas como texto").arg(nome)))
                    ++ditos;
            }
            // A year or a day of the first year of the calendar.
            static const QRegularExpression dePrimeiroDia(QStringLiteral("<Ano[A-Za-z]*>0001<|>0001-"));
            for (QDirIterator it(pasta, {QStringLiteral("*.xml")}); it.hasNext();) {
                QFile f(it.next());
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_FALSE(QString::fromUtf8(f.readAll()).contains(dePrimeiroDia)) << f.fileName().toStdString();
            }
        }
        EXPECT_GT(ditos, 0);
    }
}

}  // namespace
