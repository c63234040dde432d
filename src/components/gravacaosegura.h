#pragma once
// Saving a file by name in a folder: written under a temporary name beside it and put in its
// place only when complete. The name is replaced as a name: a link standing there is replaced
// by the new file (or, for a file every user saves, refused), its target is never opened. The temporary bears the program's mark, the
// machine and the process, and is held under a lock while it is written, so that a save killed
// half way leaves nothing that the next save in that folder cannot tell from one under way,
// and no file of the user is ever taken for one. A file that a new file could not stand for
// (another user's, in a folder of a group) is written in place, its earlier text kept whole
// beside it meanwhile.
#include <QByteArray>
#include <QString>
#include <chrono>
#include <memory>

#include "components/arquivotrava.h"

namespace Funcoes {

// A folder opened once: the files of a run are made, renamed and removed through it, so that
// a folder renamed, removed or replaced meanwhile is never written in its place.
class Pasta {
public:
    // Null, with `erro` set to the system's code, when the folder cannot be opened.
    static std::shared_ptr<const Pasta> abrir(const QString& caminho, int* erro = nullptr);
    ~Pasta();
    Pasta(const Pasta&) = delete;
    Pasta& operator=(const Pasta&) = delete;

    int fd() const { return fd_; }
    // Absolute, without a separator at the end.
    const QString& caminho() const { return caminho_; }
    QString caminhoDe(const QString& nome) const { return caminho_ + QLatin1Char('/') + nome; }
    // False once the path no longer leads to the folder opened: renamed, removed, replaced by
    // another, or a link to it pointed elsewhere.
    bool noLugar() const;

private:
    Pasta(int fd, QString caminho) : fd_(fd), caminho_(std::move(caminho)) {}
    int fd_;
    QString caminho_;
};

// The whole open file, from its start. False, with errno set, when it cannot be read.
bool lerTudo(int fd, QByteArray& conteudo);

// The whole text of a file that others save with Permissoes::DeConfiguracao, never a text half
// written: read under a lock that a save under way holds until it is done (waited for as long
// as GravacaoSegura::espera(), then false with errno EWOULDBLOCK); the earlier text of a save
// stopped half way is read from its copy, and put back in the file where this user may. False,
// with errno set, when it cannot be read (ENOENT: there is no such file).
bool lerArquivoCompartilhado(const QString& caminho, QByteArray& conteudo);

class GravacaoSegura {
public:
    // The permissions the new file takes: those of any new file (the process's umask), or
    // those of the file the name showed: its mode, its group, its owner and its access control
    // list. Where the new file cannot be given them (another user's file in a folder a group
    // shares: only the superuser gives a file away), a file that may be written is written in
    // place instead, so that it stays everyone's it was: its earlier text is first saved whole
    // beside it, under a name of the program (nomeCopia()), and that copy goes once the new
    // text is whole; a save stopped in between is undone from the copy by the next read or
    // save. The file is locked while it changes (another save waits for it as long as
    // espera(), then fails with EWOULDBLOCK), its space is reserved first where the file
    // system can, and what it held is put back when the write fails. A folder that takes no
    // new file takes no copy either: the save is refused, the file as it was.
    // DoArquivoAnterior replaces a link at the name, never writing through it (a report saved
    // over a link to a document). DeConfiguracao is for a file that every user of a folder
    // reads and saves by its name (lerArquivoCompartilhado()): a symbolic link at the name is
    // refused (ELOOP), its target never written nor the link replaced, and a file with other
    // names (hard links) is written in place whoever saves it, so that every name keeps
    // showing it.
    enum class Permissoes { DeArquivoNovo, DoArquivoAnterior, DeConfiguracao };

    // The folder of `destino` is opened by abrir().
    explicit GravacaoSegura(QString destino, Permissoes permissoes = Permissoes::DeArquivoNovo);
    // `nome` in a folder already open; without one, `nome` is the path, as above.
    GravacaoSegura(std::shared_ptr<const Pasta> pasta, const QString& nome,
                   Permissoes permissoes = Permissoes::DeArquivoNovo);
    ~GravacaoSegura();  // an unfinished file is discarded
    GravacaoSegura(const GravacaoSegura&) = delete;
    GravacaoSegura& operator=(const GravacaoSegura&) = delete;

    // Creates the temporary file (and first removes the abandoned temporaries of the program
    // in the folder, whatever file they were for, but never one of the run that holds the
    // folder), or opens the file to be written in place. False, with erro(), when it cannot be
    // created or the name is a folder, a write-protected file or, for DeConfiguracao, a
    // symbolic link.
    bool abrir();
    bool aberto() const { return fd_ >= 0 || emLugar_ >= 0; }
    // Writes every byte or returns false with erro().
    bool gravar(const char* dados, qint64 tamanho);
    bool gravar(const QByteArray& dados) { return gravar(dados.constData(), dados.size()); }
    // The open temporary, for writers that write on their own; -1 when the file is written in
    // place (what is written then reaches it in concluir()).
    int descritor() const { return fd_; }
    // The temporary opened again for reading (the one written, not a file put at its name
    // since); -1 with errno set otherwise.
    int abrirParaLeitura() const;
    // Every byte written so far on disk (in place, nothing is written before concluir()).
    // False, with erro().
    bool sincronizar();
    // What was written so far starts on its way to disk, without waiting for it: the
    // sincronizar() that follows waits only for the rest. A system that cannot start it, or a
    // file written in place, leaves it all to sincronizar() or concluir().
    void adiantarGravacao();
    // Every byte on disk, then the temporary takes the name (or the file written in place
    // takes them). False, with erro(): an earlier file of the name is as it was (one written
    // in place, or put back so by the next read or save when the write could not), and the
    // temporary stays until descartar() (so that the cause can still be seen, a full disk
    // among them).
    bool concluir();
    void descartar();

    const QString& destino() const { return destino_; }
    // The temporary's path; empty when none is open.
    QString temporario() const;
    // The system's text of the last failure ("No space left on device") and its code.
    QString erro() const;
    int codigoErro() const { return errno_; }
    // Records a failure met by a writer of descritor().
    void registrarErro(int codigo) { errno_ = codigo; }

    // ".<name>.orvik-temp.<workstation>.<machine>.<process>.<suffix>": the temporary a process
    // of `maquina` uses for `destino`.
    static QString nomeTemporario(const QString& destino, qint64 processo, const QString& sufixo,
                                  const Maquina& maquina = maquinaLocal());
    // ".<name>.orvik-copia": the earlier text of `destino` while it is written in place.
    static QString nomeCopia(const QString& destino);

    // How long a save or a read waits for another save of the same file to let it go.
    static std::chrono::milliseconds espera();
    // Seam for tests.
    static void definirEspera(std::chrono::milliseconds espera);

private:
    bool abrirEmLugar(int copia, const QByteArray& nomeCopia);
    bool concluirEmLugar();
    bool falhar();  // errno_ from errno; false

    std::shared_ptr<const Pasta> pasta_;
    QString nome_;
    QString destino_;
    Permissoes permissoes_;
    QByteArray nomeTemporario_;  // in pasta_
    int fd_ = -1;
    int emLugar_ = -1;     // the file itself, when it is written in place
    QByteArray conteudo_;  // what it is to hold then
    int copia_ = -1;       // the temporary that becomes its copy then, in pasta_
    QByteArray nomeTemporarioCopia_;
    int errno_ = 0;
};

}  // namespace Funcoes
