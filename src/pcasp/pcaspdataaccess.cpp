#include "pcasp/pcaspdataaccess.h"

namespace pcasp {

TPCASPDataVORK::TPCASPDataVORK(db::Connection& conexao, db::Connection& conexaoPCASP)
    : FConexao(conexao), FConexaoPCASP(conexaoPCASP) {}

std::unique_ptr<db::DataSet> TPCASPDataVORK::getData(const QString& sql) {
    auto cds = std::make_unique<db::DataSet>(&FConexaoPCASP, "CdsPCasp");
    cds->setCommandText(sql.toStdString());
    // A failing open leaves the connection as it was.
    cds->open();
    // The rows stay in memory; the reference database is not kept attached between queries.
    FConexaoPCASP.disconnect();
    return cds;
}

std::unique_ptr<db::DataSet> TPCASPDataVORK::getDataVORK(const QString& sql) {
    auto cds = std::make_unique<db::DataSet>(&FConexao, "cdsPCASPVork");
    cds->setCommandText(sql.toStdString());
    cds->open();
    return cds;
}

}  // namespace pcasp
