#pragma once
// Standard filters (education and health shares, Fundeb, COVID-19, unbound resources,
// parliamentary amendments) as SQL condition texts, with their labels.
#include <QString>
#include <QStringList>
#include <climits>
#include <span>
#include <string_view>

#include "pcasp/pcasptipos.h"

namespace pcasp {

// Label of an expense filter; empty for the two modes.
QString ToString(TypeFiltrosPadrao filtro);

// Labels in member order, for a check list whose positions are the filter ordinals.
QStringList RotulosFiltrosPadraoDespesa();
QStringList RotulosFiltrosPadraoCC();
QStringList RotulosFiltrosPadraoReceita();

namespace textos {

// Year bands: kAntes and kDepois leave a band open on that side.
inline constexpr int kAntes = INT_MIN;
inline constexpr int kDepois = INT_MAX;

// ORC. and EMP. (expense), TAB. (current account, revenue, ordinary sources) stand for the
// caller's alias, placed directly before the dot of each column name.
struct CondicaoDespesa {
    TypeFiltrosPadrao filtro;
    int anoDe;
    int anoAte;
    std::string_view orcamento;
    std::string_view empenho;
};

struct CovidDespesa {
    std::string_view uf;  // "" = any other state
    std::string_view orcamento;
    std::string_view empenho;
    std::string_view combinado;
};

struct CondicaoCC {
    TypeFiltrosPadraoCC filtro;
    int anoDe;
    int anoAte;
    std::string_view texto;
};

struct CovidPorEstado {
    std::string_view uf;  // "" = any other state
    std::string_view texto;
};

struct CondicaoReceita {
    TypeFiltrosPadraoRec filtro;
    std::string_view texto;
};

std::span<const CondicaoDespesa> condicoesDespesa();
std::span<const CovidDespesa> covidDespesa();
std::span<const CondicaoCC> condicoesCC();
std::span<const CovidPorEstado> covidCC();
std::span<const CovidPorEstado> covidReceita();
// The parliamentary amendment filters of revenue, every year and state.
std::span<const CondicaoReceita> emendasReceita();
// From 2022 the COVID-19 bases are wrapped: "((" + base + this.
std::string_view fontesCovid2022();

// A text with its placeholders replaced by the aliases, as passed.
QString comAliases(std::string_view texto, const QString& orc, const QString& emp = {}, const QString& tab = {});

}  // namespace textos

}  // namespace pcasp
