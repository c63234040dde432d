/*
 * Works out which columns describe a current-account code for a state, an exercise and a mode, as
 * a list of names, a select text or a grouping text. camposContaCorrente picks the state's member,
 * responder its table, resolverNaTabela the row that fits code and year, and responderLinha turns
 * that row into the answer. A row may point to another table, which sends the request back through
 * resolverNaTabela. One Ano object travels along by reference, so that the exercise is converted
 * at most once and, for most members, only if a rule depends on it.
 */
#include "pcasp/contacorrente.h"

#include "db/inteiro.h"

#include <optional>
#include <stdexcept>
#include <vector>

#include "db/error.h"
#include "pcasp/contacorrente_interno.h"
#include "pcasp/contacorrente_tabelas.h"

namespace pcasp {

// An answer that is neither list nor text becomes an invalid QVariant, which a caller can tell
// from an empty list or an empty text.
QVariant CamposContaCorrente::paraVariant() const {
    if (ehLista()) return QVariant(std::get<QStringList>(valor_));
    if (ehTexto()) return QVariant(std::get<QString>(valor_));
    return {};
}

int lerExercicio(const QString& exercicio) { return db::lerInteiro(exercicio); }

namespace cc {

namespace {

// The same expression stands in kItensComuns and in the default row's grouping text. The three
// must stay identical, or select and grouping would no longer agree.
const QString kIsfExpressao = QStringLiteral("COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)");

constexpr ItemNomeado kItensComuns[] = {
    {"ISF", "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)", "ISF"},
};

// The default lists: every state without a member of its own, whatever the code and year.
constexpr Linha kLinhasPadrao[] = {
    {QUALQUER, TODOS, "UG, BALCO, ISF", REGRA,
     CC_TEXTO("CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)")},
};
constexpr Tabela kTabelaPadrao{kLinhasPadrao};

// Compares addresses, not text: a cell is a marker only if it holds that very constant. A string
// with the same letters written elsewhere would be taken for a list of names.
bool marcador(const char* celula, const char* m) { return celula == m; }
// A leading \x02 marks a text to be returned as it is; whoever uses the cell skips that character
// with + 1. A null cell is not a literal.
bool literal(const char* celula) { return celula && celula[0] == '\x02'; }

// Derives the select items from the row's field names. ISF is treated alike for all states, then
// the table's rule may replace, join, drop or double a name. A name the rule leaves alone reaches
// the end of the loop and becomes a plain CONDIA_TCE column.
std::vector<Item> itensDaRegra(const Tabela& t, const QStringList& nomes) {
    std::vector<Item> itens;
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        const QString& n = nomes.at(i);
        const bool seguidoDeSubdesdobro = i + 1 < nomes.size() && nomes.at(i + 1) == QLatin1String("SUBDESDOBRO");
        if (n == QLatin1String("ISF")) {
            itens.push_back(itemNomeado(t, u"ISF"));
            continue;
        }
        switch (t.regra) {
            case Regra::Padrao:
                break;
            case Regra::MT:
                // The named item stands for CDCATEC and a following SUBDESDOBRO together, so the
                // extra ++i skips that second name. "UG, CDCATEC, SUBDESDOBRO" gives two items,
                // not three.
                if (n == QLatin1String("CDCATEC")) {
                    itens.push_back(itemNomeado(t, u"CDCATEC"));
                    if (seguidoDeSubdesdobro) ++i;
                    continue;
                }
                break;
            case Regra::PA:
                // Unlike MT, PA uses the named item only if SUBDESDOBRO follows directly; a lone
                // CDCATEC stays a plain column.
                if (n == QLatin1String("CDCATEC") && seguidoDeSubdesdobro) {
                    itens.push_back(itemNomeado(t, u"CDCATEC"));
                    ++i;
                    continue;
                }
                // These names appear in the field list of mode "A" but are not selected.
                // CA_COMPLETO is handled the same way under SP.
                if (n == QLatin1String("EVTCE") || n == QLatin1String("HISTOTCE")) continue;
                break;
            case Regra::SP:
                if (n == QLatin1String("CA_COMPLETO")) continue;
                // One name yields two columns, so the field list and the select differ in length
                // here.
                if (n == QLatin1String("BALCOC")) {
                    itens.push_back(itemDaColuna(n));
                    itens.push_back(itemDaColuna(QStringLiteral("NATCONTRAPARTIDA")));
                    continue;
                }
                break;
            case Regra::PB:
                // This column belongs to the table VINCODIGO, so the usual CONDIA_TCE prefix would
                // be wrong.
                if (n == QLatin1String("VINCODIGO_TCE")) {
                    itens.push_back({QStringLiteral("VINCODIGO.VINCODIGO_TCE"), {}});
                    continue;
                }
                break;
        }
        itens.push_back(itemDaColuna(n));
    }
    return itens;
}

// The select items of a row; nothing when its select cell is not an item list.
std::optional<std::vector<Item>> itensSelecao(const Tabela& t, const Linha& l) {
    if (!l.selecao || literal(l.selecao)) return std::nullopt;
    if (marcador(l.selecao, REGRA)) return itensDaRegra(t, nomesDaLista(l.nomes));
    return itensDaLista(t, l.selecao);
}

// The table's default may itself be a literal or SEM_ALIAS, so callers must test the cell returned
// here and not l.agrupamento.
const char* celulaAgrupamento(const Tabela& t, const Linha& l) {
    return marcador(l.agrupamento, PADRAO) ? t.agrupamentoPadrao : l.agrupamento;
}

std::optional<std::vector<Item>> itensAgrupamento(const Tabela& t, const Linha& l) {
    const char* g = celulaAgrupamento(t, l);
    if (!g || literal(g)) return std::nullopt;
    // Groups by the select items themselves; their aliases disappear later, in textoAgrupamento.
    if (marcador(g, SEM_ALIAS)) return itensSelecao(t, l);
    return itensDaLista(t, g);
}

// The funding-source columns give way to the service's funding-source expression.
std::vector<Item> transformarMG(std::vector<Item> itens, bool selecao, unsigned passos, const QString& filtroFonte) {
    // The three columns collapse into one item at the place of the first one found: UG, FONCODIGO,
    // VINGRUPO, ISF becomes UG, the source expression, ISF. The match is on the complete
    // expression, so it relies on the prefix that itemDaColuna writes.
    static const QStringList fontes = {QStringLiteral("CONDIA_TCE.FONCODIGO"), QStringLiteral("CONDIA_TCE.VINGRUPO"),
                                       QStringLiteral("CONDIA_TCE.VINCODIGO")};
    std::vector<Item> saida;
    bool fontePosta = false;
    for (const Item& item : itens) {
        if (fontes.contains(item.expressao)) {
            if (fontePosta) continue;
            fontePosta = true;
            QString expr = filtroFonte;
            // With this step the source is given only where ISF is 'F' and is NULL elsewhere.
            if (passos & FONTE_SO_FINANCEIRA)
                expr = QStringLiteral("CASE WHEN ") + kIsfExpressao + QStringLiteral(" = 'F' THEN ") + filtroFonte +
                       QStringLiteral(" ELSE NULL END");
            saida.push_back({expr, selecao ? QStringLiteral("FONTERECURSO") : QString()});
        } else if ((passos & UNIDADE_TCE) && item.expressao == QLatin1String("CONDIA_TCE.CODLO")) {
            saida.push_back({QStringLiteral("TABUNIDADE.CODTCE"), {}});
        } else if ((passos & TIPO_RECURSO) && selecao && item.expressao == QLatin1String("CONDIA_TCE.ANO_DOC")) {
            // Applies to the select only: the grouping keeps the plain ANO_DOC column, on which
            // this expression depends.
            saida.push_back({QStringLiteral("CASE WHEN ((CONDIA_TCE.ANO_DOC = (SELECT FIRST 1 CADCLI.MEXER FROM CADCLI)) "
                                            "OR (CONDIA_TCE.ANO_DOC IS NULL)) THEN '10000' "
                                            "ELSE '2'||CONDIA_TCE.ANO_DOC END"),
                             QStringLiteral("TIPORECURSO")});
        } else {
            saida.push_back(item);
        }
    }
    return saida;
}

// The exercise year, converted once and only when a rule needs it.
class Ano {
public:
    // A fixo of 0 means that no year is imposed. The text is held by reference, so it must outlive
    // the object.
    Ano(const QString& texto, int fixo = 0) : texto_(texto) {
        if (fixo != 0) valor_ = fixo;
    }
    int valor() {
        // Converts on first use and keeps the number, so text that is not a year does no harm
        // while no rule asks for it.
        if (!valor_) valor_ = lerExercicio(texto_);
        return *valor_;
    }

private:
    const QString& texto_;
    std::optional<int> valor_;
};

// Bundles the parts of one request that stay the same through all recursion. The members are
// references, so it must not be kept beyond the call to responder.
struct Pedido {
    const Membro& membro;
    const ContextoContaCorrente& ctx;
    int codigo;
    const QString& tipo;
};

// Declared ahead because this function and responderLinha call each other.
CamposContaCorrente resolverNaTabela(const Pedido& p, const Tabela& t, Ano& ano);

// The answer of one row, the year (when a rule needs it) already settled or not needed.
CamposContaCorrente responderLinha(const Pedido& p, const Tabela& t, const Linha& l, Ano& ano) {
    // The row borrows the answer of another table. A nonzero anoComo freezes the year: with 2020
    // there, the other table answers as for 2020 whatever the exercise is. The links between
    // tables must not form a circle, or the recursion would not end.
    if (l.como) {
        if (l.anoComo != 0) {
            Ano fixo(p.ctx.exercicio, l.anoComo);
            return resolverNaTabela(p, *l.como, fixo);
        }
        return resolverNaTabela(p, *l.como, ano);
    }
    const QString& tipo = p.tipo;
    if (tipo == QLatin1String("A")) return l.nomes ? CamposContaCorrente(nomesDaLista(l.nomes)) : CamposContaCorrente();
    if (tipo == QLatin1String("S")) {
        if (literal(l.selecao)) return CamposContaCorrente(QString::fromUtf8(l.selecao + 1));
        if (auto itens = itensSelecao(t, l)) return CamposContaCorrente(textoSelecao(*itens));
        return {};
    }
    if (tipo == QLatin1String("G")) {
        const char* g = celulaAgrupamento(t, l);
        if (literal(g)) return CamposContaCorrente(QString::fromUtf8(g + 1));
        if (auto itens = itensAgrupamento(t, l)) return CamposContaCorrente(textoAgrupamento(*itens));
        return {};
    }
    const bool tces = tipo == QLatin1String("TCES");
    if ((tces || tipo == QLatin1String("TCEG")) && !p.membro.passosMG.empty()) {
        // Both item lists are required although only one is used: a row whose select or grouping
        // is missing or literal gives an empty answer in both modes.
        auto sel = itensSelecao(t, l);
        auto grp = itensAgrupamento(t, l);
        if (!sel || !grp) return {};
        // The flags of all steps that fit code and year are combined. The code is compared first,
        // so the year is not converted for a code without steps.
        unsigned passos = 0;
        for (const PassoMG& passo : p.membro.passosMG)
            if (passo.codigo == p.codigo && passo.anos.contem(ano.valor())) passos |= passo.passos;
        auto itens = transformarMG(tces ? *sel : *grp, tces, passos, p.ctx.filtroFonte);
        return CamposContaCorrente(tces ? textoSelecao(itens) : textoAgrupamento(itens));
    }
    return {};
}

bool todosOsAnos(const Faixa& f) { return f.de == kAnoMinimo && f.ate == kAnoMaximo; }

// The rows of a code together cover every year.
bool cobremTodosOsAnos(std::vector<const Linha*> linhas) {
    // Sorts its own copy by first year and sweeps upwards, with proximo as the first year not yet
    // covered. Bands up to 2019 and from 2021 leave it at 2020, and 2021 > 2020 reveals the gap.
    // Overlaps are harmless because of max, and long long keeps ate + 1 from overflowing at
    // kAnoMaximo.
    std::sort(linhas.begin(), linhas.end(), [](const Linha* a, const Linha* b) { return a->anos.de < b->anos.de; });
    long long proximo = kAnoMinimo;
    for (const Linha* l : linhas) {
        if (l->anos.de > proximo) return false;
        proximo = std::max<long long>(proximo, static_cast<long long>(l->anos.ate) + 1);
    }
    return proximo > kAnoMaximo;
}

// Collects the rows for the code in table order. No row gives an empty answer, and a single row
// valid for all years is used without asking for the year.
CamposContaCorrente resolverNaTabela(const Pedido& p, const Tabela& t, Ano& ano) {
    std::vector<const Linha*> candidatas;
    for (const Linha& l : t.linhas)
        if (l.codigos.contem(p.codigo)) candidatas.push_back(&l);
    if (candidatas.empty()) return {};

    const bool semFaixas = candidatas.size() == 1 && todosOsAnos(candidatas.front()->anos);
    if (semFaixas) return responderLinha(p, t, *candidatas.front(), ano);

    // Full coverage is required because a year in a gap must give an empty answer, which a shared
    // answer would hide.
    if (p.membro.leitura == LeituraAno::PorModo && cobremTodosOsAnos(candidatas)) {
        // The year is read only when the bands answer this mode differently.
        std::optional<CamposContaCorrente> comum;
        bool iguais = true;
        // Compares each answer with the one before it and stops at the first difference. There is
        // at least one candidate at this point, so comum holds a value when the loop ends with
        // iguais true.
        for (const Linha* l : candidatas) {
            CamposContaCorrente r = responderLinha(p, t, *l, ano);
            if (comum && !(*comum == r)) {
                iguais = false;
                break;
            }
            comum = std::move(r);
        }
        if (iguais) return *comum;
    }

    // Where bands overlap, the row that stands first in the table wins, so row order matters. A
    // year outside all bands gives an empty answer.
    const int valor = ano.valor();
    for (const Linha* l : candidatas)
        if (l->anos.contem(valor)) return responderLinha(p, t, *l, ano);
    return {};
}

}  // namespace

Item itemDaColuna(const QString& nome) { return {QStringLiteral("CONDIA_TCE.") + nome, {}}; }

const ItemNomeado* acharItemNomeado(const Tabela& t, QStringView nome) {
    // The table's own items come first, so a table can replace a common item such as ISF with its
    // own expression.
    for (const ItemNomeado& i : t.itens)
        if (nome == QLatin1String(i.nome)) return &i;
    for (const ItemNomeado& i : kItensComuns)
        if (nome == QLatin1String(i.nome)) return &i;
    return nullptr;
}

Item itemNomeado(const Tabela& t, QStringView nome) {
    const ItemNomeado* i = acharItemNomeado(t, nome);
    // A name that is in neither list is a mistake in the tables, and it shows up only when a row
    // using it is resolved.
    if (!i) throw std::logic_error("item desconhecido: " + nome.toString().toStdString());
    return {QString::fromUtf8(i->expressao), QString::fromUtf8(i->alias)};
}

QStringList nomesDaLista(const char* lista) {
    QStringList nomes;
    if (!lista) return nomes;
    // Blanks around names and empty pieces are dropped: "UG, BALCO, ISF" gives three clean names.
    // A null list gives none.
    for (const QString& n : QString::fromUtf8(lista).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString limpo = n.trimmed();
        if (!limpo.isEmpty()) nomes << limpo;
    }
    return nomes;
}

std::vector<Item> itensDaLista(const Tabela& t, const char* lista) {
    std::vector<Item> itens;
    for (const QString& n : nomesDaLista(lista)) {
        // "@ISF" is replaced by the named expression with its alias, while plain "UG" becomes
        // CONDIA_TCE.UG.
        if (n.startsWith(QLatin1Char('@')))
            itens.push_back(itemNomeado(t, QStringView(n).mid(1)));
        else
            itens.push_back(itemDaColuna(n));
    }
    return itens;
}

QString textoSelecao(const std::vector<Item>& itens) {
    QStringList partes;
    for (const Item& i : itens) partes << (i.alias.isEmpty() ? i.expressao : i.expressao + QStringLiteral(" AS ") + i.alias);
    return partes.join(QStringLiteral(", "));
}

QString textoAgrupamento(const std::vector<Item>& itens) {
    QStringList partes;
    // Aliases are left out, so a grouping made from the select items repeats their expressions in
    // the same order.
    for (const Item& i : itens) partes << i.expressao;
    return partes.join(QStringLiteral(", "));
}

const Membro kMembroPadrao{"", LeituraAno::PorCodigo, &kTabelaPadrao};

// The comparison is exact, so lower-case letters or an unlisted state lead to the default member.
const Membro& membroDoPlano(const QString& ufPlano) {
    struct Entrada {
        const char* uf;
        const Membro* membro;
    };
    static const Entrada despacho[] = {
        {"AC", &kMembroAC}, {"AM", &kMembroAM}, {"BA", &kMembroBA}, {"MT", &kMembroMT}, {"MG", &kMembroMG},
        {"PA", &kMembroPA}, {"PB", &kMembroPB}, {"PR", &kMembroPR}, {"PE", &kMembroPE}, {"PI", &kMembroPI},
        {"RO", &kMembroRO}, {"RR", &kMembroRR}, {"SE", &kMembroSE}, {"SP", &kMembroSP},
        {"GO", &kMembroSP},  // GO keeps the SP lists
    };
    for (const Entrada& e : despacho)
        if (ufPlano == QLatin1String(e.uf)) return *e.membro;
    return kMembroPadrao;
}

// Holds each member once; GO has no entry because it shares SP's. A new member must be added both
// here and to the dispatch list above. The array is static, so the returned span stays valid.
std::span<const Membro* const> todosOsMembros() {
    static const Membro* const membros[] = {&kMembroMG, &kMembroAC, &kMembroAM, &kMembroBA, &kMembroMT,
                                            &kMembroPA, &kMembroPB, &kMembroPE, &kMembroSP, &kMembroPR,
                                            &kMembroRO, &kMembroPI, &kMembroRR, &kMembroSE, &kMembroPadrao};
    return membros;
}

// LeituraAno decides when the exercise is read. Sempre converts it at once, so a conversion error
// arises even for codes that do not depend on the year. Texto compares the raw text to choose the
// alternative table, without converting anything.
CamposContaCorrente responder(const Membro& m, const ContextoContaCorrente& ctx, int codigo, const QString& tipo) {
    Ano ano(ctx.exercicio);
    if (m.leitura == LeituraAno::Sempre) ano.valor();
    const Tabela* tabela = m.principal;
    if (m.leitura == LeituraAno::Texto && m.alternativa && ctx.exercicio == QLatin1String(m.textoAlternativa))
        tabela = m.alternativa;
    return resolverNaTabela(Pedido{m, ctx, codigo, tipo}, *tabela, ano);
}

}  // namespace cc

CamposContaCorrente camposContaCorrente(const ContextoContaCorrente& ctx, int contaCorrente, const QString& tipo) {
    return cc::responder(cc::membroDoPlano(ctx.ufPlano), ctx, contaCorrente, tipo);
}

}  // namespace pcasp
