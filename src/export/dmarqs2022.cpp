#include "export/dmarqs2022.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <cstring>
#include <functional>
#include <utility>

#include "components/falhaarquivo.h"
#include "components/funcoes.h"
#include "components/gravacaosegura.h"
#include "db/error.h"
#include "db/query.h"
#include "export/arquivos.h"
#include "export/formatacao.h"
#include "export/relatorioerros.h"
#include "db/inteiro.h"
#include "export/zip.h"

namespace cidades {

namespace {

const QString kSolucaoLimite = QStringLiteral("O arquivo não pode ser enviado ao TCE-ES. Entre em contato com o suporte.");

// The entity text is one code or the codes of the consolidated choice joined by ", ".
std::vector<int> entidadesDoTexto(const QString& texto) {
    std::vector<int> r;
    for (const QString& parte : texto.split(QLatin1Char(','))) {
        bool ok = false;
        const int n = parte.trimmed().toInt(&ok);
        if (ok) r.push_back(n);
    }
    return r;
}

}  // namespace

std::unique_ptr<IDmGeracao> TDmGeracaoFactory::GetInstanciaDmGeracao(const QString& exercicio,
                                                                      const ContextoGeracao& contexto) {
    if (exercicio.trimmed() == QLatin1String("2022")) return std::make_unique<TDmArqs_2022>(contexto);
    return nullptr;
}

TDmArqs_2022::TDmArqs_2022(const ContextoGeracao& contexto)
    : contexto_(contexto),
      progresso_(contexto.progresso ? contexto.progresso : &nulo_),
      avisos_(contexto.avisos ? contexto.avisos : &avisosNulos_),
      escritor_(contexto.conexao, progresso_) {
    criarDataSets();
    escritor_.aoExcederLimite = [this](const QString& arquivo, int limite, int registros, bool contagemCompleta) {
        registrarLimiteExcedido(arquivo, limite, registros, contagemCompleta);
    };
    escritor_.aoValorForaDoFormato = [this](const ValorForaDoFormato& f) { registrarValorForaDoFormato(f); };
    escritor_.conferirPasta = [this](const QString& arquivoCompactado) { conferirPastaSegura(arquivoCompactado); };
    // The window makes a generator for each run and starts it at once: a click on "Cancelar"
    // before the run reaches its files (while it holds the folder) cancels it.
    escritor_.aceitarCancelamento();
}

TDmArqs_2022::~TDmArqs_2022() = default;

void TDmArqs_2022::criarDataSets() {
    using db::FieldDef;
    using db::FieldType;
    auto def = [](const char* nome, FieldType tipo, int tamanho) {
        FieldDef f;
        f.name = nome;
        f.type = tipo;
        f.size = tamanho;
        return f;
    };
    CdsLog.createDataSet({def("erro", FieldType::Text, 20), def("descricao", FieldType::Text, 200),
                          def("tipo", FieldType::Text, 1), def("Arquivo", FieldType::Text, 30),
                          def("linha", FieldType::Integer, 4), def("problema", FieldType::TextBlob, 0),
                          def("solucao", FieldType::TextBlob, 0)});
    CdsGerando.createDataSet({def("Icon", FieldType::Integer, 4), def("Nome", FieldType::Text, 300),
                              def("Linhas", FieldType::Text, 20), def("Data", FieldType::Date, 4),
                              def("Tamanho", FieldType::Text, 20), def("Status", FieldType::Text, 30)});
}

bool TDmArqs_2022::Cancelar() { return escritor_.cancelar(); }

void TDmArqs_2022::PrintRelatorioErros(const QString& Entidade_, const QString& Mes) {
    RelatorioErros relatorio(CdsLog, Entidade_, Mes);
    // "Salvar PDF" starts in the folder the run wrote its files to.
    relatorio.setPastaInicial(PathTXT);
    avisos_->visualizarRelatorio(relatorio);
}

void TDmArqs_2022::Log(const QString& Erro, const QString& Descricao, const QString& Tipo, const QString& Arquivo,
                       const QString& Problema, const QString& Solucao, int Linha) {
    // Text fields keep their declared size, as a client dataset's string fields do.
    auto corte = [](const QString& s, int n) { return s.left(n); };
    CdsLog.append();
    CdsLog.setValue("erro", corte(Erro, 20));
    CdsLog.setValue("descricao", corte(Descricao, 200));
    CdsLog.setValue("tipo", corte(Tipo, 1));
    CdsLog.setValue("Arquivo", corte(Arquivo, 30));
    CdsLog.setValue("problema", Problema);
    CdsLog.setValue("solucao", Solucao);
    CdsLog.setValue("linha", Linha);
    CdsLog.post();

    if (Tipo != u"A") {
        escritor_.contarErro();
        ++ErrosGeral;
        progresso_->setContaErros(QString::number(ErrosGeral) + (ErrosGeral == 1
                                                                      ? QStringLiteral(" Erro Encontrado.")
                                                                      : QStringLiteral(" Erros Encontrados.")));
    } else {
        escritor_.contarAdvertencia();
    }
}

void TDmArqs_2022::periodo(const QString& mes, const QString& exercicio, QString& ini, QString& fim) {
    const int m = db::lerInteiro(mes);
    const int ano = db::lerInteiro(exercicio);
    const QDate primeiro(ano, m, 1);
    if (!primeiro.isValid())
        throw db::ConversionError(QStringLiteral("'%1.%2' is not a valid date").arg(mes, exercicio).toStdString());
    ini = primeiro.toString(QStringLiteral("dd.MM.yyyy"));
    fim = QDate(ano, m, primeiro.daysInMonth()).toString(QStringLiteral("dd.MM.yyyy"));
}

// A file past the record limit is an error of the run: the court would refuse repeated record
// numbers, and a file cut at the limit would miss rows. The writer kept no file; the user is
// told at the end of the run, in a message, besides the log.
void TDmArqs_2022::registrarLimiteExcedido(const QString& arquivo, int limite, int registros, bool contagemCompleta) {
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QString n = br.toString(limite);
    const QString quantos = (contagemCompleta ? QString() : QStringLiteral("mais de ")) + br.toString(registros);
    Log(QStringLiteral("G.0001"), QStringLiteral("Arquivo com mais de ") + n + QStringLiteral(" registros"),
        QStringLiteral("E"), arquivo,
        QStringLiteral("O arquivo \"%1\" passou de %2 registros (tem %3): o número do registro (IdNumRegistro) tem "
                       "cinco dígitos e se repetiria. O arquivo não foi gravado e nenhum arquivo foi compactado.")
            .arg(arquivo, n, quantos),
        kSolucaoLimite, escritor_.QtdLinha());
    QString linha = QStringLiteral("O arquivo \"%1\" tem %2 registros e passou do limite de %3 registros do TCE-ES: "
                                   "não foi gravado.")
                        .arg(arquivo, quantos, n);
    if (QFileInfo::exists(PathTXT + arquivo))
        linha += QStringLiteral(" O arquivo \"%1\" que está na pasta é de uma geração anterior.").arg(arquivo);
    alemDoLimite_ << linha;
}

// A value out of its element's format (a number cut to its size would be another number the
// court accepts, a date that is no date, a code that is no number): the element is left
// empty and the file cannot be sent until the value is corrected.
void TDmArqs_2022::registrarValorForaDoFormato(const ValorForaDoFormato& f) {
    const char* codigo = "T";
    switch (f.tipo) {
    case FormatoRet::T: codigo = "T"; break;
    case FormatoRet::N: codigo = "N"; break;
    case FormatoRet::V: codigo = "V"; break;
    case FormatoRet::D: codigo = "D"; break;
    case FormatoRet::DSBarra: codigo = "DSBARRA"; break;
    case FormatoRet::S: codigo = "S"; break;
    case FormatoRet::ND: codigo = "ND"; break;
    case FormatoRet::CPFSemPontos: codigo = "CPFSemPontos"; break;
    }
    const QString formato = QString::fromLatin1(codigo) + QLatin1Char(' ') + QString::number(f.tamanho);
    const QString registro = QStringLiteral("registro \"%1\" de IdNumRegistro %2")
                                 .arg(f.registro, Ret(FormatoRet::N, QString::number(f.idNumRegistro), 5)) +
                             (f.chave.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(f.chave));
    Log(QStringLiteral("G.0002"), QStringLiteral("Valor fora do formato do campo ") + f.campo, QStringLiteral("E"), f.arquivo,
        QStringLiteral("Arquivo \"%1\", %2, campo \"%3\" (%4): o valor \"%5\" %6. O campo foi gravado vazio.")
            .arg(f.arquivo, registro, f.campo, formato, f.valor, f.motivo),
        (f.colunaDataTexto.isEmpty()
             ? QStringLiteral("Corrija o valor no cadastro de origem")
             : QStringLiteral("Corrija no cadastro de origem a data da coluna %1, guardada como o texto \"%2\", que não "
                              "é uma data (dia/mês/ano),")
                   .arg(f.colunaDataTexto, f.valor)) +
            QStringLiteral(" e gere o arquivo novamente. O arquivo não pode ser enviado ao TCE-ES com este erro."),
        f.linha);
}

// An earlier archive of the run's name is still in the folder, where it is easily sent for this
// run's.
QString TDmArqs_2022::zipAnteriorNaPasta() const {
    if (!QFileInfo::exists(PathTXT + nomeZip_)) return {};
    return QStringLiteral(" O arquivo compactado \"%1\" que está na pasta é de uma geração anterior e não tem os "
                          "arquivos desta.")
        .arg(nomeZip_);
}

// The end of a run with errors says what it did not make and what to do: the files past the
// record limit, and the archive a packing run did not make.
QString TDmArqs_2022::avisoDoFimComErros() const {
    QStringList partes;
    if (!alemDoLimite_.isEmpty()) partes << alemDoLimite_.join(QLatin1Char('\r'));
    if (zipar) {
        QString semZip;
        if (!alemDoLimite_.isEmpty())
            semZip = QStringLiteral("Nenhum arquivo foi compactado.");
        else
            semZip = QStringLiteral("Nenhum arquivo foi compactado: a geração encontrou %1, e um arquivo com erros não "
                                    "pode ser enviado ao TCE-ES.")
                         .arg(ErrosGeral == 1 ? QStringLiteral("1 erro") : QStringLiteral("%1 erros").arg(ErrosGeral));
        partes << semZip + zipAnteriorNaPasta();
    }
    if (alemDoLimite_.size() == 1)
        partes << kSolucaoLimite;
    else if (alemDoLimite_.size() > 1)
        partes << QStringLiteral("Os arquivos não podem ser enviados ao TCE-ES. Entre em contato com o suporte.");
    else if (zipar)
        partes << QStringLiteral("Veja a solução de cada erro na aba \"Log de Erros\", corrija os dados e gere os "
                                 "arquivos novamente.");
    return partes.join(QStringLiteral("\r\r"));
}

// A cancelled packing run made no archive, whatever files it put in place: its end says so in
// one message, once the wait panel of the packing is gone, with the archive of the name in the
// folder, an earlier run's, when there is one. The window says nothing of its own at the click.
void TDmArqs_2022::avisarFimCancelado() {
    if (!zipar) return;
    avisos_->avisar(QStringLiteral("A geração foi cancelada e nenhum arquivo foi compactado.") + zipAnteriorNaPasta());
}

QString TDmArqs_2022::nomeArquivoZip(const QString& tipo, const QString& entidade, const QString& mes) {
    QString nome = QStringLiteral("ORVIK_") + tipo + QLatin1Char('_') + entidade + QLatin1Char('_') + mes +
                   QStringLiteral(".zip");
    // The name is a bare file name inside the output folder, whatever the texts hold.
    nome.replace(QLatin1Char('/'), QLatin1Char('_'));
    nome.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return nome;
}

void TDmArqs_2022::verificarUnidadesGestoras() {
    escritor_.SQL(QStringLiteral(
        "select tabempresa.cod_tce, tabempresa.empresa, tabempresa.nome, tabempresa.tipo from tabempresa "
        "where exists (select z.empresa from desdis z where z.empresa = tabempresa.empresa and z.extra = 'N') "));
    const Linha& l = escritor_.linha();
    for (bool ha = !escritor_.eof(); ha; ha = escritor_.proximo()) {
        const QString unidade = l.texto("empresa") + QLatin1Char('-') + l.texto("nome");
        if (l.texto("cod_tce").trimmed().isEmpty())
            Log(QStringLiteral("I.0001"), QStringLiteral("Código do TCE-ES Inválido"), QStringLiteral("I"), QString(),
                QStringLiteral("Código do TCE-ES não informado para a Unidade Gestora ") + unidade,
                QStringLiteral("Clique no botão Configurações e informe"), 0);
        if (l.texto("tipo").trimmed().isEmpty())
            Log(QStringLiteral("I.0002"), QStringLiteral("Tipo do Orgão Inválido"), QStringLiteral("I"), QString(),
                QStringLiteral("Tipo do Orgão (tabela TCE-ES) não informado para a Unidade Gestora ") + unidade,
                QStringLiteral("Clique no botão Configurações e informe"), 0);
    }
}

// A run's steps, in order: prepare, hold the folder, write (packing along), put the result in
// place, tell. Whatever way it ends, one guard lets go of what the run holds, in the order that
// matters: the packing and an unfinished file are discarded while the folder is still held,
// then the folder is freed, before the run's last message (which may stay on the screen).
bool TDmArqs_2022::Gera_arquivos(const QString& Tipo, const QString& UG, const QString& Caminho, const QString& Mes,
                                 bool _zipar) {
    std::unique_ptr<Compactador> compactador;
    struct AoTerminar {
        std::function<void()> soltar;
        void operator()() {
            if (soltar) std::exchange(soltar, nullptr)();
        }
        ~AoTerminar() { (*this)(); }
    } soltarExecucao{[this, &compactador] {
        escritor_.setCompactador(nullptr);
        compactador.reset();
        // A cancel belongs to its run: the next one starts without it.
        escritor_.encerrarExecucao();
        travaPasta_.reset();
        escritor_.pasta.reset();
    }};

    // Open to a cancel from its start; one asked for before it is kept.
    escritor_.iniciarExecucao();
    const std::optional<TipoExecucao> tipo = prepararExecucao(Tipo, UG, Caminho, Mes, _zipar);
    if (!tipo) return false;
    // Cancelled: the files closed before stay on disk; what is let go first, then the end told.
    const auto cancelada = [&] {
        soltarExecucao();
        avisarFimCancelado();
        return false;
    };
    if (escritor_.Cancela()) return cancelada();
    if (!segurarPasta(*tipo)) return false;
    if (escritor_.Cancela()) return cancelada();
    try {
        compactador = gravarArquivos(*tipo, Mes);
    } catch (const GeracaoCancelada&) {
        return cancelada();
    } catch (const db::DbError&) {
        // A statement stopped by the user's cancel.
        if (escritor_.Cancela()) return cancelada();
        throw;
    }
    if (ErrosGeral > 0) {
        // The files are in place: the run is over, with its errors in the log.
        escritor_.concluirSeNaoCancelada({}, true);
        soltarExecucao();
        if (const QString aviso = avisoDoFimComErros(); !aviso.isEmpty()) avisos_->avisar(aviso);
        return false;
    }
    if (!porNoLugar(compactador.get())) return cancelada();
    soltarExecucao();
    informarFim(*tipo);
    return true;
}

std::optional<TipoExecucao> TDmArqs_2022::prepararExecucao(const QString& Tipo, const QString& UG,
                                                           const QString& Caminho, const QString& Mes, bool _zipar) {
    zipar = _zipar;
    criarDataSets();
    ErrosGeral = 0;
    nomeZip_.clear();
    SDTINI.clear();
    SDTFIM.clear();

    if (!contexto_.conexao) throw std::logic_error("TDmArqs_2022: sem conexão com a base de dados");
    const std::optional<TipoExecucao> tipo = tipoExecucao(Tipo);
    if (!tipo) throw std::invalid_argument("Tipo de geração desconhecido: \"" + Tipo.toStdString() + "\"");
    // Files that are not written yet must not pass for a run that went well.
    if (!disponivel(*tipo)) {
        avisos_->avisar(QStringLiteral("A geração dos arquivos de ") + Tipo +
                        QStringLiteral(" não está disponível nesta versão!!!"));
        return std::nullopt;
    }
    TipoArq = Tipo;
    Entidade = UG;
    PathTXT = Caminho;
    alemDoLimite_.clear();
    // The monthly runs name the archive by the month's number, the others by the month's text.
    if (zipar)
        nomeZip_ = nomeArquivoZip(TipoArq, Entidade,
                                  *tipo == TipoExecucao::Mensais || *tipo == TipoExecucao::Contratacao ? Mes.left(2)
                                                                                                       : Mes);
    return tipo;
}

// Two runs writing one folder would mix their files: every run that writes there (its files or
// an archive) holds the folder first, and a folder another run holds is refused before anything
// is written or looked at there. The run then writes into the folder it opened, whatever
// happens to its name.
bool TDmArqs_2022::segurarPasta(TipoExecucao tipo) {
    if (arquivosDaExecucao(tipo).empty() && !zipar) return true;
    const QString pasta = QDir::toNativeSeparators(PathTXT);
    int erro = 0;
    std::shared_ptr<const Funcoes::Pasta> aberta = Funcoes::Pasta::abrir(PathTXT, &erro);
    Funcoes::TravaPasta::Resultado r = Funcoes::TravaPasta::Resultado::SemGravacao;
    if (aberta) {
        travaPasta_ = std::make_unique<Funcoes::TravaPasta>(aberta);
        r = travaPasta_->adquirir();
        erro = travaPasta_->erro();
    }
    const QString arquivo =
        QDir::toNativeSeparators(travaPasta_ ? travaPasta_->caminho() : PathTXT + Funcoes::TravaPasta::nomeArquivo());
    switch (r) {
    case Funcoes::TravaPasta::Resultado::Obtida:
        escritor_.pasta = std::move(aberta);
        return true;
    case Funcoes::TravaPasta::Resultado::Ocupada:
        avisos_->avisar(QStringLiteral("A pasta \"%1\" está sendo usada por uma geração de arquivos na estação "
                                       "\"%2\".\r\rAguarde o fim dessa geração ou escolha outra pasta. Nenhum "
                                       "arquivo foi gravado.\r\rSe nenhuma geração estiver em andamento nessa "
                                       "estação, tente de novo daqui a dois minutos; se a pasta continuar em uso, "
                                       "remova o arquivo \"%3\".")
                            .arg(pasta, travaPasta_->ocupante(), arquivo));
        break;
    case Funcoes::TravaPasta::Resultado::Inutilizavel:
        avisos_->avisar(QStringLiteral("A pasta \"%1\" não pode ser reservada para a geração: \"%2\" %3, e esse nome "
                                       "é o que o programa usa para reservar a pasta.\r\rRemova-o ou escolha outra "
                                       "pasta. Nenhum arquivo foi gravado.")
                            .arg(pasta, arquivo, travaPasta_->motivo()));
        break;
    case Funcoes::TravaPasta::Resultado::DeOutroUsuario:
        avisos_->avisar(QStringLiteral("A pasta \"%1\" não pode ser reservada para a geração: o arquivo \"%2\", "
                                       "deixado por uma geração que não está mais em andamento, pertence a outro "
                                       "usuário (%3), e esta pasta só deixa o dono de um arquivo removê-lo.\r\rPeça a "
                                       "esse usuário ou ao administrador que remova o arquivo, ou escolha outra pasta. "
                                       "Nenhum arquivo foi gravado.")
                            .arg(pasta, arquivo, travaPasta_->dono()));
        break;
    case Funcoes::TravaPasta::Resultado::SemGravacao:
        avisos_->avisar(Funcoes::pastaSemGravacao(PathTXT, erro, arquivo));
        break;
    }
    return false;
}

// The company's year and the registers' check, then every file of the run in order, packed
// along when the run packs. The archive takes its name only when the run reaches its end.
std::unique_ptr<Compactador> TDmArqs_2022::gravarArquivos(TipoExecucao tipo, const QString& Mes) {
    escritor_.tipo = tipo;
    escritor_.PathTXT = PathTXT;
    escritor_.zipar = zipar;
    escritor_.ultimoPasso = false;
    {
        db::Query cliente(*contexto_.conexao, "SELECT MEXER FROM CADCLI");
        cliente.open();
        Exerc = cliente.eof() ? QString() : cliente.value(0).toQString().trimmed();
    }
    verificarUnidadesGestoras();

    // The check's entries stay in the log and in the label but are not errors of the run.
    escritor_.recomecarContagem();
    ErrosGeral = 0;
    progresso_->limparArquivos();

    std::unique_ptr<Compactador> compactador;
    if (zipar) {
        // In the folder the run holds: a run that packs always holds it.
        compactador = std::make_unique<Compactador>(escritor_.pasta, PathTXT + nomeZip_);
        escritor_.setCompactador(compactador.get());
    }
    gerarArquivos(tipo, Mes);
    // Before the archive takes its place and the run tells its end.
    escritor_.conferirDatasCanonicas();
    return compactador;
}

// The run's last result takes its place, unless a cancel came first: the archive (what is
// left to deflate, then the archive written, looking at the cancel between blocks; a
// cancelled archive leaves the earlier one), or nothing more for a run that does not pack
// (its last file was the last step). A failure reaches the caller with the archive's name and
// the cause, before any success message.
bool TDmArqs_2022::porNoLugar(Compactador* compactador) {
    if (!compactador) return escritor_.concluirSeNaoCancelada({}, true);
    escritor_.setCompactador(nullptr);
    AguardeAberto aguarde(*avisos_, QStringLiteral("Aguarde...\rCompactando arquivos"));
    const std::function<bool()> cancelada = [this] { return escritor_.Cancela(); };
    if (!compactador->gravar(cancelada)) return false;
    // A failure here leaves the archive to the run's guard, which discards it while the
    // folder is still held.
    escritor_.verificarPasta(nomeZip_);
    return escritor_.concluirSeNaoCancelada([compactador] { compactador->porNoLugar(); }, true);
}

// Before each file and before each result takes its name: the hold's record, put back if
// removed; a run whose folder another run took meanwhile (its record at the name) stops rather
// than mixing its files with that run's. At the archive's turn every file is in place and only
// the archive is missing, which is what the message then says.
void TDmArqs_2022::conferirPastaSegura(const QString& arquivoCompactado) {
    if (!travaPasta_) return;
    const QString semArquivo = zipar ? QStringLiteral(" e nenhum arquivo foi compactado") : QString();
    const QString soOArquivo =
        QStringLiteral("Todos os arquivos ficaram na pasta; o arquivo compactado \"%1\" não foi gravado").arg(arquivoCompactado);
    travaPasta_->renovar();
    if (travaPasta_->segura()) {
        // A record that can no longer be rewritten would soon pass for abandoned.
        const int erro = travaPasta_->erroRenovacao();
        if (erro == 0) return;
        // A folder removed or replaced meanwhile takes the record with it: the folder's own
        // message, which follows, tells the cause.
        if (escritor_.pasta && !escritor_.pasta->noLugar()) return;
        const QString arquivo = QDir::toNativeSeparators(travaPasta_->caminho());
        throw ErroArquivo(
            Funcoes::comDetalhe(
                QStringLiteral("A geração foi interrompida: o arquivo \"%1\", que reserva a pasta \"%2\" para esta "
                               "geração, não pôde ser atualizado: %3. Sem ele em dia, outra estação tomaria a pasta "
                               "por abandonada e gravaria nela junto com esta geração. %4.\r\rResolva a causa e gere os "
                               "arquivos de novo.")
                    .arg(arquivo, QDir::toNativeSeparators(PathTXT), Funcoes::causaFalhaGravacao(arquivo, erro, false),
                         arquivoCompactado.isEmpty()
                             ? QStringLiteral("Os arquivos já gravados ficaram na pasta; os que faltavam não foram "
                                              "gravados") + semArquivo
                             : soOArquivo),
                QString::fromLocal8Bit(std::strerror(erro)))
                .toStdString());
    }
    throw ErroArquivo(QStringLiteral("A pasta \"%1\" passou a ser usada por outra geração de arquivos durante esta, que "
                                     "foi interrompida: o arquivo \"%2\", que reservava a pasta para esta geração, foi "
                                     "removido ou substituído. %3.\r\r"
                                     "Aguarde o fim da outra geração e gere os arquivos de novo.")
                          .arg(QDir::toNativeSeparators(PathTXT), QDir::toNativeSeparators(travaPasta_->caminho()),
                               arquivoCompactado.isEmpty()
                                   ? QStringLiteral("Os arquivos que faltavam não foram gravados") + semArquivo
                                   : soOArquivo)
                          .toStdString());
}

void TDmArqs_2022::informarFim(TipoExecucao tipo) {
    const QStringList pendentes = arquivosPendentes(tipo);
    if (pendentes.isEmpty()) {
        avisos_->informar(QStringLiteral("Arquivos gerados com Sucesso!!!"));
    } else {
        // An incomplete remittance must not look like a finished one.
        avisos_->avisar(QStringLiteral("Remessa incompleta: esta versão ainda não gera os arquivos ") +
                        pendentes.join(QStringLiteral(", ")) + QStringLiteral(". Os demais arquivos foram gerados."));
    }
}

const OrdemExecucao& TDmArqs_2022::arquivosDaExecucao(TipoExecucao tipo) const { return ordemExecucao(tipo); }

void TDmArqs_2022::gerarArquivos(TipoExecucao tipo, const QString& Mes) {
    const OrdemExecucao& ordem = arquivosDaExecucao(tipo);
    // Budget and balance runs write no file, and their month keeps the list's full text.
    if (ordem.empty()) return;

    progresso_->definirTotalArquivos(static_cast<int>(ordem.size()));
    // The year names the period of every statement: a company row without a year of four
    // digits ends the run saying where the value is kept.
    if (Exerc.size() != 4 || !Funcoes::soDigitos(Exerc))
        throw db::ConversionError(QStringLiteral("O exercício da empresa gravado na tabela CADCLI, coluna MEXER, "
                                                 "não é um ano: \"%1\".")
                                      .arg(Exerc)
                                      .toStdString());
    periodo(Mes.left(2), Exerc, SDTINI, SDTFIM);
    execucao_ = ContextoExecucao{};
    execucao_.tipo = tipo;
    execucao_.exercicio = db::lerInteiro(Exerc);
    execucao_.mes = db::lerInteiro(Mes.left(2));
    execucao_.inicio = QDate(execucao_.exercicio, execucao_.mes, 1);
    execucao_.fim = execucao_.inicio.addMonths(1).addDays(-1);
    execucao_.entidades = entidadesDoTexto(Entidade);
    execucao_.tipoEntidade = contexto_.tipoEntidade ? contexto_.tipoEntidade() : QString();
    execucao_.conexao = contexto_.conexao;
    escritor_.anteciparFormas(ordem, execucao_);

    for (const DescritorArquivo* arquivo : ordem) {
        // Unpacked, the last file is the run's last result.
        escritor_.ultimoPasso = !zipar && arquivo == ordem.back();
        // A failure names the file being written.
        const std::string sufixo = db::kArquivoEmGeracao + arquivo->arquivo.toStdString();
        try {
            escritor_.gravarArquivo(*arquivo, execucao_);
        } catch (const db::DbError& e) {
            throw db::DbError(e.what() + sufixo, e.codes(), e.sqlCode());
        } catch (const db::DataSetError& e) {
            throw db::DataSetError(e.what() + sufixo);
        } catch (const db::ConversionError& e) {
            throw db::ConversionError(e.what() + sufixo);
        } catch (const db::InstrucaoRecusada& e) {
            throw db::InstrucaoRecusada(e.motivo(), e.instrucao() + sufixo);
        } catch (const db::ColunaDeTipoInesperado& e) {
            throw db::ColunaDeTipoInesperado(e.coluna(), e.tipo(), sufixo);
        }
    }
}

}  // namespace cidades
