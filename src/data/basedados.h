#pragma once
// The main data module: the company and PCASP connections, the company row, the shared
// datasets of the registration windows, the company context and the PCASP rules service.
#include <QString>
#include <functional>
#include <memory>

#include "data/cadcli.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/transacao.h"

class QObject;

namespace pcasp {
class IPCASP;
}
namespace checks {
class TVerificacoesCadastro;
}

namespace data {

class TDM {
public:
    // Connects and builds the company context and the rules service (DataModuleCreate).
    // A failure on the way is handed to the application handler (trataExcecao) and the
    // remaining steps are skipped; the object is still usable.
    TDM();
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // Company database of the year and the PCASP reference database.
    db::Connection Conexao;
    db::Connection ConexaoPCASP;

    std::unique_ptr<TCadCli> CadCli;
    std::shared_ptr<pcasp::IPCASP> PCASP_OBJ;

    // Company table CADCLI ("select * from cadcli"); opened by abreCliente.
    db::DataSet qrCliente;
    db::DataSet CdsPCasp;        // on ConexaoPCASP, text set per call
    db::DataSet CdsAux;          // general-purpose lookups
    db::DataSet cdsEntidade;
    db::DataSet cdsResponsavel;  // :EMPRESA
    db::DataSet cdsDocumento;    // :EMPRESA
    db::DataSet cdsConsorcio;
    db::DataSet cdsOrgao;        // members of a consortium, index CONSORCIO
    db::DataSet cdsFornecedor;
    db::DataSet CdsConfig_VORK;
    db::DataSet cdsXML_DB;       // :NOME
    db::DataSet cdsLogo;
    db::DataSet qrLogo;

    // Before-connect handlers of the two connections.
    void ConexaoBeforeConnect(db::Connection& c);
    void ConexaoPCASPBeforeConnect(db::Connection& c);

    // Opens qrCliente when it is closed; every column the company row must hold is checked.
    void abreCliente();
    // Fiscal year (MEXER) and state (EST) of the first company row; empty when not open.
    QString exercicio() const;
    QString estado() const;

    // Creates the rules service for the company's state and year (the last start-up step).
    void criaPCASP();

    // True when the server of the company database could not be reached at start-up (the
    // user has been told once; nothing further tries it before the user acts).
    bool semServidor() const { return semServidor_; }

    // True when the PCASP database was missing or could not be opened at start-up, or a setting
    // could not be used (VORK.INI, the company's year), and the program must end.
    bool encerramentoPedido() const { return encerrar_; }
    // False when the creation failed (its error has been shown already).
    bool criadoSemErro() const { return criado_; }
    // True when the company database is open with its company row.
    bool aberto() const { return Conexao.connected() && qrCliente.active(); }
    // As aberto(). When the start-up did not get that far (the database held by another copy, not
    // found, its server out of reach) its steps run again, and what still fails is said again;
    // false then, and when the program must end.
    bool garanteAbertura();

    // The registration windows' explicit transaction on Conexao (TD) and the error count
    // of their last apply (Erros).
    void IniciaTransacao();        // starts one unless one is active
    void ConfirmaTransacao();      // commits when one is active
    void DesfazTransacao();        // rolls back when one is active
    bool TransacaoAtiva() const;
    // Applies the dataset's changes (no error limit) and keeps the refusals in Erros; 0 when
    // there is nothing to apply.
    int AplicaAlteracoes(db::DataSet& cds);
    int Erros = 0;

    // Further services.
    void CaptionForm(QObject* form) const;  // a window
    // VALOR (trimmed) of a CONFIG_VORK row; empty when there is none. Both texts go as parameters.
    QString RETORNA_PARAMETRO(const QString& MODULO, const QString& PARAMETRO);
    QString getFiltroElementosFolha() const;
    QString getVORK_Empresa() const;
    QString getVORK_Login() const;
    QString getVORK_Usuario() const;
    QString getVORK_Codigo() const;
    // Refused changes (datasets' onApplyError): the database message is shown. The three
    // dictionary handlers leave the change for a later apply; cdsLogo's, attached to it,
    // cancels a deletion and keeps an insertion or a modification to be corrected.
    db::ApplyAction CdsDCLReconcileError(db::DataSet& cds, db::ApplyError& erro) const;
    db::ApplyAction CdsDicReconcileError(db::DataSet& cds, db::ApplyError& erro) const;
    db::ApplyAction CdsDicDetalheReconcileError(db::DataSet& cds, db::ApplyError& erro) const;
    db::ApplyAction cdsLogoReconcileError(db::DataSet& cds, db::ApplyError& erro) const;
    // Update rules of the GO dictionary details, for a dataset over it: DESCRICAO is never
    // written (call after each open) and changes go to "TCMGO_DIC_DETALHE".
    static void DspDicDetalheBeforeUpdateRecord(db::DataSet& cds);
    static void DspDicDetalheGetTableName(db::DataSet& cds);

    // The checks object, created on first use over this module's two databases (database
    // number -1) and kept. Raises what its creation raises, and a clear error when the rules
    // service is missing; the next call then tries again.
    checks::TVerificacoesCadastro& getVerCadastros();
    checks::TVerificacoesCadastro& clVerificacoesCadastro() { return getVerCadastros(); }

    // Stores the file ARQUIVO, when it exists, in XMLFORFILES under its name in upper case and
    // renames it to "_IMPORTADO_<name>"; then loads the data packet stored under that name
    // into CDS (left as it is when there is none). A failed store or rename and a stored file
    // that is not a data packet (db::PacoteInvalido) are raised with a Portuguese message.
    void LOAD_XML_DB(db::DataSet& CDS, const QString& ARQUIVO);

    // The rules service's creation; tests and tools may put another in place.
    using FabricaPCASP = std::function<std::shared_ptr<pcasp::IPCASP>(TDM&)>;
    static void setFabricaPCASP(FabricaPCASP f);

private:
    bool abre();  // the start-up steps, their errors to the handler; true when all went through
    void DataModuleCreate();
    void DataModuleDestroy();
    std::unique_ptr<checks::TVerificacoesCadastro> cVCad;
    std::unique_ptr<db::Transacao> td_;  // the explicit transaction of IniciaTransacao
    bool iniciando_ = true;
    bool encerrar_ = false;
    bool semServidor_ = false;
    bool criado_ = false;
};

// The instance (set while the data module is alive).
extern TDM* DM;

// Requests the end of the program on an error the user has been told of: the flag is kept and
// an exit with kStatusEncerramentoPorErro is queued, so that a request made before the event
// loop runs takes effect as soon as it starts.
inline constexpr int kStatusEncerramentoPorErro = 1;
void pedeEncerramento();
bool encerramentoSolicitado();
// Forgets a request (tests that build several start-ups in one process).
void limpaEncerramento();

// Database number text of the host product; nothing in this program assigns it.
QString& VORK_DB_Texto();

// Login texts of the host product; empty here.
extern QString VORK_EMPRESA, VORK_Usuario, Vork_Codigo, VORK_Login;

}  // namespace data
