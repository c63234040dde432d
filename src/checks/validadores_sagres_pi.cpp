// SAGRES (PI court) combinations of a source group with a source complement and with an
// application-code group.
#include "checks/sagres_pi_tabelas.h"
#include "checks/verificacoescadastro.h"

namespace checks {
namespace {

using sagrespi::Linha;

std::span<const Faixa> faixas(std::initializer_list<Faixa> l) { return {l.begin(), l.size()}; }

// First row of the year holding the key; none when the year or the key has no row.
const Linha* linhaDe(std::span<const Linha> tabela, std::int32_t ano, std::int64_t chave) {
    for (const Linha& l : tabela)
        if (ano >= l.de && ano <= l.ate && contem(faixas(l.chaves), chave)) return &l;
    return nullptr;
}

// Whether the row accepts the value; the value is read only when the row needs it.
bool aceita(const Linha& l, const QString& valor) {
    if (l.aceite == sagrespi::Aceite::Todos) return true;
    const bool naLista = contem(faixas(l.valores), inteiro32(valor.trimmed()));
    return l.aceite == sagrespi::Aceite::Lista ? naLista : !naLista;
}

// The allowed values between quotes, or nothing when there was no row.
QString listaDaMensagem(const Linha* l) {
    if (!l) return {};
    return QLatin1Char('"') + QString::fromLatin1(l->lista.data(), static_cast<qsizetype>(l->lista.size())) + QLatin1Char('"');
}

}  // namespace

bool TVerificacoesCadastro::VALIDA_COMPL_FONTE_SAGRES_PI(const QString& FONGRUPO, const QString& FONRO, QString& MSG) {
    MSG.clear();
    const std::int32_t ano = inteiro32(Mexer);
    const Linha* linha = nullptr;
    bool valido = false;
    // The court has published tables for 2020 to 2023 only; every other year, 2024 onwards
    // included, refuses every combination until its table is added here.
    if (ano >= 2020 && ano <= 2023) {
        // A source without a complement counts as complement 0000.
        const QString complemento = FONRO.trimmed().isEmpty() ? QStringLiteral("0000") : FONRO.trimmed();
        linha = linhaDe(sagrespi::COMPLEMENTOS, ano, inteiro32(complemento));
        valido = linha && aceita(*linha, FONGRUPO);
    }
    if (!valido)
        MSG = QStringLiteral("Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para o complemento de fonte \"") +
              FONRO + QStringLiteral("\" seriam apenas as Fontes ") + listaDaMensagem(linha);
    return valido;
}

bool TVerificacoesCadastro::VALIDA_VINGRUPO_SAGRES_PI(const QString& FONGRUPO, const QString& VINGRUPO, QString& MSG) {
    MSG.clear();
    if (VINGRUPO.trimmed().isEmpty()) {
        MSG = QStringLiteral("Fonte de recurso \"") + FONGRUPO + QStringLiteral("\" inválido para o SAGRES!");
        return false;
    }
    const std::int32_t ano = inteiro32(Mexer);
    const Linha* linha = linhaDe(sagrespi::GRUPOS_APLICACAO, ano, inteiro32(FONGRUPO.trimmed()));
    const bool valido = linha && aceita(*linha, VINGRUPO);
    if (!valido)
        MSG = QStringLiteral("Conforme tabela auxiliar do SAGRES as possíveis combinações corretas para a Fonte \"") + FONGRUPO +
              QStringLiteral("\" seriam apenas os grupos de código de aplicação ") + listaDaMensagem(linha);
    return valido;
}

}  // namespace checks
