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
    // Writes the report to a PDF file; returns the number of pages.
    int salvarPdf(const QString& arquivo);
    // Draws every page on a paged device; returns the number of pages.
    int desenhar(QPagedPaintDevice& device);

private:
    db::DataSet& log_;
    QString entidade_;
    QString mes_;
};

}  // namespace cidades
