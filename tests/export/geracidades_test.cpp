#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "apoio_teste.h"
#include "apoio_zip.h"
#include "components/messagebox.h"
#include "components/travapasta.h"
#include "data/appexception.h"
#include "data/inifile.h"
#include "data/configuracao.h"
#include "db/error.h"
#include "dbfixture.h"
#include "export/dmarqs2022.h"
#include "export/ui/uaguardevista.h"
#include "export/ui/ugeracidades.h"
#include "permissoesvalendo.h"
#include "semgravacao.h"

using namespace cidades;

namespace {

// A program folder whose "VORK.INI" puts the year's data folder ("D") under a temporary folder.
class Instalacao {
public:
    Instalacao() {
        const QString prog = dir_.filePath("prog") + '/';
        QDir().mkpath(prog);
        data::Instalacao in;
        in.pastaPrograma = prog;
        in.nomeExecutavel = "orvik";
        in.separadorLocal = '/';
        in.ambiente = [](const QString&) { return QString(); };
        data::setInstalacao(in);
        QFile f(prog + "VORK.INI");
        f.open(QIODevice::WriteOnly);
        f.write("[VORK]\r\nAno=2022\r\nCaminho_Base_Dados=" + dir_.filePath("base").toUtf8() + "/\r\n");
    }
    ~Instalacao() { data::setInstalacao(data::instalacaoPadrao()); }
    QString pastaDados() const { return dir_.filePath("base") + "/ARQ2022/"; }
    QString saida() const {
        QDir().mkpath(dir_.filePath("saida"));
        return dir_.filePath("saida");
    }
    QString raiz() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// The run goes on a thread of its own: what clicks "Confirmar" runs the window's events until
// the run has fully ended, as a user's window does.
void esperaFim(TFrmGeraCidades& dlg) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.emExecucao(); }, 600000)) << "a geração não terminou";
}

// A generator that runs a script of the test and records what it was given. The script runs
// on the run's thread: what it does with the window goes there through naJanela.
struct DmTeste : IDmGeracao {
    struct Chamada {
        QString tipo, ug, caminho, mes;
        bool zipar;
    };
    std::vector<Chamada>* chamadas;
    std::function<void(DmTeste&)> roteiro;
    ContextoGeracao ctx;
    db::DataSet log;
    int erros = 0;
    bool cancelado = false;
    int impressoes = 0;

    bool Gera_arquivos(const QString& Tipo, const QString& UG, const QString& Caminho, const QString& Mes,
                       bool z) override {
        chamadas->push_back({Tipo, UG, Caminho, Mes, z});
        if (roteiro) roteiro(*this);
        // As the year's generator: a cancelled run did not reach its end.
        return !cancelado;
    }
    db::DataSet* GetDataSourceLog() override { return &log; }
    db::DataSet* GetDataSourceGerando() override { return nullptr; }
    int GetQuantidadeErros() override { return erros; }
    bool Cancelar() override { return cancelado = true; }
    void PrintRelatorioErros(const QString&, const QString&) override { ++impressoes; }

    void registra(const QString& erro, const QString& problema, const QString& solucao) {
        log.append();
        log.setValue("erro", erro);
        log.setValue("descricao", "d");
        log.setValue("tipo", "I");
        log.setValue("problema", problema);
        log.setValue("solucao", solucao);
        log.post();
    }
};

// The generator of the year writing the test's files in place of the court's.
class DmArquivosDoTeste : public TDmArqs_2022 {
public:
    DmArquivosDoTeste(const ContextoGeracao& ctx, const OrdemExecucao& ordem,
                      int limite = EscritorXml::kLimiteRegistros)
        : TDmArqs_2022(ctx), ordem_(ordem) {
        escritor().setLimiteRegistros(limite);
    }

protected:
    const OrdemExecucao& arquivosDaExecucao(TipoExecucao) const override { return ordem_; }

private:
    OrdemExecucao ordem_;
};

// A monthly run of March for the first entity into `pasta`, its files given by `ordem`.
void preparaMensal(TFrmGeraCidades& dlg, const QString& pasta, const OrdemExecucao& ordem,
                   int limite = EscritorXml::kLimiteRegistros) {
    dlg.setFabrica([&ordem, limite](const QString&, const ContextoGeracao& ctx) {
        return std::make_unique<DmArquivosDoTeste>(ctx, ordem, limite);
    });
    dlg.show();
    dlg.ComboTipo->setCurrentIndex(1);
    dlg.ComboTipoChange();
    dlg.ComboMes->setCurrentIndex(2);
    dlg.comboEntidade->setCurrentIndex(0);
    dlg.EdCaminho->setText(pasta);
}

const Registro kNumero{"N", {campoSeq(), campo("I", "N", 4, "I")}};
const DescritorArquivo kRapido{"Rapido.xml", "Rapido_Schema", {secao(kNumero, "SELECT 7 I FROM RDB$DATABASE")}};
// A count over a triple cross join of the catalogue: hours before its one row comes.
const DescritorArquivo kLento{
    "Lento.xml", "Lento_Schema",
    {secao(kNumero, "SELECT COUNT(*) I FROM RDB$RELATION_FIELDS A CROSS JOIN RDB$RELATION_FIELDS B "
                    "CROSS JOIN RDB$RELATION_FIELDS C")}};

// Every text a user reads in the window is shown whole as the window is laid out now: labels,
// the choices of each list, buttons, every column of the lists (no column cut, none pushed out
// of sight) and the texts of the log.
void esperaTudoLegivel(QWidget* janela) {
    for (QLabel* l : janela->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty() || l->wordWrap()) continue;
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width()) << l->text().toStdString();
    }
    for (QComboBox* c : janela->findChildren<QComboBox*>()) {
        if (!c->isVisible()) continue;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        const int campo = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
        for (int i = 0; i < c->count(); ++i)
            EXPECT_LE(c->fontMetrics().horizontalAdvance(c->itemText(i)), campo) << c->itemText(i).toStdString();
    }
    for (QPushButton* b : janela->findChildren<QPushButton*>()) {
        if (b->isVisible()) {
            EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString();
        }
    }
    for (QAbstractItemView* v : janela->findChildren<QAbstractItemView*>()) {
        if (!v->isVisible() || !v->model()) continue;
        QHeaderView* cab = nullptr;
        if (auto* t = qobject_cast<QTreeView*>(v)) cab = t->header();
        if (auto* t = qobject_cast<QTableView*>(v)) cab = t->horizontalHeader();
        if (!cab) continue;
        for (int i = 0; i < v->model()->columnCount(); ++i)
            EXPECT_LE(cab->sectionSizeHint(i), cab->sectionSize(i)) << v->objectName().toStdString() << " " << i;
        if (auto* t = qobject_cast<QTableView*>(v)) {
            // A cell may wrap its text within its row's height.
            const int margem = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
            for (int r = 0; r < t->model()->rowCount(); ++r)
                for (int i = 0; i < t->model()->columnCount(); ++i) {
                    const QModelIndex idx = t->model()->index(r, i);
                    const QRect celula = t->visualRect(idx).adjusted(margem, 0, -margem, 0);
                    const QRect texto = t->fontMetrics().boundingRect(celula, Qt::TextWordWrap, idx.data().toString());
                    EXPECT_LE(texto.width(), celula.width()) << idx.data().toString().toStdString();
                    EXPECT_LE(texto.height(), celula.height()) << idx.data().toString().toStdString();
                }
        } else {
            for (int i = 0; i < v->model()->columnCount(); ++i)
                EXPECT_LE(v->sizeHintForColumn(i), cab->sectionSize(i)) << v->objectName().toStdString() << " " << i;
        }
        EXPECT_EQ(v->horizontalScrollBar()->maximum(), 0) << v->objectName().toStdString();
    }
    for (QPlainTextEdit* m : janela->findChildren<QPlainTextEdit*>()) {
        if (m->isVisible()) {
            EXPECT_EQ(m->horizontalScrollBar()->maximum(), 0) << m->objectName().toStdString();
        }
    }
}

// Until the window has done what it leaves to the end of a burst of changes (the log's rows
// laid out once its width stops changing): no single-shot timer of its own waiting, over a few
// turns of the event loop (the grid's columns take their widths in one of them).
void esperaAssentar(QWidget* janela) {
    const auto pendente = [janela] {
        const QList<QTimer*> timers = janela->findChildren<QTimer*>();
        return std::any_of(timers.begin(), timers.end(), [](const QTimer* t) { return t->isActive() && t->isSingleShot(); });
    };
    QElapsedTimer limite;
    limite.start();
    for (int livres = 0; livres < 3 && limite.elapsed() < 10000;) {
        QTest::qWait(1);
        livres = pendente() ? 0 : livres + 1;
    }
}

// The height a row of the log needs for its description at the column's width now: one line
// when the text fits, the wrapped text with its margin otherwise.
int alturaNecessaria(const QTableView* grade, int linha) {
    const int margem = grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 1;
    const int largura = grade->columnWidth(1) - 2 * margem - 1;
    const int padrao = grade->verticalHeader()->defaultSectionSize();
    const QString texto = grade->model()->index(linha, 1).data().toString();
    const QFontMetrics fm(grade->font());
    if (fm.horizontalAdvance(texto) <= largura) return padrao;
    return std::max(padrao, fm.boundingRect(QRect(0, 0, largura, 1 << 20), Qt::TextWordWrap, texto).height() + 4);
}

QStringList conteudoDaPasta(const QString& pasta) {
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class GeraCidades : public ::testing::Test {
protected:
    void SetUp() override {
        c.connect();
        abreJanela();
    }
    // A new window, as the user opens it, its runs made by the test's generator.
    void abreJanela() {
        dlg = new TFrmGeraCidades(c, "2022");
        dlg->setFabrica([this](const QString&, const ContextoGeracao& ctx) {
            auto dm = std::make_unique<DmTeste>();
            dm->chamadas = &chamadas;
            dm->roteiro = roteiro;
            dm->ctx = ctx;
            using db::FieldDef;
            using db::FieldType;
            dm->log.createDataSet({FieldDef{"erro", {}, {}, FieldType::Text, 20},
                                   FieldDef{"descricao", {}, {}, FieldType::Text, 200},
                                   FieldDef{"tipo", {}, {}, FieldType::Text, 1},
                                   FieldDef{"Arquivo", {}, {}, FieldType::Text, 30},
                                   FieldDef{"linha", {}, {}, FieldType::Integer, 0},
                                   FieldDef{"problema", {}, {}, FieldType::TextBlob, 0},
                                   FieldDef{"solucao", {}, {}, FieldType::TextBlob, 0}});
            ultimo = dm.get();
            return dm;
        });
        dlg->show();
        dlg->activateWindow();
        (void)QTest::qWaitForWindowActive(dlg);
    }
    void TearDown() override { delete dlg.data(); }

    // Chooses a list item as the user does, by keyboard.
    static void escolhe(QComboBox* combo, int indice) {
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < indice; ++i) QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentIndex(), indice);
    }
    void digitaPasta(const QString& p) {
        dlg->EdCaminho->clear();
        QTest::keyClicks(dlg->EdCaminho, p);
    }
    void confirma() {
        QTest::mouseClick(dlg->BtnOk, Qt::LeftButton);
        esperaFim(*dlg);
    }
    // Runs on the window's thread and waits: what the run sent before has reached the window.
    void naJanela(const std::function<void()>& f) { QMetaObject::invokeMethod(dlg, f, Qt::BlockingQueuedConnection); }
    QStringList itensEntidade() const {
        QStringList l;
        for (int i = 0; i < dlg->comboEntidade->count(); ++i) l << dlg->comboEntidade->itemText(i);
        return l;
    }

    Instalacao inst;
    testdb::TempDatabase db{testdb::Kind::CompanyDemo};
    db::Connection c{db.params()};
    QPointer<TFrmGeraCidades> dlg;
    std::vector<DmTeste::Chamada> chamadas;
    std::function<void(DmTeste&)> roteiro;
    DmTeste* ultimo = nullptr;
    ui::MessageRecorder msgs;
};

}  // namespace

TEST_F(GeraCidades, PrimeiraAberturaSemConfiguracao) {
    // Not merged and not extinct before the year, by name.
    EXPECT_EQ(itensEntidade(), QStringList({"0002-CÂMARA MUNICIPAL DE CONCEIÇÃO DO CASTELO",
                                            "0003-FUNDO MUNICIPAL DE SAÚDE DE CONCEIÇÃO DO CASTELO",
                                            "0004-INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES DE CONCEIÇÃO DO CASTELO",
                                            "0001-PREFEITURA MUNICIPAL DE CONCEIÇÃO DO CASTELO"}));
    EXPECT_EQ(dlg->ComboTipo->currentText(), "CONTRATAÇÕES");
    EXPECT_TRUE(dlg->ComboMes->isEnabled());
    EXPECT_EQ(dlg->ComboMes->currentIndex(), -1);
    EXPECT_EQ(dlg->comboEntidade->currentIndex(), -1);
    EXPECT_TRUE(dlg->CKZIP->isChecked());
    EXPECT_FALSE(dlg->CKZIP->isVisible());
    EXPECT_EQ(dlg->RzPageControl1->currentIndex(), 0);
    EXPECT_EQ(dlg->LabContaErros->text(), "...");
    EXPECT_FALSE(dlg->property("busy").toBool());

    // "Imprimir" before any run does nothing.
    QTest::mouseClick(dlg->btnImprimir, Qt::LeftButton);
    EXPECT_TRUE(msgs.empty());
    EXPECT_EQ(dlg->dmGeracao(), nullptr);
}

// The extinction date kept as a text, as older installations keep it: the list of units reads
// it as a date, day first, and a run starts.
TEST_F(GeraCidades, DataDeExtincaoGuardadaComoTextoListaAsEntidades) {
    delete dlg.data();
    c.execute("ALTER TABLE TABEMPRESA ALTER COLUMN DATA_EXT TYPE CHAR(30)");
    c.execute("UPDATE TABEMPRESA SET DATA_EXT = '31/12/2021' WHERE EMPRESA = 2");  // extinct before the year
    c.execute("UPDATE TABEMPRESA SET DATA_EXT = '15/06/2022 10:30' WHERE EMPRESA = 3");
    c.disconnect();
    c.connect();
    abreJanela();
    EXPECT_TRUE(msgs.empty()) << (msgs.empty() ? std::string() : msgs.last().text.toStdString());
    EXPECT_EQ(itensEntidade(), QStringList({"0003-FUNDO MUNICIPAL DE SAÚDE DE CONCEIÇÃO DO CASTELO",
                                            "0004-INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES DE CONCEIÇÃO DO CASTELO",
                                            "0001-PREFEITURA MUNICIPAL DE CONCEIÇÃO DO CASTELO"}));
    escolhe(dlg->ComboTipo, 1);
    escolhe(dlg->ComboMes, 2);
    escolhe(dlg->comboEntidade, 0);
    digitaPasta(inst.saida());
    confirma();
    EXPECT_TRUE(msgs.empty()) << (msgs.empty() ? std::string() : msgs.last().text.toStdString());
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(chamadas[0].ug, "3");
}

TEST_F(GeraCidades, ValidacaoNaOrdemComMensagemEFoco) {
    const QString arquivo = QDir(inst.raiz()).filePath("um_arquivo");
    QFile(arquivo).open(QIODevice::WriteOnly);
    struct Caso {
        int tipo, mes, entidade;
        QString pasta, mensagem;
        QString foco;
    };
    const QString saida = inst.saida();
    const Caso casos[] = {
        {-1, -1, -1, "", "Informe o \"Tipo de Geração\"!!!", "ComboTipo"},
        {1, -1, -1, "", "Informe o \"Mês de Referência\"!!!", "ComboMes"},
        {2, -1, 0, saida, "Informe o \"Mês de Referência\"!!!", "ComboMes"},
        {1, 0, -1, "", "Informe a Entidade!!!", "comboEntidade"},
        {0, -1, -1, saida, "Informe a Entidade!!!", "comboEntidade"},
        {1, 0, 0, "   ", "Informe o caminho de Geração dos Arquivos!!!", "EdCaminho"},
        {3, -1, 0, saida + "/nao_existe", "Caminho selecionado não é válido!!!", "EdCaminho"},
        {0, -1, 1, arquivo, "Caminho selecionado não é válido!!!", "EdCaminho"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.mensagem.toStdString() + " " + k.pasta.toStdString());
        msgs.clear();
        dlg->ComboTipo->setCurrentIndex(k.tipo);
        dlg->ComboTipoChange();
        dlg->ComboMes->setCurrentIndex(k.mes);
        dlg->comboEntidade->setCurrentIndex(k.entidade);
        digitaPasta(k.pasta);
        dlg->setFocus();
        confirma();
        ASSERT_EQ(msgs.count(), 1u);
        EXPECT_EQ(msgs.last().text, k.mensagem);
        EXPECT_EQ(msgs.last().icon, ui::Icon::Warning);
        EXPECT_EQ(msgs.last().caption, "Atenção");
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), k.foco);
    }
    EXPECT_TRUE(chamadas.empty());
    EXPECT_FALSE(QFile::exists(inst.pastaDados() + "ORVIKPARAMS.ini"));
    EXPECT_TRUE(dlg->BtnOk->isEnabled());
}

// A folder where no file can be written is refused before the run, saying which and why.
TEST_F(GeraCidades, PastaSemGravacaoDizQualEPorQue) {
    const QString protegida = QDir(inst.raiz()).filePath("protegida");
    SemGravacao semGravacao(protegida);
    struct Caso {
        QString pasta, motivo;  // motivo empty: any cause the system gives
    };
    std::vector<Caso> casos{{"/proc", ""}};  // no file can be made there, even by the superuser
    // Where the file system keeps the attribute; the main case is reported as skipped elsewhere.
    // Said as any failed write in the folder says it.
    if (semGravacao.ok())
        casos.push_back({protegida, ::geteuid() == 0 ? "a pasta está protegida contra alterações"
                                                     : "sem permissão para gravar na pasta"});
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.pasta.toStdString());
        msgs.clear();
        escolhe(dlg->ComboTipo, 1);
        escolhe(dlg->ComboMes, 2);
        escolhe(dlg->comboEntidade, 0);
        digitaPasta(k.pasta);
        confirma();
        ASSERT_EQ(msgs.count(), 1u);
        // The system's own text, if any, only under "Detalhe", after the cause and the remedy.
        const QString texto = msgs.last().text.section("\r\rDetalhe: ", 0, 0);
        const QString inicio = "Não é possível gravar arquivos na pasta \"" + k.pasta + "\": ";
        EXPECT_TRUE(texto.startsWith(inicio)) << msgs.last().text.toStdString();
        EXPECT_TRUE(texto.endsWith(".\rEscolha outra pasta.")) << msgs.last().text.toStdString();
        EXPECT_FALSE(texto.contains('(')) << msgs.last().text.toStdString();
        if (!k.motivo.isEmpty()) {
            EXPECT_EQ(texto, inicio + k.motivo + ".\rEscolha outra pasta.");
        }
        EXPECT_GT(texto.size(), inicio.size() + QString(".\rEscolha outra pasta.").size());
        EXPECT_EQ(msgs.last().icon, ui::Icon::Warning);
        EXPECT_EQ(msgs.last().caption, "Atenção");
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "EdCaminho");
    }
    EXPECT_TRUE(chamadas.empty());
    EXPECT_TRUE(conteudoDaPasta(protegida).isEmpty());
    if (!semGravacao.ok())
        GTEST_SKIP() << "só a pasta /proc foi verificada; a pasta protegida não pôde ser preparada: "
                     << semGravacao.motivo().toStdString();
}

// A folder another run holds is not probed: nothing is made in it (the run itself is refused
// there, naming the holder).
TEST_F(GeraCidades, PastaEmUsoNaoRecebeArquivoDeTeste) {
    const QString pasta = inst.saida();
    QDir().mkpath(pasta);
    Funcoes::TravaPasta outra(pasta, {"ESTACAO-02", "0000000000e2"});
    ASSERT_EQ(outra.adquirir(), Funcoes::TravaPasta::Resultado::Obtida);
    const int observador = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(observador, 0);
    ASSERT_GE(::inotify_add_watch(observador, QFile::encodeName(pasta).constData(), IN_CREATE), 0);
    escolhe(dlg->ComboTipo, 1);
    escolhe(dlg->ComboMes, 2);
    escolhe(dlg->comboEntidade, 0);
    digitaPasta(pasta);
    confirma();
    QStringList criados;
    alignas(inotify_event) char eventos[4096];
    for (ssize_t n; (n = ::read(observador, eventos, sizeof eventos)) > 0;)
        for (char* p = eventos; p < eventos + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
            criados << QString::fromUtf8(reinterpret_cast<inotify_event*>(p)->name);
    ::close(observador);
    EXPECT_TRUE(criados.isEmpty()) << criados.join(", ").toStdString();
    EXPECT_EQ(chamadas.size(), 1u);
}

TEST_F(GeraCidades, BalancoPoeEConsolidadoUmaVezETiraAoTrocar) {
    const QString consolidado = "CONSOLIDADO (TODAS AS ENTIDADES)";
    escolhe(dlg->ComboTipo, 3);
    EXPECT_EQ(itensEntidade().count(consolidado), 1);
    EXPECT_EQ(itensEntidade().last(), consolidado);
    EXPECT_FALSE(dlg->ComboMes->isEnabled());
    dlg->ComboTipoChange();  // chosen again
    EXPECT_EQ(itensEntidade().count(consolidado), 1);
    // Removing the chosen consolidated item leaves no entity chosen, not its neighbour.
    escolhe(dlg->comboEntidade, 4);
    escolhe(dlg->ComboTipo, 1);
    EXPECT_EQ(itensEntidade().count(consolidado), 0);
    EXPECT_EQ(itensEntidade().size(), 4);
    EXPECT_EQ(dlg->comboEntidade->currentIndex(), -1);
    EXPECT_TRUE(dlg->ComboMes->isEnabled());

    // A balance run of the consolidated item names every code, in the list's order.
    escolhe(dlg->ComboTipo, 3);
    escolhe(dlg->comboEntidade, 4);
    digitaPasta(inst.saida());
    confirma();
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(chamadas[0].tipo, "BALANÇO");
    EXPECT_EQ(chamadas[0].ug, "2, 3, 4, 1");
    EXPECT_EQ(chamadas[0].mes, "");
    EXPECT_FALSE(dlg->ComboMes->isEnabled());
    EXPECT_TRUE(dlg->comboEntidade->isEnabled());
    EXPECT_TRUE(msgs.empty());
}

TEST_F(GeraCidades, ExecucaoGravaConfiguracaoEPassaAsEscolhas) {
    escolhe(dlg->ComboTipo, 1);
    escolhe(dlg->ComboMes, 2);
    escolhe(dlg->comboEntidade, 3);
    const QString pasta = inst.saida();  // typed without a final separator
    digitaPasta(pasta);
    bool ocupadoNaExecucao = false, fechouNaExecucao = true;
    roteiro = [&](DmTeste&) {
        naJanela([&] {
            ocupadoNaExecucao = dlg->property("busy").toBool();
            fechouNaExecucao = dlg->close();
            EXPECT_FALSE(dlg->BtnOk->isEnabled());
            EXPECT_FALSE(dlg->BtnSair->isEnabled());
            EXPECT_TRUE(dlg->BtnCancel->isEnabled());
            EXPECT_FALSE(dlg->comboEntidade->isEnabled());
        });
    };
    confirma();
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(chamadas[0].tipo, "MENSAIS");
    EXPECT_EQ(chamadas[0].ug, "1");
    EXPECT_EQ(chamadas[0].caminho, pasta + "/");
    EXPECT_EQ(chamadas[0].mes, "03 - MARÇO");
    EXPECT_TRUE(chamadas[0].zipar);
    EXPECT_TRUE(ocupadoNaExecucao);
    EXPECT_FALSE(fechouNaExecucao);
    EXPECT_FALSE(dlg->emExecucao());
    EXPECT_TRUE(dlg->BtnOk->isEnabled());
    EXPECT_FALSE(dlg->BtnCancel->isEnabled());
    EXPECT_TRUE(dlg->ComboMes->isEnabled());
    ASSERT_NE(ultimo, nullptr);
    // The run has an attachment of its own to the same database, and the window's progress
    // and messages reach it through the window layer.
    ASSERT_NE(ultimo->ctx.conexao, nullptr);
    EXPECT_NE(ultimo->ctx.conexao, &c);
    EXPECT_EQ(ultimo->ctx.conexao->params().database, c.params().database);
    EXPECT_NE(ultimo->ctx.progresso, nullptr);
    EXPECT_NE(ultimo->ctx.avisos, nullptr);

    const data::IniFile ini(inst.pastaDados() + "ORVIKPARAMS.ini");
    EXPECT_EQ(ini.readString("ORVIK", "TipoUltimaGeracao"), "1");
    EXPECT_EQ(ini.readString("ORVIK", "UltimoMesGerado"), "2");
    EXPECT_EQ(ini.readString("ORVIK", "UltimaEntidadeGerada"), "3");
    EXPECT_EQ(ini.readString("ORVIK", "Caminho"), pasta);

    // A new dialog starts from the stored choices.
    TFrmGeraCidades outro(c, "2022");
    outro.show();
    EXPECT_EQ(outro.ComboTipo->currentText(), "MENSAIS");
    EXPECT_EQ(outro.ComboMes->currentText(), "03 - MARÇO");
    EXPECT_EQ(outro.comboEntidade->currentIndex(), 3);
    EXPECT_EQ(outro.EdCaminho->text(), pasta);
    EXPECT_TRUE(outro.ComboMes->isEnabled());
}

// A settings file that cannot be read is said as the window opens, with its cause and what to
// do; the window shows its first choices and serves. "Confirmar" says the same cause with its
// remedy, the run goes on, and the file stays as it was.
TEST_F(GeraCidades, ConfiguracaoIlegivelDitaAoAbrirEAoConfirmar) {
    const QString ini = inst.pastaDados() + "ORVIKPARAMS.ini";
    const QByteArray antes = "[ORVIK]\r\nTipoUltimaGeracao=1\r\nUltimoMesGerado=5\r\nUltimaEntidadeGerada=1\r\n"
                             "Caminho=/remessas/\r\n";
    ASSERT_TRUE(QDir().mkpath(inst.pastaDados()));
    gravar(ini, antes);
    ASSERT_TRUE(QFile::setPermissions(ini, {}));
    {
        PermissoesValendo permissoes;
        ASSERT_TRUE(permissoes.ok());
        delete dlg.data();
        msgs.clear();
        abreJanela();
        const QString causa = "o arquivo \"" + ini +
                              "\" não pode ser lido (este usuário não tem permissão para lê-lo).\rPeça a quem "
                              "administra a instalação que libere a leitura e a gravação desse arquivo para este "
                              "usuário.";
        EXPECT_EQ(msgs.texts(), QStringList{"As escolhas da última geração não puderam ser lidas: " + causa +
                                            " Enquanto isso, os arquivos podem ser gerados, mas as escolhas não serão "
                                            "guardadas para a próxima vez.\r\rDetalhe: Permission denied"});
        EXPECT_EQ(msgs.last().icon, ui::Icon::Warning);
        EXPECT_EQ(dlg->ComboTipo->currentText(), QStringLiteral("CONTRATAÇÕES"));
        EXPECT_EQ(dlg->ComboMes->currentIndex(), -1);
        EXPECT_EQ(dlg->EdCaminho->text(), "");
        EXPECT_TRUE(dlg->BtnOk->isEnabled());

        msgs.clear();
        escolhe(dlg->ComboTipo, 1);
        escolhe(dlg->ComboMes, 2);
        escolhe(dlg->comboEntidade, 3);
        digitaPasta(inst.saida());
        confirma();
        EXPECT_EQ(chamadas.size(), 1u);
        ASSERT_GE(msgs.count(), 1u);
        EXPECT_EQ(msgs.requests()[0].text,
                  "As escolhas desta geração não foram guardadas para a próxima vez; a geração continua.\rO" +
                      causa.mid(1) + "\r\rDetalhe: Permission denied");
    }
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(ler(ini), antes);
}

// The settings file only remembers the last choices: when it cannot be written the user is
// told and the run goes on.
TEST_F(GeraCidades, ConfiguracaoQueNaoGravaAvisaESegue) {
    escolhe(dlg->ComboTipo, 1);
    escolhe(dlg->ComboMes, 2);
    escolhe(dlg->comboEntidade, 3);
    digitaPasta(inst.saida());
    ASSERT_TRUE(QDir().mkpath(inst.pastaDados() + "ORVIKPARAMS.ini"));  // a folder in its place
    confirma();
    EXPECT_EQ(chamadas.size(), 1u);
    ASSERT_GE(msgs.count(), 1u);
    EXPECT_EQ(msgs.requests()[0].icon, ui::Icon::Warning);
    EXPECT_TRUE(msgs.requests()[0].text.startsWith("As escolhas desta geração não foram guardadas"))
        << msgs.requests()[0].text.toStdString();
}

// A folder name the parameters file cannot hold (its Windows-1252 lacks the letters) leaves the
// file as it was, no choice saved and none half saved; the box names the folder and what to do.
TEST_F(GeraCidades, EscolhasQueOArquivoNaoGuardaNaoMudamNada) {
    const QString ini = inst.pastaDados() + "ORVIKPARAMS.ini";
    const QByteArray antes = "[ORVIK]\r\nTipoUltimaGeracao=2\r\nUltimoMesGerado=5\r\nUltimaEntidadeGerada=1\r\n"
                             "Caminho=C:\\Sa\xED" "da\\";
    ASSERT_TRUE(QDir().mkpath(inst.pastaDados()));
    gravar(ini, antes);
    const QString pasta = QDir(inst.raiz()).filePath(QString::fromUtf8("дир"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    escolhe(dlg->ComboTipo, 1);
    escolhe(dlg->ComboMes, 2);
    escolhe(dlg->comboEntidade, 3);
    dlg->EdCaminho->setText(pasta);
    confirma();
    EXPECT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(ler(ini), antes);
    ASSERT_GE(msgs.count(), 1u);
    const QString texto = msgs.requests()[0].text;
    EXPECT_TRUE(texto.startsWith("As escolhas desta geração não foram guardadas")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("o nome da pasta de geração dos arquivos (\"%1\") tem o caractere \"д\"")
                                   .arg(pasta)))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("escolha uma pasta cujo nome não tenha esse caractere")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("Caminho")) << texto.toStdString();
}

// A run that does not pack: the click says at once that the run was cancelled.
TEST_F(GeraCidades, CancelarEntreArquivosEListaDeArquivos) {
    escolhe(dlg->comboEntidade, 0);
    escolhe(dlg->ComboMes, 0);
    digitaPasta(inst.saida());
    dlg->CKZIP->setChecked(false);
    int escritos = 0;
    roteiro = [&](DmTeste& dm) {
        IProgressoGeracao* p = dm.ctx.progresso;
        p->limparArquivos();
        p->definirTotalArquivos(3);
        for (int i = 0; i < 3 && !dm.cancelado; ++i) {
            const int linha = p->adicionarArquivo(QStringLiteral("ARQ%1.xml").arg(i), EstadoArquivo::SendoPreenchido);
            p->concluirArquivo(linha, "10", "01/03/2022", "2 KB", "Gerado", EstadoArquivo::ComSucesso);
            p->avancarArquivos();
            ++escritos;
            // The user presses "Cancelar" after the first file.
            if (i == 0) naJanela([&] { QTest::mouseClick(dlg->BtnCancel, Qt::LeftButton); });
        }
    };
    confirma();
    EXPECT_EQ(escritos, 1);
    ASSERT_NE(ultimo, nullptr);
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_FALSE(chamadas[0].zipar);
    EXPECT_TRUE(ultimo->cancelado);
    EXPECT_EQ(msgs.texts(), QStringList({"Operação Cancelada pelo Usuário!!!"}));
    EXPECT_EQ(msgs.last().icon, ui::Icon::Information);
    EXPECT_EQ(msgs.last().caption, "Informação");
    ASSERT_EQ(dlg->lstArqs->topLevelItemCount(), 1);
    QTreeWidgetItem* it = dlg->lstArqs->topLevelItem(0);
    EXPECT_EQ(it->text(0), "ARQ0.xml");
    EXPECT_EQ(it->text(1), "10");
    EXPECT_EQ(it->text(3), "2 KB");
    EXPECT_EQ(it->text(4), "Gerado");
    EXPECT_EQ(it->data(0, Qt::UserRole).toInt(), static_cast<int>(EstadoArquivo::ComSucesso));
    EXPECT_EQ(dlg->ProgTotal->value(), 1);
    EXPECT_EQ(dlg->ProgTotal->maximum(), 3);
    // The labels tell how the run ended, not the last file it was writing.
    EXPECT_EQ(dlg->LabArqATU->text(), "Geração cancelada");
    EXPECT_EQ(dlg->LabRegAtu->text(), "Arquivos Gerados: 1");
    EXPECT_TRUE(dlg->BtnOk->isEnabled());
    EXPECT_FALSE(dlg->BtnCancel->isEnabled());
}

TEST_F(GeraCidades, ArquivoInterrompidoPeloCancelarDizQueNaoFoiGerado) {
    escolhe(dlg->comboEntidade, 0);
    escolhe(dlg->ComboMes, 0);
    digitaPasta(inst.saida());
    roteiro = [&](DmTeste& dm) {
        dm.ctx.progresso->adicionarArquivo("ARQ.xml", EstadoArquivo::SendoPreenchido);
        // The file's bar is busy while its rows stream.
        dm.ctx.progresso->definirTotalParcial(0);
        naJanela([&] {
            EXPECT_EQ(dlg->ProgParcial->maximum(), 0);
            QTest::mouseClick(dlg->BtnCancel, Qt::LeftButton);
        });
    };
    confirma();
    ASSERT_EQ(dlg->lstArqs->topLevelItemCount(), 1);
    EXPECT_EQ(dlg->lstArqs->topLevelItem(0)->text(4), QStringLiteral("NÃO GERADO (CANCELADO)"));
    EXPECT_EQ(dlg->LabArqATU->text(), QStringLiteral("Geração cancelada"));
    EXPECT_EQ(dlg->LabRegAtu->text(), QStringLiteral("Arquivos Gerados: 0"));
    // An idle dialog shows no busy bar.
    EXPECT_GT(dlg->ProgParcial->maximum(), 0);
}

TEST_F(GeraCidades, ErrosMostramOLogEImprimir) {
    escolhe(dlg->ComboTipo, 0);
    escolhe(dlg->comboEntidade, 1);
    digitaPasta(inst.saida());
    roteiro = [&](DmTeste& dm) {
        dm.registra("I.0001", "problema um", "solucao um");
        dm.registra("I.0002", "problema dois", "solucao dois");
        dm.ctx.progresso->setContaErros("2 Erros Encontrados.");
        // Shown whole the moment it reaches the window.
        naJanela([&] { EXPECT_GE(dlg->LabContaErros->width(), dlg->LabContaErros->sizeHint().width()); });
        dm.ctx.progresso->adicionarArquivo("ARQ.xml", EstadoArquivo::ComSucesso);
        dm.ctx.progresso->setArquivoAtual("Gerando o Arquivo \"ARQ.xml\" ");
        dm.erros = 2;
    };
    confirma();
    EXPECT_EQ(dlg->LabContaErros->text(), "2 Erros Encontrados.");
    EXPECT_EQ(dlg->LabArqATU->text(), QStringLiteral("Geração concluída com erros"));
    EXPECT_EQ(dlg->LabRegAtu->text(), "Arquivos Gerados: 1");
    EXPECT_EQ(dlg->RzPageControl1->currentIndex(), 1);
    ASSERT_NE(dlg->DBGrid1->model(), nullptr);
    EXPECT_EQ(dlg->DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(dlg->DBGrid1->model()->headerData(1, Qt::Horizontal).toString(), "Descrição");
    EXPECT_EQ(dlg->DBMemo1->toPlainText(), "problema um");
    EXPECT_EQ(dlg->DBMemo2->toPlainText(), "solucao um");
    dlg->DBGrid1->setCurrentIndex(dlg->DBGrid1->model()->index(1, 0));
    EXPECT_EQ(dlg->DBMemo1->toPlainText(), "problema dois");
    EXPECT_EQ(ultimo->log.recNo(), 2);
    QTest::mouseClick(dlg->btnImprimir, Qt::LeftButton);
    EXPECT_EQ(ultimo->impressoes, 1);
    // Back to the generation page and again to the log: the log is on its first entry.
    dlg->RzPageControl1->setCurrentIndex(0);
    EXPECT_EQ(ultimo->log.recNo(), 1);
    EXPECT_EQ(dlg->DBMemo1->toPlainText(), "problema um");

    // A second run replaces the generator and the grid follows the new log.
    dlg->RzPageControl1->setCurrentIndex(0);
    roteiro = nullptr;
    confirma();
    // Nothing of the last run stays on the list and labels.
    EXPECT_EQ(dlg->lstArqs->topLevelItemCount(), 0);
    EXPECT_EQ(dlg->LabArqATU->text(), "Arquivo Atual");
    EXPECT_EQ(dlg->LabRegAtu->text(), "Registro Atual");
    EXPECT_EQ(dlg->ProgTotal->value(), 0);
    EXPECT_EQ(dlg->DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(dlg->DBMemo1->toPlainText(), "");
    EXPECT_EQ(dlg->RzPageControl1->currentIndex(), 0);
}

// At a 1024 × 768 screen the main window is 1024 × 748, and the generation window opens
// maximised in the room its 193-pixel panel, its 89-pixel banner and its status bar leave.
// Everything a user reads there is whole: the chosen entity of the longest name, the legend,
// the error counter, every column of the file list and of the log, the problem's text.
TEST_F(GeraCidades, TudoSeLeNumaTelaDe1024) {
    QMdiArea area;
    area.resize(1024 - 193, 748 - 89 - QStatusBar().sizeHint().height());
    QMdiSubWindow* sub = area.addSubWindow(dlg);
    area.show();
    sub->showMaximized();
    escolhe(dlg->ComboTipo, 1);
    escolhe(dlg->ComboMes, 2);
    const int instituto = itensEntidade().indexOf(
        QStringLiteral("0004-INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES DE CONCEIÇÃO DO CASTELO"));
    ASSERT_GE(instituto, 0) << itensEntidade().join("|").toStdString();
    escolhe(dlg->comboEntidade, instituto);
    digitaPasta(inst.saida());
    roteiro = [&](DmTeste& dm) {
        IProgressoGeracao* p = dm.ctx.progresso;
        const std::pair<const char*, const char*> arquivos[] = {
            {"CredorFornecedorIdentificacaoEspecial.xml", "NÃO GERADO (LIMITE)"},
            {"ConcessaoAdesaoAtaRegistroPrecos.xml", "COM ADVERTÊNCIA!"},
            {"InscricaoGenerica.xml", "12345 ERROS!"}};
        for (const auto& [nome, status] : arquivos) {
            const int linha = p->adicionarArquivo(QString::fromUtf8(nome), EstadoArquivo::SendoPreenchido);
            p->concluirArquivo(linha, "2999999", "31/03/2022", "172846,125 Kb", QString::fromUtf8(status),
                               EstadoArquivo::DadosIncorretos);
        }
        p->adicionarArquivo("Licitacao.xml", EstadoArquivo::SendoPreenchido);
        p->setContaErros("12345 Erros Encontrados.");
        dm.log.append();
        dm.log.setValue("erro", "G.0002");
        dm.log.setValue("descricao", "Valor fora do formato do campo DataPublicacaoInstrumentoConvocatorio");
        dm.log.setValue("tipo", "E");
        dm.log.setValue("Arquivo", QStringLiteral("CredorFornecedorIdentificacaoEspecial.xml").left(30));
        dm.log.setValue("linha", 2999999);
        dm.log.setValue("problema",
                        "Arquivo \"CredorFornecedorIdentificacaoEspecial.xml\", registro \"CredorFornecedor\" de "
                        "IdNumRegistro 00012 (Credor 4711), campo \"NumeroDocumento\" (T 14): o valor \"123456789012345\" "
                        "passa do tamanho do campo. O campo foi gravado vazio.");
        dm.log.setValue("solucao", "Corrija o valor no cadastro de origem e gere o arquivo novamente. O arquivo não pode "
                                   "ser enviado ao TCE-ES com este erro.");
        dm.log.post();
        dm.erros = 12345;
        // The user stops the run on the last file.
        naJanela([&] { QTest::mouseClick(dlg->BtnCancel, Qt::LeftButton); });
    };
    confirma();
    ASSERT_EQ(sub->size(), area.viewport()->size());
    ASSERT_EQ(dlg->lstArqs->topLevelItemCount(), 4);
    for (QWidget* pagina : {dlg->pgGeracao, dlg->pgLog}) {
        dlg->RzPageControl1->setCurrentWidget(pagina);
        QApplication::processEvents();
        esperaAssentar(dlg);
        SCOPED_TRACE(pagina == dlg->pgLog ? "Log de Erros" : "Geração de Arquivos");
        esperaTudoLegivel(pagina);
    }
}

// The log's rows follow its width as the user changes it, once the changes stop: a window
// widened or narrowed at once, dragged step by step, a larger font. Each row is as high as
// its description needs at the width the column ends with, neither cut nor left taller.
TEST_F(GeraCidades, AlturasDoLogSeguemALarguraDaColuna) {
    escolhe(dlg->ComboTipo, 1);
    escolhe(dlg->ComboMes, 2);
    escolhe(dlg->comboEntidade, 0);
    digitaPasta(inst.saida());
    roteiro = [&](DmTeste& dm) {
        const char* const descricoes[] = {
            "Valor fora do formato do campo DataPublicacaoInstrumentoConvocatorio",
            "Valor fora do formato do campo NumeroInstrumentoContratacao",
            "Código do TCE-ES Inválido",
            "Valor fora do formato do campo ValorUnitarioCotadoItemLote",
            "Arquivo com mais de 99.999 registros",
            "Valor fora do formato do campo CPFCNPJRepresentanteLegalSignatarioContrato",
            "Tipo do Orgão Inválido",
            "Valor fora do formato do campo AnoProcessoAdministrativo"};
        for (int i = 0; i < 40; ++i) {
            dm.log.append();
            dm.log.setValue("erro", "G.0002");
            dm.log.setValue("descricao", QString::fromUtf8(descricoes[i % std::size(descricoes)]));
            dm.log.setValue("tipo", "E");
            dm.log.setValue("Arquivo", "Licitacao.xml");
            dm.log.setValue("linha", i + 2);
            dm.log.post();
        }
        dm.erros = 40;
    };
    dlg->resize(1024 - 193, 600);
    confirma();
    ASSERT_EQ(dlg->RzPageControl1->currentWidget(), dlg->pgLog);
    const auto larguraDaJanela = [this](int largura) { dlg->resize(largura, dlg->height()); };
    const struct {
        const char* caso;
        std::function<void()> mudanca;
    } casos[] = {
        {"a janela como abriu", [] {}},
        {"mais larga de uma vez", [&] { larguraDaJanela(1024 - 193 + 250); }},
        {"mais estreita de uma vez", [&] { larguraDaJanela(1024 - 193 - 150); }},
        {"arrastada passo a passo",
         [&] {
             for (int i = 1; i <= 30; ++i) {
                 larguraDaJanela(1024 - 193 - 150 + 12 * i);
                 QApplication::processEvents();
             }
         }},
        {"com letra maior",
         [&] {
             QFont f = dlg->DBGrid1->font();
             f.setPointSize(f.pointSize() + 3);
             dlg->DBGrid1->setFont(f);
             dlg->hide();
             dlg->show();
         }},
        {"com letra maior, mais estreita", [&] { larguraDaJanela(1024 - 193 - 100); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        c.mudanca();
        esperaAssentar(dlg);
        const QTableView* grade = dlg->DBGrid1;
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            EXPECT_EQ(grade->rowHeight(r), alturaNecessaria(grade, r))
                << r << " " << grade->model()->index(r, 1).data().toString().toStdString() << " "
                << grade->columnWidth(1);
    }
}

// An entity's name is as long as its column holds (250 characters), more than the list's row at
// any screen: the chosen name, and each name of the open list, read whole in their tips.
TEST_F(GeraCidades, NomeLongoDaEntidadeSeLeInteiroNaDica) {
    const QString nome = QStringLiteral(
        "Secretaria Municipal de Educação, Cultura, Esporte, Lazer, Turismo e Desenvolvimento Econômico "
        "Sustentável do Município de Conceição do Castelo - Fundo Municipal de Manutenção e Desenvolvimento "
        "da Educação Básica e de Valorização");
    c.execute(QStringLiteral("UPDATE TABEMPRESA SET NOME = '%1' WHERE EMPRESA = 1").arg(nome).toStdString());
    delete dlg.data();
    dlg = new TFrmGeraCidades(c, "2022");
    dlg->resize(1024 - 193, 600);
    dlg->show();
    const QString item = "0001-" + nome.toUpper();
    const int i = itensEntidade().indexOf(item);
    ASSERT_GE(i, 0) << itensEntidade().join("|").toStdString();
    escolhe(dlg->comboEntidade, i);
    ASSERT_GT(dlg->comboEntidade->fontMetrics().horizontalAdvance(item), dlg->comboEntidade->width());
    const auto semMarcas = [](const QString& dica) {
        QTextDocument d;
        d.setHtml(dica);
        return d.toPlainText();
    };
    EXPECT_EQ(semMarcas(dlg->comboEntidade->toolTip()), item);
    EXPECT_EQ(semMarcas(dlg->comboEntidade->itemData(i, Qt::ToolTipRole).toString()), item);
}

// Esc in an open list (in the program the window sits in the main window's area) closes the list
// only; with no list open it is "Sair (Esc)".
TEST_F(GeraCidades, EscNumaListaAbertaSoFechaALista) {
    QMdiArea area;
    area.resize(1024 - 193, 600);
    QMdiSubWindow* sub = area.addSubWindow(dlg);
    area.show();
    sub->showMaximized();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    for (QComboBox* combo : {dlg->comboEntidade, dlg->ComboTipo}) {
        SCOPED_TRACE(combo->objectName().toStdString());
        combo->setFocus();
        combo->showPopup();
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
        QWidget* lista = QApplication::activePopupWidget();
        QTest::keyClick(lista->focusWidget() ? lista->focusWidget() : lista, Qt::Key_Escape);
        QTest::qWait(300);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        ASSERT_FALSE(dlg.isNull());
        EXPECT_TRUE(dlg->isVisible());
    }
    dlg->comboEntidade->setFocus();
    QTest::keyClick(dlg->comboEntidade, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.isNull() || !dlg->isVisible(); }, 5000));
}

TEST_F(GeraCidades, ErroNaExecucaoVoltaAoRepousoEVaiAoManipulador) {
    std::vector<std::string> recebidos;
    data::verificaAppException();
    data::setManipuladorExcecao([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            recebidos.push_back(x.what());
        }
    });
    escolhe(dlg->ComboTipo, 0);
    escolhe(dlg->comboEntidade, 0);
    digitaPasta(inst.saida());
    roteiro = [](DmTeste& dm) {
        dm.ctx.progresso->adicionarArquivo("ARQ.xml", EstadoArquivo::SendoPreenchido);
        throw db::DbError("conexão perdida", {335544721}, -902);
    };
    confirma();
    data::setManipuladorExcecao(nullptr);
    EXPECT_EQ(recebidos, std::vector<std::string>({"conexão perdida"}));
    // The file left half-way says what became of it.
    ASSERT_EQ(dlg->lstArqs->topLevelItemCount(), 1);
    EXPECT_EQ(dlg->lstArqs->topLevelItem(0)->text(4), QStringLiteral("NÃO GERADO (ERRO)"));
    EXPECT_EQ(dlg->lstArqs->topLevelItem(0)->data(0, Qt::UserRole).toInt(),
              static_cast<int>(EstadoArquivo::DadosIncorretos));
    EXPECT_EQ(dlg->LabArqATU->text(), "Geração interrompida por erro");
    EXPECT_EQ(dlg->LabRegAtu->text(), "Arquivos Gerados: 0");
    EXPECT_FALSE(dlg->emExecucao());
    EXPECT_TRUE(dlg->BtnOk->isEnabled());
    EXPECT_TRUE(dlg->BtnSair->isEnabled());
    EXPECT_FALSE(dlg->BtnCancel->isEnabled());
    EXPECT_TRUE(dlg->close());
}

TEST(GeraCidadesReal, AnoSemGeradorFicaEmRepouso) {
    Instalacao inst;
    testdb::TempDatabase db(testdb::Kind::CompanyDemo);
    db::Connection c(db.params());
    c.connect();
    ui::MessageRecorder msgs;
    TFrmGeraCidades dlg(c, "2021");
    dlg.show();
    dlg.ComboTipo->setCurrentIndex(0);
    dlg.comboEntidade->setCurrentIndex(0);
    dlg.EdCaminho->setText(inst.saida());
    dlg.BtnOkClick();
    esperaFim(dlg);
    EXPECT_EQ(msgs.texts(), QStringList({"Não há geração de arquivos do CidadES para o exercício 2021!!!"}));
    EXPECT_EQ(dlg.dmGeracao(), nullptr);
    EXPECT_TRUE(dlg.BtnOk->isEnabled());
    EXPECT_FALSE(dlg.BtnCancel->isEnabled());
    // The settings were stored before the generator was asked for.
    EXPECT_TRUE(QFile::exists(inst.pastaDados() + "ORVIKPARAMS.ini"));
}

TEST(GeraCidadesReal, ExecucaoMensalNaBaseDemonstracao) {
    Instalacao inst;
    testdb::TempDatabase db(testdb::Kind::CompanyDemo);
    db::Connection c(db.params());
    c.connect();
    ui::MessageRecorder msgs;
    TFrmGeraCidades dlg(c, "2022");
    dlg.show();
    dlg.ComboTipo->setCurrentIndex(1);
    dlg.ComboTipoChange();
    dlg.ComboMes->setCurrentIndex(2);
    dlg.comboEntidade->setCurrentIndex(3);
    const QString pasta = inst.saida();
    dlg.EdCaminho->setText(pasta);
    QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
    esperaFim(dlg);

    EXPECT_TRUE(msgs.texts().contains("Arquivos gerados com Sucesso!!!")) << msgs.texts().join("|").toStdString();
    EXPECT_EQ(msgs.last().icon, ui::Icon::Information);
    ASSERT_NE(dlg.dmGeracao(), nullptr);
    EXPECT_EQ(dlg.lstArqs->topLevelItemCount(), 4);
    EXPECT_EQ(dlg.LabContaErros->text(), "2 Erros Encontrados.");
    EXPECT_EQ(dlg.RzPageControl1->currentIndex(), 0);
    EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(dlg.DBGrid1->model()->index(0, 0).data().toString(), "I.0001");
    EXPECT_EQ(dlg.ProgTotal->value(), dlg.ProgTotal->maximum());
    EXPECT_EQ(dlg.LabArqATU->text(), QStringLiteral("Geração concluída"));
    EXPECT_EQ(dlg.LabRegAtu->text(), "Arquivos Gerados: 4");
    EXPECT_TRUE(QFile::exists(pasta + "/ORVIK_MENSAIS_1_03.zip"));
    EXPECT_TRUE(dlg.BtnOk->isEnabled());
}

// The contracting run writes its thirteen files and says so.
TEST(GeraCidadesReal, ContratacaoCompletaGravaOsTrezeArquivos) {
    Instalacao inst;
    testdb::TempDatabase db(testdb::Kind::CompanyDemo);
    db::Connection c(db.params());
    c.connect();
    ui::MessageRecorder msgs;
    TFrmGeraCidades dlg(c, "2022");
    dlg.show();
    dlg.ComboTipo->setCurrentIndex(2);
    dlg.ComboTipoChange();
    dlg.ComboMes->setCurrentIndex(2);
    dlg.comboEntidade->setCurrentIndex(0);
    const QString pasta = inst.saida();
    dlg.EdCaminho->setText(pasta);
    dlg.BtnOkClick();
    esperaFim(dlg);
    ASSERT_EQ(msgs.texts().size(), 1);
    EXPECT_EQ(msgs.texts().front(), QStringLiteral("Arquivos gerados com Sucesso!!!"));
    EXPECT_EQ(dlg.lstArqs->topLevelItemCount(), 13);
    EXPECT_TRUE(QFile::exists(pasta + "/EditalLicitacao.xml"));
    EXPECT_TRUE(dlg.BtnOk->isEnabled());

    // Packed while it wrote: the archive is, byte for byte, the one libzip makes of the files
    // packed one after the other, entries in the order of the list.
    QStringList arquivos;
    for (int i = 0; i < dlg.lstArqs->topLevelItemCount(); ++i) arquivos << pasta + "/" + dlg.lstArqs->topLevelItem(i)->text(0);
    const QString sequencial = inst.raiz() + "/sequencial.zip";
    zipDeReferencia(arquivos, sequencial);
    auto ler = [](const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray daExecucao = ler(pasta + QStringLiteral("/ORVIK_CONTRATAÇÃO_2_03.zip"));
    EXPECT_GT(daExecucao.size(), 22);
    EXPECT_TRUE(daExecucao == ler(sequencial));
    EXPECT_EQ(conteudoDaPasta(pasta).filter(".zip"), QStringList{QStringLiteral("ORVIK_CONTRATAÇÃO_2_03.zip")});
}

// A run with errors makes no archive: its end says so and why, what to do, and that the
// archive of the name in the folder is an earlier run's. A file past the record limit is not
// written: its row says so, and it is not one of the files made.
TEST(GeraCidadesReal, FimComErrosDizOQueNaoFoiFeito) {
    Instalacao inst;
    testdb::TempDatabase db(testdb::Kind::CompanyDemo);
    db::Connection c(db.params());
    c.connect();
    const DescritorArquivo grande{"Grande.xml", "Grande_Schema",
                                  {secao(kNumero, "SELECT 7 I FROM RDB$DATABASE UNION ALL SELECT 8 FROM RDB$DATABASE "
                                                  "UNION ALL SELECT 9 FROM RDB$DATABASE")}};
    // Five digits in an element of four: the value is out of its format.
    const DescritorArquivo fora{"Fora.xml", "Fora_Schema", {secao(kNumero, "SELECT 77777 I FROM RDB$DATABASE")}};
    const QString anterior = QStringLiteral(" O arquivo compactado \"ORVIK_MENSAIS_2_03.zip\" que está na pasta é de uma "
                                            "geração anterior e não tem os arquivos desta.");
    struct Caso {
        const char* nome;
        OrdemExecucao ordem;
        QString aviso;
        QString status;  // of the second file
        int gerados;
    } casos[] = {
        {"limite",
         {&kRapido, &grande},
         "O arquivo \"Grande.xml\" tem 3 registros e passou do limite de 2 registros do TCE-ES: não foi gravado."
         "\r\rNenhum arquivo foi compactado." +
             anterior + "\r\rO arquivo não pode ser enviado ao TCE-ES. Entre em contato com o suporte.",
         QStringLiteral("NÃO GERADO (LIMITE)"), 1},
        {"dados",
         {&kRapido, &fora},
         "Nenhum arquivo foi compactado: a geração encontrou 1 erro, e um arquivo com erros não pode ser enviado ao "
         "TCE-ES." +
             anterior +
             "\r\rVeja a solução de cada erro na aba \"Log de Erros\", corrija os dados e gere os arquivos novamente.",
         "1 ERROS!", 2},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString pasta = inst.saida() + "/" + caso.nome;
        ASSERT_TRUE(QDir().mkpath(pasta));
        gravar(pasta + "/ORVIK_MENSAIS_2_03.zip", "anterior");
        ui::MessageRecorder msgs;
        TFrmGeraCidades dlg(c, "2022");
        preparaMensal(dlg, pasta, caso.ordem, 2);
        QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
        esperaFim(dlg);
        EXPECT_EQ(msgs.texts(), QStringList{caso.aviso});
        ASSERT_EQ(dlg.lstArqs->topLevelItemCount(), 2);
        EXPECT_EQ(dlg.lstArqs->topLevelItem(1)->text(4), caso.status);
        EXPECT_EQ(dlg.LabArqATU->text(), QStringLiteral("Geração concluída com erros"));
        EXPECT_EQ(dlg.LabRegAtu->text(), QStringLiteral("Arquivos Gerados: %1").arg(caso.gerados));
        EXPECT_EQ(ler(pasta + "/ORVIK_MENSAIS_2_03.zip"), "anterior");
    }
}

// The run goes on its own thread: while a statement opens, the window keeps answering, and
// "Cancelar" stops the statement itself. The file written before stays; nothing half
// written, no temporary, no archive, and the run's end says so in one box.
TEST(GeraCidadesReal, JanelaRespondeDuranteConsultaLentaECancelarAInterrompe) {
    Instalacao inst;
    testdb::TempDatabase db(testdb::Kind::CompanyDemo);
    db::Connection c(db.params());
    c.connect();
    ui::MessageRecorder msgs;
    const QString pasta = inst.saida();
    OrdemExecucao ordem{&kRapido, &kLento};
    TFrmGeraCidades dlg(c, "2022");
    preparaMensal(dlg, pasta, ordem);
    int tiques = 0;
    QTimer relogio;
    relogio.setInterval(10);
    QObject::connect(&relogio, &QTimer::timeout, [&] { ++tiques; });
    relogio.start();

    QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
    EXPECT_TRUE(dlg.emExecucao());
    // The slow file has begun: its statement is opening, and the timer goes on ticking.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.lstArqs->topLevelItemCount() == 2; }, 600000));
    const int antes = tiques;
    ASSERT_TRUE(QTest::qWaitFor([&] { return tiques >= antes + 5; }, 600000));
    ASSERT_TRUE(dlg.emExecucao());
    EXPECT_FALSE(dlg.close());
    EXPECT_FALSE(dlg.BtnOk->isEnabled());
    EXPECT_FALSE(dlg.BtnSair->isEnabled());
    ASSERT_TRUE(dlg.BtnCancel->isEnabled());

    QTest::mouseClick(dlg.BtnCancel, Qt::LeftButton);
    esperaFim(dlg);
    EXPECT_EQ(msgs.texts(), QStringList{"A geração foi cancelada e nenhum arquivo foi compactado."});
    ASSERT_EQ(dlg.lstArqs->topLevelItemCount(), 2);
    EXPECT_EQ(dlg.lstArqs->topLevelItem(0)->data(0, Qt::UserRole).toInt(), static_cast<int>(EstadoArquivo::ComSucesso));
    EXPECT_EQ(dlg.lstArqs->topLevelItem(1)->text(4), QStringLiteral("NÃO GERADO (CANCELADO)"));
    EXPECT_EQ(dlg.LabArqATU->text(), "Geração cancelada");
    EXPECT_EQ(dlg.LabRegAtu->text(), "Arquivos Gerados: 1");
    EXPECT_EQ(conteudoDaPasta(pasta), QStringList{"Rapido.xml"});
    EXPECT_TRUE(dlg.BtnOk->isEnabled());
    EXPECT_FALSE(dlg.BtnCancel->isEnabled());

    // The next run starts clean and goes through, archive included.
    msgs.clear();
    ordem = {&kRapido};
    QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
    esperaFim(dlg);
    EXPECT_EQ(msgs.texts(), QStringList{"Arquivos gerados com Sucesso!!!"});
    EXPECT_EQ(conteudoDaPasta(pasta), (QStringList{"ORVIK_MENSAIS_2_03.zip", "Rapido.xml"}));
}

namespace {

// The run's messages on their way to the window, with the test's step before each.
struct AvisosComPasso : IAvisosGeracao {
    IAvisosGeracao* janela = nullptr;
    std::function<void(const QString&)> antes;
    void informar(const QString& t) override {
        antes("informar: " + t);
        janela->informar(t);
    }
    void avisar(const QString& t) override { janela->avisar(t); }
    void mostrarAguarde(const QString& t) override {
        antes("aguarde: " + t);
        janela->mostrarAguarde(t);
    }
    void fecharAguarde() override { janela->fecharAguarde(); }
    void visualizarRelatorio(RelatorioErros& r) override { janela->visualizarRelatorio(r); }
};

}  // namespace

// "Cancelar" clicked while the archive is made (every file of the run in place) cancels the
// run: one box, shown once the wait panel of the packing is gone, says that it was cancelled
// and what became of the archive (none made; the archive of the name in the folder, which
// stays, is an earlier run's). Clicked once the archive is in place, it changes nothing and
// says nothing: the run has ended.
TEST(GeraCidadesReal, CancelarAntesDoArquivoNoLugarCancelaDepoisNaoMudaNada) {
    Instalacao inst;
    testdb::TempDatabase db(testdb::Kind::CompanyDemo);
    db::Connection c(db.params());
    c.connect();
    const QString pasta = inst.saida();
    const QString zip = pasta + "/ORVIK_MENSAIS_2_03.zip";
    const OrdemExecucao ordem{&kRapido};
    const char* const aoCompactar = "aguarde: Aguarde...\rCompactando arquivos";
    const struct {
        const char* momento;
        bool anterior;  // an archive of the name is in the folder before the run
        QStringList mensagens;
        ui::Icon icone;
        const char* fim;
        QStringList pasta;  // what the folder holds at the end
    } casos[] = {{aoCompactar, true,
                  {QStringLiteral("A geração foi cancelada e nenhum arquivo foi compactado. O arquivo compactado "
                                  "\"ORVIK_MENSAIS_2_03.zip\" que está na pasta é de uma geração anterior e não tem "
                                  "os arquivos desta.")},
                  ui::Icon::Warning, "Geração cancelada", {"ORVIK_MENSAIS_2_03.zip", "Rapido.xml"}},
                 {aoCompactar, false, {QStringLiteral("A geração foi cancelada e nenhum arquivo foi compactado.")},
                  ui::Icon::Warning, "Geração cancelada", {"Rapido.xml"}},
                 {"informar: Arquivos gerados com Sucesso!!!", true, {"Arquivos gerados com Sucesso!!!"},
                  ui::Icon::Information, "Geração concluída", {"ORVIK_MENSAIS_2_03.zip", "Rapido.xml"}}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.momento << (caso.anterior ? ", com anterior" : ", sem anterior"));
        QFile anterior(zip);
        anterior.remove();
        if (caso.anterior) {
            ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
            anterior.write("anterior");
            anterior.close();
        }
        ui::MessageRecorder msgs;
        TFrmGeraCidades dlg(c, "2022");
        // Whether a wait panel is on the screen when each box comes.
        QList<bool> comPainel;
        const ui::MessageHandler gravador = ui::messageHandler();
        ui::setMessageHandler([&](const ui::MessageRequest& r) {
            const QList<TfrmAguardeVista*> paineis = dlg.findChildren<TfrmAguardeVista*>();
            comPainel << std::any_of(paineis.begin(), paineis.end(), [](const QWidget* w) { return w->isVisible(); });
            return gravador(r);
        });
        AvisosComPasso avisos;
        avisos.antes = [&](const QString& evento) {
            if (evento == QString::fromUtf8(caso.momento))
                QMetaObject::invokeMethod(
                    &dlg, [&] { QTest::mouseClick(dlg.BtnCancel, Qt::LeftButton); }, Qt::BlockingQueuedConnection);
        };
        preparaMensal(dlg, pasta, ordem);
        // Made as preparaMensal makes it, its messages going through the test's step.
        dlg.setFabrica([&](const QString&, const ContextoGeracao& ctx) {
            ContextoGeracao comPasso = ctx;
            avisos.janela = ctx.avisos;
            comPasso.avisos = &avisos;
            return std::make_unique<DmArquivosDoTeste>(comPasso, ordem);
        });
        QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
        esperaFim(dlg);
        ui::setMessageHandler(gravador);
        EXPECT_EQ(msgs.texts(), caso.mensagens);
        EXPECT_EQ(comPainel, QList<bool>(caso.mensagens.size(), false));
        EXPECT_EQ(msgs.last().icon, caso.icone);
        // The file was written: its row and the count say so.
        ASSERT_EQ(dlg.lstArqs->topLevelItemCount(), 1);
        EXPECT_NE(dlg.lstArqs->topLevelItem(0)->text(4), QStringLiteral("NÃO GERADO (CANCELADO)"));
        EXPECT_EQ(dlg.LabArqATU->text(), QString::fromUtf8(caso.fim));
        EXPECT_EQ(dlg.LabRegAtu->text(), "Arquivos Gerados: 1");
        // The earlier archive stays byte for byte unless the run put its own in place.
        if (caso.anterior) {
            ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
            EXPECT_EQ(anterior.readAll() == "anterior", caso.icone == ui::Icon::Warning);
            anterior.close();
        }
        EXPECT_EQ(conteudoDaPasta(pasta), caso.pasta);
    }
}

// A failure on the run's thread reaches the user as it did when the run held the window:
// the same boxes, after the closing steps.
TEST(GeraCidadesReal, FalhaNaExecucaoChegaComAMesmaMensagem) {
    Instalacao inst;
    testdb::TempDatabase db(testdb::Kind::CompanyDemo);
    db::Connection c(db.params());
    c.connect();
    const QString pasta = inst.saida();
    const DescritorArquivo quebrado{"Quebrado.xml", "Quebrado_Schema",
                                    {secao(kNumero, "SELECT I FROM TABELA_QUE_NAO_EXISTE")}};
    const OrdemExecucao ordem{&kRapido, &quebrado};
    data::setManipuladorExcecao([](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            data::AppException(x);
        }
    });

    // The generator run where it is called, its failure handed to the program's handler.
    std::vector<ui::MessageRequest> antes;
    {
        ui::MessageRecorder msgs;
        DmArquivosDoTeste g({&c, nullptr, nullptr, nullptr}, ordem);
        try {
            g.Gera_arquivos("MENSAIS", "1", pasta + "/", "03 - MARÇO", true);
            ADD_FAILURE() << "a geração não falhou";
        } catch (...) {
            data::trataExcecao(std::current_exception());
        }
        antes = msgs.requests();
    }
    ASSERT_FALSE(antes.empty());
    EXPECT_TRUE(antes.front().text.contains("TABELA_QUE_NAO_EXISTE")) << antes.front().text.toStdString();

    ui::MessageRecorder msgs;
    TFrmGeraCidades dlg(c, "2022");
    preparaMensal(dlg, pasta, ordem);
    QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
    esperaFim(dlg);
    data::setManipuladorExcecao(nullptr);
    ASSERT_EQ(msgs.count(), antes.size());
    for (std::size_t i = 0; i < antes.size(); ++i) {
        EXPECT_EQ(msgs.requests()[i].text, antes[i].text);
        EXPECT_EQ(msgs.requests()[i].caption, antes[i].caption);
        EXPECT_EQ(msgs.requests()[i].icon, antes[i].icon);
    }
    ASSERT_EQ(dlg.lstArqs->topLevelItemCount(), 2);
    EXPECT_EQ(dlg.lstArqs->topLevelItem(1)->text(4), QStringLiteral("NÃO GERADO (ERRO)"));
    EXPECT_EQ(conteudoDaPasta(pasta), QStringList{"Rapido.xml"});
    EXPECT_TRUE(dlg.BtnOk->isEnabled());
}

// A statement the program refuses before it runs is an internal error that names the file
// being written, for the support.
TEST(GeraCidadesReal, InstrucaoRecusadaNomeiaOArquivo) {
    Instalacao inst;
    testdb::TempDatabase db(testdb::Kind::CompanyDemo);
    db::Connection c(db.params());
    c.connect();
    // The month's end against a moment: no single instant stands for a whole day.
    const DescritorArquivo recusado{"Recusado.xml", "Recusado_Schema",
                                    {secao(kNumero, "SELECT 7 I FROM RDB$DATABASE WHERE CURRENT_TIMESTAMP = :FIM")}};
    const OrdemExecucao ordem{&kRapido, &recusado};
    ui::MessageRecorder msgs;
    DmArquivosDoTeste g({&c, nullptr, nullptr, nullptr}, ordem);
    try {
        g.Gera_arquivos("MENSAIS", "1", inst.saida() + "/", "03 - MARÇO", false);
        ADD_FAILURE() << "a geração não falhou";
    } catch (const std::exception& e) {
        data::AppException(e);
    }
    ASSERT_EQ(msgs.count(), 1u);
    EXPECT_EQ(msgs.requests()[0].caption, QStringLiteral("Erro Interno"));
    EXPECT_TRUE(msgs.requests()[0].text.contains(QStringLiteral("Arquivo em geração: Recusado.xml")))
        << msgs.requests()[0].text.toStdString();
}
