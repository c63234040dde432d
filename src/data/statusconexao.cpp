#include "data/statusconexao.h"

#include "data/caminhos.h"
#include "data/configuracao.h"
#include "db/connection.h"

namespace data {

std::optional<db::DbError> falhaConexao(const QString& fileName, const QString& codigo) {
    // The client library is linked in, so the DLL setting has nothing to choose here.
    QString cod = codigo;
    if (int p = cod.indexOf(QLatin1Char('D')); p >= 0) cod[p] = QLatin1Char('B');
    const QString caminho = CaminhoDB(cod) + fileName;
    try {
        db::Connection con(parametrosConexao(caminho));
        con.connect();
        con.disconnect();
        return std::nullopt;
    } catch (const db::DbError& e) {
        return e;
    }
}

}  // namespace data
