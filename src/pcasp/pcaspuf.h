#pragma once
// The 27 federative units, in the alphabetical order of their codes; per-state tables are
// indexed by this order.
#include <QString>
#include <QStringList>
#include <optional>

namespace pcasp {

enum class TPCASPUF {
    UfAC, UfAL, UfAM, UfAP, UfBA, UfCE, UfDF, UfES, UfGO, UfMA, UfMG, UfMS, UfMT, UfPA,
    UfPB, UfPE, UfPI, UfPR, UfRJ, UfRN, UfRO, UfRR, UfRS, UfSC, UfSE, UfSP, UfTO
};

inline constexpr int kQuantidadeUF = 27;

// The codes "AC" ... "TO" in the order of TPCASPUF.
const QStringList& UFStrings();

// The unit whose code equals Value, letter case ignored; nothing for any other text.
std::optional<TPCASPUF> StringToUF(const QString& Value);

// The two-letter code of a unit.
QString UFToString(TPCASPUF Uf);

}  // namespace pcasp
