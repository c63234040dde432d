#pragma once
// Field formatter of the CidadES files: turns a column value into the text of an element.
#include <QString>
#include <QStringView>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "db/value.h"

namespace cidades {

// The format codes of an element ("T 250", "N 5").
enum class FormatoRet { T, N, V, D, DSBarra, S, ND, CPFSemPontos };

// The code of a format, or nothing when the text names none. Codes compare exactly, except
// "DSBARRA", which is taken in any case.
constexpr std::optional<FormatoRet> formatoRet(std::string_view codigo) {
    if (codigo == "T") return FormatoRet::T;
    if (codigo == "N") return FormatoRet::N;
    if (codigo == "V") return FormatoRet::V;
    if (codigo == "D") return FormatoRet::D;
    if (codigo == "S") return FormatoRet::S;
    if (codigo == "ND") return FormatoRet::ND;
    if (codigo == "CPFSemPontos") return FormatoRet::CPFSemPontos;
    if (codigo.size() == 7) {
        constexpr std::string_view ds = "DSBARRA";
        for (std::size_t i = 0; i < 7; ++i) {
            const char c = codigo[i] >= 'a' && codigo[i] <= 'z' ? static_cast<char>(codigo[i] - 'a' + 'A') : codigo[i];
            if (c != ds[i]) return std::nullopt;
        }
        return FormatoRet::DSBarra;
    }
    return std::nullopt;
}
std::optional<FormatoRet> formatoRet(QStringView codigo);

// A format written as its code in a record description: an unknown code does not compile.
struct Formato {
    FormatoRet codigo;
    constexpr Formato(FormatoRet f) : codigo(f) {}
    consteval Formato(const char* texto) : codigo(exigir(formatoRet(texto))) {}

private:
    static consteval FormatoRet exigir(std::optional<FormatoRet> f) {
        if (!f) throw std::invalid_argument("código de formato desconhecido");
        return *f;
    }
};

// A format code that names no format: an error of the program, never a silent cut.
class FormatoDesconhecido : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Formats Valor by the type code: "T" text cut and trimmed, "N" digits filled with zeros,
// "V" amount "1234.50", "D" date "YYYY-MM-DD", "DSBARRA" "DDMMYYYY", "S" fixed-width text,
// "ND" digits filled on the right, "CPFSemPontos" document number without punctuation.
// Text values are read as the dataset shows them (pt_BR: "1234,56", "31/01/2022"); a date
// may also come as the database writes it ("2022-03-20", "2022-03-20 00:00:00.0000"), and
// a time of day after it does not count.
// A number or date that cannot be read throws db::ConversionError.
// An unknown code throws FormatoDesconhecido.
QString Ret(const QString& Tipo, const QString& Valor, int Tamanho);
QString Ret(FormatoRet Tipo, const QString& Valor, int Tamanho);

// The same for a typed column: amounts are taken as exact decimals, dates as dates,
// NULL as the empty text; other values by the text the dataset shows for them.
QString Ret(const QString& Tipo, const db::Value& Valor, int Tamanho);
QString Ret(FormatoRet Tipo, const db::Value& Valor, int Tamanho);

// Ret for the files: a number, year or amount too large for its field is neither cut nor
// changed. Returns nothing, and the reason in `motivo`, when the value does not fit:
// "N" a number (a numeric column, or a text that is a plain integer such as a calculated
// year) with more significant digits than the size, below zero, or with decimals (a numeric
// column holding 10,5); "V" an amount wider than the size (sign apart) or beyond the range
// of amounts; "D"/"DSBARRA" a year outside 1 to 9999, or a text that holds no date; "T" a
// numeric column with decimals, below zero or with more digits than the size (a text element
// fed by a number, a code, an item or a term in days, holds a whole number). Text columns (document numbers, codes) keep Ret's cut to the
// size, but a plain negative number there does not fit either; every other case is formatted
// as Ret does.
std::optional<QString> retNoTamanho(FormatoRet Tipo, const db::Value& Valor, int Tamanho, QString& motivo);
std::optional<QString> retNoTamanho(FormatoRet Tipo, const QString& Valor, int Tamanho, QString& motivo);
// The reason logged for a number with decimals where a whole number is expected.
const QString& motivoNaoInteiro();
// Whether the value is a number with decimals other than zero (a numeric column's 10,5).
bool numeroFracionario(const db::Value& Valor);
// Whether an amount as written ("-1234.50") fits a field of the size.
bool valorCabe(std::string_view texto, int Tamanho);

// Amount with two decimals and a point: rounded first to four decimals (halves to even),
// then to two (halves away from zero). "-1234.50", "0.00".
QString formatarValor(const db::Decimal& valor);

// Only the characters "0" to "9" of the text.
QString somenteDigitos(const QString& texto);

}  // namespace cidades
