#pragma once
// Shared by the current-account tests: the contexts the dumps use and every call they make.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "pcasp/contacorrente.h"

namespace contacorrente_teste {

// The funding-source expression of an MG company without the legacy columns.
inline const QString kFiltroFonteMG = QStringLiteral(
    "SUBSTRING(LPAD(nullif(CONDIA_TCE.foncodigo, ''), 2, '0') from 2 for 1) || "
    "SUBSTRING(LPAD(nullif(CONDIA_TCE.vingrupo, ''), 3, '0') from 2 for 2)");

// Exercise texts every dump asks: the years 2012 to 2024 and two texts that are no plain year.
inline QStringList exerciciosDoTeste() {
    QStringList anos;
    for (int a = 2012; a <= 2024; ++a) anos << QString::number(a);
    anos << QStringLiteral("2015 ") << QStringLiteral("20X5");
    return anos;
}

inline pcasp::ContextoContaCorrente contexto(const QString& ufPlano, const QString& exercicio) {
    pcasp::ContextoContaCorrente ctx;
    ctx.ufPlano = ufPlano;
    ctx.exercicio = exercicio;
    ctx.estado = ufPlano;
    ctx.ufReceita = ufPlano;
    if (ufPlano == QLatin1String("MG")) ctx.filtroFonte = kFiltroFonteMG;
    ctx.nivelReceita = [] { return 8; };
    return ctx;
}

}  // namespace contacorrente_teste
