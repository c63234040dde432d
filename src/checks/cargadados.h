#pragma once
// The funding-source lists that the courts and the national treasury publish, as the loaders
// write them and the validators accept them: one UTF-8 file per list, compiled in under
// ":/fontes/<UF>/<TABELA>-<ano>.txt" (UF "STN" for the national table; ano = the first year
// of the band whose block writes it).
//
// File format, one line per write in write order (duplicates kept, derived rows expanded):
//   # comment line
//   "cell"<TAB>"cell"<TAB>?...
// A cell is a quoted text (an inner quote doubled; blanks and no-break spaces kept as
// published) or ? for a text the published list has but this system was not given: the
// row is still written with its code and flags, its text left empty on insert and kept on
// update. Cells by table:
//   FONINDUSO: FONINDUSO, DESCRICAO          FONRO: FONRO, DESCRICAO
//   FONGRUPO: FONGRUPO, FONTIPO, FONGRUPODESC
//   FONCODIGO: FONCODIGO, TIPO, FONCODIGODESC, VINCULADO
//   VINCODIGO: VINGRUPO, VINCODIGO, VINCODIGONOME
//   CA (application-code rows): VINGRUPO, VINGRUPONOME, VINCODIGONOME, VINCODIGO, DETALHAMENTO
//   FONTE_STN: FONTE_STN, NOME, FUNCAO
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

namespace checks {

class ErroLista : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LinhaLista {
    std::vector<std::optional<QString>> celulas;  // nullopt: text not given (?)
    // The cell's text, empty when not given.
    QString texto(int i) const;
    const std::optional<QString>& operator[](int i) const { return celulas.at(i); }
};

// Columns of each list table, in the order of the cells; empty for an unknown table.
QStringList colunasLista(const QString& tabela);

// Parses a list text; raises ErroLista naming the origin and line on a malformed line or a
// row whose cell count is not the table's.
std::vector<LinhaLista> lerListaTexto(const QString& texto, const QString& tabela, const QString& origem);
// Reads (once, then kept) the compiled-in list; raises ErroLista when there is none.
const std::vector<LinhaLista>& lerLista(const QString& uf, const QString& tabela, int anoArquivo);
// Every compiled-in list as "<UF>/<TABELA>-<ano>".
QStringList listasCompiladas();

// The list that the loader writes into `tabela` ("FONRO", "FONGRUPO", ..., "CA", "FONTE_STN")
// for a company of `uf` in `ano`: the rows of every list that the block running then writes
// into it, each list once, in write order ("STN" for the national table). Empty when no block
// of that state and year writes that table.
std::vector<LinhaLista> listaCarga(const QString& uf, const QString& tabela, int ano);
// Only the codes (first cell; CA rows give their group) of the same list.
QStringList codigosCarga(const QString& uf, const QString& tabela, int ano);

}  // namespace checks
