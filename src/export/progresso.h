#pragma once
// What a generation run shows while it writes its files, and the messages, wait window
// and report preview it asks for: implemented by the generation dialog; runs without a
// window use ProgressoNulo and AvisosNulos. A run calls them from its own thread: the
// window layer passes them on to the window's thread.
#include <QString>

namespace cidades {

class RelatorioErros;

// State image of a row of the file list, in the order of the dialog's status images.
enum class EstadoArquivo {
    DadosIncorretos = 0,     // "Dados incorretos"
    ComSucesso = 1,          // "Com Sucesso"
    SendoPreenchido = 2,     // "Sendo Preenchido"
    NenhumaInformacao = 3,   // "Nenhuma Informação": a file written without records
    ComAdvertencia = 4       // "Com Advertência"
};

class IProgressoGeracao {
public:
    virtual ~IProgressoGeracao() = default;

    // File list ("Arquivo", "Linhas", "Data", "Tamanho", "Status").
    virtual void limparArquivos() = 0;
    // Adds a row with the file name and state, scrolled into view; returns its row index.
    virtual int adicionarArquivo(const QString& nome, EstadoArquivo estado) = 0;
    // Fills the four columns of a closed file and sets its final state.
    virtual void concluirArquivo(int linha, const QString& linhas, const QString& data,
                                 const QString& tamanho, const QString& status,
                                 EstadoArquivo estado) = 0;
    // The file of the row was not written (an earlier file of its name stays where it was): the
    // row says so with `status`, and the file is not one of the run's files made.
    virtual void arquivoNaoGravado(int linha, const QString& status) = 0;

    // Bar of the run's files.
    virtual void definirTotalArquivos(int total) = 0;
    virtual void avancarArquivos() = 0;
    // Bar of the current file, in lines written. Rows stream from the database, so the
    // total is not known until the file ends (counting would run every query twice): 0
    // makes a busy bar, and the writer sets the total when it closes the file. The writer
    // reports a few times a second, not at every line.
    virtual void definirTotalParcial(int total) = 0;
    virtual void posicionarParcial(int feitos) = 0;

    // Labels of the current file and record, and of the error counter.
    virtual void setArquivoAtual(const QString& texto) = 0;
    virtual void setRegistroAtual(const QString& texto) = 0;
    virtual void setContaErros(const QString& texto) = 0;
};

// Shows nothing (runs without a window, tests, benchmarks).
class ProgressoNulo : public IProgressoGeracao {
public:
    void limparArquivos() override {}
    int adicionarArquivo(const QString&, EstadoArquivo) override { return linhas_++; }
    void concluirArquivo(int, const QString&, const QString&, const QString&, const QString&,
                         EstadoArquivo) override {}
    void arquivoNaoGravado(int, const QString&) override {}
    void definirTotalArquivos(int) override {}
    void avancarArquivos() override {}
    void definirTotalParcial(int) override {}
    void posicionarParcial(int) override {}
    void setArquivoAtual(const QString&) override {}
    void setRegistroAtual(const QString&) override {}
    void setContaErros(const QString&) override {}

private:
    int linhas_ = 0;
};

// Messages, the wait window and the report preview of a run.
class IAvisosGeracao {
public:
    virtual ~IAvisosGeracao() = default;
    // Information box with an OK button; the run waits until it is closed.
    virtual void informar(const QString& texto) = 0;
    // Warning box with an OK button.
    virtual void avisar(const QString& texto) = 0;
    // Wait window with the caption (a CR marks a line break), shown until fecharAguarde.
    virtual void mostrarAguarde(const QString& legenda) = 0;
    virtual void fecharAguarde() = 0;
    // Previews the error report; printing and saving are offered from the preview.
    virtual void visualizarRelatorio(RelatorioErros& relatorio) = 0;
};

class AvisosNulos : public IAvisosGeracao {
public:
    void informar(const QString&) override {}
    void avisar(const QString&) override {}
    void mostrarAguarde(const QString&) override {}
    void fecharAguarde() override {}
    void visualizarRelatorio(RelatorioErros&) override {}
};

// Shows the wait window for as long as it lives.
class AguardeAberto {
public:
    AguardeAberto(IAvisosGeracao& avisos, const QString& legenda) : avisos_(avisos) { avisos_.mostrarAguarde(legenda); }
    ~AguardeAberto() { avisos_.fecharAguarde(); }
    AguardeAberto(const AguardeAberto&) = delete;
    AguardeAberto& operator=(const AguardeAberto&) = delete;

private:
    IAvisosGeracao& avisos_;
};

}  // namespace cidades
