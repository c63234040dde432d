// Child-and-adolescent budget (OCA) areas by function and sub-function, and their sub-areas.
#include <string_view>

#include "checks/verificacoescadastro.h"

namespace checks {
namespace {

// One area offered for a function. The same function may have several rows, and each matching row
// adds one entry to the list.
struct AreaOca {
    // Compared as whole text, so the leading zero counts: "04" matches and "4" does not.
    const char* funcao;
    // The list only refers to its elements. They live as long as AREAS because they are written
    // directly in its initializer; a row filled from a temporary list would be left pointing at
    // dead storage.
    std::initializer_list<std::string_view> subfuncoes;  // empty: any sub-function
    const char* descricao;
    // Must equal the part of descricao before " - ", since SUBAREAS uses this short form as its
    // key.
    const char* valor;
};
// Row order is the order of the returned list. Function "08" with sub-function "243" matches three
// rows and gives 3.2, 3.3 and 3.4, in that order.
const AreaOca AREAS[] = {
    {"04", {}, "1.10 - Atividades Administrativas", "1.10"},
    {"08", {"243"}, "3.2 - Exploração Sexual", "3.2"},
    {"08", {"243"}, "3.3 - Trabalho Infantil", "3.3"},
    {"08", {"243", "244", "234"}, "3.4 - Assistência Social", "3.4"},
    {"08", {"845"}, "3.5 - Transferência de Renda às Famílias", "3.5"},
    {"08", {"571", "572", "573"}, "3.6 - Pesquisas", "3.6"},
    {"10", {"301", "302", "306"}, "1.1 - Combate à Mortalidade na Infância e Materna", "1.1"},
    {"10", {"301", "302", "306"}, "1.2 - Promoção da Saúde", "1.2"},
    {"10", {"301", "302", "306"}, "1.3 - Desnutrição", "1.3"},
    {"10", {"303"}, "1.6 - Suporte Profilático/Terapêutico", "1.6"},
    {"10", {"302", "303"}, "1.7 - Combate a Doenças e Agravos", "1.7"},
    {"10", {"304", "305"}, "1.8 - Combate ao HIV/AIDS", "1.8"},
    {"10", {"304", "571", "572", "573"}, "1.9 - Pesquisas", "1.9"},
    {"12", {"365", "243"}, "2.1 - Educação Infantil", "2.1"},
    {"12", {"361"}, "2.2 - Ensino Fundamental", "2.2"},
    {"12", {"362"}, "2.3 - Ensino Médio", "2.3"},
    {"12", {"366"}, "2.4 - Alfabetização de Jovens e Adultos", "2.4"},
    {"12", {"363", "367"}, "2.6 - Ações de Impossível Desagregação", "2.6"},
    {"12", {"306", "845"}, "2.7 - Alimentação Escolar", "2.7"},
    {"12", {"361", "362"}, "2.8 - Combate a Evasão Escolar", "2.8"},
    {"12", {"361", "362", "785"}, "2.9 - Material Didático e Transporte Escolar", "2.9"},
    {"12", {"128"}, "2.10 - Capacitação e Qualificação de Professores", "2.10"},
    {"12", {"571", "572", "573"}, "2.13 - Pesquisas", "2.13"},
    {"13", {"392"}, "2.11 - Difusão Cultural", "2.11"},
    {"14", {"421", "422", "243", "846"}, "3.1 - Sistema de Garantias de Direitos", "3.1"},
    {"14", {"571", "572", "573"}, "3.6 - Pesquisas", "3.6"},
    {"16", {"481", "482"}, "1.5 - Habitação", "1.5"},
    {"17", {"511", "512"}, "1.4 - Saneamento", "1.4"},
    {"27", {}, "2.12 - Desporto e Lazer", "2.12"},
};

struct SubAreaOca {
    // Holds the short form of an area, such as "2.1". An area without rows here, such as "1.5",
    // has no sub-areas and yields an empty list.
    const char* area;
    const char* descricao;
};
// The value form is the description up to " - ".
constexpr SubAreaOca SUBAREAS[] = {
    {"1.4", "1.4.1 - Abastecimento de Água"},
    {"1.4", "1.4.2 - Esgotamento Sanitário"},
    {"1.4", "1.4.3 - Coleta de Lixo"},
    {"1.4", "1.4.4 - Saneamento"},
    {"2.1", "2.1.1 - Creche"},
    {"2.1", "2.1.2 - Educação Pré-Escolar"},
    {"2.2", "2.2.1 - Ensino Fundamental"},
    {"2.2", "2.2.2 - FUNDEF"},
    {"3.1", "3.1.1 - Defesa dos Direitos das Crianças e Adolescentes"},
    {"3.1", "3.1.2 - Criança/Adolescente em Conflito com a Lei"},
    {"3.1", "3.1.3 - Conselhos Tutelares"},
    {"3.3", "3.3.1 - Erradicação do Trabalho Infantil"},
    {"3.3", "3.3.2 - Qualificação e Capacitação Profissional"},
    {"3.3", "3.3.3 - Educação Profissional"},
    {"3.4", "3.4.1 - Assistência à Criança e ao Adolescente"},
    {"3.4", "3.4.2 - Assistência Comunitária"},
    {"3.4", "3.4.3 - Geração de Renda"},
};

}  // namespace

// Tp "D" returns descriptions and "V" returns the short values. Both walk the same rows in the
// same order, so for equal codes entry i of one list belongs to entry i of the other.
QStringList TVerificacoesCadastro::CarregaComboarea_OCA(const QString& Funcao, const QString& SubFuncao, const QString& Tp,
                                                        bool) {
    QStringList lista;
    // Trimming serves only this blank test; the comparisons below use the text as received.
    if (Funcao.trimmed().isEmpty() || SubFuncao.trimmed().isEmpty()) return lista;
    const bool d = Tp == QLatin1String("D"), v = Tp == QLatin1String("V");
    if (!d && !v) return lista;
    // Converted once and kept in a named variable, because the string_view in the loop points into
    // this buffer.
    const QByteArray sub = SubFuncao.toUtf8();
    for (const AreaOca& a : AREAS) {
        if (Funcao != QLatin1String(a.funcao)) continue;
        // An empty sub-function list counts as a match from the start, so "27" with any non-blank
        // sub-function gives 2.12.
        bool casa = a.subfuncoes.size() == 0;
        for (std::string_view s : a.subfuncoes) casa = casa || s == std::string_view(sub.constData(), sub.size());
        if (casa) lista << QString::fromUtf8(d ? a.descricao : a.valor);
    }
    return lista;
}

// Area must be in the "V" form of CarregaComboarea_OCA: "1.4" finds four rows, while "1.4 -
// Saneamento" finds none.
QStringList TVerificacoesCadastro::CarregaComboSubArea_OCA(const QString& Area, const QString& Tp, bool) {
    QStringList lista;
    if (Area.trimmed().isEmpty()) return lista;
    const bool d = Tp == QLatin1String("D"), v = Tp == QLatin1String("V");
    if (!d && !v) return lista;
    for (const SubAreaOca& s : SUBAREAS) {
        if (Area != QLatin1String(s.area)) continue;
        const QString descricao = QString::fromUtf8(s.descricao);
        // Keeps the text before the first separator, so "2.1.2 - Educação Pré-Escolar" becomes
        // "2.1.2". The hyphen in the name has no spaces around it and does not count.
        lista << (d ? descricao : descricao.section(QStringLiteral(" - "), 0, 0));
    }
    return lista;
}

}  // namespace checks
