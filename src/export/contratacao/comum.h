#pragma once
// Rules shared by the files of the contracting remittance, and the description of such a
// file as data: its name, its schema element and its record types in write order.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "export/escritorxml.h"

namespace cidades::contratacao {

using Condicao = std::function<bool(const Linha&)>;

// One record type of a file.
struct Secao {
    Secao(Registro r, std::string texto, QStringList codigos = {}, bool omitir = false)
        : registro(std::move(r)), consulta(std::move(texto)), atos(std::move(codigos)), omitirEmpPubMista(omitir) {}

    Registro registro;
    // Query text; ":INI" and ":FIM" are bound to the first and last day of the month, as
    // DATE parameters. Empty: the record type has no source yet and writes no record.
    std::string consulta;
    // Act codes: each row gives one complete record per code, in this order; the code is
    // read as the column "ATO". Empty: one record per row.
    QStringList atos;
    // Left out, query included, for public and mixed-capital companies.
    bool omitirEmpPubMista = false;
};

struct Descritor {
    QString arquivo;   // "EditalLicitacao.xml"
    QString schema;    // "EditalLicitacao_Schema"
    std::vector<Secao> secoes;
};

// What a contracting file needs from the run.
struct ContextoContratacao {
    QDate inicio;         // first day of the month
    QDate fim;            // last day of the month
    QString empresaTipo;  // entity type of the company (TABEMPRESA.TIPO of the company row)
};

// Public company ("7") or mixed-capital company ("9"): whole texts, so "07" is neither.
bool EmpPubMista(const QString& empresaTipo);

// The query text with its markers expanded: "{lote:X}" becomes the lote code of the alias
// X (the integer value of the last five characters of X.LOTELIC, 1 when the row has no
// lote, NULL when those characters are not digits, so that one odd key cannot end the run).
std::string consulta(const std::string& texto);

// Short forms of the elements: type code, size, source column.
Campo T(const char* elemento, int tamanho, const char* coluna);
Campo N(const char* elemento, int tamanho, const char* coluna);
Campo V(const char* elemento, int tamanho, const char* coluna);
Campo D(const char* elemento, int tamanho, const char* coluna);
// Description in court table `tabela` of the code in the column, type T.
Campo Tab(const char* elemento, int tamanho, int tabela, const char* coluna);
// Element without a source, written empty.
Campo Vazio(const char* elemento, const char* tipo, int tamanho);

// Condition: the column's text is one of / none of the values; both conditions hold.
Condicao em(const char* coluna, QStringList valores);
Condicao fora(const char* coluna, QStringList valores);
Condicao e(Condicao a, Condicao b);
// "NumeroEdital" and "AnoEdital" are left out for the natures 09 to 12.
Condicao comEdital();

// The files of the contracting remittance in run order: the name of each, and its
// description, or nullptr while this version does not write it.
struct ArquivoContratacao {
    QString nome;
    const Descritor* descritor;
};
const std::vector<ArquivoContratacao>& arquivosContratacao();

// The six files written so far.
const Descritor& EditalLicitacao();
const Descritor& Licitacao();
const Descritor& Sancao();
const Descritor& SituacaoContratacao();
const Descritor& Ocorrencias();
const Descritor& BemVinculador();

// "IdNumRegistro" has five digits: a sixth would repeat numbers.
constexpr int kSeqMaximo = 99999;

// Writes one file: the schema element, every record type in order, the root closed.
// `registrosDemais` is called, and the file ended, when a record would need a number
// above seqMaximo.
void gravarArquivo(EscritorXml& escritor, const Descritor& d, const ContextoContratacao& ctx,
                   const std::function<void(const QString& arquivo)>& registrosDemais,
                   int seqMaximo = kSeqMaximo);

}  // namespace cidades::contratacao
