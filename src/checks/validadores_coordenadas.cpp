// Coordinates of a place against its municipality's ranges in TABMUNICIPIO. MG stores each
// range negated. Errors are shown here and end in a fixed answer.
#include <QLocale>
#include <exception>

#include "checks/verificacoescadastro.h"

namespace checks {
namespace {

// Bounds in their real sign, ready to be shown: minimo is the lower end once the MG negation has
// been undone.
struct Faixas {
    double minimo;
    double maximo;
};

// The city's real range of one coordinate ("LATITUDE" or "LONGITUDE"); none when no row.
std::optional<Faixas> faixaCidade(db::Connection& conexao, const char* coordenada, const QString& codigo, bool mg) {
    const std::string c(coordenada);
    db::Query q(conexao);
    // Column names cannot be bound as parameters, so they are built from the literal the public
    // methods hand down; the city code itself is bound.
    q.setSql("SELECT " + c + "_MINIMA, " + c + "_MAXIMA FROM TABMUNICIPIO WHERE CODIGO = ?");
    q.params() = db::Params{db::Value(codigo.trimmed())};
    q.open();
    if (q.eof()) return std::nullopt;
    const double a = q.value(0).toDouble(), b = q.value(1).toDouble();
    // Negating reverses the order, so the ends swap as well: stored 19.5 to 20.1 becomes -20.1 to
    // -19.5.
    return mg ? Faixas{-b, -a} : Faixas{a, b};
}

// Tests the value against each row of the city until one contains it. A city without a row gives
// false here, while faixaCidade gives none and the interval text stays empty.
bool dentroDaFaixa(db::Connection& conexao, const char* coordenada, const QString& codigo, const QString& valor, bool mg) {
    QString texto = valor.trimmed();
    // The C locale wants a decimal point, so "-19,92" is read as -19.92. Text with both marks,
    // such as "1.234,5", ends with two points and throws below.
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double v = QLocale::c().toDouble(texto, &ok);
    if (!ok) throw std::runtime_error(QStringLiteral("'%1' não é um valor numérico válido").arg(valor).toStdString());
    const std::string c(coordenada);
    db::Query q(conexao);
    q.setSql("SELECT " + c + "_MINIMA, " + c + "_MAXIMA FROM TABMUNICIPIO WHERE CODIGO = ?");
    q.params() = db::Params{db::Value(codigo.trimmed())};
    q.open();
    if (mg) v = -v;  // stored negated
    // Both ends are inclusive and a row with a null bound is skipped. In MG, -19.92 has become
    // 19.92 by now and fits a stored 19.5 to 20.1.
    for (; !q.eof(); q.next())
        if (!q.value(0).isNull() && !q.value(1).isNull() && v >= q.value(0).toDouble() && v <= q.value(1).toDouble())
            return true;
    return false;
}

// Up to 15 significant digits with a decimal comma: -19.92 is shown as "-19,92".
QString numero(double v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'g', 15); }

}  // namespace

// An empty text covers three cases: blank city code, city without a row, and a failure already
// shown to the user.
QString TVerificacoesCadastro::intervaloCoordenada(const char* coordenada, const QString& palavra, const QString& erro,
                                                   const QString& CodCidade_IBGE) {
    if (CodCidade_IBGE.trimmed().isEmpty()) return {};
    try {
        const auto f = faixaCidade(Conexao, coordenada, CodCidade_IBGE, UF == QLatin1String("MG"));
        if (!f) return {};
        return palavra + QStringLiteral(" entre: ") + numero(f->minimo) + QStringLiteral(" e ") + numero(f->maximo);
    } catch (const std::exception& e) {
        mensagens_->mostra(erro + QLatin1Char('\r') + QString::fromUtf8(e.what()), TipoMensagem::Erro);
        return {};
    }
}

bool TVerificacoesCadastro::coordenadaPermitida(const char* coordenada, const QString& erro, const QString& CodCidade_IBGE,
                                                const QString& valor) {
    // With no city or no value there is nothing to compare, so the answer is true and no query is
    // run.
    if (CodCidade_IBGE.trimmed().isEmpty() || valor.trimmed().isEmpty()) return true;
    try {
        return dentroDaFaixa(Conexao, coordenada, CodCidade_IBGE, valor, UF == QLatin1String("MG"));
    } catch (const std::exception& e) {
        mensagens_->mostra(erro + QLatin1Char('\r') + QString::fromUtf8(e.what()), TipoMensagem::Erro);
        return false;  // an unchecked coordinate is not accepted
    }
}

QString TVerificacoesCadastro::GetIntervaloLatitude(const QString& CodCidade_IBGE) {
    return intervaloCoordenada("LATITUDE", QStringLiteral("Latitude"), QStringLiteral("Erro ao buscar intervalo de latitude! "),
                               CodCidade_IBGE);
}

QString TVerificacoesCadastro::GetIntervaloLongitude(const QString& CodCidade_IBGE) {
    return intervaloCoordenada("LONGITUDE", QStringLiteral("Longitude"),
                               QStringLiteral("Erro ao buscar intervalo de longitude! "), CodCidade_IBGE);
}

bool TVerificacoesCadastro::LatitudePermitida(const QString& CodCidade_IBGE, const QString& Latitude) {
    return coordenadaPermitida("LATITUDE", QStringLiteral("Erro ao verificar se a latitude está dentro do intervalo permitido! "),
                               CodCidade_IBGE, Latitude);
}

bool TVerificacoesCadastro::LongitudePermitida(const QString& CodCidade_IBGE, const QString& Longitude) {
    return coordenadaPermitida("LONGITUDE",
                               QStringLiteral("Erro ao verificar se a longitude está dentro do intervalo permitido! "),
                               CodCidade_IBGE, Longitude);
}

}  // namespace checks
