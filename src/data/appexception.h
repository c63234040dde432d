#pragma once
// The application-wide exception handler: turns the errors that reach the event loop into
// Portuguese message boxes and, on a lost connection, reconnects the company database.
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "components/messagebox.h"

namespace data {

// A crash turned into an exception by the platform layer (invalid memory access).
class AccessViolation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TipoErro {
    Banco,          // db::DbError: an error reported by the Firebird engine
    DataSet,        // db::DataSetError: the datasets' own errors
    Conversao,      // db::ConversionError: a date or number text that does not convert
    Memoria,        // AccessViolation
    Configuracao,   // ErroConfiguracao: a setting of VORK.INI the program cannot work with
    Arquivo,        // a file that could not be created, written or read (see setReconheceErroArquivo)
    TipoColuna,     // db::ColunaDeTipoInesperado: a column of the company database in a type the
                    // program does not expect
    DadosAlterados, // db::DatasAlteradasNaGeracao: data another user changed during a run made its
                    // files unsure (the message says which and what to do)
    Interno,        // db::InstrucaoRecusada: a statement of the program refused before it ran (the
                    // message: why, then the statement)
    Outro           // anything else
};

struct EntradaErro {
    TipoErro tipo = TipoErro::Outro;
    QString mensagem;
    std::vector<std::intptr_t> codigos;  // engine codes of a db::DbError
    int erroSistema = 0;                 // and the system's code it gave (db::DbError::erroSistema)
};

struct CaixaErro {
    QString caption;
    ui::Icon icon = ui::Icon::Information;
    QString text;
    bool operator==(const CaixaErro&) const = default;
};

struct RespostaErro {
    std::vector<CaixaErro> caixas;   // boxes to show, in order
    bool reconectar = false;         // reconnect the company database afterwards
    bool registrar = false;          // also write the error to the standard error output
};

// What the handler does for an error; no side effects (a refused login reads the settings to
// name the source of the user and password).
RespostaErro classificaErro(const EntradaErro& entrada);
// The kind and message of an exception.
EntradaErro entradaDe(const std::exception& e);
// True when the engine could not open a database because its file is not there.
bool bancoAusente(const EntradaErro& e);

// Text for an engine error code of the InterBase-family client class; nullopt for a code
// without text. `contato` is the installation's support contact (may be empty).
std::optional<QString> textoErroIB(std::intptr_t codigo, const QString& mensagem, const QString& contato = {});

// A row that another user's open transaction holds (the save waited and gave up).
QString textoRegistroEmUso();
// A row that another user changed or deleted since it was read.
QString textoConflitoAtualizacao();

// Shows the message for an exception that escaped an event handler (and may reconnect).
void AppException(const std::exception& e);
// The same for an exception of unknown type.
void AppException();

// Installs AppException as the program-wide handler; repeated calls change nothing.
void verificaAppException();
bool appExceptionInstalado();

// The program-wide handler of exceptions that escape event handlers; empty = none.
using ManipuladorExcecao = std::function<void(std::exception_ptr)>;
void setManipuladorExcecao(ManipuladorExcecao h);
// Hands an exception to the program-wide handler (AppException once installed); without one
// the error is written to the standard error output. Never throws.
void trataExcecao(std::exception_ptr e);
// Runs fn; an exception that leaves it goes to trataExcecao. False when one did.
bool executaProtegido(const std::function<void()>& fn);

// Tells the exceptions of the layers above that report a file that could not be created,
// written or read (the XML writer's, the packing's); the program sets it at start-up. Those
// are shown as errors. Empty = none.
void setReconheceErroArquivo(std::function<bool(const std::exception&)> reconhece);

// Reconnection of the company database after a lost connection (set by the main data module).
void setReconexao(std::function<void()> reconecta);

}  // namespace data
