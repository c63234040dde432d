// Every condition text of the standard filters and ordinary sources, with the aliases in
// place, is prepared inside a query over the company schema. The texts that cannot run are
// listed below: callers have always received them as they are.
#include <gtest/gtest.h>

#include <QSet>
#include <set>

#include "apoio_pcasp.h"
#include "db/connection.h"
#include "db/query.h"
#include "dbfixture.h"
#include "pcasp/filtrospadrao.h"

using namespace pcasp;

namespace {

// State and year stay out of nome, so one text failing in several years gives a single key in the
// failure table.
struct Caso {
    QString nome;     // operation, member and aliases: the key of the failure table
    QString detalhe;  // state and year
    QString sql;
};

QString nomeAliases(const QString& a, const QString& b) { return QStringLiteral("('%1','%2')").arg(a, b); }

// Crosses each filter member with its aliases, states and years, and turns every distinct
// non-blank condition into a runnable select.
std::vector<Caso> casos() {
    std::vector<Caso> v;
    QSet<QString> vistos;
    // A repeated text is kept only under the first nome and detalhe that produced it. If ES 2019
    // and ES 2020 yield the same condition, it runs once and is reported as "ES 2019".
    auto add = [&](const QString& nome, const QString& detalhe, const QString& de, const QString& cond) {
        if (cond.trimmed().isEmpty()) return;
        const QString sql = QStringLiteral("select 1 from ") + de + QStringLiteral(" where ") + cond;
        if (vistos.contains(sql)) return;
        vistos.insert(sql);
        v.push_back({nome, detalhe, sql});
    };
    // The FROM clause always names the tables D and E. A blank entry changes only what the filter
    // is told, which shows whether its text still resolves without that alias.
    const QList<QPair<QString, QString>> aliases = {{"D", "E"}, {"D", ""}, {"", "E"}};
    for (const char* uf : {"ES", "MT", "RS", "SP", "RN"})
        for (const char* ano : {"2019", "2020", "2021", "2022"}) {
            auto s = testepcasp::servicoEmMemoria(uf, ano);
            // TpIndiceComponente serves as an exclusive upper bound, so a member added before it
            // is covered without touching this loop.
            for (int m = 0; m < static_cast<int>(TypeFiltrosPadrao::TpIndiceComponente); ++m)
                for (const auto& [orc, emp] : aliases)
                    add(QStringLiteral("despesa %1 %2").arg(m).arg(nomeAliases(orc, emp)), QStringLiteral("%1 %2").arg(uf, ano),
                        "desdis D cross join despes E",
                        s->GetFiltrosPadraoDespesa(orc, emp, static_cast<TypeFiltrosPadrao>(m), {}));
            for (int m = 0; m < static_cast<int>(TypeFiltrosPadraoCC::TpIndiceComponenteCC); ++m)
                for (const char* tab : {"C", ""})
                    add(QStringLiteral("cc %1 '%2'").arg(m).arg(tab), QStringLiteral("%1 %2").arg(uf, ano), "descon_detalhe C",
                        s->GetFiltrosPadraoCC(tab, static_cast<TypeFiltrosPadraoCC>(m), {}));
            for (int m = 0; m < static_cast<int>(TypeFiltrosPadraoRec::TpIndiceComponenteRec); ++m)
                for (const char* tab : {"R", ""})
                    add(QStringLiteral("receita %1 '%2'").arg(m).arg(tab), QStringLiteral("%1 %2").arg(uf, ano), "recdis R",
                        s->GetFiltrosPadraoReceita(tab, static_cast<TypeFiltrosPadraoRec>(m), {}));
        }
    // Ordinary sources are checked for every state, but with the year fixed at 2022.
    for (const QString& uf : UFStrings())
        for (const char* tab : {"T", ""})
            add(QStringLiteral("ordinario '%1'").arg(tab), uf, "desdis T",
                testepcasp::servicoEmMemoria(uf, "2022")->GetFonteOrdinario(tab));
    return v;
}

}  // namespace

// Compares failures in both directions: a text that fails without being listed is an error, and so
// is a listed name that no longer fails anywhere.
TEST(PcaspPreparo, CondicoesSobreOBancoDaEmpresa) {
    // Texts that cannot run. A blank alias leaves ".COLUNA" in the condition; for the expense
    // filters a blank budget alias does so even when the commitment alias is given, because
    // the commitment part tests the budget's BALCO (COVID-19 excepted; TpEnsino100 from 2021).
    const std::set<QString> falhasEsperadas = {
        "despesa 0 ('','E')",  "despesa 1 ('','E')",  "despesa 2 ('','E')",  "despesa 3 ('','E')",
        "despesa 4 ('','E')",  "despesa 5 ('','E')",  "despesa 6 ('','E')",  "despesa 7 ('','E')",
        "despesa 8 ('','E')",  "despesa 9 ('','E')",  "despesa 11 ('','E')", "despesa 12 ('','E')",
        "despesa 13 ('','E')", "despesa 14 ('','E')", "despesa 15 ('','E')",
        "cc 0 ''", "cc 1 ''", "cc 2 ''", "cc 3 ''", "cc 4 ''", "cc 5 ''", "cc 6 ''", "cc 7 ''",
        "receita 0 ''", "receita 1 ''", "receita 2 ''",
        "ordinario ''",
    };
    testdb::TempDatabase base(testdb::Kind::Company);
    db::Connection c(base.params());
    c.connect();
    // One row per table, so that every condition is also evaluated once.
    c.execute("insert into desdis (ficha, empresa, extra, balco, funcao, subfuncao, fongrupo, foncodigo, fonro, vingrupo, "
              "vincodigo, fonte_stn, cfpro, tipo_vork, tipo_msc, compfr_stn) values (1, 1, 'N', '3211', '12', '361', '1', "
              "'01', 72000, '001', '001', '1.500.0000', '12.361.0001', 'EF', 'ED', '1001')");
    c.execute("insert into despes (pkemp, ficha, fonro, fonte_stn, foncodigo, vingrupo, vincodigo, evgrupo, evcodigo, "
              "cfpro_ant, tipo_vork, tipo_msc, compfr_stn) values (1, 1, 3140, '2.540.0000', '01', '312', '001', '1', '1', "
              "'12.365.0001', 'CR', 'N', '1070')");
    c.execute("insert into descon_detalhe (fk_descon, conta, fonro, foncodigo, vingrupo, vincodigo, fonte_stn, compfr_stn, "
              "tipo_msc) values (1, '123', 72000, '919', '312', '001', '1.602.0000', '0', 'SD')");
    c.execute("insert into recdis (ficha, extra, fonro, foncodigo, vingrupo, vincodigo, fonte_stn, compfr_stn) "
              "values (1, 'N', 3150, '919', '312', '001', '1.603.0000', '3110')");
    // The codes here match the rows above: '001'/'001' is the link of the desdis row and '1'/'1'
    // the event of the despes row. The 77000 below matches none of the fonro values seeded above.
    c.execute("insert into vincodigo (pk_vincodigo, vingrupo, vincodigo, filtropadrao) values (1, '001', '001', 'COVID19')");
    c.execute("insert into evcodigo (evgrupo, evcodigo, filtropadrao) values ('1', '1', 'COVID19')");
    c.execute("insert into fonro (pk_fonro, fonro, filtropadrao) values (1, 77000, 'COVID19')");
    int preparados = 0;
    std::set<QString> falhas;
    for (const Caso& caso : casos()) {
        try {
            // Each text gets its own query object, so one that fails leaves no state behind for
            // the next.
            db::Query q(c, caso.sql.toStdString());
            q.open();
            q.close();
            ++preparados;
        } catch (const std::exception& e) {
            // Expected failures are recorded too, because the loop after this one looks for them
            // by name.
            falhas.insert(caso.nome);
            if (!falhasEsperadas.count(caso.nome))
                ADD_FAILURE() << caso.nome.toStdString() << " " << caso.detalhe.toStdString() << ": " << e.what();
        }
    }
    for (const QString& f : falhasEsperadas)
        EXPECT_TRUE(falhas.count(f)) << f.toStdString() << " now prepares: take it off the list";
    // Blank conditions are dropped silently by casos(), so this floor catches filters that start
    // returning nothing, which would otherwise look like success.
    EXPECT_GE(preparados, 150);
}
