#pragma once
// Installation settings: where the program runs, the settings file "VORK.INI" (section
// "VORK") and the folder it is read from, and the connection parameters it gives.
#include <QChar>
#include <QString>
#include <functional>
#include <stdexcept>

#include "db/connection.h"

namespace data {

// Where and how the program runs. Filled from the running executable by default;
// tests (and tools) put their own in place with setInstalacao.
struct Instalacao {
    QString pastaPrograma;                      // folder of the executable, ending with separadorLocal
    QString nomeExecutavel;                     // file name without extension
    QChar separadorLocal = QLatin1Char('/');    // separator of paths on this machine
    QString dominioInterno;                     // in-house USERDOMAIN that adds a folder level; empty = never
    std::function<QString(const QString&)> ambiente;  // environment lookup; empty = the process environment
};

const Instalacao& instalacao();
void setInstalacao(Instalacao inst);
// The installation of the running executable.
Instalacao instalacaoPadrao();

// A setting of "VORK.INI" the program cannot work with; the text names the file, the key and
// the value, in Portuguese.
class ErroConfiguracao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Value of an environment variable; empty text when it is not set or empty.
QString GetEnvVarValue(const QString& name);

// Installs the application exception handler, unless the executable is "brelun_servidor".
void instalaTratamentoErros();

// Folder (ending with a separator) from which the settings file `fileName` is read: the program
// folder, or the per-user copy when TERMINAL_SERVICES is "S". Also installs the application
// exception handler, unless the executable is "brelun_servidor".
QString camIniUsuario(const QString& fileName, bool forcaCopia = false);

// Full path of the installation's "VORK.INI" (in the folder of camIniUsuario).
QString caminhoVorkIni();

// The year (ANO) of "VORK.INI" as written there, once it is known to be a year: four digits.
// Throws ErroConfiguracao otherwise, and for a file whose encoding is not recognised.
QString anoConfigurado();

// The year setting's text as a number, for the year arithmetic of CaminhoDB. A text that is not
// one raises db::ConversionError naming the file, the key and the value.
int anoComoNumero(const QString& ano);

// Connection parameters of the installation for a database path: the database user
// (setting "Usuario_BD", default "FWKFSPT4") and password (setting "Senha_BD", or the
// environment variable ORVIK_DB_PASSWORD), role "RoleName", dialect 3. Throws
// ErroConfiguracao for a user name longer than the engine takes.
db::ConnectionParams parametrosConexao(const QString& database);

// The password that protects archives packed with one: the environment variable
// ORVIK_ZIP_PASSWORD, or else the key "Senha_ZIP" of "VORK.INI"; empty when neither gives one.
// Never shown, logged or written. Throws ErroConfiguracao, naming the file and the remedy, when
// the settings file is there but cannot be read.
QString senhaCompactacao();

// Where the database user and password of the connections come from (never the password
// itself), so that a refused login can name the setting to check.
struct OrigemCredenciais {
    enum class Senha { Ambiente, Ini, Nenhuma };
    QString arquivoIni;          // the settings file read
    QString usuario;             // the user sent to the engine
    bool usuarioPadrao = false;  // no "Usuario_BD" in the file: the default user
    Senha senha = Senha::Nenhuma;
};
OrigemCredenciais origemCredenciais();

// Upper case of the letters a..z only; accented letters stay as they are.
QString maiusculasAscii(const QString& s);

}  // namespace data
