#include "export/formatacao.h"

#include <QDate>

#include "db/error.h"

namespace cidades {
namespace {

// Blanks and control characters, as the run-time library's Trim sees them.
bool branco(QChar c) { return c.unicode() <= 0x20; }

QString aparar(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && branco(s[b])) ++b;
    while (e > b && branco(s[e - 1])) --e;
    return s.mid(b, e - b);
}

qsizetype tamanhoAparado(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && branco(s[b])) ++b;
    while (e > b && branco(s[e - 1])) --e;
    return e - b;
}

// First n characters; a surrogate pair is never split in half.
QString cortar(const QString& s, int n) {
    if (n <= 0) return QString();
    if (s.size() <= n) return s;
    qsizetype k = n;
    if (s[k - 1].isHighSurrogate()) --k;
    return s.left(k);
}

bool somenteBrancos(const QString& s) {
    for (QChar c : s)
        if (c != u' ') return false;
    return true;
}

[[noreturn]] void dataInvalida(const QString& valor) {
    throw db::ConversionError("'" + valor.toStdString() + "' is not a valid date");
}

// Short date of the pt_BR locale: day/month/year; a two-digit year falls in the
// fifty years around today, as the run-time library reads it.
QDate lerData(const QString& valor) {
    const QStringList partes = aparar(valor).split(u'/');
    if (partes.size() != 3) dataInvalida(valor);
    int n[3];
    for (int i = 0; i < 3; ++i) {
        const QString p = partes[i];
        if (p.isEmpty() || p.size() > 4) dataInvalida(valor);
        for (QChar c : p)
            if (c < u'0' || c > u'9') dataInvalida(valor);
        n[i] = p.toInt();
    }
    int ano = n[2];
    if (partes[2].size() <= 2) {
        const int base = QDate::currentDate().year() - 50;
        ano += base / 100 * 100;
        if (ano < base) ano += 100;
    }
    const QDate d(ano, n[1], n[0]);
    if (!d.isValid()) dataInvalida(valor);
    return d;
}

db::Decimal lerValor(const QString& valor) {
    const std::string s = valor.toStdString();
    auto d = db::Decimal::parseBr(s);
    if (!d) throw db::ConversionError("'" + s + "' is not a valid floating point value");
    return *d;
}

QString valorVazio(int tamanho) {
    return QString(qMax(0, tamanho - 4), u'0') + QStringLiteral("0.00");
}

}  // namespace

QString somenteDigitos(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9') r += c;
    return r;
}

QString formatarValor(const db::Decimal& valor) {
    const db::Decimal quatro = valor.rescaled(4, db::Rounding::HalfEven);
    return QString::fromStdString(quatro.toString(2, db::Rounding::HalfAwayFromZero));
}

QString Ret(const QString& Tipo, const QString& Valor, int Tamanho) {
    QString r = Valor;
    if (r.contains(u'\r')) {
        r.replace(QStringLiteral("\r\n"), QString());
        r.remove(u'\r');
    }
    r = Tipo == u"N" ? cortar(somenteDigitos(r), Tamanho) : cortar(r, Tamanho);

    if (Tipo == u"S") {
        const qsizetype t = tamanhoAparado(r);
        if (t < Tamanho) r += QString(Tamanho - t, u' ');
        r = cortar(r, Tamanho);
    }
    if (Tipo == u"T") r = aparar(r);
    if (Tipo == u"N") {
        const qsizetype t = tamanhoAparado(r);
        if (t < Tamanho) r.prepend(QString(Tamanho - t, u'0'));
    }
    if (Tipo == u"ND") {
        r = aparar(somenteDigitos(Valor));
        if (r.size() < Tamanho) r += QString(Tamanho - r.size(), u'0');
    }
    if (Tipo == u"V") {
        // An empty amount is written like any other amount, with a point.
        r = Valor.isEmpty() ? valorVazio(Tamanho) : formatarValor(lerValor(Valor));
    }
    if (Tipo == u"D") {
        if (somenteBrancos(Valor)) r.clear();
        else if (Valor.contains(u'-')) r = Valor;
        else r = lerData(Valor).toString(QStringLiteral("yyyy-MM-dd"));
    }
    if (Tipo.toUpper() == u"DSBARRA") {
        r = aparar(Valor).isEmpty() ? QStringLiteral("00000000")
                                    : lerData(Valor).toString(QStringLiteral("ddMMyyyy"));
    }
    if (Tipo == u"CPFSemPontos") {
        r.remove(u'.');
        r.remove(u'-');
        r.remove(u'/');
        r.remove(u',');
        const qsizetype t = tamanhoAparado(r);
        if (t < Tamanho) r.prepend(QString(Tamanho - t, u'0'));
    }
    return r;
}

QString Ret(const QString& Tipo, const db::Value& Valor, int Tamanho) {
    using db::ValueType;
    const ValueType t = Valor.type();
    if (Tipo == u"V") {
        switch (t) {
        case ValueType::Null: return valorVazio(Tamanho);
        case ValueType::Decimal: return formatarValor(Valor.decimal());
        case ValueType::Integer: return formatarValor(db::Decimal::fromInt(Valor.integer()));
        case ValueType::Double: return formatarValor(db::Decimal::fromDouble(Valor.floating()));
        default: break;
        }
    } else if (Tipo == u"D" || Tipo.toUpper() == u"DSBARRA") {
        const bool semBarra = Tipo != u"D";
        QDate d;
        if (t == ValueType::Date) d = Valor.date();
        else if (t == ValueType::Timestamp) d = Valor.timestamp().date;
        else if (t == ValueType::Null) return semBarra ? QStringLiteral("00000000") : QString();
        if (t == ValueType::Date || t == ValueType::Timestamp) {
            if (!d.isValid()) return semBarra ? QStringLiteral("00000000") : QString();
            return d.toString(semBarra ? QStringLiteral("ddMMyyyy") : QStringLiteral("yyyy-MM-dd"));
        }
    }
    if (t == ValueType::Text) return Ret(Tipo, QString::fromStdString(Valor.text()), Tamanho);
    return Ret(Tipo, Valor.toQString(), Tamanho);
}

}  // namespace cidades
