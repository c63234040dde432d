#pragma once
// Writer of the CidadES XML files: one file at a time, line by line, with the run's
// progress shown through IProgressoGeracao. Files are described as data (descritor.h);
// gravarArquivo turns a description and the run's rows into one file.
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "db/datascanonicas.h"
#include "db/error.h"
#include "db/query.h"
#include "db/value.h"
#include "export/descritor.h"
#include "export/execucao.h"
#include "export/progresso.h"

namespace Funcoes {
class GravacaoSegura;
class Pasta;
}

namespace cidades {

class Compactador;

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

// A record past the file's limit: gravarArquivo ends the file there; elsewhere it reaches
// the caller.
class LimiteRegistrosExcedido : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value too large for its element: the element is written empty, never cut.
struct ValorForaDoFormato {
    QString arquivo;     // "Licitacao.xml"
    QString registro;    // record element
    QString campo;       // element
    FormatoRet tipo = FormatoRet::T;
    int tamanho = 0;
    int idNumRegistro = 0;
    int linha = 0;       // line of the element in the file
    QString valor;       // the value as read
    QString motivo;      // "tem mais dígitos do que os 4 do campo"
    QString chave;       // the row's key columns ("Licitação 12"), when known
    // The column that keeps the value as a text that holds no date ("COMISSAO.DATA"), where
    // that is the cause: the printed report, which shows no problem text, names it.
    QString colunaDataTexto;
};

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
    // The output folder as the run opened it: files are made there, whatever happens to its
    // name. Without it, PathTXT is opened for each file.
    std::shared_ptr<const Funcoes::Pasta> pasta;
    // Looked at before each file is begun and before it takes its name, with the folder's
    // own check: throws to stop the run (a folder another run took meanwhile). Given the
    // archive's name at the archive's turn, when every file is in place.
    std::function<void(const QString& arquivoCompactado)> conferirPasta;
    TipoExecucao tipo = TipoExecucao::Mensais;   // chooses the root element of the files
    bool zipar = false;    // the run packs its files: their paths go to ListaArq
    QStringList ListaArq;  // full paths of the files begun in the run, in order
    // The packing along with the run, when it packs: each file's bytes go to it as they are
    // written, and the file's end once it is complete.
    void setCompactador(Compactador* compactador) { compactador_ = compactador; }
    int Seq = 1;           // running record number of the current file
    // The file being written is the run's last step: once it is in place the run is over.
    bool ultimoPasso = false;

    // A run about to begin is open to a cancel from now on: one asked for before it begins
    // stops it at its start. A cancel already asked for stays.
    void aceitarCancelamento();
    // The list and the counters start again: what was logged before (a check ahead of the
    // files) is not counted in the run's files.
    void recomecarContagem();
    // A new run: open to a cancel (one already asked for stays), nothing of an earlier file
    // left, the list and the counters cleared.
    void iniciarExecucao();
    // Cancel, from any thread: sets the flag, looked at before and after each query, at
    // each line and file, and stops the statement running on the connection, so that a
    // query still opening ends too. The bar and the record label are shown at each file
    // and, inside a file, at most once per interval (looked at every few hundred rows).
    // False, and nothing done, once the run has put its result in place: it is over then.
    bool cancelar();
    bool Cancela() const { return estado_ == Cancelada; }
    // A step that puts a result of the run in place (a file or the archive taking its name),
    // unless a cancel came first: false then, and the step is not taken. A cancel never waits
    // for the step (a disk may stall in it): with `encerra`, the run is over as the step
    // begins, and a cancel then changes nothing; otherwise the cancel stops the run after it.
    bool concluirSeNaoCancelada(const std::function<void()>& passo, bool encerra);
    // The end of a run: an unfinished file is discarded, its last statement is released, the
    // flag goes, and with it a cancel the engine still holds; until the next run a cancel
    // changes nothing.
    void encerrarExecucao();
    // The forms of the date texts these files' statements read, read ahead while the run
    // writes (db::DatasCanonicasDoBanco::antecipar).
    void anteciparFormas(const OrdemExecucao& arquivos, const ContextoExecucao& contexto);
    // The date text columns whose form the run's statements relied on ({entre:}) are read again:
    // throws db::DatasAlteradasNaGeracao, naming them, where another user changed one meanwhile.
    // The run's last check, before its result is told.
    void conferirDatasCanonicas();
    // The run's folder is still its own (conferirPasta) and still at its path: throws
    // ErroArquivo to stop the run otherwise, saying what was not done and what to do. Looked at
    // before each file is begun and before each result takes its name; `arquivoCompactado`, the
    // archive's name when it is the archive's turn (every file then in place).
    void verificarPasta(const QString& arquivoCompactado = {});
    static constexpr std::chrono::milliseconds kIntervaloProgresso{150};
    void setIntervaloProgresso(std::chrono::milliseconds intervalo) { intervaloProgresso_ = intervalo; }

    // Begins the file PathTXT + _File: its row in the list, the declaration and the root
    // of the run type.
    void Criar_Arquivo(const QString& _File);
    // Writes tag + escaped valor (+ the end tag of `tag` when fecha is "/") and CR LF.
    void GravaLinha(const QString& tag, const QString& valor, const QString& fecha);
    // Writes the end tag of the root that Criar_Arquivo opened, completes the file and its
    // row in the list.
    void Fechar_Arquivo();

    // Runs a query on the company connection; its rows are read forward only. The run's
    // period is bound to the parameters :INI and :FIM where the text names them.
    void SQL(const QString& S, const ContextoExecucao* contexto = nullptr);
    bool eof() const;
    bool proximo();                 // next row; false at the end
    const Linha& linha() const;     // current row
    db::Query& CdsSql();

    // One record block for the row; Seq grows after it.
    void gravarRegistro(const Registro& registro, const Linha& linha);
    // One record per remaining row of the current query; with act codes, one record per
    // code and row.
    void gravarRegistros(const Registro& registro, const std::vector<CodigoAto>& atos = {});
    // SQL(S), then one record per row.
    void gravarConsulta(const Registro& registro, const QString& S, const ContextoExecucao* contexto = nullptr);

    // The whole file of the description: schema element, its sections in order. A file
    // with more records than the limit is never put in place (an earlier file of its name
    // stays): its records past the limit are only counted, the file is discarded, the
    // packing of the run dropped, and aoExcederLimite told before the file's row is closed.
    void gravarArquivo(const DescritorArquivo& descritor, const ContextoExecucao& contexto);

    // "IdNumRegistro" has five digits: a file holds at most this many records.
    static constexpr int kLimiteRegistros = 99999;
    void setLimiteRegistros(int limite) { limiteRegistros_ = limite; }
    // Called with the file name, the limit and the records the file would have had when a
    // file passes the limit; contagemCompleta is false when a row past the limit could not
    // be read, and the count stopped there.
    std::function<void(const QString& arquivo, int limite, int registros, bool contagemCompleta)> aoExcederLimite;

    // Called for every value out of its element's format; without it the file only counts an error.
    std::function<void(const ValorForaDoFormato&)> aoValorForaDoFormato;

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
    class LinhaLote;
    void verificarCancelamento();
    void mostrarProgresso();
    void descartarArquivo();
    void concluirLinhaDaLista(const QString& linhas, const QString& tamanho);
    void zerarLinhaDaLista();
    [[noreturn]] void falhaArquivo(const QString& acao, const QString& detalhe = {});
    void foraDoFormato(const Registro& registro, const Campo& campo, const QString& valor, const QString& motivo,
                       const QString& colunaDataTexto = {});
    QString chaveDaLinha() const;
    [[noreturn]] void falhaLeitura(const db::DbError& erro, bool primeira);
    void cancelarSeInterrompida(const db::DbError& erro);

    db::Connection* conexao_ = nullptr;
    IProgressoGeracao* progresso_ = nullptr;
    ProgressoNulo nulo_;
    // Whether a cancel still counts: it comes either before the run's last result is put in
    // place, or after, decided at once.
    enum Estado { EmCurso, Cancelada, Concluida };
    std::atomic<int> estado_{Concluida};
    std::unique_ptr<Funcoes::GravacaoSegura> arquivo_;
    QString caminho_;
    QString arq_;
    int qtdLinha_ = 0;
    int qtdErros_ = 0;
    QString tipoErro_;
    int iLst_ = -1;
    std::unique_ptr<db::Query> query_;
    std::unique_ptr<LinhaQuery> linha_;
    // The columns in which the statement's row says which date texts held no date
    // (db::pecasSqlComIlegiveis).
    std::vector<int> ilegiveis_;
    // The form of the date text columns, read for the run in course only.
    std::unique_ptr<db::DatasCanonicasDoBanco> canonicas_;
    QByteArray buffer_;
    Compactador* compactador_ = nullptr;
    int terminadores_ = 0;  // line breaks written to the current file
    QString raiz_;          // root element of the open file
    int limiteRegistros_ = kLimiteRegistros;
    bool contarAlemDoLimite_ = false;  // inside gravarArquivo: records past the limit are counted
    bool alemDoLimite_ = false;        // the current file passed the limit
    std::chrono::milliseconds intervaloProgresso_ = kIntervaloProgresso;
    std::chrono::steady_clock::time_point proximoProgresso_{};
    QString registroAtual_;                              // record element of the section being read
    std::vector<ColunaChave> chave_;                     // its key columns
    // The row being written when it came in a batch (the statement has moved on by then).
    const std::vector<db::Value>* linhaAtual_ = nullptr;

    struct Marcas {
        QByteArray abreRegistro, fechaRegistro, fim;
        std::vector<QByteArray> abreCampo, fechaCampo;
    };
    static Marcas marcas(const Registro& registro);
    // Where a field's columns are in the statement, looked up once per query; -1 where the
    // column is read by name from the row.
    struct ColunasCampo {
        int coluna = -1, reserva = -1, fracao = -1;
    };
    // colunas: one per field, or none to read every column by name. valores: the row's values
    // by column index, when the row came in a batch.
    void gravarRegistroIdx(const Registro& registro, const Marcas& m, const Linha& linha,
                           const std::vector<ColunasCampo>* colunas, const std::vector<db::Value>* valores = nullptr);
    void gravaLinhaUtf8(const QByteArray& abre, QStringView valor, const QByteArray& fecha);
    void descarregar();
    bool gravaCampoDireto(const QByteArray& abre, const Campo& c, const db::Value& v, const QByteArray& fecha);

};

}  // namespace cidades
