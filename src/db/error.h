#pragma once
// Errors of the data layer.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace db {

// An error reported by the Firebird engine: its codes, SQL code and message lines
// exactly as the engine formats them ("Dynamic SQL Error\n-SQL error code = -204\n...").
class DbError : public std::runtime_error {
public:
    DbError(std::string message, std::vector<std::intptr_t> codes, int sqlCode, int erroSistema = 0)
        : std::runtime_error(message), codes_(std::move(codes)), sqlCode_(sqlCode), erroSistema_(erroSistema) {}
    // The engine's error codes (isc_... numbers, 3355xxxxx) in order.
    const std::vector<std::intptr_t>& codes() const { return codes_; }
    std::intptr_t code() const { return codes_.empty() ? 0 : codes_.front(); }
    bool hasCode(std::intptr_t c) const;
    int sqlCode() const { return sqlCode_; }
    // The operating system's code (errno) that the engine reported with a failure on a file, as
    // a Unix machine running the engine numbers it; 0 when it reported none.
    int erroSistema() const { return erroSistema_; }

private:
    std::vector<std::intptr_t> codes_;
    int sqlCode_;
    int erroSistema_;
};

// Engine codes the program reacts to.
namespace codigo {
constexpr std::intptr_t deadlock = 335544336;
constexpr std::intptr_t conflitoAtualizacao = 335544451;  // update conflicts with concurrent update
constexpr std::intptr_t login = 335544472;                // user name and password not defined
constexpr std::intptr_t esperaEsgotada = 335544510;       // lock time-out on wait transaction
constexpr std::intptr_t desligamento = 335544528;         // database shutdown
constexpr std::intptr_t conexaoPerdida = 335544648;       // connection lost to pipe server
constexpr std::intptr_t redeIndisponivel = 335544721;     // unable to complete network request
constexpr std::intptr_t leituraRede = 335544726;          // error reading data from the connection
constexpr std::intptr_t escritaRede = 335544727;          // error writing data to the connection
constexpr std::intptr_t bancoForaDoAr = 335544741;        // connection lost to database
constexpr std::intptr_t conexaoDesligada = 335544856;     // connection shutdown
}  // namespace codigo

// The link to the server is gone (or the server refuses it while shutting down): the
// connection must be made again.
inline bool conexaoPerdida(const std::vector<std::intptr_t>& codes) {
    for (std::intptr_t c : codes)
        if (c == codigo::leituraRede || c == codigo::escritaRede || c == codigo::redeIndisponivel ||
            c == codigo::bancoForaDoAr || c == codigo::conexaoPerdida || c == codigo::conexaoDesligada ||
            c == codigo::desligamento)
            return true;
    return false;
}

// Put after an error's text by a run of the court's files, before the name of the file being
// written; the message shown to the user is read back from it.
inline constexpr char kArquivoEmGeracao[] = "\nArquivo em geração: ";

// An error of the datasets themselves (not of the engine), with English texts
// ("qrCliente: Field 'PCASP' not found", "Field 'NOME' must have a value", ...).
class DataSetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A statement names a column whose type the program does not expect where it needs a date (a day
// number kept as DOUBLE PRECISION): the company database's fault of form, not the user's data.
class ColunaDeTipoInesperado : public std::runtime_error {
public:
    // `depois`: what a caller puts after the text (the file being written).
    ColunaDeTipoInesperado(std::string coluna, std::string tipo, const std::string& depois = {})
        : std::runtime_error("a coluna " + coluna + " tem o tipo " + tipo + ", onde o programa espera uma data" + depois),
          coluna_(std::move(coluna)), tipo_(std::move(tipo)) {}
    const std::string& coluna() const { return coluna_; }
    const std::string& tipo() const { return tipo_; }

private:
    std::string coluna_, tipo_;
};

// A statement the program refuses before the engine runs it, because it would give wrong rows
// (a whole day put where no value stands for it): a fault of the program's own text, not of the
// user's data. `motivo` says what, in Portuguese, naming the parameter; `instrucao` is the
// statement, for the support.
class InstrucaoRecusada : public std::runtime_error {
public:
    InstrucaoRecusada(std::string motivo, std::string instrucao)
        : std::runtime_error("Instrução recusada: " + motivo + ": " + instrucao), motivo_(std::move(motivo)),
          instrucao_(std::move(instrucao)) {}
    const std::string& motivo() const { return motivo_; }
    const std::string& instrucao() const { return instrucao_; }

private:
    std::string motivo_;
    std::string instrucao_;
};

// A value that cannot be converted to the type asked for ("'abc' is not a valid integer value").
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace db
