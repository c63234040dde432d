#include "data/trataerros.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <stdexcept>

#include "components/messagebox.h"
#include "data/appexception.h"
#include "data/cadcli.h"
#include "data/inifile.h"
#include "db/error.h"
#include "db/inteiro.h"
#include "db/query.h"

namespace data {

namespace {

const QString kSecao = QStringLiteral("VORK");
const QString kVorkIni = QStringLiteral("VORK.INI");
const QString kUsuarioBd = QStringLiteral("Usuario_BD");
const QString kSenhaBd = QStringLiteral("Senha_BD");
const QString kUsuarioPadrao = QStringLiteral("FWKFSPT4");
const QString kSenhaAmbiente = QStringLiteral("ORVIK_DB_PASSWORD");
// Firebird 3 takes user names of up to 31 characters.
constexpr int kMaxUsuario = 31;

std::unique_ptr<Instalacao>& instalacaoAtual() {
    static std::unique_ptr<Instalacao> inst;
    return inst;
}

TCadCli*& cadCliAtual() {
    static TCadCli* c = nullptr;
    return c;
}

// Up to and including the first "VORK_8" (any case). Windows paths ignore case, so the name is
// written in capitals there; on a "/" machine another case is another folder, and it stays as found.
QString corteVork8(const QString& v) {
    const int p = v.indexOf(QLatin1String("VORK_8"), 0, Qt::CaseInsensitive);
    if (p < 0) return v;
    return instalacao().separadorLocal == QLatin1Char('/') ? v.left(p + 6) : v.left(p) + QStringLiteral("VORK_8");
}


void garantePasta(const QString& pasta, bool todosNiveis) {
    if (!pasta.isEmpty() && QFileInfo(pasta).isDir()) return;
    const bool ok = !pasta.isEmpty() && (todosNiveis ? QDir().mkpath(pasta) : QDir().mkdir(pasta));
    if (!ok) throw std::runtime_error((QStringLiteral("Não é possível criar o diretório: ") + pasta).toStdString());
}

// Folder level taken from the program folder for the in-house domain: the third element
// from the end when the folder is split at its separator (the final one gives an empty last).
QString nivelDominio(const QString& pastaPrograma, QChar sep) {
    QString p = pastaPrograma;
    p.replace(QLatin1Char(' '), QLatin1Char('_'));
    const QStringList partes = p.trimmed().split(sep);
    if (partes.size() > 2) return partes.at(partes.size() - 3).trimmed();
    return {};
}

struct Config {
    QString ano, servidor, servidorFotos, servidorTabdef, soServidor, base, baseFotos, dirServidor, baseTabdef,
        dirServidorTabdef, dirServidorFotos;
};

Config leConfig() {
    IniFile ini(caminhoVorkIni());
    Config c;
    c.ano = ini.readString(kSecao, QStringLiteral("Ano"));
    c.servidor = ini.readString(kSecao, QStringLiteral("Servidor"));
    c.servidorFotos = ini.readString(kSecao, QStringLiteral("ServidorFOTOS"));
    c.servidorTabdef = ini.readString(kSecao, QStringLiteral("ServidorTABDEF"));
    c.soServidor = ini.readString(kSecao, QStringLiteral("SO_Servidor"), QStringLiteral("WINDOWS"));
    c.base = ini.readString(kSecao, QStringLiteral("Caminho_Base_Dados"));
    c.baseFotos = ini.readString(kSecao, QStringLiteral("Caminho_Base_Fotos"));
    c.dirServidor = ini.readString(kSecao, QStringLiteral("Diretorio_Servidor"));
    c.baseTabdef = ini.readString(kSecao, QStringLiteral("Caminho_Base_Dados_TABDEF"));
    c.dirServidorTabdef = ini.readString(kSecao, QStringLiteral("Diretorio_Servidor_TABDEF"));
    c.dirServidorFotos = ini.readString(kSecao, QStringLiteral("Diretorio_Servidor_FOTOS"));
    return c;
}

// A setting's value as a message shows it: a very long one is cut.
QString valorMostrado(const QString& v) {
    constexpr int kMax = 80;
    return v.size() > kMax ? v.left(kMax) + QStringLiteral("...") : v;
}

// The year setting as a number, for the folders of the years before and after.
int anoNumerico(const QString& ano) {
    try {
        return db::lerInteiro(ano);
    } catch (const db::ConversionError&) {
        throw db::ConversionError(QStringLiteral("O ano (chave ANO) do arquivo de configuração \"%1\" não é um número: "
                                                 "\"%2\"")
                                      .arg(QDir::toNativeSeparators(caminhoVorkIni()), valorMostrado(ano))
                                      .toStdString());
    }
}

bool extensaoFdb(const QString& caminho) {
    const QString t = caminho.trimmed();
    const int barra = qMax(t.lastIndexOf(QLatin1Char('/')), t.lastIndexOf(QLatin1Char('\\')));
    const int ponto = t.lastIndexOf(QLatin1Char('.'));
    return ponto > barra && maiusculasAscii(t.mid(ponto)) == QLatin1String(".FDB");
}

// Path of the year's company database, as the main data module opens it.
QString caminhoBancoEmpresa() {
    const QString ano = IniFile(caminhoVorkIni()).readString(kSecao, QStringLiteral("Ano")).left(4);
    return CaminhoDB(QStringLiteral("B")) + QStringLiteral("VORK") + ano + QStringLiteral(".FDB");
}

}  // namespace

Instalacao instalacaoPadrao() {
    Instalacao in;
    in.separadorLocal = QDir::separator();
    QString pasta = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    if (!pasta.endsWith(in.separadorLocal)) pasta += in.separadorLocal;
    in.pastaPrograma = pasta;
    in.nomeExecutavel = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return in;
}

const Instalacao& instalacao() {
    auto& in = instalacaoAtual();
    if (!in) in = std::make_unique<Instalacao>(instalacaoPadrao());
    return *in;
}

void setInstalacao(Instalacao inst) { instalacaoAtual() = std::make_unique<Instalacao>(std::move(inst)); }

QString maiusculasAscii(const QString& s) {
    QString out = s;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return out;
}

QString GetEnvVarValue(const QString& name) {
    const Instalacao& in = instalacao();
    if (in.ambiente) return in.ambiente(name);
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

void instalaTratamentoErros() {
    // The server build reports its errors itself: no message boxes there.
    if (instalacao().nomeExecutavel.toLower().trimmed() != QLatin1String("brelun_servidor")) verificaAppException();
}

QString camIniUsuario(const QString& fileName, bool forcaCopia) {
    const Instalacao& in = instalacao();
    instalaTratamentoErros();

    const QString pastaPrograma = in.pastaPrograma;

    // Per-user root: APPDATA when set, else the XDG configuration folder.
    QString raiz = GetEnvVarValue(QStringLiteral("APPDATA"));
    if (raiz.trimmed().isEmpty()) raiz = GetEnvVarValue(QStringLiteral("XDG_CONFIG_HOME"));
    if (raiz.trimmed().isEmpty()) {
        const QString home = GetEnvVarValue(QStringLiteral("HOME"));
        if (!home.trimmed().isEmpty()) raiz = home + QStringLiteral("/.config");
    }
    QString pasta;
    if (!raiz.trimmed().isEmpty()) {
        const QString sep = raiz.contains(QLatin1Char('/')) ? QStringLiteral("/") : QStringLiteral("\\");
        pasta = raiz + sep + QStringLiteral("Velmoran") + sep;
        const QString dominio = in.dominioInterno.trimmed();
        if (!dominio.isEmpty() &&
            maiusculasAscii(GetEnvVarValue(QStringLiteral("USERDOMAIN")).trimmed()) == maiusculasAscii(dominio)) {
            const QString nivel = nivelDominio(pastaPrograma, in.separadorLocal);
            if (!nivel.isEmpty()) pasta += nivel + sep;
        }
        pasta += QStringLiteral("VORK_8") + sep;
    }

    // The switch is always read from the program folder's own file.
    const IniFile ini(arquivoSemCaixa(pastaPrograma, kVorkIni));
    const bool porUsuario = ini.readString(kSecao, QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N")).trimmed() ==
                            QLatin1String("S");
    if (!porUsuario) return pastaPrograma;

    if (!existeSemCaixa(pasta, fileName) || forcaCopia) {
        if (pasta.isEmpty()) throw std::runtime_error("Não é possível criar o diretório: ");
        if (!QDir().mkpath(pasta)) return pastaPrograma;
        const QString destino = pasta + fileName;
        if (existeSemCaixa(pasta, fileName) || !QFile::copy(arquivoSemCaixa(pastaPrograma, fileName), destino))
            return pastaPrograma;
        // The copy may hold the database password: its owner alone reads it.
        QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return existeSemCaixa(pasta, fileName) ? pasta : pastaPrograma;
}

QString caminhoVorkIni() { return arquivoSemCaixa(camIniUsuario(kVorkIni, false), kVorkIni); }

QString anoConfigurado() {
    const QString arquivo = caminhoVorkIni();
    const QString ano = IniFile(arquivo).readString(kSecao, QStringLiteral("Ano"));
    bool valido = ano.size() >= 4;
    for (QChar ch : ano) valido = valido && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    if (valido) {
        try {
            db::lerInteiro(ano);
        } catch (const db::ConversionError&) {
            valido = false;  // too large for the year arithmetic
        }
    }
    if (valido) return ano;
    const QString nomeArquivo = QDir::toNativeSeparators(arquivo);
    const QString motivo =
        ano.isEmpty()
            ? QStringLiteral("O arquivo de configuração \"%1\" não informa o ano (chave ANO).").arg(nomeArquivo)
            : QStringLiteral("O ano (chave ANO) do arquivo de configuração \"%1\" não é válido: \"%2\".")
                  .arg(nomeArquivo, valorMostrado(ano));
    throw ErroConfiguracao((motivo + QStringLiteral("\rInforme nessa chave o exercício com quatro dígitos (por exemplo "
                                                   "ANO=2022) e abra o programa novamente."))
                               .toStdString());
}

QString CaminhoDB(const QString& codigo) {
    const Config c = leConfig();
    const QString L(instalacao().separadorLocal);

    const QString dirTabdef = c.dirServidorTabdef.trimmed().isEmpty() ? c.dirServidor : c.dirServidorTabdef;
    const QString dirFotos = c.dirServidorFotos.trimmed().isEmpty() ? c.dirServidor : c.dirServidorFotos;
    const QString raizLocal = corteVork8(c.base);
    const QString baseTabdef = c.baseTabdef.isEmpty() ? raizLocal : c.baseTabdef;
    const QString servidorTabdef = c.servidorTabdef.isEmpty() ? c.servidor : c.servidorTabdef;
    const QString raizServidor = corteVork8(c.dirServidor);
    const QString raizServidorTabdef = corteVork8(dirTabdef);
    const bool soLinux = c.soServidor == QLatin1String("LINUX");
    const QString sepServidor = soLinux ? QStringLiteral("/") : QStringLiteral("\\");

    const QString cod = maiusculasAscii(codigo);
    const QString pre2 = cod.left(2);
    const QString pre3 = cod.left(3);
    auto n = [&]() { return cod.size() > 2 ? db::lerInteiro(cod.mid(2)) : 1; };
    auto ano = [&](int delta) { return QString::number(anoNumerico(c.ano) + delta); };
    const QString arq = QStringLiteral("ARQ");

    if (!c.servidor.isEmpty()) {
        const QString S = sepServidor;
        const QString srvBase = c.servidor + QLatin1Char(':') + c.base;
        if (cod == QLatin1String("D")) return c.dirServidor + arq + c.ano + L;
        if (cod == QLatin1String("DF")) return dirFotos + QStringLiteral("FOTOS") + L;
        if (cod == QLatin1String("B")) return srvBase + arq + c.ano + S;
        if (cod == QLatin1String("BF")) {
            const QString p = c.servidorFotos + QLatin1Char(':') + c.baseFotos;
            return extensaoFdb(c.baseFotos) ? p : p + QStringLiteral("FOTOS") + S + QStringLiteral("VORKFOTOS.FDB");
        }
        if (pre2 == QLatin1String("DA")) return c.dirServidor + arq + ano(-n()) + L;
        if (pre2 == QLatin1String("DS")) return c.dirServidor + arq + ano(n()) + L;
        if (pre2 == QLatin1String("BA")) return srvBase + arq + ano(-n()) + S;
        if (pre2 == QLatin1String("BS")) return srvBase + arq + ano(n()) + S;
        if (pre3 == QLatin1String("B2A")) return srvBase + arq + ano(-2) + S;
        if (pre3 == QLatin1String("B3A")) return srvBase + arq + ano(-3) + S;
        if (pre3 == QLatin1String("B4A")) return srvBase + arq + ano(-4) + S;
        if (pre3 == QLatin1String("B5A")) return srvBase + arq + ano(-5) + S;
        if (cod == QLatin1String("TD")) {
            const QString p = raizServidorTabdef + (raizServidorTabdef.endsWith(L) ? QString() : L) + QStringLiteral("TABDEF") + L;
            garantePasta(p, true);
            return p;
        }
        if (cod == QLatin1String("TB")) {
            const QString p = servidorTabdef + QLatin1Char(':') + baseTabdef;
            return p + (p.endsWith(S) ? QString() : S) + QStringLiteral("TABDEF") + S;
        }
        if (cod == QLatin1String("BK")) return c.base + arq + c.ano + S;
        if (cod == QLatin1String("BKF"))
            return extensaoFdb(c.baseFotos) ? c.baseFotos
                                            : c.baseFotos + QStringLiteral("FOTOS") + S + QStringLiteral("VORKFOTOS.FDB");
        if (cod == QLatin1String("BKA")) return c.base + arq + ano(-1) + S;
        if (cod == QLatin1String("BKT")) return c.base + arq + c.ano + S + QStringLiteral("TEMP") + S;
        if (cod == QLatin1String("BKAD") || cod == QLatin1String("BKAB")) {
            const QString local = c.dirServidor + arq + c.ano + L + QStringLiteral("BCK") + L;
            garantePasta(local, true);
            return cod == QLatin1String("BKAD") ? local : c.base + arq + c.ano + S + QStringLiteral("BCK") + S;
        }
        if (cod == QLatin1String("AP")) return c.dirServidor;
        if (cod == QLatin1String("TPD") || cod == QLatin1String("TPB")) {
            const QString local = c.dirServidor + arq + c.ano + L + QStringLiteral("TEMP") + L;
            garantePasta(local, false);
            return cod == QLatin1String("TPD") ? local : c.base + arq + c.ano + S + QStringLiteral("TEMP") + S;
        }
        if (cod == QLatin1String("DE") || cod == QLatin1String("DI")) {
            const QString p = c.dirServidor + arq + c.ano + L +
                              (cod == QLatin1String("DE") ? QStringLiteral("EXPORTA") : QStringLiteral("IMPORTA")) + L;
            garantePasta(p, true);
            return p;
        }
        if (cod == QLatin1String("RTM")) {
            const QString p = c.dirServidor + QStringLiteral("RTM") + L;
            garantePasta(p, false);
            return p;
        }
        if (cod == QLatin1String("EXE")) return raizServidor + (raizServidor.endsWith(L) ? QString() : L);
        return {};
    }

    // Local mode: the databases are on this machine, so a "/" machine always uses "/".
    const QString S = (soLinux || L == QLatin1String("/")) ? QStringLiteral("/") : QStringLiteral("\\");
    const QString& b = c.base;
    if (cod == QLatin1String("B") || cod == QLatin1String("D") || cod == QLatin1String("BK")) return b + arq + c.ano + S;
    if (pre2 == QLatin1String("BA") || pre2 == QLatin1String("DA")) return b + arq + ano(-n()) + S;
    if (pre3 == QLatin1String("B2A")) return b + arq + ano(-2) + S;
    if (pre3 == QLatin1String("B3A")) return b + arq + ano(-3) + S;
    if (pre3 == QLatin1String("B4A")) return b + arq + ano(-4) + S;
    if (cod == QLatin1String("AP")) return b;
    auto garantida = [&](const QString& sub, bool todos) {
        const QString p = b + arq + c.ano + S + sub + S;
        garantePasta(p, todos);
        return p;
    };
    if (cod == QLatin1String("BKAD") || cod == QLatin1String("BKAB")) return garantida(QStringLiteral("BCK"), true);
    if (cod == QLatin1String("TPB") || cod == QLatin1String("TPD")) return garantida(QStringLiteral("TEMP"), false);
    if (cod == QLatin1String("DE")) return garantida(QStringLiteral("EXPORTA"), true);
    if (cod == QLatin1String("DI")) return garantida(QStringLiteral("IMPORTA"), true);
    if (cod == QLatin1String("RTM")) {
        const QString p = b + QStringLiteral("RTM") + S;
        garantePasta(p, false);
        return p;
    }
    if (cod == QLatin1String("EXE")) return raizLocal + (raizLocal.endsWith(S) ? QString() : S);
    return raizLocal + (raizLocal.endsWith(S) ? QString() : S) + QStringLiteral("TABDEF") + S;
}

db::ConnectionParams parametrosConexao(const QString& database) {
    const IniFile ini(caminhoVorkIni());
    db::ConnectionParams p;
    p.database = database.toStdString();
    const QString usuario = ini.readString(kSecao, kUsuarioBd, kUsuarioPadrao);
    // The engine's own refusal is English and names neither the file nor the key.
    if (usuario.size() > kMaxUsuario)
        throw ErroConfiguracao(QStringLiteral("O usuário do banco de dados (chave Usuario_BD do arquivo de configuração "
                                              "\"%1\") tem %2 caracteres; o Firebird aceita no máximo %3: \"%4\".\r"
                                              "Corrija essa chave e abra o programa novamente.")
                                   .arg(QDir::toNativeSeparators(ini.fileName()))
                                   .arg(usuario.size())
                                   .arg(kMaxUsuario)
                                   .arg(valorMostrado(usuario))
                                   .toStdString());
    p.user = usuario.toStdString();
    const QString senhaAmbiente = GetEnvVarValue(kSenhaAmbiente);
    p.password = (senhaAmbiente.isEmpty() ? ini.readString(kSecao, kSenhaBd) : senhaAmbiente).toStdString();
    p.role = "RoleName";
    p.dialect = 3;
    p.trimChar = false;
    return p;
}

OrigemCredenciais origemCredenciais() {
    OrigemCredenciais o;
    o.arquivoIni = caminhoVorkIni();
    const IniFile ini(o.arquivoIni);
    o.usuarioPadrao = !ini.valueExists(kSecao, kUsuarioBd);
    o.usuario = ini.readString(kSecao, kUsuarioBd, kUsuarioPadrao);
    using Senha = OrigemCredenciais::Senha;
    if (!GetEnvVarValue(kSenhaAmbiente).isEmpty())
        o.senha = Senha::Ambiente;
    else
        o.senha = ini.readString(kSecao, kSenhaBd).isEmpty() ? Senha::Nenhuma : Senha::Ini;
    return o;
}

bool StatusConexao(const QString& fileName, const QString& codigo) {
    // The client library is linked in, so the DLL setting has nothing to choose here.
    QString cod = codigo;
    if (int p = cod.indexOf(QLatin1Char('D')); p >= 0) cod[p] = QLatin1Char('B');
    const QString caminho = CaminhoDB(cod) + fileName;
    try {
        db::Connection con(parametrosConexao(caminho));
        con.connect();
        con.disconnect();
        return true;
    } catch (...) {
        return false;
    }
}

void setCadCliPrincipal(TCadCli* cadCli) { cadCliAtual() = cadCli; }

TCadCli* cadCliPrincipal() { return cadCliAtual(); }

QString FiltraDB(const QString& alias, const QString& tpFiltro) {
    TCadCli* c = cadCliAtual();
    return c ? c->FiltraDB(alias, tpFiltro) : QString();
}

bool trataFalhaGravacao(const db::ApplyError& falha) {
    auto caixa = [](const QString& texto) {
        QCoreApplication::processEvents();
        ui::showMessage(ui::MessageRequest{texto, QStringLiteral("Atenção"), ui::Icon::Warning, ui::Ok, nullptr, true});
        return true;
    };
    if (falha.conflito) return caixa(textoConflitoAtualizacao());
    for (std::intptr_t c : falha.codigos)
        if (c == db::codigo::esperaEsgotada) return caixa(textoRegistroEmUso());
    return Tratar_Erro(QString::fromStdString(falha.message));
}

bool Tratar_Erro(const QString& texto) {
    const QString up = maiusculasAscii(texto);
    bool resultado = false;
    const QString erro = QStringLiteral("Erro");

    auto mostra = [](const QString& msg, const QString& caption, ui::Icon icon, bool daJanelaAtiva) {
        QCoreApplication::processEvents();
        ui::showMessage(ui::MessageRequest{msg, caption, icon, ui::Ok, nullptr, daJanelaAtiva});
    };
    auto mostraErro = [&](const QString& msg) { mostra(msg, erro, ui::Icon::Error, false); };
    // From a position of the text up to and including the next double quote.
    auto retorna = [&](int pos) {
        const int aspas = texto.indexOf(QLatin1Char('"'), pos);
        return QStringLiteral("\n") + (aspas < 0 ? texto.mid(pos) : texto.mid(pos, aspas - pos + 1));
    };

    if (up.contains(QLatin1String("UNQ1_DESCON_DETALHE")) && up.contains(QLatin1String("_RECEIT_DESCON_DETALHE")) &&
        up.contains(QLatin1String("_DESCSUB")) && up.contains(QLatin1String("_SUBORD"))) {
        try {
            db::Connection con(parametrosConexao(caminhoBancoEmpresa()));
            con.connect();
            auto valor = [&](const QString& parametro) {
                db::Query q(con, (QStringLiteral("SELECT A.* FROM CONFIG_VORK A WHERE A.modulo = 'CONTAS' AND A.parametro = '") +
                                  parametro + QStringLiteral("' ") + FiltraDB(QStringLiteral("A"), QStringLiteral("AND")))
                                     .toStdString());
                q.open();
                return q.eof() ? QString() : q.value("VALOR").toQString().trimmed();
            };
            const QString detalhe = valor(QStringLiteral("RECEITA_DETALHE"));
            const QString desconto = valor(QStringLiteral("CTA_PAG_DESCO"));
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
    if (int p = up.indexOf(QLatin1String("FK_")); p >= 0) {
        mostraErro(QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou "
                                  "excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:") +
                   retorna(p));
        resultado = true;
    }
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
    if (up.contains(QStringLiteral("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!")) ||
        up.contains(QStringLiteral("FALHA CATASTRóFICA"))) {
        try {
            db::Connection con(parametrosConexao(caminhoBancoEmpresa()));
            con.connect();
            db::Query q(con, "SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI");
            q.open();
            QString msg = texto;
            if (!q.eof() && q.value("BLOQBANCO").toQString() == QLatin1String("S")) {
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
    if (!resultado) {
        mostraErro(QStringLiteral("Ocorreram Problemas...\r") + texto);
        resultado = true;
    }
    return resultado;
}

}  // namespace data
