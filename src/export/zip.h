#pragma once
// Packing of a run's files into one ZIP archive.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ctime>
#include <functional>
#include <memory>
#include <stdexcept>

namespace Funcoes {
class Pasta;
}

namespace cidades {

class ErroCompactacao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Packs the files of ListaArq into the archive FileNomeArq with the packing a run uses, fed the
// same way: one entry per file, in list order, named by the file's bare name, the very archive a
// run makes of the same files. With UsaSenha the entries are also encrypted (AES-256) with the
// installation's archive password (data::senhaCompactacao). True when the archive was written
// and took its name, replacing an earlier one; false when any step failed (a file that cannot
// be read, a folder that cannot be written, no password configured...), with the message for
// the user in `causa` when given; an earlier archive of the name then stays as it was.
bool ZIP(const QStringList& ListaArq, const QString& FileNomeArq, bool UsaSenha = false, QString* causa = nullptr);

// Packing that goes along with a run: each file is handed over as it is written and deflated
// on a thread of its own while the run goes on to the next; the deflated bytes go to disk as
// they come, into a temporary beside the archive (named and cleaned as the archive's own), so
// memory does not grow with the archive, and libzip copies them, as they are, into the
// archive in gravar. The archive is the one libzip makes of the same files at level 9 (one
// entry per file, in order, named by the file's bare name, with its time and permissions,
// without password unless asked), built under a temporary name beside it: it takes its name only in
// porNoLugar, replacing an earlier archive of that name (or a link at its name), and nothing
// of it stays when the packing is cancelled, discarded or fails. An archive without entries
// is a valid one. Failures throw ErroCompactacao naming the archive and the cause.
class Compactador {
public:
    // `arquivo` (its full path, for messages) in the run's folder already open; the folder's
    // abandoned temporaries go first.
    Compactador(std::shared_ptr<const Funcoes::Pasta> pasta, const QString& arquivo);
    ~Compactador();  // not put in place: discarded
    Compactador(const Compactador&) = delete;
    Compactador& operator=(const Compactador&) = delete;

    // The entries, one after the other, from one thread: the bare name, the file's bytes in
    // order, then its end once the file is complete at `caminho` (its modification time and
    // permissions go into the entry). acrescentar waits while the deflating is a few
    // megabytes behind, so memory stays bounded.
    void iniciarEntrada(const QString& nome);
    void acrescentar(QByteArray dados);
    void concluirEntrada(const QString& caminho);
    // The entry's end for a file read elsewhere: its modification time and its mode.
    void concluirEntrada(time_t modificacao, quint32 modo);
    // An empty block with room, from the blocks already deflated, to fill and give back.
    QByteArray blocoLivre();

    // The entries are also encrypted (AES-256) with `senha` when the archive is written; before
    // gravar. The password is kept only until then.
    void protegerComSenha(const QString& senha);

    // Waits for the deflating and writes the complete archive into its temporary, synced to
    // disk. `cancelada` is looked at before and while the archive is written: once it says
    // so, the packing stops, nothing of it stays and the answer is false. Throws
    // ErroCompactacao naming the archive and the cause for any failure met on the way; the
    // temporary is gone then.
    bool gravar(const std::function<bool()>& cancelada = {});
    // The archive written by gravar takes its name, replacing an earlier one. Throws
    // ErroCompactacao as gravar does.
    void porNoLugar();
    // Stops the deflating and removes the temporaries.
    void descartar();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace cidades
