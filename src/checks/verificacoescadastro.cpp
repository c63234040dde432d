/*
 * Sets up the checks object: three connections made from one set of parameters, the statements and
 * datasets on them, and the company row that later checks rely on. The constructor opens the
 * company connection, hands the database number to the database, refuses an ambiguous company and
 * ends in leEmpresa(), which fills year, state and the other company fields or raises. FiltraDB()
 * depends on FDB alone, so it already works during construction; with a negative FDB it adds no
 * filter.
 */
#include "checks/verificacoescadastro.h"

#include <QRegularExpression>

namespace checks {

namespace {

db::ConnectionParams parametros(db::ConnectionParams base, const QString& banco) {
    base.database = banco.toStdString();
    base.dialect = 3;
    base.serverCharSet = "WIN1252";
    base.trimChar = true;
    return base;
}

// Letters outside a to z stay as they are and fail the state's two-letter check.
// QString::toUpper() would turn a lone "ß" into "SS", which would pass it.
QString maiusculasAscii(const QString& s) {
    QString r = s;
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return r;
}

// Calling an empty std::function raises std::bad_function_call, so an unset one becomes a function
// giving -1.
std::function<int()> numeroOuMenosUm(std::function<int()> f) {
    return f ? std::move(f) : std::function<int()>([] { return -1; });
}

std::shared_ptr<IMensagens> mensagensOuNulas(std::shared_ptr<IMensagens> m) {
    return m ? std::move(m) : std::make_shared<MensagensNulas>();
}

}  // namespace

// Members are built in the header's declaration order: the message sink and connections come
// before the queries, datasets and interceptors that take them. Hence the sink can be moved out of
// ambiente first, while numeroDB is copied for each interceptor.
TVerificacoesCadastro::TVerificacoesCadastro(AmbienteVerificacoes ambiente, const QString& CodEmpresa,
                                             const QString& StrConn, const QString& StrConnPCASP,
                                             bool UtilizaPlanoPadrao, int _DB)
    : mensagens_(mensagensOuNulas(std::move(ambiente.mensagens))),
      Conexao(parametros(ambiente.parametros, StrConn)),
      ConexaoPCASP(parametros(ambiente.parametros, StrConnPCASP)),
      ConexaoAnt(parametros(ambiente.parametros, QString())),
      Qrx(Conexao),
      Qra(ConexaoAnt),
      Empresa(CodEmpresa),
      FDB(_DB),
      VUtilizaPlanoPadrao(UtilizaPlanoPadrao),
      CDSAUX(&Conexao, "CDS_AUX_TEMP"),
      CDSVERIFICA(&Conexao, "CDS_VERIFICA_TEMP"),
      CDSANT(&ConexaoAnt, "CDS_ANT_TEMP"),
      interAux_(CDSAUX, numeroOuMenosUm(ambiente.numeroDB), *mensagens_, ambiente.argumentos),
      interVerifica_(CDSVERIFICA, numeroOuMenosUm(ambiente.numeroDB), *mensagens_, ambiente.argumentos),
      interAnt_(CDSANT, numeroOuMenosUm(ambiente.numeroDB), *mensagens_, ambiente.argumentos) {
    Conexao.connect();
    // The database's own rules read the number from the connection's context.
    Conexao.execute("EXECUTE PROCEDURE SET_CONTEXTO('_DB', ?)", db::Params{db::Value(QString::number(FDB).trimmed())});
    // Without a number the company statement has no filter and would take whichever row comes
    // first. One company is unambiguous; none passes here and is refused in leEmpresa().
    if (FDB < 0) {
        Qrx.setSql("select count(CGC) from cadcli ");
        Qrx.open();
        const std::int64_t empresas = Qrx.eof() ? 0 : Qrx.value(0).toInt();
        Qrx.close();
        if (empresas > 1)
            throw ErroVerificacoes(
                "Necessário informar o DB no construtor da classe \u201CTVerificacoesCadastro\u201D do Projeto!");
    }
    leEmpresa();
}

TVerificacoesCadastro::~TVerificacoesCadastro() {
    // An exception leaving a destructor ends the program, so a failed close is dropped.
    try {
        Qrx.close();
        Qra.close();
    } catch (...) {
    }
}

void TVerificacoesCadastro::leEmpresa() {
    Qrx.close();
    Qrx.setSql(("select mexer, est, CGC, PCASP, CORR_EXTRA from cadcli " + FiltraDB(QString(), QStringLiteral("WHERE")))
                   .toStdString());
    Qrx.open();
    const bool achou = !Qrx.eof();
    if (achou) {
        Mexer = Qrx.value("mexer").toQString();
        UF = maiusculasAscii(Qrx.value("est").toQString());
        CGC = Qrx.value("CGC").toQString();
        CORR_EXTRA = Qrx.value("CORR_EXTRA").toQString();
        PCASP = Qrx.value("PCASP").toQString();
    }
    // Closed before the checks below, so a refusal does not leave the shared statement open.
    Qrx.close();
    // Year and state go into statements and per-year rules: refuse anything else now, with a
    // message the user can act on, instead of a conversion error in some later check.
    const QString onde = FDB < 0 ? QString() : QStringLiteral(" com DB = %1").arg(FDB);
    if (!achou)
        throw ErroVerificacoes(QStringLiteral("Nenhuma empresa cadastrada na tabela CADCLI%1: cadastre a empresa "
                                              "antes de usar as verificações de cadastro.")
                                   .arg(onde)
                                   .toStdString());
    static const QRegularExpression quatroDigitos(QStringLiteral("^[0-9]{4}$"));
    static const QRegularExpression duasLetras(QStringLiteral("^[A-Z]{2}$"));
    if (!quatroDigitos.match(Mexer).hasMatch())
        throw ErroVerificacoes(QStringLiteral("O exercício da empresa (CADCLI.MEXER%1) deve ter quatro dígitos; "
                                              "está gravado \"%2\". Corrija o cadastro da empresa.")
                                   .arg(onde, Mexer)
                                   .toStdString());
    if (!duasLetras.match(UF).hasMatch())
        throw ErroVerificacoes(QStringLiteral("O estado da empresa (CADCLI.EST%1) deve ter duas letras; "
                                              "está gravado \"%2\". Corrija o cadastro da empresa.")
                                   .arg(onde, UF)
                                   .toStdString());
}

QString TVerificacoesCadastro::FiltraDB(const QString& ALIAS, const QString& TPFILTRO) const {
    if (FDB < 0) return {};
    // V_ALIAS: connector between blanks, then the alias and its point.
    auto V_ALIAS = [&ALIAS](const QString& conector) {
        QString prefixo;
        if (!conector.trimmed().isEmpty()) prefixo = QLatin1Char(' ') + conector.trimmed() + QLatin1Char(' ');
        if (!ALIAS.trimmed().isEmpty()) prefixo += ALIAS.trimmed() + QLatin1Char('.');
        return prefixo;
    };
    // With FDB = 3, alias "c" and connector "where" this gives "  where c.DB = 3 "; without both,
    // " DB = 3 ". The outer blanks let it be appended to a statement directly.
    return QLatin1Char(' ') + V_ALIAS(TPFILTRO) + QStringLiteral("DB = ") + QString::number(FDB) + QLatin1Char(' ');
}

}  // namespace checks
