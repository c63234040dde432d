#include "pcasp/pcaspdataaccess.h"

#include "db/pecassql.h"
#include "pcasp/pcasptipos.h"

namespace pcasp {

std::unique_ptr<db::DataSet> IPCASPDataAccess::consultaPCASP(const QString& sql, const db::Params& parametros) {
    if (!parametros.empty()) throw PCASPError(QStringLiteral("O acesso a dados do PCASP não aceita parâmetros!"));
    return getData(sql);
}

std::unique_ptr<db::DataSet> IPCASPDataAccess::consultaEmpresa(const QString& sql, const db::Params& parametros) {
    if (!parametros.empty()) throw PCASPError(QStringLiteral("O acesso a dados do PCASP não aceita parâmetros!"));
    // An access that knows no column types gets every date operand as a DATE.
    return getDataVORK(db::pecasSql(sql));
}

TPCASPDataVORK::TPCASPDataVORK(db::Connection& conexao, db::Connection& conexaoPCASP)
    : FConexao(conexao), FConexaoPCASP(conexaoPCASP) {}

std::unique_ptr<db::DataSet> TPCASPDataVORK::getData(const QString& sql) { return consultaPCASP(sql, {}); }

std::unique_ptr<db::DataSet> TPCASPDataVORK::getDataVORK(const QString& sql) { return consultaEmpresa(sql, {}); }

std::unique_ptr<db::DataSet> TPCASPDataVORK::consultaPCASP(const QString& sql, const db::Params& parametros) {
    auto cds = std::make_unique<db::DataSet>(&FConexaoPCASP, "CdsPCasp");
    cds->setCommandText(sql.toStdString());
    if (!parametros.empty()) cds->params() = parametros;
    // A failing open leaves the connection as it was.
    cds->open();
    // The rows stay in memory; the reference database is not kept attached between queries.
    FConexaoPCASP.disconnect();
    return cds;
}

std::unique_ptr<db::DataSet> TPCASPDataVORK::consultaEmpresa(const QString& sql, const db::Params& parametros) {
    auto cds = std::make_unique<db::DataSet>(&FConexao, "cdsPCASPVork");
    cds->setCommandText(db::pecasSql(sql.toStdString(), FConexao));
    if (!parametros.empty()) cds->params() = parametros;
    cds->open();
    return cds;
}

}  // namespace pcasp
