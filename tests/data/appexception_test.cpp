/*
 * Pins down the Portuguese message boxes that errors turn into, along two routes. On the first,
 * entradaDe sorts a caught exception into an EntradaErro, classificaErro turns that into boxes
 * plus reconnect and log flags, and AppException is checked by the boxes a MessageRecorder
 * collects. On the second, Tratar_Erro receives bare database error text and may look things up in
 * the company database that the current settings point to. The reconnect callback and the
 * file-error recogniser are state shared through the data namespace, so the tests that install
 * them also clear them. A recorder has to be alive before the call whose boxes it should collect.
 */
#include "data/appexception.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "data/configuracao.h"
#include "data/trataerros.h"
#include "db/error.h"
#include "db/query.h"
#include "db/script.h"
#include "dbfixture.h"
#include "instalacao_teste.h"

using data::CaixaErro;
using data::EntradaErro;
using data::TipoErro;
using ui::Icon;

namespace {

const QString kAtencao = QStringLiteral("Atenção");

// One row of the classification table: the first three members but the icon feed the classifier
// together with codigos, the rest is the expected answer. Rows are filled by position, so a row
// that gives codigos must also spell out inicio and reconectar.
struct Caso {
    TipoErro tipo;
    QString mensagem;
    Icon icon;
    QString caption;
    QString texto;        // whole text, or its beginning when `inicio`
    // Set for rows whose full text has a tail not worth repeating; the comparison then stops at
    // the end of texto, so a change in that tail goes unnoticed by the row.
    bool inicio = false;
    bool reconectar = false;
    std::vector<std::intptr_t> codigos = {};  // engine codes of a database error
};

}  // namespace

TEST(ClassificaErro, TableOfCases) {
    // The middle part shared by the messages for a missing table or field. Each row appends its
    // own ending, because the wording about the updater differs between a data set error, an
    // unknown table and an unknown column.
    const QString estruturaFim = QStringLiteral(
        "Atualize a estrutura dos arquivos!!!\rComo: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\r"
        "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" ");
    // The wording depends on kind, message and codes together. "Key violation" alone is a warning,
    // but with a second line it becomes an information box that repeats the original. In the range
    // row, "150 ... field 'PercConsumo' ... 0 to 100" must give <150%>, <Percentual de Consumo>,
    // <0> and <100%>: the percent sign goes on the value and the upper limit, not on the lower
    // one. 'Desconto' has no longer name and stays as it is.
    const Caso casos[] = {
        {TipoErro::DataSet, "qrCliente: Field 'PCASP' not found", Icon::Information, "ERRO DE ESTRUTURA",
         "O Campo \"PCASP\" não foi encontrado na tabela qrCliente!! \r" + estruturaFim +
             "pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site."},
        {TipoErro::DataSet, "Field 'VALOR' is not of the expected type", Icon::Information, "ERRO DE ESTRUTURA",
         "O Tipo do Campo \"VALOR\" foi modificado !!  \rAtualize a estrutura dos arquivos!!!\r", true},
        {TipoErro::DataSet, "Key violation", Icon::Warning, kAtencao, "Não foi possível inserir este Registro. Violação de Chave!!"},
        {TipoErro::DataSet, "Key violation.\nPK_X", Icon::Information, kAtencao,
         "Violação de chave primária! Código já existe! Verifique! \rKey violation.\nPK_X"},
        {TipoErro::DataSet, "Field 'NOME' must have a value", Icon::Information, kAtencao, "O Campo 'NOME' deve ser preenchido!!"},
        {TipoErro::DataSet, "Field value required. Field: NOME", Icon::Information, kAtencao, "O Campo NOME deve ser preenchido!!"},
        {TipoErro::DataSet, "Table does not exist. File: X.DB", Icon::Information, kAtencao, "O Arquivo não existe. -> X.DB"},
        {TipoErro::DataSet, "'31/02/2022' is not a valid date", Icon::Information, kAtencao, "Data inválida, favor redigitá-la."},
        {TipoErro::DataSet, "150 is not a valid value for field 'PercConsumo'. The allowed range is 0 to 100", Icon::Information,
         kAtencao,
         "O Valor Informado de: <150%> é Inválido!!  O Valor do Campo  <Percentual de Consumo>  deve estar entre  <0>  e  <100%>"},
        {TipoErro::DataSet, "-1 is not a valid value for field 'Desconto'. The allowed range is 1 to 3", Icon::Information, kAtencao,
         "O Valor Informado de: <-1%> é Inválido!!  O Valor do Campo  <Desconto>  deve estar entre  <1>  e  <3%>"},
        {TipoErro::DataSet, "Unable to complete network request", Icon::Information, kAtencao,
         "FALHA DE CONEXÃO. TENTE NOVAMENTE!!\r\rDetalhe: Unable to complete network request", false, true},
        {TipoErro::DataSet, "Alguma outra coisa", Icon::Information, kAtencao, "Alguma outra coisa"},
        {TipoErro::Conversao, "'abc' is not a valid integer value", Icon::Information, kAtencao,
         "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O seguinte Erro "
         "Ocorreu:'abc' não é um número inteiro válido"},
        {TipoErro::Conversao, "'31/02/2022' is not a valid date", Icon::Information, kAtencao,
         "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O seguinte Erro "
         "Ocorreu:'31/02/2022' não é uma data válida"},
        // Engine errors a user meets at once: Portuguese, what to do, the engine's text as detail.
        {TipoErro::Banco, "I/O error during \"lock\" operation for file \"/d/ARQ2022/VORK2022.FDB\"\n-Database already opened "
                          "with engine instance, incompatible with current", Icon::Error, "Erro na Base de Dados",
         "O banco de dados \"/d/ARQ2022/VORK2022.FDB\" já está aberto por outra cópia do programa.\r", true, false,
         {335544344, 335545107}},
        {TipoErro::Banco, "I/O error during \"open\" operation for file \"/nao/existe/VORK2022.FDB\"\n-Error while trying to "
                          "open file\n-No such file or directory", Icon::Error, "Erro na Base de Dados",
         "O banco de dados \"/nao/existe/VORK2022.FDB\" não foi encontrado.\rVerifique o ano (ANO) e a pasta dos dados "
         "(Caminho_Base_Dados) no arquivo VORK.INI", true, false, {335544344, 335544734}},
        {TipoErro::Banco, "connection rejected by remote interface", Icon::Error, "Erro na Base de Dados",
         "O servidor do banco de dados recusou a conexão.\rVerifique a chave Servidor do arquivo de configuração", true,
         false, {335544421}},
        {TipoErro::Banco, "Cannot transliterate character between character sets", Icon::Information, kAtencao,
         "O texto informado tem caracteres que o banco de dados não aceita", true, false, {335544565}},
        {TipoErro::Banco, "Dynamic SQL Error\n-SQL error code = -104\n-Datatypes are not comparable in expression "
                          "COALESCE\nArquivo em geração: ContratacaoDireta.xml", Icon::Error, "Erro na Base de Dados",
         "O arquivo \"ContratacaoDireta.xml\" não pôde ser gerado: uma coluna do banco de dados da empresa tem um tipo "
         "que o programa não espera.\rEntre em contato com o suporte.\r\rDetalhe: Dynamic SQL Error\n-SQL error code = "
         "-104\n-Datatypes are not comparable in expression COALESCE", false, false, {335544569, 336003088}},
        // A date text that holds no date: the column and the text; a run is generated again, a
        // check is tried again.
        {TipoErro::Banco, "conversion error from string \"ORVIK-DATA-ILEGIVEL CADLIC.DTREAL: 31/02/2022\"\n"
                          "Arquivo em geração: Licitacao.xml", Icon::Error, "Erro na Base de Dados",
         "O arquivo \"Licitacao.xml\" não pôde ser gerado: a coluna CADLIC.DTREAL do banco de dados da empresa guarda "
         "datas como texto, e o texto \"31/02/2022\" não é uma data (dia/mês/ano).\rCorrija essa data no cadastro e gere "
         "novamente.\r\rDetalhe: ", true, false, {335544334}},
        {TipoErro::Banco, "conversion error from string \"ORVIK-DATA-ILEGIVEL CADLIC.DTREAL: abc\"", Icon::Error,
         "Erro na Base de Dados",
         "Uma consulta ao banco de dados da empresa foi recusada: a coluna CADLIC.DTREAL do banco de dados da empresa "
         "guarda datas como texto, e o texto \"abc\" não é uma data (dia/mês/ano).\rCorrija essa data no cadastro e "
         "tente novamente.\r\rDetalhe: ", true, false, {335544334}},
        {TipoErro::Memoria, "Access violation", Icon::Information, kAtencao,
         "Erro de violação de compartilhamento de Memória.\rErro interno da aplicação.Anote o módulo que você está operando\r e "
         "contate seu representante...\r\rAccess violation"},
        {TipoErro::Banco, "Dynamic SQL Error\n-SQL error code = -204\n-Table unknown\n-NOPE\n-At line 1, column 15",
         Icon::Information, "ERRO DE ESTRUTURA",
         "A Tabela \"NOPE\" não foi encontrada no banco de dados !! \r" + estruturaFim +
             "pelo atualizador automático ou pela internet no site. "},
        {TipoErro::Outro, "Table unknown\nDESPES", Icon::Information, "ERRO DE ESTRUTURA", "A Tabela \"DESPES\" não", true},
        {TipoErro::Banco, "Dynamic SQL Error\n-SQL error code = -206\n-Column unknown\n-A.NOME\n-At line 1, column 8",
         Icon::Information, "ERRO DE ESTRUTURA",
         "O Campo \"A.NOME\" não foi encontrado na tabela !! \r" + estruturaFim +
             "através do módulo \"atualizador automático via internet\" ou pelo site."},
        {TipoErro::Banco, "Unable to complete network request to host \"srv\".", Icon::Information, kAtencao,
         "FALHA DE CONEXÃO. TENTE NOVAMENTE!!\r\rDetalhe: Unable to complete network request to host \"srv\".",
         false, true},
        {TipoErro::Banco, "Error reading data from the connection.", Icon::Information, kAtencao,
         "FALHA DE CONEXÃO. TENTE NOVAMENTE!!\r\rDetalhe: Error reading data from the connection.", false, true,
         {335544726}},
        {TipoErro::Banco, "deadlock\n-update conflicts with concurrent update", Icon::Information, kAtencao,
         "O seguinte erro ocorreu...\rErro:deadlock\n-update conflicts with concurrent update"},
        {TipoErro::Outro, "Necessário informar o DB", Icon::Information, kAtencao,
         "O seguinte erro ocorreu...\rErro:Necessário informar o DB"},
    };
    // The message is streamed into most of the assertions because the rows share one loop, and
    // without it a failure would not tell which row broke.
    for (const Caso& c : casos) {
        // Rows without codigos pass an empty list, so they also prove that the message text alone
        // is enough to classify them, as with the network failure that carries no code.
        const data::RespostaErro r = data::classificaErro(EntradaErro{c.tipo, c.mensagem, c.codigos});
        // Fatal on purpose: front() on an empty list is undefined behaviour, so the test must stop
        // here if no box came back.
        ASSERT_EQ(r.caixas.size(), 1u) << c.mensagem.toStdString();
        const CaixaErro& cx = r.caixas.front();
        EXPECT_EQ(cx.caption, c.caption) << c.mensagem.toStdString();
        EXPECT_EQ(cx.icon, c.icon) << c.mensagem.toStdString();
        // On a prefix mismatch the actual text is printed, since startsWith yields only true or
        // false; EXPECT_EQ already prints both sides.
        if (c.inicio)
            EXPECT_TRUE(cx.text.startsWith(c.texto)) << cx.text.toStdString();
        else
            EXPECT_EQ(cx.text, c.texto) << c.mensagem.toStdString();
        // The connection failures in the table expect true. The deadlock row expects false, so a
        // conflict between transactions must not trigger a reconnect.
        EXPECT_EQ(r.reconectar, c.reconectar) << c.mensagem.toStdString();
        // Among these rows only the memory kind asks to be logged; a new kind that sets registrar
        // needs this line changed as well.
        EXPECT_EQ(r.registrar, c.tipo == TipoErro::Memoria);
    }
    // An empty message produces no box at all, so callers of classificaErro cannot assume that
    // caixas has a first element.
    EXPECT_TRUE(data::classificaErro(EntradaErro{TipoErro::DataSet, "", {}}).caixas.empty());
}

// A refused login names where the user and the password were taken from, never the password.
TEST(ClassificaErro, RefusedLoginNamesTheSourceOfThePassword) {
    // Supplies the settings file and the environment that the classifier consults while it builds
    // the login text, so it must exist before classificaErro is called.
    InstalacaoTeste inst;
    // The full path is part of the expected wording, so it is taken from this test's installation
    // rather than written out.
    const QString ini = inst.programa() + "VORK.INI";
    // The same refused login serves every row; only the settings and the environment change, so
    // differences in the text can come from nowhere else.
    const EntradaErro login{TipoErro::Banco,
                            "Your user name and password are not defined. Ask your database administrator to set up "
                            "a Firebird login.",
                            {335544472}};
    // Hides the Caso of the enclosing namespace inside this test. The rows cover user and password
    // both from the file, the environment variable winning over Senha_BD while the user still
    // comes from the file, and neither key present, where the default user is named.
    struct Caso {
        QByteArray conteudo;
        QString ambiente;  // ORVIK_DB_PASSWORD
        QString usuario, senha;
    } casos[] = {
        {"[VORK]\r\nUsuario_BD=CONTAB\r\nSenha_BD=segredo\r\n", "",
         "Usuário: \"CONTAB\", da chave Usuario_BD do arquivo \"" + ini + "\".",
         "Senha: a da chave Senha_BD do arquivo \"" + ini + "\"."},
        {"[VORK]\r\nUsuario_BD=CONTAB\r\nSenha_BD=segredo\r\n", "outrasenha",
         "Usuário: \"CONTAB\", da chave Usuario_BD do arquivo \"" + ini + "\".",
         "Senha: a da variável de ambiente ORVIK_DB_PASSWORD (enquanto ela estiver definida, a chave Senha_BD do "
         "VORK.INI não é usada)."},
        {"[VORK]\r\nAno=2022\r\n", "",
         "Usuário: \"FWKFSPT4\", o padrão (o arquivo \"" + ini + "\" não tem a chave Usuario_BD).",
         "Senha: nenhuma foi informada; defina a variável de ambiente ORVIK_DB_PASSWORD ou a chave Senha_BD do "
         "arquivo \"" + ini + "\"."},
    };
    for (const Caso& c : casos) {
        // Rewritten before each classification, so the source named in the box has to follow the
        // current settings and not those of the previous row.
        inst.ini(c.conteudo);
        inst.env["ORVIK_DB_PASSWORD"] = c.ambiente;
        const data::RespostaErro r = data::classificaErro(login);
        ASSERT_EQ(r.caixas.size(), 1u);
        const QString& t = r.caixas.front().text;
        // Whole-text comparison: the two source lines sit between the fixed explanation and the
        // engine's own message, which is kept as detail.
        EXPECT_EQ(t, "Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador.\r"
                     "Usuário ou senha do banco de dados não aceitos.\r" +
                         c.usuario + "\r" + c.senha + "\r\rDetalhe: " + login.mensagem);
        // States the rule separately from the wording: if the expected text above is ever edited,
        // neither password from the rows may slip into the box.
        EXPECT_FALSE(t.contains("segredo") || t.contains("outrasenha")) << t.toStdString();
        // A refused login is not a lost connection; trying again with the same credentials would
        // only be refused again.
        EXPECT_FALSE(r.reconectar);
    }
}

// Checks textoErroIB on its own, below the classifier. The second argument is the original
// message, which some texts append directly, as in "AtivaMSG" with no space between; the third is
// the support contact, which shows up in the corruption text as "contate Suporte 0800".
TEST(ClassificaErro, EngineCodeTable) {
    struct CasoIB {
        std::intptr_t codigo;
        const char* texto;
    } casos[] = {
        {335544321, "Expressão numérica inválida ou string truncada. Contate Suporte"},
        {335544324, "Endereço inválido para o Banco de dados. Conexão não está AtivaMSG"},
        {335544415, "Internal ERROR. MSG"},
        {335544404, "Foi detecado corrupção no Banco de Dados.\r Anote o módulo que está operando e contate Suporte 0800"},
        {335544451, "A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo atualizado por outro Usuário"},
        {335544665, "Chave Primária já existente. Regitro não pode ser duplicado"},
        {335544756, "Erro deletando Usuário do Servidor Interbase"},
    };
    // value_or turns a code that has lost its text into a readable mismatch against "-" instead of
    // reading an empty optional.
    for (const CasoIB& c : casos)
        EXPECT_EQ(data::textoErroIB(c.codigo, "MSG", "Suporte 0800").value_or("-"), QString::fromUtf8(c.texto)) << c.codigo;
    // A code outside the table gives no value, which lets a caller tell "no special text" from a
    // text. The contact argument is left out here, so it has a default.
    EXPECT_FALSE(data::textoErroIB(335544000, "MSG").has_value());
}

namespace {
// A type the data layer cannot know about. It is an ordinary std::runtime_error to entradaDe until
// the recogniser installed by the test identifies it.
struct FalhaGravacaoTeste : std::runtime_error {
    using std::runtime_error::runtime_error;
};
}  // namespace

// A file that could not be written is an error box that says so, not a notice.
TEST(ClassificaErro, FileFailuresOfTheLayersAboveAreErrors) {
    const FalhaGravacaoTeste falha("Não foi possível gravar o arquivo \"/saida/Licitacao.xml\": não há espaço livre no disco");
    // Asked before the recogniser is installed, to show that the type alone gives the failure no
    // special treatment.
    EXPECT_EQ(data::entradaDe(falha).tipo, TipoErro::Outro);
    // The cast result serves as the answer: a non-null pointer means the exception is a file
    // failure, null means it is something else.
    data::setReconheceErroArquivo([](const std::exception& e) { return dynamic_cast<const FalhaGravacaoTeste*>(&e); });
    const data::RespostaErro r = data::classificaErro(data::entradaDe(falha));
    // Cleared before the first fatal assertion, because a failing ASSERT leaves the test at once
    // and would keep the recogniser installed for the tests that follow. The response is already
    // computed, so the checks below do not need it.
    data::setReconheceErroArquivo({});
    ASSERT_EQ(r.caixas.size(), 1u);
    // The box carries the exception's message unchanged, with no "O seguinte erro ocorreu..." in
    // front as an unrecognised error would have.
    EXPECT_EQ(r.caixas[0], (CaixaErro{"Erro de Arquivo", Icon::Error, QString::fromUtf8(falha.what())}));
    EXPECT_EQ(data::entradaDe(std::runtime_error("x")).tipo, TipoErro::Outro);
}

// The kind is decided by the exception's type and not by its text, which is why the bare message
// "x" is enough here. DbError must also hand over its list of engine codes, since classificaErro
// chooses some texts by them.
TEST(ClassificaErro, KindOfException) {
    EXPECT_EQ(data::entradaDe(db::DbError("x", {335544580}, -204)).tipo, TipoErro::Banco);
    EXPECT_EQ(data::entradaDe(db::DbError("x", {335544580}, -204)).codigos, (std::vector<std::intptr_t>{335544580}));
    EXPECT_EQ(data::entradaDe(db::DataSetError("x")).tipo, TipoErro::DataSet);
    EXPECT_EQ(data::entradaDe(db::ConversionError("x")).tipo, TipoErro::Conversao);
    EXPECT_EQ(data::entradaDe(data::AccessViolation("x")).tipo, TipoErro::Memoria);
    // what() returns plain bytes; they must be decoded as UTF-8, or accented letters in messages
    // would be garbled.
    EXPECT_EQ(data::entradaDe(std::runtime_error("Município")).mensagem, QString::fromUtf8("Município"));
}

// Follows the whole path with an error raised by the engine itself. The table above uses typed-in
// messages, so this test notices if the engine's real wording no longer matches what the
// classifier looks for.
TEST(AppException, EngineErrorFromARealDatabase) {
    // Declared before the connection so that the connection is destroyed first, as locals are
    // destroyed in reverse order.
    testdb::TempDatabase banco(testdb::Kind::Empty);
    db::Connection c(banco.params());
    c.connect();
    ui::MessageRecorder rec;
    try {
        db::Query q(c, "select * from NOPE");
        q.open();
        // FAIL returns from the test instead of throwing, so the handler below does not mistake a
        // missing error for the expected one.
        FAIL() << "sem erro";
    } catch (const std::exception& e) {
        data::AppException(e);
    }
    // Stops the test if nothing was recorded, as last() below needs at least one box.
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().caption, "ERRO DE ESTRUTURA");
    EXPECT_TRUE(rec.last().text.startsWith("A Tabela \"NOPE\" não foi encontrada")) << rec.last().text.toStdString();
}

// A statement the program refuses (a period's day where no value covers it) is the program's
// fault: the box says so and sends the user to the support; the reason and the statement are
// the detail, below the text a user reads.
TEST(AppException, InstrucaoRecusadaEErroInternoComAInstrucaoNoDetalhe) {
    testdb::TempDatabase banco(testdb::Kind::Empty);
    db::Connection c(banco.params());
    c.connect();
    // The column is a timestamp because the refusal concerns a day compared with a moment in time.
    db::runScript(c, "create table t (id integer, momento timestamp);");
    // The parameter stands inside an addition, the form that is refused. The text is kept in a
    // variable because the box must later end with exactly this statement.
    const QString sql = QStringLiteral("select id from t where momento < :FIM + 1");
    ui::MessageRecorder rec;
    try {
        // Constructing, binding and opening all stay inside the try, so the test does not depend
        // on which of the three steps refuses the statement.
        db::Query q(c, sql.toStdString());
        q.definirDia("FIM", QDate(2022, 3, 31));
        q.open();
        FAIL() << "sem erro";
    } catch (const std::exception& e) {
        data::AppException(e);
    }
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().caption, "Erro Interno");
    EXPECT_EQ(rec.last().icon, Icon::Error);
    const QString texto = rec.last().text;
    // This marker divides the text meant for the user from the technical detail; the checks below
    // treat the two halves differently.
    const qsizetype detalhe = texto.indexOf(QStringLiteral("\r\rDetalhe: "));
    // indexOf gives -1 when the marker is missing and 0 when nothing precedes it; both would leave
    // no user text to check.
    ASSERT_GT(detalhe, 0) << texto.toStdString();
    const QString principal = texto.left(detalhe);
    EXPECT_TRUE(principal.startsWith(QStringLiteral("Erro interno do programa"))) << texto.toStdString();
    EXPECT_TRUE(principal.contains(QStringLiteral("suporte técnico"))) << texto.toStdString();
    // The parameter's name is technical, so it may appear only after the marker, where the check
    // two lines down requires it.
    EXPECT_FALSE(principal.contains(QStringLiteral(":FIM"))) << texto.toStdString();
    // Checked on the whole text, detail included: this wording addressed to a programmer must not
    // reach the box in either half.
    EXPECT_FALSE(texto.contains(QStringLiteral("escreva-o"))) << texto.toStdString();
    EXPECT_TRUE(texto.mid(detalhe).contains(QStringLiteral(":FIM"))) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(sql)) << texto.toStdString();
}

TEST(AppException, ReconnectsOnceAndReportsItsFailure) {
    ui::MessageRecorder rec;
    int tentativas = 0;
    // The callback fails with the same connection error that triggered it. If the failed attempt
    // were handled like a first error, it would reconnect again and again; the counter proves that
    // it runs once.
    data::setReconexao([&] {
        ++tentativas;
        throw db::DbError("Unable to complete network request to host \"srv\".", {335544721}, -902);
    });
    data::AppException(db::DbError("Unable to complete network request to host \"srv\".", {335544721}, -902));
    // The callback holds references to locals of this test, so it must be removed before they go
    // out of scope. No fatal assertion stands between installing and removing it.
    data::setReconexao({});
    EXPECT_EQ(tentativas, 1);
    ASSERT_EQ(rec.count(), 2u);  // the first error, then the reconnect's own
    EXPECT_TRUE(rec.requests()[1].text.startsWith("FALHA DE CONEXÃO. TENTE NOVAMENTE!!"));
}

// executaProtegido returns true when the callable finishes and false when something escaped from
// it, after the error has been shown.
TEST(AppException, EscapedExceptionsReachTheInstalledHandler) {
    // Called twice to show that repeating the installation is harmless: the two escaped exceptions
    // below must still give two boxes, not four.
    data::verificaAppException();
    data::verificaAppException();
    ui::MessageRecorder rec;
    EXPECT_FALSE(data::executaProtegido([] { throw data::AccessViolation("Access violation at address 0"); }));
    // A thrown int has no message, so it reaches the general text with nothing after "Erro:". This
    // covers values not derived from std::exception.
    EXPECT_FALSE(data::executaProtegido([] { throw 42; }));
    EXPECT_TRUE(data::executaProtegido([] {}));
    // Three calls but two boxes, because the callable that succeeds shows nothing.
    ASSERT_EQ(rec.count(), 2u);
    EXPECT_TRUE(rec.requests()[0].text.startsWith("Erro de violação de compartilhamento de Memória."));
    EXPECT_EQ(rec.requests()[1].text, "O seguinte erro ocorreu...\rErro:");
}

// ---- database error texts met while applying changes ----

TEST(TratarErro, TextChecks) {
    InstalacaoTeste inst;  // no settings: the lookups have no database
    // One text can match several checks, and each match shows its own box, so a row lists its
    // messages in the order in which they must appear.
    struct CasoT {
        const char* texto;
        std::vector<QString> mensagens;
    };
    // The foreign key box adds part of the original text in its original case, from the name up to
    // the next double quote, or to the end if there is none: the first row gives FK_DESPES" with
    // its closing quote. The primary key box adds the whole text in capitals.
    const QString fk = "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou excluir...\r"
                       "A Operação será cancelada.\r\r Erro de chave estrangeira:";
    const QString pk = "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r";
    // "fk_a e PK_B" matches both key checks, whatever the case of the letters, and gives the
    // foreign key box before the primary key one. "Ocorreram Problemas..." is the fallback,
    // expected only where no specific check has spoken.
    const CasoT casos[] = {
        {"violation of FOREIGN KEY constraint \"FK_DESPES\" on table \"DESPES\"", {fk + "\nFK_DESPES\""}},
        {"violation of PRIMARY or UNIQUE KEY constraint \"pk_x\" on table \"X\"",
         {pk + "VIOLATION OF PRIMARY OR UNIQUE KEY CONSTRAINT \"PK_X\" ON TABLE \"X\""}},
        {"fk_a e PK_B", {fk + "\nfk_a e PK_B", pk + "FK_A E PK_B"}},
        {"exception VALOR_MENOR_ANULADO \"x\" fim",
         {"Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido já existir uma anulação! "
          "\rA Operação será cancelada.\r\r Checagem:\nVALOR_MENOR_ANULADO \""}},
        {"Field 'NOME' must have a value",
         {"Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor"}},
        {"Column unknown\nX",
         {"Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização do TABDEF...\r\r"
          "Pode ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não Encontrado:COLUMN UNKNOWN\nX"}},
        {"Cannot transliterate character between character sets",
         {"O texto informado tem caracteres que o banco de dados não aceita (símbolos ou letras de outros alfabetos).\r"
          "Retire ou troque esses caracteres e tente novamente.\r\rDetalhe: Cannot transliterate character between "
          "character sets"}},
        {"arithmetic exception, numeric overflow, or string truncation\n-string right truncation",
         {"Um valor informado é maior do que o campo do banco de dados aceita.\rEncurte o texto e tente novamente.\r\r"
          "Detalhe: arithmetic exception, numeric overflow, or string truncation\n-string right truncation"}},
        {"algo estranho", {"Ocorreram Problemas...\ralgo estranho"}},
        // The lookup cannot reach a database: only the generic message speaks.
        {"Falha catastrófica", {"Ocorreram Problemas...\rFalha catastrófica"}},
    };
    for (const CasoT& c : casos) {
        // A new recorder for each row keeps the count and the indexes below free of the boxes of
        // earlier rows.
        ui::MessageRecorder rec;
        EXPECT_TRUE(data::Tratar_Erro(QString::fromUtf8(c.texto)));
        // Must be fatal, since the loop below indexes the recorded boxes by the number of expected
        // messages.
        ASSERT_EQ(rec.count(), c.mensagens.size()) << c.texto;
        for (std::size_t i = 0; i < c.mensagens.size(); ++i) {
            EXPECT_EQ(rec.requests()[i].text, c.mensagens[i]) << c.texto;
            EXPECT_EQ(rec.requests()[i].caption, "Erro");
            EXPECT_EQ(rec.requests()[i].icon, Icon::Error);
        }
    }
}

// A conflict with another user is a warning and not an error, and it has its own text here, unlike
// in classificaErro, where a deadlock falls to the general message.
TEST(TratarErro, DeadlockIsShownAndTheProgramGoesOn) {
    InstalacaoTeste inst;
    ui::MessageRecorder rec;
    EXPECT_TRUE(data::Tratar_Erro("deadlock\nupdate conflicts with concurrent update"));
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().caption, "Erro");
    // This box is shown without any owner window, neither a given one nor the active one; the next
    // check covers the second half.
    EXPECT_EQ(rec.last().owner, nullptr);
    EXPECT_FALSE(rec.last().ownedByActiveWindow);
    EXPECT_EQ(rec.last().icon, Icon::Warning);
    // The program does not end, so the box does not say it will.
    EXPECT_TRUE(rec.last().text.startsWith("Ocorreram Problemas e a operação foi cancelada!\r\rTente novamente!"));
    EXPECT_TRUE(rec.last().text.endsWith("Descrição do problema: \rdeadlock\nupdate conflicts with concurrent update"));
}

namespace {

// A company database where the settings of the test's installation find it.
struct BancoInstalado {
    InstalacaoTeste inst;
    testdb::TempDatabase banco{testdb::Kind::Company};
    QString caminho;
    db::ConnectionParams params;
    // The folder and file names must agree with the settings written here: Ano=2022 leads to
    // ARQ2022/VORK2022.FDB below Caminho_Base_Dados. base ends in a slash because the names are
    // simply appended to it.
    BancoInstalado() {
        const QString base = inst.raiz() + "dados/";
        QDir().mkpath(base + "ARQ2022");
        caminho = base + "ARQ2022/VORK2022.FDB";
        // Copied before anything connects, so the file is complete and not in use.
        QFile::copy(QString::fromStdString(banco.path()), caminho);
        inst.ini("[VORK]\nAno=2022\nCaminho_Base_Dados=" + base.toUtf8() + "\n");
        // Keeps the connection settings of the temporary database but points them to the copy, so
        // that what a test writes is what Tratar_Erro will find.
        params = banco.params();
        params.database = caminho.toStdString();
    }
};

}  // namespace

TEST(TratarErro, LockedDatabaseNamesWhoLockedIt) {
    BancoInstalado b;
    {
        // The inner scope closes this connection before Tratar_Erro does its own lookup in the
        // same file.
        db::Connection c(b.params);
        c.connect();
        // BLOQNOME and BLOQMSG supply the "Ana" and "Backup" expected in the box; the error text
        // itself names nobody.
        c.execute("INSERT INTO CADCLI (CGC, MEXER, EST, BLOQBANCO, BLOQNOME, BLOQMSG) VALUES ('1', '2022', 'ES', 'S', 'Ana', 'Backup')");
    }
    ui::MessageRecorder rec;
    // Used both as the input and as the end of the expected text, since the original message is
    // repeated after "Erro:".
    const QString t = QString::fromUtf8("Operação não permitida, banco de dados bloqueado!");
    EXPECT_TRUE(data::Tratar_Erro(t));
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\r"
                               "A Operação será cancelada.\r\rUsuário responsável pelo bloqueio: Ana\rMensagem do usuário: Backup"
                               "\r\rErro:" + t);
}

// An older database keeps the lock flag in a wider CHAR column ("S ").
TEST(TratarErro, LockFlagOfAWiderCharColumn) {
    BancoInstalado b;
    {
        db::Connection c(b.params);
        c.connect();
        // Widened before the insert, so that the 'S' below is stored padded with a blank to two
        // characters. A lookup that compares the flag without allowing for the padding would not
        // name who holds the lock.
        db::runScript(c, "ALTER TABLE CADCLI ALTER COLUMN BLOQBANCO TYPE CHAR(2);\n");
        c.execute("INSERT INTO CADCLI (CGC, MEXER, EST, BLOQBANCO, BLOQNOME, BLOQMSG) VALUES ('1', '2022', 'ES', 'S', 'Ana', 'Backup')");
    }
    ui::MessageRecorder rec;
    EXPECT_TRUE(data::Tratar_Erro(QString::fromUtf8("Operação não permitida, banco de dados bloqueado!")));
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_TRUE(rec.last().text.contains("Usuário responsável pelo bloqueio: Ana")) << rec.last().text.toStdString();
}

TEST(TratarErro, DiscountDetailCheckFollowsTheParameters) {
    BancoInstalado b;
    // Carries both the unique constraint's name and an FK_ name, so two checks can answer: the
    // discount warning, which depends on the parameters, and the foreign key box, which appears in
    // every row.
    const QString t = "violation of UNQ1_DESCON_DETALHE on FK_RECEIT_DESCON_DETALHE _DESCSUB _SUBORD";
    struct CasoP {
        const char* detalhe;
        const char* desconto;
        bool aviso;
    } casos[] = {{"N", "S", true}, {" ME ", "S", true}, {"S", "N", true}, {"S", "S", false}};
    // The warning is left out only in the row where both parameters are "S". "N" and " ME " with
    // its blanks both count as a detail setting that calls for it, and so does "N" in the discount
    // parameter.
    for (const CasoP& c : casos) {
        {
            db::Connection con(b.params);
            con.connect();
            // Removes the previous row's parameters, so the lookup finds exactly the two values
            // inserted next.
            con.execute("DELETE FROM CONFIG_VORK");
            con.execute("INSERT INTO CONFIG_VORK (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', 'RECEITA_DETALHE', ?)", {c.detalhe});
            con.execute("INSERT INTO CONFIG_VORK (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', 'CTA_PAG_DESCO', ?)", {c.desconto});
        }
        ui::MessageRecorder rec;
        EXPECT_TRUE(data::Tratar_Erro(t));
        // With a warning there are two boxes and the warning comes first; without it the foreign
        // key box is the only one. The checks on requests()[0] and last() rely on that order.
        ASSERT_EQ(rec.count(), c.aviso ? 2u : 1u) << c.detalhe << "/" << c.desconto;
        if (c.aviso) {
            EXPECT_EQ(rec.requests()[0].icon, Icon::Warning);
            EXPECT_EQ(rec.requests()[0].caption, "Erro");
            EXPECT_EQ(rec.requests()[0].owner, nullptr);
            EXPECT_FALSE(rec.requests()[0].ownedByActiveWindow);
            EXPECT_TRUE(rec.requests()[0].text.startsWith("Violação de Chave Única de Detalhamento"));
            EXPECT_TRUE(rec.requests()[0].text.endsWith("Descrição do problema: \r" + t));
        }
        // The text has no double quote after the FK_ name, so the box repeats everything from that
        // name to the end.
        EXPECT_TRUE(rec.last().text.contains("Erro de chave estrangeira:\nFK_RECEIT_DESCON_DETALHE _DESCSUB _SUBORD"));
    }
}
