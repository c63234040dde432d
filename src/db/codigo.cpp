/*
 * Cuts the blanks on the right through one helper that works on views, so comparing two codes
 * copies no text.
 */
#include "db/codigo.h"

namespace db {

namespace {

QStringView semBrancosADireita(QStringView t) {
    qsizetype fim = t.size();
    while (fim > 0 && t[fim - 1] == u' ') --fim;
    return t.first(fim);
}

}  // namespace

QString textoCodigo(const QString& texto) {
    const QStringView t = semBrancosADireita(texto);
    // With nothing to cut, the same QString goes back, sharing its data instead of building a new
    // one.
    return t.size() == texto.size() ? texto : t.toString();
}

QString textoCodigo(const Value& valor) { return textoCodigo(valor.toQString()); }

bool mesmoCodigo(QStringView a, QStringView b) { return semBrancosADireita(a) == semBrancosADireita(b); }

bool codigoEm(QStringView codigo, const QStringList& codigos) {
    for (const QString& c : codigos)
        if (mesmoCodigo(codigo, c)) return true;
    return false;
}

}  // namespace db
