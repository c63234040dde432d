/*
 * Turns two-letter state codes into TPCASPUF values and back through one shared list. A position
 * in the list is the enum's numeric value, so the two must keep the same order.
 */
#include "pcasp/pcaspuf.h"

namespace pcasp {

const QStringList& UFStrings() {
    // Built on the first call and then handed out by reference.
    static const QStringList lista = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SE"),
        QStringLiteral("SP"), QStringLiteral("TO")};
    return lista;
}

std::optional<TPCASPUF> StringToUF(const QString& Value) {
    const QStringList& lista = UFStrings();
    // The index found becomes the enum value: "ba" matches position 4, which is UfBA.
    for (int i = 0; i < lista.size(); ++i)
        if (lista.at(i).compare(Value, Qt::CaseInsensitive) == 0) return static_cast<TPCASPUF>(i);
    return std::nullopt;
}

QString UFToString(TPCASPUF Uf) { return UFStrings().at(static_cast<int>(Uf)); }

}  // namespace pcasp
