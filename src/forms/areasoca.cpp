/*
 * Fills a combo box from two parallel lists: the checks object is asked twice with the same
 * filter, "D" for descriptions and "V" for values, and the answers are paired by position.
 */
#include "forms/areasoca.h"

#include <QComboBox>

#include "checks/verificacoescadastro.h"

namespace forms {

void carregaComboOca(QComboBox* combo, const QStringList& descricoes, const QStringList& valores) {
    // Read before clear(), which drops the item data.
    const QVariant escolhido = combo->currentData();
    combo->clear();
    for (qsizetype i = 0; i < descricoes.size() && i < valores.size(); ++i) combo->addItem(descricoes[i], valores[i]);
    // Adding to an empty combo selects its first item; -1 undoes that.
    combo->setCurrentIndex(escolhido.isValid() ? combo->findData(escolhido) : -1);
}

void carregaAreasOca(QComboBox* combo, checks::TVerificacoesCadastro& verificacoes, const QString& funcao, const QString& subFuncao) {
    carregaComboOca(combo, verificacoes.CarregaComboarea_OCA(funcao, subFuncao, QStringLiteral("D"), true),
                    verificacoes.CarregaComboarea_OCA(funcao, subFuncao, QStringLiteral("V"), true));
}

void carregaSubAreasOca(QComboBox* combo, checks::TVerificacoesCadastro& verificacoes, const QString& area) {
    carregaComboOca(combo, verificacoes.CarregaComboSubArea_OCA(area, QStringLiteral("D"), true),
                    verificacoes.CarregaComboSubArea_OCA(area, QStringLiteral("V"), true));
}

}  // namespace forms
