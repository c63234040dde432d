#pragma once
// Helpers of the contracting-file tests: reading the files back, checking them with an XML
// parser and taking their records apart.
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QXmlStreamReader>
#include <vector>

#include "db/connection.h"
#include "db/script.h"

namespace contratacao_teste {

inline QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return "<ausente>";
    return f.readAll();
}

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

}  // namespace contratacao_teste
