#pragma once
// The state blocks of ATUALIZA_FONTES as data: the engine (carga.cpp) walks this table in
// order; no state has code of its own. Rows live in the list files (cargadados.h).
//
// A block: state, year band [de, ate], whether it belongs to the else-chain of the state's
// blocks above it, the year of its list files, whether its statements take the company filter,
// the text its state's handler puts before an error (empty: the loader's outer handler), and
// its steps. Adding a state = adding blocks here and their list files under checks/dados/.
// The table names every field (blocks by designated initializers, steps by a small builder in
// cargablocos.cpp), so that a row reads against its published block.
//
// Steps (PassoCarga), by kind:
//   Sonda        probe in CDSAUX: close, `sql` (+ filter " AND ..."), open, index `indice`; when
//                it holds a row the next `saltar` steps are skipped (-1: the rest of the block);
//                the dataset is closed and its index cleared afterwards.
//   SondaQrx     the same probe through Qrx; it hits when it yields at least `linhas` rows.
//   SondaContagem probe through Qrx whose column "Q" (or `tabela`, when given) counts the
//                sentinel rows; skip as above when it is not 0.
//   Carga        open CDSAUX on `sql` (empty: "SELECT * FROM <tabela> ") + filter " where ...",
//                index `indice`, write every row of the list `tabela` with the table's upsert
//                routine, then close and clear the index.
//   CargaAnos    a Carga of FONRO followed by one row per each of the five years before the
//                fiscal year (code the year, "Recursos de <year> Não Comprometidos (Livres)").
//   CargaNaSonda open `sql` in CDSAUX (+ filter " AND ..."); when it holds no row, write the rows
//                of the list `tabela` into that same dataset; then close it.
//   CargaCA      write every row of the list "CA" with Verifica_CA (it opens CDSAUX itself).
//   Executa      run `sql` on the company connection; a failure ends the block.
//   ExecutaIgnorandoFalha  the same, a failure ignored.
//   Mensagem     show `sql` as an information message ("{ano}" = the fiscal year, "\r" = CR).
//   Salta        skip the next `saltar` steps: the else branch of a probe above it.
//   Reformata    open `sql` in CDSAUX (+ filter " where ..."), rewrite the column `tabela` of every
//                row as a whole number of at least `digitos` digits ("1" -> "001"), apply them all
//                in one call; refused rows go to VErros and the block goes on.
//   RenumeraGrupos a Reformata of FONGRUPO on `sql` (no filter) with at least `digitos` digits
//                ("01" -> "1" with one), that also sets FONTIPO "1" where it is empty. A code that
//                is not a whole number raises, and nothing of the step is applied.
//   CargaFaltantes  open CDSVERIFICA on "SELECT * FROM <tabela>" (+ filter " where ...") with the
//                index `indice`, CDSAUX on `sql`; write only the rows of the list `tabela` whose
//                code (first cell) the index does not find in CDSVERIFICA; then close both.
#include <QString>
#include <vector>

namespace checks {

enum class TipoPasso { Sonda, SondaQrx, SondaContagem, Carga, CargaAnos, CargaNaSonda, CargaCA, Executa, ExecutaIgnorandoFalha, Mensagem, Salta, Reformata, RenumeraGrupos,
                       CargaFaltantes };

struct PassoCarga {
    TipoPasso tipo;
    const char* sql = "";
    const char* tabela = "";
    const char* indice = "";
    int saltar = 0;
    int anoLista = 0;  // Carga, CargaCA: year of the list file when not the block's
    int linhas = 1;    // SondaQrx: rows the probe must yield to count as a hit
    int digitos = 3;   // Reformata, RenumeraGrupos: least digits of the rewritten codes
};

constexpr int anoMinimo = 0;
constexpr int anoMaximo = 9999;

struct BlocoCarga {
    const char* uf;
    int de;
    int ate;
    bool senao;       // tested only when no block above it in the state's chain ran
    int anoArquivo;   // year in the names of its list files
    bool filtro;      // its statements take the company filter
    const char* manipulador = "";  // text before the error of a failing step ("{ano}", "\r"); "" = outer handler
    std::vector<PassoCarga> passos;
};

// Every block, in the order the loader tests them.
const std::vector<BlocoCarga>& blocosCarga();
// The blocks that run for a company of that state and year, in order: a block runs when its
// band holds the year, unless it continues an else-chain in which a block already ran. The
// published bands make that at most one.
std::vector<const BlocoCarga*> blocosDaVez(const QString& uf, int ano);
// The first of them; nullptr when none.
const BlocoCarga* blocoDaVez(const QString& uf, int ano);

// The national table's year branches.
// The national table's year branches: the probe `sonda` in CDSAUX calls for the load when it
// finds no row (or, with carregaSeAchar, when it finds one); formaAntiga: codes shorter than
// ten characters also call for it and get ".0000" first; `apaga` runs after that; limpaNaoUsados
// deletes the codes that no table uses before the load.
struct RamoStn {
    int de;
    int ate;
    int anoArquivo;
    bool formaAntiga;
    const char* sonda;
    bool carregaSeAchar;
    const char* apaga;
    bool limpaNaoUsados;
};
const std::vector<RamoStn>& ramosStn();
const RamoStn* ramoStnDaVez(int ano);

}  // namespace checks
