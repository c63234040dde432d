// Every column list and MSC fragment inside the kind of query its callers write, run on a real
// (empty) company database.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "contacorrente_apoio.h"
#include "db/connection.h"
#include "db/query.h"
#include "dbfixture.h"
#include "pcasp/contacorrente.h"

using namespace pcasp;
using namespace contacorrente_teste;

namespace {

// The journal with every row source the lists name under the name they use.
const QString kFonteDiario = QStringLiteral(
    " FROM CONDIA_TCE"
    " LEFT JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO"
    " LEFT JOIN TABUNIDADE ON TABUNIDADE.CODTCE = CONDIA_TCE.CODLO"
    " LEFT JOIN DESFOR ON DESFOR.CODIF = CONDIA_TCE.CODIF"
    " LEFT JOIN DESFOR DF_CONTR ON DF_CONTR.CODIF = CONDIA_TCE.CODIF"
    " LEFT JOIN DESFOR DF_CONC ON DF_CONC.CODIF = CONDIA_TCE.CODIF"
    " LEFT JOIN RECTAB ON RECTAB.CODRENUMERO = CONDIA_TCE.CODRE"
    " LEFT JOIN VINCODIGO ON VINCODIGO.VINCODIGO = CONDIA_TCE.VINCODIGO"
    " LEFT JOIN DESCON ON DESCON.CONTA = CONDIA_TCE.CONTA"
    " LEFT JOIN DESCON_DETALHE ON DESCON_DETALHE.FK_DESCON = DESCON.PK_DESCON"
    " LEFT JOIN FONGRUPO ON FONGRUPO.FONGRUPO = CONDIA_TCE.FONGRUPO");

// The balance query of the MSC fragments: the journal as A, the plan account as X and B.
const QString kFonteMSC = QStringLiteral(
    "COUNT(*) FROM CONDIA_TCE A LEFT JOIN CONPLA_TCE X ON X.BALCO = A.BALCO LEFT JOIN CONPLA_TCE B ON B.BALCO = A.BALCO");

// Entries that the rules make invalid SQL by themselves, kept as the courts' layouts have them.
const std::set<QString> kFalhasEsperadas = {
    "PE 0 G",                  // the group-by key ends in an alias
    "MATRIZ 2018 3 S",         // the select piece lacks its closing comma
    "MATRIZ outros 6 nivel 7",  // only the origin join, without the D it refers to
};

struct Caso {
    QString chave;
    QString sql;
};

class Preparo : public ::testing::Test {
protected:
    void SetUp() override {
        conexao.params() = banco.params();
        conexao.connect();
    }

    // key -> first error message; every case is run in its own statement.
    std::map<QString, QString> falhas(const std::vector<Caso>& casos) {
        std::map<QString, QString> r;
        for (const Caso& c : casos) {
            try {
                db::Query q(conexao, c.sql.toStdString());
                q.open();
                q.close();
            } catch (const std::exception& e) {
                if (!r.count(c.chave)) r[c.chave] = QString::fromUtf8(e.what()) + QStringLiteral("\n  ") + c.sql;
            }
        }
        return r;
    }

    // Returns how many of the expected failures these cases hold.
    int conferir(const std::vector<Caso>& casos) {
        const auto f = falhas(casos);
        std::set<QString> chaves;
        for (const Caso& c : casos) chaves.insert(c.chave);
        for (const auto& [chave, erro] : f)
            EXPECT_TRUE(kFalhasEsperadas.count(chave)) << chave.toStdString() << ": " << erro.toStdString();
        int esperadas = 0;
        for (const QString& chave : kFalhasEsperadas) {
            if (!chaves.count(chave)) continue;
            ++esperadas;
            if (!f.count(chave)) ADD_FAILURE() << chave.toStdString() << " was expected to fail";
        }
        return esperadas;
    }

    testdb::TempDatabase banco{testdb::Kind::Company};
    db::Connection conexao;
};

const char* const kEstados[] = {"MG", "AC", "AM", "BA", "MT", "PA", "PB", "PE", "SP", "PR", "RO", "PI", "RR", "SE", "ES"};

}  // namespace

TEST_F(Preparo, ListasDasContasCorrentesNoDiario) {
    std::vector<Caso> casos;
    std::set<QString> vistos;
    std::set<QString> nomes;
    QStringList anos = exerciciosDoTeste();
    anos.removeAll(QStringLiteral("20X5"));
    for (const char* uf : kEstados)
        for (const QString& ano : anos)
            for (int codigo = 0; codigo <= 100; ++codigo)
                for (const char* modo : {"A", "S", "G", "TCES", "TCEG"}) {
                    const CamposContaCorrente r = camposContaCorrente(contexto(QLatin1String(uf), ano), codigo, QLatin1String(modo));
                    if (!r.atribuido()) continue;
                    if (r.ehLista()) {
                        for (const QString& n : r.nomes()) nomes.insert(n);
                        continue;
                    }
                    const bool agrupamento = modo[0] == 'G' || QLatin1String(modo) == QLatin1String("TCEG");
                    const QString sql = agrupamento ? QStringLiteral("SELECT COUNT(*)") + kFonteDiario + QStringLiteral(" GROUP BY ") + r.texto()
                                                    : QStringLiteral("SELECT ") + r.texto() + kFonteDiario;
                    if (r.texto().isEmpty() || !vistos.insert(sql).second) continue;
                    casos.push_back({QStringLiteral("%1 %2 %3").arg(QLatin1String(uf)).arg(codigo).arg(QLatin1String(modo)), sql});
                }
    EXPECT_GT(casos.size(), 300u);
    EXPECT_EQ(conferir(casos), 1);

    // Every name of mode "A" is a column of the journal (VINCODIGO_TCE of the application-code table).
    for (const QString& n : nomes) {
        const QString sql = n == QLatin1String("VINCODIGO_TCE") ? QStringLiteral("SELECT VINCODIGO.VINCODIGO_TCE FROM VINCODIGO")
                                                                : QStringLiteral("SELECT CONDIA_TCE.") + n + QStringLiteral(" FROM CONDIA_TCE");
        EXPECT_TRUE(falhas({{n, sql}}).empty()) << n.toStdString();
    }
}

TEST_F(Preparo, FragmentosMSCNaConsultaDeSaldos) {
    std::vector<Caso> casos;
    auto consulta = [](const QString& s, const QString& l, const QString& g) {
        return QStringLiteral("SELECT ") + s + kFonteMSC + l + QStringLiteral(" GROUP BY A.UG") + g;
    };
    for (const char* ano : {"2018", "2019", "2020", "2021", "2022"})
        for (int nivel = 7; nivel <= 11; ++nivel)
            for (const char* uf : {"SP", "PB", "PA", "MS"})
                for (int codigo = 0; codigo <= 9; ++codigo) {
                    ContextoContaCorrente ctx = contexto(QLatin1String(uf), QLatin1String(ano));
                    ctx.nivelReceita = [nivel] { return nivel; };
                    const CamposContaCorrente s = camposMatriz(ctx, codigo, "S"), l = camposMatriz(ctx, codigo, "L"),
                                              g = camposMatriz(ctx, codigo, "G");
                    if (!s.atribuido() || !l.atribuido()) continue;
                    const QString tabela = QLatin1String(ano) == QLatin1String("2022") ? QStringLiteral("outros") : QLatin1String(ano);
                    QString chave = QStringLiteral("MATRIZ %1 %2").arg(tabela).arg(codigo);
                    if (codigo == 6) chave += QStringLiteral(" nivel %1").arg(nivel);
                    if (QLatin1String(ano) == QLatin1String("2018") && codigo == 3) chave += QStringLiteral(" S");
                    casos.push_back({chave, consulta(s.texto(), l.texto(), g.texto())});
                }
    for (int codigo = 0; codigo <= 9; ++codigo) {
        const ContextoContaCorrente ctx = contexto(QStringLiteral("AL"), QStringLiteral("2022"));
        casos.push_back({QStringLiteral("AL %1").arg(codigo),
                         consulta(camposContaCorrenteAL(ctx, codigo, "S").texto(), camposContaCorrenteAL(ctx, codigo, "L").texto(),
                                  camposContaCorrenteAL(ctx, codigo, "G").texto())});
    }
    EXPECT_EQ(conferir(casos), 2);
}
