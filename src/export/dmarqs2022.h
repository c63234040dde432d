#pragma once
// Generator of the CidadES files of the fiscal year 2022: the run driver, the error log
// and the file generators of each run type.
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "components/travapasta.h"
#include "db/dataset.h"
#include "export/escritorxml.h"
#include "export/execucao.h"
#include "export/idmgeracao.h"

namespace cidades {

class Compactador;

class TDmArqs_2022 : public IDmGeracao {
public:
    explicit TDmArqs_2022(const ContextoGeracao& contexto);
    ~TDmArqs_2022() override;

    bool Gera_arquivos(const QString& Tipo, const QString& UG, const QString& Caminho, const QString& Mes,
                       bool _zipar) override;
    db::DataSet* GetDataSourceLog() override { return &CdsLog; }
    db::DataSet* GetDataSourceGerando() override { return &CdsGerando; }
    int GetQuantidadeErros() override { return ErrosGeral; }
    // Stops the run from any thread: its running statement too.
    bool Cancelar() override;
    void PrintRelatorioErros(const QString& Entidade, const QString& Mes) override;

    // Appends one entry to the error log; any kind but "A" counts as an error.
    void Log(const QString& Erro, const QString& Descricao, const QString& Tipo, const QString& Arquivo,
             const QString& Problema, const QString& Solucao, int Linha);

    // Period of the run, "DD.MM.YYYY", set for the monthly and contracting runs.
    const QString& sdtIni() const { return SDTINI; }
    const QString& sdtFim() const { return SDTFIM; }
    // The archive's bare name of the last run, when it packs (empty otherwise).
    const QString& nomeZip() const { return nomeZip_; }
    const QString& exercicio() const { return Exerc; }
    EscritorXml& escritor() { return escritor_; }

    // First and last day of the month ("MM" or "M") of the year, written "DD.MM.YYYY";
    // throws db::ConversionError when either is not a number or the month is out of range.
    static void periodo(const QString& mes, const QString& exercicio, QString& ini, QString& fim);
    // The context of the last run that reached its files.
    const ContextoExecucao& contextoExecucao() const { return execucao_; }
    // "ORVIK_" + type + "_" + entity + "_" + month + ".zip".
    static QString nomeArquivoZip(const QString& tipo, const QString& entidade, const QString& mes);

protected:
    // The files of a run type, in run order.
    virtual const OrdemExecucao& arquivosDaExecucao(TipoExecucao tipo) const;

private:
    std::optional<TipoExecucao> prepararExecucao(const QString& Tipo, const QString& UG, const QString& Caminho,
                                                 const QString& Mes, bool _zipar);
    bool segurarPasta(TipoExecucao tipo);
    std::unique_ptr<Compactador> gravarArquivos(TipoExecucao tipo, const QString& Mes);
    bool porNoLugar(Compactador* compactador);
    void conferirPastaSegura(const QString& arquivoCompactado);
    void informarFim(TipoExecucao tipo);
    void criarDataSets();
    void verificarUnidadesGestoras();
    void gerarArquivos(TipoExecucao tipo, const QString& Mes);
    void registrarLimiteExcedido(const QString& arquivo, int limite, int registros, bool contagemCompleta);
    void registrarValorForaDoFormato(const ValorForaDoFormato& f);
    // What the end of a run with errors says; empty when there is nothing to say.
    QString avisoDoFimComErros() const;
    // The end of a cancelled packing run.
    void avisarFimCancelado();
    // What the end of a packing run that made no archive says of an archive of its name in
    // the folder; empty when there is none.
    QString zipAnteriorNaPasta() const;

    ContextoGeracao contexto_;
    ProgressoNulo nulo_;
    AvisosNulos avisosNulos_;
    IProgressoGeracao* progresso_;
    IAvisosGeracao* avisos_;
    ContextoExecucao execucao_;
    EscritorXml escritor_;

    db::DataSet CdsLog{nullptr, "CdsLog"};
    db::DataSet CdsGerando{nullptr, "CdsGerando"};

    QString TipoArq;
    QString Entidade;
    QString PathTXT;
    bool zipar = false;
    QString Exerc;
    QString SDTINI;
    QString SDTFIM;
    int ErrosGeral = 0;
    QString nomeZip_;
    // The folder held while the run writes there.
    std::unique_ptr<Funcoes::TravaPasta> travaPasta_;
    // One line per file that passed the record limit in the run.
    QStringList alemDoLimite_;
};

}  // namespace cidades
