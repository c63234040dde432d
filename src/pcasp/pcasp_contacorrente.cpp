// The service's column-list operations: what the service settled at creation handed to the
// current-account engine.
#include "pcasp/contacorrente.h"
#include "pcasp/pcasp.h"

namespace pcasp {

// Hands over the state whose plan applies, which may be SP, rather than the company's own state.
CamposContaCorrente TPCASP::GetCampos_ContaCorrente(int ContaCorrente, const QString& Tipo) {
    return camposContaCorrente({.ufPlano = F_UF_PLANO, .exercicio = FExercicio, .filtroFonte = FFiltroFonte}, ContaCorrente,
                               Tipo);
}

CamposContaCorrente TPCASP::GetCampos_Matriz(int ContaCorrente, const QString& Tipo) {
    // The revenue level goes in as a callback, so it is worked out only if the engine asks for it.
    // It captures this, so it must not outlive the service.
    return camposMatriz({.exercicio = FExercicio,
                         .estado = FEstado,
                         .ufReceita = F_UF_RECEITA,
                         .nivelReceita = [this] { return GetNivelReceita(); }},
                        ContaCorrente, Tipo);
}

CamposContaCorrente TPCASP::GetCampos_ContaCorrenteAL(int ContaCorrente, const QString& Tipo) {
    return camposContaCorrenteAL({.exercicio = FExercicio}, ContaCorrente, Tipo);
}

}  // namespace pcasp
