#pragma once
// Reading back what the funding-source loader wrote.
#include <cstdint>
#include <string>

#include "db/connection.h"
#include "db/query.h"

namespace apoio_carga {

inline std::int64_t conta(db::Connection& c, const std::string& sql) {
    db::Query q(c, sql);
    q.open();
    return q.value(0).toInt();
}

// The first column of the first row; "(nenhuma)" without rows, "(null)" for NULL.
inline std::string umTexto(db::Connection& c, const std::string& sql) {
    db::Query q(c, sql);
    q.open();
    if (q.eof()) return "(nenhuma)";
    return q.value(0).isNull() ? "(null)" : q.value(0).toString();
}

// Every loader table as text, to see that a second run changes nothing.
inline std::string retrato(db::Connection& c) {
    const char* sqls[] = {
        "SELECT FONINDUSO, DESCRICAO, DB FROM FONINDUSO ORDER BY PK_FONINDUSO",
        "SELECT FONGRUPO, FONTIPO, FONGRUPODESC, DB FROM FONGRUPO ORDER BY PK_FONGRUPO",
        "SELECT FONCODIGO, TIPO, FONCODIGODESC, VINCULADO, DB FROM FONCODIGO ORDER BY PK_FONCODIGO",
        "SELECT FONRO, DESCRICAO, DB FROM FONRO ORDER BY PK_FONRO",
        "SELECT VINGRUPO, VINGRUPONOME, DB FROM VINGRUPO ORDER BY PK_VINGRUPO",
        "SELECT VINGRUPO, VINCODIGO, VINCODIGONOME, DETALHAMENTO, PADRAO, DB FROM VINCODIGO ORDER BY PK_VINCODIGO",
        "SELECT FONTE_STN, NOME, FUNCAO, DB FROM FONTE_STN ORDER BY PK_FONTE_STN",
    };
    std::string r;
    for (const char* s : sqls) {
        db::Query q(c, s);
        q.open();
        for (; !q.eof(); q.next()) {
            for (const db::Value& v : q.row()) r += (v.isNull() ? std::string("~") : v.toString()) + "|";
            r += "\n";
        }
        r += "--\n";
    }
    return r;
}

}  // namespace apoio_carga
