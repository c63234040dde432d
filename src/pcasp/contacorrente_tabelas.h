#pragma once
// Row format of the per-state current-account tables, read by the engine in contacorrente.cpp.
//
// A row names its codes, the years it holds (both ends included), the column names of mode
// "A" and how its select ("S") and group-by ("G") texts are made. Item lists are written as
// text: "UG, BALCO, @ISF" where a bare name is the column of CONDIA_TCE and @NAME a named
// item (expression and alias) of the table or of the common list.
#include <QString>
#include <algorithm>
#include <climits>
#include <cstddef>
#include <initializer_list>
#include <span>

namespace pcasp::cc {

inline constexpr int kAnoMinimo = INT_MIN;
inline constexpr int kAnoMaximo = INT_MAX;

struct Faixa {
    int de = kAnoMinimo;
    int ate = kAnoMaximo;
    constexpr bool contem(int ano) const { return ano >= de && ano <= ate; }
};
inline constexpr Faixa TODOS{};
constexpr Faixa ATE(int ano) { return {kAnoMinimo, ano}; }
constexpr Faixa DESDE(int ano) { return {ano, kAnoMaximo}; }
constexpr Faixa ENTRE(int de, int ate) { return {de, ate}; }

struct TodosOsCodigos {};

// The codes of one row; QUALQUER stands for every code.
struct Codigos {
    int lista[16]{};
    int quantidade = 0;
    bool qualquer = false;
    constexpr Codigos(std::initializer_list<int> codigos) {
        for (int c : codigos) lista[quantidade++] = c;
    }
    constexpr explicit Codigos(TodosOsCodigos) : qualquer(true) {}
    constexpr bool contem(int codigo) const {
        if (qualquer) return true;
        return std::find(lista, lista + quantidade, codigo) != lista + quantidade;
    }
};
inline constexpr Codigos QUALQUER(TodosOsCodigos{});

// Markers of the select and group-by cells. nullptr: the row does not answer that mode.
inline constexpr const char* NENHUM = nullptr;
inline constexpr char REGRA[] = "\x01regra";          // the rule list of the 'A' names
inline constexpr char SEM_ALIAS[] = "\x01sem alias";  // the select items without their aliases
inline constexpr char PADRAO[] = "\x01padrao";        // the table's usual group-by cell
// A text given exactly, character for character.
#define CC_TEXTO(t) "\x02" t

struct Tabela;

struct Linha {
    Codigos codigos;
    Faixa anos;
    const char* nomes = nullptr;         // mode "A"
    const char* selecao = nullptr;       // mode "S": REGRA, an item list, CC_TEXTO or NENHUM
    const char* agrupamento = PADRAO;    // mode "G": SEM_ALIAS, an item list, CC_TEXTO or NENHUM
    const Tabela* como = nullptr;        // the same code answers as in this table
    int anoComo = 0;                     // ... in this year (0: the year asked)
};

// A row that answers as another table does for the same codes.
constexpr Linha COMO(Codigos codigos, const Tabela& tabela, int ano = 0) {
    return Linha{codigos, TODOS, nullptr, nullptr, nullptr, &tabela, ano};
}

// No code answers twice in one year: checked on every table at compile time.
template <std::size_t N>
constexpr bool faixasSemSobreposicao(const Linha (&linhas)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j) {
            const Linha& a = linhas[i];
            const Linha& b = linhas[j];
            const bool anosComuns = a.anos.de <= b.anos.ate && b.anos.de <= a.anos.ate;
            if (!anosComuns) continue;
            if (a.codigos.qualquer || b.codigos.qualquer) return false;
            for (int k = 0; k < a.codigos.quantidade; ++k)
                if (b.codigos.contem(a.codigos.lista[k])) return false;
        }
    return true;
}

struct ItemNomeado {
    const char* nome;
    const char* expressao;
    const char* alias;  // "" for none
};

// How the rule list turns the 'A' names into select items.
enum class Regra {
    Padrao,  // ISF is the ISF item, every other name its column
    MT,      // also CDCATEC is the CDCATEC item, and a SUBDESDOBRO right after it gives nothing
    PA,      // the pair CDCATEC, SUBDESDOBRO is the CDCATEC item; EVTCE and HISTOTCE give nothing
    SP,      // CA_COMPLETO gives nothing; NATCONTRAPARTIDA follows BALCOC
    PB       // VINCODIGO_TCE is the column of the VINCODIGO table
};

// When the exercise year is converted to a number.
enum class LeituraAno {
    Sempre,     // on every call, first
    PorCodigo,  // when the code has rows in several bands, before the mode is looked at
    PorModo,    // only when the code's bands answer the mode differently
    Texto       // never: the exact text chooses the alternative table
};

struct Tabela {
    std::span<const Linha> linhas;
    Regra regra = Regra::Padrao;
    std::span<const ItemNomeado> itens{};
    const char* agrupamentoPadrao = nullptr;  // what PADRAO means in this table
};

// MG modes "TCES"/"TCEG": special steps of some codes.
enum TransformacaoMG : unsigned {
    UNIDADE_TCE = 1,          // CODLO gives way to the budget unit's court code
    FONTE_SO_FINANCEIRA = 2,  // the funding source only on financial rows
    TIPO_RECURSO = 4          // ANO_DOC gives way to the resource type ("TCES" only)
};
struct PassoMG {
    int codigo;
    Faixa anos;
    unsigned passos;
};

struct Membro {
    const char* uf;
    LeituraAno leitura;
    const Tabela* principal;
    const Tabela* alternativa = nullptr;  // Texto: the table of the exercise text below
    const char* textoAlternativa = nullptr;
    std::span<const PassoMG> passosMG{};  // non-empty: the member answers "TCES"/"TCEG"
};

// The members, one per state family data file.
extern const Membro kMembroMG;
extern const Membro kMembroAC, kMembroAM, kMembroBA;
extern const Membro kMembroMT, kMembroPA;
extern const Membro kMembroPB, kMembroPE;
extern const Membro kMembroSP, kMembroPR, kMembroRO;
extern const Membro kMembroPI, kMembroRR, kMembroSE;
extern const Membro kMembroPadrao;
extern const Tabela kTabelaSP;

// The member that answers for a plan state (the default lists for any state without one).
const Membro& membroDoPlano(const QString& ufPlano);
// Every member, for the checks of the tables.
std::span<const Membro* const> todosOsMembros();

}  // namespace pcasp::cc
