#pragma once
// Writer of the CidadES XML files: one file at a time, line by line, with the run's
// progress shown through IProgressoGeracao. The file generators describe their records
// as data (Registro) and let the writer turn every query row into one record.
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "db/query.h"
#include "db/value.h"
#include "export/progresso.h"

class QSaveFile;

namespace cidades {

// The run was cancelled by the user: ends the run without a message.
class GeracaoCancelada : public std::exception {
public:
    const char* what() const noexcept override { return "Operação Cancelada pelo Usuário"; }
};

// A file could not be created, written or completed; the text names the file and the cause.
class ErroArquivo : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The current row of a query, read by column name.
class Linha {
public:
    virtual ~Linha() = default;
    // Throws db::DataSetError when the column does not exist.
    virtual const db::Value& valor(std::string_view coluna) const = 0;
    // The text the dataset shows for the column ("" for NULL, pt_BR numbers and dates).
    QString texto(std::string_view coluna) const { return valor(coluna).toQString(); }
};

// One element of a record: its name, the format passed to Ret and where its value comes from.
struct Campo {
    enum class Origem { Seq, Coluna, Tabela, Calculado, Vazio };

    QString elemento;
    QString tipo;          // Ret type code: "T", "N", "V", "D", ...
    int tamanho = 0;
    Origem origem = Origem::Vazio;
    std::string coluna;    // source column (Coluna, Tabela)
    int tabela = 0;        // court table whose description is written (Tabela)
    std::function<QString(const Linha&)> calculo;   // value text (Calculado)
    std::function<bool(const Linha&)> condicao;     // element left out when false

    // Same element, written only when the condition holds.
    Campo se(std::function<bool(const Linha&)> cond) const;
};

// "IdNumRegistro": the running record number, N 5.
Campo campoSeq();
Campo campo(const QString& elemento, const QString& tipo, int tamanho, std::string coluna);
// Description of the column's code in court table `tabela` (Retorna_Tabela_TCE).
Campo campoTabela(const QString& elemento, const QString& tipo, int tamanho, int tabela, std::string coluna);
Campo campoCalculado(const QString& elemento, const QString& tipo, int tamanho,
                     std::function<QString(const Linha&)> calculo);
// Element without a source: always written empty (as Ret formats the empty text).
Campo campoVazio(const QString& elemento, const QString& tipo, int tamanho);

// Conditions on the column's text, compared exactly.
std::function<bool(const Linha&)> quandoEm(std::string coluna, QStringList valores);
std::function<bool(const Linha&)> quandoFora(std::string coluna, QStringList valores);
std::function<bool(const Linha&)> quandoNaoVazio(std::string coluna);
// The column's numeric value is not zero (NULL counts as zero).
std::function<bool(const Linha&)> quandoNaoZero(std::string coluna);

// A record type: its element ("InscricaoGenerica") and its elements in write order.
struct Registro {
    QString elemento;
    std::vector<Campo> campos;
};

QString IifStr(bool Quest, const QString& Var1, const QString& Var2);

class EscritorXml {
public:
    explicit EscritorXml(db::Connection* conexao = nullptr, IProgressoGeracao* progresso = nullptr);
    ~EscritorXml();   // an unfinished file is discarded
    EscritorXml(const EscritorXml&) = delete;
    EscritorXml& operator=(const EscritorXml&) = delete;

    void setConexao(db::Connection* conexao) { conexao_ = conexao; }
    void setProgresso(IProgressoGeracao* progresso);
    IProgressoGeracao& progresso() { return *progresso_; }

    // Run settings, set by the run driver.
    QString PathTXT;       // output folder, ending with a separator
    QString TipoArq;       // run type: "MENSAIS", "CONTRATAÇÃO", ...
    bool zipar = false;    // the run packs its files: their paths go to ListaArq
    QStringList ListaArq;  // full paths of the files begun in the run, in order
    int Seq = 1;           // running record number of the current file

    // Clears the list, the counters and the cancel flag for a new run.
    void iniciarExecucao();
    // Cancel flag: looked at before and after each query, at each line and file.
    void cancelar() { cancela_ = true; }
    bool Cancela() const { return cancela_; }

    // Begins the file PathTXT + _File: its row in the list, the declaration and the root.
    void Criar_Arquivo(const QString& _File);
    // Writes tag + escaped valor (+ the end tag of `tag` when fecha is "/") and CR LF.
    void GravaLinha(const QString& tag, const QString& valor, const QString& fecha);
    // Writes the root end tag ("CONTRATAÇÃO" closes the contracting root), completes the
    // file and its row in the list.
    void Fechar_Arquivo(const QString& TipoArq);

    // Runs a query on the company connection; its rows are read forward only.
    void SQL(const QString& S);
    // The same with the named parameters (":INI") bound by name; a name the text does not
    // use is ignored.
    using Parametros = std::vector<std::pair<std::string, db::Value>>;
    void SQL(const QString& S, const Parametros& parametros);
    bool eof() const;
    bool proximo();                 // next row; false at the end
    const Linha& linha() const;     // current row
    db::Query& CdsSql();

    // One record block for the row; Seq grows after it.
    void gravarRegistro(const Registro& registro, const Linha& linha);
    // One record per remaining row of the current query.
    void gravarRegistros(const Registro& registro);
    // SQL(S), then one record per row.
    void gravarConsulta(const Registro& registro, const QString& S);
    // One record per remaining row, or, with act codes, one per row and code in order (the
    // code is read as the column "ATO"). Stops before a record whose number would pass
    // seqMaximo and returns false then.
    bool gravarRegistros(const Registro& registro, const QStringList& atos, int seqMaximo);

    // Counters of the error log: an error or a warning logged while the file is open.
    void contarErro();
    void contarAdvertencia();

    const QString& Arq() const { return arq_; }
    int QtdLinha() const { return qtdLinha_; }
    int QtdErros() const { return qtdErros_; }
    const QString& TipoErro() const { return tipoErro_; }
    bool arquivoAberto() const;

    // Number of lines of a text file as the run-time library reads it back (CR LF, LF or CR
    // end a line); throws ErroArquivo when it cannot be read.
    static int contarLinhas(const QString& caminho);
    // "12,345 Kb": size in bytes / 1024 with three decimals; "1,000 Kb" when missing.
    static QString textoTamanho(const QString& caminho);

private:
    class LinhaQuery;
    class LinhaAto;
    void verificarCancelamento();
    void descartarArquivo();
    [[noreturn]] void falhaArquivo(const QString& acao);


    db::Connection* conexao_ = nullptr;
    IProgressoGeracao* progresso_ = nullptr;
    ProgressoNulo nulo_;
    std::atomic<bool> cancela_{false};
    std::unique_ptr<QSaveFile> arquivo_;
    QString caminho_;
    QString arq_;
    int qtdLinha_ = 0;
    int qtdErros_ = 0;
    QString tipoErro_;
    int iLst_ = -1;
    std::unique_ptr<db::Query> query_;
    std::unique_ptr<LinhaQuery> linha_;
    QByteArray buffer_;
    int terminadores_ = 0;  // line breaks written to the current file

    struct Marcas {
        QByteArray abreRegistro, fechaRegistro, fim;
        std::vector<QByteArray> abreCampo, fechaCampo;
    };
    static Marcas marcas(const Registro& registro);
    void gravarRegistroIdx(const Registro& registro, const Marcas& m, const Linha& linha,
                           const std::vector<int>* indices, const QString* ato = nullptr);
    void gravaLinhaUtf8(const QByteArray& abre, QStringView valor, const QByteArray& fecha);
    void descarregar();
    bool gravaCampoDireto(const QByteArray& abre, const Campo& c, const db::Value& v, const QByteArray& fecha);

};

}  // namespace cidades
