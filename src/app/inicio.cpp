#include "app/inicio.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "data/appexception.h"
#include "app/fabricas.h"
#include "app/termino.h"
#include "data/basedados.h"
#include "data/configuracao.h"
#include "export/escritorxml.h"
#include "export/ui/ugeracidades.h"
#include "export/zip.h"
#include "forms/cadastros.h"

namespace app {

namespace {

// The toolkit's lines while the application object is made: shown under the Portuguese message
// when no screen can be opened, passed on as they came otherwise.
struct LinhaRetida {
    QtMsgType tipo;
    QByteArray categoria;
    QString texto;
};

std::vector<LinhaRetida>& linhasRetidas() {
    static std::vector<LinhaRetida> linhas;
    return linhas;
}

// The screen the program was to open, as the user set it.
QString telaPedida() {
    if (const QString p = qEnvironmentVariable("QT_QPA_PLATFORM"); !p.isEmpty())
        return QStringLiteral("na plataforma gráfica \"%1\"").arg(p);
    if (const QString d = qEnvironmentVariable("DISPLAY"); !d.isEmpty()) return QStringLiteral("na tela \"%1\"").arg(d);
    return QStringLiteral("na tela \"%1\"").arg(qEnvironmentVariable("WAYLAND_DISPLAY"));
}

void dizSemTela(const QString& texto) {
    std::fprintf(stderr, "orvik: %s\n", texto.toLocal8Bit().constData());
    std::fflush(stderr);
}

void reterLinha(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    if (tipo != QtFatalMsg) {
        linhasRetidas().push_back({tipo, QByteArray(contexto.category), texto});
        return;
    }
    // The toolkit found no screen it can use and would abort: the program ends here instead.
    QStringList detalhe;
    for (const LinhaRetida& l : linhasRetidas()) detalhe << l.texto;
    detalhe << texto;
    dizSemTela(QStringLiteral("não foi possível abrir a janela do programa %1.\n"
                              "Verifique se a sessão gráfica está aberta e se este usuário pode usá-la, e inicie o "
                              "programa novamente.\n\nDetalhe: %2")
                   .arg(telaPedida(), detalhe.join(QLatin1Char('\n'))));
    std::_Exit(data::kStatusEncerramentoPorErro);
}

// No screen is named: no graphical session, and no platform chosen on the command line or in
// the environment (where "offscreen" needs none).
bool semSessaoGrafica(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return false;
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

std::unique_ptr<data::OrvikApplication> criaAplicacao(int& argc, char** argv) {
    if (semSessaoGrafica(argc, argv)) {
        dizSemTela(QStringLiteral("não há uma sessão gráfica para abrir a janela do programa (as variáveis de ambiente "
                                  "DISPLAY e WAYLAND_DISPLAY estão vazias).\n"
                                  "Inicie o programa na área de trabalho de uma sessão gráfica."));
        return nullptr;
    }
    const QtMessageHandler anterior = qInstallMessageHandler(reterLinha);
    auto aplicacao = std::make_unique<data::OrvikApplication>(argc, argv);
    qInstallMessageHandler(anterior);
    for (const LinhaRetida& l : linhasRetidas())
        anterior(l.tipo, QMessageLogContext(nullptr, 0, nullptr, l.categoria.isNull() ? nullptr : l.categoria.constData()),
                 l.texto);
    linhasRetidas().clear();
    return aplicacao;
}

void configuraLocalidade() {
    const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(ptBR);
    // The toolkit's own texts (dialog buttons, print preview, the text fields' menu) in
    // Portuguese; without the translations package they stay as they are.
    if (QCoreApplication::instance() && !carregaTraducoes(ptBR)) {
        std::fprintf(stderr, "orvik: traduções do Qt (qtbase_pt_BR) não encontradas em %s; "
                             "instale o pacote qt6-translations-l10n.\n",
                     qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    }
}

bool carregaTraducoes(const QLocale& localidade, const QString& pasta) {
    static QTranslator* traducao = nullptr;
    auto novo = std::make_unique<QTranslator>();
    const QString onde = pasta.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : pasta;
    if (!novo->load(localidade, QStringLiteral("qtbase"), QStringLiteral("_"), onde)) return false;
    if (traducao) {
        QCoreApplication::removeTranslator(traducao);
        delete traducao;
    }
    traducao = novo.release();
    QCoreApplication::installTranslator(traducao);
    return true;
}

void registraJanelas() {
    setCadastroFactory(Cadastro::Entidade, &forms::criaEntidade);
    setCadastroFactory(Cadastro::Responsavel, &forms::criaResponsavel);
    setCadastroFactory(Cadastro::Documento, &forms::criaDocumento);
    setCadastroFactory(Cadastro::Consorcio, &forms::criaConsorcio);
    setGeraCidadesFactory([](QWidget* parent) -> QWidget* {
        data::TDM* dm = data::DM;
        if (!dm) return nullptr;
        // The dialog and the run read the company's year as a number.
        if (dm->qrCliente.active() && !dm->qrCliente.isEmpty()) data::anoDaEmpresa(dm->exercicio());
        auto* janela = new cidades::TFrmGeraCidades(dm->Conexao, dm->exercicio(), parent);
        janela->setTipoEntidade([dm] { return dm->CadCli ? dm->CadCli->GetEmpresaTipo() : QString(); });
        return janela;
    });
}

std::unique_ptr<TfrmPrincipalES> criaPrincipal() {
    // The handler is in place before anything can fail.
    data::instalaTratamentoErros();
    // A file of the run that could not be written is an error, not a notice.
    data::setReconheceErroArquivo([](const std::exception& e) {
        return dynamic_cast<const cidades::ErroArquivo*>(&e) || dynamic_cast<const cidades::ErroCompactacao*>(&e);
    });
    return std::make_unique<TfrmPrincipalES>();
}

int executa(QApplication& aplicacao, TfrmPrincipalES& principal) {
    // The screen's area first: without a window manager (kiosk sessions) maximising alone
    // leaves the window at its design size.
    if (QScreen* tela = principal.screen()) principal.setGeometry(tela->availableGeometry());
    principal.showMaximized();
    // Checked from inside the loop: a quit asked for earlier found no loop to end.
    QTimer::singleShot(0, &aplicacao, [&aplicacao, &principal] {
        if (data::encerramentoSolicitado())
            aplicacao.exit(data::kStatusEncerramentoPorErro);
        else if (sinalTerminoPendente())
            principal.encerrarPorSinal();
    });
    return aplicacao.exec();
}

}  // namespace app
