// Accounting rules of expense and revenue natures: account pairs and filter fragments, code
// levels and masks, sub-item lengths and the year-end carry-over account.
#include <initializer_list>

#include "db/codigo.h"
#include "pcasp/pcasp.h"
#include "pcasp/tabelasuf.h"

namespace pcasp {

namespace {

// Plain holder behind the interface. A field that is not set stays an empty string, which is how
// GetFiltroDespesa tells its caller that the nature was not found.
class TPCASPDespesaResult : public IPCASPDespesaResult {
public:
    QString ContaDebito() const override { return FContaDebito; }
    QString FiltroDebito() const override { return FFiltroDebito; }
    QString ContaCredito() const override { return FContaCredito; }
    QString FiltroCredito() const override { return FFiltroCredito; }
    void SetContaDebito(const QString& Value) override { FContaDebito = Value; }
    void SetContaCredito(const QString& Value) override { FContaCredito = Value; }
    void SetFiltroDebito(const QString& Value) override { FFiltroDebito = Value; }
    void SetFiltroCredito(const QString& Value) override { FFiltroCredito = Value; }

private:
    QString FFiltroCredito, FFiltroDebito, FContaCredito, FContaDebito;
};

// The revenue counterpart, with the same convention: empty strings mean that GetFiltroReceita
// found no row.
class TPCASPReceitaResult : public IPCASPReceitaResult {
public:
    QString CONTA_BALCO_PATRIM_V() const override { return FCONTA_BALCO_PATRIM_V; }
    QString CONTA_BALCO_PATRIM_C() const override { return FCONTA_BALCO_PATRIM_C; }
    QString FILTRO_BALCO_PATRIM_V() const override { return FFILTRO_BALCO_PATRIM_V; }
    QString FILTRO_BALCO_PATRIM_C() const override { return FFILTRO_BALCO_PATRIM_C; }
    void SetContaBALCO_PATRIM_V(const QString& Value) override { FCONTA_BALCO_PATRIM_V = Value; }
    void SetContaBALCO_PATRIM_C(const QString& Value) override { FCONTA_BALCO_PATRIM_C = Value; }
    void SetFiltroBALCO_PATRIM_V(const QString& Value) override { FFILTRO_BALCO_PATRIM_V = Value; }
    void SetFiltroBALCO_PATRIM_C(const QString& Value) override { FFILTRO_BALCO_PATRIM_C = Value; }

private:
    QString FCONTA_BALCO_PATRIM_V, FFILTRO_BALCO_PATRIM_V, FCONTA_BALCO_PATRIM_C, FFILTRO_BALCO_PATRIM_C;
};

// Stored fragments name the account column by a marker; the company's tables call it BALCO.
QString comConta(const db::DataSet& cds, const char* coluna) {
    QString s = cds.value(coluna).toQString();
    s.replace(QStringLiteral("/*CONTA*/"), QStringLiteral("BALCO"));
    return s;
}

// Exact, case-sensitive comparison, unlike StringToUF: "rs" does not match "RS" here.
bool umDe(const QString& uf, std::initializer_list<const char*> lista) {
    for (const char* u : lista)
        if (uf == QLatin1String(u)) return true;
    return false;
}

}  // namespace

// Raises PCASPError when FEstado is not one of the 27 codes, so the lookups below stop before any
// query is run.
TPCASPUF TPCASP::ufDaEmpresa() const { return ufConhecida(FEstado); }

// Looks the nature up by code, state and year and returns an object even when nothing matches;
// callers test its strings, not the pointer.
std::shared_ptr<IPCASPDespesaResult> TPCASP::GetFiltroDespesa(const QString& Catec) {
    const TCatec catec(Catec);
    const TPCASPUF uf = ufDaEmpresa();
    // The code is padded by the rule of the company's own state, while the row is sought under
    // F_UF_DESPESA. In ES, "3.3.90.30.01" is sought as "3390300100". The RS fallback below binds
    // Catec as received, points included.
    auto cds = FDataAccess->consultaPCASP(QStringLiteral("select * from TABCATEC where CATEC = ? and uf = ? and ano = ?"),
                                          {catec.ToString(uf, FExercicio), F_UF_DESPESA, FExercicio});
    // RS companies keep their own sub-item natures when the state list lacks the code.
    if (uf == TPCASPUF::UfRS && cds->isEmpty())
        cds = FDataAccess->consultaEmpresa(
            QStringLiteral("select * from tabcatec_sub where catecsub = ? and valido = 'S' and importado = 'N'"), {Catec});

    auto r = std::make_shared<TPCASPDespesaResult>();
    if (!cds->isEmpty()) {
        cds->first();
        r->SetFiltroDebito(comConta(*cds, "EMPENHO_DEBITO"));
        r->SetFiltroCredito(comConta(*cds, "EMPENHO_CREDITO"));
        // The two account columns are taken as stored; the marker is replaced in the filter
        // fragments alone.
        r->SetContaDebito(cds->value("CONTA_VARIACAO").toQString());
        r->SetContaCredito(cds->value("CONTA_COMPETEN").toQString());
    }
    return r;
}

// Works like GetFiltroDespesa but without a fallback on the company database. The code is cut to
// the digits of the company's state for the year, and the row is then sought under F_UF_RECEITA.
std::shared_ptr<IPCASPReceitaResult> TPCASP::GetFiltroReceita(const QString& Codre) {
    QString codigo = TCodre(Codre).ToString(ufDaEmpresa(), FExercicio);
    codigo.remove(QLatin1Char('.'));
    auto cds = FDataAccess->consultaPCASP(QStringLiteral("select * from tabreceita where codre = ? and uf = ? and ano = ?"),
                                          {codigo, F_UF_RECEITA, FExercicio});
    auto r = std::make_shared<TPCASPReceitaResult>();
    if (!cds->isEmpty()) {
        cds->first();
        r->SetFiltroBALCO_PATRIM_V(comConta(*cds, "FILTRO_VARIACAO"));
        r->SetFiltroBALCO_PATRIM_C(comConta(*cds, "FILTRO_COMPETEN"));
        r->SetContaBALCO_PATRIM_V(cds->value("CONTA_VARIACAO").toQString());
        r->SetContaBALCO_PATRIM_C(cds->value("CONTA_COMPETEN").toQString());
    }
    return r;
}

// The first matching test decides, so the order of the lines is part of the rule. The same state
// can differ between the two lists: RS has 11 levels in the new one and 10 in the old, MT 11 and
// 8.
int TPCASP::GetNivelReceita() {
    const int a = ano();
    if (GetNovoEmentarioReceita()) {
        if (umDe(FEstado, {"RS", "MT", "TO", "RO", "PR", "AL"})) return 11;
        if (FEstado == QLatin1String("BA") || (FEstado == QLatin1String("MS") && a >= 2021)) return 10;
        if (umDe(FEstado, {"AC", "CE", "PA", "RN"})) return 9;
        // This test looks at F_UF_RECEITA and not at FEstado: a company that reaches it follows
        // the state whose revenue table it uses.
        if (umDe(F_UF_RECEITA, {"SP", "ES", "MA"}) && a >= 2019) return 9;
        return 8;
    }
    if (umDe(FEstado, {"TO", "AL"})) return 11;
    if (umDe(FEstado, {"RO", "RS"})) return 10;
    if (FEstado == QLatin1String("PR")) return 9;
    if (umDe(FEstado, {"MT", "PA", "AC"})) return 8;
    return 7;
}

// The level fixes the number of groups: the first four digits count as four levels and each later
// group as one. Level 9 thus gives "0000" and five more groups. A change in GetNivelReceita needs
// a mask of matching length here.
QString TPCASP::GetMascaraReceita() {
    const int nivel = GetNivelReceita();
    if (GetNovoEmentarioReceita()) {
        switch (nivel) {
            case 11: return QStringLiteral(R"(0000\.00\.0\.0\.00\.00\.00\.00;1;_)");
            case 10: return QStringLiteral(R"(0000\.00\.0\.0\.00\.00\.00;1;_)");
            case 9: return QStringLiteral(R"(0000\.00\.0\.0\.00\.00;1;_)");
            default: return QStringLiteral(R"(0000\.00\.0\.0\.00;1;_)");
        }
    }
    // In the old list the third and fourth groups have two digits, where the new one has single
    // digits. The default serves level 7, "0000" and three groups.
    switch (nivel) {
        case 11: return QStringLiteral(R"(0000\.00\.00\.00\.00\.00\.00\.00;1;_)");
        case 10: return QStringLiteral(R"(0000\.00\.00\.00\.00\.00\.00;1;_)");
        case 9: return QStringLiteral(R"(0000\.00\.00\.00\.00\.00;1;_)");
        case 8: return QStringLiteral(R"(0000\.00\.00\.00\.00;1;_)");
        default: return QStringLiteral(R"(0000\.00\.00\.00;1;_)");
    }
}

// The third group, of four digits, exists for 2019 to 2021, both ends included; 2018 and 2022 get
// the short mask.
QString TPCASP::GetMascaraFonteSTN() {
    const int a = ano();
    return a >= 2019 && a <= 2021 ? QStringLiteral("9.999.9999;1;") : QStringLiteral("9.999;1;");
}

// The length is the count of padding zeros in the state's row: 6 for RS, 2 for ES. An unknown code
// raises PCASPError.
int TPCASP::GetSubdesdobroLength(const QString& Uf) { return static_cast<int>(regraUF(Uf).subdesdobroDespesa.size()); }

// Finds the account that Balco is paired with: the rows come ordered by GRUPO, and the row after a
// debit row holds its pair. Returns an empty string when Balco is not listed.
QString TPCASP::GetPlanoRP_Virada(const QString& Balco) {
    // The pairs are those of the year being closed.
    auto cds = FDataAccess->consultaPCASP(
        QStringLiteral("select GRUPO,CONTA,D_C from GRUPO where EVENTO='8.13-22' AND CONTA LIKE '2%' AND ANO=? "
                       "AND UF = ? ORDER BY GRUPO"),
        {QString::number(ano() - 1), F_UF_PLANO});
    // With rows A (D) and B (C), asking for A returns B and asking for B returns an empty string.
    // The ordering in the query is what keeps a pair together.
    for (cds->first(); !cds->eof(); cds->next()) {
        if (!db::mesmoCodigo(cds->value("CONTA").toQString(), Balco)) continue;
        // The first row of the account decides; later rows of the same account are not tried.
        if (!db::mesmoCodigo(cds->value("D_C").toQString(), u"D")) return {};
        // The paired account is the next row; on the last row the move stays put and the
        // account itself comes back, which callers have always received.
        cds->next();
        return cds->value("CONTA").toQString();
    }
    return {};
}

}  // namespace pcasp
