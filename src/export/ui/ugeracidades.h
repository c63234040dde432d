#pragma once
// The CidadES generation dialog: run type, month, entity and output folder; the run's file
// list, progress and error log.
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "components/messagebox.h"
#include "db/connection.h"
#include "export/idmgeracao.h"
#include "export/progresso.h"

class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QHeaderView;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace db {
class DataSetModel;
}

namespace cidades {

class TfrmAguardeVista;
class PonteExecucao;

class TFrmGeraCidades : public QWidget, public IProgressoGeracao, public IAvisosGeracao {
    Q_OBJECT
    Q_PROPERTY(bool busy READ emExecucao)
public:
    // The company connection and the company row's fiscal year ("2022") belong to the caller.
    TFrmGeraCidades(db::Connection& conexao, const QString& exercicio, QWidget* parent = nullptr);
    ~TFrmGeraCidades() override;

    // True from the click on "Confirmar" until the run has fully ended (its closing steps
    // and its error, if any, included); the dialog then refuses to close. The run goes on a
    // thread of its own, on an attachment of its own to the company database; the window
    // keeps answering.
    bool emExecucao() const { return emExecucao_; }

    // Where generators come from; tests put their own. Empty = TDmGeracaoFactory.
    using Fabrica = std::function<std::unique_ptr<IDmGeracao>(const QString& exercicio, const ContextoGeracao&)>;
    void setFabrica(Fabrica f) { fabrica_ = std::move(f); }
    // Reader of the company's entity type, handed to each run.
    void setTipoEntidade(std::function<QString()> leitor) { tipoEntidade_ = std::move(leitor); }

    // The generator of the last run (nullptr before the first).
    IDmGeracao* dmGeracao() const { return _DmGeracao.get(); }
    // Path of the settings file of the last choices.
    static QString arquivoIni();
    // The state pictures of the file list, in the order of EstadoArquivo.
    static QIcon iconeEstado(EstadoArquivo estado);

    // Handlers (public so that the owner and tests can reach them as the buttons do).
    void FormShow();
    void ComboTipoChange();
    void BtnOkClick();
    void BtnCancelClick();
    void BtnSairClick();
    void btnImprimirClick();
    void SpeedButton1Click();
    void RzPageControl1Change();
    void GravaIniGeracao();

    // Asks the run under way to stop, without a message; its end comes back as any end does
    // (execucaoTerminada). False when there is nothing left to cancel: no run, or its result
    // already in place. The main window's exit uses it.
    Q_INVOKABLE bool cancelarExecucao();

    // IProgressoGeracao
    void limparArquivos() override;
    int adicionarArquivo(const QString& nome, EstadoArquivo estado) override;
    void concluirArquivo(int linha, const QString& linhas, const QString& data, const QString& tamanho,
                         const QString& status, EstadoArquivo estado) override;
    void arquivoNaoGravado(int linha, const QString& status) override;
    void definirTotalArquivos(int total) override;
    void avancarArquivos() override;
    void definirTotalParcial(int total) override;
    void posicionarParcial(int feitos) override;
    void setArquivoAtual(const QString& texto) override;
    void setRegistroAtual(const QString& texto) override;
    void setContaErros(const QString& texto) override;

    // IAvisosGeracao
    void informar(const QString& texto) override;
    void avisar(const QString& texto) override;
    void mostrarAguarde(const QString& legenda) override;
    void fecharAguarde() override;
    void visualizarRelatorio(RelatorioErros& relatorio) override;

signals:
    // A run has fully ended (emExecucao() is false again).
    void execucaoTerminada();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void montaPaginaGeracao(QWidget* pagina);
    void montaPaginaLog(QWidget* pagina);
    bool tipoComMes() const;
    void ligaLog(db::DataSet* log);
    void mostraLinhaLog();
    void gradeMudouLinha(int linha);
    void ajustaColunasLista();
    void ajustaColunasLog();
    // Rows primeira to ultima (-1: the last) of the log.
    void ajustaAlturasLog(int primeira = 0, int ultima = -1);
    // The whole log's heights once the width has stopped changing: after a burst of changes
    // (a drag), and after the stretched column has its new width (it gets it after telling).
    void agendaAlturasLog();
    void esqueceMedidasLog();
    static int larguraColuna(const QAbstractItemView* vista, const QHeaderView* cabecalho, int coluna,
                             const QStringList& textos, bool comImagem);
    void estadoOcioso();
    void avisa(const QString& texto, ui::Icon icone = ui::Icon::Warning);
    // The system's code of the failure to make a file in the folder; 0 when one can be made.
    int erroDeGravacaoNaPasta(const QString& pasta) const;
    void mostraFimExecucao(bool porErro);
    void marcaNaoGravado(QTreeWidgetItem* item, const QString& status);
    void iniciaExecucao(const QString& mes, bool zipar);
    void terminaExecucao();

    db::Connection& conexao_;
    QString exercicio_;
    Fabrica fabrica_;
    std::function<QString()> tipoEntidade_;
    std::unique_ptr<TfrmAguardeVista> aguarde_;
    bool mostrado_ = false;
    bool emExecucao_ = false;
    // The user asked the run to stop; the run said it went to its end.
    bool cancelado_ = false;
    bool concluida_ = false;
    // The run packs its files: its end tells a cancel itself.
    bool compacta_ = false;

    QString TipoArq;
    QString Entidade;
    QString Consolidado;
    QString PathTxt;
    // What carries a run's progress and messages to the window, and the attachment of the
    // run, made for each: both go after the generator that uses them.
    std::unique_ptr<PonteExecucao> ponte_;
    std::unique_ptr<db::Connection> conexaoExecucao_;
    std::unique_ptr<IDmGeracao> _DmGeracao;
    // The thread of the run under way, and how it ended.
    std::thread trabalho_;
    std::exception_ptr erroExecucao_;
    // Cancels again until the run ends: a statement that began just as the first cancel came
    // is stopped by the next.
    QTimer* repeteCancelamento_ = nullptr;

    // Log bindings; the model goes before the generator that owns the dataset.
    db::DataSetModel* modeloLog_ = nullptr;
    db::DataSet* log_ = nullptr;
    int observadorLog_ = -1;
    bool sincronizando_ = false;
    // The log's descriptions as measured with fonteMedidasLog_, each text once (a run repeats
    // a description over many rows): its width on one line and the height of its wrapped text
    // at the text width `largura` (-1: none yet); and per row, which of them it shows (-1: not
    // measured yet). A pass over the rows then measures only what a new width wraps.
    struct MedidaLog {
        QString texto;
        int umaLinha = 0;
        int largura = -1;
        int altura = 0;
    };
    std::vector<MedidaLog> medidasLog_;
    QHash<QString, int> medidaDoTextoLog_;
    std::vector<int> medidaDaLinhaLog_;
    QFont fonteMedidasLog_;
    // Runs agendaAlturasLog's pass.
    QTimer* alturasLog_ = nullptr;

public:
    // Controls, named as on the form.
    QTabWidget* RzPageControl1 = nullptr;
    QWidget* pgGeracao = nullptr;
    QWidget* pgLog = nullptr;
    QLabel* PnTitulo = nullptr;
    QComboBox* ComboTipo = nullptr;
    QComboBox* ComboMes = nullptr;
    QComboBox* comboEntidade = nullptr;
    QLineEdit* EdCaminho = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QTreeWidget* lstArqs = nullptr;
    QLabel* LabContaErros = nullptr;
    QLabel* LabRegAtu = nullptr;
    QProgressBar* ProgParcial = nullptr;
    QLabel* LabArqATU = nullptr;
    QProgressBar* ProgTotal = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnSair = nullptr;
    QCheckBox* CKZIP = nullptr;
    QTableView* DBGrid1 = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;
    QPlainTextEdit* DBMemo2 = nullptr;
    QPushButton* btnImprimir = nullptr;
};

// Creates the dialog for the main window (it frees itself when closed).
TFrmGeraCidades* criaFrmGeraCidades(db::Connection& conexao, const QString& exercicio, QWidget* parent = nullptr);

}  // namespace cidades
