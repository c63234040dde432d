#pragma once
// The generator of a fiscal year, as the generation dialog uses it.
#include <QString>
#include <functional>
#include <memory>

#include "db/connection.h"
#include "db/dataset.h"
#include "export/progresso.h"

namespace cidades {

class IDmGeracao {
public:
    virtual ~IDmGeracao() = default;
    // Runs one generation: Tipo "MENSAIS", "CONTRATAÇÃO", "ORÇAMENTO" or "BALANÇO"; UG the entity
    // text (names the archive); Caminho the output folder ending with a separator; Mes the month
    // list's text ("03 - MARÇO") or empty; _zipar packs the files. The result carries nothing.
    virtual bool Gera_arquivos(const QString& Tipo, const QString& UG, const QString& Caminho, const QString& Mes,
                               bool _zipar) = 0;
    // The error log (erro, descricao, tipo, Arquivo, linha, problema, solucao).
    virtual db::DataSet* GetDataSourceLog() = 0;
    // The file dataset (Icon, Nome, Linhas, Data, Tamanho, Status); receives no rows.
    virtual db::DataSet* GetDataSourceGerando() = 0;
    virtual int GetQuantidadeErros() = 0;
    // From any thread: the run stops at its next row, a statement it is running at once.
    // False when there is nothing to cancel: the run has put its result in place. A packing run
    // cancelled says so at its end, with what became of the archive.
    virtual bool Cancelar() = 0;
    // Previews the error report of the last run.
    virtual void PrintRelatorioErros(const QString& Entidade, const QString& Mes) = 0;
};

// Where a run meets the program: the connection the run uses (the dialog gives each run an
// attachment of its own), the progress sink and the messages (the dialog, through the window
// layer), and the reader of the company's entity type (asked once per run; none reads an
// empty type).
struct ContextoGeracao {
    db::Connection* conexao = nullptr;
    IProgressoGeracao* progresso = nullptr;
    IAvisosGeracao* avisos = nullptr;
    std::function<QString()> tipoEntidade = nullptr;
};

class TDmGeracaoFactory {
public:
    // The generator of that fiscal year ("2022"), or nullptr when the year has none.
    static std::unique_ptr<IDmGeracao> GetInstanciaDmGeracao(const QString& exercicio, const ContextoGeracao& contexto);
};

}  // namespace cidades
