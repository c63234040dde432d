#include "components/falhaarquivo.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Funcoes {

namespace {

bool gravavel(const QString& caminho) { return ::access(QFile::encodeName(caminho).constData(), W_OK) == 0; }

bool discoCheio(const QString& pasta) {
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(pasta).constData(), &s) != 0) return false;
    return s.f_bavail == 0;
}

}  // namespace

QString causaFalhaGravacao(const QString& caminho, const QString& detalhe, int codigo) {
    const QFileInfo arquivo(caminho);
    const QString pasta = QDir::toNativeSeparators(arquivo.absolutePath());
    const QFileInfo infoPasta(arquivo.absolutePath());
    QString causa;
    if (arquivo.isDir())
        causa = QStringLiteral("já existe uma pasta com esse nome; escolha outro nome ou remova a pasta");
    else if (!infoPasta.exists())
        causa = QStringLiteral("a pasta \"%1\" não existe; crie-a ou escolha outra pasta").arg(pasta);
    else if (!infoPasta.isDir())
        causa = QStringLiteral("\"%1\" não é uma pasta").arg(pasta);
    else if (!gravavel(arquivo.absolutePath()))
        causa = QStringLiteral("sem permissão para gravar na pasta \"%1\"; escolha outra pasta").arg(pasta);
    else if (arquivo.exists() && !gravavel(caminho))
        causa = QStringLiteral("o arquivo está protegido contra gravação ou aberto em outro programa");
    else if (codigo == ENOSPC || discoCheio(arquivo.absolutePath()))
        causa = QStringLiteral("não há espaço livre no disco");
    else
        causa = QStringLiteral("falha de gravação no disco");
    const QString d = detalhe.trimmed();
    if (!d.isEmpty() && d.compare(QLatin1String("Unknown error"), Qt::CaseInsensitive) != 0)
        causa += QStringLiteral(" (") + d + QLatin1Char(')');
    return causa;
}

}  // namespace Funcoes
