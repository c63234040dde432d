#pragma once
// Helpers of the tests that run the demonstration's March on a company schema declared as an
// older installation declares it, and compare every file with the stand-in schema's.
#include <QDir>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

#include "apoio_teste.h"
#include "db/query.h"
#include "db/script.h"
#include "dbfixture.h"
#include "export/dmarqs2022.h"

namespace esquemas_teste {

inline void carregarDemonstracao(db::Connection& c) {
    for (const std::string& f : db::scriptsOf(testdb::scriptsDir(), "demo")) db::runScriptFile(c, f);
}

struct Execucao {
    QStringList mensagens;
    int erros = 0;
};

// The March runs of the demonstration, MENSAIS and CONTRATAÇÃO, into `pasta`.
inline std::vector<Execucao> gerarMarco(db::Connection& c, const QString& pasta) {
    std::vector<Execucao> r;
    for (const char* tipo : {"MENSAIS", "CONTRATAÇÃO"}) {
        const QString subpasta = pasta + "/" + QString::fromUtf8(tipo);
        QDir().mkpath(subpasta);
        ProgressoTeste prog;
        AvisosTeste avisos;
        cidades::TDmArqs_2022 g({&c, &prog, &avisos, tipoEntidadeDaBase(c)});
        g.Gera_arquivos(QString::fromUtf8(tipo), "1", subpasta + "/", QStringLiteral("03 - MARÇO"), false);
        r.push_back({avisos.mensagens(), g.GetQuantidadeErros()});
    }
    return r;
}

// Every table's rows stored in the reverse order: an engine that reads a table through its
// pages, or ties in an index by record number, then gives its rows the other way round, and
// only an order the statement states keeps the files as they are. Returns the number of tables
// turned round.
inline int linhasInvertidas(db::Connection& c) {
    std::vector<std::string> tabelas;
    {
        db::Query q(c, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NULL "
                       "AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
        for (q.open(); !q.eof(); q.next()) tabelas.push_back(q.value(0).toString());
    }
    int invertidas = 0;
    for (const std::string& t : tabelas) {
        std::vector<std::string> colunas;
        db::Query k(c, "SELECT TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
                       "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = '" + t +
                       "' AND F.RDB$COMPUTED_BLR IS NULL ORDER BY RF.RDB$FIELD_POSITION");
        for (k.open(); !k.eof(); k.next()) colunas.push_back(k.value(0).toString());
        std::string lista, marcas;
        for (std::size_t i = 0; i < colunas.size(); ++i) {
            lista += (i ? ", " : "") + colunas[i];
            marcas += (i ? ", :P" : ":P") + std::to_string(i);
        }
        std::vector<std::vector<db::Value>> linhas;
        db::Query l(c, "SELECT " + lista + " FROM " + t);
        for (l.open(); !l.eof(); l.next()) linhas.push_back(l.row());
        l.close();
        if (linhas.size() < 2) continue;
        c.execute("DELETE FROM " + t);
        db::Query ins(c, "INSERT INTO " + t + " (" + lista + ") VALUES (" + marcas + ")");
        for (auto r = linhas.rbegin(); r != linhas.rend(); ++r) {
            for (std::size_t i = 0; i < r->size(); ++i) ins.setParam("P" + std::to_string(i), (*r)[i]);
            ins.execute();
        }
        ++invertidas;
    }
    return invertidas;
}

// The first line where the files differ, with the line of each ("" when they are equal).
inline std::string primeiraDiferenca(const QByteArray& gerado, const QByteArray& esperado) {
    if (gerado == esperado) return {};
    const QList<QByteArray> a = gerado.split('\n'), b = esperado.split('\n');
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QByteArray la = i < a.size() ? a[i] : "<fim>", lb = i < b.size() ? b[i] : "<fim>";
        if (la != lb)
            return "linha " + std::to_string(i + 1) + " (de " + std::to_string(a.size()) + " e " +
                   std::to_string(b.size()) + "): " + la.trimmed().toStdString() + " | esperada: " + lb.trimmed().toStdString();
    }
    return "diferem";
}

// Every file of the runs in `gerado` is the same, byte for byte, as in `esperado`, and the
// runs said the same; returns the number of files compared. The contracting files named in
// `foraDaComparacao` are left out.
inline int compararMarco(const QString& gerado, const QString& esperado, const std::vector<Execucao>& g,
                         const std::vector<Execucao>& e, const QStringList& foraDaComparacao = {}) {
    for (std::size_t i = 0; i < e.size(); ++i) {
        EXPECT_EQ(g[i].mensagens, e[i].mensagens);
        EXPECT_EQ(g[i].mensagens, QStringList{"Arquivos gerados com Sucesso!!!"});
        EXPECT_EQ(g[i].erros, e[i].erros);
    }
    int arquivos = 0;
    for (const char* tipo : {"MENSAIS", "CONTRATAÇÃO"}) {
        const QString sub = QString::fromUtf8(tipo);
        const QStringList nomes = QDir(esperado + "/" + sub).entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(QDir(gerado + "/" + sub).entryList(QDir::Files, QDir::Name), nomes);
        for (const QString& nome : nomes) {
            if (sub == QStringLiteral("CONTRATAÇÃO") && foraDaComparacao.contains(nome)) continue;
            EXPECT_EQ(primeiraDiferenca(ler(gerado + "/" + sub + "/" + nome), ler(esperado + "/" + sub + "/" + nome)), "")
                << sub.toStdString() << "/" << nome.toStdString();
            ++arquivos;
        }
    }
    return arquivos;
}

}  // namespace esquemas_teste
