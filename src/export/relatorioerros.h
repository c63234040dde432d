#pragma once
// The printed error report of a generation run: banded A4 pages over the error log.
#include <QImage>
#include <QPageLayout>
#include <QSize>
#include <QString>
#include <vector>

#include "db/dataset.h"

class QPagedPaintDevice;
class QPaintDevice;

namespace cidades {

class RelatorioErros {
public:
    // The log dataset (fields erro, descricao, solucao) is read from its first row; the
    // cursor is left where it was.
    RelatorioErros(db::DataSet& log, QString entidade, QString mes);

    // A4 portrait, margins of 6.35 mm.
    static QPageLayout leiaute();
    // Writes the report to a PDF file; returns the number of pages.
    int salvarPdf(const QString& arquivo);
    // Draws every page on a paged device; returns the number of pages.
    int desenhar(QPagedPaintDevice& device);
    // Every page laid out for the device, drawn scaled into an image of that size.
    std::vector<QImage> miniaturas(QPaintDevice& device, QSize tamanho);

private:
    db::DataSet& log_;
    QString entidade_;
    QString mes_;
};

}  // namespace cidades
