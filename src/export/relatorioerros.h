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
    // Writes the report to a PDF file; returns the number of pages. Throws std::runtime_error
    // with the cause in Portuguese when the file cannot be written.
    int salvarPdf(const QString& arquivo);
    // Folder the save dialog starts in (the run's output folder).
    void setPastaInicial(const QString& pasta) { pastaInicial_ = pasta; }
    const QString& pastaInicial() const { return pastaInicial_; }
    // Draws every page on a paged device; returns the number of pages.
    int desenhar(QPagedPaintDevice& device);
    // Every page laid out for the device, drawn scaled into an image of that size.
    std::vector<QImage> miniaturas(QPaintDevice& device, QSize tamanho);

private:
    db::DataSet& log_;
    QString entidade_;
    QString mes_;
    QString pastaInicial_;
};

}  // namespace cidades
