#pragma once
// Pieces of SQL that the statements of both runs share, each written once, so that a column
// stored in another form (TIMESTAMP for DATE, CHAR padded with blanks, NUMERIC for a whole
// number) is mended in one place. A statement names a piece as a marker "{nome:arg,...}";
// pecasSql() puts the piece's text in its place. The arguments are column references or
// literals, never values of the run.
//
//   {data:X}           a date operand: X as a DATE whether the column is DATE or TIMESTAMP (the
//                      engine refuses the two side by side in COALESCE, IIF, CASE, UNION, and a
//                      difference of TIMESTAMPs has a fraction of a day)
//   {dias:F,I}         whole days from the date I to the date F
//   {codigo:X}         a code or text operand: X without the blanks on its right, which a CHAR
//                      wider than the value adds and LIKE, SIMILAR TO, RIGHT and '' would count
//   {maiusculas:X}     the text X in upper case, accented letters too: a database of character
//                      set NONE (Windows-1252 bytes all the same) leaves them as they are unless
//                      the text is taken as WIN1252 first
//   {lote:X}           the lote code of alias X: the integer of the last five characters of
//                      X.LOTELIC, 1 when the row has no lote, NULL when they are not digits
//   {anoTermo:X}       the year of the term X.TERMO: 2000 plus its last two characters, 0 when
//                      they are not digits
//   {orgao:X}          the organ code of alias X: PODER, ORGAO and "00"
//   {unidade:X}        the budget unit code of alias X: PODER, ORGAO and UNIDADE
//   {publicacaoDoEdital:P,C}  after "SELECT FIRST 1 <of P>": the notice publications P of the
//                      procurement C, the first published first, so that every value read of it
//                      comes from the same row whatever the engine's order
//   {fracao:X}         X when the number has a fraction, else NULL: beside a code that a CASE
//                      chooses from X, so that 1.5 is the record's error (Campo::deInteiro)
//                      rather than the CASE's default; NULL for whole values, so that it
//                      splits no row under DISTINCT or UNION
//   {prazo:X,d,m}      the term in days of alias X: PRAZOEX in days when PRAZOEXTP is "D", else
//                      in months of 30 days; d days, or m months, when PRAZOEX is empty
#include <QString>
#include <string>
#include <string_view>

namespace cidades {

// The statement with its markers replaced; any other brace (SIMILAR TO '[0-9]{1,5}') stays.
// A marker with the wrong number of arguments is an error of the program.
std::string pecasSql(std::string_view texto);
QString pecasSql(const QString& texto);

}  // namespace cidades
