#pragma once
// The court's code tables (1 to 33): the description of a code, written beside it.
#include <QString>

namespace cidades {

// Description of `codigo` in court table `tabela`, or "" when the table or the code is unknown.
// Tables 28 and 29 take three-letter codes compared exactly; the others an integer text
// ("05" and "5" alike): a text that is not an integer throws db::ConversionError. Blanks on the
// right of a code do not count (a CHAR column wider than its codes), as in the engine.
QString Retorna_Tabela_TCE(int tabela, const QString& codigo);

}  // namespace cidades
