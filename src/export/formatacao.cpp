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

// Read as the locale's number: decimal comma, no grouping points.
db::Decimal lerValor(const QString& valor) {
    const std::string s = valor.toStdString();
    auto d = db::Decimal::parseBr(s, false);
    if (!d) throw db::ConversionError("'" + s + "' is not a valid floating point value");
    return *d;
}

// "yyyy-MM-dd" or "ddMMyyyy", written by hand: this runs for every date of a file.
QString textoData(const QDate& d, bool iso) {
    int ano = 0, mes = 0, dia = 0;
    d.getDate(&ano, &mes, &dia);
    char buf[16];
    auto dois = [](char* p, int v) {
        p[0] = static_cast<char>('0' + v / 10);
        p[1] = static_cast<char>('0' + v % 10);
    };
    auto quatro = [](char* p, int v) {
        for (int i = 3; i >= 0; --i, v /= 10) p[i] = static_cast<char>('0' + v % 10);
    };
    if (iso) {
        quatro(buf, ano);
        buf[4] = '-';
        dois(buf + 5, mes);
        buf[7] = '-';
        dois(buf + 8, dia);
        return QString::fromLatin1(buf, 10);
    }
    dois(buf, dia);
    dois(buf + 2, mes);
    quatro(buf + 4, ano);
    return QString::fromLatin1(buf, 8);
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
    const std::string texto = quatro.toString(2, db::Rounding::HalfAwayFromZero);
    return QString::fromLatin1(texto.data(), static_cast<qsizetype>(texto.size()));
}

std::optional<FormatoRet> formatoRet(QStringView codigo) {
    if (codigo.size() > 16) return std::nullopt;
    const QByteArray b = codigo.toLatin1();
    return formatoRet(std::string_view(b.constData(), static_cast<std::size_t>(b.size())));
}

namespace {

FormatoRet exigirFormato(const QString& codigo) {
    const auto f = formatoRet(QStringView(codigo));
    if (!f) throw FormatoDesconhecido("Formato desconhecido: \"" + codigo.toStdString() + "\"");
    return *f;
}

}  // namespace

QString Ret(const QString& Tipo, const QString& Valor, int Tamanho) { return Ret(exigirFormato(Tipo), Valor, Tamanho); }

QString Ret(const QString& Tipo, const db::Value& Valor, int Tamanho) { return Ret(exigirFormato(Tipo), Valor, Tamanho); }

QString Ret(FormatoRet Tipo, const QString& Valor, int Tamanho) {
    using enum FormatoRet;
    QString r = Valor;
    if (r.contains(u'\r')) {
        r.replace(QStringLiteral("\r\n"), QString());
        r.remove(u'\r');
    }
    r = Tipo == N ? cortar(somenteDigitos(r), Tamanho) : cortar(r, Tamanho);

    if (Tipo == S) {
        const qsizetype t = tamanhoAparado(r);
        if (t < Tamanho) r += QString(Tamanho - t, u' ');
        r = cortar(r, Tamanho);
    }
    if (Tipo == T) r = aparar(r);
    if (Tipo == N) {
        const qsizetype t = tamanhoAparado(r);
        if (t < Tamanho) r.prepend(QString(Tamanho - t, u'0'));
    }
    if (Tipo == ND) {
        r = aparar(somenteDigitos(Valor));
        if (r.size() < Tamanho) r += QString(Tamanho - r.size(), u'0');
    }
    if (Tipo == V) {
        // An empty amount is written like any other amount, with a point.
        r = Valor.isEmpty() ? valorVazio(Tamanho) : formatarValor(lerValor(Valor));
    }
    if (Tipo == D) {
        if (somenteBrancos(Valor)) r.clear();
        else if (Valor.contains(u'-')) r = Valor;
        else r = textoData(lerData(Valor), true);
    }
    if (Tipo == DSBarra) {
        r = aparar(Valor).isEmpty() ? QStringLiteral("00000000")
                                    : textoData(lerData(Valor), false);
    }
    if (Tipo == CPFSemPontos) {
        r = Valor;  // the whole value: this type is never cut
        r.remove(u'.');
        r.remove(u'-');
        r.remove(u'/');
        r.remove(u',');
        // Leading blanks stay: each zero put before them makes them count in the length.
        while (tamanhoAparado(r) < Tamanho) r.prepend(u'0');
    }
    return r;
}

QString Ret(FormatoRet Tipo, const db::Value& Valor, int Tamanho) {
    using enum FormatoRet;
    using db::ValueType;
    const ValueType t = Valor.type();
    if (Tipo == V) {
        switch (t) {
        case ValueType::Null: return valorVazio(Tamanho);
        case ValueType::Decimal: return formatarValor(Valor.decimal());
        case ValueType::Integer: return formatarValor(db::Decimal::fromInt(Valor.integer()));
        case ValueType::Double: return formatarValor(db::Decimal::fromDouble(Valor.floating()));
        default: break;
        }
    } else if (Tipo == D || Tipo == DSBarra) {
        const bool semBarra = Tipo != D;
        QDate d;
        if (t == ValueType::Date) d = Valor.date();
        else if (t == ValueType::Timestamp) d = Valor.timestamp().date;
        else if (t == ValueType::Null) return semBarra ? QStringLiteral("00000000") : QString();
        if (t == ValueType::Date || t == ValueType::Timestamp) {
            if (!d.isValid()) return semBarra ? QStringLiteral("00000000") : QString();
            return semBarra ? textoData(d, false) : textoData(d, true);
        }
    } else if (Tipo == N && t == ValueType::Integer) {
        // Digits of an integer column straight away: cut to the size, zeros on the left.
        std::string digitos = std::to_string(Valor.integer());
        if (!digitos.empty() && digitos[0] == '-') digitos.erase(0, 1);
        if (Tamanho <= 0) return QString();
        if (static_cast<int>(digitos.size()) > Tamanho) digitos.resize(Tamanho);
        if (static_cast<int>(digitos.size()) < Tamanho) digitos.insert(0, Tamanho - digitos.size(), '0');
        return QString::fromLatin1(digitos.data(), static_cast<qsizetype>(digitos.size()));
    }
    if (t == ValueType::Text) return Ret(Tipo, QString::fromStdString(Valor.text()), Tamanho);
    return Ret(Tipo, Valor.toQString(), Tamanho);
}

}  // namespace cidades
