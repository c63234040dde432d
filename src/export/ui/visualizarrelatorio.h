#pragma once
// On-screen preview of the error report.
class QWidget;

namespace cidades {

class RelatorioErros;

// Maximised print preview at 100 % with page thumbnails; print and save as PDF from there.
void visualizarRelatorio(RelatorioErros& relatorio, QWidget* parent);

}  // namespace cidades
