#pragma once
// How the rules service reaches its two databases.
#include <QString>
#include <memory>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/params.h"

namespace pcasp {

class IPCASPDataAccess {
public:
    virtual ~IPCASPDataAccess() = default;
    // Runs a SELECT on the PCASP reference database; all rows, in memory.
    virtual std::unique_ptr<db::DataSet> getData(const QString& sql) = 0;
    // The same on the company database.
    virtual std::unique_ptr<db::DataSet> getDataVORK(const QString& sql) = 0;
    // As getData and getDataVORK, with values bound to the "?" markers of the text, so that a
    // caller's code never becomes part of the statement. An access that binds nothing takes
    // only texts without values. A statement of the company database may name pieces of SQL
    // (db::pecasSql), put in for the database's column types.
    virtual std::unique_ptr<db::DataSet> consultaPCASP(const QString& sql, const db::Params& parametros);
    virtual std::unique_ptr<db::DataSet> consultaEmpresa(const QString& sql, const db::Params& parametros);
};

// Data access over the main data module's two connections. The PCASP connection connects on
// demand (its before-connect hook finds the file) and is released after every query; the
// company connection stays as it is. Both connections must outlive this object and the
// datasets it returns.
class TPCASPDataVORK : public IPCASPDataAccess {
public:
    TPCASPDataVORK(db::Connection& conexao, db::Connection& conexaoPCASP);

    std::unique_ptr<db::DataSet> getData(const QString& sql) override;
    std::unique_ptr<db::DataSet> getDataVORK(const QString& sql) override;
    std::unique_ptr<db::DataSet> consultaPCASP(const QString& sql, const db::Params& parametros) override;
    std::unique_ptr<db::DataSet> consultaEmpresa(const QString& sql, const db::Params& parametros) override;

private:
    db::Connection& FConexao;
    db::Connection& FConexaoPCASP;
};

}  // namespace pcasp
