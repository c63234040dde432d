#pragma once
// Saving a file by name in a folder: written under a temporary name beside it and put in its
// place only when complete. The name is replaced as a name: a link standing there is replaced
// by the new file, its target is never opened. The temporary is named after the workstation
// and the process, and held under a lock while it is written, so that a save killed half way
// leaves nothing that the next save in that folder cannot tell from one under way.
#include <QByteArray>
#include <QString>

namespace Funcoes {

// The workstation as it appears in the names of temporaries and in the lock of a folder: no
// dots, so that a temporary's name can be read back from its end.
QString nomeEstacao();

class GravacaoSegura {
public:
    // The permissions the new file takes: those of any new file (the process's umask), or, for
    // settings, those of the file the name showed.
    enum class Permissoes { DeArquivoNovo, DoArquivoAnterior };

    explicit GravacaoSegura(QString destino, Permissoes permissoes = Permissoes::DeArquivoNovo);
    ~GravacaoSegura();  // an unfinished file is discarded
    GravacaoSegura(const GravacaoSegura&) = delete;
    GravacaoSegura& operator=(const GravacaoSegura&) = delete;

    // Creates the temporary file (and first removes the abandoned temporaries of the folder,
    // whatever file they were for). False, with erro(), when it cannot be created or the name is a folder or a
    // write-protected file.
    bool abrir();
    bool aberto() const { return fd_ >= 0; }
    // Writes every byte or returns false with erro().
    bool gravar(const char* dados, qint64 tamanho);
    bool gravar(const QByteArray& dados) { return gravar(dados.constData(), dados.size()); }
    // The open temporary, for writers that write on their own.
    int descritor() const { return fd_; }
    // Every byte written so far on disk. False, with erro().
    bool sincronizar();
    // Every byte on disk, then the temporary takes the name. False, with erro(): an earlier
    // file of the name is untouched, and the temporary stays until descartar() (so that the
    // cause can still be seen, a full disk among them).
    bool concluir();
    void descartar();

    const QString& destino() const { return destino_; }
    const QString& temporario() const { return temporario_; }
    // The system's text of the last failure ("No space left on device") and its code.
    QString erro() const;
    int codigoErro() const { return errno_; }
    // Records a failure met by a writer of descritor().
    void registrarErro(int codigo) { errno_ = codigo; }

    // ".<name>.<workstation>.<process>.<suffix>": the temporary a process of this workstation
    // uses for `destino`.
    static QString nomeTemporario(const QString& destino, qint64 processo, const QString& sufixo);

private:
    QString destino_;
    Permissoes permissoes_;
    QString caminhoFinal_;  // absolute, fixed when opened
    QString temporario_;
    int fd_ = -1;
    int errno_ = 0;
};

// Removes from `pasta` the temporaries matching `filtro` (a wildcard such as
// ".ORVIK_*.zip.*") whose save no longer runs. One of this workstation goes at once when no
// save holds its lock; one of another workstation stays while its lock is held or it changed
// within the last hour (a share may keep that workstation's lock to itself).
void removerTemporariosAbandonados(const QString& pasta, const QString& filtro);

}  // namespace Funcoes
