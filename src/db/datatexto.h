#pragma once
// How the program reads a date kept as a text, wherever it meets one: day first with slashes or
// points ("04/03/2022", "4.3.22"), or "YYYY-MM-DD" as the database writes a date; a time of day
// after it does not count. Never month first.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace db {

// Whether the text holds only blanks (characters up to the space), or nothing: no date, and no
// error either.
bool textoEmBranco(QStringView valor);

// The date, or an invalid QDate when the text holds none (blanks alone included). A year of one or two digits falls in the
// fifty years around today, as the run-time library reads it.
QDate lerDataTexto(const QString& valor);

// The date part of a trimmed text: what comes before a time of day, when one follows (a
// timestamp's text, "2022-03-20 00:00:00.0000"); nothing when what follows is no time.
std::optional<QStringView> parteDataTexto(QStringView s);
// The day, month and year of a day-first date, with slashes or, as the engine writes it, with
// points ("15.03.2022").
QList<QStringView> partesDiaMesAno(QStringView data);

}  // namespace db
