#pragma once
// Pieces of SQL that the statements share, each written once, so that a column stored in another
// form (TIMESTAMP or text for DATE, CHAR padded with blanks, NUMERIC for a whole number) is mended
// in one place. A statement names a piece as a marker "{nome:arg,...}"; pecasSql() puts the
// piece's text in its place. The arguments are column references, literals or other markers,
// never values of the run; a comma inside parentheses or quotes does not split them.
//
//   {data:X}           a date operand: X as a DATE whatever the column's type. DATE and TIMESTAMP
//                      are cast (the engine refuses the two side by side in COALESCE, IIF, CASE,
//                      UNION, and a difference of TIMESTAMPs has a fraction of a day); a text is
//                      read as db::lerDataTexto reads it (day first with slashes or points, or
//                      "YYYY-MM-DD", a time of day after it not counting, blanks around), byte by
//                      byte whatever the column's collation, never month first as the engine
//                      would; a text that holds no date stops the statement naming the column
//                      and the text (pecasSqlComIlegiveis: NULL where the row says why). X may be a column
//                      without its blanks on the right ({data:{codigo:C.X}}), read as the column.
//                      In a statement written for a run (PeriodoDaInstrucao), a text column whose
//                      every text is of the strict form (DatasCanonicas::estrita: "dd/mm/yyyy",
//                      maybe " " or "T" and a time, then blanks) is read wherever it stands by its
//                      first ten characters, a short reading with the same dates, errors and stops;
//                      where every such text holds a date, no row has an error to tell and the
//                      statement carries no companion column for it
//   {periodo:X}        the date column X where the period's parameters meet it: the column itself
//                      when it is a DATE or a TIMESTAMP (its index serves), a text read as {data:X}
//                      does, where a text that holds no date stops the statement naming the column
//   {entre:X,:I,:F}    the condition "{periodo:X} BETWEEN :I AND :F", written "X BETWEEN :I AND :F"
//                      for a DATE or a TIMESTAMP. For a text, where the statement is written for a
//                      run (PeriodoDaInstrucao: the days bound to :I and :F, and the run's
//                      DatasCanonicas saying every text of the column is "dd/mm/yyyy..." or
//                      blanks), the column of one table in a binary collation is first limited to
//                      31 ranges of its own text, one per day of the month ("15/03/202" up to
//                      "15/03/2023" for March 2022), which its index serves; the exact reading
//                      stays after them, so the rows are the same. A text of that form that holds
//                      no date ("31/04/2022") then stops only the runs whose ranges reach it (the
//                      month it names), no longer every run. Otherwise the text reads every row.
//                      Where every text is a date of the strict form and the period has at most 31
//                      days, the texts that start with each of its days are the whole condition,
//                      each day a range ("15/03/2021~" up to "15/03/2022~"), or where every one is
//                      a date alone, the list of the days' texts ("15/03/2022"). The run reads the
//                      forms of its statements' columns ahead, one scan a table, and again at its
//                      end (DatasCanonicasDoBanco::antecipar, alteradas)
//   {ordem:X}          the date column X where rows are put in order: the column itself when it
//                      is a DATE or a TIMESTAMP (its index and its time of day serve), a text read
//                      as {data:X} does, so that "02/04" does not come before "15/03"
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
//   {veiculo:X,NOME}   after SELECT: the court's code of the publication vehicle number X ("01"
//                      to "06") as the column NOME, and {fracao:X} beside it as NOMEFRACAO, so
//                      that no use can take the code without the check (an element reads them
//                      with Campo::deInteiro(), and 1.5 is its record's error, not "06")
//   {prazo:X,d,m}      the term in days of alias X: PRAZOEX in days when PRAZOEXTP is "D", else
//                      in months of 30 days; d days, or m months, when PRAZOEX is empty
//
// A date operand "A.COLUNA" is looked up in the database's catalogue through the table that the
// statement names with the alias A (FROM or JOIN); an operand the catalogue does not give (an
// expression, a derived table) is cast as a DATE. Where one alias stands for tables that keep the
// column in different types (the branches of a union), a text in any of them makes it read as a
// text, and a text that holds no date in the period names every table that keeps it as one.
#include <QDate>
#include <QString>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/error.h"

namespace db {

class Connection;

// How a column keeps its values, as far as the pieces care.
enum class TipoColuna { Desconhecido, Data, Timestamp, Texto, Outro };

// The declared types of the columns of a database's tables and views.
class TiposColunas {
public:
    // Read from the catalogue of the database the connection reaches.
    static TiposColunas doBanco(Connection& c);
    // `bytes`: the most a text column takes, in bytes; `binario`: its collation compares byte by
    // byte, so that patterns see its bytes as they are.
    void definir(std::string_view tabela, std::string_view coluna, TipoColuna tipo, std::string nomeTipo = {},
                 int bytes = kBytesTexto, bool binario = false);
    TipoColuna tipo(std::string_view tabela, std::string_view coluna) const;
    // The type as the catalogue names it ("DOUBLE PRECISION"), for messages.
    std::string nomeTipo(std::string_view tabela, std::string_view coluna) const;
    int bytes(std::string_view tabela, std::string_view coluna) const;
    bool binario(std::string_view tabela, std::string_view coluna) const;
    static constexpr int kBytesTexto = 1000;

private:
    struct Tipo {
        TipoColuna tipo;
        std::string nome;
        int bytes = kBytesTexto;
        bool binario = false;
    };
    std::map<std::string, Tipo, std::less<>> tipos_;  // "TABELA.COLUNA"
};

// Put before the text of a date column that holds no date where the statement's row cannot say so
// (the period, a condition, a group, a nested subquery): the engine's conversion error then names
// the column ("<marca>TABELA.COLUNA: <texto>").
inline constexpr char kMarcaDataIlegivel[] = "ORVIK-DATA-ILEGIVEL ";

// The statement with its markers replaced, each marker found outside quotes and comments in one
// pass, its arguments first. An unknown marker, an argument empty or of blanks only, a wrong
// number of them, a "--" comment inside an argument (it would run over the text the piece puts
// after it), a brace that closes nothing or an "@" (a textual macro of the statement's own,
// "@nome@", left unexpanded) is an error of the program (std::logic_error). Without `tipos` every
// date operand is cast as a DATE (the text a statement has where no database is at hand).
std::string pecasSql(std::string_view texto, const TiposColunas* tipos = nullptr);
QString pecasSql(const QString& texto, const TiposColunas* tipos = nullptr);
inline std::string pecasSql(const char* texto, const TiposColunas* tipos = nullptr) {
    return pecasSql(std::string_view(texto), tipos);
}
inline std::string pecasSql(const std::string& texto, const TiposColunas* tipos = nullptr) {
    return pecasSql(std::string_view(texto), tipos);
}
// The statement written for the column types of the database the connection reaches, read once
// an attachment (Connection::tiposColunas): every statement of the program that meets a date
// column takes this way.
std::string pecasSql(std::string_view texto, Connection& conexao);
QString pecasSql(const QString& texto, Connection& conexao);
inline std::string pecasSql(const char* texto, Connection& conexao) { return pecasSql(std::string_view(texto), conexao); }
inline std::string pecasSql(const std::string& texto, Connection& conexao) {
    return pecasSql(std::string_view(texto), conexao);
}

// How strictly every text of a date text column keeps the form "dd/mm/yyyy" (DatasCanonicas).
enum class FormaEstrita {
    Nenhuma,  // some text of another form
    Estrita,  // every text of the strict form or blanks, some holding no date ("31/04/2022")
    Datas,    // and every one of them a date
    Dias      // and every one a date alone, spaces after it or none ("15/03/2022")
};

// Which date text columns keep every text in one form, for the period's ranges ({entre:}) and
// the short reading.
class DatasCanonicas {
public:
    virtual ~DatasCanonicas() = default;
    // Every text of TABELA.COLUNA that is neither NULL nor blanks (the space and the control
    // characters) starts with "dd/mm/yyyy" (bytes: a day 01 to 31, a month 01 to 12, four
    // digits): then whatever follows the year, its day sorts among the texts of that day.
    virtual bool canonica(const std::string& tabela, const std::string& coluna) = 0;
    // Stricter: every such text is exactly "dd/mm/yyyy" (a year of 1000 to 9999), then maybe " "
    // or "T" and a time "hh:mm", "hh:mm:ss" or "hh:mm:ss.f" (one to nine digits) within the day,
    // then blanks: its date, if any, is that of its first ten characters, which a short reading
    // takes (every reading of the column in a statement of the run). Where every one holds a
    // date, no row has an error to tell, and a text changed meanwhile into one that holds none
    // stops the statement.
    virtual FormaEstrita estrita(const std::string& /*tabela*/, const std::string& /*coluna*/) {
        return FormaEstrita::Nenhuma;
    }
    // The columns (table, column) a statement is about to ask of, all together.
    virtual void preparar(const std::vector<std::pair<std::string, std::string>>& /*colunas*/) {}
};

// What a statement written for a run knows of it: the days it binds to the period's parameters
// ("INI", "FIM"), from the very values the run binds, and the run's DatasCanonicas.
struct PeriodoDaInstrucao {
    std::map<std::string, QDate, std::less<>> dias;
    DatasCanonicas* canonicas = nullptr;
};

// The statement as pecasSql() writes it, for the files' writer, which reads every row: a date
// operand of a text column is NULL where the text holds no date, and the row says so in the
// columns kColunaIlegivel1, 2, ... (NULL where all is well): "APELIDO|TABELA.COLUNA|texto",
// APELIDO the name of the select item whose value came from it ("" for an order), the text as
// kept, trimmed. The rows say so for an operand
// - in an item of the select list of the statement's select (each select of a UNION carrying as
//   many columns), or in its ORDER BY when it is a single select;
// - in the list of a scalar subquery of such an item: the text of the row it read (the subquery
//   again, its list that text); or in its ORDER BY: any text among the rows it chose from, when
//   they are more than one, since the row it took is then uncertain;
// - in the selects of a statement "WITH [RECURSIVE] X AS (select [UNION select ...]) SELECT ...
//   FROM X [ORDER BY ...]", the WITH alone, not reading itself, its rows listed as they come (no
//   condition, group, join or FIRST): its selects carry the columns, the outer list names them.
// Everywhere else (the period, a condition, a group or an aggregate, a nested subquery, a "*")
// the statement stops as pecasSql()'s does. Without such an operand the text is pecasSql()'s.
std::string pecasSqlComIlegiveis(std::string_view texto, const TiposColunas* tipos,
                                 const PeriodoDaInstrucao* periodo = nullptr);
std::string pecasSqlComIlegiveis(std::string_view texto, Connection& conexao, const PeriodoDaInstrucao* periodo = nullptr);
// The date text columns (table, column) whose forms that statement, written for a run that binds
// these days, asks of its DatasCanonicas, in the order it asks.
std::vector<std::pair<std::string, std::string>> colunasDasFormas(std::string_view texto, const TiposColunas& tipos,
                                                                  const std::map<std::string, QDate, std::less<>>& dias);
inline constexpr char kColunaIlegivel[] = "ORVIK_ILEGIVEL";

}  // namespace db
