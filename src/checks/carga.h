#pragma once
// The funding-source loaders of the checks object: the upsert routines that write one row each
// through CDSAUX, the engine that runs the state blocks of cargablocos.h over the lists of
// cargadados.h, and the national STN table load.
//
// Every routine returns false (the loader never reads it) and leaves a failure in VErros as
// "Erro :" + the message, a row the database refuses included, and the load goes on.
// A text given as std::nullopt is one the published list has but this system was not given:
// a new row gets it empty, an existing row keeps its own.
#include <QString>
#include <optional>

namespace db {
class DataSet;
}

namespace checks {

class TVerificacoesCadastro;
struct BlocoCarga;
struct LinhaLista;

using TextoLista = std::optional<QString>;

class MotorCarga {
public:
    explicit MotorCarga(TVerificacoesCadastro& v) : v_(v) {}

    // Routines on CDSAUX as the caller opened it (look-up in what it holds).
    bool Verifica_fonIDUSO(const QString& X, const TextoLista& Nome);
    bool Verifica_fonte(const QString& X, const QString& Tp, const TextoLista& Nome);
    bool Verifica_fonCODIGO(const QString& X, const QString& Tp, const TextoLista& Nome, const QString& VINCULADO);
    bool Verifica_fonRO(const QString& X, const TextoLista& Nome);
    bool Verifica_VINCODIGO(const QString& X, const QString& Tp, const TextoLista& Nome);
    bool Verifica_fontestn(const QString& codigo, const TextoLista& nome, const TextoLista& funcao);
    // Opens CDSAUX itself on the group and then on the application code.
    bool Verifica_CA(const QString& AVingrupo, const TextoLista& AVinGrupoNome, const TextoLista& AVinCodigoNome,
                     const QString& AVinCodigo, const TextoLista& ADetalhamento);

    // STN load, then the company state's block; never raises (errors go to VErros and a message).
    void atualizaFontes();
    // The national table; probe and clean-up errors are raised.
    void atualizaFonteStn();
    // One block under its state's handler (text and message; false when it handled a failure);
    // without a handler the block's errors are raised.
    bool rodaBloco(const BlocoCarga& bloco);
    // One block; errors of its steps are raised.
    void executaBloco(const BlocoCarga& bloco);

private:
    template <class F>
    bool guarda(db::DataSet& ds, F&& passo);
    void aplica(db::DataSet& ds);
    bool abreSonda(db::DataSet& ds, const QString& sql, const char* indice);
    void escreveLinha(const QString& tabela, const LinhaLista& linha);
    QString texto(const char* s) const;
    // Rewrites a code column with at least `digitos` digits (with tipoVazio, an empty FONTIPO
    // becomes "1") and applies all rows in one call.
    void reformata(const QString& sql, const char* coluna, int digitos = 3, bool tipoVazio = false);

    TVerificacoesCadastro& v_;
};

}  // namespace checks
