/*
 * Opens the company and PCASP databases and keeps the datasets that depend on them. The
 * constructor binds each dataset to a connection, attaches the hooks and then runs the start-up
 * steps under the application's exception handler: company connection, company row, year check,
 * rules service, in that order because the later ones read the company row. The before-connect
 * handlers work out the database path when a connection is made and can refuse it by throwing.
 * Failures are recorded in a few private flags, which decide whether a later garanteAbertura runs
 * the steps again or the program ends. The other methods work on the module once it is open:
 * transactions, apply errors, the checks object and the import of data packets.
 */
#include "data/basedados.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <optional>
#include <stdexcept>

#include "checks/verificacoescadastro.h"
#include "components/funcoes.h"
#include "components/messagebox.h"
#include "data/appexception.h"
#include "data/caminhos.h"
#include "data/configuracao.h"
#include "data/empresaprincipal.h"
#include "data/inifile.h"
#include "data/statusconexao.h"
#include "data/trataerros.h"
#include "db/error.h"
#include "db/pacote.h"
#include "pcasp/pcasp.h"
#include "pcasp/pcaspdataaccess.h"

namespace data {

TDM* DM = nullptr;
QString VORK_EMPRESA, VORK_Usuario, Vork_Codigo, VORK_Login;

namespace {

const QString kPcaspFdb = QStringLiteral("TCE_PCASP.FDB");

// Columns that the company row must hold (the persistent fields of qrCliente).
const char* const kColunasCliente[] = {
    "CGC", "CLNT1", "CLNT2", "CLNT3", "CID", "ENDERE", "MEXER", "CADAUT", "EMPREQ", "PRE", "PREN", "DFI", "DFIN",
    "TES", "TESN", "CON", "CONN", "ODE", "ODEN", "ALM", "ALMN", "SEC", "SECN", "PES", "PESN", "LAN", "LANN", "TIMB",
    "VIEM", "TIPIMP", "TAFO", "MFIO", "MVM", "SEN", "DTMOE", "CORZER", "NOVVEL", "AUTORIZN", "AUTORIZC", "CONTABN",
    "CONTABC", "DEPEDU", "VALIDO", "PRINTEMP", "RECMAT", "FORNEC", "PROC", "ALTANTER", "EST", "ESTADO", "CHAVE",
    "ALMOXARIFE", "ORCAMENTO", "EMPPADRAO", "SUBPADRAO", "SEN0", "ALMOLIC", "ALMOEMP", "SEN2", "RESTO", "RODAPE",
    "ULTEMPGERLICIT", "CPFPRE", "CPFCON", "BLOQUEIO", "ANULAREPNUM", "RESERVA", "CONTROLE_RESERVA", "DOTACAO_RESERVA",
    "ALMOLICBLOQ", "ALMOFICEMP", "ALMODESDOBRO", "EMPRESA", "LIQUIDACAO", "BAIXA", "ESTOQUE_SETOR", "BLOQUEIOC",
    "BLOQUEIOP", "ORDIMP", "ORDCRE", "ATU_CHAVE", "ALMOFICLIC", "ALMODESDOBROLIC", "BLOQUEIO_CONDIA", "DIGITO_EMP",
    "TRAVA", "PRITEMEMP", "DESDOBRO_EMPENHO", "TRAVADIARIO", "PGVINCODIGO", "LIQEMP", "PRINT_REC", "EMP_DIG",
    "DATA_EMPLIQ", "BAIXA_EXTRA", "FCUSTO", "LIQPADRAO", "TRAVAFINAL", "ALMLIQENTRADA", "N_VER_INCONS",
    "PGTO_SEM_SALDO", "PLANO_PADRAO", "FORMATO_EMP", "INCORPA_EMP", "PEDIDO_EMP", "VINC_EMPENHO", "DTANT_EMP",
    "IMPTRANSF", "IMPORTAITEM", "CONCAUTO", "CORR_EXTRA", "NIVEL_RECEITA", "MASCARA_RECEITA", "ENVIA_PRESTACAO",
    "PCASP", "COD_MUNIC"};
// Ties the list to its length, so a name dropped or repeated by accident stops the build. Adding
// or removing a column means changing this number too.
static_assert(std::size(kColunasCliente) == 116);

// getFiltroElementosFolha puts these codes between single quotes without escaping them, so an
// entry must not contain a quote.
const char* const kElementosObrigatoriosIdColareFolha[] = {"01", "03", "04", "05", "08", "11"};

// A static inside a function is built on first use, so setFabricaPCASP can be called at any
// moment, even while other global objects are still being initialised. An empty function means
// that criaPCASP builds the standard service.
TDM::FabricaPCASP& fabricaPCASP() {
    static TDM::FabricaPCASP f;
    return f;
}

// The checks object's messages as the program's message boxes.
class MensagensDM : public checks::IMensagens {
public:
    void mostra(const QString& texto, checks::TipoMensagem tipo) override {
        using checks::TipoMensagem;
        using Funcoes::TMsgDlgType;
        // There is no default branch: a new TipoMensagem value needs its own case here, or its
        // text is not shown.
        switch (tipo) {
        case TipoMensagem::Aviso: Funcoes::uniShowMessage(texto, TMsgDlgType::mtWarning, ui::Ok); break;
        case TipoMensagem::Erro: Funcoes::uniShowMessage(texto, TMsgDlgType::mtError, ui::Ok); break;
        case TipoMensagem::Informacao:
        case TipoMensagem::Simples:  // the plain box tells, as a notice does
            Funcoes::uniShowMessage(texto, TMsgDlgType::mtInformation, ui::Ok);
            break;
        case TipoMensagem::Confirmacao:
            Funcoes::uniShowMessage(texto, TMsgDlgType::mtConfirmation, ui::Ok);
            break;
        case TipoMensagem::Personalizada: Funcoes::uniShowMessage(texto, TMsgDlgType::mtCustom, ui::Ok); break;
        }
    }
};

// A folder named "VORK.INI" (any case) where the settings file should be.
bool pastaNoLugarDoVorkIni(const QString& pasta) {
    // The entries are compared one by one because a direct lookup would miss "vork.ini" on a
    // case-sensitive file system. Just directories are listed, so the real settings file does not
    // match, and a folder that does not exist gives an empty list and false.
    const QStringList pastas = QDir(pasta).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& p : pastas)
        if (p.compare(QLatin1String("VORK.INI"), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool& encerramento() {
    static bool pedido = false;
    return pedido;
}

// The PCASP database missing or unusable at start-up, once its message has been shown: not
// shown again.
class PcaspIndisponivelAvisado : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace

void pedeEncerramento() {
    // The flag is set even when there is no application object yet; no exit is queued in that
    // case, and the request can be seen through encerramentoSolicitado alone.
    encerramento() = true;
    // Checked when the loop runs the timer: a request withdrawn meanwhile changes nothing.
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            if (encerramento()) QCoreApplication::exit(kStatusEncerramentoPorErro);
        });
}

bool encerramentoSolicitado() { return encerramento(); }

void limpaEncerramento() { encerramento() = false; }

QString& VORK_DB_Texto() {
    static QString texto;
    return texto;
}

// Takes effect at the next criaPCASP; a service already created stays in use. An empty function
// brings the standard creation back.
void TDM::setFabricaPCASP(FabricaPCASP f) { fabricaPCASP() = std::move(f); }

TDM::TDM()
    : qrCliente(&Conexao, "qrCliente"),
      CdsPCasp(&ConexaoPCASP, "CdsPCasp"),
      CdsAux(&Conexao, "CdsAux"),
      cdsEntidade(&Conexao, "cdsEntidade"),
      cdsResponsavel(&Conexao, "cdsResponsavel"),
      cdsDocumento(&Conexao, "cdsDocumento"),
      cdsConsorcio(&Conexao, "cdsConsorcio"),
      cdsOrgao(&Conexao, "cdsOrgao"),
      cdsFornecedor(&Conexao, "cdsFornecedor"),
      CdsConfig_VORK(&Conexao, "CdsConfig_VORK"),
      cdsXML_DB(&Conexao, "cdsXML_DB"),
      cdsLogo(&Conexao, "cdsLogo"),
      qrLogo(&Conexao, "qrLogo") {
    // Set before abre(), so code reached during start-up already finds the module through DM,
    // although its databases may not be open yet.
    DM = this;
    // The hooks must be in place before abre(), because connecting relies on them for the
    // parameters. They capture this, which stays valid since the module cannot be copied.
    Conexao.beforeConnect = [this](db::Connection& c) { ConexaoBeforeConnect(c); };
    ConexaoPCASP.beforeConnect = [this](db::Connection& c) { ConexaoPCASPBeforeConnect(c); };

    qrCliente.setCommandText("select * from cadcli");
    CdsAux.setCommandText("select * from tabempresa");
    cdsEntidade.setCommandText("select * from tabempresa");
    cdsResponsavel.setCommandText("SELECT * FROM ORVIK_RESPONSAVEL WHERE EMPRESA = :EMPRESA");
    // The parameter gets a default value here; a window chooses the company by setting EMPRESA
    // again, with the command text unchanged.
    cdsResponsavel.setParam("EMPRESA", db::Value());
    cdsDocumento.setCommandText("SELECT * FROM ORVIK_DOCUMENTO WHERE EMPRESA = :EMPRESA");
    cdsDocumento.setParam("EMPRESA", db::Value());
    cdsConsorcio.setCommandText("SELECT * FROM ORVIK_CONSORCIO");
    cdsOrgao.setCommandText("SELECT * FROM ORVIK_ENTE_CONSORCIO");
    cdsOrgao.setIndexFieldNames("CONSORCIO");
    cdsFornecedor.setCommandText("select codif, nome, insmf from desfor");
    CdsConfig_VORK.setCommandText("SELECT * FROM CONFIG_VORK");
    cdsXML_DB.setCommandText("select * from XMLFORFILES where NOMEARQUIVO = :NOME");
    cdsXML_DB.setParam("NOME", db::Value());
    cdsLogo.setCommandText("select * from LOGO");
    qrLogo.setCommandText("select * from logo");
    // Puts the base text back before each opening, so a text set on the closed dataset does not
    // survive into the next open. An active dataset is left alone.
    cdsLogo.beforeOpen = [](db::DataSet& d) {
        if (!d.active()) d.setCommandText("SELECT * FROM LOGO");
    };
    qrLogo.beforeOpen = [](db::DataSet& d) {
        if (!d.active()) d.setCommandText("select * from logo ");
    };
    cdsLogo.onApplyError = [this](db::DataSet& d, db::ApplyError& e) { return cdsLogoReconcileError(d, e); };

    abre();
}

// executaProtegido reports a failure just as false, so the two local flags carry its kind out of
// the lambda. They are captured by reference and read after it has run.
bool TDM::abre() {
    // Set again on a repeated start-up, so that the PCASP handler and the reconnection callback
    // behave as they did the first time.
    iniciando_ = true;
    bool configuracaoInvalida = false;
    bool avisado = false;
    criado_ = executaProtegido([this, &configuracaoInvalida, &avisado] {
        try {
            DataModuleCreate();
        } catch (const ErroConfiguracao&) {
            configuracaoInvalida = true;
            // Thrown on so that executaProtegido hands it to the application handler, which shows
            // the message.
            throw;
        } catch (const PcaspIndisponivelAvisado&) {
            // Swallowed because the user has already seen the message. executaProtegido then
            // returns true, which is why the result is also combined with !avisado; && evaluates
            // that operand after the call, when the flag has its final value.
            avisado = true;
        }
    }) && !avisado;
    iniciando_ = false;
    // A setting the program cannot start with: its message asks to correct it and open the
    // program again, so it ends once the message is answered.
    if (configuracaoInvalida) {
        encerrar_ = true;
        pedeEncerramento();
    }
    return criado_;
}

bool TDM::garanteAbertura() {
    if (aberto()) return true;
    if (encerrar_) return false;
    // What the start-up's message asked for (close the other copy, correct the folder) may have
    // been done: the start-up steps run again, and say again what still fails.
    abre();
    // The result of abre() is not used as the answer: a failure after the company row was opened,
    // for example in the rules service, makes it false while the company database is usable.
    return !encerrar_ && aberto();
}

TDM::~TDM() {
    DataModuleDestroy();
    // A module created later may have taken DM over; its pointer must then stay.
    if (DM == this) DM = nullptr;
}

void TDM::DataModuleCreate() {
    // A lost company connection is restored by the application handler; set before the first
    // connect, so that a server unreachable at start-up is tried again later.
    setReconexao([this] {
        // The start-up's own connect has just failed: trying again at once only repeats it.
        if (iniciando_) return;
        try {
            Conexao.disconnect();
        } catch (...) {
            // The detach of a dead link fails; the new attachment is what counts.
        }
        Conexao.connect();
    });
    try {
        Conexao.connect();
    } catch (const db::DbError& e) {
        // Just engine errors are examined here. An ErroConfiguracao from ConexaoBeforeConnect
        // passes this catch and reaches abre(), which ends the program for it.
        semServidor_ = db::conexaoPerdida(e.codes());
        throw;
    }
    // A repeated start-up replaces the TCadCli object and destroys the old one, so the raw pointer
    // held through setCadCliPrincipal has to be renewed straight afterwards.
    CadCli = std::make_unique<TCadCli>(Conexao, -1);
    setCadCliPrincipal(CadCli.get());
    abreCliente();
    // Every rule of the state and year hangs on the company's year: a value that is not one is
    // said here, naming where it is kept.
    if (!qrCliente.isEmpty()) anoDaEmpresa(qrCliente.value("MEXER").toQString());
    criaPCASP();
}

void TDM::DataModuleDestroy() {
    // The callback captures this, so it is withdrawn before anything is released. The checks
    // object goes next, because its numeroDB function reads CadCli and it was built with an answer
    // from PCASP_OBJ. The principal pointer is cleared before CadCli is freed, and just when it is
    // this module's own.
    setReconexao({});
    cVCad.reset();
    if (cadCliPrincipal() == CadCli.get()) setCadCliPrincipal(nullptr);
    PCASP_OBJ.reset();
    CadCli.reset();
}

void TDM::ConexaoBeforeConnect(db::Connection& c) {
    const QString pasta = camIniUsuario(QStringLiteral("VORK.INI"), false);
    // Tested before the missing-file case because the remedy differs: here the user must first
    // remove or rename the folder that occupies the name.
    if (pastaNoLugarDoVorkIni(pasta))
        throw ErroConfiguracao(
            QStringLiteral("Na pasta \"%1\" há uma pasta chamada \"VORK.INI\" no lugar do arquivo de configuração.\r"
                           "Remova ou renomeie essa pasta, copie para lá o VORK.INI da instalação (com o ano e a pasta "
                           "dos dados) e abra o programa novamente.")
                .arg(QDir::toNativeSeparators(pasta))
                .toStdString());
    // Without its settings the program would look for the database in a folder of defaults:
    // the user is told which file is missing and where it was looked for.
    if (!existeSemCaixa(pasta, QStringLiteral("VORK.INI")))
        throw ErroConfiguracao(
            (QStringLiteral("Arquivo de configuração \"VORK.INI\" não encontrado na pasta \"%1\".\r"
                            "Copie para essa pasta o VORK.INI da instalação (com o ano e a pasta dos dados) e abra o "
                            "programa novamente.")
                 .arg(QDir::toNativeSeparators(pasta)))
                .toStdString());
    // Keeps at most the first four characters: "2024" gives VORK2024.FDB in the folder from
    // CaminhoDB, and "2024/1" gives the same file.
    const QString ano = anoConfigurado().left(4);
    const QString banco = CaminhoDB(QStringLiteral("B")) + QStringLiteral("VORK") + ano + QStringLiteral(".FDB");
    db::ConnectionParams p = parametrosConexao(banco);
    // The company connection goes without a server character set, while the PCASP one names
    // WIN1252; a change to one must not be carried over to the other. The parameters are assigned
    // as a whole at the end, so a throw above leaves the former ones in place.
    p.serverCharSet.clear();
    c.params() = p;
}

void TDM::ConexaoPCASPBeforeConnect(db::Connection& c) {
    // The failure arrives as a value instead of an exception, which lets the handler choose
    // between three outcomes: an ordinary error later on, or at start-up a "not found" or a
    // "cannot be opened" message followed by the end of the program.
    if (const std::optional<db::DbError> falha = falhaConexao(kPcaspFdb, QStringLiteral("TD"))) {
        const EntradaErro entrada = entradaDe(*falha);
        const bool ausente = bancoAusente(entrada);
        const QString naoEncontrada =
            QStringLiteral("Base de Dados do PCASP (") + kPcaspFdb + QStringLiteral(") não encontrada na pasta TABDEF!!!");
        // Later on, an ordinary error: the program goes on.
        if (!iniciando_) {
            // The engine's error is thrown as it came, with its codes, so that the application
            // handler can still classify it. A missing file gets the plainer text below.
            if (!ausente) throw *falha;
            throw std::runtime_error(naoEncontrada.toStdString());
        }
        // A database that is there but cannot be opened is said as the company's is: what is
        // wrong with the file and what to do, the engine's text as the detail.
        const QString texto =
            ausente ? naoEncontrada + QStringLiteral(" O Sistema será finalizado.")
                    : QStringLiteral("Base de Dados do PCASP (") + kPcaspFdb +
                          QStringLiteral(") da pasta TABDEF não pode ser aberta!!! O Sistema será finalizado.\r\r") +
                          classificaErro(entrada).caixas.front().text;
        // Without the reference database the program cannot work: it ends once the loop starts.
        ui::showMessage(
            ui::MessageRequest{texto, QStringLiteral("Erro na Base de Dados"), ui::Icon::Error, ui::Ok, nullptr});
        // The flag and the queued exit are set before the throw, which serves to abandon the
        // connection and the remaining start-up steps. abre() recognises the exception's type and
        // does not have the message shown twice.
        encerrar_ = true;
        pedeEncerramento();
        throw PcaspIndisponivelAvisado(texto.toStdString());
    }
    db::ConnectionParams p = parametrosConexao(CaminhoDB(QStringLiteral("TB")) + kPcaspFdb);
    p.serverCharSet = "WIN1252";
    c.params() = p;
}

void TDM::abreCliente() {
    if (qrCliente.active()) return;
    qrCliente.open();
    for (const char* coluna : kColunasCliente) {
        if (!qrCliente.hasField(coluna)) {
            // Closed before throwing, so that aberto() stays false and a later call opens and
            // checks the row again instead of returning early on an active dataset. The error
            // names the first missing column in list order.
            qrCliente.close();
            throw db::DataSetError(std::string("qrCliente: Field '") + coluna + "' not found");
        }
    }
}

QString TDM::exercicio() const {
    // Reads the dataset's current row, so moving qrCliente to another row changes the answer. The
    // surrounding blanks are removed: " 2024 " becomes "2024".
    return qrCliente.active() && !qrCliente.isEmpty() ? qrCliente.value("MEXER").toQString().trimmed() : QString();
}

QString TDM::estado() const {
    return qrCliente.active() && !qrCliente.isEmpty() ? qrCliente.value("EST").toQString().trimmed() : QString();
}

void TDM::criaPCASP() {
    // Dropped first, so that a failure below leaves no service instead of one made for an earlier
    // state and year; getVerCadastros tests for that null.
    PCASP_OBJ.reset();
    if (fabricaPCASP()) {
        PCASP_OBJ = fabricaPCASP()(*this);
        return;
    }
    // Moves the shared dataset to its first row, whose year and state select the rules. An empty
    // company table gives empty texts for both, and the creation is still attempted.
    qrCliente.first();
    const QString ano = qrCliente.isEmpty() ? QString() : qrCliente.value("MEXER").toQString();
    auto acesso = std::make_shared<pcasp::TPCASPDataVORK>(Conexao, ConexaoPCASP);
    const QString uf = qrCliente.isEmpty() ? QString() : qrCliente.value("EST").toQString();
    PCASP_OBJ = pcasp::TPCASP::Create(uf, ano, acesso, -1);
}

void TDM::IniciaTransacao() {
    // When a transaction is already active on the connection, whoever started it, no td_ is
    // created. If td_ is null at that point, ConfirmaTransacao and DesfazTransacao do nothing, and
    // ending the transaction stays with the code that began it.
    if (!Conexao.inTransaction()) td_ = std::make_unique<db::Transacao>(Conexao);
}

void TDM::ConfirmaTransacao() {
    // If the commit throws, the reset below is skipped and td_ survives, so DesfazTransacao can
    // still roll back.
    if (td_) td_->commit();
    td_.reset();
}

void TDM::DesfazTransacao() {
    if (td_) td_->rollback();
    td_.reset();
}

bool TDM::TransacaoAtiva() const { return Conexao.inTransaction(); }

int TDM::AplicaAlteracoes(db::DataSet& cds) {
    // Erros is overwritten by each call that returns, so a dataset without changes sets it back to
    // 0. If applyUpdates throws, the former count stays.
    Erros = cds.changeCount() > 0 ? cds.applyUpdates(-1) : 0;
    return Erros;
}

void TDM::CaptionForm(QObject* form) const {
    // The title is set by property name, which lets this module work with a plain QObject and do
    // without the widget headers. A null form is ignored.
    if (form) form->setProperty("windowTitle", Funcoes::GetBuildInfo(QStringLiteral("ORVIK")));
}

QString TDM::RETORNA_PARAMETRO(const QString& MODULO, const QString& PARAMETRO) {
    // Closed before its text and parameters change. The constructor's text is not restored
    // afterwards: the dataset keeps this filtered query and its last parameters, so code that
    // wants all of CONFIG_VORK has to set the text again.
    CdsConfig_VORK.close();
    CdsConfig_VORK.setCommandText(
        "SELECT     A.* FROM CONFIG_VORK A WHERE     A.modulo = :MODULO AND     A.parametro = :PARAMETRO ");
    CdsConfig_VORK.setParam("MODULO", db::Value(MODULO));
    CdsConfig_VORK.setParam("PARAMETRO", db::Value(PARAMETRO));
    CdsConfig_VORK.open();
    QString valor;
    if (!CdsConfig_VORK.isEmpty()) valor = CdsConfig_VORK.value("VALOR").toQString().trimmed();
    CdsConfig_VORK.close();
    return valor;
}

QString TDM::getFiltroElementosFolha() const {
    QString filtro;
    for (const char* codigo : kElementosObrigatoriosIdColareFolha)
        filtro += QLatin1Char('\'') + QLatin1String(codigo) + QStringLiteral("', ");
    // Each code adds its quotes, a comma and a blank, so the last two characters are surplus. The
    // result is '01', '03', '04', '05', '08', '11', ready to go between the parentheses of an SQL
    // IN.
    if (!filtro.isEmpty()) filtro.chop(2);
    return filtro;
}

QString TDM::getVORK_Empresa() const { return VORK_EMPRESA; }
QString TDM::getVORK_Login() const { return VORK_Login; }
QString TDM::getVORK_Usuario() const { return VORK_Usuario; }
QString TDM::getVORK_Codigo() const { return Vork_Codigo; }

db::ApplyAction TDM::CdsDCLReconcileError(db::DataSet&, db::ApplyError& erro) const {
    trataFalhaGravacao(erro);
    return db::ApplyAction::Skip;
}

db::ApplyAction TDM::CdsDicReconcileError(db::DataSet&, db::ApplyError& erro) const {
    trataFalhaGravacao(erro);
    return db::ApplyAction::Skip;
}

db::ApplyAction TDM::CdsDicDetalheReconcileError(db::DataSet&, db::ApplyError& erro) const {
    trataFalhaGravacao(erro);
    return db::ApplyAction::Skip;
}

db::ApplyAction TDM::cdsLogoReconcileError(db::DataSet&, db::ApplyError& erro) const {
    trataFalhaGravacao(erro);
    // A refused deletion carries no values that the user could correct, so it is undone; an
    // insertion or modification does, and is kept for another try.
    return erro.kind == db::ApplyError::Kind::Delete ? db::ApplyAction::Cancel : db::ApplyAction::Correct;
}

void TDM::DspDicDetalheBeforeUpdateRecord(db::DataSet& cds) {
    const int i = cds.fieldIndex("DESCRICAO");
    // A dataset without DESCRICAO is left as it is; the handler is not limited to queries that
    // select the column.
    if (i < 0) return;
    cds.fieldDef(i).readOnly = true;
    cds.fieldDef(i).inKey = false;
}

void TDM::DspDicDetalheGetTableName(db::DataSet& cds) { cds.setUpdateTable("TCMGO_DIC_DETALHE"); }

checks::TVerificacoesCadastro& TDM::getVerCadastros() {
    if (cVCad) return *cVCad;
    // PCASP_OBJ is dereferenced further down, so its absence is reported here in words the user
    // can act on.
    if (!PCASP_OBJ)
        throw checks::ErroVerificacoes(
            "As verificações de cadastro precisam do serviço de regras do PCASP, que não foi criado na "
            "abertura do sistema. Verifique a base do PCASP e o cadastro da empresa e abra o sistema novamente.");
    checks::AmbienteVerificacoes amb;
    amb.parametros = parametrosConexao(QString());
    // Asked through a function so that the number follows CadCli, including one replaced by a
    // repeated start-up; -1 stands in when there is none.
    amb.numeroDB = [this] { return CadCli ? CadCli->GetDB() : -1; };
    amb.mensagens = std::make_shared<MensagensDM>();
    if (QCoreApplication::instance()) amb.argumentos = QCoreApplication::arguments();
    // The company text, the two database names and the plan flag are read once, at creation, and
    // later changes to them do not reach the kept object. The names come from the connection
    // parameters, which the before-connect handlers fill in, so each is present after its handler
    // has completed.
    cVCad = std::make_unique<checks::TVerificacoesCadastro>(
        std::move(amb), VORK_EMPRESA, QString::fromStdString(Conexao.params().database),
        QString::fromStdString(ConexaoPCASP.params().database), PCASP_OBJ->GetEstadoUtilizaPlanoPadrao(), -1);
    return *cVCad;
}

void TDM::LOAD_XML_DB(db::DataSet& CDS, const QString& ARQUIVO) {
    const QFileInfo info(ARQUIVO);
    // The key is the bare file name in upper case: "dados/Tabela.xml" is stored as "TABELA.XML".
    // Files of the same name from different folders therefore share one row.
    const QString N = info.fileName().toUpper();
    // A file that is not there is no error: the import is skipped and the packet stored earlier
    // under that name is loaded.
    if (info.exists() && info.isFile()) {
        QFile arquivo(ARQUIVO);
        if (!arquivo.open(QIODevice::ReadOnly))
            throw std::runtime_error(
                (QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(ARQUIVO, arquivo.errorString()))
                    .toStdString());
        const QByteArray conteudo = arquivo.readAll();
        // The content is in memory from here on, and the file is closed because some systems
        // refuse to rename an open one.
        arquivo.close();

        // Any failure of the store leaves nothing behind and the file where it is, to be imported again.
        std::optional<db::Transacao> transacao;
        try {
            cdsXML_DB.close();
            cdsXML_DB.setParam("NOME", db::Value(N));
            cdsXML_DB.open();
            // Importing a name again replaces the content of its row instead of adding a second
            // one.
            if (!cdsXML_DB.isEmpty()) {
                cdsXML_DB.edit();
            } else {
                cdsXML_DB.append();
                cdsXML_DB.setValue("NOMEARQUIVO", db::Value(N));
            }
            cdsXML_DB.setValue("ARQUIVO", db::Value(db::Bytes{conteudo.toStdString()}));
            cdsXML_DB.post();
            // The changes so far are held in the dataset; the transaction covers the moment they
            // are written. Being optional and declared outside the try, it tells the catch whether
            // there is anything to roll back.
            transacao.emplace(Conexao);
            // Refused rows come back as a count, not as an exception. Throwing here sends them
            // down the same path as the other failures: rollback, close and a message with the
            // file name.
            if (cdsXML_DB.applyUpdates(-1) > 0) throw std::runtime_error(cdsXML_DB.applyErrors().front().message);
        } catch (const std::exception& e) {
            if (transacao) transacao->rollback();
            cdsXML_DB.close();
            throw std::runtime_error((QStringLiteral("O arquivo \"%1\" não foi guardado no banco de dados: ").arg(N) +
                                      QString::fromUtf8(e.what()))
                                         .toStdString());
        }
        // The commit comes before the rename, so the file does not lose its name until its content
        // is stored. If the rename fails, the row is already there, and the next call imports the
        // file over it.
        transacao->commit();
        cdsXML_DB.close();
        const QString novo = info.absolutePath() + QLatin1Char('/') + QStringLiteral("_IMPORTADO_") + info.fileName();
        // QFile::rename does not replace an existing file, so an earlier "_IMPORTADO_" copy in the
        // folder also ends in this error, and CDS is then not loaded.
        if (!QFile::rename(ARQUIVO, novo))
            throw std::runtime_error((QStringLiteral("O arquivo \"%1\" foi guardado no banco de dados, mas não foi "
                                                     "possível renomeá-lo para \"%2\".")
                                          .arg(ARQUIVO, novo))
                                         .toStdString());
    }
    // The packet is read back from the table even straight after an import, so both cases load CDS
    // by the same route.
    cdsXML_DB.close();
    cdsXML_DB.setParam("NOME", db::Value(N));
    cdsXML_DB.open();
    std::string pacote;
    const bool achou = !cdsXML_DB.isEmpty();
    if (achou) {
        const db::Value& v = cdsXML_DB.value("ARQUIVO");
        // The column may arrive as bytes or as another type, which is taken as text. The content
        // is copied into pacote because v refers to the dataset's own value and the dataset is
        // closed before the packet is used.
        pacote = v.type() == db::ValueType::Bytes ? v.bytes().data : v.toPlainString();
    }
    cdsXML_DB.close();
    if (!achou) return;
    try {
        db::carregaPacote(CDS, pacote);
    } catch (const db::PacoteInvalido& e) {
        // The same exception type is thrown again with the file name in front, so callers can
        // still tell a bad packet from other errors.
        throw db::PacoteInvalido((QStringLiteral("O arquivo \"%1\" guardado no banco de dados não é um pacote de "
                                                  "dados do Orvik e não pode ser carregado. ")
                                      .arg(N) +
                                  QString::fromUtf8(e.what()))
                                     .toStdString());
    }
}

}  // namespace data
