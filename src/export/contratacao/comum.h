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

#include "export/descritor.h"

// The exercise year of the budget allocations, that of the first company row by EMPRESA
// (NULL when there is none): put before a query, it is the one-row table ANO, read once when
// the query names it first in its joins ("FROM ANO CROSS JOIN ...") rather than once per row.
#define ANO_DOTACAO \
    "WITH ANO AS (SELECT FIRST 1 K.MEXER FROM RDB$DATABASE LEFT JOIN CADCLI K ON 1 = 1 ORDER BY K.EMPRESA) "

namespace cidades::contratacao {

// The query text with its markers expanded: "{lote:X}" becomes the lote code of the alias
// X (the integer value of the last five characters of X.LOTELIC, 1 when the row has no
// lote, NULL when those characters are not digits, so that one odd key cannot end the run).
QString consulta(const char* texto);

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
// The identification type of a person, N 1: the number its code stands for (CODTIP '02'
// gives 2), so that the two-digit codes of the company database are not cut to "0".
Campo TipoIdentificacao(const char* elemento, const char* coluna);

// Conditions on a column's text, compared exactly.
CondicaoLinha em(const char* coluna, QStringList valores);
CondicaoLinha fora(const char* coluna, QStringList valores);
// The supplier is a company: its CODTIP stands for 2 ("02" or "2").
CondicaoLinha pessoaJuridica();
// "NumeroEdital" and "AnoEdital" are left out for the natures 09 to 12.
CondicaoLinha comEdital();

// The record number and the contract a record belongs to: managing unit, procurement, notice
// (not for the natures 09 to 12) and contract number and year.
std::vector<Campo> chaveContrato();
// The two lists one after the other.
std::vector<Campo> mais(std::vector<Campo> a, std::vector<Campo> b);
// The budget allocation of an accession or a public call: organ, unit, function to element,
// funding-source group (VINGRUPO), value and agreement.
std::vector<Campo> camposOrcamento();
// How a lote is paid and judged: payment kind, evaluation criterion and, under the price
// criteria "01" and "02", the supply mode, each with its table text for "other" ("08", "05", "05").
std::vector<Campo> camposPagamentoCriterio();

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
