#pragma once
// Rules shared by the files of the contracting remittance and short forms of their
// element tables. Each file of this folder holds only its description (descritor.h).
//
// Adding a file: write <arquivo>.cpp here with a function returning its DescritorArquivo
// (queries as raw strings through consulta(), elements with the short forms below),
// declare it in this header, put it in its place in ordem.cpp and take its name out of the
// list of files not written yet there; the tests that run every query and the golden files
// pick it up from the run order.
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/descritor.h"

// The exercise year of the budget allocations, that of the first company row by EMPRESA
// (NULL when there is none): put before a query, it is the one-row table ANO, read once when
// the query names it first in its joins ("FROM ANO CROSS JOIN ...") rather than once per row.
#define ANO_DOTACAO \
    "WITH ANO AS (SELECT FIRST 1 K.MEXER FROM RDB$DATABASE LEFT JOIN CADCLI K ON 1 = 1 ORDER BY K.EMPRESA) "

namespace cidades::contratacao {

// The query text with its textual macros put in. A textual macro is written "@nome@", never
// with braces, which belong to the pieces of pecassql.h ("{lote:X}", "{data:X}", ...): those the
// run puts in for the database's column types, after these. The macros several files of this
// folder share:
// - "@fichasPesquisa@", after "FROM ... CADLIC C": the budget sheets of the process's price
//   surveys, with their allocation D, organ T and unit U;
// - "@modalidadeDireta@": the procurement C is a direct contracting (modalities 1, 5, 11, 12),
//   or its modality has a fraction;
// - "@publicacaoEdital@": the vehicle of the process's first notice publication, read from the
//   first two letters of its kind ("Outros" counts as "01"), its name and the URL (empty);
// - "@publicacaoEditalExtenso@": the same, the kind read from its whole first word ("Diário",
//   "Jornal", "Quadro", "Outros"), so that "Diario" without its accent is "06".
// A macro left without a value (unknown, or of a branch not filled) is an error of the program
// (std::logic_error).
QString consulta(std::string_view texto);

// Branches of a query written once: the model with each "@nome@" of `valores` replaced by its
// text, in one pass; other macros stay for a later pass. A name of `valores` the model does not
// have is an error of the program (std::logic_error).
using ValoresModelo = std::initializer_list<std::pair<std::string_view, std::string_view>>;
std::string preencher(std::string_view modelo, ValoresModelo valores);
// The parts one after the other, `juncao` between two of them ("\n  UNION\n").
std::string juntar(const std::vector<std::string>& partes, std::string_view juncao);

// Short forms of the elements: name, size, source column.
Campo T(const char* elemento, int tamanho, const char* coluna);
Campo N(const char* elemento, int tamanho, const char* coluna);
Campo V(const char* elemento, int tamanho, const char* coluna);
Campo D(const char* elemento, int tamanho, const char* coluna);
// Description in court table `tabela` of the code in the column, type T.
Campo Tab(const char* elemento, int tamanho, int tabela, const char* coluna);
// Element without a source, written empty.
Campo Vazio(const char* elemento, FormatoRet tipo, int tamanho);
// The act code of the pass, N 2.
Campo Ato(const char* elemento);
// "NumeroRegistroBemVinculador", T 10: the asset's code (CODBEM), or else its sequence number
// (SEQUENCIAL), each read as kept.
Campo NumeroBemVinculador();
// The identification type of a person, N 1: the number its code stands for (CODTIP '02'
// gives 2), so that the two-digit codes of the company database are not cut to "0".
Campo TipoIdentificacao(const char* elemento, const char* coluna);

// Conditions on a column's code, blanks on the right not counting (quandoEm, quandoFora).
CondicaoLinha em(const char* coluna, QStringList valores);
CondicaoLinha fora(const char* coluna, QStringList valores);
// The supplier is a company: its CODTIP stands for 2 ("02" or "2").
CondicaoLinha pessoaJuridica();
// "NumeroEdital" and "AnoEdital" are left out for the natures 09 to 12.
CondicaoLinha comEdital();
// Works: contracting type (TIPOOBJETOTCE) "04".
CondicaoLinha obra();
// Works whose item follows a reference table (TABELA_OBRA other than "00").
CondicaoLinha tabelaObra();
// Works outside the price registration (NATUREZATCE other than "02"): items have stages.
CondicaoLinha etapa();

// The lists one after the other.
std::vector<Campo> mais(std::vector<Campo> a, std::vector<Campo> b, std::vector<Campo> c = {},
                        std::vector<Campo> d = {}, std::vector<Campo> e = {}, std::vector<Campo> f = {});
// The elements, each written only when the condition holds (and its own condition, if it has one).
std::vector<Campo> quando(const CondicaoLinha& condicao, std::vector<Campo> campos);

// ---- Element blocks that several files share. A file writes them where its record has them.

// The record number and the procurement (CODTCE).
std::vector<Campo> chaveContratacao();
// chaveContratacao and the notice's number and year (NUMERO, ANO).
std::vector<Campo> chaveEdital();
// chaveEdital and the price record's number and year (ATA, ANOATA).
std::vector<Campo> chaveAta();

// How a record names its contract where the records differ: the format and size of the
// contract number, whether the notice is written for every nature, and whether the kind of
// instrument (TIPO) comes before the number.
struct FormaChaveContrato {
    FormatoRet tipoNumero = FormatoRet::T;
    int tamanhoNumero = 16;
    bool editalSempre = false;
    bool tipoInstrumento = false;
};
// The record number and the contract a record belongs to: managing unit, procurement, notice
// (not for the natures 09 to 12) and contract number and year.
std::vector<Campo> chaveContrato(FormaChaveContrato forma = {});

// How a file writes the budget allocation where the files differ.
struct FormaOrcamento {
    bool unidadeGestora = false;                  // "UnidadeGestoraGerenciada" first (CODUG)
    FormatoRet categoriaFonte = FormatoRet::N;    // economic category and funding-source group
    bool anoDotacao = false;                      // "AnoDotacao" after the value (ANODOTACAO)
    int tamanhoConvenio = 250;                    // "DescricaoConvenio"
};
// The budget allocation: organ, unit, function to element, funding-source group (VINGRUPO),
// value and agreement, with the agreement's name when there is one.
std::vector<Campo> camposOrcamento(FormaOrcamento forma = {});

// How a lote is paid and judged: payment kind, evaluation criterion and, under the price
// criteria "01" and "02", the supply mode, each with its table text for "other" ("08", "05", "05").
std::vector<Campo> camposPagamentoCriterio();

// How a file writes an item where the files differ: its quantity elements and the column and
// size of the total value.
struct FormaItem {
    std::vector<Campo> quantidades;
    const char* total = "TOTAL";
    int tamanhoTotal = 17;
};
// An item and its price: code, global trade number when there is one, description,
// quantities, unit of measure (with its table text for "137"), unit and total values.
std::vector<Campo> camposItem(FormaItem forma);
// The works elements of an item: BDI and correction index (column `correcao`).
std::vector<Campo> camposBdiCorrecao(const char* correcao = "INDCORRECAO");
// The same after the reference table of works and its base date, for an item that has one.
std::vector<Campo> camposObraItem(const char* correcao = "INDCORRECAO");

// The administrative process of a contracting (number, year, date it was opened), its object
// (of `tamanhoObjeto` characters) and why it is needed: the direct contracting, the notice and
// the public call write them alike.
std::vector<Campo> camposProcesso(int tamanhoObjeto = 250);
// Where the notice was published: its URL, the publication date (column `data`), vehicle code
// and name, and the publication's URL.
std::vector<Campo> camposPublicacaoEdital(const char* data);
// Who signed for the contracting body: CPF, name, post and nature of the post ("06" other,
// with its table text).
std::vector<Campo> camposSignatarioContratante();
// The three subtypes of a works contracting, with the text of subtype 3 "005".
std::vector<Campo> camposSubTipo();
// The act of a responsibility matrix (the pass's code) with its date (column `data`) and the
// person who performed it.
std::vector<Campo> camposResponsavelAto(const char* data);
// The technical responsibility of the project, in the acts "09" and "11" of the kinds of
// project that have one (RESPONSAVEL "S"); a kind kept with a fraction (ESPECIEFRACAO, the
// piece "{fracao:X}") makes them the record's error.
std::vector<Campo> camposResponsabilidadeTecnica();
// Where the price of an item was researched: source (with its text, or the works reference
// table for source "08") and base date.
std::vector<Campo> camposPesquisaMercado();
// "AnoPrevisaoFinalizacaoContratacao": the year DTREAL plus the term ends, the term in days
// (PRAZOEXTP "D") or in months of 30 days; without DTREAL the year is unknown ("0000").
Campo anoPrevisaoFinalizacao();

// The files, in run order (ordem.cpp).
const DescritorArquivo& EditalLicitacao();
const DescritorArquivo& Licitacao();
const DescritorArquivo& InstrumentoContratual();
const DescritorArquivo& Execucao();
const DescritorArquivo& ContratacaoDireta();
const DescritorArquivo& AtaRegistroPrecos();
const DescritorArquivo& ConcessaoAdesaoAtaRegistroPrecos();
const DescritorArquivo& AdesaoAtaRegistroPrecos();
const DescritorArquivo& CredenciamentoChamamentoPublico();
const DescritorArquivo& Sancao();
const DescritorArquivo& SituacaoContratacao();
const DescritorArquivo& Ocorrencias();
const DescritorArquivo& BemVinculador();

}  // namespace cidades::contratacao
