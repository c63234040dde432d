#pragma once
// Per-state constants of the rules service, one row per state in TPCASPUF order.
#include <QString>
#include <array>
#include <string_view>

#include "pcasp/pcaspuf.h"

namespace pcasp {

struct RegraUF {
    std::string_view uf;
    // Leading digits of a revenue code the state's revenue table keys on, by list in force.
    int codre;      // before 2018
    int codre2018;  // 2018
    int codre2019;  // 2019 and 2020
    int codre2021;  // 2021 on
    // Zeros standing for a missing expense sub-item; their count is the sub-item length.
    std::string_view subdesdobroDespesa;
    // Condition that marks ordinary (unbound) funding sources; TAB. stands for the caller's alias.
    std::string_view fonteOrdinario;
};

extern const std::array<RegraUF, kQuantidadeUF> kRegrasUF;

// The unit of a code (letter case ignored); a code outside the 27 raises PCASPError naming it.
TPCASPUF ufConhecida(const QString& uf);
// The row of a state; a code outside the 27 raises PCASPError naming it.
const RegraUF& regraUF(const QString& uf);
inline const RegraUF& regraUF(TPCASPUF uf) { return kRegrasUF[static_cast<std::size_t>(uf)]; }

// Expense nature code split at its points.
class TCatec {
public:
    QString Categoria, Grupo, Modalidade, Elemento, Desdobro, Subdesdobro;

    TCatec() = default;
    explicit TCatec(const QString& Value) { SetCatec(Value); }
    // Splits at points (and blanks); parts past the fifth are joined into Subdesdobro.
    void SetCatec(const QString& Value);
    // With points, no trailing point for missing parts.
    QString ToString() const;
    // Without points, padded with the state's sub-item zeros when there is no sub-item.
    QString ToString(TPCASPUF Uf, const QString& _Exerc) const;
};

// Revenue nature code, cut to the digits the state's table keys on in a year.
class TCodre {
public:
    explicit TCodre(const QString& Value) : Codre(Value) {}
    // A year text that is not a number raises db::ConversionError.
    QString ToString(TPCASPUF Uf, const QString& _Exerc) const;

private:
    QString Codre;
};

}  // namespace pcasp
