#pragma once
// What a generation run is and what its file generators get to know: the run type, the
// period as dates, the entity, the company's entity type and the company connection.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "db/codigo.h"
#include "db/connection.h"

namespace cidades {

enum class TipoExecucao { Orcamento, Mensais, Contratacao, Balanco };

// "ORÇAMENTO", "MENSAIS", "CONTRATAÇÃO", "BALANÇO".
QString textoTipoExecucao(TipoExecucao tipo);
// The run type of its text, or nothing for any other text.
std::optional<TipoExecucao> tipoExecucao(const QString& texto);

struct ContextoExecucao {
    TipoExecucao tipo = TipoExecucao::Mensais;
    int exercicio = 0;
    int mes = 0;                  // 1 to 12; 0 for the runs without a month
    QDate inicio, fim;            // first and last day of the month
    std::vector<int> entidades;   // the entity chosen, or every unit of the consolidated choice
    QString tipoEntidade;         // court type of the company's own entity ("7", "9", ...)
    db::Connection* conexao = nullptr;

    // Public or mixed-capital company: entity type "7" or "9", compared as whole codes (a CHAR
    // column's blanks on the right not counting).
    bool empPubMista() const { return db::codigoEm(tipoEntidade, {QStringLiteral("7"), QStringLiteral("9")}); }
};

}  // namespace cidades
