/*
 * Builds the values that describe a court file: elements, row conditions and sections. The campo
 * functions create a Campo and set its origin, and modifiers such as se, senao and comAtos return
 * a changed copy, so calls can be chained and a shared element stays as it was. Conditions are
 * closures that own their column names and code lists, and they read the row when they are called.
 * A section's query is checked when it is built, while executada decides later, from the run's
 * context, whether the section is written.
 */
#include "export/descritor.h"

#include "db/codigo.h"
#include "db/pecassql.h"

// The court files are logic: windows reach them only through the interfaces of progresso.h.
#if __has_include(<QWidget>)
#error "orvik_export must not use Qt Widgets: widget code goes in src/export/ui"
#endif

namespace cidades {

namespace {

// Integer, Decimal and Double are tested in their own type; the remaining types, text among them,
// go through toDecimal.
bool numeroZero(const db::Value& v) {
    switch (v.type()) {
    case db::ValueType::Null: return true;
    case db::ValueType::Integer: return v.integer() == 0;
    case db::ValueType::Decimal: return v.decimal().isZero();
    case db::ValueType::Double: return v.floating() == 0.0;
    default: break;
    }
    return v.toDecimal().isZero();
}

}  // namespace

QString textoTipoExecucao(TipoExecucao tipo) {
    switch (tipo) {
    case TipoExecucao::Orcamento: return QStringLiteral("ORÇAMENTO");
    case TipoExecucao::Mensais: return QStringLiteral("MENSAIS");
    case TipoExecucao::Contratacao: return QStringLiteral("CONTRATAÇÃO");
    case TipoExecucao::Balanco: return QStringLiteral("BALANÇO");
    }
    // Reached when the value is none of the enumerators, for instance after a cast from a number;
    // the text is then null.
    return {};
}

// Inverse of textoTipoExecucao, found by comparing with each of its texts, so the two cannot drift
// apart. The match is exact: "Mensais" or "ORCAMENTO" gives nullopt. A new run type must be added
// to this list as well.
std::optional<TipoExecucao> tipoExecucao(const QString& texto) {
    for (TipoExecucao t : {TipoExecucao::Orcamento, TipoExecucao::Mensais, TipoExecucao::Contratacao,
                           TipoExecucao::Balanco})
        if (texto == textoTipoExecucao(t)) return t;
    return std::nullopt;
}

// ---- records ------------------------------------------------------------------------------

Campo Campo::se(CondicaoLinha cond) const {
    // A second se replaces the first condition instead of adding to it; use todas to require both.
    Campo c = *this;
    c.condicao = std::move(cond);
    return c;
}

Campo Campo::senao(std::string outra) const {
    Campo c = *this;
    c.reserva = std::move(outra);
    return c;
}

Campo Campo::deInteiro(std::string colunaFracao) const {
    Campo c = *this;
    c.fracao = std::move(colunaFracao);
    return c;
}

// The base class is initialised before the members, so what() is composed as "valor: motivo" while
// both texts are still intact, and they are moved afterwards.
ValorInvalido::ValorInvalido(QString valor, QString motivo)
    : std::runtime_error(valor.toStdString() + ": " + motivo.toStdString()),
      valor_(std::move(valor)),
      motivo_(std::move(motivo)) {}

Campo campoSeq() {
    Campo c;
    c.elemento = QStringLiteral("IdNumRegistro");
    c.tipo = FormatoRet::N;
    c.tamanho = 5;
    c.origem = Campo::Origem::Seq;
    return c;
}

Campo campo(const QString& elemento, Formato tipo, int tamanho, std::string coluna) {
    Campo c;
    c.elemento = elemento;
    c.tipo = tipo.codigo;
    c.tamanho = tamanho;
    c.origem = Campo::Origem::Coluna;
    c.coluna = std::move(coluna);
    return c;
}

Campo campoTabela(const QString& elemento, Formato tipo, int tamanho, int tabela, std::string coluna) {
    // campo sets the origin to Coluna, so it must be overwritten after the call.
    Campo c = campo(elemento, tipo, tamanho, std::move(coluna));
    c.origem = Campo::Origem::Tabela;
    c.tabela = tabela;
    return c;
}

Campo campoCalculado(const QString& elemento, Formato tipo, int tamanho, std::function<QString(const Linha&)> calculo) {
    Campo c = campoVazio(elemento, tipo, tamanho);
    c.origem = Campo::Origem::Calculado;
    c.calculo = std::move(calculo);
    return c;
}

// The origin keeps its default, Vazio; campoCalculado and campoAto start from here and then set
// their own.
Campo campoVazio(const QString& elemento, Formato tipo, int tamanho) {
    Campo c;
    c.elemento = elemento;
    c.tipo = tipo.codigo;
    c.tamanho = tamanho;
    return c;
}

Campo campoAto(const QString& elemento, Formato tipo, int tamanho) {
    Campo c = campoVazio(elemento, tipo, tamanho);
    c.origem = Campo::Origem::Ato;
    return c;
}

Campo campoCodigo(const QString& elemento, Formato tipo, int tamanho, std::string coluna) {
    Campo c = campo(elemento, tipo, tamanho, std::move(coluna));
    c.origem = Campo::Origem::Codigo;
    return c;
}

std::optional<QString> numeroDoCodigo(const db::Value& codigo) {
    switch (codigo.type()) {
    case db::ValueType::Null: return QString();
    // An integer skips the digit check below, so a negative one keeps its sign: -5 gives "-5",
    // while the text "-5" gives nullopt.
    case db::ValueType::Integer: return QString::number(codigo.integer());
    default: break;
    }
    const QString texto = codigo.toQString().trimmed();
    for (const QChar c : texto)
        if (c < u'0' || c > u'9') return std::nullopt;
    // Stops before the last character, so "007" gives "7" and "00" keeps one "0". With an empty
    // text the loop never runs and the result is "".
    qsizetype zeros = 0;
    while (zeros + 1 < texto.size() && texto[zeros] == u'0') ++zeros;
    return texto.mid(zeros);
}

CondicaoLinha quandoEm(std::string coluna, QStringList valores) {
    return [coluna = std::move(coluna), valores = std::move(valores)](const Linha& l) {
        return db::codigoEm(l.texto(coluna), valores);
    };
}

CondicaoLinha quandoFora(std::string coluna, QStringList valores) {
    return [coluna = std::move(coluna), valores = std::move(valores)](const Linha& l) {
        return !db::codigoEm(l.texto(coluna), valores);
    };
}

CondicaoLinha quandoNaoVazio(std::string coluna) {
    // Blanks on the right do not count in this comparison, so a column holding just blanks is
    // empty, as is NULL.
    return [coluna = std::move(coluna)](const Linha& l) { return !db::mesmoCodigo(l.texto(coluna), u""); };
}

CondicaoLinha quandoNaoZero(std::string coluna) {
    return [coluna = std::move(coluna)](const Linha& l) { return !numeroZero(l.valor(coluna)); };
}

// List the numbers without zeros on the left: the column's "02" becomes "2" before the search, so
// an entry "02" would never match. A code that is not a number makes the condition false.
CondicaoLinha quandoCodigo(std::string coluna, QStringList numeros) {
    return [coluna = std::move(coluna), numeros = std::move(numeros)](const Linha& l) {
        const std::optional<QString> n = numeroDoCodigo(l.valor(coluna));
        return n && numeros.contains(*n);
    };
}

CondicaoLinha quandoAto(QStringList codigos) {
    return [codigos = std::move(codigos)](const Linha& l) { return codigos.contains(l.ato()); };
}

// Tests in the order given and stops at the first that fails; an empty list holds for every row.
CondicaoLinha todas(std::vector<CondicaoLinha> condicoes) {
    return [condicoes = std::move(condicoes)](const Linha& l) {
        for (const CondicaoLinha& c : condicoes)
            if (!c(l)) return false;
        return true;
    };
}

// ---- sections -----------------------------------------------------------------------------

Secao Secao::comAtos(std::vector<CodigoAto> codigos) const {
    Secao s = *this;
    s.atos = std::move(codigos);
    return s;
}

Secao Secao::foraEmpPubMista() const {
    Secao s = *this;
    s.omitirEmpPubMista = true;
    return s;
}

Secao Secao::se(std::function<bool(const ContextoExecucao&)> cond) const {
    Secao s = *this;
    s.condicao = std::move(cond);
    return s;
}

Secao Secao::comChave(std::vector<ColunaChave> colunas) const {
    Secao s = *this;
    s.chave = std::move(colunas);
    return s;
}

// The type is tested first, so a condition added with se cannot bring a reserved section into the
// run. An unset condition counts as true.
bool Secao::executada(const ContextoExecucao& contexto) const {
    if (tipo == Tipo::Reservada) return false;
    if (omitirEmpPubMista && contexto.empPubMista()) return false;
    return !condicao || condicao(contexto);
}

Secao secao(Registro registro, QString consulta) {
    // A marker the pieces do not know fails here, as the program starts, not in a run.
    (void)db::pecasSql(consulta);
    Secao s;
    s.registro = std::move(registro);
    s.consulta = std::move(consulta);
    return s;
}

// Goes through secao so that the reserved query gets the same check, then changes the type, which
// secao leaves as Consulta.
Secao secaoReservada(Registro registro) {
    Secao s = secao(std::move(registro), QString::fromLatin1(kConsultaReservada));
    s.tipo = Secao::Tipo::Reservada;
    return s;
}

}  // namespace cidades
