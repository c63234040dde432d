// The extra-budget funding source of SP (from 2021): which codes it uses, whether the
// company demands them on extra items, and their refusal on budget items.
#include "checks/validadores.h"
#include "checks/verificacoescadastro.h"

namespace checks {
namespace {

// The codes are kept as text because they are compared as text: "000" must keep its zeros.
struct CodigoExtra {
    const char* tipo;
    const char* codigo;
};
// The last entry must stay equal to VINGRUPO followed by VINCODIGO ("190" + "000" = "190000"),
// since Valida_Fonte_Extra compares the two joined but shows them separately.
constexpr CodigoExtra CODIGOS_EXTRA[] = {
    {"FONGRUPO", "19"},
    {"VINGRUPO", "190"},
    {"VINCODIGO", "000"},
    {"VINGRUPOVINCODIGO", "190000"},
};

// Message per kind of item: FICHA, RECEITA, PAGAMENTO.
struct MensagensTipo {
    const char* ficha;
    const char* receita;
    const char* pagamento;
};
// Initialised by position, so the texts must keep the order ficha, receita, pagamento. The EXTRA
// pair serves Valida_Fonte_Extra and the ORCAM pair Valida_Fonte_Orcam.
constexpr MensagensTipo EXTRA_GRUPO = {
    "Conforme parametrizado, nas fichas extras deve ser informado o Grupo da Fonte de Recurso Extra!",
    "Conforme parametrizado, lançamento de receita extra deve ser realizado em conta bancária com o Grupo da Fonte de Recurso Extra!",
    "Conforme parametrizado, pagamento de empenho extra deve ser realizado em conta bancária com o Grupo da Fonte de Recurso Extra!",
};
constexpr MensagensTipo EXTRA_CA = {
    "Conforme parametrizado, nas fichas extras deve ser informado o Código de Aplicação Extra!",
    "Conforme parametrizado, lançamento de receita extra deve ser realizado em conta bancária com o Código de Aplicação Extra!",
    "Conforme parametrizado, pagamento de empenho extra deve ser realizado em conta bancária com o Código de Aplicação Extra!",
};
constexpr MensagensTipo ORCAM_GRUPO = {
    "Não é permitido cadastrar ficha orçamentária com Grupo da Fonte de Recurso Extra! ",
    "Não é permitido lançar receita orçamentária em conta bancária com Grupo da Fonte de Recurso Extra! ",
    "Não é permitido realizar pagamento de empenho orçamentário ou restos em conta bancária com Grupo da Fonte de Recurso Extra! ",
};
constexpr MensagensTipo ORCAM_CA = {
    "Não é permitido cadastrar ficha orçamentária com Grupo do Código de Aplicação Extra! ",
    "Não é permitido lançar receita orçamentária em conta bancária com Grupo do Código de Aplicação Extra! ",
    "Não é permitido realizar pagamento de empenho orçamentário ou restos em conta bancária com Grupo do Código de Aplicação Extra! ",
};

// Empty for a kind of item without a message: the refusal still stands.
QString mensagem(const MensagensTipo& m, const QString& tipoValidacao, const QString& detalhe) {
    // Upper-casing lets "ficha" and "FICHA" pick the same text.
    const QString t = tipoValidacao.toUpper();
    const char* texto = t == QLatin1String("FICHA")       ? m.ficha
                        : t == QLatin1String("RECEITA")   ? m.receita
                        : t == QLatin1String("PAGAMENTO") ? m.pagamento
                                                          : nullptr;
    if (!texto) return {};
    return QString::fromUtf8(texto) + QLatin1Char('\r') + detalhe;
}

}  // namespace

// Gate for the other methods here: outside SP, or with Mexer below 2021, no extra code exists and
// none is demanded.
bool TVerificacoesCadastro::Existe_Fonte_Extra() {
    return UF == QLatin1String("SP") && inteiro32(Mexer) >= 2021;
}

// Keeps the first non-empty value in _PARAMETRO_CONTROLE_EXTRA and returns it on later calls
// without a query. That single string is not tied to modulo or parametro, so an object can serve
// one parameter only. An empty value does not count as kept, and the query runs again.
QString TVerificacoesCadastro::RetParams(const QString& modulo, const QString& parametro) {
    if (!_PARAMETRO_CONTROLE_EXTRA.isEmpty()) return _PARAMETRO_CONTROLE_EXTRA;
    db::Query q(Conexao);
    q.setSql(("SELECT VALOR FROM CONFIG_VORK WHERE modulo = ?  AND parametro = ? " + FiltraDB(QString(), QStringLiteral("AND")))
                 .toStdString());
    q.params() = db::Params{db::Value(modulo), db::Value(parametro)};
    q.open();
    // No row and a null value both become empty text, which Obriga_fonte_extra_tce reads as not
    // demanded.
    const QString valor = q.eof() || q.value(0).isNull() ? QString() : q.value(0).toQString().trimmed();
    q.close();
    _PARAMETRO_CONTROLE_EXTRA = valor;
    return valor;
}

// The gate comes first, so other states and earlier years never reach the parameter query. Only an
// exact "S" turns the demand on.
bool TVerificacoesCadastro::Obriga_fonte_extra_tce() {
    if (!Existe_Fonte_Extra()) return false;
    return RetParams(QStringLiteral("CONTAS"), QStringLiteral("CONTROLE_EXTRA")) == QLatin1String("S");
}

// Does not look at the company's parameter, so the code is known even where it is not demanded.
// "vingrupo" gives "190"; an unknown kind gives empty text.
QString TVerificacoesCadastro::Retorna_Fonte_Extra(const QString& AtpFonte) {
    if (!Existe_Fonte_Extra() || UF != QLatin1String("SP") || inteiro32(Mexer) <= 2020) return {};
    const QString tipo = AtpFonte.toUpper();
    for (const CodigoExtra& c : CODIGOS_EXTRA)
        if (tipo == QLatin1String(c.tipo)) return QString::fromLatin1(c.codigo);
    return {};
}

// Everything is valid while the parameter is off. When it is on, the text must match exactly: "19"
// passes for FONGRUPO, "019" does not.
bool TVerificacoesCadastro::Fonte_Extra_Valida(const QString& AtpFonte, const QString& AFonte) {
    if (!Obriga_fonte_extra_tce()) return true;
    return AFonte == Retorna_Fonte_Extra(AtpFonte);
}

// Checks the source group first, then the joined application code, and reports only the first
// failure. The unnamed parameters play no part in the result.
bool TVerificacoesCadastro::Valida_Fonte_Extra(const QString&, const QString& FONGRUPO, const QString&, const QString&,
                                                const QString& VINGRUPO, const QString& VINCODIGO,
                                                const QString& TipoValidacao, QString& MsgErro) {
    // Cleared before any return, so a message from an earlier call cannot survive a successful
    // one.
    MsgErro.clear();
    if (!Obriga_fonte_extra_tce() || UF != QLatin1String("SP")) return true;
    if (!Fonte_Extra_Valida(QStringLiteral("FONGRUPO"), FONGRUPO)) {
        MsgErro = mensagem(EXTRA_GRUPO, TipoValidacao, QStringLiteral("F.R.Grupo Extra: ") + Retorna_Fonte_Extra(QStringLiteral("FONGRUPO")));
        return false;
    }
    // Group and code are tested as one text: "190" and "000" pass as "190000", while "190" and
    // "001" fail.
    if (!Fonte_Extra_Valida(QStringLiteral("VINGRUPOVINCODIGO"), VINGRUPO + VINCODIGO)) {
        MsgErro = mensagem(EXTRA_CA, TipoValidacao,
                           QStringLiteral("C.A.Grupo Extra: ") + Retorna_Fonte_Extra(QStringLiteral("VINGRUPO")) +
                               QStringLiteral(" e C.A.Código Extra: ") + Retorna_Fonte_Extra(QStringLiteral("VINCODIGO")));
        return false;
    }
    return true;
}

// The reverse of Valida_Fonte_Extra: here a match with an extra code is the error. It does not
// depend on the company's parameter, so from 2021 in SP group 19 or application group 190 is
// refused on budget items either way.
bool TVerificacoesCadastro::Valida_Fonte_Orcam(const QString&, const QString& FONGRUPO, const QString&, const QString&,
                                                const QString& VINGRUPO, const QString&, const QString& TipoValidacao,
                                                QString& MsgErro) {
    MsgErro.clear();
    const QString grupo = Retorna_Fonte_Extra(QStringLiteral("FONGRUPO")).trimmed();
    const QString grupoCA = Retorna_Fonte_Extra(QStringLiteral("VINGRUPO")).trimmed();
    // Both codes are empty outside SP and before 2021. Without the isEmpty test, an item with a
    // blank group would equal the blank code and be refused.
    if (!grupo.isEmpty() && FONGRUPO == grupo) {
        MsgErro = mensagem(ORCAM_GRUPO, TipoValidacao, QStringLiteral("F.R.Grupo Extra: ") + grupo);
        return false;
    }
    if (!grupoCA.isEmpty() && VINGRUPO == grupoCA) {
        MsgErro = mensagem(ORCAM_CA, TipoValidacao, QStringLiteral("C.A.Grupo Extra: ") + grupoCA);
        return false;
    }
    return true;
}

}  // namespace checks
