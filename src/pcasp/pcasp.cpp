/*
 * Builds the rules service for one company and answers the questions that depend on its state and
 * year. The constructor settles most choices up front: it trims state and year, checks that the
 * company can be identified, reads the company's PCASP flag, picks the MG source expression and
 * finally decides which state's tables apply. Later calls mostly read these settled fields.
 * Whether the state uses PCASP is queried only on the first request and then remembered, and the
 * subdivision rule builds on that answer.
 */
#include "pcasp/pcasp.h"

#include "db/codigo.h"
#include "db/inteiro.h"

#include "db/error.h"
#include "db/filtroempresa.h"

namespace pcasp {

namespace {

const QString kEstadoPadrao = QStringLiteral("SP");

// Code in the first field of the first row, blanks on its right not counting; empty when
// there is no row.
QString primeiroTexto(const db::DataSet& cds) {
    if (cds.fieldCount() == 0) return {};
    return db::textoCodigo(cds.value(0));
}

}  // namespace

// Turns D'Oeste into 'D''Oeste', so a quote inside the value cannot end the literal early.
QString QuotedStr(const QString& texto) {
    QString s = texto;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

std::shared_ptr<IPCASP> TPCASP::Create(const QString& Estado, const QString& Exercicio,
                                       std::shared_ptr<IPCASPDataAccess> DataAccess, int aDB,
                                       const QString& CNPJLegadoMG) {
    return std::make_shared<TPCASP>(Estado, Exercicio, std::move(DataAccess), aDB, CNPJLegadoMG);
}

TPCASP::TPCASP(const QString& Estado, const QString& Exercicio, std::shared_ptr<IPCASPDataAccess> DataAccess, int aDB,
               const QString& CNPJLegadoMG)
    : FDataAccess(std::move(DataAccess)),
      // State and year come from CHAR columns in older company databases ("MG " for "MG"):
      // the rules compare them as the engine does, blanks on the right not counting.
      FExercicio(db::textoCodigo(Exercicio)),
      FDB(aDB),
      FCdsNMSC(std::make_unique<db::DataSet>(nullptr, "_CdsNMSC")),
      FEstado(db::textoCodigo(Estado)),
      FCunsultaUtilizaPcasp(true),
      FCNPJLegadoMG(CNPJLegadoMG) {
    if (!FDataAccess) throw PCASPError(QStringLiteral("Acesso a dados do PCASP não informado!"));

    // Without a database number the company rows cannot be told apart.
    if (aDB < 0) {
        // Without a number FiltraDB returns an empty text and the queries below read the whole
        // table, which is only unambiguous with a single company.
        auto cds = FDataAccess->getDataVORK(QStringLiteral("select count(CGC) from cadcli "));
        if (cds->fieldCount() > 0 && cds->value(0).toInt() > 1)
            throw PCASPError(QStringLiteral("Necessário informar o DB no construtor da classe “TPCASP” do Projeto!"));
    }

    {
        auto cds = FDataAccess->getDataVORK(QStringLiteral("select pcasp from cadcli ") + FiltraDB(QString(), QStringLiteral("WHERE")));
        // Any value other than "S", or no row at all, leaves the flag off.
        FPCASPAtivo = primeiroTexto(*cds) == QLatin1String("S");
    }

    // In the usual expression a foncodigo of '5' is padded to '05' and yields '5', and a vingrupo
    // of '7' becomes '007' and yields '07'. An empty column turns into NULL through nullif, which
    // makes the whole concatenation NULL.
    if (FEstado == QLatin1String("MG")) {
        auto cds = FDataAccess->getDataVORK(QStringLiteral("select cgc from cadcli ") + FiltraDB(QString(), QStringLiteral("WHERE")));
        const QString cgc = cds->value("CGC").toQString();
        // Only one company's journal kept the old group-and-code sources, and only up to 2017.
        if (!FCNPJLegadoMG.isEmpty() && cgc == FCNPJLegadoMG && ano() <= 2017)
            FFiltroFonte = QStringLiteral(" CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo ");
        else
            FFiltroFonte = QStringLiteral(
                "SUBSTRING(LPAD(nullif(CONDIA_TCE.foncodigo, ''), 2, '0') from 2 for 1) || "
                "SUBSTRING(LPAD(nullif(CONDIA_TCE.vingrupo, ''), 3, '0') from 2 for 2)");
    }

    _getEstadoPadrao();
}

TPCASP::~TPCASP() {
    FDataAccess.reset();
    if (FCdsNMSC) {
        FCdsNMSC->close();
        FCdsNMSC.reset();
    }
}

// The text is parsed on each call, so a year that is not a number raises only where a rule asks
// for it, not necessarily at creation.
int TPCASP::ano() const { return db::lerInteiro(FExercicio); }

QString TPCASP::FiltraDB(const QString& ALIAS, const QString& TPFILTRO) const {
    return db::filtroEmpresa(FDB, ALIAS, TPFILTRO);
}

void TPCASP::_getEstadoPadrao() {
    auto cds = FDataAccess->getData(
        QStringLiteral("select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO from ESTADOS_PCASP where uf = ") +
        QuotedStr(FEstado));
    auto coluna = [&](const char* nome) { return db::textoCodigo(cds->value(nome)); };
    auto estadoEm = [&](std::initializer_list<const char*> lista) {
        for (const char* uf : lista)
            if (FEstado == QLatin1String(uf)) return true;
        return false;
    };

    // First matching rule wins: true = the standard (SP) tables apply.
    auto usaPadrao = [&](const char* colunaPadrao, std::initializer_list<const char*> antesDe2014) -> bool {
        // MA ignores the column altogether: 2019 uses the SP tables, 2020 its own. This test has
        // to come before the column is read.
        if (FEstado == QLatin1String("MA")) return ano() < 2020;
        // For the listed states 2013 gives SP whatever the column says; from 2014 the column
        // decides.
        if (estadoEm(antesDe2014) && ano() < 2014) return true;
        return coluna(colunaPadrao) == QLatin1String("S");
    };

    F_UF_RECEITA = usaPadrao("UTILIZA_RECEITA_PADRAO", {"RR", "PI", "PB"}) ? kEstadoPadrao : FEstado;
    F_UF_DESPESA = usaPadrao("UTILIZA_DESPESA_PADRAO", {"RR", "PI", "PB"}) ? kEstadoPadrao : FEstado;
    // PE is listed for the plan only, so in 2013 it takes the SP plan while its revenue and
    // expense tables still follow their columns.
    FUtilizaPlanoPadrao = usaPadrao("UTILIZA_PLANO_PADRAO", {"RR", "PI", "PB", "PE"});
    F_UF_PLANO = FUtilizaPlanoPadrao ? kEstadoPadrao : FEstado;
}

bool TPCASP::_getEstadoUtilizaPcasp() {
    // This exception answers without looking up the state's starting year.
    if (FExercicio == QLatin1String("2014") && FEstado == QLatin1String("PA") && FPCASPAtivo) return true;
    // The years are compared as text, which agrees with number order while both have four digits;
    // "2014" <= "2015" holds, and an empty text sorts before any year.
    auto cds = FDataAccess->getData(QStringLiteral("select exerc_inicial from ESTADOS_PCASP where uf = ") + QuotedStr(FEstado));
    // A state without a row (empty text) counts as using PCASP.
    return primeiroTexto(*cds) <= FExercicio;
}

bool TPCASP::GetEstadoUtilizaPcasp() {
    if (FCunsultaUtilizaPcasp) {
        FUtilizaPcasp = _getEstadoUtilizaPcasp();
        // Cleared only after the query has succeeded, so a call that raised is tried again next
        // time.
        FCunsultaUtilizaPcasp = false;
    }
    return FUtilizaPcasp;
}

bool TPCASP::GetEstadoUtilizaSubdesdobro() {
    if (!GetEstadoUtilizaPcasp()) return false;
    for (const char* uf : {"PR", "TO", "RO", "MT", "AL", "RS", "PA"})
        if (FEstado == QLatin1String(uf)) return true;
    return false;
}

bool TPCASP::GetNovoEmentarioReceita() {
    const int a = ano();
    if (a < 2018) return false;
    // TO changes one year later than the rest: false for 2018, true from 2019.
    if (FEstado == QLatin1String("TO") && a == 2018) return false;
    return true;
}

}  // namespace pcasp
