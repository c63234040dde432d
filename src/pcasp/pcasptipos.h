#pragma once
// Types that the operations of the rules service take and return.
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <string>

namespace pcasp {

// A refusal or failure of the rules service itself (message in Portuguese, UTF-8).
class PCASPError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit PCASPError(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
};

// Standard expense filters; the last two members are modes, not filters.
enum class TypeFiltrosPadrao {
    TpEnsino25EICreche, TpEnsino25EIPreEscola, TpEnsino25EF, TpEnsino100,
    TpFundeb60EICreche, TpFundeb60EIPreEscola, TpFundeb60EF,
    TpFundeb40EICreche, TpFundeb40EIPreEscola, TpFundeb40EF,
    TpCovid19, TpSaude15, TpSaude100, TpNaoVinculado, TpEmendaIndividual, TpEmendaBancada,
    TpIndiceComponente, TpLista
};

// Standard current-account filters.
enum class TypeFiltrosPadraoCC {
    TpEnsino25CC, TpEnsino100CC, TpFundeb60CC, TpFundeb40CC, TpCovid19CC, TpSaude15CC, TpSaude100CC,
    TpNaoVinculadoCC, TpIndiceComponenteCC, TpListaCC
};

// Standard revenue filters.
enum class TypeFiltrosPadraoRec { TpCovid19Rec, TpEmendaIndividualRec, TpEmendaBancadaRec, TpIndiceComponenteRec, TpListaRec };

// Months of the accounting year, opening first.
enum class TypeMeses {
    TpAbertura, TpJaneiro, TpFevereiro, TpMarco, TpAbril, TpMaio, TpJunho, TpJulho, TpAgosto,
    TpSetembro, TpOutubro, TpNovembro, TpDezembro, Tp13, Tp14
};

// Complement codes that a national funding source allows, ready for a control: the labels
// are what it shows, the codes ("0" for 0000) its values, in the same order. oferecido: a rule
// offered a complement other than 0000.
struct ComplementosFonteSTN {
    QStringList rotulos;
    QStringList codigos;
    bool oferecido = false;
};

// One expense nature of the national list of the year.
struct NaturezaNacional {
    QString CATEC;
    QString DESCRICAO;
    QString TIPO;  // A analytic, S synthetic
};

// Accounts and filter fragments of an expense nature.
class IPCASPDespesaResult {
public:
    virtual ~IPCASPDespesaResult() = default;
    virtual QString ContaDebito() const = 0;
    virtual QString FiltroDebito() const = 0;
    virtual QString ContaCredito() const = 0;
    virtual QString FiltroCredito() const = 0;
    virtual void SetContaDebito(const QString& Value) = 0;
    virtual void SetContaCredito(const QString& Value) = 0;
    virtual void SetFiltroDebito(const QString& Value) = 0;
    virtual void SetFiltroCredito(const QString& Value) = 0;
};

// Accounts and filter fragments of a revenue nature (V: variation side, C: competence side).
class IPCASPReceitaResult {
public:
    virtual ~IPCASPReceitaResult() = default;
    virtual QString CONTA_BALCO_PATRIM_V() const = 0;
    virtual QString CONTA_BALCO_PATRIM_C() const = 0;
    virtual QString FILTRO_BALCO_PATRIM_V() const = 0;
    virtual QString FILTRO_BALCO_PATRIM_C() const = 0;
    virtual void SetContaBALCO_PATRIM_V(const QString& Value) = 0;
    virtual void SetContaBALCO_PATRIM_C(const QString& Value) = 0;
    virtual void SetFiltroBALCO_PATRIM_V(const QString& Value) = 0;
    virtual void SetFiltroBALCO_PATRIM_C(const QString& Value) = 0;
};

}  // namespace pcasp
