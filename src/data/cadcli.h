#pragma once
// The company context: database number, company parameters of CADCLI, the company filter
// and a few CADCLI columns read or written by name.
#include <QString>
#include <QStringList>
#include <memory>

#include "db/connection.h"
#include "db/query.h"

namespace data {

// The fiscal year kept in the company row (CADCLI.MEXER, four characters) as a number. Any
// other value raises ErroConfiguracao naming the table, the column and the value.
int anoDaEmpresa(const QString& mexer);

class TCadCli {
public:
    // `db` is the database number; negative = none (the filter is then always empty).
    TCadCli(db::Connection& conexao, int db);
    ~TCadCli();
    TCadCli(const TCadCli&) = delete;
    TCadCli& operator=(const TCadCli&) = delete;

    // Switches to another database number and reloads the parameters.
    void refreshConnection(int db);
    // Sets the database-number context variable on a connection; errors are ignored.
    void setContextoDB(db::Connection& conexao);
    // The database-number condition: " <TPFILTRO> <ALIAS>.DB = n " or empty text.
    QString FiltraDB(const QString& alias, const QString& tpFiltro);
    // One column of the company row by name.
    QString GetCampo(const QString& campo);
    // Writes one column of the company row; an empty value writes NULL.
    void SetCampo(const QString& campo, const QString& valor);

    const QString& Exercicio() const { return FExercicio; }
    const QString& Estado() const { return FEstado; }
    const QString& CNPJ() const { return FCNPJ; }
    bool SEMXML() const { return FSEMXML; }
    const QString& CLNT1() const { return FCLNT1; }
    int CICLO_PPA() const { return FCicloPPA; }
    bool CONTROLE_RESERVA() const { return FCONTROLE_RESERVA; }
    const QString& CIDADE() const { return FCidade; }
    const QString& ENDERECO() const { return FENDERECO; }
    bool PCASP() const { return FPCASP; }
    const QString& Cidade_IBGE() const { return FCidade_IBGE; }
    int NROSCRIPT() const { return vNROSCRIPT; }

    QString GetEmpresa();
    // The company number of the row as a number; a row without one (or no row) raises the
    // conversion error, never stands for company 0.
    int codigoEmpresa();
    QString GetEmpresaTipo();
    bool GetEstruturaDB();
    int GetDB();
    QString GetTRAVA();
    void SetTrava(const QString& value);
    QString GetTRAVADIARIO();
    void SetTravaDiario(const QString& value);

private:
    void GetParametros();
    // Closes the query and gives it a new text.
    db::Query& prepara(const QString& sql);
    bool conectado() const;
    // Names (upper case) and types of the columns of CADCLI.
    struct Coluna {
        QString nome;
        int tipo = 0;
    };
    std::vector<Coluna> colunasCadcli();
    QString lockDate(const char* coluna, QString& cache);

    int vNROSCRIPT = -1;
    std::unique_ptr<db::Query> FQuery;
    db::Connection& FConexao;
    QString FExercicio;
    QString FEstado;
    QString FCNPJ;
    bool FSEMXML = false;
    QString FCLNT1;
    int FCicloPPA = 0;
    bool FCONTROLE_RESERVA = false;
    QString FCidade;
    QString FENDERECO;
    bool FPCASP = false;
    QString FCidade_IBGE;
    bool FEstruturaDB = false;
    int FDB = -1;
    QString FTRAVA;
    QString FTRAVADIARIO;
};

}  // namespace data
