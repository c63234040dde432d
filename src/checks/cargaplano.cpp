// Whether the court's chart of accounts (CONPLA_TCE) must be loaded again: a table of probes run
// in order through Qrx; each row says for which states and years it runs and what its answer does.
#include <QString>
#include <QStringList>
#include <vector>

#include "checks/cargablocos.h"
#include "checks/verificacoescadastro.h"

namespace checks {

namespace {

// How the switch in VERIFICA_SE_ATUALIZA_PLANO reads a probe. The ...Verdade effects and
// IdentificadorVazio can only end the run with true, the Pendente... effects set the answer that
// holds if no later probe ends the run, and Resposta ends the run either way.
enum class Efeito {
    SemLinhaVerdade,     // no row: true, at once
    ComLinhaVerdade,     // a row: true, at once
    // The pending effects assign, they do not accumulate: a later one replaces the answer of an
    // earlier one, so the order of a state's rows counts.
    PendenteSemLinha,    // pending result := no row
    PendenteComLinha,    // pending result := a row
    // "No row" counts as true here, while IdentificadorVazio lets a probe without rows pass.
    PendenteGrupoVazio,  // pending result := no row, or its GRUPO blank
    PendenteBalcoVazio,  // pending result := no row, or its BALCO blank
    IdentificadorVazio,  // a row whose IDENTIFICADOR_SUP_FINAN is blank: true, at once
    Resposta,            // the answer is whether a row comes back
    ContagemVerdade,     // EXISTE of 1 or more: true, at once
};

// The table fills this struct by position, so a field added or moved here means changing each row
// of sondas().
struct SondaPlano {
    // Otherwise state codes joined by commas without blanks, as in "SP,RJ,AP,RN": daVez splits at
    // the comma and compares whole items without trimming.
    const char* ufs;  // "*" = every state
    // Both ends are included. The RO row with 2019, 2019, 2022, X runs in 2019 and from 2022 on,
    // but not in 2020 or 2021.
    int de1, ate1, de2, ate2;  // years: [de1, ate1] or [de2, ate2]
    bool planoPadrao;           // only for states of the standard chart
    // Keeps a pending true from being replaced. For PB up to 2015, a blank GRUPO sets the pending
    // result and the '121210601' probe is then skipped; with GRUPO filled, that second probe
    // decides.
    bool semPendente;           // only while the pending result is false
    // Run as written, with no parameter or filter added. It must select the column that its effect
    // reads: GRUPO, BALCO, IDENTIFICADOR_SUP_FINAN or EXISTE.
    const char* sql;
    Efeito efeito;
};

// Short names that keep the table's columns narrow. Z lies below anoMinimo, so it cannot collide
// with the start of a real range.
constexpr int N = anoMinimo, X = anoMaximo, Z = -1;  // Z: no second range

// The order of the rows is part of the logic. The first probe answers true for an empty
// CONPLA_TCE, so the ones after it can take "no row" to mean that one particular account or
// attribute is missing, not that the chart was never loaded. The general rows also stand before
// the PR row with Resposta, which would otherwise end the run ahead of them.
const std::vector<SondaPlano>& sondas() {
    using E = Efeito;
    // Built on the first call and shared from then on, so the reference handed out stays valid.
    static const std::vector<SondaPlano> s = {
        {"*", N, X, Z, Z, false, false, "SELECT FIRST 1 BALCO FROM CONPLA_TCE", E::SemLinhaVerdade},
        {"*", 2021, X, Z, Z, false, false, "SELECT FIRST 1 BALCO FROM CONPLA_TCE WHERE BALCO LIKE '23%' AND USUARIO IS NULL AND TIPO = 'A' AND IDENTIFICADOR_SUP_FINAN IS NULL ", E::ComLinhaVerdade},
        {"AL", 2022, 2022, Z, Z, false, false, "SELECT BALCO FROM CONPLA_TCE WHERE BALCO LIKE '23%' AND TIPO = 'A' AND COALESCE(IDENTIFICADOR_SUP_FINAN,'X') <> 'P' ", E::ComLinhaVerdade},
        {"PA", 2022, 2022, Z, Z, false, false, "SELECT BALCO FROM CONPLA_TCE WHERE BALCO LIKE '21881010200%' AND TIPO = 'A' ", E::ComLinhaVerdade},
        {"SP,RJ,AP,RN", 2022, 2022, Z, Z, false, false, "SELECT BALCO FROM CONPLA_TCE WHERE BALCO LIKE '35245000%' AND TIPO = 'A' ", E::ComLinhaVerdade},
        {"TO", 2022, 2022, Z, Z, false, false, "SELECT BALCO FROM CONPLA_TCE WHERE FILTRO_TCE IS NOT NULL  AND BALCO LIKE '7211%'  ", E::SemLinhaVerdade},
        {"RO", 2021, 2021, Z, Z, false, false, "SELECT BALCO FROM CONPLA_TCE WHERE BALCO LIKE '113110199000000%' AND ESPECIFIC = '6' ", E::ComLinhaVerdade},
        {"RO", 2020, 2020, Z, Z, false, false, "SELECT BALCO FROM CONPLA_TCE WHERE BALCO LIKE '2371101%' AND D_C ='D' AND TIPO='A' ", E::ComLinhaVerdade},
        {"RO", 2019, 2019, 2022, X, false, false, "SELECT BALCO FROM CONPLA_TCE WHERE BALCO LIKE '2371101%' AND D_C ='X' AND TIPO='A' ", E::SemLinhaVerdade},
        {"RO", 2016, 2018, Z, Z, false, false, "SELECT BALCO FROM CONPLA_TCE WHERE BALCO = '452230100000000' AND D_C = 'C'", E::SemLinhaVerdade},
        {"*", 2021, 2021, Z, Z, true, false, "select balco from conpla_tce where balco like '4112199%' AND D_C = 'C' ", E::SemLinhaVerdade},
        {"*", 2020, 2020, Z, Z, true, false, "select balco from conpla_tce where balco like '114111603%' and IDENTIFICADOR_SUP_FINAN = 'F' ", E::SemLinhaVerdade},
        {"*", 2019, 2019, Z, Z, true, false, "select balco from conpla_tce where balco like '812311101%' AND DETALHA_ABERTURA = 'S' ", E::SemLinhaVerdade},
        {"*", 2019, 2019, Z, Z, true, false, "select balco from conpla_tce where balco like '1237501%' AND TIPO = 'A' ", E::SemLinhaVerdade},
        {"*", 2018, 2018, Z, Z, true, false, "select balco from conpla_tce where balco like '812311010%' AND TIPO = 'A' AND DETALHA_14 = 'S' ", E::SemLinhaVerdade},
        {"*", 2018, 2018, Z, Z, true, false, "select balco from conpla_tce where balco like '23%' and tipo = 'A' and identificador_sup_finan not in ('P','X') ", E::ComLinhaVerdade},
        {"*", 2017, 2017, Z, Z, true, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO like '431919700%' ", E::SemLinhaVerdade},
        {"*", 2017, 2017, Z, Z, true, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO like '211110500%' AND TIPO = 'S' ", E::SemLinhaVerdade},
        {"RR", 2017, 2018, Z, Z, false, false, "SELECT BALCO FROM CONPLA_TCE WHERE BALCO like '821120100%' AND TIPO = 'A' ", E::SemLinhaVerdade},
        {"RR", 2016, 2016, Z, Z, false, false, "SELECT FIRST 1 balco FROM CONPLA_TCE WHERE BALCO like '622130100%' and especific like '%(9) Emissão de empenho e   (7)%'", E::ComLinhaVerdade},
        {"RR", 2015, 2015, Z, Z, false, false, "SELECT FIRST 1 balco FROM CONPLA_TCE WHERE BALCO like '115611%'", E::ComLinhaVerdade},
        {"AM", 2015, 2015, Z, Z, false, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO = '622920101' ", E::SemLinhaVerdade},
        {"AM", 2016, 2016, Z, Z, false, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO = '638000000' ", E::ComLinhaVerdade},
        {"MT", 2016, 2016, Z, Z, false, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO like '211110152%' ", E::SemLinhaVerdade},
        {"MT", 2017, X, Z, Z, false, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO like '21111010401%' ", E::SemLinhaVerdade},
        {"MT", 2017, 2017, Z, Z, false, false, "select first 1 balco, identificador_sup_finan from conpla_tce where tipo = 'A' and balco like '237%' order by identificador_sup_finan asc ", E::SemLinhaVerdade},
        {"MT", 2020, 2020, Z, Z, false, false, "select first 1 balco from conpla_tce where tipo = 'A' and balco like '73211%' and especific like '%(58)%' ", E::SemLinhaVerdade},
        {"MG", 2019, 2019, Z, Z, false, false, "SELECT BALCO FROM CONPLA_TCE WHERE BALCO like '312110200%' ", E::ComLinhaVerdade},
        {"MG", 2018, 2018, Z, Z, false, false, "SELECT BALCO FROM CONPLA_TCE WHERE BALCO like '2189198%' ", E::SemLinhaVerdade},
        {"MG", 2017, 2017, Z, Z, false, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO like '2112206%' AND TIPO = 'A' ", E::SemLinhaVerdade},
        {"MS", 2020, 2021, Z, Z, false, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO like '113510801%' AND TIPO = 'A' ", E::SemLinhaVerdade},
        {"MS", 2020, 2021, Z, Z, false, false, "SELECT balco FROM CONPLA_TCE WHERE (N2 IS NULL) ", E::ComLinhaVerdade},
        {"PI", 2015, 2015, Z, Z, false, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO like '5211%' and TIPO = 'A' AND ENCERRA=13", E::SemLinhaVerdade},
        {"PI", 2016, 2016, Z, Z, false, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO like '112110100' ", E::SemLinhaVerdade},
        {"PI", 2016, 2016, Z, Z, false, false, "SELECT A.BALCO FROM CONPLA_TCE A WHERE A.BALCO LIKE '7123109%' ", E::SemLinhaVerdade},
        {"PI", 2019, 2019, Z, Z, false, false, "SELECT BALCO FROM CONPLA_TCE WHERE BALCO like '113620101%' AND IDENTIFICADOR_SUP_FINAN = 'X' ", E::SemLinhaVerdade},
        {"PI", 2020, 2020, Z, Z, false, false, "SELECT FIRST 1 BALCO FROM CONPLA_TCE WHERE BALCO like '23%' AND TIPO = 'A' AND IDENTIFICADOR_SUP_FINAN IS NULL ", E::ComLinhaVerdade},
        {"PE", N, X, Z, Z, false, false, "SELECT FIRST 1 IDENTIFICADOR_SUP_FINAN FROM CONPLA_TCE WHERE TIPO = 'A' AND BALCO LIKE '237' ORDER BY IDENTIFICADOR_SUP_FINAN ASCENDING", E::IdentificadorVazio},
        {"PE", 2016, 2016, Z, Z, false, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO like '1211503000%' and TIPO = 'A'", E::ComLinhaVerdade},
        {"RS", N, 2015, Z, Z, false, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO like '111111912000000' and tipo = 'S' ", E::PendenteSemLinha},
        {"RS", 2016, 2016, Z, Z, false, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO like '111110200000000' and tipo = 'S' ", E::PendenteSemLinha},
        {"RS", 2019, 2019, Z, Z, false, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO = '464010100000000' ", E::PendenteSemLinha},
        {"RS", 2020, 2020, Z, Z, false, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO = '832310101090000' ", E::PendenteSemLinha},
        {"RS", 2021, 2022, Z, Z, false, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO like '6211%' AND D_C = 'X' ", E::PendenteSemLinha},
        {"BA", N, 2015, Z, Z, false, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO LIKE '451120200%' AND TIPO = 'S'", E::PendenteSemLinha},
        {"BA", 2018, 2018, Z, Z, false, false, "SELECT balco FROM CONPLA_TCE WHERE TITCO LIKE 'DDR- DISP. DEST. RECURSO UTILIZADA%' AND BALCO = '8211402000000' ", E::PendenteSemLinha},
        {"BA", 2016, 2017, 2019, X, false, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO = '6221100000000' AND TIPO = 'S'", E::PendenteSemLinha},
        {"PB", N, X, Z, Z, false, false, "SELECT FIRST 1 GRUPO FROM CONPLA_TCE WHERE TIPO = 'A'", E::PendenteGrupoVazio},
        {"PB", N, 2015, Z, Z, false, true, "SELECT balco FROM CONPLA_TCE WHERE balco like '121210601' and especific like '(5)' ", E::PendenteSemLinha},
        {"PA", 2018, 2018, Z, Z, false, false, "SELECT FIRST 1 BALCO FROM CONPLA_TCE WHERE TIPO = 'A' AND BALCO LIKE '8211201%'", E::PendenteBalcoVazio},
        {"PA", 2019, 2019, Z, Z, false, false, "SELECT FIRST 1 BALCO FROM CONPLA_TCE WHERE TIPO = 'A' AND BALCO LIKE '218810101%'", E::PendenteComLinha},
        {"PA", 2020, 2020, Z, Z, false, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO LIKE '237%' AND TIPO = 'A' AND COALESCE(IDENTIFICADOR_SUP_FINAN,'X') <> 'P'  ", E::ComLinhaVerdade},
        {"PR", 2016, X, Z, Z, false, false, "SELECT balco FROM CONPLA_TCE WHERE TIPO = 'S' AND BALCO LIKE '33231%' ORDER BY BALCO ASCENDING", E::Resposta},
        {"PR", N, 2015, Z, Z, false, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO LIKE '85315%' ORDER BY BALCO ASCENDING", E::PendenteSemLinha},
        {"PR", N, 2015, Z, Z, false, false, "SELECT COUNT(A.BALCO) AS EXISTE FROM CONPLA_TCE A WHERE A.tipo = 'A'  AND COALESCE(A.especific, '') = ''  AND A.BALCO IN ('2188101010101000000','1111102000000000000') ", E::ContagemVerdade},
        {"PR", 2015, 2015, Z, Z, false, false, "SELECT BALCO FROM CONPLA_TCE WHERE BALCO LIKE '23581%' ", E::PendenteSemLinha},
    };
    return s;
}

// Tells whether a probe applies, from the chart kind, the state and the year, without touching the
// database. The three tests must all pass.
bool daVez(const SondaPlano& s, const QString& uf, int ano, bool padrao) {
    // One-way: a row without the flag also runs for states of the standard chart, so those get the
    // flagged rows on top of their own.
    if (s.planoPadrao && !padrao) return false;
    if (QLatin1String(s.ufs) != QLatin1String("*") && !QString::fromLatin1(s.ufs).split(QLatin1Char(',')).contains(uf)) return false;
    // For the BA row 2016, 2017, 2019, X, the year 2018 fails both ranges and is left to the
    // separate 2018 row; 2020 passes by the second.
    return (ano >= s.de1 && ano <= s.ate1) || (s.de2 != Z && ano >= s.de2 && ano <= s.ate2);
}

}  // namespace

// Runs the probes that apply, in table order, until one settles the answer; if none does, the
// pending result is returned. For MG in 2018, a chart without '2189198%' gives true at that probe;
// with it, the loop runs out and the pending false comes back, provided no general probe has
// answered before. Qrx is taken over for this: its former statement is lost, and it stays open on
// the last probe run.
bool TVerificacoesCadastro::VERIFICA_SE_ATUALIZA_PLANO() {
    const int ano = anoExercicio();
    // A state without a probe of its own for the year keeps this pending answer.
    bool pendente = false;
    for (const SondaPlano& s : sondas()) {
        if (!daVez(s, UF, ano, VUtilizaPlanoPadrao)) continue;
        // Tested before the query, so a skipped probe costs no database access and leaves the
        // pending result as it is.
        if (s.semPendente && pendente) continue;
        // The previous probe is still open in Qrx at this point, so it is closed before the
        // statement changes.
        Qrx.close();
        Qrx.setSql(s.sql);
        Qrx.open();
        // Right after opening, the end of the data means that the probe found nothing.
        const bool linha = !Qrx.eof();
        switch (s.efeito) {
        case Efeito::SemLinhaVerdade:
            if (!linha) return true;
            break;
        case Efeito::ComLinhaVerdade:
            if (linha) return true;
            break;
        case Efeito::PendenteSemLinha:
            // An assignment on purpose of the effect: for PR in 2015 the '85315%' probe sets this
            // first and the '23581%' probe sets it again, so the latter has the last word.
            pendente = !linha;
            break;
        case Efeito::PendenteComLinha:
            pendente = linha;
            break;
        case Efeito::PendenteGrupoVazio:
            // The test on linha comes first, so the column is read only when there is a row. A
            // GRUPO made of blanks alone counts as empty because of the trim.
            pendente = !linha || Qrx.value("GRUPO").toQString().trimmed().isEmpty();
            break;
        case Efeito::PendenteBalcoVazio:
            pendente = !linha || Qrx.value("BALCO").toQString().trimmed().isEmpty();
            break;
        case Efeito::IdentificadorVazio:
            // A filled identifier, or no row at all, changes nothing and the loop goes on to the
            // next probe.
            if (linha && Qrx.value("IDENTIFICADOR_SUP_FINAN").toQString().trimmed().isEmpty()) return true;
            break;
        case Efeito::Resposta:
            // The one case that can return false from inside the loop; it also drops whatever is
            // pending. Only PR from 2016 on uses it, and the PR rows below it stop at 2015, so it
            // cuts none of them off.
            return linha;
        case Efeito::ContagemVerdade:
            // A COUNT without grouping yields a row even when nothing matches, so the number
            // decides and not the presence of a row: 0 goes on to the next probe, while 1 of the
            // two listed accounts is already enough.
            if (linha && Qrx.value("EXISTE").toInt() >= 1) return true;
            break;
        }
    }
    // Reached when no probe settled the matter: the last pending assignment, or false if there was
    // none.
    return pendente;
}

}  // namespace checks
