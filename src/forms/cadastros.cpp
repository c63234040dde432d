#include "forms/cadastros.h"

#include <stdexcept>

#include "data/basedados.h"
#include "forms/uconsorcio.h"
#include "forms/udocumento.h"
#include "forms/uentidade.h"
#include "forms/uresponsavel.h"

namespace forms {

namespace {
data::TDM& dm() {
    if (!data::DM) throw std::runtime_error("O módulo de dados não foi criado.");
    return *data::DM;
}

template <class Janela>
QWidget* cria(QWidget* parent) {
    // The main window frees it once closed: opening again never piles up instances.
    return new Janela(dm(), parent);
}
}  // namespace

QWidget* criaEntidade(QWidget* parent) { return cria<TfrmEntidade>(parent); }
QWidget* criaResponsavel(QWidget* parent) { return cria<TfrmResponsavel>(parent); }
QWidget* criaDocumento(QWidget* parent) { return cria<TfrmDocumento>(parent); }
QWidget* criaConsorcio(QWidget* parent) { return cria<TfrmConsorcio>(parent); }

}  // namespace forms
