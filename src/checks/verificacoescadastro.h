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
#include <optional>
#include <stdexcept>
#include <string>

#include "checks/interceptador.h"
#include "checks/mensagens.h"
#include "checks/validadores.h"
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
    // Answers of checks/validadores.h for the company's state and year. A code or year that
    // must be read as a number and is not raises checks::ErroConversao.
    bool VALIDA_FONRO_FR(const QString& X);
    bool VALIDA_IDUSO_FR(const QString& X);
    bool VALIDA_GRUPO_FR(const QString& X);
    bool VALIDA_CODIGO_FR(const QString& X);
    bool VALIDA_FONTESTN(const QString& F);
    bool VALIDA_COMPL_FONTESTN(const QString& F);
    // The year's STN source codes, quoted and comma-separated for an SQL IN; empty before 2019.
    QString RETORNA_LISTA_FONTE_STN();
    // 2019: the stored STN source a short code stands for ("1.001" -> "1.001.0000"), empty when
    // none is stored; other years and blank codes come back unchanged.
    QString RETORNA_FONTE_STN(const QString& FONTE_STN);
    // The STN load calls it: the stored STN codes are read again on the next lookup.
    void esqueceFontesStn() { fontesStn_.reset(); }
    // The one MG municipal chamber exempt up to 2017 (an installation setting; empty = none).
    void defineCnpjCamaraMG(const QString& cnpj) { cnpjCamaraMG_ = cnpj; }
    bool Verifica_CamaraQuenvaMG();

    // Extra-budget source of SP from 2021 (a refusal leaves its message in MsgErro).
    bool Existe_Fonte_Extra();
    bool Obriga_fonte_extra_tce();
    // The company setting; kept once not empty.
    QString RetParams(const QString& modulo, const QString& parametro);
    QString Retorna_Fonte_Extra(const QString& AtpFonte);
    bool Fonte_Extra_Valida(const QString& AtpFonte, const QString& AFonte);
    bool Valida_Fonte_Extra(const QString& Foninduso, const QString& FONGRUPO, const QString& Foncodigo, const QString& FONRO,
                            const QString& VINGRUPO, const QString& VINCODIGO, const QString& TipoValidacao, QString& MsgErro);
    bool Valida_Fonte_Orcam(const QString& Foninduso, const QString& FONGRUPO, const QString& Foncodigo, const QString& FONRO,
                            const QString& VINGRUPO, const QString& VINCODIGO, const QString& TipoValidacao, QString& MsgErro);

    // Government function and sub-function (ANO empty = the fiscal year); every pair passes.
    bool VALIDA_FUNCAO(const QString& X);
    bool VALIDA_SUBFUNCAO(const QString& X, const QString& ANO);
    bool VALIDA_FUNCAOSUBFUNCAO(const QString& F, const QString& S);

    // Application-code group, and the pair of group and code.
    bool VERIFICA_GRUPO_VINCULO(const QString& X);
    bool VALIDA_VINGRUPO(const QString& VINGRUPO);
    bool VALIDA_APLICACAO(const QString& VINGRUPO, const QString& VINCODIGO);

    // Coordinate ranges of a municipality (TABMUNICIPIO by IBGE code); errors are shown and
    // answered with an empty range or a refusal.
    QString GetIntervaloLatitude(const QString& CodCidade_IBGE);
    QString GetIntervaloLongitude(const QString& CodCidade_IBGE);
    bool LatitudePermitida(const QString& CodCidade_IBGE, const QString& Latitude);
    bool LongitudePermitida(const QString& CodCidade_IBGE, const QString& Longitude);

    // MA source compositions (2018 to 2020); Composicao_valida pads the four parts in place.
    QStringList Composicoes(const QString& UF_);
    bool Composicao_valida(QString& Foniduso, QString& FONGRUPO, QString& Foncodigo, QString& FONRO);
    QString Composicao_valida_string(const QString& Desdobro);

    // Child-and-adolescent budget areas of a function and sub-function, and sub-areas of an
    // area; Tp "D" = descriptions, "V" = values. LimpaCampos has no effect.
    QStringList CarregaComboarea_OCA(const QString& Funcao, const QString& SubFuncao, const QString& Tp, bool LimpaCampos);
    QStringList CarregaComboSubArea_OCA(const QString& Area, const QString& Tp, bool LimpaCampos);

    // SAGRES (PI court) combinations of a source group with a complement (2020 to 2023) and
    // with an application-code group; a refusal leaves the court's allowed values in MSG.
    bool VALIDA_COMPL_FONTE_SAGRES_PI(const QString& FONGRUPO, const QString& FONRO, QString& MSG);
    bool VALIDA_VINGRUPO_SAGRES_PI(const QString& FONGRUPO, const QString& VINGRUPO, QString& MSG);

    // Revenue-to-source link (PCASP TABRECEITA_FONTE) of MG up to 2022 and GO. Column names
    // must be identifiers (optionally alias-qualified), or ErroVerificacoes is raised.
    bool UtilizaVinculoReceitaFonte();
    QString RetornaFiltroVincReceita(const QString& Codre, const QString& CampoSQL, const QString& CampoFonteRetorno,
                                     const QStringList* Filtros = nullptr);
    bool ValidaVinculoReceitaFonte(const QString& Codre, const QString& Fonte, const QString& CampoFonteRetorno,
                                   const QStringList* Filtros = nullptr);
    QString MontaFiltroVinculoReceitaFonte(const QString& CampoSQL, const QString& Codre, const QString& CampoFonteRetorno,
                                           const QStringList* Filtros = nullptr);
    // SICOM-MG maps from an application-code group (up to 2022).
    QString RetornaFoniduso_SICOMMG(const QString& VINGRUPO);
    QString RetornaFongrupo_SICOMMG(const QString& VINGRUPO);
    // The revenue code's digits matched against the table (empty: no link).
    QString codigoReceitaNormalizado(const QString& Codre);

private:
    QString intervaloCoordenada(const char* coordenada, const QString& palavra, const QString& erro, const QString& CodCidade_IBGE);
    bool coordenadaPermitida(const char* coordenada, const QString& erro, const QString& CodCidade_IBGE, const QString& valor);
    ContextoRegra contextoRegra();
    std::optional<QStringList> fontesStn_;  // sorted FONTE_STN codes of the company
    QString cnpjCamaraMG_;

public:

    // ---- consistency reports ----
    // What is inconsistent in the company database, one line each (empty = nothing found); on
    // its way it points the commitments carried over from the previous year's extra fichas at
    // this year's allocations (checks/relatorios.h).
    QStringList VERIFICACOES_COM_ERRO();
    // Fills the extra fichas' sources in from their allocations, then lists empty and divergent
    // funding-source fields (empty = nothing found).
    QStringList VERIFICACOES_DESCON_DETALHE();
    friend class RelatoriosCadastro;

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
