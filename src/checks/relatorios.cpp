/*
 * Builds two lists of text lines about inconsistent records, one on balances, dates, commitments
 * and payment orders, the other on funding-source fields. The two entry points of
 * TVerificacoesCadastro wrap themselves in a RelatoriosCadastro, whose comErro and desconDetalhe
 * clear linhas_, run their checks in a fixed order and return it. A typical check sends SQL
 * through consulta, which binds the parameters and copies the rows into a Resultado, and then
 * appends a heading and lines. Settings, connections and the reusable datasets live in v_, so a
 * step must leave them usable for the next one. The reports also write: corrigeEmpenhosExtras,
 * preencheFontesExtras and sincronizaFonro update tables, and in desconDetalhe the order lets
 * later checks see the values just filled in.
 */
#include "checks/relatorios.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "db/error.h"
#include "db/pecassql.h"
#include "db/transacao.h"

namespace checks {

namespace {

// The pattern text is just a lookup key. It is never parsed, so a new format needs its own row in
// the table below.
struct PadraoNumero {
    const char* padrao;
    int decimais;
    bool milhares;
    int digitosInteiros;  // minimum digits before the comma (0 = none under one)
};

// "#.0,00" gives three decimals and no leading zero: 1234.5 becomes "1.234,500" and 0.5 becomes
// ",500". The first two rows format alike, and both keys are in use by the checks.
constexpr PadraoNumero padroesNumero[] = {
    {"#,##0.00", 2, true, 1},
    {"#,0.00", 2, true, 1},
    {"#.0,00", 3, true, 0},
    {"000000", 0, false, 6},
};

// Expects bare digits without a sign. A dot goes before a digit when the count of digits left,
// itself included, is a multiple of three: "1234567" gets dots at i = 1 (six left) and i = 4
// (three left), giving "1.234.567". Empty text stays empty.
QString agrupaMilhares(const QString& digitos) {
    QString r;
    const int n = static_cast<int>(digitos.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) r += QLatin1Char('.');
        r += digitos[i];
    }
    return r;
}

// The lambda takes unsigned char because toupper is undefined for negative values, which a plain
// char can hold for accented letters.
std::string maiusculas(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Used inside a report entry, so one element of linhas_ can span several displayed lines.
const QString quebra = QStringLiteral("\r\n");

// The seven source fields in the order the hints treat them, with their code tables' joins.
struct CampoFonte {
    // Serves both as the column name in DESDIS and EXTRA and as the name of the code table joined
    // as v, so the two must stay spelled alike.
    const char* campo;
    const char* juncao;  // condition on v (code table) and A (allocation)
};
// The order here is the order of the hints in the text. VINGRUPO is also recognised by name in
// VerificaMotivoErro, which joins it differently from the rest.
constexpr CampoFonte camposFonte[] = {
    {"VINGRUPO", "v.VINGRUPO = A.VINGRUPO AND v.DB = A.DB"},
    {"VINCODIGO", "v.VINGRUPO = A.VINGRUPO AND v.VINCODIGO = A.VINCODIGO AND v.DB = A.DB"},
    {"FONINDUSO", "v.FONINDUSO = A.FONINDUSO AND v.DB = A.DB"},
    {"FONGRUPO", "v.FONGRUPO = A.FONGRUPO AND v.DB = A.DB"},
    {"FONCODIGO", "v.FONCODIGO = A.FONCODIGO AND v.DB = A.DB"},
    {"FONTE_STN", "v.FONTE_STN = A.FONTE_STN AND v.DB = A.DB"},
    {"FONRO", "v.FONRO = A.FONRO AND v.DB = A.DB"},
};

}  // namespace

// Works on the absolute value in whole units of the last decimal and adds the sign at the end. For
// -1234.5 with "#,##0.00", unidades is 123450, split into 1234 and 50, which gives "-1.234,50".
QString formataNumero(double valor, const QString& padrao) {
    const auto* p = std::find_if(std::begin(padroesNumero), std::end(padroesNumero),
                                 [&](const PadraoNumero& c) { return padrao == QLatin1String(c.padrao); });
    // Only the exact texts of padroesNumero are accepted; any other pattern throws instead of
    // falling back to a default.
    if (p == std::end(padroesNumero)) throw ErroVerificacoes("Formato de número desconhecido: " + padrao.toStdString());
    const double escala = std::pow(10.0, p->decimais);
    // Rounding comes before the split so that a carry reaches the integer part: 0.999 with two
    // decimals becomes 100 units, hence "1,00". Halves round away from zero.
    const long long unidades = std::llround(std::fabs(valor) * escala);
    const long long inteiro = unidades / static_cast<long long>(escala);
    const long long fracao = unidades % static_cast<long long>(escala);
    QString digitos = (inteiro == 0 && p->digitosInteiros == 0) ? QString() : QString::number(inteiro);
    // Pads short numbers only: with "000000", 42 becomes "000042", while 1234567 keeps its seven
    // digits.
    if (digitos.size() < p->digitosInteiros) digitos = digitos.rightJustified(p->digitosInteiros, QLatin1Char('0'));
    QString r = p->milhares ? agrupaMilhares(digitos) : digitos;
    // The fraction is padded on the left because it was taken as an integer: 5 hundredths must
    // read "05", not "5".
    if (p->decimais > 0) r += QLatin1Char(',') + QString::number(fracao).rightJustified(p->decimais, QLatin1Char('0'));
    // Testing unidades as well as the sign keeps a value that rounds to zero, such as -0.001 with
    // two decimals, from being shown as "-0,00".
    if (unidades != 0 && valor < 0) r.prepend(QLatin1Char('-'));
    return r;
}

// Replaces each standalone occurrence of the year in the path by the year before. With ano 2020,
// "srv:/dados/2020/CP2020.FDB" becomes "srv:/dados/2019/CP2019.FDB". A path without the year comes
// back unchanged.
QString caminhoAnoAnterior(const QString& caminho, int ano) {
    const QString atual = QString::number(ano);
    const QString anterior = QString::number(ano - 1);
    // The server part ends at the first colon that is not a drive letter's ("C:").
    const int doisPontos = static_cast<int>(caminho.indexOf(QLatin1Char(':')));
    // With no colon (-1) or a drive letter's colon (index 1) the scan starts at 0. For
    // "srv2020:/x" the colon is at 7, so the scan starts at 8 and the server name keeps its 2020.
    const int inicio = doisPontos > 1 ? doisPontos + 1 : 0;
    QString r = caminho.left(inicio);
    const int n = static_cast<int>(caminho.size());
    for (int i = inicio; i < n;) {
        // The neighbours must not be digits, so the 2020 inside "12020" or "20201" is left alone.
        // Near the end mid() returns fewer than four characters, which cannot match.
        const bool token = caminho.mid(i, 4) == atual && (i == 0 || !caminho[i - 1].isDigit()) &&
                           (i + 4 >= n || !caminho[i + 4].isDigit());
        if (token) {
            r += anterior;
            i += 4;
        } else {
            r += caminho[i++];
        }
    }
    return r;
}

// Relies on consulta having stored the names in upper case, which makes the lookup
// case-insensitive. When a name repeats, the first column wins; an unknown name throws rather than
// giving an index.
int Resultado::coluna(const std::string& nome) const {
    const std::string u = maiusculas(nome);
    for (std::size_t i = 0; i < nomes.size(); ++i)
        if (nomes[i] == u) return static_cast<int>(i);
    throw db::DataSetError("Field '" + nome + "' not found");
}

// The reference points into the stored rows, so it is good only while this Resultado lives and its
// rows are not changed.
const db::Value& Resultado::valor(std::size_t linha, const std::string& nome) const {
    return linhas.at(linha).at(static_cast<std::size_t>(coluna(nome)));
}

// Trimming makes a blank-filled column come out as empty text, which the callers' isEmpty() tests
// depend on.
QString Resultado::texto(std::size_t linha, const std::string& nome) const {
    return valor(linha, nome).toQString().trimmed();
}

// ---------------------------------------------------------------------------------------------

namespace {
// The dates of these statements are whole days (the year's first and last): a TIMESTAMP column
// keeps the rows of the last day that carry a time of day inside the year. The year's end (FIM)
// is also what CALCULA_SITUACAO and CALCULA_APAGAR sum up to: declared TIMESTAMP, their input
// gets the day's last instant.
void vincula(db::Query& q, const ParametrosSql& parametros) {
    // The end of the year is recognised by the parameter name "FIM" alone. A statement that calls
    // it something else would get the plain whole-day binding.
    for (const auto& [nome, valor] : parametros) {
        if (valor.type() != db::ValueType::Date)
            q.setParam(nome, valor);
        else if (nome == "FIM")
            q.definirUltimoDia(nome, valor.date());
        else
            q.definirDia(nome, valor.date());
    }
}
}  // namespace

// Copies the whole result into memory and closes the query before returning. Callers can therefore
// run updates while looping over the rows, and the same q can serve several statements in turn, as
// VerificaMotivoErro does. No rows gives an empty Resultado that still has its column names.
Resultado RelatoriosCadastro::consulta(db::Query& q, const QString& sql, const ParametrosSql& parametros) {
    q.close();
    // The statements may hold pieces such as {periodo:DTLAN}, so the text has to pass through
    // pecasSql with the query's connection before it is set.
    q.setSql(db::pecasSql(sql.toStdString(), q.conexao()));
    vincula(q, parametros);
    q.open();
    Resultado r;
    // Upper case here is the other half of the lookup in Resultado::coluna; the SQL above mixes
    // cases freely.
    for (const auto& f : q.fields()) r.nomes.push_back(maiusculas(f.name));
    while (!q.eof()) {
        r.linhas.push_back(q.row());
        q.next();
    }
    q.close();
    return r;
}

// Runs one data-changing statement on v_.Conexao with a query of its own. Values are bound as they
// come, without the date handling of vincula, so a date bound here would not be treated as a whole
// day.
void RelatoriosCadastro::executa(const QString& sql, const ParametrosSql& parametros) {
    db::Query q(v_.Conexao);
    q.setSql(db::pecasSql(sql.toStdString(), v_.Conexao));
    for (const auto& [nome, valor] : parametros) q.setParam(nome, valor);
    q.execute();
}

// Starts with AND and ends with a space, so it fits only after an existing WHERE condition. With
// no company set it yields nothing, and :EMPRESA must then not be bound; parametrosAno uses the
// same test to keep the two in step.
QString RelatoriosCadastro::condicaoEmpresa(const QString& alias) const {
    return v_.Empresa.isEmpty() ? QString() : QStringLiteral("AND %1.EMPRESA = :EMPRESA ").arg(alias);
}

// The year goes into the statements as dates (the company row's year is four digits, checked at creation).
ParametrosSql RelatoriosCadastro::parametrosAno(bool comEmpresa) const {
    const int ano = v_.anoExercicio();
    // INI has to stay the first element, because semInicio removes it by position. For 2020 the
    // pair is 1 January 2020 and 31 December 2020.
    ParametrosSql p{{"INI", db::Value(QDate(ano, 1, 1))}, {"FIM", db::Value(QDate(ano, 12, 31))}};
    if (comEmpresa && !v_.Empresa.isEmpty()) p.emplace_back("EMPRESA", db::Value(v_.Empresa));
    return p;
}

// For statements that mention :FIM but not :INI. What remains is FIM, plus EMPRESA when a company
// is set, which matches the text from condicaoEmpresa.
ParametrosSql RelatoriosCadastro::semInicio() const {
    auto p = parametrosAno(true);
    p.erase(p.begin());
    return p;
}

// ---- consistency report ----------------------------------------------------------------------

QStringList TVerificacoesCadastro::VERIFICACOES_COM_ERRO() { return RelatoriosCadastro(*this).comErro(); }

// Each check appends to linhas_ and adds nothing when it finds nothing, so an empty list means no
// finding. The last checks depend on the settings, state and year held in v_.
QStringList RelatoriosCadastro::comErro() {
    linhas_.clear();
    saldosNegativos();
    aPagarNegativo();
    processadoNegativo();
    liquidadoMaiorQueEmpenhado();
    receitasForaDoExercicio();
    empenhosForaDoExercicio();
    // Must follow the first six checks, since it adds its blank lines only if one of them has
    // written something.
    separaSecoes();
    empenhosOrcamentariosExtra();
    ordensSemEmpenho();
    if (v_.PCASP == QLatin1String("S")) controleVariacao();
    if (v_.UF == QLatin1String("SP") && v_.Mexer == QLatin1String("2020")) categoriasExcluidasAudesp();
    // "V" means another copy holds the repair and "C" that it is done, so either one skips it.
    // After a successful run the member itself becomes "C", and a second report from the same
    // object does not repeat the work.
    if (v_.anoExercicio() >= 2012 && v_.CORR_EXTRA != QLatin1String("V") && v_.CORR_EXTRA != QLatin1String("C"))
        corrigeEmpenhosExtras();
    if (v_.UF == QLatin1String("RR") && v_.anoExercicio() >= 2018) divergenciasModulos();
    return linhas_;
}

// The cast to two decimals keeps floating-point residue out: -0.001 becomes 0.00 and is not
// listed, while -0.01 is. Only fichas with EXTRA = 'N' count, and the list is not narrowed to the
// current company.
void RelatoriosCadastro::saldosNegativos() {
    const auto r = consulta(
        "SELECT A.EMPRESA, A.FICHA, A.SATUA FROM DESDIS A WHERE CAST(SATUA AS NUMERIC(14,2))<0 AND (A.EXTRA = 'N') " +
        v_.FiltraDB(QString(), QStringLiteral("AND")));
    if (r.vazio()) return;
    const QString urgente = QStringLiteral("  ********************    URGENTE ***************************");
    linhas_ << urgente << QStringLiteral("  As seguintes fichas de despesa estão com SALDOS DE DOTAÇÃO NEGATIVOS!!!")
            << QStringLiteral("  Providencie a correção da dotação através de decretos de suplementação ou com anulação de empenhos!!!")
            << QStringLiteral("  Esse erro só ocorre em casos que o banco de dados esta com problemas estruturais e com triggers de verificação de saldos desligadas ou com mal funcionamento!!!")
            << QStringLiteral("  O banco deve ser enviado ao suporte técnico ou Representação para correção e inspeção para verificar possível correção do problema!!!")
            << QStringLiteral("  Após corrigir os saldos o script 8943 deve ser executado novamente até que o banco possa ser enviado para correção !!!")
            << urgente;
    // The "#.0,00" pattern shows thousandths: -150.25 is printed as "-150,250" and -0.5 as
    // "-,500".
    for (std::size_t i = 0; i < r.linhas.size(); ++i)
        linhas_ << QStringLiteral("Ficha n.º ") + r.texto(i, "FICHA") + QStringLiteral(" --- Entidade: ") + r.texto(i, "EMPRESA") +
                       QStringLiteral(" --SALDO DE DOTAÇÃO ") + formataNumero(r.valor(i, "SATUA").toDouble(), QStringLiteral("#.0,00"));
}

// Adds up the rows of CALCULA_APAGAR per commitment up to the year's end and lists those where any
// of the three totals is below zero. Extra fichas take part only when their BALCO starts with
// 3211.
void RelatoriosCadastro::aPagarNegativo() {
    // Columns qualified: EMPRESA is also a column of DESDIS.
    const auto r = consulta(
        "SELECT A.PKEMP,A.EMPRESA,A.NEMPG,SUM(APAGAR) APAGAR,SUM(PROCESSADO) PROCESSADO,SUM(NPROCESSADO) NPROCESSADO "
        "FROM CALCULA_APAGAR(:FIM) A INNER JOIN DESDIS ON DESDIS.FICHA=A.FICHA AND DESDIS.DB=A.DB "
        "WHERE (DESDIS.EXTRA = 'N' OR (DESDIS.EXTRA = 'S' AND DESDIS.BALCO LIKE '3211%')) " +
            condicaoEmpresa(QStringLiteral("DESDIS")) + v_.FiltraDB(QStringLiteral("DESDIS"), QStringLiteral("AND")) +
            " GROUP BY A.PKEMP,A.EMPRESA,A.NEMPG HAVING SUM(APAGAR)<0 OR SUM(PROCESSADO)<0 OR SUM(NPROCESSADO) < 0 ",
        semInicio());
    if (r.vazio()) return;
    linhas_ << QStringLiteral("Inconsistência encontrada com o valor a pagar dos seguintes empenhos! Tire a situação do empenho e verifique a possível solução!");
    const QString f = QStringLiteral("#,##0.00");
    for (std::size_t i = 0; i < r.linhas.size(); ++i)
        linhas_ << QStringLiteral("EMPENHO:") + r.texto(i, "NEMPG") + QStringLiteral(" A PAGAR:") + formataNumero(r.valor(i, "APAGAR").toDouble(), f) +
                       QStringLiteral(" A PAGAR PROCESSADO:") + formataNumero(r.valor(i, "PROCESSADO").toDouble(), f) +
                       QStringLiteral(" A PAGAR NÃO PROCESSADO: ") + formataNumero(r.valor(i, "NPROCESSADO").toDouble(), f);
}

namespace {
// Shared tail for queries over calcula_situacao. It expects the procedure under alias A, brings in
// E (commitment) and D (allocation), and already opens the WHERE, so callers may append only AND
// conditions.
const QString juncoesSituacao = QStringLiteral(
    "INNER JOIN DESPES E ON E.PKEMP = A.PKEMP AND E.DB=A.DB "
    "INNER JOIN DESDIS D ON D.FICHA=A.FICHA AND D.DB=A.DB "
    "WHERE (D.EXTRA = 'N' OR (D.EXTRA = 'S' AND D.BALCO LIKE '3211%')) ");
}

// Lists commitments paid beyond what was liquidated: with 100 liquidated and 120 paid, PROCESSADO
// is -20 and shows as "-20,00". The HAVING casts the difference to two decimals so that rounding
// residue does not count. Columns are read by alias; the unnamed sums are not used.
void RelatoriosCadastro::processadoNegativo() {
    const auto p = semInicio();
    const auto r = consulta(
        "select D.EMPRESA,E.NEMPG,A.pkemp,sum(A.vadem),sum(A.vapag),sum(A.valiq),sum(A.valiq)-sum(A.vapag)PROCESSADO "
        "from calcula_situacao(:FIM) A " +
            juncoesSituacao + condicaoEmpresa(QStringLiteral("D")) + v_.FiltraDB(QStringLiteral("D"), QStringLiteral("AND")) +
            " group by A.pkemp,D.EMPRESA,E.NEMPG having (cast(sum(A.valiq)-sum(A.vapag) as numeric(14,2))<0)",
        p);
    if (r.vazio()) return;
    linhas_ << QStringLiteral("Inconsistência encontrada com o valor a pagar processado dos seguintes empenhos! Tire a situação do empenho e verifique a possível solução!");
    for (std::size_t i = 0; i < r.linhas.size(); ++i)
        linhas_ << QStringLiteral("ENTIDADE:") + r.texto(i, "EMPRESA") + QStringLiteral("->   EMPENHO:") + r.texto(i, "NEMPG") +
                       QStringLiteral("     VALOR A PAGAR PROCESSADO ESTÁ NEGATIVO:") +
                       formataNumero(r.valor(i, "PROCESSADO").toDouble(), QStringLiteral("#,##0.00"));
}

// Lists commitments whose liquidated total exceeds the committed one, for instance 100 against
// 130, where the difference of -30 passes the HAVING. The comparison is made on two decimals, as
// in processadoNegativo.
void RelatoriosCadastro::liquidadoMaiorQueEmpenhado() {
    const auto p = semInicio();
    const auto r = consulta(
        "select D.EMPRESA,E.NEMPG, E.TPEM,A.pkemp,SUM(A.VADEM) AS EMPENHADO, sum(A.vadem),sum(A.vapag),sum(A.valiq), "
        "SUM(A.VALIQ) AS LIQUIDADO,sum(A.valiq)-sum(A.vapag)PROCESSADO from calcula_situacao(:FIM) A " +
            juncoesSituacao + condicaoEmpresa(QStringLiteral("D")) + " " + v_.FiltraDB(QStringLiteral("D"), QStringLiteral("AND")) +
            "group by A.pkemp,E.TPEM,D.EMPRESA,E.NEMPG having (cast(sum(A.vadem)-sum(A.valiq) as numeric(14,2))<0) "
            "ORDER BY D.EMPRESA, E.NEMPG, E.TPEM",
        p);
    if (r.vazio()) return;
    linhas_ << QStringLiteral("Inconsistência encontrada com o valor Liquidado maior que o empenhado dos seguintes empenhos! Tire a situação do empenho e verifique a possível solução!");
    // A bare carriage return splits one entry into display lines, so each commitment remains a
    // single element of the list.
    const QString cr = QStringLiteral("\r");
    const QString f = QStringLiteral("#,##0.00");
    for (std::size_t i = 0; i < r.linhas.size(); ++i)
        linhas_ << QStringLiteral("ENTIDADE:") + r.texto(i, "EMPRESA") + QStringLiteral("->   EMPENHO:") +
                       formataNumero(r.valor(i, "NEMPG").toDouble(), QStringLiteral("000000")) + "/" + r.texto(i, "TPEM") + cr +
                       QStringLiteral("     EMPENHADO:") + formataNumero(r.valor(i, "EMPENHADO").toDouble(), f) + cr +
                       QStringLiteral("     LIQUIDADO:") + formataNumero(r.valor(i, "LIQUIDADO").toDouble(), f) + cr + cr;
}

// Lists receipts dated before :INI or after :FIM; for 2020 that is up to 31 December 2019 or from
// 1 January 2021. There is no heading, because each line carries the whole message. The company is
// left out of the parameters since the statement has no :EMPRESA.
void RelatoriosCadastro::receitasForaDoExercicio() {
    const auto r = consulta(
        "SELECT NLANC,FICHA,DTLAN FROM RECEIT WHERE (({periodo:DTLAN} < :INI) OR ({periodo:DTLAN} > :FIM)) " + v_.FiltraDB(QString(), QStringLiteral("AND")),
        parametrosAno(false));
    for (std::size_t i = 0; i < r.linhas.size(); ++i)
        linhas_ << QStringLiteral("Receita Numero ") + r.texto(i, "NLANC") + QStringLiteral(" no dia ") + r.texto(i, "DTLAN") +
                       QStringLiteral("! Não podem haver receitas efetuadas fora do exercício! Altere a data ou zere a receita!");
}

// Looks only at commitments on fichas with EXTRA = 'N'. The dates are compared as in
// receitasForaDoExercicio, but the findings share one heading and are framed by blank lines.
void RelatoriosCadastro::empenhosForaDoExercicio() {
    const auto r = consulta(
        "SELECT DESPES.NEMPG,despes.TPEM,despes.DATAE,despes.VADEM FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA "
        "AND DESDIS.DB=DESPES.DB WHERE EXTRA='N' AND ({periodo:DATAE}<:INI OR {periodo:DATAE}>:FIM) " +
            v_.FiltraDB(QStringLiteral("DESDIS"), QStringLiteral("AND")),
        parametrosAno(false));
    if (r.vazio()) return;
    linhas_ << QString() << QStringLiteral("ERRO:EXISTEM EMPENHOS COM DATA FORA DO EXERCÍCIO!")
            << QStringLiteral("SOLUÇÃO: Altere a data dos empenhos abaixo para o data correta ou zere o valor do empenho!");
    for (std::size_t i = 0; i < r.linhas.size(); ++i)
        linhas_ << QStringLiteral("Empenho Numero ") + r.texto(i, "NEMPG") + "-" + r.texto(i, "TPEM") + QStringLiteral(" no valor de ") +
                       formataNumero(r.valor(i, "VADEM").toDouble(), QStringLiteral("#,0.00")) + QStringLiteral(" !");
    linhas_ << QString();
}

// Does nothing on an empty list, so a report without findings stays truly empty rather than
// holding three blank lines.
void RelatoriosCadastro::separaSecoes() {
    if (!linhas_.isEmpty()) linhas_ << QString() << QString() << QString();
}

// Finds a contradiction between two tables: the commitment's type is 'EX' while its ficha is
// marked EXTRA = 'N'.
void RelatoriosCadastro::empenhosOrcamentariosExtra() {
    const auto r = consulta(
        "select a.*, b.empresa from despes a inner join desdis b on b.ficha = a.ficha and b.db=a.db where b.extra ='N' and "
        "a.tpem = 'EX' " +
        v_.FiltraDB(QStringLiteral("b"), QStringLiteral("AND")) + "order by b.ficha, a.nempg");
    if (r.vazio()) return;
    linhas_ << QStringLiteral("Os seguintes empenhos estão classificadas com fichas Orçamentárias e com o Tipo do Empenho Extra-Orçamentário!!! ")
            << QStringLiteral("Entre na tela de empenho e efetue a alteração ou reincorpore!!! ");
    for (std::size_t i = 0; i < r.linhas.size(); ++i)
        linhas_ << QStringLiteral("Empenho n.º ") + r.texto(i, "NEMPG") + QStringLiteral(" - Entidade: ") + r.texto(i, "EMPRESA");
}

// Lists orders with COMP = 'S' that have no SUBORD row for the same order and database number. NOT
// EXISTS gives each order at most once.
void RelatoriosCadastro::ordensSemEmpenho() {
    const auto r = consulta("select a.* from ordpag a where a.comp = 'S' " + v_.FiltraDB(QStringLiteral("a"), QStringLiteral("AND")) +
                            "and not exists (select b.ordpg from subord b where b.ordpg = a.ordpg and b.db=a.db)");
    if (r.vazio()) return;
    linhas_ << QStringLiteral("As seguintes Ordens de Pagamento estão pagas e não constam os empenhos!!! ")
            << QStringLiteral("Entre na Ordem de Pagamento (tecla F10) e efetue a correção!!! ");
    for (std::size_t i = 0; i < r.linhas.size(); ++i)
        linhas_ << QStringLiteral("Ordem de Pagamento n.º ") + r.texto(i, "ORDPGSEQ") + QStringLiteral(" - Entidade: ") + r.texto(i, "EMPRESA");
}

// COALESCE turns NULL into '0' on both sides, so NULL against '0' counts as equal and NULL against
// '1' as different. Without it a NULL would make the comparison unknown and hide the row.
void RelatoriosCadastro::controleVariacao() {
    const auto r = consulta(
        "SELECT A.FICHA, B.CODRE, C.NOMRE, a.empresa FROM RECDIS A INNER JOIN RECORC B ON B.FICHA = A.FICHA and  B.DB=A.DB "
        "INNER JOIN RECTAB C ON C.CODRE = A.CODRE AND C.DB=A.DB WHERE COALESCE(A.CONTR_VARIACAO,'0') <> "
        "COALESCE(B.CONTR_VARIACAO,'0') " +
        v_.FiltraDB(QStringLiteral("A"), QStringLiteral("AND")));
    if (r.vazio()) return;
    linhas_ << QStringLiteral("As seguintes Fichas de Receita estão com o Controle de Variação divergente do Orçamento com o Contas!!! ");
    for (std::size_t i = 0; i < r.linhas.size(); ++i)
        linhas_ << QStringLiteral("Ficha n.º ") + r.texto(i, "FICHA") + "-" + r.texto(i, "CODRE") + QStringLiteral(" --- Entidade: ") +
                       r.texto(i, "EMPRESA");
}

void RelatoriosCadastro::categoriasExcluidasAudesp() {
    // The parameters are built here because this statement has no dates. EMPRESA is added under
    // the same condition that makes condicaoEmpresa write :EMPRESA.
    ParametrosSql p;
    if (!v_.Empresa.isEmpty()) p.emplace_back("EMPRESA", db::Value(v_.Empresa));
    const auto r = consulta(
        "SELECT A.NEMPG, A.FICHA, A.CATEC FROM DESPES A INNER JOIN TABCATEC B ON B.CATEGORIA = A.CATEGORIA AND B.GRUPO = A.GRUPO "
        "AND B.MODALIDADE = A.MODALIDADE AND B.ELEMENTO = A.ELEMENTO AND B.DESDOBRO = A.DESDOBRO AND A.DB=B.DB "
        "INNER JOIN DESDIS C ON C.FICHA = A.FICHA AND C.DB=A.DB WHERE COALESCE(B.EXCLUIDO,'N') = 'S' " +
            condicaoEmpresa(QStringLiteral("C")) + v_.FiltraDB(QStringLiteral("A"), QStringLiteral("AND")) + " ORDER BY A.NEMPG ",
        p);
    if (r.vazio()) return;
    linhas_ << QStringLiteral("Os Empenhos abaixo estão com Categoria Econômica inválida para o AUDESP!!! ");
    for (std::size_t i = 0; i < r.linhas.size(); ++i)
        linhas_ << QStringLiteral("Empenho n.º ") + r.texto(i, "NEMPG") + QStringLiteral("- Ficha: ") + r.texto(i, "FICHA") +
                       QStringLiteral(" --- Categoria: ") + r.texto(i, "CATEC");
}

// Points ConexaoAnt at the given database, changing nothing but the path in its parameters. Any
// failure, including one in the context call, returns false after an attempt to disconnect, so the
// caller needs no exception handling of its own here.
bool RelatoriosCadastro::Conectou(const QString& caminho) {
    try {
        // The old connection is dropped first, so the new path takes effect on the connect that
        // follows.
        v_.ConexaoAnt.disconnect();
        v_.ConexaoAnt.params().database = caminho.toStdString();
        v_.ConexaoAnt.connect();
        // Hands the database number to the new session, so it has to run after each connect and
        // before any query on that connection.
        v_.ConexaoAnt.execute("EXECUTE PROCEDURE SET_CONTEXTO('_DB', '" + std::to_string(v_.FDB) + "');");
        return true;
    } catch (const std::exception&) {
        // An error while disconnecting is swallowed so that it cannot replace the plain false
        // result.
        try {
            v_.ConexaoAnt.disconnect();
        } catch (const std::exception&) {
        }
        return false;
    }
}

// Points the commitments carried over from last year's extra fichas at this year's allocation of
// the same extra ficha. CADCLI.CORR_EXTRA is the lock between copies: "V" is committed before the
// work starts, "C" with the changes, NULL when nothing changed or the repair failed.
void RelatoriosCadastro::corrigeEmpenhosExtras() {
    // Reads this year's commitments, last year's open ones and the map from old extra fichas to
    // new allocations, then moves each commitment whose ficha differs. It ends in one of four
    // ways: nothing changed, everything applied, some changes refused, or an exception. Each path
    // settles the transaction, the lock and the work datasets, in that order.
    db::Connection& con = v_.Conexao;
    // The repair's changes; the lock itself is written outside it.
    std::optional<db::Transacao> transacao;
    // The same filter goes into the updates that set, complete and release the lock, so they touch
    // the same CADCLI rows.
    const QString filtroCadcli = v_.FiltraDB(QString(), QStringLiteral("WHERE"));
    // Ending it uncommitted undoes the repair (a caller's transaction is left to the caller).
    const auto desfaz = [&] { transacao.reset(); };
    // Clears the column and its copy in v_ together; if the copy stayed, comErro could go on
    // skipping the repair. Call it after desfaz, because an update made inside the repair's open
    // transaction would be undone with it.
    const auto liberaTrava = [&] {
        con.execute(("update cadcli set corr_extra = NULL " + filtroCadcli).toStdString());
        v_.CORR_EXTRA.clear();
    };
    // The datasets and the connection are members of v_ and outlive this method, so they are
    // closed by hand on every path.
    const auto fechaTudo = [&] {
        v_.Qrx.close();
        v_.CDSAUX.close();
        v_.CDSANT.close();
        v_.CDSVERIFICA.close();
        v_.ConexaoAnt.disconnect();
    };
    try {
        bool alterou = false;
        int erros = 0;
        // A set, so that a commitment number refused more than once is reported once and in
        // ascending order.
        std::set<std::int64_t> recusados;
        // Last year's database is found by swapping the year in the current path. If it cannot be
        // opened, alterou stays false and the run ends as if there had been nothing to change.
        if (Conectou(caminhoAnoAnterior(QString::fromStdString(con.params().database), v_.anoExercicio()))) {
            v_.Qrx.close();
            v_.Qrx.setSql(("update cadcli set corr_extra = 'V' " + filtroCadcli).toStdString());
            v_.Qrx.execute();
            // Opened after the lock is written, so undoing the repair does not also remove the
            // "V"; liberaTrava clears that separately.
            transacao.emplace(con);
            db::DataSet& atuais = v_.CDSVERIFICA;
            atuais.close();
            atuais.setCommandText(("SELECT PKEMP, PKEMPE, FICHA, NEMPG FROM DESPES WHERE PKEMPE IS NOT NULL " +
                                   v_.FiltraDB(QString(), QStringLiteral("AND")))
                                      .toStdString());
            atuais.open();
            db::DataSet& anteriores = v_.CDSANT;
            anteriores.close();
            // FICHA here is the number of the extra ficha (c.extra), not that of the allocation.
            // Only commitments with something left qualify: 500 committed, 300 paid and 50
            // annulled leaves 150 and is kept, while 300 paid and 200 annulled leaves 0 and is
            // dropped. The cast avoids false remainders.
            anteriores.setCommandText(
                ("select a.pkemp, a.nempg, a.tpem, c.extra as ficha from despes a inner join desdis b on b.ficha = a.ficha and "
                 "b.db=a.db inner join extra c on c.extra = b.ficha_extra and c.empresa=b.empresa and c.db=b.db where b.extra = "
                 "'S' and substring(b.balco from 1 for 4) not in ('3237', '3211') and a.vadem > 0 and cast(a.vadem as "
                 "numeric(14,2)) - (cast(a.vapag as numeric(14,2)) + cast(a.anula as numeric(14,2))) <> 0 " +
                 v_.FiltraDB(QStringLiteral("b"), QStringLiteral("AND")) + "order by a.pkemp ")
                    .toStdString());
            anteriores.open();
            // findKey looks up by the index fields, so this index is what allows the search by
            // PKEMPE in the loop.
            anteriores.setIndexFieldNames("PKEMP");
            db::DataSet& fichas = v_.CDSAUX;
            fichas.close();
            // Maps the extra ficha's number of last year (EXTRA_ANT) to this year's allocation
            // (FICHA).
            fichas.setCommandText(("select a.ficha, b.extra_ant from desdis a inner join extra b on b.extra = a.ficha_extra and "
                                   "b.empresa=a.empresa and a.db=b.db " +
                                   v_.FiltraDB(QStringLiteral("a"), QStringLiteral("where")))
                                      .toStdString());
            fichas.open();
            fichas.setIndexFieldNames("EXTRA_ANT");

            const int colNempg = atuais.fieldIndex("NEMPG");
            // Follows the chain for each commitment. With PKEMPE 70, the old commitment 70 gives
            // extra ficha 12, and the row with EXTRA_ANT 12 gives allocation 9005, which becomes
            // the new FICHA. A missing link at either step leaves the commitment as it is.
            for (atuais.first(); !atuais.eof(); atuais.next()) {
                if (atuais.value("PKEMPE").isNull() || !anteriores.findKey({atuais.value("PKEMPE")})) continue;
                if (!fichas.findKey({anteriores.value("FICHA")})) continue;
                const db::Value nova = fichas.value("FICHA");
                // Commitments already on the right allocation are skipped, so a run with nothing
                // to mend leaves alterou false and does not mark the lock as done.
                if (nova.toInt() == atuais.value("FICHA").toInt()) continue;
                atuais.edit();
                atuais.setValue("FICHA", nova);
                atuais.post();
                // Remembers how many errors were already listed, so that the loop below reads just
                // the entries added by this apply.
                const std::size_t antes = atuais.applyErrors().size();
                const int falhas = atuais.applyUpdates(-1);
                erros += falhas;
                if (falhas > 0) {
                    for (std::size_t e = antes; e < atuais.applyErrors().size(); ++e)
                        if (colNempg >= 0 && colNempg < static_cast<int>(atuais.applyErrors()[e].row.size()))
                            recusados.insert(atuais.applyErrors()[e].row[static_cast<std::size_t>(colNempg)].toInt());
                    // If the error rows gave no number at all, the current commitment stands in,
                    // so that the message names at least one.
                    if (recusados.empty()) recusados.insert(atuais.value("NEMPG").toInt());
                }
                // Set even when the apply failed, so that refusals lead to the error branch and
                // not to the one for no changes.
                alterou = true;
            }
        }
        if (!alterou) {
            desfaz();
            liberaTrava();
            fechaTudo();
        } else if (erros == 0) {
            v_.Qrx.close();
            // The "C" is written inside the transaction, so the mark and the moved commitments are
            // committed together or not at all. The copy in v_ is changed only after the commit
            // has succeeded.
            v_.Qrx.setSql(("update cadcli set corr_extra = 'C' " + filtroCadcli).toStdString());
            v_.Qrx.execute();
            transacao->commit();
            transacao.reset();
            v_.CORR_EXTRA = QStringLiteral("C");
            fechaTudo();
        } else {
            // Some changes refused: none of them stays, and the next report tries again.
            desfaz();
            // Drops the refused changes still pending in the dataset, which undoing the
            // transaction does not touch.
            v_.CDSVERIFICA.cancelUpdates();
            liberaTrava();
            fechaTudo();
            QStringList numeros;
            for (const auto n : recusados) numeros << QString::number(n);
            linhas_ << QStringLiteral("*** ERRO ao efetuar a conferência dos empenhos extras *** Empenhos recusados: ") +
                           numeros.join(QStringLiteral(", "));
        }
    } catch (const std::exception&) {
        // An unfinished edit is cancelled first, then the changes are undone before the lock is
        // released. If one of these steps throws, the rest are skipped and the error line below is
        // still added.
        try {
            if (v_.CDSVERIFICA.active() && v_.CDSVERIFICA.state() != db::DataSetState::Browse) v_.CDSVERIFICA.cancel();
            desfaz();
            liberaTrava();
            fechaTudo();
        } catch (const std::exception&) {
        }
        // The exception ends here as a line of the report, so the checks that follow in comErro
        // still run.
        linhas_ << QStringLiteral("*** ERRO ao efetuar a conferência dos empenhos extras ***");
    }
}

// Compares the allocation tables of the two modules field by field in one statement, then lists
// expense and revenue from that single result by filtering it.
void RelatoriosCadastro::divergenciasModulos() {
    static const char* const campos[] = {"foninduso", "foncodigo", "fongrupo", "fonro", "vingrupo", "vincodigo"};
    // Builds one half of the union. For each field it adds a column such as foninduso_Diferente
    // holding 'S' or 'N', and an OR term that selects the row. Both halves use the same list, so
    // their columns line up as UNION needs.
    const auto parte = [](const char* tipo, const char* tabA, const char* tabB) {
        QString colunas, condicao;
        for (const char* c : campos) {
            // IS DISTINCT FROM treats NULL as a value: two NULLs are equal, and NULL against 5 is
            // a difference, where a plain <> would give unknown.
            colunas += QStringLiteral(", IIF(a.%1 IS DISTINCT FROM b.%1, 'S', 'N') AS %1_Diferente").arg(QLatin1String(c));
            condicao += (condicao.isEmpty() ? QString() : QStringLiteral(" OR ")) +
                        QStringLiteral("a.%1 IS DISTINCT FROM b.%1").arg(QLatin1String(c));
        }
        // Passing the arguments in one arg() call replaces the markers in a single pass, so
        // inserted text is not searched for markers again.
        return QStringLiteral("select '%1' as tipo, a.ficha%2 from %3 a inner join %4 b on b.ficha = a.ficha where (%5)")
            .arg(QLatin1String(tipo), colunas, QLatin1String(tabA), QLatin1String(tabB), condicao);
    };
    db::DataSet& ds = v_.CDSAUX;
    ds.close();
    ds.setCommandText((parte("RECEITA", "recdis", "recorc") + " union all " + parte("DESPESA", "desdis", "desorc") + " order by 1, 2")
                          .toStdString());
    ds.open();
    // The column names must match the aliases built in parte, apart from case. Each phrase but the
    // last ends in a comma, which lista relies on.
    static const std::pair<const char*, const char*> frases[] = {
        {"FONINDUSO_DIFERENTE", " \"Identificador de Uso\" da Fonte de Recurso (IDUSO),"},
        {"FONCODIGO_DIFERENTE", " \"Código\" da Fonte de Recurso,"},
        {"FONGRUPO_DIFERENTE", " \"Grupo\" da Fonte de Recurso,"},
        {"FONRO_DIFERENTE", " \"Detalhamento\" da Fonte de Recurso (FONRO),"},
        {"VINGRUPO_DIFERENTE", " \"Grupo\" do Código de Aplicação,"},
        {"VINCODIGO_DIFERENTE", " \"Código\" do Código de Aplicação."},
    };
    // Narrows the open dataset to one type and writes a heading and a line per ficha. A type
    // without rows returns before the heading, and a blank line separates the block from earlier
    // text.
    const auto lista = [&](const char* tipo, const QString& cabecalho) {
        ds.setFilter([tipo](const db::DataSet& d) { return QString::fromStdString(d.text("tipo")).trimmed() == QLatin1String(tipo); });
        ds.setFiltered(true);
        ds.first();
        if (ds.eof()) return;
        if (!linhas_.isEmpty()) linhas_ << QString();
        linhas_ << cabecalho;
        for (; !ds.eof(); ds.next()) {
            QString linha = QStringLiteral("Ficha ") + QString::fromStdString(ds.text("FICHA")) + ":";
            for (const auto& [coluna, frase] : frases)
                if (QString::fromStdString(ds.text(coluna)).trimmed() == QLatin1String("S")) linha += QString::fromUtf8(frase);
            // A line ends with whichever phrase came last. If only FONCODIGO differs it would end
            // in a comma, so that comma becomes a full stop; the VINCODIGO phrase already has one.
            if (linha.endsWith(QLatin1Char(','))) linha[linha.size() - 1] = QLatin1Char('.');
            linhas_ << linha;
        }
    };
    lista("DESPESA", QStringLiteral("As seguintes Fichas da Despesa estão com informações divergentes no módulo contas e no módulo orçamento:"));
    lista("RECEITA", QStringLiteral("As seguintes Fichas da Receita estão com informações divergentes no módulo contas e no módulo orçamento:"));
    // CDSAUX is a shared work dataset, and a filter left on would hide rows from its next user.
    // lista leaves its filter in place, so it is removed here after both calls.
    ds.setFiltered(false);
    ds.setFilter(nullptr);
}

// ---- funding-source field report -----------------------------------------------------------

QStringList TVerificacoesCadastro::VERIFICACOES_DESCON_DETALHE() { return RelatoriosCadastro(*this).desconDetalhe(); }

// Empty fields of the extra fichas are filled first, so the checks after it compare the completed
// values. Revenue is listed before expense, and the FONTE_STN lists apply from 2019 on.
QStringList RelatoriosCadastro::desconDetalhe() {
    linhas_.clear();
    const QString habilFonro = RetParams(QStringLiteral("CONTAS"), QStringLiteral("HABIL_FONRO"));
    preencheFontesExtras();
    verificaFichas(true, habilFonro);
    verificaFichas(false, habilFonro);
    if (v_.anoExercicio() >= 2019) fontesStnVazias();
    return linhas_;
}

// Reads the first matching row of CONFIG_VORK. A missing setting and a blank one both give empty
// text, so callers cannot tell them apart.
QString RelatoriosCadastro::RetParams(const QString& modulo, const QString& parametro) {
    db::Query q(v_.Conexao);
    const auto r = consulta(q,
                            "SELECT VALOR FROM CONFIG_VORK WHERE modulo = :MODULO  AND parametro = :PARAMETRO " +
                                v_.FiltraDB(QString(), QStringLiteral("AND")),
                            {{"MODULO", db::Value(modulo)}, {"PARAMETRO", db::Value(parametro)}});
    return r.vazio() ? QString() : r.texto(0, "VALOR");
}

// Revenue goes first and so has precedence: the expense pass reads EXTRA again and fills only what
// is still empty.
void RelatoriosCadastro::preencheFontesExtras() {
    // The expense pass only follows a revenue pass that found rows.
    if (preencheFontesExtras(QStringLiteral("RECDIS"), QStringLiteral("B"), QStringLiteral("REC_")))
        preencheFontesExtras(QStringLiteral("DESDIS"), QStringLiteral("C"), QStringLiteral("DES_"));
}

// Copies source fields from an allocation into its extra ficha where the latter has none. The
// result says whether the query found rows, not whether an update was made. The prefix keeps the
// allocation's columns apart from the equally named ones of EXTRA, as in REC_FONRO.
bool RelatoriosCadastro::preencheFontesExtras(const QString& tabela, const QString& alias, const QString& prefixo) {
    const QString b = alias;
    // The aliases are fixed in the join text, so RECDIS must be called with "B" and DESDIS with
    // "C".
    const QString juncao = tabela == QLatin1String("RECDIS")
                               ? QStringLiteral("LEFT JOIN RECDIS B ON B.EMPRESA = A.EMPRESA AND B.FICHA_EXTRA = A.EXTRA AND A.DB=B.DB")
                               : QStringLiteral("LEFT JOIN DESDIS C ON C.EMPRESA = A.EMPRESA AND C.FICHA_EXTRA = A.EXTRA  AND C.DB=A.DB ");
    const auto r = consulta(
        QStringLiteral("SELECT A.EMPRESA, A.EXTRA, A.FONINDUSO, A.FONGRUPO, A.FONCODIGO, A.FONRO,    %1.FONINDUSO AS %2FONINDUSO, "
                       "%1.FONGRUPO AS %2FONGRUPO, %1.FONCODIGO AS %2FONCODIGO, %1.FONRO AS %2FONRO FROM EXTRA A ")
                .arg(b, prefixo) +
        juncao +
        QStringLiteral(" WHERE ((A.FONINDUSO IS NULL) OR (TRIM(A.FONGRUPO) = '' OR A.FONGRUPO IS NULL) OR (TRIM(A.FONCODIGO) = '' OR "
                       "A.FONCODIGO IS NULL))  AND ((%1.FONINDUSO IS NOT NULL) OR (TRIM(%1.FONGRUPO) <> '' AND %1.FONGRUPO IS NOT NULL) OR "
                       "(TRIM(%1.FONCODIGO) <> '' AND %1.FONCODIGO IS NOT NULL)) ")
            .arg(b) +
        v_.FiltraDB(QStringLiteral("A"), QStringLiteral("AND")));
    static const char* const colunas[] = {"FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO"};
    for (std::size_t i = 0; i < r.linhas.size(); ++i)
        for (const char* c : colunas) {
            const std::string daFicha = prefixo.toStdString() + c;
            // An existing value in EXTRA is never overwritten, and an empty one in the allocation
            // is never copied. FONRO is filled here too, but it does not by itself make the query
            // select a row.
            if (!r.texto(i, c).isEmpty() || r.texto(i, daFicha).isEmpty()) continue;
            executa(QStringLiteral("UPDATE EXTRA SET %1 = :VALOR WHERE EMPRESA = :EMPRESA AND EXTRA = :EXTRA").arg(QLatin1String(c)),
                    {{"VALOR", r.valor(i, daFicha)}, {"EMPRESA", r.valor(i, "EMPRESA")}, {"EXTRA", r.valor(i, "EXTRA")}});
        }
    return !r.vazio();
}

// The statement must select EMPRESA and FICHA from alias A and end inside its WHERE with a space,
// because the database filter is appended as an AND condition. The heading is written only when
// rows were found.
void RelatoriosCadastro::listaFichas(const QString& sql, const QStringList& cabecalho) {
    const auto r = consulta(sql + v_.FiltraDB(QStringLiteral("A"), QStringLiteral("AND")));
    if (r.vazio()) return;
    linhas_ << cabecalho;
    for (std::size_t i = 0; i < r.linhas.size(); ++i)
        linhas_ << QStringLiteral("Ficha n.º ") + r.texto(i, "FICHA") + QStringLiteral(" --- Entidade: ") + r.texto(i, "EMPRESA");
}

// Runs the same series of checks on RECDIS or DESDIS. The order matters around FONRO: it is
// synchronised before the empty values are listed and before the divergences are compared, so a
// value just copied is not reported.
void RelatoriosCadastro::verificaFichas(bool receita, const QString& habilFonro) {
    const QString tabela = receita ? QStringLiteral("RECDIS") : QStringLiteral("DESDIS");
    const QString tipo = receita ? QStringLiteral("receita") : QStringLiteral("despesa");
    const QString base = QStringLiteral("SELECT A.EMPRESA, A.FICHA FROM %1 A WHERE ").arg(tabela);
    // Limits the lists to budget fichas and to those numbered 9000 and up. The SP check on the
    // pair 001/001 does not use it.
    const QString deOrcamento = QStringLiteral(" AND (A.EXTRA = 'N' OR A.FICHA >= 9000) ");
    // For text columns, where blanks count as empty too. FONINDUSO and FONRO are tested for NULL
    // alone.
    const auto vazio = [](const char* c) { return QStringLiteral("(TRIM(A.%1) = '' OR A.%1 IS NULL)").arg(QLatin1String(c)); };
    const auto cabecalho = [&](const QString& resto) { return QStringList{QStringLiteral("As seguintes fichas de %1 estão com a %2").arg(tipo, resto)}; };

    listaFichas(base + "A.FONINDUSO IS NULL" + deOrcamento, cabecalho(QStringLiteral("fonte iduso vazio !!!")));
    listaFichas(base + vazio("FONGRUPO") + deOrcamento, cabecalho(QStringLiteral("fonte grupo vazio !!!")));
    listaFichas(base + vazio("FONCODIGO") + deOrcamento, cabecalho(QStringLiteral("fonte código vazio !!!")));
    // RO synchronises whatever the setting says; other states do so only when HABIL_FONRO is "S".
    if (v_.UF == QLatin1String("RO") || habilFonro == QLatin1String("S")) sincronizaFonro(tabela);
    if (v_.UF == QLatin1String("RO"))
        listaFichas(base + "A.FONRO IS NULL" + deOrcamento, cabecalho(QStringLiteral("fonte detalhada vazia !!!")));
    listaFichas(base + vazio("VINGRUPO") + deOrcamento, cabecalho(QStringLiteral("vínculo grupo vazio !!!")));
    listaFichas(base + vazio("VINCODIGO") + deOrcamento, cabecalho(QStringLiteral("vínculo código vazio !!!")));
    if (v_.UF == QLatin1String("SP"))
        listaFichas(base + "(TRIM(A.VINGRUPO) = '001' AND TRIM(A.VINCODIGO) = '001') ",
                    cabecalho(QStringLiteral("vínculo 001 001. Este vínculo é inválido para o AUDESP !!!")));
    divergenciasExtra(receita);
}

// Works in both directions: the side whose FONRO is NULL receives the other's value. With NULL in
// EXTRA and 15 in the allocation, EXTRA becomes 15, and the reverse holds too. Two different
// values are left alone and show up in divergenciasExtra. The alias REC_FONRO is used for expense
// as well.
void RelatoriosCadastro::sincronizaFonro(const QString& tabela) {
    const auto r = consulta(
        QStringLiteral("SELECT A.EMPRESA, A.EXTRA, A.FONRO, B.FONRO AS REC_FONRO FROM EXTRA A LEFT JOIN %1 B ON B.EMPRESA = A.EMPRESA "
                       "AND B.FICHA_EXTRA = A.EXTRA AND B.DB=A.DB WHERE ((A.FONRO IS NULL AND B.FONRO IS NOT NULL) OR (A.FONRO IS NOT "
                       "NULL AND B.FONRO IS NULL))  AND (B.EXTRA = 'N' OR B.FICHA >= 9000) ")
            .arg(tabela) +
        v_.FiltraDB(QStringLiteral("A"), QStringLiteral("AND")));
    for (std::size_t i = 0; i < r.linhas.size(); ++i) {
        const ParametrosSql chave{{"EMPRESA", r.valor(i, "EMPRESA")}, {"EXTRA", r.valor(i, "EXTRA")}};
        if (r.valor(i, "FONRO").isNull() && !r.valor(i, "REC_FONRO").isNull()) {
            auto p = chave;
            p.emplace_back("VALOR", r.valor(i, "REC_FONRO"));
            executa(QStringLiteral("UPDATE EXTRA SET FONRO = :VALOR WHERE EMPRESA = :EMPRESA AND EXTRA = :EXTRA"), p);
        } else if (!r.valor(i, "FONRO").isNull() && r.valor(i, "REC_FONRO").isNull()) {
            auto p = chave;
            p.emplace_back("VALOR", r.valor(i, "FONRO"));
            executa(QStringLiteral("UPDATE %1 SET FONRO = :VALOR WHERE EMPRESA = :EMPRESA AND FICHA_EXTRA = :EXTRA").arg(tabela), p);
        }
    }
}

// FONINDUSO and FONRO compare NULL as -1, so NULL against 3 is a divergence and NULL against NULL
// is not. For the other fields a plain <> with NULL is unknown and does not select the row.
void RelatoriosCadastro::divergenciasExtra(bool receita) {
    const QString tabela = receita ? QStringLiteral("RECDIS") : QStringLiteral("DESDIS");
    const auto r = consulta(
        QStringLiteral("SELECT A.EMPRESA, A.FICHA, A.FICHA_EXTRA FROM %1 A INNER JOIN EXTRA B ON B.EMPRESA = A.EMPRESA AND B.EXTRA = "
                       "A.FICHA_EXTRA AND B.DB=A.DB WHERE (A.VINGRUPO <> B.VINGRUPO OR A.VINCODIGO <> B.VINCODIGO OR A.FONGRUPO <> "
                       "B.FONGRUPO OR A.FONCODIGO <> B.FONCODIGO OR A.FONTE_STN <> B.FONTE_STN OR COALESCE(A.FONINDUSO,-1) <> "
                       "COALESCE(B.FONINDUSO,-1) OR COALESCE(A.FONRO,-1) <> COALESCE(B.FONRO,-1)) AND (A.FICHA >= 9000) ")
            .arg(tabela) +
        v_.FiltraDB(QStringLiteral("A"), QStringLiteral("AND")));
    if (r.vazio()) return;
    linhas_ << QStringLiteral("Existe(m) divergência(s) entre vínculo ou fonte de recurso para as seguintes fichas de %1 !!!")
                   .arg(receita ? QStringLiteral("receita") : QStringLiteral("despesa"));
    // Each finding is one list entry: the ficha's line, a line break and then the hints from
    // VerificaMotivoErro, which runs one query per source field.
    for (std::size_t i = 0; i < r.linhas.size(); ++i) {
        const QString ficha = r.texto(i, "FICHA");
        const QString extra = r.texto(i, "FICHA_EXTRA");
        linhas_ << (receita ? QStringLiteral("Ficha Rec. n.º ") : QStringLiteral("Ficha Desp. n.º ")) + ficha +
                       QStringLiteral(" --- Ficha Extra: ") + extra + QStringLiteral(" --- Entidade: ") + r.texto(i, "EMPRESA") +
                       QStringLiteral("  ") + quebra + VerificaMotivoErro(ficha, extra);
    }
}

// Which field of an allocation disagrees with its extra ficha, and where to mend it. Reads the
// expense allocations for revenue lines too.
QString RelatoriosCadastro::VerificaMotivoErro(const QString& ficha, const QString& fichaExtra) {
    // Stays empty when no field's query returns a row, and the caller's line then ends with just
    // the line break.
    QString motivo;
    db::Query q(v_.Conexao);
    for (const auto& campo : camposFonte) {
        const QString c = QLatin1String(campo.campo);
        // With the inner join, a VINGRUPO missing from its code table gives no row, and the field
        // is passed over. The other fields use a left join, which keeps the row with an empty C so
        // that the missing code can be reported.
        const bool vinGrupo = c == QLatin1String("VINGRUPO");
        const QString juncao = vinGrupo ? QStringLiteral("INNER JOIN") : QStringLiteral("LEFT JOIN");
        const auto r = consulta(q,
                                QStringLiteral("SELECT %1A.FICHA, A.%2 AS A, B.%2 AS B, v.%2 AS C FROM DESDIS A %3 EXTRA B ON B.EMPRESA = "
                                               "A.EMPRESA AND B.EXTRA = A.FICHA_EXTRA AND B.DB = A.DB %3 %2 v ON %4 WHERE (A.FICHA = "
                                               ":FICHA OR B.EXTRA = :EXTRA) ")
                                        .arg(vinGrupo ? QString() : QStringLiteral("DISTINCT "), c, juncao, QLatin1String(campo.juncao)) +
                                    v_.FiltraDB(QStringLiteral("A"), QStringLiteral("AND")),
                                {{"FICHA", db::Value(ficha)}, {"EXTRA", db::Value(fichaExtra)}});
        if (r.vazio()) continue;
        // The heading is added once, by the first field that returns a row, even if that field
        // turns out to agree.
        if (motivo.isEmpty()) motivo = QStringLiteral("Solução Ficha Desp. n° ") + ficha + QStringLiteral(" - ");
        // Only the first row is judged, and the tests below stop at the first that applies: value
        // missing in the ficha, missing in the extra ficha, unknown in the code table, then
        // different. With A "01" and B empty, the hint points to the extra ficha. Equal and known
        // values add nothing.
        const QString a = r.texto(0, "A"), b = r.texto(0, "B"), cod = r.texto(0, "C");
        if (a.isEmpty())
            motivo += QStringLiteral("Informe o ") + c +
                      QStringLiteral(" nos dados da Ficha, em: menu Despesa -> 5 - Fichas de Despesa -> 1 - Manutenção de Ficha ") + quebra;
        else if (b.isEmpty())
            motivo += QStringLiteral("Informe o ") + c +
                      QStringLiteral(" nos dados da Ficha Extra, em: menu Despesa -> 5 - Fichas de Despesa -> 3 - Ficha Extra - Manutenção") + quebra;
        else if (cod.isEmpty())
            motivo += QStringLiteral("O ") + c +
                      QStringLiteral(" informado nas Ficha não existe em: menu Cadastros Auxiliares -> 6 - Vínculos (Código de Aplicação)") + quebra;
        else if (a != b)
            motivo += QStringLiteral("Verrifique, os dados do ") + c + QStringLiteral(" da Ficha e da Ficha Extra, os mesmo estão em desacordo. ") +
                      c + QStringLiteral(" Ficha: ") + a + QStringLiteral(", Ficha Extra: ") + b + quebra;
    }
    return motivo;
}

// Lists blank FONTE_STN values in four places: extra fichas, revenue allocations, expense
// allocations and bank-account details. Entries whose BALCO starts with 3211 are left out of the
// first and third; a NULL BALCO makes NOT IN unknown, so those rows are not listed either.
void RelatoriosCadastro::fontesStnVazias() {
    // Written for alias A, which is why the three statements that share it all name their table A.
    const QString vazia = QStringLiteral("(TRIM(A.FONTE_STN) = '' OR A.FONTE_STN IS NULL)");
    const auto extras = consulta("SELECT A.EMPRESA, A.EXTRA FROM EXTRA A WHERE " + vazia +
                                 " AND (SUBSTRING(A.BALCO FROM 1 FOR 4) NOT IN ('3211')) " + v_.FiltraDB(QStringLiteral("A"), QStringLiteral("AND")));
    if (!extras.vazio()) {
        linhas_ << QStringLiteral("As seguintes Fichas Extras estão com a Fonte STN vazia!!! ");
        for (std::size_t i = 0; i < extras.linhas.size(); ++i)
            linhas_ << QStringLiteral("Extra n.º ") + extras.texto(i, "EXTRA") + QStringLiteral(" --- Entidade: ") + extras.texto(i, "EMPRESA");
    }
    listaFichas("SELECT A.EMPRESA, A.FICHA FROM RECDIS A WHERE " + vazia + " ",
                {QStringLiteral("As seguintes Fichas Extras de Receitas estão com a Fonte STN vazia!!! ")});
    listaFichas("SELECT A.EMPRESA, A.FICHA FROM DESDIS A WHERE " + vazia + " AND (A.EXTRA = 'S' AND SUBSTRING(A.BALCO FROM 1 FOR 4) NOT IN ('3211')) ",
                {QStringLiteral("As seguintes Fichas Extras de Despesas estão com a Fonte STN vazia!!! ")});
    // Bank-account details of every company: the table carries no database number.
    const auto contas = consulta(QStringLiteral("SELECT DISTINCT B.EMPRESA, A.CONTA FROM DESCON_DETALHE A INNER JOIN DESCON B ON B.PK_DESCON = "
                                                "A.FK_DESCON WHERE (TRIM(A.FONTE_STN) = '' OR A.FONTE_STN IS NULL)"));
    if (contas.vazio()) return;
    linhas_ << QStringLiteral("Detalhamentos de Contas Bancárias estão com a Fonte STN vazia!!! ")
            << QStringLiteral("Solução: Informe a Fonte STN para o Detalhamento da Conta através do cadastro de Conta Bancária.");
    for (std::size_t i = 0; i < contas.linhas.size(); ++i)
        linhas_ << QStringLiteral("Conta n.º ") + contas.texto(i, "CONTA") + QStringLiteral(" --- Entidade: ") + contas.texto(i, "EMPRESA");
}

}  // namespace checks
