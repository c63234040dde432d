#pragma once
// Loads the child-and-adolescent budget (OCA) area lists of the checks object into the combo
// boxes that offer them: the description form is what the user reads, the value form is the
// item data that gets stored.
#include <QStringList>

class QComboBox;

namespace checks {
class TVerificacoesCadastro;
}

namespace forms {

// Areas that fit the function and sub-function.
void carregaAreasOca(QComboBox* combo, checks::TVerificacoesCadastro& verificacoes, const QString& funcao, const QString& subFuncao);
// Sub-areas of an area (its value form).
void carregaSubAreasOca(QComboBox* combo, checks::TVerificacoesCadastro& verificacoes, const QString& area);

// Replaces the items by the descriptions, each with its value as item data. The value chosen
// before stays chosen when the new list has it; otherwise nothing is chosen, so that no area is
// picked for the user.
void carregaComboOca(QComboBox* combo, const QStringList& descricoes, const QStringList& valores);

}  // namespace forms
