#pragma once
// Installation settings ("VORK.INI", section "VORK"), path resolution of the databases
// and working folders, the database probe and the database error texts.
#include <QChar>
#include <QString>
#include <functional>
#include <stdexcept>

#include "db/connection.h"
#include "db/dataset.h"

namespace data {

class TCadCli;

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

// The year (ANO) of "VORK.INI" as written there, once it is known to be a year the program can
// work with: digits only, at least four, within the range of the year arithmetic of CaminhoDB.
// Throws ErroConfiguracao otherwise.
QString anoConfigurado();

// Database path ("host:path" on a server) or folder for a location code; some codes create
// the folder. Throws std::runtime_error "Não é possível criar o diretório: ..." when that fails,
// db::ConversionError when a year or a code's number is not an integer (for the year, naming
// the file, the key and the value).
QString CaminhoDB(const QString& codigo);

// Connection parameters of the installation for a database path: the database user
// (setting "Usuario_BD", default "FWKFSPT4") and password (setting "Senha_BD", or the
// environment variable ORVIK_DB_PASSWORD), role "RoleName", dialect 3. Throws
// ErroConfiguracao for a user name longer than the engine takes.
db::ConnectionParams parametrosConexao(const QString& database);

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

// True when a connection to `fileName` in the folder of the code (its first "D" read as "B") opens.
bool StatusConexao(const QString& fileName, const QString& codigo);

// The company context that FiltraDB below consults (set by the main data module).
void setCadCliPrincipal(TCadCli* cadCli);
TCadCli* cadCliPrincipal();
// The database-number condition of the main company context; empty when there is none.
QString FiltraDB(const QString& alias, const QString& tpFiltro);

// Shows the messages for the text of a database error met while applying changes.
// True when a message was shown.
bool Tratar_Erro(const QString& texto);

// Shows the message for a change the database refused while applying: a row changed or
// deleted by another user, a row another user still holds (the wait gave up), or else the
// texts of Tratar_Erro. True when a message was shown.
bool trataFalhaGravacao(const db::ApplyError& falha);

// Upper case of the letters a..z only; accented letters stay as they are.
QString maiusculasAscii(const QString& s);

}  // namespace data
