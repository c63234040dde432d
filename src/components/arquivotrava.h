#pragma once
// What the program's lock files have in common (the hold of an output folder, the temporaries
// of a save): which machine made them, whether their process still lives, whether someone
// holds their lock, and whether a name still shows the file that was opened. Shares differ in
// how they treat locks; the behaviour can be set, so that tests can stand for each kind.
#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <chrono>
#include <functional>

namespace Funcoes {

// The machine a lock file comes from: its host name, shown to the user, and an identity of its
// own, since two machines installed alike may bear the same host name.
struct Maquina {
    QString estacao;  // the host name, letters, digits, '-' and '_' only
    QString id;       // 12 hexadecimal digits
    bool operator==(const Maquina&) const = default;
};

const Maquina& maquinaLocal();
// The workstation as it appears in the names of temporaries and in the lock of a folder: no
// dots, so that a temporary's name can be read back from its end.
QString nomeEstacao();

namespace travas {

// How the file system of a folder treats locks: passed between workstations, kept to each
// workstation (another workstation's lock is not seen), or not kept at all.
enum class Compartilhamento { Normal, SoDaEstacao, SemTravas };

// Seams for tests, standing for another machine or another kind of share.
void definirMaquinaLocal(const Maquina& maquina);
void definirCompartilhamento(Compartilhamento c);
Compartilhamento compartilhamento();

// Seam for tests: the moments between two system calls where another process may act, so
// that a test can act there at that very moment. `nome` is the file's name in its folder.
enum class Etapa {
    AntesDeRemoverTemporario,  // the clean-up has judged a temporary abandoned
    AntesDeRetirarRegistro,    // a hold's record is about to be moved aside, to be removed
    RegistroDevolvido,         // a record moved aside, another run's, is back at its name
    ReescritaNoLugar           // a file written in place holds its new bytes, not yet cut to their length
};
void definirGancho(std::function<void(Etapa, const QByteArray& nome)> gancho);
void etapa(Etapa e, const QByteArray& nome);

// Whether another open file holds a lock on the file, as far as this machine can see.
enum class Estado { Livre, Presa, Desconhecido };
Estado testar(int fd);
// A write lock held by this open file (not by the process: another open of the same process
// is refused too), gone with the process however it ends. False where the file system keeps
// no lock; `espera` waits for another holder to let go.
bool travar(int fd, bool espera);
// A read lock taken by this open file without waiting, held until it is closed: Livre once
// taken, Presa when another open file holds a lock, Desconhecido where none can be had. While
// it is held, the write lock of travar() cannot be taken.
Estado travarParaLer(int fd);
// The write lock of travar() (`escrita`) or the read lock of travarParaLer(), held by this open
// file until it is closed, waiting at most `limite` for other holders: Livre once taken, Presa
// when they still hold it, Desconhecido where the file system keeps no lock.
Estado travarAte(int fd, bool escrita, std::chrono::milliseconds limite);

// How long a file of another machine has stood unchanged, by this workstation's own clock:
// the clocks of the machine that wrote it and of the server are never compared with this one
// (a workstation an hour ahead would take every live file for an hour old). `chave` names the
// file (its path); `visto` is what shows a change (its content, or its identity, size and
// dates). True once `visto` has been seen unchanged for `limite`; a first look, or a change,
// starts the watch again.
bool semMudancaHa(const QString& chave, const QByteArray& visto, std::chrono::seconds limite);
// The watch of a file that is gone.
void esquecer(const QString& chave);
// Seam for tests: this workstation's clock moved on (a workstation that watched that long).
void avancarRelogio(std::chrono::seconds s);

// A process of this machine: false for a number that names no process (0, negative, none).
bool processoVivo(qint64 pid);
// The process number of a record, or 0 when the text is no valid one.
qint64 lerProcesso(const QString& texto);
// `nome` in the folder `pasta` (a directory descriptor) is still the open file `fd`.
bool mesmoArquivo(int fd, int pasta, const QByteArray& nome);
// Two open files are one file.
bool mesmoArquivo(int fd, int outro);
// The names of the folder `pasta` (a directory descriptor) that `formato` matches, as the
// system keeps them, each with what the expression captured: the files the program made
// there, and whose they are.
struct NomeDaPasta {
    QByteArray nome;
    QRegularExpressionMatch partes;
};
QList<NomeDaPasta> nomesDaPasta(int pasta, const QRegularExpression& formato);

}  // namespace travas
}  // namespace Funcoes
