/*
 * Turns exceptions into Portuguese message boxes for the user. entradaDe reduces a caught
 * exception to an EntradaErro (kind, text, engine codes, system error), classificaErro picks the
 * RespostaErro for it without showing anything, and aplica shows the boxes, logs when asked and
 * may try one reconnection. Callers come in directly through AppException, or through
 * executaProtegido and trataExcecao, which hand the exception to the installed handler. Handler,
 * reconnection and file-error recogniser are process-wide function objects set from outside. Until
 * verificaAppException runs or another handler is set, trataExcecao only writes to stderr.
 */
#include "data/appexception.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "data/configuracao.h"
#include "db/datascanonicas.h"
#include "db/error.h"
#include "db/pecassql.h"

namespace data {

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kEstrutura = QStringLiteral("ERRO DE ESTRUTURA");

// Builds the answer of a single box that nearly all the classifiers return. Callers that need
// more, such as reconectar or registrar, set those fields on the returned value.
RespostaErro uma(const QString& text, ui::Icon icon = ui::Icon::Information, const QString& caption = kAtencao) {
    RespostaErro r;
    r.caixas.push_back(CaixaErro{caption, icon, text});
    return r;
}

bool contem(const std::vector<std::intptr_t>& codigos, std::intptr_t c) {
    return std::find(codigos.begin(), codigos.end(), c) != codigos.end();
}

// The engine's own text goes on a line of its own, as the detail of the other engine failures.
RespostaErro conexaoPerdida(const QString& m) {
    RespostaErro r = uma(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!\r\rDetalhe: ") + m);
    // Only a request: aplica acts on it after the box has been shown, and only if a reconnection
    // function has been set.
    r.reconectar = true;
    return r;
}

// The name in the line that follows an engine phrase ("-Table unknown\n-NOPE"), or what
// follows the phrase on its own line when something does.
QString nomeAposFrase(const QString& m, int fim) {
    // fim is the index just after the phrase. In "-Table unknown\n-NOPE" the rest of that line is
    // empty, so the name is taken from the next line and loses its dash, giving NOPE; in "Table
    // unknown NOPE" the rest is already the name.
    int eol = m.indexOf(QLatin1Char('\n'), fim);
    QString resto = (eol < 0 ? m.mid(fim) : m.mid(fim, eol - fim)).trimmed();
    // Without a further line there is nowhere else to look, so the result may be empty and the
    // caller's text then shows empty quotes.
    if (!resto.isEmpty() || eol < 0) return resto;
    int eol2 = m.indexOf(QLatin1Char('\n'), eol + 1);
    QString linha = (eol2 < 0 ? m.mid(eol + 1) : m.mid(eol + 1, eol2 - eol - 1)).trimmed();
    if (linha.startsWith(QLatin1Char('-'))) linha.remove(0, 1);
    return linha.trimmed();
}

// Gives two percentage fields a readable name for the range message; any other field keeps the
// name found in the error. The comparison is case-sensitive.
QString nomeCampoPercentual(const QString& campo) {
    if (campo == QLatin1String("PercConsumo")) return QStringLiteral("Percentual de Consumo");
    if (campo == QLatin1String("PercPerda")) return QStringLiteral("Percentual da Perda");
    return campo;
}

// Cuts a range error into value, field and both limits by fixed offsets from its two English
// phrases, so the offsets and the phrases must change together. A text that lacks one of the parts
// is shown as it came.
RespostaErro faixaInvalida(const QString& m) {
    const int p1 = m.indexOf(QLatin1String("is not a valid value for field"));
    const int p2 = m.indexOf(QLatin1String("The allowed range is"));
    // The caller has already found the first phrase, so p1 is not negative. An absent range
    // sentence gives p2 = -1 and ends here as well, before any length is computed from it.
    if (p2 < p1) return uma(m);
    // The "to" between the limits: searched after the phrase, so that a field name holding
    // "to" (Desconto) does not cut the limits short.
    const int p3 = m.indexOf(QLatin1String("to"), p2 + 20);
    if (p3 < 0) return uma(m);
    const QString valor = m.left(p1).trimmed();
    // The phrase has 30 characters, then come a space and a quote, hence 32; the 35 also leaves
    // out the closing quote, full stop and space. For "150 is not a valid value for field
    // 'PercPerda'. The allowed range is 0 to 100", p1 is 4 and p2 is 48, so 9 characters from 36
    // give PercPerda.
    const QString campo = nomeCampoPercentual(m.mid(p1 + 32, p2 - p1 - 35).trimmed());
    // "The allowed range is" has 20 characters. In the same example p3 is 71: the 3 characters
    // from 68 trim to "0", and the text from 74, past "to" and a space, is "100".
    const QString minimo = m.mid(p2 + 20, p3 - p2 - 20).trimmed();
    const QString maximo = m.mid(p3 + 3).trimmed();
    return uma(QStringLiteral("O Valor Informado de: <") + valor + QStringLiteral("%> é Inválido!!  O Valor do Campo  <") +
               campo + QStringLiteral(">  deve estar entre  <") + minimo + QStringLiteral(">  e  <") + maximo +
               QStringLiteral("%>"));
}

// Errors of the datasets themselves (English texts).
RespostaErro erroDataSet(const QString& m) {
    // The upper-cased copy serves only for tests that ignore case; names are always cut out of m,
    // so that they appear as the error wrote them.
    const QString up = maiusculasAscii(m);
    const int pField = m.indexOf(QLatin1String("Field"));
    // Skips "Field", a space and the opening quote, 7 characters, and stops at the next quote. It
    // may be called only where pField is not negative, which both users check first.
    auto campoEntreAspas = [&]() {
        QString s = m.mid(pField + 7);
        int q = s.indexOf(QLatin1Char('\''));
        return q < 0 ? s : s.left(q);
    };
    if (pField >= 0 && up.contains(QLatin1String("NOT FOUND"))) {
        // The table name stands before ": Field". In "CLIENTES: Field 'NOME' not found", pField is
        // 10, so the first 8 characters give CLIENTES. qMax covers a message that begins with
        // "Field", for which the name is empty.
        const QString tabela = m.left(qMax(0, pField - 2));
        return uma(QStringLiteral("O Campo \"") + campoEntreAspas() + QStringLiteral("\" não foi encontrado na tabela ") + tabela +
                       QStringLiteral("!! \rAtualize a estrutura dos arquivos!!!\r"
                                      "Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\r"
                                      "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                                      "pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site."),
                   ui::Icon::Information, kEstrutura);
    }
    if (pField >= 0 && up.contains(QLatin1String("IS NOT OF THE EXPECTED TYPE"))) {
        return uma(QStringLiteral("O Tipo do Campo \"") + campoEntreAspas() +
                       QStringLiteral("\" foi modificado !!  \rAtualize a estrutura dos arquivos!!!\r"
                                      "Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - "
                                      "\"Correção da Estrutura\"!!!\r\r"
                                      "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\" pela "
                                      "internet no site."),
                   ui::Icon::Information, kEstrutura);
    }
    // Equality, not contains: only the bare text gets this warning. A longer message holding the
    // same words goes on to the later "Key violation" test, which also shows the message itself.
    if (m == QLatin1String("Key violation"))
        return uma(QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"), ui::Icon::Warning);
    if (m == QLatin1String("Master has detail records. Cannot delete or modify."))
        return uma(QStringLiteral("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\r"
                                  "Verifique e tente novamente..."));
    if (m.contains(QLatin1String("a valid date"))) return uma(QStringLiteral("Data inválida, favor redigitá-la."));
    // Takes the field with its quotes. In "Field 'NOME' must have a value" the phrase starts at
    // 13, so 6 characters from index 6 give 'NOME'; the 7 stands for "Field ", before the name,
    // and the space after it.
    if (int p = m.indexOf(QLatin1String("must have a value")); p >= 0)
        return uma(QStringLiteral("O Campo ") + m.mid(6, qMax(0, p - 7)) + QStringLiteral(" deve ser preenchido!!"));
    if (m.contains(QLatin1String("Record locked by another user")))
        return uma(textoRegistroEmUso());
    if (m == QLatin1String("Record/Key deleted")) return uma(QStringLiteral("Este registro foi excluído por outro usuário!!"));
    if (m.contains(QLatin1String("Field value required"))) {
        const int p2 = m.indexOf(QLatin1String("Field:"));
        const QString nome = p2 < 0 ? QString() : m.mid(p2 + 7, p2 + 28);
        return uma(QStringLiteral("O Campo ") + nome + QStringLiteral(" deve ser preenchido!!"));
    }
    if (m == QLatin1String("Cannot perform this operation on a closed dataset"))
        return uma(QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!"));
    if (m.contains(QLatin1String("There is no default printer currently selected")))
        return uma(QStringLiteral("ATENÇÃO! Não existe impressora instala ou definida como padrão."));
    if (m.contains(QLatin1String("Table does not exist"))) {
        // The 6 skips "File:" and the space after it; without that label the sentence ends with no
        // file name.
        const int pf = m.indexOf(QLatin1String("File:"));
        return uma(QStringLiteral("O Arquivo não existe. -> ") + (pf < 0 ? QString() : m.mid(pf + 6)));
    }
    if (m.contains(QLatin1String("Dataset not in edit or insert mode")))
        return uma(QStringLiteral("O Arquivo não está em modo edição ou inserção!!"));
    if (m.contains(QLatin1String("Cannot focus a disable")))
        return uma(QStringLiteral("Não é possível focar uma janela invisível ou inexistente!!"));
    if (m.contains(QLatin1String("empty dataset"))) return uma(QStringLiteral("Operação inválida em uma tabela vazia!!"));
    if (m.contains(QLatin1String("Circular datalinks are not"))) return uma(QStringLiteral("Ocorreu um Circular Datalink!!"));
    if (m.contains(QLatin1String("is not a valid floating point")))
        return uma(QStringLiteral("Número inválido favor redigitá-lo!"));
    if (m.contains(QLatin1String("Key violation")))
        return uma(QStringLiteral("Violação de chave primária! Código já existe! Verifique! \r") + m);
    if (m.contains(QLatin1String("Invalid input value.")))
        return uma(QStringLiteral("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o "
                                  "conteúdo anterior"));
    if (m.contains(QLatin1String("is not a valid value for field"))) return faixaInvalida(m);
    if (up.contains(QLatin1String("UNABLE TO COMPLETE"))) return conexaoPerdida(m);
    // An unrecognised text is shown untranslated. With an empty one the answer has no box at all,
    // so aplica shows the user nothing.
    if (!m.isEmpty()) return uma(m);
    return {};
}

// Engine errors and every other exception, tested on the upper-cased message.
RespostaErro erroGeral(const QString& m) {
    // Positions found in this copy are used on m below, so maiusculasAscii must keep every
    // character at its index; a conversion that changed the length would cut the names in the
    // wrong place.
    const QString up = maiusculasAscii(m);
    // The 13 is the length of "TABLE UNKNOWN", as the 14 further down is that of "COLUMN UNKNOWN";
    // nomeAposFrase needs the index just past the phrase.
    if (int p = up.indexOf(QLatin1String("TABLE UNKNOWN")); p >= 0) {
        return uma(QStringLiteral("A Tabela \"") + nomeAposFrase(m, p + 13) +
                       QStringLiteral("\" não foi encontrada no banco de dados !! \rAtualize a estrutura dos arquivos!!!\r"
                                      "Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\r"
                                      "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                                      "pelo atualizador automático ou pela internet no site. "),
                   ui::Icon::Information, kEstrutura);
    }
    if (int p = up.indexOf(QLatin1String("COLUMN UNKNOWN")); p >= 0) {
        return uma(QStringLiteral("O Campo \"") + nomeAposFrase(m, p + 14) +
                       QStringLiteral("\" não foi encontrado na tabela !! \rAtualize a estrutura dos arquivos!!!\r"
                                      "Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\r"
                                      "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                                      "através do módulo \"atualizador automático via internet\" ou pelo site."),
                   ui::Icon::Information, kEstrutura);
    }
    if (up.contains(QLatin1String("UNABLE TO COMPLETE"))) return conexaoPerdida(m);
    return uma(QStringLiteral("O seguinte erro ocorreu...\rErro:") + m);
}

// The database file an engine error names, in each of the engine's phrasings ('... operation for
// file "/x/VORK2022.FDB"', "file /x/A.FDB is not a valid database", ...).
QString arquivoDoErro(const QString& m) {
    // Pairs of the text before the file name and the text that ends it, tried from top to bottom.
    // The bare "file " is the loosest opening and comes last, so the more exact phrasings are
    // tried before it.
    static const std::pair<QLatin1String, QLatin1String> formas[] = {
        {QLatin1String("for file \""), QLatin1String("\"")},
        {QLatin1String("on-disk structure for file "), QLatin1String(";")},
        {QLatin1String("database file appears corrupt ("), QLatin1String(")")},
        {QLatin1String("access to database "), QLatin1String("\n")},
        {QLatin1String("file "), QLatin1String(" is not a valid database")},
    };
    for (const auto& [antes, depois] : formas) {
        const int p = m.indexOf(antes);
        if (p < 0) continue;
        // For "file /x/A.FDB is not a valid database" the name starts at 5 and the closing phrase
        // at 13, which gives /x/A.FDB. Only the first place where the opening text occurs is tried
        // for each pair.
        const int ini = p + int(antes.size());
        const int fim = m.indexOf(depois, ini);
        // A line's end may be the text's end; another end must be there.
        if (fim < 0 && depois != QLatin1String("\n")) continue;
        return (fim < 0 ? m.mid(ini) : m.mid(ini, fim - ini)).trimmed();
    }
    // An empty result means that no phrasing matched. bancoAusente and pastaNoLugarDoBanco test
    // for it before they look at the disk.
    return {};
}

bool temCodigo(const EntradaErro& e, std::intptr_t codigo) {
    return std::find(e.codigos.begin(), e.codigos.end(), codigo) != e.codigos.end();
}

// Engine codes shared by several tests. An error carrying both is handled as a failure to open the
// database; kErroES without kAbrir can still lead to the folder text or the unreadable-file text.
constexpr std::intptr_t kErroES = 335544344, kAbrir = 335544734;

// A refused login names the settings the user and the password were actually taken from.
QString loginRecusado() {
    // The message shows the user name but, for the password, only the place it came from, never
    // its value. Keep it so, since the text appears on screen.
    const OrigemCredenciais o = origemCredenciais();
    const QString ini = QDir::toNativeSeparators(o.arquivoIni);
    QString t = QStringLiteral("Usuário ou senha do banco de dados não aceitos.\r");
    if (o.usuarioPadrao)
        t += QStringLiteral("Usuário: \"%1\", o padrão (o arquivo \"%2\" não tem a chave Usuario_BD).\r").arg(o.usuario, ini);
    else
        t += QStringLiteral("Usuário: \"%1\", da chave Usuario_BD do arquivo \"%2\".\r").arg(o.usuario, ini);
    switch (o.senha) {
    case OrigemCredenciais::Senha::Ambiente:
        t += QStringLiteral("Senha: a da variável de ambiente ORVIK_DB_PASSWORD (enquanto ela estiver definida, a chave "
                            "Senha_BD do VORK.INI não é usada).");
        break;
    case OrigemCredenciais::Senha::Ini:
        t += QStringLiteral("Senha: a da chave Senha_BD do arquivo \"%1\".").arg(ini);
        break;
    case OrigemCredenciais::Senha::Nenhuma:
        t += QStringLiteral("Senha: nenhuma foi informada; defina a variável de ambiente ORVIK_DB_PASSWORD ou a chave "
                            "Senha_BD do arquivo \"%1\".")
                 .arg(ini);
        break;
    }
    return t;
}

// The name of the file a run was writing, put after an error's text (db::kArquivoEmGeracao).
QString arquivoEmGeracao(const QString& m) {
    // The marker splits an error text in two: this returns what follows it, and
    // semArquivoEmGeracao what precedes it. Without the marker the file name is empty and the text
    // is kept whole, so callers can use both on any message.
    const QString marca = QString::fromUtf8(db::kArquivoEmGeracao);
    const int p = m.indexOf(marca);
    return p < 0 ? QString() : m.mid(p + marca.size()).trimmed();
}

QString semArquivoEmGeracao(const QString& m) {
    const int p = m.indexOf(QString::fromUtf8(db::kArquivoEmGeracao));
    return p < 0 ? m : m.left(p);
}

// What a run could not do: the file it was writing, when the error names one.
QString oQueFalhou(const QString& m) {
    // The result is the opening of a sentence; callers go on with a colon and the cause, so it
    // ends without punctuation.
    const QString arquivo = arquivoEmGeracao(m);
    return arquivo.isEmpty() ? QStringLiteral("Uma consulta ao banco de dados da empresa foi recusada")
                             : QStringLiteral("O arquivo \"%1\" não pôde ser gerado").arg(arquivo);
}

// A column of the company database in a type the program does not expect: the support mends it.
RespostaErro tipoInesperado(const QString& m) {
    return uma(oQueFalhou(m) + QStringLiteral(": uma coluna do banco de dados da empresa tem um tipo que o programa não "
                                              "espera.\rEntre em contato com o suporte.\r\rDetalhe: ") +
                   semArquivoEmGeracao(m),
               ui::Icon::Error, QStringLiteral("Erro na Base de Dados"));
}

// The engine met a folder where it looked for the database file.
bool pastaNoLugarDoBanco(const EntradaErro& e) {
    if (!temCodigo(e, kErroES)) return false;
    // The system's code, where the engine gave it, is the answer of the machine the file is on.
    if (e.erroSistema != 0) return e.erroSistema == EISDIR;
    // With no system code, the path in the message is looked up on this machine instead.
    const QString arquivo = arquivoDoErro(e.mensagem);
    return !arquivo.isEmpty() && QFileInfo(arquivo).isDir();
}

// Engine errors a user meets at once, said in Portuguese with what to do; the engine's own
// text follows as the detail. Nothing for the other codes.
std::optional<RespostaErro> erroMotor(const EntradaErro& e) {
    const QString& m = e.mensagem;
    // doBanco appends this after the caller has filled its placeholders with arg, so a "%1" inside
    // the engine's own text is left as it is.
    const QString detalhe = QStringLiteral("\r\rDetalhe: ") + m;
    const QString arquivo = QDir::toNativeSeparators(arquivoDoErro(m));
    constexpr std::intptr_t kJaAberto = 335545107, kLogin = 335544472, kTranslit = 335544565,
                            kTiposIncomparaveis = 336003088, kRecusada = 335544421, kFormato = 335544323,
                            kCorrompido = 335544335, kVersao = 335544379, kSemPermissao = 335544352,
                            kExtractNoTipo = 335544789, kConversao = 335544334;
    // A database that cannot be used: an error, what to do, then the detail.
    const auto doBanco = [&detalhe](const QString& texto) {
        return uma(texto + detalhe, ui::Icon::Error, QStringLiteral("Erro na Base de Dados"));
    };
    // One error may carry several codes and the first test that matches decides, so the order
    // below is part of the behaviour. The folder test, for instance, has to precede the open
    // failure: a folder at that path could also carry both open codes and would get the advice
    // about permissions.
    if (temCodigo(e, kJaAberto))
        return doBanco(QStringLiteral("O banco de dados \"%1\" já está aberto por outra cópia do programa.\r"
                                      "Neste modo (local) um banco de dados só pode ser usado por um programa de cada "
                                      "vez: feche a outra cópia e tente novamente.")
                           .arg(arquivo));
    // A folder at the name: nothing there to restore a backup over, and the database may be in it.
    if (pastaNoLugarDoBanco(e))
        return doBanco(QStringLiteral("Em \"%1\", onde deve estar o arquivo do banco de dados, há uma pasta.\r"
                                      "Veja o que ela guarda (o banco de dados pode estar dentro dela), mude-a de nome "
                                      "ou de lugar e ponha nesse lugar o arquivo do banco de dados, ou entre em contato "
                                      "com o suporte.")
                           .arg(arquivo));
    if (temCodigo(e, kErroES) && temCodigo(e, kAbrir)) {
        // Separates a file that is not there, where the year and folder settings are to be
        // checked, from one that is there but cannot be opened, where access rights are. When
        // absence cannot be established, the second text is used.
        if (bancoAusente(e))
            return doBanco(QStringLiteral("O banco de dados \"%1\" não foi encontrado.\r"
                                          "Verifique o ano (ANO) e a pasta dos dados (Caminho_Base_Dados) no arquivo "
                                          "VORK.INI, e se o banco de dados do exercício foi criado nessa pasta.")
                               .arg(arquivo));
        return doBanco(QStringLiteral("Não foi possível abrir o banco de dados \"%1\".\r"
                                      "Verifique se este usuário pode ler e gravar o arquivo e a sua pasta.")
                           .arg(arquivo));
    }
    // What the engine read at the name is no database of its own (another file, an empty one) or
    // one it finds damaged.
    if (temCodigo(e, kFormato) || temCodigo(e, kCorrompido) ||
        (temCodigo(e, kErroES) && m.contains(QLatin1String("during \"read\" operation"))))
        return doBanco(QStringLiteral("O arquivo \"%1\" não é um banco de dados do Firebird, ou está danificado.\r"
                                      "Verifique se ele é mesmo o banco de dados (e não outro arquivo com o mesmo "
                                      "nome); se estiver danificado, restaure a última cópia de segurança (backup) ou "
                                      "entre em contato com o suporte.")
                           .arg(arquivo));
    if (temCodigo(e, kVersao))
        return doBanco(QStringLiteral("O banco de dados \"%1\" é de outra versão do Firebird: a estrutura do arquivo "
                                      "não é a do Firebird 3, que este programa usa.\r"
                                      "Converta-o para o Firebird 3 (um backup feito na versão de origem e restaurado "
                                      "no Firebird 3) ou entre em contato com o suporte.")
                           .arg(arquivo));
    // The engine opens the database for reading and writing; the same code refuses a table to a
    // user, with another text.
    if (temCodigo(e, kSemPermissao) && m.contains(QLatin1String("read-write access to database")))
        return doBanco(QStringLiteral("O banco de dados \"%1\" não pode ser gravado: o arquivo, a sua pasta ou o "
                                      "disco está somente para leitura.\r"
                                      "Peça a quem administra a instalação que libere a gravação desse arquivo e tente "
                                      "novamente.")
                           .arg(arquivo));
    // textoErroIB appends its second argument directly to its sentence, hence the leading ".\r".
    // The result is dereferenced unchecked, which relies on the case 335544472 staying in that
    // switch.
    if (temCodigo(e, kLogin)) return uma(*textoErroIB(kLogin, QStringLiteral(".\r") + loginRecusado() + detalhe));
    // Something answered at the server's address but refused the engine's protocol: another service
    // at that port, another server version, or a server whose settings do not accept this client.
    if (temCodigo(e, kRecusada))
        return doBanco(QStringLiteral("O servidor do banco de dados recusou a conexão.\r"
                                      "Verifique a chave Servidor do arquivo de configuração \"%1\" (o nome do "
                                      "servidor Firebird 3 da empresa, com \"/porta\" quando a porta não for a 3050) e, "
                                      "no servidor, se o Firebird aceita a conexão deste programa (WireCrypt e "
                                      "AuthServer do firebird.conf). Se o problema continuar, entre em contato com o "
                                      "suporte.")
                           .arg(QDir::toNativeSeparators(caminhoVorkIni())));
    // A statement of a run refused for a column's type: the company database keeps the column
    // in a type the program does not expect, which the user cannot mend alone.
    if (temCodigo(e, kTiposIncomparaveis) || temCodigo(e, kExtractNoTipo)) return tipoInesperado(m);
    // A date kept as a text that holds none, where a statement meets the period: the column and
    // the text are named, and the user can mend the date.
    if (temCodigo(e, kConversao) && m.contains(QString::fromUtf8(db::kMarcaDataIlegivel))) {
        const QString marca = QString::fromUtf8(db::kMarcaDataIlegivel);
        // The text after the marker is read as column, ": ", value and a closing quote. For DT:
        // 31/02/2022" the colon is at p+2 and the quote at p+14, so the column is DT and the value
        // the 14 - 2 - 2 = 10 characters from p+4.
        const int p = m.indexOf(marca) + static_cast<int>(marca.size());
        const int fimColuna = m.indexOf(QStringLiteral(": "), p);
        // The text may hold quotes: the engine's closes it at the end of its message.
        const int fimTexto = semArquivoEmGeracao(m).lastIndexOf(QLatin1Char('"'));
        const QString coluna = m.mid(p, fimColuna - p);
        // A length of -1 makes mid take everything to the end, for a message in which no quote
        // follows the column.
        const QString texto = m.mid(fimColuna + 2, fimTexto <= fimColuna ? -1 : fimTexto - fimColuna - 2);
        // All four values go into one arg call, which replaces them in a single pass. With chained
        // calls, a "%4" inside the stored text or the file name would be taken for a placeholder.
        return uma(QStringLiteral("%1: a coluna %2 do banco de dados da empresa guarda datas como texto, e o texto \"%3\" "
                                  "não é uma data (dia/mês/ano).\rCorrija essa data no cadastro e %4.")
                           .arg(oQueFalhou(m), coluna, texto,
                                // Outside a run (a check, a report) there is nothing to generate.
                                arquivoEmGeracao(m).isEmpty() ? QStringLiteral("tente novamente")
                                                              : QStringLiteral("gere novamente")) +
                       QStringLiteral("\r\rDetalhe: ") + semArquivoEmGeracao(m),
                   ui::Icon::Error, QStringLiteral("Erro na Base de Dados"));
    }
    if (temCodigo(e, kTranslit))
        return uma(QStringLiteral("O texto informado tem caracteres que o banco de dados não aceita (símbolos ou letras "
                                  "de outros alfabetos).\rRetire ou troque esses caracteres e tente novamente.") +
                   detalhe);
    // No value lets classificaErro go on to its remaining tests, ending with the general text.
    return std::nullopt;
}

// The run-time library's conversion texts, in Portuguese ("'31/02/2022' is not a valid date").
QString conversaoEmPortugues(const QString& m) {
    // The last entry is the beginning of all the others, so it must stay last; placed earlier it
    // would take their messages too.
    static const std::pair<const char*, const char*> frases[] = {
        {"is not a valid date", "não é uma data válida"},
        {"is not a valid integer value", "não é um número inteiro válido"},
        {"is not a valid floating point value", "não é um número válido"},
        {"is not a valid decimal value", "não é um número válido"},
        {"is not a valid time", "não é uma hora válida"},
        {"is not a valid timestamp", "não é uma data e hora válida"},
        {"is not a valid ", "não é um valor válido: "},
    };
    for (const auto& [en, pt] : frases) {
        const int p = m.indexOf(QLatin1String(en));
        if (p < 0) continue;
        QString r = m.left(p) + QString::fromUtf8(pt);
        // The specific phrases replace the rest of the message, but the general one keeps what
        // follows, as that names the type: "'x' is not a valid currency" becomes "'x' não é um
        // valor válido: currency".
        if (QLatin1String(en) == QLatin1String("is not a valid ")) r += m.mid(p + int(std::strlen(en)));
        return r;
    }
    return m;
}

// A function-local static, like the three below, is built on first use, so a setter works even
// when called during the start-up of another source file. An empty function means that no
// recogniser is set.
std::function<bool(const std::exception&)>& reconheceErroArquivo() {
    static std::function<bool(const std::exception&)> f;
    return f;
}

std::function<void()>& reconexao() {
    static std::function<void()> f;
    return f;
}

ManipuladorExcecao& manipulador() {
    static ManipuladorExcecao h;
    return h;
}

bool& instalado() {
    static bool on = false;
    return on;
}

void registraStderr(const QString& texto) {
    // Goes out in the local 8-bit encoding, where characters that encoding lacks may be lost, and
    // is flushed at once so that the line is written before anything else happens.
    std::fprintf(stderr, "orvik: %s\n", texto.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Shows the answer to one error, then reconnects if the answer asks for it. podeReconectar is
// false in the nested calls below, which limits the recursion to one level: lost connection,
// attempt, failure of the attempt shown, end.
void aplica(const EntradaErro& entrada, bool podeReconectar) {
    const RespostaErro r = classificaErro(entrada);
    if (r.registrar) registraStderr(entrada.mensagem.isEmpty() ? QStringLiteral("erro sem mensagem") : entrada.mensagem);
    for (const CaixaErro& c : r.caixas) {
        // A box that cannot be shown must not raise a new error while one is being handled; its
        // text goes to stderr and the remaining boxes are still tried.
        try {
            ui::showMessage(ui::MessageRequest{c.text, c.caption, c.icon, ui::Ok, nullptr, true});
        } catch (...) {
            registraStderr(c.text);
        }
    }
    // The last test matters as well: calling an empty std::function would throw bad_function_call,
    // which would then be shown to the user as one more error.
    if (!r.reconectar || !podeReconectar || !reconexao()) return;
    // One attempt; its own failure is reported, never passed on.
    try {
        reconexao()();
    } catch (const std::exception& e) {
        // If the attempt fails with another lost connection, its answer asks to reconnect again;
        // the false stops it after the box.
        aplica(entradaDe(e), false);
    } catch (...) {
        aplica(EntradaErro{}, false);
    }
}

}  // namespace

// Shared by two paths, the dataset message about a locked record and the engine's lock wait that
// ran out, so both read alike.
QString textoRegistroEmUso() {
    return QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\r"
                          "Verifique, ou tente mais tarde.");
}

// Dereferenced unchecked: the code must keep its case in textoErroIB. The empty second argument
// adds nothing to the sentence.
QString textoConflitoAtualizacao() { return *textoErroIB(db::codigo::conflitoAtualizacao, QString()); }

// Looks up a fixed sentence by engine code; codes without a case give no value. m is appended as
// given and only in some cases, so a caller supplies its own separator, and contato appears in a
// single text. Within this file only the refused login and the update conflict take their texts
// from here, so a new case does not by itself change what classificaErro answers.
std::optional<QString> textoErroIB(std::intptr_t codigo, const QString& m, const QString& contato) {
    switch (codigo) {
    case 335544321: return QStringLiteral("Expressão numérica inválida ou string truncada. Contate Suporte");
    case 335544324: return QStringLiteral("Endereço inválido para o Banco de dados. Conexão não está Ativa") + m;
    case 335544346: return QStringLiteral("Tabelas de Sistema Corrompidas");
    case 335544363: return QStringLiteral("Operação inválida. Transação inválida ou Nula. Reinicie o Computador ");
    case 335544375:
        return QStringLiteral("O Serviço do Interbase está desligado.\rCausas prováveis:\r(*) O Interbase Server não foi instalado\r"
                              "(*) O Interbase Server foi desinstalado do Servidor\r"
                              "(*) O Serviço do Interbase Server não está sendo ativado na inicalização do Windows\r"
                              "digite CTRL+ALT+DEL Verifique se o serviço INTERBASE SERVER está ativo");
    case 335544402:
    case 335544415: return QStringLiteral("Internal ERROR. ") + m;
    case 335544404:
        return QStringLiteral("Foi detecado corrupção no Banco de Dados.\r Anote o módulo que está operando e contate ") + contato;
    case 335544451:
        return QStringLiteral("A atualização atual conflita com outro processo na rede\r"
                              "O Registro pode estar sendo atualizado por outro Usuário");
    case 335544466:
        return QStringLiteral("Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não foram excluídos");
    case 335544472: return QStringLiteral("Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador") + m;
    case 335544517: return QStringLiteral("Exceção encontrata no banco de dados. ") + m;
    case 335544531: return QStringLiteral("Voce não pode entrar com um Registro NULO.");
    case 335544665: return QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado");
    case 335544676: return QStringLiteral("Falta de Memória no Servidor Interbase");
    case 335544706: return QStringLiteral("O Nome do Servidor não foi Encontrado ") + m;
    case 335544721: return QStringLiteral("O servidor de rede selecionado no SetupServer não foi encontrado ") + m;
    case 335544722: return QStringLiteral("Erro na Conexão de Rede Local ") + m;
    case 335544726: return QStringLiteral("Erro Lendo dados da Conexão. Contate o Adminstrador da Rede");
    case 335544741:
        return QStringLiteral("Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na \r"
                              "localidade selecionada ou tente mais tarde.");
    case 335544751: return QStringLiteral("O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido");
    case 335544753: return QStringLiteral("Usuário Já Existente no Interbase");
    case 335544754: return QStringLiteral("Erro Adicionando Usuário");
    case 335544755: return QStringLiteral("Erro Modificando dados do Usuário");
    case 335544756: return QStringLiteral("Erro deletando Usuário do Servidor Interbase");
    default: return std::nullopt;
    }
}

// True only for a failed open whose file is known to be missing. ENOTDIR counts too: it is the
// answer when a part of the path, such as /x in /x/A.FDB, is a file and not a folder.
bool bancoAusente(const EntradaErro& e) {
    if (!temCodigo(e, kErroES) || !temCodigo(e, kAbrir)) return false;
    // The system's code, where the engine gave it, is the answer of the machine the file is on.
    if (e.erroSistema != 0) return e.erroSistema == ENOENT || e.erroSistema == ENOTDIR;
    // Without a system code the path is looked up on this machine. If the message names no file
    // the answer is false, so absence is not claimed without evidence.
    const QString arquivo = arquivoDoErro(e.mensagem);
    return !arquivo.isEmpty() && !QFileInfo::exists(arquivo);
}

// Decides by the kind entradaDe assigned and only then by codes and text. Most kinds answer at
// once; Outro, and Banco when none of its tests match, leave the switch and are judged by their
// message in erroGeral.
RespostaErro classificaErro(const EntradaErro& entrada) {
    const QString& m = entrada.mensagem;
    switch (entrada.tipo) {
    case TipoErro::DataSet: return erroDataSet(m);
    case TipoErro::Conversao:
        return uma(QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! "
                                  "O seguinte Erro Ocorreu:") +
                   conversaoEmPortugues(m));
    case TipoErro::Memoria: {
        // Never silent: a memory fault is shown and logged whether or not a debugger is attached.
        RespostaErro r = uma(QStringLiteral("Erro de violação de compartilhamento de Memória.\rErro interno da aplicação."
                                            "Anote o módulo que você está operando\r e contate seu representante...\r\r") +
                             m);
        // This is the one branch that asks for the log, so aplica also writes the
        // engine-independent text of the fault to stderr before the box opens.
        r.registrar = true;
        return r;
    }
    case TipoErro::Configuracao: return uma(m, ui::Icon::Error, QStringLiteral("Erro de Configuração"));
    case TipoErro::TipoColuna: return tipoInesperado(m);
    case TipoErro::Arquivo: return uma(m, ui::Icon::Error, QStringLiteral("Erro de Arquivo"));
    case TipoErro::DadosAlterados: return uma(m, ui::Icon::Warning);
    case TipoErro::Interno:
        // A fault of the program, not of the user's data or settings: what was refused and the
        // statement are for the support.
        return uma(QStringLiteral("Erro interno do programa: uma consulta ao banco de dados foi recusada antes de ser "
                                  "executada, porque poderia trazer um resultado errado.\r"
                                  "Não é um problema dos seus dados nem da configuração: entre em contato com o suporte "
                                  "técnico e informe o detalhe abaixo.\r\rDetalhe: ") +
                       m,
                   ui::Icon::Error, QStringLiteral("Erro Interno"));
    // Goes from the most reliable sign to the least: lost connection by code, then the texts of
    // erroMotor, then the expired lock wait, and last the wording. A lost connection comes first
    // because only that answer asks aplica to reconnect.
    case TipoErro::Banco:
        // The engine's codes name what the texts of a server may word differently.
        if (db::conexaoPerdida(entrada.codigos)) return conexaoPerdida(m);
        if (std::optional<RespostaErro> r = erroMotor(entrada)) return *r;
        if (contem(entrada.codigos, db::codigo::esperaEsgotada)) return uma(textoRegistroEmUso(), ui::Icon::Warning);
        break;
    case TipoErro::Outro: break;
    }
    return erroGeral(m);
}

// Sorts an exception by its dynamic type; the first cast that succeeds decides, so a class derived
// from another one tested here has to come before its base. The text of what() is read as UTF-8. A
// type that matches nothing keeps the default kind of EntradaErro.
EntradaErro entradaDe(const std::exception& e) {
    EntradaErro in;
    in.mensagem = QString::fromUtf8(e.what());
    // Only engine errors carry codes and a system error; for the other kinds those fields stay at
    // their defaults, and classificaErro reads them only under Banco.
    if (auto* dbe = dynamic_cast<const db::DbError*>(&e)) {
        in.tipo = TipoErro::Banco;
        in.codigos = dbe->codes();
        in.erroSistema = dbe->erroSistema();
    } else if (auto* recusa = dynamic_cast<const db::InstrucaoRecusada*>(&e)) {
        in.tipo = TipoErro::Interno;
        // Replaces the what() text with the reason and the refused statement, which the
        // internal-error box shows as the detail to pass on to the support.
        in.mensagem = QString::fromStdString(recusa->motivo() + ".\r" + recusa->instrucao());
    } else if (dynamic_cast<const db::DatasAlteradasNaGeracao*>(&e)) {
        in.tipo = TipoErro::DadosAlterados;
    } else if (dynamic_cast<const db::ColunaDeTipoInesperado*>(&e)) {
        in.tipo = TipoErro::TipoColuna;
    } else if (dynamic_cast<const db::DataSetError*>(&e)) {
        in.tipo = TipoErro::DataSet;
    } else if (dynamic_cast<const db::ConversionError*>(&e)) {
        in.tipo = TipoErro::Conversao;
    } else if (dynamic_cast<const AccessViolation*>(&e)) {
        in.tipo = TipoErro::Memoria;
    } else if (dynamic_cast<const ErroConfiguracao*>(&e)) {
        in.tipo = TipoErro::Configuracao;
    } else if (reconheceErroArquivo() && reconheceErroArquivo()(e)) {
        // Reached only when no known type matched and a recogniser is set, so the recogniser
        // cannot override the kinds above. It lets another module have its file errors recognised
        // without this code knowing their class.
        in.tipo = TipoErro::Arquivo;
    }
    return in;
}

void AppException(const std::exception& e) { aplica(entradaDe(e), true); }

// For something thrown that is not a std::exception: there is no text or type to read, so the
// default entry is classified.
void AppException() { aplica(EntradaErro{}, true); }

void verificaAppException() {
    // Makes repeated calls harmless. The flag records that this ran, not which handler is active:
    // after a later setManipuladorExcecao, calling it again does not put this handler back.
    if (instalado()) return;
    instalado() = true;
    setManipuladorExcecao([](std::exception_ptr p) {
        // The handler receives only an exception_ptr, and rethrowing it is how the typed object is
        // recovered for the casts in entradaDe.
        try {
            std::rethrow_exception(p);
        } catch (const std::exception& e) {
            AppException(e);
        } catch (...) {
            AppException();
        }
    });
}

bool appExceptionInstalado() { return instalado(); }

void setManipuladorExcecao(ManipuladorExcecao h) { manipulador() = std::move(h); }

// Last stop for an exception: passes it to the handler or, when none is set, writes it to stderr.
void trataExcecao(std::exception_ptr e) {
    // rethrow_exception requires a non-null pointer, so an empty one is dropped here.
    if (!e) return;
    try {
        // The call sits inside the try, so if the handler itself throws, the catch blocks below
        // write that new exception to stderr instead of letting it reach the caller.
        if (manipulador()) {
            manipulador()(e);
            return;
        }
        // Without a handler, the rethrow leads the original exception into the same two catch
        // blocks, which can then read its text.
        std::rethrow_exception(e);
    } catch (const std::exception& err) {
        registraStderr(QString::fromUtf8(err.what()));
    } catch (...) {
        registraStderr(QStringLiteral("exceção desconhecida"));
    }
}

// Runs fn and returns true only if it finished. On false the error has already been reported, so
// the caller should just stop and not report it again. An empty fn throws bad_function_call and is
// treated like any other failure.
bool executaProtegido(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        // current_exception has to be taken inside the catch block; outside it the pointer would
        // be null and trataExcecao would drop the error.
        trataExcecao(std::current_exception());
        return false;
    }
}

// Passing an empty function switches the recogniser off, and such errors then get the general
// text.
void setReconheceErroArquivo(std::function<bool(const std::exception&)> reconhece) {
    reconheceErroArquivo() = std::move(reconhece);
}

// The function may throw: aplica catches that and shows it as an error of its own. With an empty
// function a lost connection is shown but no attempt is made.
void setReconexao(std::function<void()> reconecta) { reconexao() = std::move(reconecta); }

}  // namespace data
