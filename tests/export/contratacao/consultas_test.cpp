#include <QDate>
#include <gtest/gtest.h>

#include "db/pecassql.h"
#include "dbfixture.h"
#include "db/field.h"
#include "db/query.h"
#include "export/arquivos.h"
#include "export/contratacao/comum.h"

using namespace cidades;
using namespace cidades::contratacao;

namespace {

// Every query of every contracting file prepares and runs on the empty schema, with the
// period bound as dates: a typo in a column or a table name fails here.
TEST(ConsultasContratacao, TodasExecutamNoEsquemaVazio) {
    testdb::TempDatabase db(testdb::Kind::Company);
    db::Connection c(db.params());
    c.connect();
    const db::TiposColunas tipos = db::TiposColunas::doBanco(c);
    int consultas = 0;
    for (const DescritorArquivo* a : arquivosContratacao()) {
        for (const Secao& s : a->secoes) {
            if (s.tipo == Secao::Tipo::Reservada) continue;
            SCOPED_TRACE(a->arquivo.toStdString() + " / " + s.registro.elemento.toStdString());
            const std::string texto = db::pecasSql(s.consulta.toStdString(), &tipos);
            EXPECT_EQ(texto.find("{lote:"), std::string::npos);
            db::Query q(c, texto);
            ASSERT_TRUE(q.params().has("INI"));
            ASSERT_TRUE(q.params().has("FIM"));
            q.setParam("INI", db::Value(QDate(2022, 3, 1)));
            q.setParam("FIM", db::Value(QDate(2022, 3, 31)));
            EXPECT_NO_THROW(q.open());
            EXPECT_TRUE(q.eof());
            // Every column an element reads is one of the query's.
            for (const Campo& campo : s.registro.campos) {
                if (!campo.leColuna()) continue;
                EXPECT_GE(q.fieldIndex(campo.coluna), 0) << campo.elemento.toStdString();
            }
            ++consultas;
        }
    }
    EXPECT_EQ(consultas, 80);
}

// A text or digits element fed by a number holds a whole number (codes, items, lotes, terms in
// days) in every file of both runs: no such element reads a column with decimals from the
// schema, so that a number with decimals there is always a value out of its format.
TEST(ConsultasContratacao, ElementosDeTextoEDigitosLeemNumerosInteiros) {
    testdb::TempDatabase db(testdb::Kind::Company);
    db::Connection c(db.params());
    c.connect();
    const db::TiposColunas tipos = db::TiposColunas::doBanco(c);
    int numericos = 0;
    for (const OrdemExecucao* ordem : {&arquivosMensais(), &arquivosContratacao()}) {
        for (const DescritorArquivo* a : *ordem) {
            for (const Secao& s : a->secoes) {
                if (s.tipo == Secao::Tipo::Reservada) continue;
                db::Query q(c, db::pecasSql(s.consulta.toStdString(), &tipos));
                q.setParam("INI", db::Value(QDate(2022, 3, 1)));
                q.setParam("FIM", db::Value(QDate(2022, 3, 31)));
                q.open();
                for (const Campo& campo : s.registro.campos) {
                    if (!campo.leColuna() || (campo.tipo != FormatoRet::T && campo.tipo != FormatoRet::N)) continue;
                    const db::FieldDef& f = q.fields().at(static_cast<std::size_t>(q.fieldIndex(campo.coluna)));
                    const bool inteiro = f.type == db::FieldType::SmallInt || f.type == db::FieldType::Integer ||
                                         f.type == db::FieldType::BigInt ||
                                         (f.type == db::FieldType::Numeric && f.scale == 0);
                    const bool decimal = f.type == db::FieldType::Numeric || f.type == db::FieldType::Float ||
                                         f.type == db::FieldType::Double;
                    EXPECT_TRUE(inteiro || !decimal) << a->arquivo.toStdString() << " / " << campo.elemento.toStdString();
                    if (inteiro) ++numericos;
                }
            }
        }
    }
    EXPECT_GT(numericos, 100);
}

}  // namespace
