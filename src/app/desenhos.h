#pragma once
// The main window's pictures, drawn here.
#include <QIcon>
#include <QPixmap>

namespace app::desenhos {

QIcon sair(int lado = 32);
QIcon gerarArquivos(int lado = 32);
QIcon entidades(int lado = 32);
QIcon responsaveis(int lado = 32);
QIcon documentos(int lado = 32);
QIcon consorcios(int lado = 32);
// The banner behind the fiscal year.
QPixmap banner(int largura, int altura);
// The maker's mark of the footer panel.
QPixmap logoFabricante(int lado = 40);

}  // namespace app::desenhos
