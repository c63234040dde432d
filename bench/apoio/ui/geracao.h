#pragma once
// A run started as the user starts it: the generation dialog on the benchmark's company
// database, its run type, "03 - MARÇO", the first managing unit, the output folder and packing
// chosen in its controls, and the OK button; then the window's event loop runs until the
// dialog says the run is over, whether the run went on inside the click or beside it.
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <vector>

#include "db/connection.h"
#include "export/arquivos.h"
#include "export/execucao.h"

namespace cidades {
class TFrmGeraCidades;
}

namespace bench {

// The longest time the window thread went without serving its events while a run went on:
// the largest gap between two ticks of a 10 ms timer, the start and the end of the run
// counted as ticks.
class VigiaJanela {
public:
    VigiaJanela();
    void iniciar();
    // Milliseconds of the longest gap since iniciar.
    double encerrar();

private:
    QTimer timer_;
    QElapsedTimer relogio_;
    qint64 ultimo_ = 0;
    qint64 maior_ = 0;
};

class Geracao {
public:
    // Opens (or makes) the database of the factor in `pasta` and the dialog on it; the files
    // go to pasta/<saida>. With `banco`, that database (one made from the factor's) instead.
    Geracao(const std::filesystem::path& pasta, int fator, cidades::TipoExecucao tipo, const std::string& saida,
            const std::filesystem::path& banco = {});
    ~Geracao();
    Geracao(const Geracao&) = delete;
    Geracao& operator=(const Geracao&) = delete;

    db::Connection& conexao() { return conn_; }
    const QString& saida() const { return saida_; }
    int fator() const { return fator_; }

    // One run; it must end with its success message alone and, when packing, leave its
    // archive. Returns the window's longest stall during the run, in milliseconds.
    double executar(bool zipar = true);

    // From the next run on, the run writes `extra` (files of the benchmark's own) after the
    // files of its type.
    void acrescentarArquivos(const cidades::OrdemExecucao& extra);

    // The run's files, in run order, and the archive of the last packed run.
    QStringList arquivos() const;
    QString arquivoZip() const;
    qint64 bytesXml() const;

private:
    int fator_;
    cidades::TipoExecucao tipo_;
    cidades::OrdemExecucao ordem_;
    db::Connection conn_;
    QString saida_;
    std::unique_ptr<cidades::TFrmGeraCidades> dlg_;
    VigiaJanela vigia_;
};

}  // namespace bench
