#pragma once
// The printed error report of a generation run: banded A4 pages over the error log.
#include <QString>

#include "db/dataset.h"

class QWidget;
class QPagedPaintDevice;

namespace cidades {

class RelatorioErros {
public:
    // The log dataset (fields erro, descricao, solucao) is read from its first row; the
    // cursor is left where it was.
    RelatorioErros(db::DataSet& log, QString entidade, QString mes);

    // Maximised print preview at 100 % with page thumbnails; print and save as PDF from there.
    void preview(QWidget* parent);
    // Writes the report to a PDF file; returns the number of pages. Throws std::runtime_error
    // with the cause in Portuguese when the file cannot be written.
    int salvarPdf(const QString& arquivo);
    // "Salvar PDF" of the preview: writes the file and says whether it was saved (and why not).
    bool salvarPdfComAviso(const QString& arquivo, QWidget* janela = nullptr);
    // Folder the save dialog starts in (the run's output folder).
    void setPastaInicial(const QString& pasta) { pastaInicial_ = pasta; }
    const QString& pastaInicial() const { return pastaInicial_; }
    // Draws every page on a paged device; returns the number of pages.
    int desenhar(QPagedPaintDevice& device);

private:
    db::DataSet& log_;
    QString entidade_;
    QString mes_;
    QString pastaInicial_;
};

}  // namespace cidades
