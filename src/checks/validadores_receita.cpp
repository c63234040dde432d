// Revenue-to-source link of MG (to 2022) and GO through the PCASP table TABRECEITA_FONTE,
// and the SICOM-MG maps from an application-code group.
#include <QRegularExpression>

#include "checks/validadores.h"
#include "checks/verificacoescadastro.h"
#include "components/funcoes.h"

namespace checks {
namespace {

// Column names come from the caller and go into the statement: identifiers only.
void exigeColuna(const QString& nome) {
    // Allows one optional qualifier: "F.FONTE" passes, while "A.B.C", a name with an inner space
    // or an empty name throws. The pattern is built once and reused.
    static const QRegularExpression identificador(QStringLiteral("^([A-Za-z_][A-Za-z0-9_$]*\\.)?[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!identificador.match(nome.trimmed()).hasMatch())
        throw ErroVerificacoes(("Nome de coluna inválido: " + nome).toStdString());
}

struct MapaSicom {
    // An inclusive range; a single number in the table stands for a range of one.
    Faixa grupos;
    const char* foniduso;
    const char* fongrupo;
};
// Groups without an answer come first: the first row that holds the group decides.
constexpr MapaSicom SICOM_MG[] = {
    {{9, 11}, "", ""}, {{14, 15}, "", ""}, {{25, 28}, "", ""}, {{37, 41}, "", ""},
    {0, "0", "00"},   {70, "0", "00"},   {1, "2", "20"},    {2, "1", "10"},    {6, "2", "23"},    {7, "2", "25"},
    {13, "2", "25"},  {20, "2", "25"},   {74, "2", "25"},   {75, "2", "25"},   {89, "2", "25"},   {12, "1", "14"},
    {79, "1", "14"},  {80, "1", "14"},   {88, "1", "14"},   {18, "2", "21"},   {19, "2", "21"},   {66, "2", "21"},
    {67, "2", "21"},  {21, "1", "11"},   {32, "1", "11"},   {{48, 54}, "1", "11"}, {59, "1", "11"}, {22, "2", "24"},
    {{71, 73}, "2", "24"}, {23, "1", "13"}, {{76, 78}, "1", "13"}, {29, "3", "30"}, {42, "3", "32"},
    {{43, 47}, "2", "22"}, {55, "1", "12"}, {56, "3", "31"}, {{0, 93}, "4", "40"},
};

// The closing row {0, 93} catches what the earlier rows leave over, so it must stay last. Group 10
// stops at the first row with empty answers, 3 falls through to "4" and "40", and 94 gets nullptr.
const MapaSicom* mapaSicom(std::int32_t grupo) {
    for (const MapaSicom& m : SICOM_MG)
        if (grupo >= m.grupos.de && grupo <= m.grupos.ate) return &m;
    return nullptr;
}

}  // namespace

// RetornaFiltroVincReceita does not call this and sets no year limit of its own for MG, so the
// 2022 cut-off holds only where this method is asked.
bool TVerificacoesCadastro::UtilizaVinculoReceitaFonte() {
    if (UF == QLatin1String("GO")) return true;
    return UF == QLatin1String("MG") && !Verifica_CamaraQuenvaMG() && inteiro32(Mexer) < 2023;
}

// Cuts the code to the prefix used in the LIKE search. With digits 951718011100, MG keeps
// 9517180111 and GO keeps 95171801. Codes starting with 999 take the shorter length, 8 or 7. An
// empty result tells RetornaFiltroVincReceita to run no query.
QString TVerificacoesCadastro::codigoReceitaNormalizado(const QString& Codre) {
    const QString d = Funcoes::Peganumero(Codre);
    const bool nove = d.startsWith(QLatin1Char('9')) && !d.startsWith(QStringLiteral("999"));
    if (UF == QLatin1String("MG") && !Verifica_CamaraQuenvaMG()) return d.left(nove ? 10 : 8);
    if (UF == QLatin1String("GO")) return d.left(nove ? 8 : 7);
    return {};
}

QString TVerificacoesCadastro::RetornaFiltroVincReceita(const QString& Codre, const QString& CampoSQL,
                                                         const QString& CampoFonteRetorno, const QStringList* Filtros) {
    // Both names are checked before anything else, so a bad one throws even for a state that would
    // return an empty list.
    exigeColuna(CampoSQL);
    exigeColuna(CampoFonteRetorno);
    const QString codigo = codigoReceitaNormalizado(Codre);
    QString extras;
    std::vector<db::Value> params;
    // Only GO reads Filtros, as lines of the form name=value. Lines without "=", with a blank
    // value or with a name other than FRG or FRC are skipped.
    if (UF == QLatin1String("GO") && Filtros) {
        for (const QString& linha : *Filtros) {
            const qsizetype igual = linha.indexOf(QLatin1Char('='));
            if (igual < 0) continue;
            const QString nome = linha.left(igual), valor = linha.mid(igual + 1);
            if (valor.trimmed().isEmpty() || (nome != QLatin1String("FRG") && nome != QLatin1String("FRC"))) continue;
            // The name can go into the statement because it is one of two fixed words; the value
            // is bound as a parameter.
            extras += QStringLiteral(" AND (") + nome + QStringLiteral(" LIKE ?) ");
            params.push_back(db::Value(valor + QLatin1Char('%')));
        }
    }
    if (codigo.isEmpty()) return {};
    // Parameters follow the order of the question marks: code, year, state, then one for each
    // extra condition in the order it was appended.
    db::Params todos{db::Value(codigo + QLatin1Char('%')), db::Value(Mexer), db::Value(UF)};
    todos.resize(3 + params.size());
    for (std::size_t i = 0; i < params.size(); ++i) todos.at(3 + i) = params[i];

    ConexaoPCASP.connect();
    // Disconnects on every way out, including an exception from the query. Errors in disconnect
    // are swallowed because throwing from a destructor during unwinding would end the program.
    // Being declared before q, it runs after q is destroyed.
    struct Desliga {
        db::Connection& c;
        ~Desliga() {
            try {
                c.disconnect();
            } catch (...) {
            }
        }
    } desliga{ConexaoPCASP};
    db::Query q(ConexaoPCASP);
    // One distinct column: ordered by it (the server refuses other columns here).
    q.setSql(("select distinct " + CampoSQL + " from TABRECEITA_FONTE where (replace (codre, '.', '') like ?)   and exercicio = ?"
              "   and uf = ?   and fonte_origem <> 'S' " + extras + "order by 1")
                 .toStdString());
    q.params() = todos;
    q.open();
    QString campo = CampoFonteRetorno.trimmed();
    // Drops the qualifier, so "F.FONTE" is looked up in the result as "FONTE". That column must be
    // the one chosen by CampoSQL, the only one selected.
    campo = campo.mid(campo.lastIndexOf(QLatin1Char('.')) + 1);
    QStringList valores;
    for (; !q.eof(); q.next()) {
        const db::Value& v = q.value(campo.toStdString());
        const QString t = v.isNull() ? QString() : v.toQString();
        if (!t.trimmed().isEmpty()) valores << t;
    }
    return valores.join(QStringLiteral(", "));
}

// True also means there was nothing to check: a blank argument, VINGRUPO in GO, or no linked
// source found. Only a non-empty list can refuse a source.
bool TVerificacoesCadastro::ValidaVinculoReceitaFonte(const QString& Codre, const QString& Fonte, const QString& CampoFonteRetorno,
                                                       const QStringList* Filtros) {
    if (UF == QLatin1String("GO") && CampoFonteRetorno.trimmed().toUpper() == QLatin1String("VINGRUPO")) return true;
    if (Codre.trimmed().isEmpty() || Fonte.trimmed().isEmpty() || CampoFonteRetorno.trimmed().isEmpty()) return true;
    const QString lista = RetornaFiltroVincReceita(Codre, CampoFonteRetorno, CampoFonteRetorno, Filtros);
    if (lista.trimmed().isEmpty()) return true;
    for (const QString& item : lista.split(QLatin1Char(','))) {
        const QString digitos = Funcoes::Peganumero(item.trimmed());
        if (digitos.isEmpty()) continue;  // would accept every source
        // Each item is a prefix: with the list "150, 160", source "1600" passes on the second item
        // and "1700" is refused.
        if (Fonte.trimmed().startsWith(digitos)) return true;
    }
    return false;
}

// Returns an empty filter, meaning no restriction, in the cases where ValidaVinculoReceitaFonte
// accepts for lack of a list.
QString TVerificacoesCadastro::MontaFiltroVinculoReceitaFonte(const QString& CampoSQL, const QString& Codre,
                                                               const QString& CampoFonteRetorno, const QStringList* Filtros) {
    if (UF == QLatin1String("GO") && CampoFonteRetorno.trimmed().toUpper() == QLatin1String("VINGRUPO")) return {};
    if (CampoSQL.trimmed().isEmpty() || Codre.trimmed().isEmpty() || CampoFonteRetorno.trimmed().isEmpty()) return {};
    // CampoSQL is not passed to RetornaFiltroVincReceita, which checks only the names it receives,
    // so it needs its own check before entering the text.
    exigeColuna(CampoSQL);
    const QString lista = RetornaFiltroVincReceita(Codre, CampoFonteRetorno, CampoFonteRetorno, Filtros);
    if (lista.trimmed().isEmpty()) return {};
    QString filtro;
    for (const QString& item : lista.split(QLatin1Char(','))) {
        const QString digitos = Funcoes::Peganumero(item).trimmed();
        if (digitos.isEmpty()) continue;
        // With column F.FONTE and the list "150, 160" the result is " AND ((F.FONTE LIKE '150%')
        // OR (F.FONTE LIKE '160%')) ", ready to follow an existing condition.
        filtro += filtro.isEmpty() ? QStringLiteral(" AND (") : QStringLiteral(" OR ");
        filtro += QLatin1Char('(') + CampoSQL + QStringLiteral(" LIKE '") + digitos + QStringLiteral("%')");
    }
    // The outer parenthesis is closed only if an item opened it; a list without digits leaves the
    // filter empty.
    if (!filtro.isEmpty()) filtro += QStringLiteral(") ");
    return filtro;
}

// Empty after 2022, for a blank group and for a group without an answer. Up to 2022, group 72
// gives "2" here and "24" in RetornaFongrupo_SICOMMG, both from the same row.
QString TVerificacoesCadastro::RetornaFoniduso_SICOMMG(const QString& VINGRUPO) {
    if (inteiro32(Mexer) > 2022 || VINGRUPO.trimmed().isEmpty()) return {};
    const MapaSicom* m = mapaSicom(inteiro32(VINGRUPO));
    return m ? QString::fromLatin1(m->foniduso) : QString();
}

QString TVerificacoesCadastro::RetornaFongrupo_SICOMMG(const QString& VINGRUPO) {
    if (inteiro32(Mexer) > 2022 || VINGRUPO.trimmed().isEmpty()) return {};
    const MapaSicom* m = mapaSicom(inteiro32(VINGRUPO));
    return m ? QString::fromLatin1(m->fongrupo) : QString();
}

}  // namespace checks
