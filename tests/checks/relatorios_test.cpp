// The checks object's reports on two real company databases: this year's and last year's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "apoio_verificacoes.h"
#include "checks/relatorios.h"
#include "db/query.h"

using checks::TVerificacoesCadastro;

namespace {

// This year's database (VORK2022.FDB) and, when asked, last year's beside it (VORK2021.FDB).
class DuasBases {
    // Declared before conexao, so it is built first and destroyed last: the connection goes away
    // while the database object it was opened on still exists. Keep this order when adding
    // members.
    testdb::TempDatabase atual_;

public:
    // The file name comes from the parameter and not from ano_, because members are initialized in
    // declaration order and ano_ is the last one. The connection opened here stays open for the
    // whole test and serves both the setup statements and the later reads in valor.
    explicit DuasBases(const char* ano = "2022") : atual_(testdb::Kind::Company, std::string("VORK") + ano + ".FDB"), ano_(ano) {
        conexao.params() = atual_.params();
        conexao.connect();
    }
    // Inserts the company row that sets the state, the database number and the repair mark of a
    // test. The default "C" is the mark that CorrecaoDosEmpenhosExtrasGravada finds after a
    // finished repair, so tests about other checks start with the repair already done. A null
    // corrExtra stores SQL NULL, which leaves the repair pending.
    void empresa(const char* uf, const char* corrExtra = "C", const char* pcasp = "S", int numeroDB = -1) {
        // MEXER receives the same year that names the file, so DuasBases("2018") gives both
        // VORK2018.FDB and a row for 2018. The values follow the column list, not the parameter
        // order: numeroDB is the last parameter but the third value.
        conexao.execute("INSERT INTO CADCLI (CGC, MEXER, EST, DB, PCASP, CORR_EXTRA) VALUES ('27.165.745/0001-67', ?, ?, ?, ?, ?)",
                        {db::Value(ano_), db::Value(uf), db::Value(numeroDB), db::Value(pcasp), corrExtra ? db::Value(corrExtra) : db::Value()});
    }
    void executa(const std::vector<std::string>& comandos) {
        // The statements run one at a time in list order, so an UPDATE must come after the INSERT
        // whose row it changes, and an ALTER before the rows that need the new type.
        for (const auto& c : comandos) conexao.execute(c);
    }
    // Builds last year's database with these statements and puts it beside this year's.
    void anoAnterior(const std::vector<std::string>& comandos) {
        // With ano_ "2022", stoi gives 2022, one less is 2021, and the name becomes VORK2021.FDB.
        const std::string nome = "VORK" + std::to_string(std::stoi(ano_) - 1) + ".FDB";
        // This database object is local to the function, so its file has to be copied out before
        // the function returns.
        testdb::TempDatabase anterior(testdb::Kind::Company, nome);
        {
            // The inner block closes and destroys this connection before the copy below, so the
            // file is copied when the statements are finished and this connection is no longer
            // open on it.
            db::Connection c(anterior.params());
            c.connect();
            for (const auto& s : comandos) c.execute(s);
            c.disconnect();
        }
        // copy_file without options throws when the target exists, so a second anoAnterior call on
        // the same fixture fails. The tests call it before they run the report, which has to find
        // the file in place.
        std::filesystem::copy_file(anterior.path(), atual_.dir() + "/" + nome);
    }
    // Builds the object under test from the connection parameters, not from conexao, so what valor
    // reads after a report has gone through the database. Tests declare the result after the
    // fixture, so it is destroyed before the database.
    std::unique_ptr<TVerificacoesCadastro> cria(int numeroDB = -1) {
        checks::AmbienteVerificacoes amb;
        amb.parametros = atual_.params();
        // Answers -1 whatever number the test gives to cria; a test that wants another number
        // passes it through the constructor argument below.
        amb.numeroDB = [] { return -1; };
        amb.mensagens = std::make_shared<MensagensGravadas>();
        // The second database path points to a place that does not exist, so the expected lines
        // cannot depend on the contents of TCE_PCASP.FDB.
        return std::make_unique<TVerificacoesCadastro>(amb, QStringLiteral("1"), QString::fromStdString(atual_.path()),
                                                       QStringLiteral("/nao/existe/TCE_PCASP.FDB"), true, numeroDB);
    }
    // Reads the first column of the first row. An empty result gives a default Value, the same one
    // empresa binds for SQL NULL, so a test that asserts isNull relies on having inserted the row
    // it asks for.
    db::Value valor(const std::string& sql) {
        db::Query q(conexao, sql);
        q.open();
        return q.eof() ? db::Value() : q.value(0);
    }

    db::Connection conexao;
    std::string ano_;
};

// toStdString yields UTF-8, so the accented literals in the expected lists must be UTF-8 too.
// Vectors of std::string also let gtest print a readable difference when a report does not match.
std::vector<std::string> comoVetor(const QStringList& l) {
    std::vector<std::string> r;
    for (const auto& s : l) r.push_back(s.toStdString());
    return r;
}

// The blank lines that close the first group of checks (balances, commitments, dates) when one of
// them has reported something. Lines of later checks, such as the payment orders, come after them,
// and a report with later checks alone has no such blanks.
const std::vector<std::string> tresBrancos{"", "", ""};

// Takes the first list by value, so appending leaves the shared tresBrancos untouched. Nested as
// junta(x, junta(tresBrancos, y)) it gives x, the three blanks and then y.
std::vector<std::string> junta(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// In a pattern the dot marks the decimals and a comma asks for thousands groups, while the output
// uses the Brazilian signs. So "#.0,00" has three zeros after its dot and prints three decimals
// with no forced integer digit: -1234.5 becomes "-1.234,500" and 0.25 becomes ",250". The pattern
// "000000" pads 42 to "000042" but does not cut 1234567.
TEST(FormataNumero, PadroesDasLinhas) {
    struct Caso {
        double valor;
        const char* padrao;
        const char* esperado;
    } casos[] = {
        {1234567.891, "#,##0.00", "1.234.567,89"}, {0.5, "#,##0.00", "0,50"},     {-50, "#,##0.00", "-50,00"},
        {1234.5, "#,0.00", "1.234,50"},            {-1234.5, "#.0,00", "-1.234,500"}, {0.25, "#.0,00", ",250"},
        {-0.5, "#.0,00", "-,500"},                 {42, "000000", "000042"},        {1234567, "000000", "1234567"},
        {0, "#,##0.00", "0,00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(checks::formataNumero(c.valor, QString::fromLatin1(c.padrao)).toStdString(), c.esperado) << c.valor << " " << c.padrao;
    // A pattern outside the known ones is refused with an exception instead of being formatted in
    // some default way.
    EXPECT_THROW(checks::formataNumero(1, QStringLiteral("0.0")), checks::ErroVerificacoes);
}

// The year is replaced when no further digit follows it, and a server name before the path is left
// alone. In "/dados/20221/VORK2022.FDB" the folder stays, because 2022 is followed by 1 there,
// while the file name becomes VORK2021.FDB. A path without the year comes back unchanged, so it
// then equals the current one.
TEST(CaminhoAnoAnterior, SoOAnoInteiroNaParteDoCaminho) {
    struct Caso {
        const char* caminho;
        const char* esperado;
    } casos[] = {
        {"srv2022:/dados/2022/VORK2022.FDB", "srv2022:/dados/2021/VORK2021.FDB"},
        {"C:\\dados\\2022\\VORK2022.FDB", "C:\\dados\\2021\\VORK2021.FDB"},
        {"srv:C:\\2022\\a.fdb", "srv:C:\\2021\\a.fdb"},
        {"/dados/20221/VORK2022.FDB", "/dados/20221/VORK2021.FDB"},
        {"/dados/vork.fdb", "/dados/vork.fdb"},
    };
    for (const auto& c : casos) EXPECT_EQ(checks::caminhoAnoAnterior(QString::fromLatin1(c.caminho), 2022).toStdString(), c.esperado);
}

namespace {

// Code tables holding the codes of the funding-source report's fixtures.
const std::vector<std::string> tabelasDeCodigos{
    "INSERT INTO VINGRUPO (PK_VINGRUPO, VINGRUPO) VALUES (1, '001')",
    "INSERT INTO VINCODIGO (PK_VINCODIGO, VINGRUPO, VINCODIGO) VALUES (1, '001', '000')",
    "INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO) VALUES (1, '1')",
    "INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (1, '02')",
    "INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO) VALUES (2, '03')",
    "INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO) VALUES (1, '0001')",
    "INSERT INTO FONTE_STN (PK_FONTE_STN, FONTE_STN) VALUES (1, '1.500')",
    "INSERT INTO FONRO (PK_FONRO, FONRO) VALUES (1, 15)"};

// grupo is pasted as SQL text, so the caller supplies the quotes: "'02'" for a code, "NULL" for
// none. The other codes equal those of ficha, which leaves FONGRUPO as the one code that can
// differ between the two rows.
std::string extra(int numero, const char* grupo) {
    return "INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO, FONTE_STN) VALUES (" +
           std::to_string(numero) + ", 1, '218810101', '1', " + grupo + ", '0001', 15, '001', '000', '1.500')";
}

// The column EXTRA here is the flag "S" or "N", unlike in the EXTRA table, where it is the number;
// FICHA_EXTRA holds the link to that number. A budget row passes "N" and 0. SATUA is not set, so a
// test that needs a balance updates it afterwards.
std::string ficha(const char* tabela, int numero, const char* tipo, int fichaExtra, const char* grupo) {
    return std::string("INSERT INTO ") + tabela +
           " (FICHA, EMPRESA, EXTRA, FICHA_EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO, FONTE_STN) VALUES (" +
           std::to_string(numero) + ", 1, '" + tipo + "', " + std::to_string(fichaExtra) + ", '1', " + grupo +
           ", '0001', 15, '001', '000', '1.500')";
}

}  // namespace

// Guards against false alarms: every value sits on the right side of its limit. The commitment is
// worth 10, with 8 liquidated and 5 paid, so 5 remain to pay, 3 of them processed and 2 not, and
// the dates fall inside 2022.
TEST(VerificacoesComErro, BaseLimpaNaoDaLinha) {
    DuasBases b;
    b.empresa("ES");
    b.executa(tabelasDeCodigos);
    // The UPDATE has no WHERE because the INSERT just before it created the table's one row in
    // this test.
    b.executa({ficha("DESDIS", 1, "N", 0, "'02'"), "UPDATE DESDIS SET SATUA = 100",
               "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, VADEM, VAPAG, ANULA, FICHA) VALUES (1, 1, 'OR', '2022-03-01', 10, 5, 0, 1)",
               "INSERT INTO VIEWLIQ (PKEMP, DATAE, VALOR) VALUES (1, '2022-03-02', 8)",
               "INSERT INTO RECEIT (NLANC, FICHA, DTLAN) VALUES (1, 1, '2022-01-01')"});
    // Both reports run on the same object, so the second one is also checked after the first has
    // already used the connection.
    auto v = b.cria();
    EXPECT_TRUE(v->VERIFICACOES_COM_ERRO().isEmpty());
    EXPECT_TRUE(v->VERIFICACOES_DESCON_DETALHE().isEmpty());
}

// Each case holds the rows that trigger one finding and the complete report they must give, so a
// line added by another check fails the case as well.
TEST(VerificacoesComErro, CasosPorVerificacao) {
    // The report prints this banner before and after the negative balance text. The comparison is
    // exact, so the leading blanks and the number of asterisks matter.
    const std::string urgente = "  ********************    URGENTE ***************************";
    struct Caso {
        const char* nome;
        const char* uf;
        // Selects the database file and the company row, and with them the rules that apply: the
        // same excluded category is reported for SP in 2020 and not in 2021.
        const char* ano;
        std::vector<std::string> comandos;
        // The whole report in order, compared character by character, including blank lines, the
        // "\r" inside entries and the spelling of the messages. An empty list means that nothing
        // may be reported.
        std::vector<std::string> esperado;
    };
    // The amounts follow from the rows. To pay is value less paid, processed is liquidated less
    // paid, and not processed is the difference of the two. For commitment 42 that is 100 - 120 =
    // -20, 1200.5 - 120 = 1080.5 and -20 - 1080.5 = -1100.5. In the balance case ficha 6 is
    // negative too but stays out, because its EXTRA flag is "S".
    const std::vector<Caso> casos = {
        {"saldo negativo", "ES", "2022",
         {"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, SATUA) VALUES (5, 1, 'N', -1234.5)",
          "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, SATUA) VALUES (6, 1, 'S', -10)"},
         junta({urgente, "  As seguintes fichas de despesa estão com SALDOS DE DOTAÇÃO NEGATIVOS!!!",
                "  Providencie a correção da dotação através de decretos de suplementação ou com anulação de empenhos!!!",
                "  Esse erro só ocorre em casos que o banco de dados esta com problemas estruturais e com triggers de verificação de saldos desligadas ou com mal funcionamento!!!",
                "  O banco deve ser enviado ao suporte técnico ou Representação para correção e inspeção para verificar possível correção do problema!!!",
                "  Após corrigir os saldos o script 8943 deve ser executado novamente até que o banco possa ser enviado para correção !!!",
                urgente, "Ficha n.º 5 --- Entidade: 1 --SALDO DE DOTAÇÃO -1.234,500"},
               tresBrancos)},
        {"a pagar e processado negativos", "ES", "2022",
         {"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, SATUA) VALUES (1, 1, 'N', 0)",
          "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, VADEM, VAPAG, ANULA, FICHA) VALUES (1, 8, 'OR', '2022-03-01', 100, 150, 0, 1)",
          "INSERT INTO VIEWLIQ (PKEMP, DATAE, VALOR) VALUES (1, '2022-03-02', 100)"},
         junta({"Inconsistência encontrada com o valor a pagar dos seguintes empenhos! Tire a situação do empenho e verifique a possível solução!",
                "EMPENHO:8 A PAGAR:-50,00 A PAGAR PROCESSADO:-50,00 A PAGAR NÃO PROCESSADO: 0,00",
                "Inconsistência encontrada com o valor a pagar processado dos seguintes empenhos! Tire a situação do empenho e verifique a possível solução!",
                "ENTIDADE:1->   EMPENHO:8     VALOR A PAGAR PROCESSADO ESTÁ NEGATIVO:-50,00"},
               tresBrancos)},
        {"liquidado acima do empenhado, empenho 000042/EX", "ES", "2022",
         {"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, SATUA) VALUES (1, 1, 'N', 0)",
          "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, VADEM, VAPAG, ANULA, FICHA) VALUES (1, 42, 'EX', '2022-03-01', 100, 120, 0, 1)",
          "INSERT INTO VIEWLIQ (PKEMP, DATAE, VALOR) VALUES (1, '2022-03-02', 1200.5)"},
         junta({"Inconsistência encontrada com o valor a pagar dos seguintes empenhos! Tire a situação do empenho e verifique a possível solução!",
                "EMPENHO:42 A PAGAR:-20,00 A PAGAR PROCESSADO:1.080,50 A PAGAR NÃO PROCESSADO: -1.100,50",
                "Inconsistência encontrada com o valor Liquidado maior que o empenhado dos seguintes empenhos! Tire a situação do empenho e verifique a possível solução!",
                "ENTIDADE:1->   EMPENHO:000042/EX\r     EMPENHADO:100,00\r     LIQUIDADO:1.200,50\r\r"},
               junta(tresBrancos,
                     {"Os seguintes empenhos estão classificadas com fichas Orçamentárias e com o Tipo do Empenho Extra-Orçamentário!!! ",
                      "Entre na tela de empenho e efetue a alteração ou reincorpore!!! ", "Empenho n.º 42 - Entidade: 1"}))},
        {"receita do ano anterior", "ES", "2022",
         {"INSERT INTO RECEIT (NLANC, FICHA, DTLAN) VALUES (7, 1, '2021-12-31')"},
         junta({"Receita Numero 7 no dia 31/12/2021! Não podem haver receitas efetuadas fora do exercício! Altere a data ou zere a receita!"},
               tresBrancos)},
        {"empenhos fora do exercício, uma vez só", "ES", "2022",
         {"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, SATUA) VALUES (1, 1, 'N', 0)",
          "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, VADEM, VAPAG, ANULA, FICHA) VALUES (1, 3, 'OR', '2023-01-02', 1500, 0, 0, 1)"},
         junta({"", "ERRO:EXISTEM EMPENHOS COM DATA FORA DO EXERCÍCIO!",
                "SOLUÇÃO: Altere a data dos empenhos abaixo para o data correta ou zere o valor do empenho!",
                "Empenho Numero 3-OR no valor de 1.500,00 !", ""},
               tresBrancos)},
        {"ordem paga sem empenho", "ES", "2022",
         {"INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, COMP, EMPRESA) VALUES (1, 11, 'S', 1)",
          "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, COMP, EMPRESA) VALUES (2, 12, 'S', 1)", "INSERT INTO SUBORD (ORDPG) VALUES (2)"},
         {"As seguintes Ordens de Pagamento estão pagas e não constam os empenhos!!! ",
          "Entre na Ordem de Pagamento (tecla F10) e efetue a correção!!! ", "Ordem de Pagamento n.º 11 - Entidade: 1"}},
        {"controle de variação", "ES", "2022",
         {"INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, CONTR_VARIACAO) VALUES (4, 1, 'N', '1.1', 'S')",
          "INSERT INTO RECORC (FICHA, CODRE) VALUES (4, '1.1')", "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1.1', 'IPTU')"},
         {"As seguintes Fichas de Receita estão com o Controle de Variação divergente do Orçamento com o Contas!!! ",
          "Ficha n.º 4-1.1 --- Entidade: 1"}},
        {"categoria excluída SP 2020", "SP", "2020",
         {"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, SATUA) VALUES (1, 1, 'N', 0)",
          "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXCLUIDO) VALUES ('3', '3', '90', '39', '001', 'S')",
          "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, VADEM, FICHA, CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO) "
          "VALUES (1, 9, 'OR', 0, 1, '3.3.90.39.001', '3', '3', '90', '39', '001')"},
         {"Os Empenhos abaixo estão com Categoria Econômica inválida para o AUDESP!!! ", "Empenho n.º 9- Ficha: 1 --- Categoria: 3.3.90.39.001"}},
        {"categoria excluída SP 2021 não é vista", "SP", "2021",
         {"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, SATUA) VALUES (1, 1, 'N', 0)",
          "INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, EXCLUIDO) VALUES ('3', '3', '90', '39', '001', 'S')",
          "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, VADEM, FICHA, CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO) "
          "VALUES (1, 9, 'OR', 0, 1, '3.3.90.39.001', '3', '3', '90', '39', '001')"},
         {}},
        {"divergências RR entre contas e orçamento", "RR", "2019",
         {"INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, FONINDUSO, FONCODIGO, FONGRUPO) VALUES (3, 1, 'N', '1', '01', '1')",
          "INSERT INTO RECORC (FICHA, FONINDUSO, FONCODIGO, FONGRUPO) VALUES (3, '2', '02', '1')",
          "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, SATUA, VINCODIGO) VALUES (8, 1, 'N', 0, '001')",
          "INSERT INTO DESORC (FICHA, VINCODIGO) VALUES (8, '002')"},
         {"As seguintes Fichas da Despesa estão com informações divergentes no módulo contas e no módulo orçamento:",
          "Ficha 8: \"Código\" do Código de Aplicação.", "",
          "As seguintes Fichas da Receita estão com informações divergentes no módulo contas e no módulo orçamento:",
          "Ficha 3: \"Identificador de Uso\" da Fonte de Recurso (IDUSO), \"Código\" da Fonte de Recurso."}},
    };
    // A new fixture per case keeps the rows of one case from showing up in the report of the next.
    for (const auto& c : casos) {
        DuasBases b(c.ano);
        b.empresa(c.uf);
        b.executa(c.comandos);
        auto v = b.cria();
        EXPECT_EQ(comoVetor(v->VERIFICACOES_COM_ERRO()), c.esperado) << c.nome;
    }
}

// Both receipts are dated outside 2022, but the object is created for database 3, so number 8,
// which belongs to database 4, must not appear.
TEST(VerificacoesComErro, ComNumeroDeBaseSoAsReceitasDaBase) {
    DuasBases b;
    b.empresa("ES", "C", "S", 3);
    b.executa({"INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DB) VALUES (7, 1, '2021-12-31', 3)",
               "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DB) VALUES (8, 1, '2021-12-31', 4)"});
    auto v = b.cria(3);
    EXPECT_EQ(comoVetor(v->VERIFICACOES_COM_ERRO()),
              junta({"Receita Numero 7 no dia 31/12/2021! Não podem haver receitas efetuadas fora do exercício! Altere a data ou zere a receita!"},
                    tresBrancos));
}

// A database that keeps the entry dates with a time of day: the whole last day belongs to the
// year, the next year's first instant does not.
TEST(VerificacoesComErro, DatasComHoraNoUltimoDiaDoAno) {
    DuasBases b;
    b.empresa("ES");
    // The types change in a call of their own before any row goes in; a DATE column could not keep
    // the 17:45 that the test is about.
    b.executa({"ALTER TABLE RECEIT ALTER DTLAN TYPE TIMESTAMP", "ALTER TABLE DESPES ALTER DATAE TYPE TIMESTAMP"});
    // Receipt 701 and commitment 5 are the critical rows: an upper limit of 31/12 at midnight
    // would wrongly put their 17:45 outside the year. Receipt 702 and commitment 6 lie exactly on
    // the first instant of 2023 and must be reported.
    b.executa({"INSERT INTO RECEIT (NLANC, FICHA, DTLAN) VALUES (700, 1, '2022-01-01 08:30')",
               "INSERT INTO RECEIT (NLANC, FICHA, DTLAN) VALUES (701, 1, '2022-12-31 17:45')",
               "INSERT INTO RECEIT (NLANC, FICHA, DTLAN) VALUES (702, 1, '2023-01-01 00:00')",
               "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, SATUA) VALUES (1, 1, 'N', 0)",
               "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, VADEM, VAPAG, ANULA, FICHA) VALUES (1, 5, 'OR', '2022-12-31 17:45', 100, 0, 0, 1)",
               "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, VADEM, VAPAG, ANULA, FICHA) VALUES (2, 6, 'OR', '2023-01-01 00:00', 200, 0, 0, 1)"});
    auto v = b.cria();
    EXPECT_EQ(comoVetor(v->VERIFICACOES_COM_ERRO()),
              junta({"Receita Numero 702 no dia 01/01/2023! Não podem haver receitas efetuadas fora do exercício! Altere a data ou zere a receita!",
                     "", "ERRO:EXISTEM EMPENHOS COM DATA FORA DO EXERCÍCIO!",
                     "SOLUÇÃO: Altere a data dos empenhos abaixo para o data correta ou zere o valor do empenho!",
                     "Empenho Numero 6-OR no valor de 200,00 !", ""},
                    tresBrancos));
}

// Receipt dates kept as text, day first, as older installations keep them: read as dates, not
// compared as texts with the year's bounds.
TEST(VerificacoesComErro, ReceitasComDataGuardadaComoTexto) {
    DuasBases b;
    b.empresa("ES");
    b.executa({"ALTER TABLE RECEIT ALTER DTLAN TYPE VARCHAR(30)"});
    // In text order '31/12/2022 17:45' comes after '01/01/2023' although its date is earlier, so a
    // text comparison would confuse the two. Row 703 adds dots, a one-digit month and a two-digit
    // year, and must be read as 15/03/2022.
    b.executa({"INSERT INTO RECEIT (NLANC, FICHA, DTLAN) VALUES (700, 1, '01/01/2022')",
               "INSERT INTO RECEIT (NLANC, FICHA, DTLAN) VALUES (701, 1, '31/12/2022 17:45')",
               "INSERT INTO RECEIT (NLANC, FICHA, DTLAN) VALUES (702, 1, '01/01/2023')",
               "INSERT INTO RECEIT (NLANC, FICHA, DTLAN) VALUES (703, 1, '15.3.22')"});
    auto v = b.cria();
    EXPECT_EQ(comoVetor(v->VERIFICACOES_COM_ERRO()),
              junta({"Receita Numero 702 no dia 01/01/2023! Não podem haver receitas efetuadas fora do exercício! Altere a data ou zere a receita!"},
                    tresBrancos));
}

namespace {

// The two procedures as the company script declares them, with a TIMESTAMP input: what an
// installation whose procedures sum up to an instant has.
std::vector<std::string> procedimentosComEntradaTimestamp() {
    std::ifstream f(testdb::scriptsDir() + "/company.sql");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string script((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<std::string> r;
    for (const char* nome : {"CALCULA_SITUACAO", "CALCULA_APAGAR"}) {
        const std::string cabeca = std::string("CREATE PROCEDURE ") + nome + " (DATA DATE)";
        // If the header is not found, ini is npos, the search for the end then also yields npos,
        // and the check below catches both failures, as well as a script that could not be opened.
        const std::size_t ini = script.find(cabeca);
        const std::size_t fim = script.find("END^", ini);
        // EXPECT and not ASSERT, because ASSERT macros return without a value and this function
        // returns a vector. The continue below then keeps npos out of the length calculation.
        EXPECT_NE(fim, std::string::npos) << nome;
        if (fim == std::string::npos) continue;
        // Keeps the text after the old header up to and including END; the + 3 leaves out the
        // caret, which is the script's terminator and not part of the statement. For
        // CALCULA_APAGAR the header has 43 characters, so with ini 100 and fim 500 the body starts
        // at 143 and is 503 - 143 = 360 long.
        r.push_back(std::string("ALTER PROCEDURE ") + nome + " (DATA TIMESTAMP)" + script.substr(ini + cabeca.size(), fim + 3 - ini - cabeca.size()));
    }
    return r;
}

}  // namespace

// Dates with a time of day and procedures that sum up to an instant give the lines the same
// data give with DATE columns: the year's end reaches the procedures as the last instant of
// 31/12 (a commitment and a liquidation of 31/12 in the afternoon count in the year).
TEST(VerificacoesComErro, ProcedimentosComEntradaTimestamp) {
    // One expected list for both column types. Commitment 9 is worth 50, with nothing paid and 80
    // liquidated: 50 to pay, 80 processed and -30 not processed. Commitment 8 must stay out; if
    // its liquidation of 31/12 were missed, its processed amount would be 0 - 100 = -100 and it
    // would appear.
    const std::vector<std::string> esperado = junta(
        {"Inconsistência encontrada com o valor a pagar dos seguintes empenhos! Tire a situação do empenho e verifique a possível solução!",
         "EMPENHO:9 A PAGAR:50,00 A PAGAR PROCESSADO:80,00 A PAGAR NÃO PROCESSADO: -30,00",
         "Inconsistência encontrada com o valor Liquidado maior que o empenhado dos seguintes empenhos! Tire a situação do empenho e verifique a possível solução!",
         "ENTIDADE:1->   EMPENHO:000009/OR\r     EMPENHADO:50,00\r     LIQUIDADO:80,00\r\r",
         "Receita Numero 702 no dia 01/01/2023! Não podem haver receitas efetuadas fora do exercício! Altere a data ou zere a receita!"},
        tresBrancos);
    // The DATE run comes first and shows that the expected list holds without times; the second
    // run must then match it.
    for (const bool comHora : {false, true}) {
        SCOPED_TRACE(comHora ? "TIMESTAMP com hora" : "DATE");
        DuasBases b;
        b.empresa("ES");
        // Tables and procedures change together, before any row is inserted. With a DATE input the
        // procedures could not receive the last instant of the day.
        if (comHora) {
            b.executa({"ALTER TABLE RECEIT ALTER DTLAN TYPE TIMESTAMP", "ALTER TABLE DESPES ALTER DATAE TYPE TIMESTAMP",
                       "ALTER TABLE VIEWLIQ ALTER DATAE TYPE TIMESTAMP"});
            b.executa(procedimentosComEntradaTimestamp());
        }
        // Added to the date literals, so one set of statements serves both runs. Receipt 702 goes
        // without it and is midnight of 01/01/2023 in either type.
        const std::string h = comHora ? " 17:45" : "";
        // Commitment 8 paid and liquidated in full (its liquidation on 31/12); 9 of 31/12
        // liquidated above its value on the same day; the revenue of 31/12 belongs to the year.
        b.executa({"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, SATUA) VALUES (1, 1, 'N', 0)",
                   "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, VADEM, VAPAG, ANULA, FICHA) VALUES (1, 8, 'OR', '2022-03-01" + h +
                       "', 100, 100, 0, 1)",
                   "INSERT INTO VIEWLIQ (PKEMP, DATAE, VALOR) VALUES (1, '2022-12-31" + h + "', 100)",
                   "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, DATAE, VADEM, VAPAG, ANULA, FICHA) VALUES (2, 9, 'OR', '2022-12-31" + h +
                       "', 50, 0, 0, 1)",
                   "INSERT INTO VIEWLIQ (PKEMP, DATAE, VALOR) VALUES (2, '2022-12-31" + h + "', 80)",
                   "INSERT INTO RECEIT (NLANC, FICHA, DTLAN) VALUES (701, 1, '2022-12-31" + h + "')",
                   "INSERT INTO RECEIT (NLANC, FICHA, DTLAN) VALUES (702, 1, '2023-01-01')"});
        auto v = b.cria();
        EXPECT_EQ(comoVetor(v->VERIFICACOES_COM_ERRO()), esperado);
    }
}

namespace {

// Commitment 100 of last year on extra ficha 11 (allocation 900), open balance; this year extra
// ficha 21 continues 11 and allocation 950 uses it; commitment 5 (number 77) continues 100.
const std::vector<std::string> empenhoExtraAnterior{
    "INSERT INTO EXTRA (EXTRA, EMPRESA) VALUES (11, 1)",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FICHA_EXTRA, BALCO, SATUA) VALUES (900, 1, 'S', 11, '218810101', 0)",
    "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, VADEM, VAPAG, ANULA, FICHA) VALUES (100, 77, 'EX', 100, 40, 0, 900)"};
// Commitment 5 starts on ficha 940, which has no DESDIS row. The right one follows from the links:
// PKEMPE 100 leads to last year's ficha 900, its FICHA_EXTRA is 11, extra ficha 21 has EXTRA_ANT
// 11, and allocation 950 points to 21. Its value of 60 is last year's open balance, 100 - 40.
const std::vector<std::string> empenhoExtraAtual{
    "INSERT INTO EXTRA (EXTRA, EMPRESA, EXTRA_ANT) VALUES (21, 1, 11)",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FICHA_EXTRA, BALCO, SATUA) VALUES (950, 1, 'S', 21, '218810101', 0)",
    "INSERT INTO DESPES (PKEMP, PKEMPE, NEMPG, TPEM, VADEM, VAPAG, ANULA, FICHA) VALUES (5, 100, 77, 'EX', 60, 0, 0, 940)"};

}  // namespace

// A successful repair adds no line to the report; its traces are the new ficha and the mark "C",
// checked both in the table and in the object's own copy.
TEST(VerificacoesComErro, CorrecaoDosEmpenhosExtrasGravada) {
    DuasBases b;
    b.empresa("ES", nullptr);
    b.executa(empenhoExtraAtual);
    // Last year's file must be beside the current one before the report runs, since the repair
    // happens inside VERIFICACOES_COM_ERRO.
    b.anoAnterior(empenhoExtraAnterior);
    auto v = b.cria();
    EXPECT_TRUE(v->VERIFICACOES_COM_ERRO().isEmpty());
    EXPECT_EQ(b.valor("SELECT FICHA FROM DESPES WHERE PKEMP = 5").toInt(), 950);
    EXPECT_EQ(b.valor("SELECT CORR_EXTRA FROM CADCLI").toString(), "C");
    EXPECT_EQ(v->corrExtra().toStdString(), "C");
    // The repair must end its transaction itself; one left open would keep its locks after the
    // report has returned.
    EXPECT_FALSE(v->conexao().inTransaction());
}

TEST(VerificacoesComErro, CorrecaoComLinhaRecusadaEDesfeita) {
    DuasBases b;
    b.empresa("ES", nullptr);
    b.executa(empenhoExtraAtual);
    // Makes the database refuse exactly the value the repair wants to write. The constraint is
    // added while the row still holds 940, so existing data satisfies it.
    b.executa({"ALTER TABLE DESPES ADD CONSTRAINT CK_TESTE_FICHA CHECK (FICHA <> 950)"});
    b.anoAnterior(empenhoExtraAnterior);
    auto v = b.cria();
    // The refused commitment is named by its number, 77, and not by its key, 5.
    EXPECT_EQ(comoVetor(v->VERIFICACOES_COM_ERRO()),
              std::vector<std::string>{"*** ERRO ao efetuar a conferência dos empenhos extras *** Empenhos recusados: 77"});
    // The failure leaves the data as it was: the old ficha, a NULL mark so that the repair is
    // still pending, an empty copy in the object and no open transaction.
    EXPECT_EQ(b.valor("SELECT FICHA FROM DESPES WHERE PKEMP = 5").toInt(), 940);
    EXPECT_TRUE(b.valor("SELECT CORR_EXTRA FROM CADCLI").isNull());
    EXPECT_TRUE(v->corrExtra().isEmpty());
    EXPECT_FALSE(v->conexao().inTransaction());
}

// Three ways in which the repair does not take place. Each one leaves ficha 940 and an empty
// report, and the first two differ in what happens to the mark.
TEST(VerificacoesComErro, SemBaseAnteriorOuAntesDe2012NaoCorrige) {
    {  // the previous year's file is missing: the lock is released and nothing is said
        DuasBases b;
        b.empresa("ES", "X");
        b.executa(empenhoExtraAtual);
        auto v = b.cria();
        EXPECT_TRUE(v->VERIFICACOES_COM_ERRO().isEmpty());
        EXPECT_TRUE(b.valor("SELECT CORR_EXTRA FROM CADCLI").isNull());
        EXPECT_EQ(b.valor("SELECT FICHA FROM DESPES WHERE PKEMP = 5").toInt(), 940);
    }
    {  // 2011: no repair at all, even with last year's database in place
        // The fixture for 2011 places VORK2010.FDB beside it, so the missing repair is due to the
        // year and not to a missing file. The mark "X" stays, whereas the case above clears it.
        DuasBases b("2011");
        b.empresa("ES", "X");
        b.executa(empenhoExtraAtual);
        b.anoAnterior(empenhoExtraAnterior);
        auto v = b.cria();
        EXPECT_TRUE(v->VERIFICACOES_COM_ERRO().isEmpty());
        EXPECT_EQ(b.valor("SELECT CORR_EXTRA FROM CADCLI").toString(), "X");
        EXPECT_EQ(b.valor("SELECT FICHA FROM DESPES WHERE PKEMP = 5").toInt(), 940);
    }
    {  // "V" left by another copy: the repair is skipped
        // Unlike "X", the mark "V" keeps the repair from starting, although last year's file and
        // the rows to repair are there.
        DuasBases b;
        b.empresa("ES", "V");
        b.executa(empenhoExtraAtual);
        b.anoAnterior(empenhoExtraAnterior);
        auto v = b.cria();
        EXPECT_TRUE(v->VERIFICACOES_COM_ERRO().isEmpty());
        EXPECT_EQ(b.valor("SELECT FICHA FROM DESPES WHERE PKEMP = 5").toInt(), 940);
    }
}

TEST(VerificacoesDesconDetalhe, PreencheGrupoDaFichaExtraPelaReceita) {
    DuasBases b("2018");
    b.empresa("ES");
    b.executa(tabelasDeCodigos);
    // Extra ficha 7 has no FONGRUPO and the revenue ficha linked to it has '02'. The report copies
    // the code over before comparing, so the two agree and no line results.
    b.executa({extra(7, "NULL"), ficha("RECDIS", 9001, "S", 7, "'02'")});
    auto v = b.cria();
    EXPECT_TRUE(v->VERIFICACOES_DESCON_DETALHE().isEmpty());
    EXPECT_EQ(b.valor("SELECT FONGRUPO FROM EXTRA WHERE EXTRA = 7").toString(), "02");
}

// The counterpart of the test above: the same empty FONGRUPO, but the linked ficha is in DESDIS,
// and an expense ficha does not supply the missing code.
TEST(VerificacoesDesconDetalhe, SemReceitaADespesaNaoPreenche) {
    DuasBases b("2018");
    b.empresa("ES");
    b.executa(tabelasDeCodigos);
    b.executa({extra(7, "NULL"), ficha("DESDIS", 9005, "S", 7, "'02'")});
    auto v = b.cria();
    // The returned lines are not examined, since the test is about what the call leaves in the
    // table.
    v->VERIFICACOES_DESCON_DETALHE();
    EXPECT_TRUE(b.valor("SELECT FONGRUPO FROM EXTRA WHERE EXTRA = 7").isNull());
}

// With both codes present nothing is filled in, and the difference between '03' and '02' is
// reported. The hint is part of the same entry as the ficha, joined by "\r\n", so the list has two
// elements and not three.
TEST(VerificacoesDesconDetalhe, DivergenciaComAFichaExtraEADica) {
    DuasBases b("2018");
    b.empresa("ES");
    b.executa(tabelasDeCodigos);
    b.executa({extra(7, "'03'"), ficha("DESDIS", 9005, "S", 7, "'02'")});
    auto v = b.cria();
    EXPECT_EQ(comoVetor(v->VERIFICACOES_DESCON_DETALHE()),
              (std::vector<std::string>{
                  "Existe(m) divergência(s) entre vínculo ou fonte de recurso para as seguintes fichas de despesa !!!",
                  "Ficha Desp. n.º 9005 --- Ficha Extra: 7 --- Entidade: 1  \r\nSolução Ficha Desp. n° 9005 - Verrifique, os dados do "
                  "FONGRUPO da Ficha e da Ficha Extra, os mesmo estão em desacordo. FONGRUPO Ficha: 02, Ficha Extra: 03\r\n"}));
}

TEST(VerificacoesDesconDetalhe, CamposVaziosESincronizacaoRO) {
    DuasBases b("2018");
    b.empresa("RO");
    b.executa(tabelasDeCodigos);
    // The UPDATE clears FONRO on ficha 9001, which is linked to extra ficha 7 with FONRO 15 and
    // can take the value from there. Expense ficha 3 has the flag 'N' and no linked extra, so its
    // empty FONRO is reported instead.
    b.executa({extra(7, "'02'"), ficha("RECDIS", 9001, "S", 7, "'02'"), "UPDATE RECDIS SET FONRO = NULL",
               "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) "
               "VALUES (3, 1, 'N', '1', '02', '0001', '001', '000')"});
    auto v = b.cria();
    EXPECT_EQ(comoVetor(v->VERIFICACOES_DESCON_DETALHE()),
              (std::vector<std::string>{"As seguintes fichas de despesa estão com a fonte detalhada vazia !!!", "Ficha n.º 3 --- Entidade: 1"}));
    EXPECT_EQ(b.valor("SELECT FONRO FROM RECDIS WHERE FICHA = 9001").toInt(), 15);
}

// The same account detail without a source is accepted in 2018 and reported in 2019. Entity 2 in
// the expected line comes from the DESCON row; the object itself is created with "1".
TEST(VerificacoesDesconDetalhe, FonteStnSoDesde2019) {
    for (const char* ano : {"2018", "2019"}) {
        DuasBases b(ano);
        b.empresa("ES");
        b.executa({"INSERT INTO DESCON (PK_DESCON, EMPRESA, CONTA) VALUES (1, 2, '123-4')",
                   "INSERT INTO DESCON_DETALHE (FK_DESCON, CONTA) VALUES (1, '123-4')"});
        auto v = b.cria();
        const auto linhas = comoVetor(v->VERIFICACOES_DESCON_DETALHE());
        // ano is a plain character pointer, so it is turned into a string first; comparing it
        // directly with the literal would compare addresses.
        if (std::string(ano) == "2018")
            EXPECT_TRUE(linhas.empty());
        else
            EXPECT_EQ(linhas, (std::vector<std::string>{
                                  "Detalhamentos de Contas Bancárias estão com a Fonte STN vazia!!! ",
                                  "Solução: Informe a Fonte STN para o Detalhamento da Conta através do cadastro de Conta Bancária.",
                                  "Conta n.º 123-4 --- Entidade: 2"}));
    }
}

// Runs both reports over the larger demonstration data and requires that neither throws. The lines
// themselves are not checked, because they depend on that data.
TEST(Relatorios, RodamNaBaseDeDemonstracao) {
    testdb::TempDatabase demo(testdb::Kind::CompanyDemo);
    checks::AmbienteVerificacoes amb;
    amb.parametros = demo.params();
    amb.numeroDB = [] { return -1; };
    TVerificacoesCadastro v(amb, QString(), QString::fromStdString(demo.path()), QStringLiteral("/nao/existe/TCE_PCASP.FDB"), true, -1);
    // Declared outside the macros because EXPECT_NO_THROW puts its statement in a block of its
    // own.
    QStringList comErro, descon;
    EXPECT_NO_THROW(comErro = v.VERIFICACOES_COM_ERRO());
    EXPECT_NO_THROW(descon = v.VERIFICACOES_DESCON_DETALHE());
}
