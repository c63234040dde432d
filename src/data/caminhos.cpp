/*
 * Turns a short location code into a path, using the settings of VORK.INI, which is read again at
 * each call. CaminhoDB first applies the fallbacks between settings and then follows one of two
 * chains of tests: one when a server is configured, the other for databases on this machine. On a
 * server the same place may have two forms, the folder as this machine reaches it and the path as
 * the server sees it, each with its own separator. Some codes also create their folder through
 * garantePasta before the path is returned.
 */
#include "data/caminhos.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

#include "data/configuracao.h"
#include "data/inifile.h"
#include "db/inteiro.h"

namespace data {

namespace {

const QString kSecao = QStringLiteral("VORK");

// Up to and including the first "VORK_8" (any case). Windows paths ignore case, so the name is
// written in capitals there; on a "/" machine another case is another folder, and it stays as found.
QString corteVork8(const QString& v) {
    // A cut path ends without a separator: "D:\sis\vork_8\dados\" becomes "D:\sis\VORK_8" where
    // the separator is "\". Text without the name comes back whole, perhaps with a final
    // separator, so callers test for one before adding it.
    const int p = v.indexOf(QLatin1String("VORK_8"), 0, Qt::CaseInsensitive);
    if (p < 0) return v;
    return instalacao().separadorLocal == QLatin1Char('/') ? v.left(p + 6) : v.left(p) + QStringLiteral("VORK_8");
}

void garantePasta(const QString& pasta, bool todosNiveis) {
    if (!pasta.isEmpty() && QFileInfo(pasta).isDir()) return;
    const bool ok = !pasta.isEmpty() && (todosNiveis ? QDir().mkpath(pasta) : QDir().mkdir(pasta));
    if (!ok) throw std::runtime_error((QStringLiteral("Não é possível criar o diretório: ") + pasta).toStdString());
}

// Holds the settings as read; the fallbacks from one to another are applied in CaminhoDB.
struct Config {
    QString ano, servidor, servidorFotos, servidorTabdef, soServidor, base, baseFotos, dirServidor, baseTabdef,
        dirServidorTabdef, dirServidorFotos;
};

Config leConfig() {
    IniFile ini(caminhoVorkIni());
    Config c;
    c.ano = ini.readString(kSecao, QStringLiteral("Ano"));
    c.servidor = ini.readString(kSecao, QStringLiteral("Servidor"));
    c.servidorFotos = ini.readString(kSecao, QStringLiteral("ServidorFOTOS"));
    c.servidorTabdef = ini.readString(kSecao, QStringLiteral("ServidorTABDEF"));
    // Without the key the server counts as Windows. The later comparison is exact, so only "LINUX"
    // in capitals selects "/".
    c.soServidor = ini.readString(kSecao, QStringLiteral("SO_Servidor"), QStringLiteral("WINDOWS"));
    c.base = ini.readString(kSecao, QStringLiteral("Caminho_Base_Dados"));
    c.baseFotos = ini.readString(kSecao, QStringLiteral("Caminho_Base_Fotos"));
    c.dirServidor = ini.readString(kSecao, QStringLiteral("Diretorio_Servidor"));
    c.baseTabdef = ini.readString(kSecao, QStringLiteral("Caminho_Base_Dados_TABDEF"));
    c.dirServidorTabdef = ini.readString(kSecao, QStringLiteral("Diretorio_Servidor_TABDEF"));
    c.dirServidorFotos = ini.readString(kSecao, QStringLiteral("Diretorio_Servidor_FOTOS"));
    return c;
}

// The dot must come after the last separator of either kind: "C:\fotos\x.fdb" is a file, while
// "C:\dados.fdb\fotos" is not, because its dot belongs to a folder.
bool extensaoFdb(const QString& caminho) {
    const QString t = caminho.trimmed();
    const int barra = qMax(t.lastIndexOf(QLatin1Char('/')), t.lastIndexOf(QLatin1Char('\\')));
    const int ponto = t.lastIndexOf(QLatin1Char('.'));
    return ponto > barra && maiusculasAscii(t.mid(ponto)) == QLatin1String(".FDB");
}

}  // namespace

// Letter case in the code does not matter. Folder settings are joined directly to "ARQ", so they
// must end with their own separator: "D:\dados\" and year 2022 give "D:\dados\ARQ2022\" for code D
// in server mode.
QString CaminhoDB(const QString& codigo) {
    const Config c = leConfig();
    const QString L(instalacao().separadorLocal);

    // The TABDEF and photo folders fall back to the main server folder when their own setting is
    // blank.
    const QString dirTabdef = c.dirServidorTabdef.trimmed().isEmpty() ? c.dirServidor : c.dirServidorTabdef;
    const QString dirFotos = c.dirServidorFotos.trimmed().isEmpty() ? c.dirServidor : c.dirServidorFotos;
    const QString raizLocal = corteVork8(c.base);
    const QString baseTabdef = c.baseTabdef.isEmpty() ? raizLocal : c.baseTabdef;
    const QString servidorTabdef = c.servidorTabdef.isEmpty() ? c.servidor : c.servidorTabdef;
    const QString raizServidor = corteVork8(c.dirServidor);
    const QString raizServidorTabdef = corteVork8(dirTabdef);
    const bool soLinux = c.soServidor == QLatin1String("LINUX");
    // This separator is for paths that the server opens; L is for folders that this machine opens.
    // The two differ when a Windows station works with a Linux server.
    const QString sepServidor = soLinux ? QStringLiteral("/") : QStringLiteral("\\");

    const QString cod = maiusculasAscii(codigo);
    const QString pre2 = cod.left(2);
    const QString pre3 = cod.left(3);
    // The number after a two-letter prefix counts years and defaults to 1: with year 2022, "BA"
    // means 2021 and "BA3" means 2019.
    auto n = [&]() { return cod.size() > 2 ? db::lerInteiro(cod.mid(2)) : 1; };
    // The year becomes a number only when a code shifts it. Codes of the current year use the text
    // as read, so a year that is not a number raises only for shifted codes.
    auto ano = [&](int delta) { return QString::number(anoComoNumero(c.ano) + delta); };
    const QString arq = QStringLiteral("ARQ");

    if (!c.servidor.isEmpty()) {
        const QString S = sepServidor;
        const QString srvBase = c.servidor + QLatin1Char(':') + c.base;
        if (cod == QLatin1String("D")) return c.dirServidor + arq + c.ano + L;
        if (cod == QLatin1String("DF")) return dirFotos + QStringLiteral("FOTOS") + L;
        if (cod == QLatin1String("B")) return srvBase + arq + c.ano + S;
        if (cod == QLatin1String("BF")) {
            const QString p = c.servidorFotos + QLatin1Char(':') + c.baseFotos;
            // The setting may name the database file itself, which is then used as it is, or a
            // folder, to which the subfolder and file name are added.
            return extensaoFdb(c.baseFotos) ? p : p + QStringLiteral("FOTOS") + S + QStringLiteral("VORKFOTOS.FDB");
        }
        // From here prefixes are tested, not whole codes, so any new code starting with DA, DS, BA
        // or BS would be caught by these lines.
        if (pre2 == QLatin1String("DA")) return c.dirServidor + arq + ano(-n()) + L;
        if (pre2 == QLatin1String("DS")) return c.dirServidor + arq + ano(n()) + L;
        if (pre2 == QLatin1String("BA")) return srvBase + arq + ano(-n()) + S;
        if (pre2 == QLatin1String("BS")) return srvBase + arq + ano(n()) + S;
        // In these codes the distance is the digit in the middle, fixed in each line; n() is not
        // used because it would try to read "2A" as a number.
        if (pre3 == QLatin1String("B2A")) return srvBase + arq + ano(-2) + S;
        if (pre3 == QLatin1String("B3A")) return srvBase + arq + ano(-3) + S;
        if (pre3 == QLatin1String("B4A")) return srvBase + arq + ano(-4) + S;
        if (pre3 == QLatin1String("B5A")) return srvBase + arq + ano(-5) + S;
        if (cod == QLatin1String("TD")) {
            const QString p = raizServidorTabdef + (raizServidorTabdef.endsWith(L) ? QString() : L) + QStringLiteral("TABDEF") + L;
            garantePasta(p, true);
            return p;
        }
        if (cod == QLatin1String("TB")) {
            const QString p = servidorTabdef + QLatin1Char(':') + baseTabdef;
            return p + (p.endsWith(S) ? QString() : S) + QStringLiteral("TABDEF") + S;
        }
        // The BK codes name the server-side path without the "host:" part that B carries.
        if (cod == QLatin1String("BK")) return c.base + arq + c.ano + S;
        if (cod == QLatin1String("BKF"))
            return extensaoFdb(c.baseFotos) ? c.baseFotos
                                            : c.baseFotos + QStringLiteral("FOTOS") + S + QStringLiteral("VORKFOTOS.FDB");
        if (cod == QLatin1String("BKA")) return c.base + arq + ano(-1) + S;
        if (cod == QLatin1String("BKT")) return c.base + arq + c.ano + S + QStringLiteral("TEMP") + S;
        if (cod == QLatin1String("BKAD") || cod == QLatin1String("BKAB")) {
            // Both codes create the folder through the path this machine can reach, even when the
            // answer is the server's name for the same place.
            const QString local = c.dirServidor + arq + c.ano + L + QStringLiteral("BCK") + L;
            garantePasta(local, true);
            return cod == QLatin1String("BKAD") ? local : c.base + arq + c.ano + S + QStringLiteral("BCK") + S;
        }
        if (cod == QLatin1String("AP")) return c.dirServidor;
        if (cod == QLatin1String("TPD") || cod == QLatin1String("TPB")) {
            const QString local = c.dirServidor + arq + c.ano + L + QStringLiteral("TEMP") + L;
            // Only the TEMP level is created here, so the folder of the year must already exist or
            // the call raises.
            garantePasta(local, false);
            return cod == QLatin1String("TPD") ? local : c.base + arq + c.ano + S + QStringLiteral("TEMP") + S;
        }
        if (cod == QLatin1String("DE") || cod == QLatin1String("DI")) {
            const QString p = c.dirServidor + arq + c.ano + L +
                              (cod == QLatin1String("DE") ? QStringLiteral("EXPORTA") : QStringLiteral("IMPORTA")) + L;
            garantePasta(p, true);
            return p;
        }
        if (cod == QLatin1String("RTM")) {
            const QString p = c.dirServidor + QStringLiteral("RTM") + L;
            garantePasta(p, false);
            return p;
        }
        if (cod == QLatin1String("EXE")) return raizServidor + (raizServidor.endsWith(L) ? QString() : L);
        // In server mode a code without a branch gives empty text, not an error.
        return {};
    }

    // Local mode: the databases are on this machine, so a "/" machine always uses "/".
    const QString S = (soLinux || L == QLatin1String("/")) ? QStringLiteral("/") : QStringLiteral("\\");
    // In this mode one base path serves both forms, so pairs such as B and D, or BKAD and BKAB,
    // give the same result.
    const QString& b = c.base;
    if (cod == QLatin1String("B") || cod == QLatin1String("D") || cod == QLatin1String("BK")) return b + arq + c.ano + S;
    if (pre2 == QLatin1String("BA") || pre2 == QLatin1String("DA")) return b + arq + ano(-n()) + S;
    if (pre3 == QLatin1String("B2A")) return b + arq + ano(-2) + S;
    if (pre3 == QLatin1String("B3A")) return b + arq + ano(-3) + S;
    if (pre3 == QLatin1String("B4A")) return b + arq + ano(-4) + S;
    if (cod == QLatin1String("AP")) return b;
    // Builds a subfolder of the current year and makes sure that it exists before giving its path.
    auto garantida = [&](const QString& sub, bool todos) {
        const QString p = b + arq + c.ano + S + sub + S;
        garantePasta(p, todos);
        return p;
    };
    if (cod == QLatin1String("BKAD") || cod == QLatin1String("BKAB")) return garantida(QStringLiteral("BCK"), true);
    if (cod == QLatin1String("TPB") || cod == QLatin1String("TPD")) return garantida(QStringLiteral("TEMP"), false);
    if (cod == QLatin1String("DE")) return garantida(QStringLiteral("EXPORTA"), true);
    if (cod == QLatin1String("DI")) return garantida(QStringLiteral("IMPORTA"), true);
    if (cod == QLatin1String("RTM")) {
        const QString p = b + QStringLiteral("RTM") + S;
        garantePasta(p, false);
        return p;
    }
    if (cod == QLatin1String("EXE")) return raizLocal + (raizLocal.endsWith(S) ? QString() : S);
    // TB and TD have no test of their own in this mode and are answered here. The folder is not
    // created, unlike for TD in server mode.
    return raizLocal + (raizLocal.endsWith(S) ? QString() : S) + QStringLiteral("TABDEF") + S;
}

}  // namespace data
