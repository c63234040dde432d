#pragma once
// Where the main window gets the windows its commands open. The generation dialog and the
// registration windows live in other libraries; the program puts their factories in place at
// start-up (main.cpp), tests put their own. Without one a plain placeholder window opens.
#include <QWidget>
#include <functional>

namespace app {

// Creates a window with the given parent (the main window).
using FabricaJanela = std::function<QWidget*(QWidget* parent)>;

// "Gerar Arquivos": the window opens as a maximised MDI child. While it reports the dynamic
// property "busy" as true, the main window refuses "Gerar Arquivos", and "Sair" offers to stop
// the run through the window's invokable method "cancelarExecucao" and to end once it stopped.
void setGeraCidadesFactory(FabricaJanela f);
FabricaJanela geraCidadesFactory();
inline constexpr char kPropriedadeOcupado[] = "busy";
inline constexpr char kMetodoCancelar[] = "cancelarExecucao";

// Registration windows, shown modally and freed when closed.
enum class Cadastro { Entidade, Responsavel, Documento, Consorcio };
void setCadastroFactory(Cadastro c, FabricaJanela f);
FabricaJanela cadastroFactory(Cadastro c);

}  // namespace app
