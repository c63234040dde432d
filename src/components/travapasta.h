#pragma once
// A folder held by one generation run while it writes there, so that a run on another
// workstation of the share is refused before it writes anything rather than mixing its files
// with the first run's. The hold is a lock on a small file in the folder, which records the
// workstation; the lock goes with the process, however it ends.
#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "components/gravacaosegura.h"

namespace Funcoes {

class TravaPasta {
public:
    // `pasta` may end with a separator. `estacao` names this workstation in the record.
    explicit TravaPasta(QString pasta, QString estacao = nomeEstacao());
    ~TravaPasta();  // released
    TravaPasta(const TravaPasta&) = delete;
    TravaPasta& operator=(const TravaPasta&) = delete;

    // False when another run holds the folder: ocupante() names its workstation. True when
    // the folder is held now, and also when no lock file can be made there (the writing
    // itself then fails and says why).
    bool adquirir();
    void liberar();
    // The record is touched, so that a run that goes on is not taken for an abandoned one
    // where the share keeps this workstation's lock to itself. A held folder's record is also
    // touched every half minute from a thread of its own, so that a run dead on another
    // workstation frees the folder within minutes.
    void renovar();

    const QString& ocupante() const { return ocupante_; }
    static QString nomeArquivo() { return QStringLiteral(".ORVIK_geracao.trava"); }

private:
    QString caminho_;
    QString estacao_;
    QString ocupante_;
    int fd_ = -1;
    std::thread renovador_;
    std::mutex mutex_;
    std::condition_variable parar_;
    bool parando_ = false;
};

}  // namespace Funcoes
