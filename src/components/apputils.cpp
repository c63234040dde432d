/*
 * Answers questions about the process from its current folder, the version macros set at build
 * time and Linux's /proc. Nothing is kept between calls. IsDebugging() reads the status text and
 * tracerAttached() parses it, so the parsing works on any text given.
 */
#include "components/apputils.h"

#include <QDir>
#include <QFile>

QString TAppUtils::GetAppPath() {
    QString path = QDir::toNativeSeparators(QDir::currentPath());
    // The root folder already ends in a separator.
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path;
}

QString TAppUtils::GetAppVersion(TVersion Version) {
    switch (Version) {
    case TVersion::Major: return QString::number(ORVIK_VERSION_MAJOR);
    case TVersion::Minor: return QString::number(ORVIK_VERSION_MINOR);
    case TVersion::Release: return QString::number(ORVIK_VERSION_PATCH);
    case TVersion::Build: return QString::number(ORVIK_VERSION_TWEAK);
    case TVersion::All: break;
    }
    return QStringLiteral("%1.%2.%3.%4")
        .arg(ORVIK_VERSION_MAJOR)
        .arg(ORVIK_VERSION_MINOR)
        .arg(ORVIK_VERSION_PATCH)
        .arg(ORVIK_VERSION_TWEAK);
}

bool TAppUtils::tracerAttached(const QByteArray& procStatus) {
    const QList<QByteArray> lines = procStatus.split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("TracerPid:")) {
            bool ok = false;
            // sizeof counts the closing zero: 11 - 1 = 10, so mid(10) leaves "\t1234", trimmed to
            // 1234.
            const long pid = line.mid(int(sizeof "TracerPid:") - 1).trimmed().toLong(&ok);
            return ok && pid != 0;
        }
    }
    return false;
}

bool TAppUtils::IsDebugging() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    return tracerAttached(status.readAll());
}
