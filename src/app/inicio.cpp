#include "app/inicio.h"

#include <QLocale>
#include <QScreen>
#include <QTimer>

#include "data/appexception.h"
#include "app/fabricas.h"
#include "data/basedados.h"
#include "export/ugeracidades.h"
#include "forms/cadastros.h"

namespace app {

void configuraLocalidade() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

void registraJanelas() {
    setCadastroFactory(Cadastro::Entidade, &forms::criaEntidade);
    setCadastroFactory(Cadastro::Responsavel, &forms::criaResponsavel);
    setCadastroFactory(Cadastro::Documento, &forms::criaDocumento);
    setCadastroFactory(Cadastro::Consorcio, &forms::criaConsorcio);
    setGeraCidadesFactory([](QWidget* parent) -> QWidget* {
        data::TDM* dm = data::DM;
        if (!dm) return nullptr;
        return new cidades::TFrmGeraCidades(dm->Conexao, dm->exercicio(), parent);
    });
}

std::unique_ptr<TfrmPrincipalES> criaPrincipal() {
    // The handler is in place before anything can fail.
    data::verificaAppException();
    return std::make_unique<TfrmPrincipalES>();
}

int executa(QApplication& aplicacao, TfrmPrincipalES& principal) {
    // The screen's area first: without a window manager (kiosk sessions) maximising alone
    // leaves the window at its design size.
    if (QScreen* tela = principal.screen()) principal.setGeometry(tela->availableGeometry());
    principal.showMaximized();
    // Checked from inside the loop: a quit asked for earlier found no loop to end.
    QTimer::singleShot(0, &aplicacao, [&aplicacao] {
        if (data::encerramentoSolicitado()) aplicacao.quit();
    });
    return aplicacao.exec();
}

}  // namespace app
