#pragma once
// A folder held by one generation run while it writes there, so that a run on another
// workstation of the share is refused before it writes anything rather than mixing its files
// with the first run's. The hold is a small file in the folder, made by the run itself, which
// records the machine, the process and a mark of the run, under a lock that goes with the
// process however it ends.
//
// A share may keep another workstation's lock to itself, or keep none: the holder rewrites its
// record every half minute, and a record of another machine counts as abandoned only once
// this workstation has seen it unchanged for two minutes by its own clock (the clocks of the
// holder and of the server are never compared with this one). On this machine a free lock,
// or a process that no longer lives, means the run is gone.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "components/arquivotrava.h"
#include "components/gravacaosegura.h"

namespace Funcoes {

class TravaPasta {
public:
    enum class Resultado {
        Obtida,        // the folder is held now
        Ocupada,       // another run holds it: ocupante()
        Inutilizavel,  // the hold's name holds something else (a folder, a link...): motivo()
        SemGravacao,   // the hold cannot be made in the folder: erro()
        // An abandoned hold of another user that this one may not remove: the folder lets
        // only a file's owner remove it (the sticky bit). dono()
        DeOutroUsuario
    };

    explicit TravaPasta(std::shared_ptr<const Pasta> pasta, Maquina maquina = maquinaLocal());
    // `pasta` may end with a separator; it is opened by adquirir().
    explicit TravaPasta(const QString& pasta, Maquina maquina = maquinaLocal());
    ~TravaPasta();  // released
    TravaPasta(const TravaPasta&) = delete;
    TravaPasta& operator=(const TravaPasta&) = delete;

    Resultado adquirir();
    // The record goes, and only this run's own record: one another run put at the name
    // stays.
    void liberar();
    // The record is rewritten, so that a run that goes on is never taken for an abandoned
    // one; a record removed meanwhile is put back. A held folder's record is also rewritten
    // every half minute from a thread of its own, which looks every second that it still
    // stands and puts it back if not.
    void renovar();
    // False once another file stands at the hold's name (a run that took the folder while
    // this one was stopped, or in the gap after its record was removed): the run has to stop.
    bool segura() const { return !perdida_; }
    // The system's code of the first failure to keep the record (a rewrite, a look at it, or
    // putting it back once removed); 0 while every one went through. Where the share keeps no
    // lock, or keeps it from other workstations, the record is what holds the folder: one left
    // unchanged is taken for abandoned, and the run has to stop.
    int erroRenovacao() const { return erroRenovacao_; }

    const QString& ocupante() const { return ocupante_; }
    // What stands at the hold's name, for Inutilizavel ("é uma pasta").
    const QString& motivo() const { return motivo_; }
    // The system's code of the failure, for SemGravacao.
    int erro() const { return erro_; }
    // The user whose hold it is, for DeOutroUsuario.
    const QString& dono() const { return dono_; }
    // The hold's file, for the user's messages.
    QString caminho() const;
    static QString nomeArquivo() { return QStringLiteral(".ORVIK_geracao.trava"); }

    // The run whose record holds the folder `pasta` (a directory descriptor): its machine's
    // identity and its process, as the record names them; none while no complete record
    // stands at the hold's name.
    struct Titular {
        QString maquina;
        qint64 processo = 0;
    };
    static std::optional<Titular> titular(int pasta);

    // Seams for tests: how often the record is rewritten, and this workstation's clock moved
    // on (a workstation that watched a record for that long; travas::avancarRelogio()).
    static void definirIntervaloRenovacao(std::chrono::milliseconds intervalo);
    static void avancarRelogio(std::chrono::seconds s);

private:
    // `devolvido`: a record put back during the run.
    int criar(int dir, bool devolvido);
    QByteArray registro() const;
    void iniciarRenovador();
    // The record put back when its name is gone; with `reescrever`, rewritten too.
    void conferir(bool reescrever);
    // A rewrite of the record failed with `erro`: the first failure is kept.
    void falhouRenovacao(int erro);

    std::shared_ptr<const Pasta> pasta_;
    QString caminhoPasta_;
    Maquina maquina_;
    QString ocupante_;
    QString motivo_;
    QString dono_;
    int erro_ = 0;
    int fd_ = -1;
    QByteArray marca_;
    quint64 contador_ = 0;
    std::thread renovador_;
    std::mutex mutex_;     // the record and the descriptor
    std::mutex mutexFio_;  // the renewing thread's wait
    std::condition_variable parar_;
    bool parando_ = false;
    std::atomic<bool> perdida_{false};
    std::atomic<int> erroRenovacao_{0};
};

}  // namespace Funcoes
