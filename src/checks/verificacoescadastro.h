#pragma once
// The checks object: validators of funding-source, function, application and grouping codes,
// consistency reports and funding-source table loaders over the company database of one
// fiscal year, keyed on the company row (year, state, CNPJ).
//
// What the validators, reports and loaders build on:
// - Connections (read-committed explicit transactions, the installation's user and password):
//   `Conexao`, the company database, open from creation to the end; `ConexaoPCASP`, the PCASP
//   database, closed (connect it per lookup and disconnect afterwards); `ConexaoAnt`, the
//   previous year's company database, closed and without a database (the report sets it).
// - `Qrx` (on Conexao) and `Qra` (on ConexaoAnt): forward-only statements shared by all methods.
// - Work datasets `CDSAUX` ("CDS_AUX_TEMP") and `CDSVERIFICA` ("CDS_VERIFICA_TEMP") on Conexao,
//   `CDSANT` ("CDS_ANT_TEMP") on ConexaoAnt: put a statement in with setCommandText, open,
//   locate/findKey/edit/append, post and applyUpdates(-1). Their hooks belong to the
//   interceptor (checks/interceptador.h): use its events (interceptador*()) instead.
//   A new row gets DB and a temporary negative key; the real key is in the row after apply.
// - `FiltraDB(alias, connector)`: the company filter to append to a statement.
// - `VErros`: the loaders' last error text ("Erro :" + message), read with `Erros()`.
// - `mensagens()`: where the loaders' and checks' own messages go.
// - The company row read once at creation: `Mexer` (four digits, checked), `UF` (two
//   upper-case letters, checked), `CGC`, `CORR_EXTRA`, `PCASP`; `anoExercicio()` is Mexer as a number.
// One object serves one caller at a time: the statements and datasets are shared.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "checks/interceptador.h"
#include "checks/mensagens.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/query.h"

namespace checks {

// A refusal of the checks object with a Portuguese message for the user.
class ErroVerificacoes : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the object takes from the program around it.
struct AmbienteVerificacoes {
    // User, password and role of the installation; the database is set per connection.
    db::ConnectionParams parametros;
    // Database number of the main company context, read at every open and new row of the
    // work datasets; empty = -1.
    std::function<int()> numeroDB;
    // Message sink; empty = messages are dropped.
    std::shared_ptr<IMensagens> mensagens;
    // The program's arguments, program name first (the "design" listing reads the third).
    QStringList argumentos;
};

class TVerificacoesCadastro {
public:
    // Opens the company connection, runs SET_CONTEXTO('_DB', <_DB>) on it and reads the company
    // row. Without a database number (_DB < 0) a database holding more than one company is
    // refused. Any failure is raised (db::DbError, ErroVerificacoes) and no object results.
    TVerificacoesCadastro(AmbienteVerificacoes ambiente, const QString& CodEmpresa, const QString& StrConn,
                          const QString& StrConnPCASP, bool UtilizaPlanoPadrao, int _DB);
    ~TVerificacoesCadastro();
    TVerificacoesCadastro(const TVerificacoesCadastro&) = delete;
    TVerificacoesCadastro& operator=(const TVerificacoesCadastro&) = delete;

    // The loaders' last error text; empty until a loader fails.
    QString Erros() const { return VErros; }
    // Company filter: " [connector ][alias.]DB = n " or empty text when no number was given.
    QString FiltraDB(const QString& ALIAS, const QString& TPFILTRO) const;

    // Company row and creation arguments.
    const QString& empresa() const { return Empresa; }
    const QString& exercicio() const { return Mexer; }
    int anoExercicio() const { return Mexer.toInt(); }
    const QString& uf() const { return UF; }
    const QString& cnpj() const { return CGC; }
    const QString& corrExtra() const { return CORR_EXTRA; }
    const QString& pcasp() const { return PCASP; }
    int numeroDB() const { return FDB; }
    bool utilizaPlanoPadrao() const { return VUtilizaPlanoPadrao; }
    IMensagens& mensagens() { return *mensagens_; }

    // Connections and work datasets, for the callers' transactions and the tests.
    db::Connection& conexao() { return Conexao; }
    db::Connection& conexaoPCASP() { return ConexaoPCASP; }
    db::Connection& conexaoAnt() { return ConexaoAnt; }
    db::DataSet& cdsAux() { return CDSAUX; }
    db::DataSet& cdsVerifica() { return CDSVERIFICA; }
    db::DataSet& cdsAnt() { return CDSANT; }
    Interceptador& interceptadorAux() { return interAux_; }
    Interceptador& interceptadorVerifica() { return interVerifica_; }
    Interceptador& interceptadorAnt() { return interAnt_; }

    // ---- funding-source and code validators ----

    // ---- consistency reports ----

    // ---- funding-source table loaders ----
    // STN table first, then the company state's block for the year (checks/cargablocos.h);
    // never raises: a failure leaves its text in VErros and shows it.
    void ATUALIZA_FONTES();
    // FONTE_STN up to the national list of the year; probe and clean-up errors are raised.
    void ATUALIZA_FONTE_STN();
    // Whether the court's chart of accounts (CONPLA_TCE) must be loaded again.
    bool VERIFICA_SE_ATUALIZA_PLANO();
    friend class MotorCarga;

private:
    void leEmpresa();

    std::shared_ptr<IMensagens> mensagens_;
    db::Connection Conexao;
    db::Connection ConexaoPCASP;
    db::Connection ConexaoAnt;
    db::Query Qrx;
    db::Query Qra;
    QString Empresa;
    QString Mexer;
    QString UF;
    QString CGC;
    QString CORR_EXTRA;
    QString PCASP;
    QString VErros;
    int FDB = -1;
    bool VUtilizaPlanoPadrao = false;
    db::DataSet CDSAUX;
    db::DataSet CDSVERIFICA;
    db::DataSet CDSANT;
    Interceptador interAux_;
    Interceptador interVerifica_;
    Interceptador interAnt_;
    QString _PARAMETRO_CONTROLE_EXTRA;  // cached extra-source control parameter; empty = not read yet
};

}  // namespace checks
