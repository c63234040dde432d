#pragma once
// How the rules service reaches its two databases.
#include <QString>
#include <memory>

#include "db/connection.h"
#include "db/dataset.h"

namespace pcasp {

class IPCASPDataAccess {
public:
    virtual ~IPCASPDataAccess() = default;
    // Runs a SELECT on the PCASP reference database; all rows, in memory.
    virtual std::unique_ptr<db::DataSet> getData(const QString& sql) = 0;
    // The same on the company database.
    virtual std::unique_ptr<db::DataSet> getDataVORK(const QString& sql) = 0;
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

private:
    db::Connection& FConexao;
    db::Connection& FConexaoPCASP;
};

}  // namespace pcasp
