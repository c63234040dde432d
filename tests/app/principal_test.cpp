/*
 * Exercises the main window from start-up to exit: captions, command bar, child windows, messages
 * and the ways in which the program ends. Each test sets up its AmbienteDM, then the window
 * factories, then a message recorder, and creates the window last, so that start-up already finds
 * them in place. Locals are destroyed in reverse order, so the window goes before the things it
 * uses. Tests that need the real generation dialog call registraJanelas after Fabricas, which
 * replaces the plain test widget.
 */
#include "app/principal.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "../data/ambiente_dm.h"
#include "app/fabricas.h"
#include "app/inicio.h"
#include "components/funcoes.h"
#include "components/messagebox.h"
#include "data/appexception.h"
#include "export/escritorxml.h"
#include "export/ui/ugeracidades.h"
#include "export/zip.h"
#include "filho.h"
#include "geracaoteste.h"

using app::TfrmPrincipalES;

namespace {

// Compared as a whole with the message shown, so a change of wording has to be made here too.
const QString kPcaspAusente =
    QStringLiteral("Base de Dados do PCASP (TCE_PCASP.FDB) não encontrada na pasta TABDEF!!! O Sistema será finalizado.");

// Factories of the test, and a clean slate afterwards.
struct Fabricas {
    // criados counts the widgets made. The QPointers in janelas turn null when a widget is
    // destroyed, which lets a test tell a destroyed child from one merely hidden.
    int criados = 0;
    QList<QPointer<QWidget>> janelas;
    Fabricas() {
        // The factory keeps a pointer to this object, so it must be withdrawn before the object
        // goes; the destructor does that.
        app::setGeraCidadesFactory([this](QWidget* parent) {
            auto* w = new QWidget(parent);
            w->setWindowTitle(QStringLiteral("Gerar Arquivos"));
            ++criados;
            janelas << w;
            return w;
        });
    }
    // The registry entry factories are emptied as well, since tests install lambdas that refer to
    // their own locals. The request to end the program is global too: left standing, it would be
    // seen by the next test.
    ~Fabricas() {
        app::setGeraCidadesFactory({});
        for (auto c : {app::Cadastro::Entidade, app::Cadastro::Responsavel, app::Cadastro::Documento,
                       app::Cadastro::Consorcio})
            app::setCadastroFactory(c, {});
        data::limpaEncerramento();
    }
};

// For tests that want the window on screen at once. Those that check the state before the first
// show, or leave the rest to executa, call criaPrincipal themselves.
std::unique_ptr<TfrmPrincipalES> abre() {
    auto w = app::criaPrincipal();
    w->show();
    return w;
}

}  // namespace

TEST(Principal, ShowsYearVersionAndDesignCaption) {
    AmbienteDM amb;
    Fabricas fab;
    ui::MessageRecorder rec;
    auto w = abre();
    // Start-up must be silent here; if it is not, the texts recorded are printed with the failure.
    EXPECT_TRUE(rec.empty()) << rec.texts().join("|").toStdString();
    EXPECT_EQ(app::frmPrincipalES, w.get());
    EXPECT_EQ(w->windowTitle(), "TCE-ES 2022");
    EXPECT_EQ(filho<QLabel>(*w, "lblExercicioTopo")->text(), "- 2022");
    EXPECT_EQ(filho<QLabel>(*w, "lblExercicioFundo")->text(), "- 2022");
    EXPECT_EQ(filho<QLabel>(*w, "Exerc")->text(), "2022");
    EXPECT_EQ(filho<QLabel>(*w, "Vrs")->text(), Funcoes::GetBuildInfo());
    // The fixed number complements the line above, which would also hold if both sides were empty.
    EXPECT_EQ(filho<QLabel>(*w, "Vrs")->text(), "1.0.0.1");
    EXPECT_EQ(w->VORK_DB(), 0);
    EXPECT_TRUE(w->dm().PCASP_OBJ);

    // Group bar: "CidadES" open, "Cadastros" closed and offering "Entidades" only.
    EXPECT_TRUE(filho<app::Grupo>(*w, "grupoCidades")->aberto());
    EXPECT_FALSE(filho<app::Grupo>(*w, "grupoCadastros")->aberto());
    EXPECT_EQ(filho<app::Grupo>(*w, "grupoCidades")->alturaAberta(), 64);
    EXPECT_EQ(filho<app::Grupo>(*w, "grupoCadastros")->alturaAberta(), 63);
    EXPECT_TRUE(filho<QToolButton>(*w, "btnGerar")->isVisible());
    // A button inside a closed group is not visible even when it is on offer, so isHidden is asked
    // instead: it tells whether the button itself was hidden.
    EXPECT_FALSE(filho<QToolButton>(*w, "SBEntidade")->isHidden());
    EXPECT_TRUE(filho<QToolButton>(*w, "SBResponsavel")->isHidden());
    EXPECT_TRUE(filho<QToolButton>(*w, "SBDocumento")->isHidden());
    EXPECT_TRUE(filho<QToolButton>(*w, "SBConvenio")->isHidden());
    // Exclusive: opening one group closes the other.
    QTest::mouseClick(filho<app::Grupo>(*w, "grupoCadastros")->cabecalho(), Qt::LeftButton);
    EXPECT_TRUE(filho<app::Grupo>(*w, "grupoCadastros")->aberto());
    EXPECT_FALSE(filho<app::Grupo>(*w, "grupoCidades")->aberto());
    EXPECT_TRUE(filho<QToolButton>(*w, "SBEntidade")->isVisible());
}

// A file named orvik_9 in the program folder changes the title, and its modification time supplies
// the date shown.
TEST(Principal, UpdateMarkFileSetsTheCaption) {
    AmbienteDM amb;
    Fabricas fab;
    QFile marca(amb.programa() + "orvik_9");
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    // Day and month differ, so swapping them would show: 4 March must appear as 04/03.
    const QDateTime quando(QDate(2022, 3, 4), QTime(5, 6, 7));
    // Qt sets a file's time through an open handle, so this comes before the close.
    marca.setFileTime(quando, QFileDevice::FileModificationTime);
    marca.close();
    ui::MessageRecorder rec;
    auto w = abre();
    EXPECT_EQ(w->windowTitle(),
              "VORK 8.0 - MODULO TCE-ES - Atualizado dia 04/03/2022 05:06:07 - Versão: " + Funcoes::GetBuildInfo());
}

// Lacking the company database is not fatal: the window opens and no end is requested, unlike the
// case of the PCASP database further down.
TEST(Principal, MissingCompanyDatabaseStillOpensTheWindow) {
    AmbienteDM::Opcoes op;
    op.empresa = false;
    AmbienteDM amb(op);
    Fabricas fab;
    ui::MessageRecorder rec;
    auto w = abre();
    // The failed connect of the data module is shown once: the window does not try again.
    EXPECT_EQ(rec.count(), 1u) << rec.texts().join("|").toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "TCE-ES 2022");
    // Without the company's data the banner shows the year without the dash, and Exerc stays
    // empty.
    EXPECT_EQ(filho<QLabel>(*w, "lblExercicioTopo")->text(), "2022");
    EXPECT_EQ(filho<QLabel>(*w, "Exerc")->text(), "");
    EXPECT_EQ(filho<QLabel>(*w, "Vrs")->text(), Funcoes::GetBuildInfo());
    EXPECT_FALSE(data::encerramentoSolicitado());
}

// Doing what the start-up's message says (the database put in place, then "Gerar Arquivos") really
// opens the database: the dialog opens on the company's year. Until then the command says again
// what fails and opens nothing.
TEST(Principal, CompanyDatabaseFoundLaterOpensOnGerarArquivos) {
    AmbienteDM::Opcoes op;
    op.empresa = false;
    AmbienteDM amb(op);
    Fabricas fab;
    // The real dialog is needed, because the test later looks at its entity list.
    app::registraJanelas();
    ui::MessageRecorder rec;
    auto w = abre();
    ASSERT_EQ(rec.count(), 1u);
    // The first click comes while the file is still missing: one more message, no child window.
    QTest::mouseClick(filho<QToolButton>(*w, "btnGerar"), Qt::LeftButton);
    EXPECT_TRUE(filho<QMdiArea>(*w, "mdi")->subWindowList().isEmpty());
    ASSERT_EQ(rec.count(), 2u) << rec.texts().join(" | ").toStdString();
    EXPECT_TRUE(rec.last().text.contains("não foi encontrado")) << rec.last().text.toStdString();

    // The demonstration database is copied to the path where the program expects it, with the same
    // window still open, so the second click has to connect anew.
    testdb::TempDatabase empresa(testdb::Kind::CompanyDemo, "VORK2022.FDB");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(empresa.path()), amb.empresaFdb()));
    QTest::mouseClick(filho<QToolButton>(*w, "btnGerar"), Qt::LeftButton);
    // Still two messages: the successful click adds none.
    EXPECT_EQ(rec.count(), 2u) << rec.texts().join(" | ").toStdString();
    ASSERT_EQ(filho<QMdiArea>(*w, "mdi")->subWindowList().size(), 1);
    auto* dlg =
        qobject_cast<cidades::TFrmGeraCidades*>(filho<QMdiArea>(*w, "mdi")->subWindowList().first()->widget());
    ASSERT_TRUE(dlg);
    EXPECT_GT(dlg->comboEntidade->count(), 0);
    // The labels left without the company's year at start-up are filled in once the connection
    // succeeds.
    EXPECT_EQ(filho<QLabel>(*w, "Exerc")->text(), "2022");
    EXPECT_EQ(filho<QLabel>(*w, "lblExercicioTopo")->text(), "- 2022");
    EXPECT_FALSE(data::encerramentoSolicitado());
}

TEST(Principal, MissingPcaspDatabaseEndsTheProgramWhenTheLoopStarts) {
    AmbienteDM::Opcoes op;
    op.pcasp = false;
    AmbienteDM amb(op);
    Fabricas fab;
    ui::MessageRecorder rec;
    // Not shown here; the window is passed to executa below.
    auto w = app::criaPrincipal();
    ASSERT_EQ(rec.count(), 1u) << rec.texts().join(" | ").toStdString();  // said once
    EXPECT_EQ(rec.requests()[0].text, kPcaspAusente);
    EXPECT_EQ(rec.requests()[0].caption, "Erro na Base de Dados");
    // At this point the end is only requested, as no event loop is running yet; executa must still
    // honour it.
    EXPECT_TRUE(data::encerramentoSolicitado());
    EXPECT_FALSE(w->dm().PCASP_OBJ);

    // The request came before any loop ran; the loop still ends at once.
    QTimer vigia;
    // A guard against hanging: should the loop fail to end by itself, it is left after ten seconds
    // with status 99, and the comparison below fails.
    vigia.setSingleShot(true);
    QObject::connect(&vigia, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    vigia.start(10000);
    // An end on an error is not a success.
    EXPECT_EQ(app::executa(*qApp, *w), data::kStatusEncerramentoPorErro);
    EXPECT_EQ(filho<QLabel>(*w, "Exerc")->text(), "2022");  // shown before the end
    EXPECT_EQ(rec.count(), 1u);
}

// A setting the program cannot start with is said, and then the program ends: no empty window
// is left behind.
TEST(Principal, SettingsErrorEndsTheProgramAfterItsMessage) {
    AmbienteDM::Opcoes op;
    // The missing year is the setting that prevents the start.
    op.ano = QString();
    AmbienteDM amb(op);
    Fabricas fab;
    ui::MessageRecorder rec;
    auto w = app::criaPrincipal();
    ASSERT_EQ(rec.count(), 1u) << rec.texts().join(" | ").toStdString();
    // The closing words are checked, not the whole text: they tell the user to open the program
    // again.
    EXPECT_TRUE(rec.last().text.endsWith("abra o programa novamente.")) << rec.last().text.toStdString();
    EXPECT_EQ(rec.last().caption, "Erro de Configuração");
    EXPECT_TRUE(data::encerramentoSolicitado());

    // The same guard as in the previous test: 99 would mean that the loop did not end by itself.
    QTimer vigia;
    vigia.setSingleShot(true);
    QObject::connect(&vigia, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    vigia.start(10000);
    EXPECT_EQ(app::executa(*qApp, *w), data::kStatusEncerramentoPorErro);
    EXPECT_EQ(rec.count(), 1u);
}

// The year stands in the middle of the banner from the first show, before any resize.
TEST(Principal, FiscalYearIsCentredFromTheFirstShow) {
    AmbienteDM amb;
    Fabricas fab;
    ui::MessageRecorder rec;
    auto w = app::criaPrincipal();
    // Sized before it is shown, as the program does with the screen's area.
    w->resize(1200, 700);
    w->show();
    // The label positions are read after the window is exposed, when its layout has been applied.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QWidget* banner = filho<QWidget>(*w, "pnlBanner");
    // In a narrow banner a label at the left edge could pass for a centred one, so a minimum width
    // is required first.
    ASSERT_GT(banner->width(), 400);
    for (const char* nome : {"lblExercicioTopo", "lblExercicioFundo"}) {
        const QRect r = filho<QLabel>(*w, nome)->geometry();
        // Six pixels of tolerance on either side: in a banner 1000 wide the centre may lie from
        // 494 to 506.
        EXPECT_NEAR(r.center().x(), banner->width() / 2, 6) << nome << " em " << r.x() << " de " << banner->width();
    }
}

TEST(Principal, TwoCompanyRowsShowTheRefusalAndGoOn) {
    AmbienteDM amb;
    {
        // The second row is inserted through a separate connection, whose scope ends before the
        // window opens the database.
        auto c = amb.conectaEmpresa();
        c->execute("INSERT INTO CADCLI (CGC, MEXER, EST) VALUES ('11.111.111/0001-11', '2022', 'ES')");
    }
    Fabricas fab;
    ui::MessageRecorder rec;
    auto w = abre();
    ASSERT_EQ(rec.count(), 1u);
    // The refusal is shown once and is not fatal: the year is still displayed and the generation
    // command still opens its child.
    EXPECT_TRUE(rec.last().text.contains(QStringLiteral("Necessário informar o DB no construtor da classe “TPCASP” do Projeto!")));
    EXPECT_FALSE(data::encerramentoSolicitado());
    EXPECT_EQ(filho<QLabel>(*w, "Exerc")->text(), "2022");
    EXPECT_EQ(filho<QLabel>(*w, "lblExercicioTopo")->text(), "- 2022");
    QTest::mouseClick(filho<QToolButton>(*w, "btnGerar"), Qt::LeftButton);
    EXPECT_EQ(filho<QMdiArea>(*w, "mdi")->subWindowList().size(), 1);
}

// A repeated command replaces the child instead of adding one or bringing the old one back.
TEST(Principal, GerarArquivosTwiceGivesOneFreshChild) {
    AmbienteDM amb;
    Fabricas fab;
    ui::MessageRecorder rec;
    auto w = abre();
    QTest::mouseClick(filho<QToolButton>(*w, "btnGerar"), Qt::LeftButton);
    ASSERT_EQ(filho<QMdiArea>(*w, "mdi")->subWindowList().size(), 1);
    QMdiSubWindow* primeiro = filho<QMdiArea>(*w, "mdi")->subWindowList().first();
    EXPECT_TRUE(primeiro->isMaximized());
    EXPECT_EQ(primeiro->windowTitle(), "Gerar Arquivos");

    QTest::mouseClick(filho<QToolButton>(*w, "btnGerar"), Qt::LeftButton);
    // Two widgets were made but one frame remains: the first widget is destroyed and the frame
    // holds the second.
    EXPECT_EQ(fab.criados, 2);
    ASSERT_EQ(filho<QMdiArea>(*w, "mdi")->subWindowList().size(), 1);
    EXPECT_TRUE(fab.janelas[0].isNull());
    EXPECT_EQ(filho<QMdiArea>(*w, "mdi")->subWindowList().first()->widget(), fab.janelas[1].data());
    EXPECT_TRUE(filho<QMdiArea>(*w, "mdi")->subWindowList().first()->isMaximized());

    // A dialog that frees itself takes its frame with it.
    fab.janelas[1]->deleteLater();
    // No event loop runs in the test, so deferred deletions have to be carried out by hand. The
    // second pass takes up a deletion that the first one may have posted, such as that of the
    // frame.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(filho<QMdiArea>(*w, "mdi")->subWindowList().isEmpty());
    EXPECT_TRUE(rec.empty());
}

TEST(Principal, SairClosesTheChildOrAsksBeforeEnding) {
    AmbienteDM amb;
    Fabricas fab;
    // The recorder answers "No" to whatever is asked until setAnswer changes it.
    ui::MessageRecorder rec(ui::No);
    auto w = abre();

    // With a child: it closes, nothing is asked.
    QTest::mouseClick(filho<QToolButton>(*w, "btnGerar"), Qt::LeftButton);
    // The first "Sair" concerns the child alone; the program is still open afterwards.
    QTest::mouseClick(filho<QToolButton>(*w, "btnfechar"), Qt::LeftButton);
    EXPECT_TRUE(filho<QMdiArea>(*w, "mdi")->subWindowList().isEmpty());
    EXPECT_TRUE(fab.janelas[0].isNull());
    EXPECT_TRUE(rec.empty());
    EXPECT_TRUE(w->isVisible());

    // Without one: asks; No keeps the program, Yes ends it.
    QTest::mouseClick(filho<QToolButton>(*w, "btnfechar"), Qt::LeftButton);
    // Exactly one question for the second "Sair", and the answer "No" leaves the window visible.
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Deseja realmente finalizar o Módulo TCE-ES?");
    EXPECT_EQ(rec.last().caption, "Atenção");
    EXPECT_EQ(rec.last().icon, ui::Icon::Question);
    EXPECT_EQ(rec.last().buttons, ui::Yes | ui::No);
    EXPECT_TRUE(w->isVisible());

    rec.setAnswer(ui::Yes);
    QTest::mouseClick(filho<QToolButton>(*w, "btnfechar"), Qt::LeftButton);
    EXPECT_EQ(rec.count(), 2u);
    EXPECT_FALSE(w->isVisible());
}

// The main window learns of a run through a property of the child, so a plain widget carrying that
// property is enough to play a busy dialog.
TEST(Principal, RunningGenerationRefusesGerarAndAsksBeforeLeaving) {
    AmbienteDM amb;
    Fabricas fab;
    ui::MessageRecorder rec(ui::No);
    auto w = abre();
    QTest::mouseClick(filho<QToolButton>(*w, "btnGerar"), Qt::LeftButton);
    fab.janelas[0]->setProperty(app::kPropriedadeOcupado, true);

    // "Sair" and closing the window ask; "Não" lets the run go on.
    QTest::mouseClick(filho<QToolButton>(*w, "btnGerar"), Qt::LeftButton);
    QTest::mouseClick(filho<QToolButton>(*w, "btnfechar"), Qt::LeftButton);
    w->close();
    EXPECT_EQ(fab.criados, 1);
    EXPECT_FALSE(fab.janelas[0].isNull());
    EXPECT_EQ(rec.count(), 2u);
    EXPECT_TRUE(w->isVisible());
    rec.clear();

    // Once the run ends, the commands work again.
    fab.janelas[0]->setProperty(app::kPropriedadeOcupado, false);
    QTest::mouseClick(filho<QToolButton>(*w, "btnfechar"), Qt::LeftButton);
    EXPECT_TRUE(fab.janelas[0].isNull());
}

// "Sair" during a run says so and offers to cancel it and end, or to go on.
TEST(Principal, SairDuringARunOffersToCancelAndEnd) {
    AmbienteDM amb;
    Fabricas fab;
    app::registraJanelas();
    ui::MessageRecorder rec(ui::No);
    auto w = abre();
    QTest::mouseClick(filho<QToolButton>(*w, "btnGerar"), Qt::LeftButton);
    ASSERT_EQ(filho<QMdiArea>(*w, "mdi")->subWindowList().size(), 1);
    // A QPointer, because the dialog may be destroyed while the program ends; the check near the
    // end of the test allows for that.
    QPointer<cidades::TFrmGeraCidades> dlg =
        qobject_cast<cidades::TFrmGeraCidades*>(filho<QMdiArea>(*w, "mdi")->subWindowList().first()->widget());
    ASSERT_TRUE(dlg);
    std::atomic<bool> iniciada{false};
    GeracaoAteCancelar* gerador = nullptr;
    // Replaces the real generator by one that runs until cancelled. The dialog takes ownership;
    // the raw pointer kept here is for looking at the cancel flag while the run lasts.
    dlg->setFabrica([&](const QString&, const cidades::ContextoGeracao&) {
        auto g = std::make_unique<GeracaoAteCancelar>(&iniciada);
        gerador = g.get();
        return std::unique_ptr<cidades::IDmGeracao>(std::move(g));
    });
    QTemporaryDir saida;
    dlg->ComboTipo->setCurrentIndex(1);
    dlg->ComboTipoChange();
    dlg->ComboMes->setCurrentIndex(2);
    dlg->comboEntidade->setCurrentIndex(0);
    dlg->EdCaminho->setText(saida.path());
    QTest::mouseClick(dlg->BtnOk, Qt::LeftButton);
    ASSERT_TRUE(dlg->emExecucao());
    // The generator sets this flag from inside its run, so the clicks below surely fall in the
    // middle of it. The wait ends as soon as the flag is set; the long limit is for slow machines.
    ASSERT_TRUE(QTest::qWaitFor([&] { return iniciada.load(); }, 600000));
    // From here on, the count covers the questions asked by "Sair".
    rec.clear();

    // "Não": the run goes on, the program stays.
    QTest::mouseClick(filho<QToolButton>(*w, "btnfechar"), Qt::LeftButton);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_TRUE(rec.last().text.startsWith("Uma geração de arquivos está em andamento.")) << rec.last().text.toStdString();
    EXPECT_EQ(rec.last().caption, "Atenção");
    EXPECT_EQ(rec.last().icon, ui::Icon::Question);
    EXPECT_EQ(rec.last().buttons, ui::Yes | ui::No);
    EXPECT_FALSE(gerador->cancelada);
    EXPECT_TRUE(dlg->emExecucao());
    EXPECT_TRUE(w->isVisible());

    // "Sim": the run is cancelled, and once it has stopped the program ends; nothing more is asked.
    rec.setAnswer(ui::Yes);
    QTest::mouseClick(filho<QToolButton>(*w, "btnfechar"), Qt::LeftButton);
    // The cancel flag is already set when the click returns. The window disappears later, once the
    // event loop, which qWaitFor keeps turning, has seen the run stop.
    EXPECT_TRUE(gerador->cancelada);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 600000));
    // Either outcome is accepted: the dialog is gone, or it is still there without a run.
    EXPECT_TRUE(dlg.isNull() || !dlg->emExecucao());
    // One question for each "Sair"; ending after the cancellation asks nothing further.
    EXPECT_EQ(rec.count(), 2u) << rec.texts().join(" | ").toStdString();
}

TEST(Principal, EntidadesOpensAModalWindowEachTime) {
    AmbienteDM amb;
    Fabricas fab;
    ui::MessageRecorder rec;
    int abertas = 0;
    QList<QPointer<QDialog>> janelas;
    // The zero timer fires in the window's own modal loop and closes it; without that, the click
    // would wait there for good.
    app::setCadastroFactory(app::Cadastro::Entidade, [&](QWidget* parent) {
        auto* d = new QDialog(parent);
        ++abertas;
        janelas << d;
        // Stands for the user closing the window.
        QTimer::singleShot(0, d, [d] {
            EXPECT_TRUE(d->isModal());
            d->accept();
        });
        return d;
    });
    auto w = abre();
    // The group has to be open before its button can receive a click.
    QTest::mouseClick(filho<app::Grupo>(*w, "grupoCadastros")->cabecalho(), Qt::LeftButton);
    QTest::mouseClick(filho<QToolButton>(*w, "SBEntidade"), Qt::LeftButton);
    QTest::mouseClick(filho<QToolButton>(*w, "SBEntidade"), Qt::LeftButton);
    EXPECT_EQ(abertas, 2);
    // The windows are deleted by a deferred event, which must be delivered by hand before the
    // pointers can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janelas[0].isNull());
    EXPECT_TRUE(janelas[1].isNull());

    // The hidden commands stay wired.
    int outros = 0;
    // The other three share one factory; outros counts a window for each call below.
    for (auto c : {app::Cadastro::Responsavel, app::Cadastro::Documento, app::Cadastro::Consorcio})
        app::setCadastroFactory(c, [&](QWidget* parent) {
            auto* d = new QDialog(parent);
            ++outros;
            QTimer::singleShot(0, d, &QDialog::reject);
            return d;
        });
    // The buttons of these commands are hidden and cannot be clicked, so their handlers are called
    // directly.
    w->SBResponsavelClick();
    w->SBDocumentoClick();
    w->SBConvenioClick();
    EXPECT_EQ(outros, 3);
}

TEST(Principal, ProgramWindowsAreRegistered) {
    AmbienteDM amb;
    Fabricas fab;
    app::registraJanelas();
    ui::MessageRecorder rec;
    auto w = abre();
    QTest::mouseClick(filho<QToolButton>(*w, "btnGerar"), Qt::LeftButton);
    ASSERT_EQ(filho<QMdiArea>(*w, "mdi")->subWindowList().size(), 1);
    QWidget* dialogo = filho<QMdiArea>(*w, "mdi")->subWindowList().first()->widget();
    // The class is checked by name through the meta-object, which includes the namespace.
    EXPECT_STREQ(dialogo->metaObject()->className(), "cidades::TFrmGeraCidades");
    // A dialog just opened is not busy, so the "Sair" below closes it without a question.
    EXPECT_FALSE(dialogo->property(app::kPropriedadeOcupado).toBool());
    QTest::mouseClick(filho<QToolButton>(*w, "btnfechar"), Qt::LeftButton);
    EXPECT_TRUE(filho<QMdiArea>(*w, "mdi")->subWindowList().isEmpty());
}

// With a company year that is not a number no generation can run: the dialog is not opened and
// the user is told where the year is kept.
TEST(Principal, CompanyYearThatIsNotANumberKeepsTheGenerationDialogClosed) {
    AmbienteDM amb;
    // The year is spoiled before the window is created, so start-up already reads the bad value.
    amb.conectaEmpresa()->execute("UPDATE CADCLI SET MEXER = 'ABCD'");
    Fabricas fab;
    app::registraJanelas();
    ui::MessageRecorder rec;
    auto w = abre();
    // Messages from start-up do not matter here; the count below belongs to the click.
    rec.clear();
    QTest::mouseClick(filho<QToolButton>(*w, "btnGerar"), Qt::LeftButton);
    EXPECT_TRUE(filho<QMdiArea>(*w, "mdi")->subWindowList().isEmpty());
    ASSERT_EQ(rec.count(), 1u) << rec.texts().join(" | ").toStdString();
    // The text names the table and column and quotes the stored value, so the user can find what
    // to correct.
    EXPECT_TRUE(rec.last().text.startsWith(
        "O exercício da empresa gravado na tabela CADCLI, coluna MEXER, não é um ano: \"ABCD\"."))
        << rec.last().text.toStdString();
}

// The run's file failures reach the handler as errors.
TEST(Principal, FilesOfTheRunThatCouldNotBeWrittenAreErrors) {
    AmbienteDM amb;
    Fabricas fab;
    ui::MessageRecorder rec;
    auto w = abre();
    rec.clear();
    // The exceptions are handed straight to the handler, without a run, to check how each of the
    // two types is presented.
    data::AppException(cidades::ErroArquivo("Não foi possível gravar o arquivo \"/saida/Licitacao.xml\": não há espaço "
                                            "livre no disco"));
    data::AppException(cidades::ErroCompactacao("Não foi possível gerar o arquivo compactado \"/saida/ORVIK.zip\""));
    ASSERT_EQ(rec.count(), 2u);
    // Both types must share icon and caption; the user tells them apart by the text.
    for (const ui::MessageRequest& m : rec.requests()) {
        EXPECT_EQ(m.icon, ui::Icon::Error);
        EXPECT_EQ(m.caption, "Erro de Arquivo");
    }
    EXPECT_TRUE(rec.requests()[0].text.startsWith("Não foi possível gravar o arquivo"));
}

// A server that does not answer is treated like a missing company database: one message, the
// window stays and no end is requested.
TEST(Principal, ServerNotListeningAtStartUpGivesOneMessage) {
    AmbienteDM::Opcoes op;
    op.servidor = QStringLiteral("localhost/3099");  // nothing listens there
    AmbienteDM amb(op);
    Fabricas fab;
    ui::MessageRecorder rec;
    auto w = abre();
    ASSERT_EQ(rec.count(), 1u) << rec.texts().join(" | ").toStdString();
    // The beginning alone is compared, which leaves the rest of the message free.
    EXPECT_TRUE(rec.last().text.startsWith(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(data::encerramentoSolicitado());
}
