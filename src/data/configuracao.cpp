/*
 * Finds the settings file of the installation and takes from it the year, the database connection
 * and the password of compressed files. The other functions rest on instalacao, which describes
 * the running program, and on caminhoVorkIni, which has camIniUsuario choose between the program
 * folder and a per-user copy. Passwords in environment variables win over those in the file.
 * Failures the user can repair are raised as ErroConfiguracao with a message that names the file.
 */
#include "data/configuracao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "components/falhaarquivo.h"
#include "components/funcoes.h"
#include "data/appexception.h"
#include "data/inifile.h"
#include "db/error.h"
#include "db/inteiro.h"

namespace data {

namespace {

const QString kSecao = QStringLiteral("VORK");
const QString kVorkIni = QStringLiteral("VORK.INI");
const QString kUsuarioBd = QStringLiteral("Usuario_BD");
const QString kSenhaBd = QStringLiteral("Senha_BD");
const QString kUsuarioPadrao = QStringLiteral("FWKFSPT4");
// This is the name of an environment variable, not a password. A value there that is not empty
// replaces the Senha_BD key.
const QString kSenhaAmbiente = QStringLiteral("ORVIK_DB_PASSWORD");
const QString kSenhaZip = QStringLiteral("Senha_ZIP");
const QString kSenhaZipAmbiente = QStringLiteral("ORVIK_ZIP_PASSWORD");
// Firebird 3 takes user names of up to 31 characters.
constexpr int kMaxUsuario = 31;

// The static lives inside the function, so it is created at the first use, whichever source file
// asks first.
std::unique_ptr<Instalacao>& instalacaoAtual() {
    static std::unique_ptr<Instalacao> inst;
    return inst;
}

// Folder level taken from the program folder for the in-house domain: the third element
// from the end when the folder is split at its separator (the final one gives an empty last).
QString nivelDominio(const QString& pastaPrograma, QChar sep) {
    // "C:\A\B C\bin\" splits into "C:", "A", "B_C", "bin" and an empty last part, so the result is
    // "B_C", the parent of the program folder. Without the final separator the count would land
    // one level higher.
    QString p = pastaPrograma;
    p.replace(QLatin1Char(' '), QLatin1Char('_'));
    const QStringList partes = p.trimmed().split(sep);
    if (partes.size() > 2) return partes.at(partes.size() - 3).trimmed();
    return {};
}

// A setting's value as a message shows it: a very long one is cut.
QString valorMostrado(const QString& v) {
    constexpr int kMax = 80;
    // Eighty characters are shown whole; from 81 on the first 80 are followed by "...".
    return v.size() > kMax ? v.left(kMax) + QStringLiteral("...") : v;
}

}  // namespace

// The application object must exist by now, since both the folder and the name come from it. The
// folder is given a final separator because file names are joined straight to it and nivelDominio
// counts on it.
Instalacao instalacaoPadrao() {
    Instalacao in;
    in.separadorLocal = QDir::separator();
    QString pasta = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    if (!pasta.endsWith(in.separadorLocal)) pasta += in.separadorLocal;
    in.pastaPrograma = pasta;
    in.nomeExecutavel = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return in;
}

// The description is built on the first call and kept, so later calls see the same values until
// setInstalacao replaces them.
const Instalacao& instalacao() {
    auto& in = instalacaoAtual();
    if (!in) in = std::make_unique<Instalacao>(instalacaoPadrao());
    return *in;
}

// The earlier object is destroyed, so a reference obtained from instalacao() before this call must
// not be used after it.
void setInstalacao(Instalacao inst) { instalacaoAtual() = std::make_unique<Instalacao>(std::move(inst)); }

// Only a to z change, by subtracting 32 from the code: "a" (97) becomes "A" (65), while "ç" stays.
// The result does not depend on the language of the system, which suits keys, codes and file
// names.
QString maiusculasAscii(const QString& s) {
    QString out = s;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return out;
}

// When the installation supplies its own lookup function, it answers for each name and the real
// environment is not consulted, not even for names it lacks.
QString GetEnvVarValue(const QString& name) {
    const Instalacao& in = instalacao();
    if (in.ambiente) return in.ambiente(name);
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

void instalaTratamentoErros() {
    // The server build reports its errors itself: no message boxes there.
    if (instalacao().nomeExecutavel.toLower().trimmed() != QLatin1String("brelun_servidor")) verificaAppException();
}

// Returns a folder, not a file, and may create the per-user folder and copy fileName into it. The
// per-user path is worked out first but used only when the TERMINAL_SERVICES switch is on.
QString camIniUsuario(const QString& fileName, bool forcaCopia) {
    const Instalacao& in = instalacao();
    instalaTratamentoErros();

    const QString pastaPrograma = in.pastaPrograma;

    // Per-user root: APPDATA when set, else the XDG configuration folder.
    QString raiz = GetEnvVarValue(QStringLiteral("APPDATA"));
    if (raiz.trimmed().isEmpty()) raiz = GetEnvVarValue(QStringLiteral("XDG_CONFIG_HOME"));
    if (raiz.trimmed().isEmpty()) {
        const QString home = GetEnvVarValue(QStringLiteral("HOME"));
        // With the two variables above blank, HOME=/home/u gives /home/u/.config. With HOME blank
        // as well the root stays empty, and so does pasta.
        if (!home.trimmed().isEmpty()) raiz = home + QStringLiteral("/.config");
    }
    QString pasta;
    if (!raiz.trimmed().isEmpty()) {
        // The separator follows the root's own text and not the machine, so the added levels match
        // the path that the variable holds.
        const QString sep = raiz.contains(QLatin1Char('/')) ? QStringLiteral("/") : QStringLiteral("\\");
        pasta = raiz + sep + QStringLiteral("Velmoran") + sep;
        const QString dominio = in.dominioInterno.trimmed();
        // Inside the configured domain one more level is added, named after the parent of the
        // program folder, so that installations in different folders keep separate settings for
        // the same user.
        if (!dominio.isEmpty() &&
            maiusculasAscii(GetEnvVarValue(QStringLiteral("USERDOMAIN")).trimmed()) == maiusculasAscii(dominio)) {
            const QString nivel = nivelDominio(pastaPrograma, in.separadorLocal);
            if (!nivel.isEmpty()) pasta += nivel + sep;
        }
        pasta += QStringLiteral("VORK_8") + sep;
    }

    // The switch is always read from the program folder's own file.
    const IniFile ini(arquivoSemCaixa(pastaPrograma, kVorkIni));
    // Reading the switch through caminhoVorkIni would call this function again without end. Only a
    // capital "S" turns it on; a missing key counts as "N".
    const bool porUsuario = ini.readString(kSecao, QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N")).trimmed() ==
                            QLatin1String("S");
    if (!porUsuario) return pastaPrograma;

    if (!existeSemCaixa(pasta, fileName) || forcaCopia) {
        // No variable gave a root, so there is no place to copy to. This raises, whereas a folder
        // that cannot be created only sends the caller back to the program folder.
        if (pasta.isEmpty()) throw std::runtime_error("Não é possível criar o diretório: ");
        if (!QDir().mkpath(pasta)) return pastaPrograma;
        const QString destino = pasta + fileName;
        if (existeSemCaixa(pasta, fileName) || !QFile::copy(arquivoSemCaixa(pastaPrograma, fileName), destino))
            return pastaPrograma;
        // The copy may hold the database password: its owner alone reads it.
        QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // The answer is checked on disk once more, so the per-user folder is returned only if the file
    // is really there.
    return existeSemCaixa(pasta, fileName) ? pasta : pastaPrograma;
}

namespace {

// What to do about a settings file that is there but cannot be read.
QString remedioLeitura(int erro) {
    // These two codes mean that access was denied, which the administrator can change; other codes
    // point to the file or the disk.
    return erro == EACCES || erro == EPERM
               ? QStringLiteral("Peça a quem administra a instalação que libere a leitura desse arquivo para este usuário")
               : QStringLiteral("Verifique o arquivo e o disco");
}

}  // namespace

// The folder is chosen again at each call, so this can also make the per-user copy. The search in
// the folder ignores case, because the file may be written in other letters on disk.
QString caminhoVorkIni() { return arquivoSemCaixa(camIniUsuario(kVorkIni, false), kVorkIni); }

// The checks go from the outside in: the file can be read, its encoding is known, the key is
// filled, the value is a year. In another order an unreadable file would be reported as one
// without a year.
QString anoConfigurado() {
    const QString arquivo = caminhoVorkIni();
    const QString nomeArquivo = QDir::toNativeSeparators(arquivo);
    const IniFile ini(arquivo);
    // Unread or read as something else, the file would seem to lack every key: the year first of all.
    if (const int erro = ini.erroLeitura(); erro != 0) {
        const QString remedio = remedioLeitura(erro);
        // The values go in with a single arg call, which does not look for markers inside text
        // already inserted, so a path containing "%2" stays intact.
        throw ErroConfiguracao(
            Funcoes::comDetalhe(QStringLiteral("O arquivo de configuração \"%1\" não pode ser lido: %2.\r%3 e abra o "
                                               "programa novamente.")
                                    .arg(nomeArquivo, Funcoes::causaFalhaLeitura(arquivo, erro), remedio),
                                QString::fromStdString(std::generic_category().message(erro)))
                .toStdString());
    }
    if (!ini.codificacaoReconhecida())
        throw ErroConfiguracao(
            QStringLiteral("O arquivo de configuração \"%1\" está gravado numa codificação que o programa não "
                           "reconhece (ele tem bytes nulos, como um arquivo UTF-16 salvo sem a marca de ordem dos "
                           "bytes), e por isso nenhuma das suas chaves pode ser lida.\r"
                           "Abra-o num editor de texto (o Bloco de Notas, por exemplo), salve-o com a codificação "
                           "\"UTF-8\" ou \"ANSI\" (\"Salvar como\", campo \"Codificação\") e abra o programa "
                           "novamente.")
                .arg(nomeArquivo)
                .toStdString());
    const QString ano = ini.readString(kSecao, QStringLiteral("Ano"));
    // The folder of the year's data and the database's name both take the year: four digits.
    if (ano.size() == 4 && Funcoes::soDigitos(ano)) return ano;
    // A missing key and an empty one get the same message; a value such as "22" or "202A" is
    // quoted, so the user can see what to correct.
    const QString motivo =
        ano.isEmpty()
            ? QStringLiteral("O arquivo de configuração \"%1\" não informa o ano (chave ANO).").arg(nomeArquivo)
            : QStringLiteral("O ano (chave ANO) do arquivo de configuração \"%1\" não é válido: \"%2\".")
                  .arg(nomeArquivo, valorMostrado(ano));
    throw ErroConfiguracao((motivo + QStringLiteral("\rInforme nessa chave o exercício com quatro dígitos (por exemplo "
                                                   "ANO=2022) e abra o programa novamente."))
                               .toStdString());
}

// This asks only for an integer, so "22" passes here; the four-digit rule belongs to
// anoConfigurado.
int anoComoNumero(const QString& ano) {
    try {
        return db::lerInteiro(ano);
    } catch (const db::ConversionError&) {
        // The same exception type is raised again with the file, key and value added, so callers
        // that catch ConversionError still do. The path is looked up only on this failure.
        throw db::ConversionError(QStringLiteral("O ano (chave ANO) do arquivo de configuração \"%1\" não é um número: "
                                                 "\"%2\"")
                                      .arg(QDir::toNativeSeparators(caminhoVorkIni()), valorMostrado(ano))
                                      .toStdString());
    }
}

// Only fills in the parameters; no connection is opened here. The database text is passed on
// unchanged.
db::ConnectionParams parametrosConexao(const QString& database) {
    const IniFile ini(caminhoVorkIni());
    db::ConnectionParams p;
    p.database = database.toStdString();
    const QString usuario = ini.readString(kSecao, kUsuarioBd, kUsuarioPadrao);
    // The engine's own refusal is English and names neither the file nor the key.
    if (usuario.size() > kMaxUsuario)
        throw ErroConfiguracao(QStringLiteral("O usuário do banco de dados (chave Usuario_BD do arquivo de configuração "
                                              "\"%1\") tem %2 caracteres; o Firebird aceita no máximo %3: \"%4\".\r"
                                              "Corrija essa chave e abra o programa novamente.")
                                   .arg(QDir::toNativeSeparators(ini.fileName()))
                                   .arg(usuario.size())
                                   .arg(kMaxUsuario)
                                   .arg(valorMostrado(usuario))
                                   .toStdString());
    p.user = usuario.toStdString();
    const QString senhaAmbiente = GetEnvVarValue(kSenhaAmbiente);
    // An empty variable counts as not set, and the Senha_BD key is then used. origemCredenciais
    // repeats this order, so the two must change together.
    p.password = (senhaAmbiente.isEmpty() ? ini.readString(kSecao, kSenhaBd) : senhaAmbiente).toStdString();
    p.role = "RoleName";
    // In dialect 3 of Firebird a DATE holds a day without a time.
    p.dialect = 3;
    p.trimChar = false;
    return p;
}

QString senhaCompactacao() {
    const QString senhaAmbiente = GetEnvVarValue(kSenhaZipAmbiente);
    // The variable is tested before the file is touched, so a settings file that cannot be read
    // does no harm when the password comes from the environment.
    if (!senhaAmbiente.isEmpty()) return senhaAmbiente;
    const QString arquivo = caminhoVorkIni();
    const IniFile ini(arquivo);
    // Unread, the file would seem to hold no password at all.
    if (const int erro = ini.erroLeitura(); erro != 0) {
        const QString remedio = remedioLeitura(erro);
        throw ErroConfiguracao(
            Funcoes::comDetalhe(QStringLiteral("A senha dos arquivos compactados não pode ser lida: o arquivo de "
                                               "configuração \"%1\" não pode ser lido: %2.\r%3 e tente novamente.")
                                    .arg(QDir::toNativeSeparators(arquivo), Funcoes::causaFalhaLeitura(arquivo, erro),
                                         remedio),
                                QString::fromStdString(std::generic_category().message(erro)))
                .toStdString());
    }
    // The file was read, so an empty result here means that the key is missing or empty, not that
    // reading failed.
    return ini.readString(kSecao, kSenhaZip);
}

// Tells where the user and password of parametrosConexao come from. The password itself is never
// placed in the result, only its source.
OrigemCredenciais origemCredenciais() {
    OrigemCredenciais o;
    o.arquivoIni = caminhoVorkIni();
    const IniFile ini(o.arquivoIni);
    // This tells whether the key is absent, not whether its value equals the default: the default
    // name written in the file counts as configured.
    o.usuarioPadrao = !ini.valueExists(kSecao, kUsuarioBd);
    o.usuario = ini.readString(kSecao, kUsuarioBd, kUsuarioPadrao);
    using Senha = OrigemCredenciais::Senha;
    if (!GetEnvVarValue(kSenhaAmbiente).isEmpty())
        o.senha = Senha::Ambiente;
    else
        o.senha = ini.readString(kSecao, kSenhaBd).isEmpty() ? Senha::Nenhuma : Senha::Ini;
    return o;
}

}  // namespace data
