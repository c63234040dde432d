#include "export/formatacao.h"

#include <QDate>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "db/datatexto.h"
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

[[noreturn]] void dataInvalida(const QString& valor) {
    throw db::ConversionError("'" + valor.toStdString() + "' is not a valid date");
}

bool digito(QChar c) { return c >= u'0' && c <= u'9'; }

// A date as a text holds it (db::lerDataTexto); any other text is no date.
QDate lerData(const QString& valor) {
    const QDate d = db::lerDataTexto(valor);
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
        // Whatever form the date comes in, the element holds the date alone.
        r = db::textoEmBranco(Valor) ? QString() : textoData(lerData(Valor), true);
    }
    if (Tipo == DSBarra) {
        r = db::textoEmBranco(Valor) ? QStringLiteral("00000000")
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

namespace {

QString motivoDigitos(int tamanho) {
    return QStringLiteral("tem mais dígitos do que os %1 do campo").arg(tamanho);
}

// A plain integer: an optional sign and decimal digits, blanks around. Leading zeros do
// not count as digits of the number.
bool inteiroSimples(QStringView s, bool& negativo, int& significativos) {
    qsizetype b = 0, e = s.size();
    while (b < e && branco(s[b])) ++b;
    while (e > b && branco(s[e - 1])) --e;
    negativo = false;
    if (b < e && (s[b] == u'-' || s[b] == u'+')) negativo = s[b++] == u'-';
    if (b == e) return false;
    significativos = 0;
    for (qsizetype i = b; i < e; ++i) {
        const QChar c = s[i];
        if (c < u'0' || c > u'9') return false;
        if (significativos > 0 || c != u'0') ++significativos;
    }
    if (significativos == 0) negativo = false;  // "-0" is zero
    return true;
}

// The year of a "day/month/year" text when its three parts are digits.
std::optional<qsizetype> digitosDoAno(const QString& valor) {
    const QString aparado = aparar(valor);
    const std::optional<QStringView> data = db::parteDataTexto(aparado);
    if (!data) return std::nullopt;
    const QList<QStringView> partes = db::partesDiaMesAno(*data);
    if (partes.size() != 3) return std::nullopt;
    for (QStringView p : partes) {
        if (p.isEmpty()) return std::nullopt;
        for (QChar c : p)
            if (!digito(c)) return std::nullopt;
    }
    qsizetype i = 0;
    while (i + 1 < partes[2].size() && partes[2][i] == u'0') ++i;
    return partes[2].size() - i;
}

bool anoValido(const QDate& d) { return !d.isValid() || (d.year() >= 1 && d.year() <= 9999); }

const QString kAnoForaDoIntervalo = QStringLiteral("tem o ano fora do intervalo de 1 a 9999");
const QString kNaoEhData = QStringLiteral("não é uma data válida");
const QString& kNaoEhInteiro = motivoNaoInteiro();

std::optional<QString> valorNoTamanho(const std::function<QString()>& formatar, int tamanho, QString& motivo) {
    QString r;
    try {
        r = formatar();
    } catch (const std::overflow_error&) {
        motivo = QStringLiteral("está fora do intervalo dos valores");
        return std::nullopt;
    }
    const QByteArray b = r.toLatin1();
    if (!valorCabe(std::string_view(b.constData(), static_cast<std::size_t>(b.size())), tamanho)) {
        motivo = QStringLiteral("tem mais caracteres do que os %1 do campo").arg(tamanho);
        return std::nullopt;
    }
    return r;
}

// Whether a numeric value is a whole number, not below zero, of at most `Tamanho` digits.
bool inteiroCabe(const db::Value& Valor, int Tamanho, QString& motivo) {
    using db::ValueType;
    const ValueType t = Valor.type();
    if (numeroFracionario(Valor)) {
        motivo = kNaoEhInteiro;
        return false;
    }
    bool negativo = false;
    int digitos = 0;
    if (t == ValueType::Integer) {
        const std::int64_t n = Valor.integer();
        negativo = n < 0;
        digitos = static_cast<int>(std::to_string(n).size()) - (negativo ? 1 : 0);
    } else if (t == ValueType::Decimal) {
        const std::string inteira = Valor.decimal().rescaled(0, db::Rounding::Truncate).toString();
        negativo = !inteira.empty() && inteira[0] == '-';
        digitos = static_cast<int>(inteira.size()) - (negativo ? 1 : 0);
    } else {
        const double v = Valor.floating();
        negativo = v <= -1;
        digitos = !std::isfinite(v) ? Tamanho + 1 : static_cast<int>(std::to_string(std::trunc(std::fabs(v))).find('.'));
    }
    if (negativo) {
        motivo = QStringLiteral("é negativo");
        return false;
    }
    if (Tamanho > 0 && digitos > Tamanho) {
        motivo = motivoDigitos(Tamanho);
        return false;
    }
    return true;
}

}  // namespace

const QString& motivoNaoInteiro() {
    static const QString m = QStringLiteral("não é um número inteiro");
    return m;
}

bool numeroFracionario(const db::Value& Valor) {
    switch (Valor.type()) {
    case db::ValueType::Decimal: {
        const db::Decimal& d = Valor.decimal();
        return d.rescaled(0, db::Rounding::Truncate) != d;
    }
    case db::ValueType::Double: {
        const double v = Valor.floating();
        return std::isfinite(v) && std::trunc(v) != v;
    }
    default: return false;
    }
}

bool valorCabe(std::string_view texto, int Tamanho) {
    // An amount is never cut; only a field wide enough for its point and two decimals
    // limits it.
    if (Tamanho <= 3) return true;
    if (!texto.empty() && texto.front() == '-') texto.remove_prefix(1);
    return static_cast<int>(texto.size()) <= Tamanho;
}

std::optional<QString> retNoTamanho(FormatoRet Tipo, const QString& Valor, int Tamanho, QString& motivo) {
    using enum FormatoRet;
    if (Tipo == N && Tamanho > 0) {
        bool negativo = false;
        int significativos = 0;
        if (inteiroSimples(Valor, negativo, significativos)) {
            if (negativo) {
                motivo = QStringLiteral("é negativo");
                return std::nullopt;
            }
            if (significativos > Tamanho) {
                motivo = motivoDigitos(Tamanho);
                return std::nullopt;
            }
            // Zeros before the number would push its last digits out of the field.
            return Ret(Tipo, somenteDigitos(Valor).right(significativos), Tamanho);
        }
    } else if (Tipo == V) {
        return valorNoTamanho([&] { return Ret(Tipo, Valor, Tamanho); }, Tamanho, motivo);
    } else if (Tipo == D || Tipo == DSBarra) {
        if (const auto n = digitosDoAno(Valor); n && *n > 4) {
            motivo = kAnoForaDoIntervalo;
            return std::nullopt;
        }
        // A text that holds no date is the row's error, never written as it came.
        try {
            return Ret(Tipo, Valor, Tamanho);
        } catch (const db::ConversionError&) {
            motivo = kNaoEhData;
            return std::nullopt;
        }
    }
    return Ret(Tipo, Valor, Tamanho);
}

std::optional<QString> retNoTamanho(FormatoRet Tipo, const db::Value& Valor, int Tamanho, QString& motivo) {
    using enum FormatoRet;
    using db::ValueType;
    const ValueType t = Valor.type();
    const bool numero = t == ValueType::Integer || t == ValueType::Decimal || t == ValueType::Double;
    if ((Tipo == N && Tamanho > 0 && numero) || (Tipo == T && numero)) {
        // A number in a digits element, or in a text element (a code, an item, a term in days),
        // is a whole number not below zero, written whole: digits glued across the decimal
        // comma, or cut to the size, would be another number.
        if (!inteiroCabe(Valor, Tamanho, motivo)) return std::nullopt;
    } else if (Tipo == N && Tamanho > 0 && t == ValueType::Text) {
        // Text columns hold document numbers and codes, whose digits are cut to the size;
        // but a minus sign before a plain number would be lost.
        bool negativo = false;
        int significativos = 0;
        if (inteiroSimples(QString::fromStdString(Valor.text()), negativo, significativos) && negativo) {
            motivo = QStringLiteral("é negativo");
            return std::nullopt;
        }
    } else if (Tipo == V) {
        if (t == ValueType::Text) return retNoTamanho(Tipo, QString::fromStdString(Valor.text()), Tamanho, motivo);
        return valorNoTamanho([&] { return Ret(Tipo, Valor, Tamanho); }, Tamanho, motivo);
    } else if (Tipo == D || Tipo == DSBarra) {
        if ((t == ValueType::Date && !anoValido(Valor.date())) ||
            (t == ValueType::Timestamp && !anoValido(Valor.timestamp().date))) {
            motivo = kAnoForaDoIntervalo;
            return std::nullopt;
        }
        if (t == ValueType::Text) return retNoTamanho(Tipo, QString::fromStdString(Valor.text()), Tamanho, motivo);
    }
    return Ret(Tipo, Valor, Tamanho);
}

}  // namespace cidades
