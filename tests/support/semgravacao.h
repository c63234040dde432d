#pragma once
// A folder where no file can be made, or a file that cannot be written: immutable for the
// superuser (who writes past any permission), without write permission for anyone else.
// Undone when it goes.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

class SemGravacao {
public:
    // A folder is made at `caminho` when nothing is there.
    explicit SemGravacao(const QString& caminho) : caminho_(caminho) {
        if (!QFileInfo::exists(caminho_)) QDir().mkpath(caminho_);
        pasta_ = QFileInfo(caminho_).isDir();
        ok_ = ::geteuid() == 0 ? imutavel(true)
                               : QFile::setPermissions(caminho_, pasta_ ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                                        : QFileDevice::ReadOwner);
        if (!ok_ && motivo_.isEmpty()) motivo_ = QStringLiteral("as permissões não puderam ser mudadas");
    }
    ~SemGravacao() {
        if (::geteuid() == 0)
            imutavel(false);
        else
            QFile::setPermissions(caminho_, pasta_ ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                   : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    SemGravacao(const SemGravacao&) = delete;
    SemGravacao& operator=(const SemGravacao&) = delete;

    bool ok() const { return ok_; }
    // Why the folder or file could not be protected (the file system's refusal).
    const QString& motivo() const { return motivo_; }

private:
    bool imutavel(bool ligar) {
        const int fd = ::open(QFile::encodeName(caminho_).constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return false;
        int atributos = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &atributos) == 0;
        if (ok) {
            atributos = ligar ? atributos | FS_IMMUTABLE_FL : atributos & ~FS_IMMUTABLE_FL;
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &atributos) == 0;
        }
        if (!ok && ligar)
            motivo_ = QStringLiteral("o sistema de arquivos recusou o atributo imutável (%1)")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd);
        return ok;
    }
    QString caminho_;
    QString motivo_;
    bool pasta_ = false;
    bool ok_ = false;
};
