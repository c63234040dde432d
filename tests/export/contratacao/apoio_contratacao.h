#pragma once
// Helpers of the contracting-file tests: the database every test starts from, writing one
// file of March 2022, reading the files back, checking them with an XML parser and taking
// their records apart.
#include <QDate>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "db/script.h"
#include "../apoio_teste.h"
#include "dbfixture.h"
#include "export/descritor.h"
#include "export/escritorxml.h"

namespace contratacao_teste {

// Empty when the text is well-formed XML, else the parser's message.
inline QString erroXml(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    while (!r.atEnd()) r.readNext();
    return r.hasError() ? r.errorString() + QStringLiteral(" (linha %1)").arg(r.lineNumber()) : QString();
}

// One record of a file: its element and its elements with their values, in order.
struct RegistroLido {
    QString nome;
    QList<QPair<QString, QString>> campos;
    bool tem(const QString& elemento) const {
        for (const auto& c : campos)
            if (c.first == elemento) return true;
        return false;
    }
    QString valor(const QString& elemento) const {
        for (const auto& c : campos)
            if (c.first == elemento) return c.second;
        return QStringLiteral("<ausente>");
    }
};

// The records of a file (depth 3 under the root and the schema element).
inline std::vector<RegistroLido> registros(const QByteArray& xml) {
    std::vector<RegistroLido> r;
    QXmlStreamReader x(xml);
    int nivel = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            ++nivel;
            if (nivel == 3) r.push_back({x.name().toString(), {}});
            if (nivel == 4) {
                const QString nome = x.name().toString();
                r.back().campos.append({nome, x.readElementText()});
                --nivel;
            }
        } else if (x.isEndElement()) {
            --nivel;
        }
    }
    return r;
}

inline std::vector<RegistroLido> doTipo(const std::vector<RegistroLido>& todos, const QString& nome) {
    std::vector<RegistroLido> r;
    for (const auto& g : todos)
        if (g.nome == nome) r.push_back(g);
    return r;
}

inline void carregarFixture(db::Connection& c) { db::runScriptFile(c, ORVIK_TEST_DATA "/contratacao/fixture.sql"); }

// The values of one element in the records of one type, in file order.
inline QStringList valores(const std::vector<RegistroLido>& todos, const QString& registro, const QString& elemento) {
    QStringList r;
    for (const auto& g : doTipo(todos, registro)) r << g.valor(elemento);
    return r;
}

// The fixture of every contracting test: a company database of 2022 with, as its base,
// either the company row, managing unit 1 and three suppliers kept as the company keeps them
// (CODTIP '02' and '01'), or the whole contracting fixture (fixture.sql); then the suite's own
// changes, if any. gravar writes one file of March 2022 for the entity type tipoEntidade.
class ContratacaoTeste : public ::testing::Test {
protected:
    enum class Base { Empresa, Fixture };

    explicit ContratacaoTeste(Base base = Base::Empresa, std::vector<std::string> ajustes = {})
        : base_(base), ajustes_(std::move(ajustes)) {}

    void SetUp() override {
        c.connect();
        if (base_ == Base::Fixture) {
            carregarFixture(c);
        } else {
            c.execute("INSERT INTO CADCLI (CGC, MEXER, EMPRESA) VALUES ('1', '2022', 1)");
            c.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME, COD_TCE, TIPO, ENDERECO) "
                      "VALUES (1, 'P', '057E0200001', 2, 'Rua & <Centro>')");
            c.execute("INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, FAX) "
                      "VALUES (1, '02', '18473652000109', 'Fornecedor', '3333')");
            c.execute("INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, CARGO) "
                      "VALUES (2, '01', '36914725891', 'Sócio', 'Diretor')");
            c.execute("INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME) VALUES (3, '02', '27080605000196', 'Gerenciador')");
        }
        for (const std::string& s : ajustes_) c.execute(s);
    }

    // The run of March 2022 on this database.
    cidades::ContextoExecucao contexto() {
        cidades::ContextoExecucao ctx;
        ctx.tipo = cidades::TipoExecucao::Contratacao;
        ctx.inicio = QDate(2022, 3, 1);
        ctx.fim = QDate(2022, 3, 31);
        ctx.tipoEntidade = tipoEntidade;
        ctx.conexao = &c;
        return ctx;
    }

    // Writes the file of the description in dir and reads its records back; the file must be
    // well-formed XML.
    std::vector<RegistroLido> gravar(const cidades::DescritorArquivo& d) {
        cidades::EscritorXml w(&c);
        w.PathTXT = dir.path() + "/";
        w.tipo = cidades::TipoExecucao::Contratacao;
        w.gravarArquivo(d, contexto());
        const QByteArray xml = ler(dir.path() + "/" + d.arquivo);
        EXPECT_EQ(erroXml(xml), QString());
        return registros(xml);
    }

    testdb::TempDatabase db{testdb::Kind::Company};
    db::Connection c{db.params()};
    QTemporaryDir dir;
    QString tipoEntidade = QStringLiteral("2");

private:
    Base base_;
    std::vector<std::string> ajustes_;
};

}  // namespace contratacao_teste
