#include "db/datatexto.h"

#include <optional>

namespace db {
namespace {

// Blanks: the space and the control characters before it (a NUL is no blank), as the statements'
// reading of a date text takes them too.
bool branco(QChar c) { return c.unicode() >= 1 && c.unicode() <= 0x20; }

bool digito(QChar c) { return c >= u'0' && c <= u'9'; }

QString aparar(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && branco(s[b])) ++b;
    while (e > b && branco(s[e - 1])) --e;
    return s.mid(b, e - b);
}

// A time of day after a date: "10:30", "10:30:00", "00:00:00.0000".
bool horaValida(QStringView s) {
    qsizetype i = 0;
    // A number of `minimo` to `maximo` digits, below `limite`.
    const auto numero = [&](qsizetype minimo, qsizetype maximo, int limite) {
        const qsizetype ini = i;
        while (i < s.size() && digito(s[i]) && i - ini < maximo) ++i;
        return i - ini >= minimo && s.mid(ini, i - ini).toInt() < limite;
    };
    if (!numero(1, 2, 24) || i >= s.size() || s[i++] != u':' || !numero(2, 2, 60)) return false;
    if (i < s.size() && s[i] == u':') {
        ++i;
        if (!numero(2, 2, 60)) return false;
        if (i < s.size() && (s[i] == u'.' || s[i] == u',')) {
            ++i;
            if (!numero(1, 9, 1000000000)) return false;
        }
    }
    return i == s.size();
}

// Digits only, 1 to `maximo` of them.
std::optional<int> numeroData(QStringView p, qsizetype maximo) {
    if (p.isEmpty() || p.size() > maximo) return std::nullopt;
    for (QChar c : p)
        if (!digito(c)) return std::nullopt;
    return p.toInt();
}

}  // namespace

bool textoEmBranco(QStringView valor) {
    for (QChar c : valor)
        if (!branco(c)) return false;
    return true;
}

std::optional<QStringView> parteDataTexto(QStringView s) {
    qsizetype fim = 0;
    while (fim < s.size() && !branco(s[fim]) && s[fim] != u'T') ++fim;
    if (fim == s.size()) return s;
    qsizetype h = fim;
    if (s[h] == u'T') ++h;
    else
        while (h < s.size() && branco(s[h])) ++h;
    if (!horaValida(s.mid(h))) return std::nullopt;
    return s.left(fim);
}

QList<QStringView> partesDiaMesAno(QStringView data) { return data.split(data.contains(u'.') ? u'.' : u'/'); }

// The short date of the pt_BR locale, day/month/year (or day.month.year, the engine's own form),
// as the dataset shows a date column, or "YYYY-MM-DD", as the database writes a date or a
// timestamp turned into text (a union of a DATE and TIMESTAMP columns).
QDate lerDataTexto(const QString& valor) {
    const QString aparado = aparar(valor);
    const std::optional<QStringView> data = parteDataTexto(aparado);
    if (!data) return {};
    if (data->contains(u'-')) {
        // Exactly "YYYY-MM-DD".
        if (data->size() != 10 || (*data)[4] != u'-' || (*data)[7] != u'-') return {};
        const auto ano = numeroData(data->mid(0, 4), 4), mes = numeroData(data->mid(5, 2), 2),
                   dia = numeroData(data->mid(8, 2), 2);
        if (!ano || !mes || !dia) return {};
        const QDate d(*ano, *mes, *dia);
        if (!d.isValid()) return {};
        return d;
    }
    const QList<QStringView> partes = partesDiaMesAno(*data);
    if (partes.size() != 3) return {};
    int n[3];
    for (int i = 0; i < 3; ++i) {
        const auto p = numeroData(partes[i], 4);
        if (!p) return {};
        n[i] = *p;
    }
    int ano = n[2];
    if (partes[2].size() <= 2) {
        const int base = QDate::currentDate().year() - 50;
        ano += base / 100 * 100;
        if (ano < base) ano += 100;
    }
    const QDate d(ano, n[1], n[0]);
    if (!d.isValid()) return {};
    return d;
}

}  // namespace db
