#pragma once
// Current-account column lists of the audit-court journal (CONDIA_TCE) and the MSC fragments:
// for a code, a mode and the year, the columns, select text, group-by text or joins that the
// chart-of-accounts state expects. No database is read: the answer depends only on the
// arguments and on what the service settled when it was created.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <variant>

namespace pcasp {

// An answer: nothing assigned (a code, year or mode outside the tables), a list of column
// names (mode "A") or a text. An empty text is an answer, unlike nothing.
class CamposContaCorrente {
public:
    CamposContaCorrente() = default;
    explicit CamposContaCorrente(QStringList nomes) : valor_(std::move(nomes)) {}
    explicit CamposContaCorrente(QString texto) : valor_(std::move(texto)) {}

    bool atribuido() const { return !std::holds_alternative<std::monostate>(valor_); }
    bool ehLista() const { return std::holds_alternative<QStringList>(valor_); }
    bool ehTexto() const { return std::holds_alternative<QString>(valor_); }
    // Empty when the answer is not of that kind.
    QStringList nomes() const { return ehLista() ? std::get<QStringList>(valor_) : QStringList{}; }
    QString texto() const { return ehTexto() ? std::get<QString>(valor_) : QString{}; }
    // An invalid QVariant, a QStringList or a QString.
    QVariant paraVariant() const;

    bool operator==(const CamposContaCorrente&) const = default;

private:
    std::variant<std::monostate, QStringList, QString> valor_;
};

// What the lists depend on, fixed when the service is created.
struct ContextoContaCorrente {
    QString ufPlano{};      // state whose chart of accounts applies
    QString exercicio{};    // exercise year as the company keeps it (text)
    QString filtroFonte{};  // MG funding-source expression
    QString estado{};       // the company's own state
    QString ufReceita{};    // state whose revenue tables apply
    // The revenue level; asked only by the revenue joins of the MSC combination 6.
    std::function<int()> nivelReceita{};
};

// Column lists of the plan state (mode "A", "S", "G"; MG also "TCES" and "TCEG"). A year
// text that the state's rule must read and cannot raises db::ConversionError.
CamposContaCorrente camposContaCorrente(const ContextoContaCorrente& ctx, int contaCorrente, const QString& tipo);

// MSC fragments of a combination code (modes "S", "L", "G") for every state.
CamposContaCorrente camposMatriz(const ContextoContaCorrente& ctx, int contaCorrente, const QString& tipo);

// MSC fragments and column lists of AL from 2022 (modes "A", "S", "L", "G").
CamposContaCorrente camposContaCorrenteAL(const ContextoContaCorrente& ctx, int contaCorrente, const QString& tipo);

}  // namespace pcasp
