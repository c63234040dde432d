/*
 * Turns the failure of a database write into a message box for the user. trataFalhaGravacao first
 * settles what the conflict flag or an engine code tells exactly, and hands the remaining failures
 * as plain text to Tratar_Erro. There the text is searched for known fragments in a row of
 * independent checks, so one text can open more than one box; the last three checks alone are
 * skipped once resultado is true. Two checks open a short-lived connection of their own to the
 * year's company database, to read a setting or the details of a lock.
 */
#include "data/trataerros.h"

#include <stdexcept>

#include "components/messagebox.h"
#include "data/appexception.h"
#include "data/caminhos.h"
#include "data/configuracao.h"
#include "data/empresaprincipal.h"
#include "data/inifile.h"
#include "db/codigo.h"
#include "db/error.h"
#include "db/query.h"

namespace data {

namespace {

const QString kSecao = QStringLiteral("VORK");

// Path of the year's company database, as the main data module opens it.
QString caminhoBancoEmpresa() {
    // Four characters of Ano at most enter the name, so a value such as "2024-A" still leads to
    // VORK2024.FDB.
    const QString ano = IniFile(caminhoVorkIni()).readString(kSecao, QStringLiteral("Ano")).left(4);
    return CaminhoDB(QStringLiteral("B")) + QStringLiteral("VORK") + ano + QStringLiteral(".FDB");
}

}  // namespace

bool trataFalhaGravacao(const db::ApplyError& falha) {
    auto caixa = [](const QString& texto) {
        ui::showMessage(ui::MessageRequest{texto, QStringLiteral("Atenção"), ui::Icon::Warning, ui::Ok, nullptr, true});
        return true;
    };
    if (falha.conflito) return caixa(textoConflitoAtualizacao());
    // One failure can carry several codes and the time-out may stand anywhere among them, hence
    // the search of the full list. A match ends here, before the text checks.
    for (std::intptr_t c : falha.codigos)
        if (c == db::codigo::esperaEsgotada) return caixa(textoRegistroEmUso());
    return Tratar_Erro(QString::fromStdString(falha.message));
}

bool Tratar_Erro(const QString& texto) {
    // The checks search this copy, but retorna cuts texto at positions found in it, so both must
    // keep the same length.
    const QString up = maiusculasAscii(texto);
    bool resultado = false;
    const QString erro = QStringLiteral("Erro");

    auto mostra = [](const QString& msg, const QString& caption, ui::Icon icon, bool daJanelaAtiva) {
        ui::showMessage(ui::MessageRequest{msg, caption, icon, ui::Ok, nullptr, daJanelaAtiva});
    };
    auto mostraErro = [&](const QString& msg) { mostra(msg, erro, ui::Icon::Error, false); };
    // From a position of the text up to and including the next double quote.
    auto retorna = [&](int pos) {
        // In the text constraint "FK_A" on, the name starts at 12 and the next quote is at 16, so
        // five characters are cut: FK_A and its closing quote. Without a later quote, the rest of
        // the text is taken.
        const int aspas = texto.indexOf(QLatin1Char('"'), pos);
        return QStringLiteral("\n") + (aspas < 0 ? texto.mid(pos) : texto.mid(pos, aspas - pos + 1));
    };

    // All four fragments must be present before the lookup is made. The check does not end the
    // function: a text that also names a unique index goes on to that box as well.
    if (up.contains(QLatin1String("UNQ1_DESCON_DETALHE")) && up.contains(QLatin1String("_RECEIT_DESCON_DETALHE")) &&
        up.contains(QLatin1String("_DESCSUB")) && up.contains(QLatin1String("_SUBORD"))) {
        try {
            // If a query throws, con goes out of scope on the way to the catch and its destructor
            // disconnects.
            db::Connection con(parametrosConexao(caminhoBancoEmpresa()));
            con.connect();
            auto valor = [&](const QString& parametro) {
                db::Query q(con, (QStringLiteral("SELECT A.* FROM CONFIG_VORK A WHERE A.modulo = 'CONTAS' AND A.parametro = '") +
                                  parametro + QStringLiteral("' ") + FiltraDB(QStringLiteral("A"), QStringLiteral("AND")))
                                     .toStdString());
                q.open();
                // A missing row gives an empty text, which equals none of the values tested below,
                // so an unset parameter does not bring up the warning.
                return q.eof() ? QString() : q.value("VALOR").toQString().trimmed();
            };
            const QString detalhe = valor(QStringLiteral("RECEITA_DETALHE"));
            const QString desconto = valor(QStringLiteral("CTA_PAG_DESCO"));
            // One match is enough: RECEITA_DETALHE "S" with CTA_PAG_DESCO "N" shows the warning,
            // "S" with "S" does not.
            if (detalhe == QLatin1String("N") || detalhe == QLatin1String("ME") || desconto == QLatin1String("N")) {
                mostra(QStringLiteral("Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!\r\r"
                                      "Conforme parametrizado, o sistema está controlando o saldo financeiro do desconto pelo "
                                      "Detalhamento da Ficha de Receita. \r\rVerifique se existe Detalhamento da Conta Corrente "
                                      "igual o Detalhamento da Ficha de Receita. \r\rOBS: Esta verificação ocorre independente "
                                      "do Detalhamento da Conta Corrente possuir data de encerramento. \r\r"
                                      "Descrição do problema: \r") +
                           texto,
                       erro, ui::Icon::Warning, false);
                resultado = true;
            }
            con.disconnect();
        } catch (const std::exception&) {
            // A failure in the lookup or in closing leaves the text unclaimed here, so a later
            // check or the generic message still reports it.
            resultado = false;
        }
    }
    if (up.contains(QLatin1String("DEADLOCK"))) {
        // The caller rolls back and the user may try again; the program goes on, and says so.
        mostra(QStringLiteral("Ocorreram Problemas e a operação foi cancelada!\r\rTente novamente! Se persistir o problema "
                              "entre em contato com seu representante ou suporte técnico, informando o problema abaixo.\r\r"
                              "Descrição do problema: \r") +
                   texto,
               erro, ui::Icon::Warning, false);
        resultado = true;
    }
    if (int p = up.indexOf(QLatin1String("VALOR_MENOR_ANULADO")); p >= 0) {
        mostraErro(QStringLiteral("Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido já "
                                  "existir uma anulação! \rA Operação será cancelada.\r\r Checagem:") +
                   retorna(p));
        resultado = true;
    }
    // Rests on foreign keys having FK_ in their names; its first occurrence in the text decides
    // where the cut starts.
    if (int p = up.indexOf(QLatin1String("FK_")); p >= 0) {
        mostraErro(QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou "
                                  "excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:") +
                   retorna(p));
        resultado = true;
    }
    // A duplicate is recognised by the engine's wording for a unique index or by a constraint name
    // containing PK_.
    if (up.contains(QLatin1String("UNIQUE INDEX")) || up.contains(QLatin1String("PK_"))) {
        mostraErro(QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r") +
                   up);
        resultado = true;
    }
    if (up.contains(QLatin1String("MUST HAVE A VALUE"))) {
        mostraErro(QStringLiteral("Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor"));
        resultado = true;
    }
    if (up.contains(QLatin1String("COLUMN UNKNOWN"))) {
        mostraErro(QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização do "
                                  "TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio Anterior\r\r"
                                  "Erro Campo Não Encontrado:") +
                   up);
        resultado = true;
    }
    // The accented letters are lower case inside upper-case words because these patterns are
    // compared with up, where ASCII letters alone were raised.
    if (up.contains(QStringLiteral("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!")) ||
        up.contains(QStringLiteral("FALHA CATASTRóFICA"))) {
        try {
            db::Connection con(parametrosConexao(caminhoBancoEmpresa()));
            con.connect();
            db::Query q(con, "SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI");
            q.open();
            // Stays the plain error text unless the first CADCLI row has its flag set; then the
            // box names who locked the database and why.
            QString msg = texto;
            // The flag of an older database's CHAR column comes as "S ".
            if (!q.eof() && db::mesmoCodigo(q.value("BLOQBANCO").toQString(), u"S")) {
                msg = QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\r"
                                     "A Operação será cancelada.\r\rUsuário responsável pelo bloqueio: ") +
                      q.value("BLOQNOME").toQString() + QStringLiteral("\rMensagem do usuário: ") +
                      q.value("BLOQMSG").toQString() + QStringLiteral("\r\rErro:") + texto;
            }
            q.close();
            con.disconnect();
            mostraErro(msg);
            resultado = true;
        } catch (const std::exception&) {
            // Also clears a true left by an earlier check, so that a failed lookup still leads to
            // one of the messages below.
            resultado = false;
        }
    }
    // Engine texts a user meets while typing: said in Portuguese, the engine's text as detail.
    if (!resultado && up.contains(QLatin1String("CANNOT TRANSLITERATE"))) {
        mostraErro(QStringLiteral("O texto informado tem caracteres que o banco de dados não aceita (símbolos ou letras de "
                                  "outros alfabetos).\rRetire ou troque esses caracteres e tente novamente.\r\rDetalhe: ") +
                   texto);
        resultado = true;
    }
    if (!resultado && up.contains(QLatin1String("STRING RIGHT TRUNCATION"))) {
        mostraErro(QStringLiteral("Um valor informado é maior do que o campo do banco de dados aceita.\r"
                                  "Encurte o texto e tente novamente.\r\rDetalhe: ") +
                   texto);
        resultado = true;
    }
    // Reached by texts without a known fragment and by those whose lookup failed; it has to stay
    // the last check.
    if (!resultado) {
        mostraErro(QStringLiteral("Ocorreram Problemas...\r") + texto);
        resultado = true;
    }
    return resultado;
}

}  // namespace data
