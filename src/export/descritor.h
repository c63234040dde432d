#pragma once
// A court file is data: its name, its schema element and its sections, in write order.
// One writer loop (EscritorXml::gravarArquivo) runs every description.
//
// How a file is described (one source file of data per court file):
//
//   const DescritorArquivo& bemVinculador() {
//       static const DescritorArquivo d{
//           "BemVinculador.xml", "BemVinculador_Schema",
//           {secao({"BemVinculador",
//                   {campoSeq(),
//                    campo("NumeroRegistroBemVinculador", "T", 10, "CODBEM"),
//                    campo("DimensaoBem", "V", 17, "DIMENSAO").se(quandoNaoZero("DIMENSAO")),
//                    campoTabela("DescricaoVeiculo", "T", 250, 1, "VEICPUB")}},
//                  R"(SELECT ... WHERE C.DATAE BETWEEN :INI AND :FIM)")}};
//       return d;
//   }
//
// - A section is one record type over the rows of one query: one record per row, elements in
//   table order, an element whose condition fails left out (start and end tag alike).
// - The period enters a query only as the parameters :INI and :FIM (bound as whole days, every
//   occurrence: against a TIMESTAMP column "BETWEEN :INI AND :FIM" and "<= :FIM" reach the last
//   instant of the last day, ">= :FIM" its start; a place the reader cannot decide, such as
//   ":FIM + 1", refuses the statement); no value is ever put into the SQL text.
// - `.comAtos({"25", "26", ...})`: every row gives one complete record per act code, in that
//   order, each with the next "IdNumRegistro"; campoAto writes the pass's code and
//   quandoAto tests it. A code may be chosen by the row (CodigoAto with a function).
// - `.foraEmpPubMista()`: the section is left out, query included, for public and
//   mixed-capital companies (entity type "7" or "9"); `.se(...)` takes any test of the run.
// - `.comChave({{"NUMLIC", "Licitação"}, {"ITEMLOTE", "Item"}})`: the columns that name a row
//   when a value does not fit its element or the row cannot be read.
// - secaoReservada(registro): a record type the court defines but the system does not feed
//   yet; it runs no query and writes no record.
// - campoCalculado gets the row (and through it the act code and the run context) and
//   returns the value's text, which Ret then formats.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"
#include "export/execucao.h"
#include "export/formatacao.h"

namespace cidades {

// The current row of a query, read by column name, and the act code of the current pass.
class Linha {
public:
    virtual ~Linha() = default;
    // Throws db::DataSetError when the column does not exist.
    virtual const db::Value& valor(std::string_view coluna) const = 0;
    // The text the dataset shows for the column ("" for NULL, pt_BR numbers and dates).
    QString texto(std::string_view coluna) const { return valor(coluna).toQString(); }
    // Act code of the pass being written ("" outside act-code passes).
    const QString& ato() const { return ato_; }
    // The run the row belongs to (nullptr outside a described file).
    const ContextoExecucao* contexto() const { return contexto_; }

private:
    friend class EscritorXml;
    QString ato_;
    const ContextoExecucao* contexto_ = nullptr;
};

using CondicaoLinha = std::function<bool(const Linha&)>;

// One element of a record: its name, the format passed to Ret and where its value comes from.
struct Campo {
    // Codigo: the number the column's code stands for ("02" and "2" give "2").
    enum class Origem { Seq, Coluna, Tabela, Calculado, Vazio, Ato, Codigo };

    QString elemento;
    FormatoRet tipo = FormatoRet::T;
    int tamanho = 0;
    Origem origem = Origem::Vazio;
    std::string coluna;    // source column (Coluna, Tabela, Codigo)
    std::string reserva;   // column read where `coluna` is NULL (Coluna)
    std::string fracao;    // column holding the source number where it has a fraction (deInteiro)
    int tabela = 0;        // court table whose description is written (Tabela)
    std::function<QString(const Linha&)> calculo;   // value text (Calculado)
    CondicaoLinha condicao;                         // element left out when false

    // Same element, written only when the condition holds.
    Campo se(CondicaoLinha cond) const;
    // Same element, read from `coluna` where the first column is NULL. Each value keeps its
    // own type, where a COALESCE of a text and a number in the statement would turn a whole
    // number kept as NUMERIC into "1.00" and hide a fraction from the writer.
    Campo senao(std::string coluna) const;
    // Same element, whose code the statement chose from a number: the column holds that
    // number when it has a fraction (the piece "{fracao:X}"), and then the element is the
    // record's error, written empty, rather than the code a CASE gives by default.
    Campo deInteiro(std::string colunaFracao) const;
    // The same where one piece gave the code and its check at once ("{veiculo:X,NOME}"): the
    // number is in the column named as the element's with "FRACAO" after it.
    Campo deInteiro() const { return deInteiro(coluna + "FRACAO"); }
    // Whether the value is read from `coluna`.
    bool leColuna() const { return origem == Origem::Coluna || origem == Origem::Tabela || origem == Origem::Codigo; }
};

// "IdNumRegistro": the running record number, N 5.
Campo campoSeq();
Campo campo(const QString& elemento, Formato tipo, int tamanho, std::string coluna);
// Description of the column's code in court table `tabela` (Retorna_Tabela_TCE).
Campo campoTabela(const QString& elemento, Formato tipo, int tamanho, int tabela, std::string coluna);
Campo campoCalculado(const QString& elemento, Formato tipo, int tamanho, std::function<QString(const Linha&)> calculo);
// Thrown by a calculation whose source value the element cannot take (a term of 10,5
// days): the row's error, the element written empty, the run going on.
class ValorInvalido : public std::runtime_error {
public:
    ValorInvalido(QString valor, QString motivo);
    const QString& valor() const { return valor_; }
    const QString& motivo() const { return motivo_; }

private:
    QString valor_;
    QString motivo_;
};

// Element without a source: always written empty (as Ret formats the empty text).
Campo campoVazio(const QString& elemento, Formato tipo, int tamanho);
// The act code of the pass.
Campo campoAto(const QString& elemento, Formato tipo, int tamanho);
// The number the column's code stands for, whatever its zeros on the left: company databases
// keep codes such as CODTIP as two digits ("02") where the element holds one. A code that is
// not a number is the row's error, the element written empty.
Campo campoCodigo(const QString& elemento, Formato tipo, int tamanho, std::string coluna);

// The digits of the number a code stands for ("02", " 2" and "2" give "2", "00" gives "0"),
// "" for NULL or blanks; nothing when the code is not a number.
std::optional<QString> numeroDoCodigo(const db::Value& codigo);

// Conditions on the column's code, compared as the engine compares it: blanks on the right do
// not count ("04 " from a CHAR(3) column is "04"), blanks on the left do.
CondicaoLinha quandoEm(std::string coluna, QStringList valores);
CondicaoLinha quandoFora(std::string coluna, QStringList valores);
CondicaoLinha quandoNaoVazio(std::string coluna);
// The column's numeric value is not zero (NULL counts as zero).
CondicaoLinha quandoNaoZero(std::string coluna);
// The number the column's code stands for is one of the numbers ("2" holds for "02" too).
CondicaoLinha quandoCodigo(std::string coluna, QStringList numeros);
// The pass's act code is one of the codes.
CondicaoLinha quandoAto(QStringList codigos);
// Every condition holds.
CondicaoLinha todas(std::vector<CondicaoLinha> condicoes);

// A record type: its element ("InscricaoGenerica") and its elements in write order.
struct Registro {
    QString elemento;
    std::vector<Campo> campos;
};

// The act code of a pass: fixed, or chosen by the row.
struct CodigoAto {
    CodigoAto(const char* codigo) : codigo_(QString::fromUtf8(codigo)) {}
    CodigoAto(QString codigo) : codigo_(std::move(codigo)) {}
    explicit CodigoAto(std::function<QString(const Linha&)> escolha) : escolha_(std::move(escolha)) {}
    QString para(const Linha& linha) const { return escolha_ ? escolha_(linha) : codigo_; }

private:
    QString codigo_;
    std::function<QString(const Linha&)> escolha_;
};

// The query text of the record types the court defines and no data feeds yet.
inline constexpr const char* kConsultaReservada = "SELECT * FROM CADCLI WHERE EMPRESA = 99";

// A column that names a row to the user when it goes wrong ("NUMLIC" as "Licitação").
struct ColunaChave {
    std::string coluna;
    QString rotulo;
};

struct Secao {
    enum class Tipo { Consulta, Reservada };

    Registro registro;
    QString consulta;                 // period as :INI and :FIM
    Tipo tipo = Tipo::Consulta;
    std::vector<CodigoAto> atos;      // empty: one record per row
    bool omitirEmpPubMista = false;   // left out, query included, for entity types "7" and "9"
    std::function<bool(const ContextoExecucao&)> condicao;  // left out, query included, when false
    std::vector<ColunaChave> chave;   // columns that name a row in messages; empty: NUMLIC when queried

    Secao comAtos(std::vector<CodigoAto> codigos) const;
    Secao foraEmpPubMista() const;
    Secao se(std::function<bool(const ContextoExecucao&)> cond) const;
    Secao comChave(std::vector<ColunaChave> colunas) const;
    // Whether the run writes this section at all.
    bool executada(const ContextoExecucao& contexto) const;
};

Secao secao(Registro registro, QString consulta);
// A record type without data: no query is run, no record written.
Secao secaoReservada(Registro registro);

struct DescritorArquivo {
    QString arquivo;   // "Licitacao.xml"
    QString schema;    // "Licitacao_Schema"
    std::vector<Secao> secoes;
};

// The files of a run type in run order; empty for the runs that write no file.
using OrdemExecucao = std::vector<const DescritorArquivo*>;

}  // namespace cidades
