/*
 * Holds one replaceable factory for the generation window and one for each registration window,
 * and hands out a substitute that builds an empty titled window where none was set. The getters
 * return copies, so a later set does not change a factory already taken.
 */
#include "app/fabricas.h"

#include <QDialog>
#include <array>

namespace app {

namespace {

FabricaJanela& geraCidades() {
    static FabricaJanela f;
    return f;
}

// Indexed by the value of Cadastro, 0 to 3: a new value needs a larger array and a title in
// tituloCadastro.
std::array<FabricaJanela, 4>& cadastros() {
    static std::array<FabricaJanela, 4> f;
    return f;
}

QString tituloCadastro(Cadastro c) {
    switch (c) {
    case Cadastro::Entidade: return QStringLiteral("Entidades");
    case Cadastro::Responsavel: return QStringLiteral("Responsáveis");
    case Cadastro::Documento: return QStringLiteral("Documentos");
    case Cadastro::Consorcio: return QStringLiteral("Consórcios");
    }
    return {};
}

}  // namespace

void setGeraCidadesFactory(FabricaJanela f) { geraCidades() = std::move(f); }

FabricaJanela geraCidadesFactory() {
    if (geraCidades()) return geraCidades();
    return [](QWidget* parent) {
        auto* w = new QWidget(parent);
        w->setWindowTitle(QStringLiteral("Gerar Arquivos"));
        return w;
    };
}

void setCadastroFactory(Cadastro c, FabricaJanela f) { cadastros()[static_cast<int>(c)] = std::move(f); }

FabricaJanela cadastroFactory(Cadastro c) {
    if (const auto& f = cadastros()[static_cast<int>(c)]) return f;
    return [c](QWidget* parent) -> QWidget* {
        auto* d = new QDialog(parent);
        d->setWindowTitle(tituloCadastro(c));
        return d;
    };
}

}  // namespace app
