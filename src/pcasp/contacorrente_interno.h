#pragma once
// Pieces of the current-account engine shared by its files and its tests.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

#include "pcasp/contacorrente.h"

namespace pcasp {

// The exercise year as a number; a text that is not one raises db::ConversionError.
int lerExercicio(const QString& exercicio);

namespace cc {

struct Tabela;
struct Membro;
struct ItemNomeado;

// One select item: an expression and its alias (empty: none).
struct Item {
    QString expressao;
    QString alias;
};

Item itemDaColuna(const QString& nome);
// A named item of the table or of the common list; nullptr when unknown.
const ItemNomeado* acharItemNomeado(const Tabela& t, QStringView nome);
Item itemNomeado(const Tabela& t, QStringView nome);
// The names of a list text "UG, BALCO, @ISF", in order.
QStringList nomesDaLista(const char* lista);
std::vector<Item> itensDaLista(const Tabela& t, const char* lista);
// "expr AS alias, expr, ..." and "expr, expr, ..." (the aliases left out).
QString textoSelecao(const std::vector<Item>& itens);
QString textoAgrupamento(const std::vector<Item>& itens);

CamposContaCorrente responder(const Membro& m, const ContextoContaCorrente& ctx, int codigo, const QString& tipo);

}  // namespace cc
}  // namespace pcasp
