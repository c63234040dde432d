#include "app/inicio.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <memory>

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
