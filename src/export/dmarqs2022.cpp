#include "export/dmarqs2022.h"

#include <QDate>

#include "components/funcoes.h"
#include "db/error.h"
#include "db/query.h"
#include "export/contratacao/comum.h"
#include "export/relatorioerros.h"
#include "export/uaguardevista.h"
#include "export/zip.h"

namespace cidades {

namespace {

const QString kMensais = QStringLiteral("MENSAIS");
const QString kContratacao = QStringLiteral("CONTRATAÇÃO");

int lerInteiro(const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw db::ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(texto).toStdString());
    return n;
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
      escritor_(contexto.conexao, progresso_) {
    criarDataSets();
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

bool TDmArqs_2022::Cancelar() {
    escritor_.cancelar();
    return true;
}

void TDmArqs_2022::PrintRelatorioErros(const QString& Entidade_, const QString& Mes) {
    RelatorioErros(CdsLog, Entidade_, Mes).preview(contexto_.janela);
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
    const int m = lerInteiro(mes);
    const int ano = lerInteiro(exercicio);
    const QDate primeiro(ano, m, 1);
    if (!primeiro.isValid())
        throw db::ConversionError(QStringLiteral("'%1.%2' is not a valid date").arg(mes, exercicio).toStdString());
    ini = primeiro.toString(QStringLiteral("dd.MM.yyyy"));
    fim = QDate(ano, m, primeiro.daysInMonth()).toString(QStringLiteral("dd.MM.yyyy"));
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

bool TDmArqs_2022::Gera_arquivos(const QString& Tipo, const QString& UG, const QString& Caminho, const QString& Mes,
                                 bool _zipar) {
    zipar = _zipar;
    criarDataSets();
    ErrosGeral = 0;
    NomeZip.clear();
    arquivosNaoGerados_.clear();
    SDTINI.clear();
    SDTFIM.clear();

    if (!contexto_.conexao) throw std::logic_error("TDmArqs_2022: sem conexão com a base de dados");
    {
        db::Query cliente(*contexto_.conexao, "SELECT MEXER FROM CADCLI");
        cliente.open();
        Exerc = cliente.eof() ? QString() : cliente.value(0).toQString().trimmed();
    }

    TipoArq = Tipo;
    Entidade = UG;
    PathTXT = Caminho;
    escritor_.iniciarExecucao();
    escritor_.TipoArq = TipoArq;
    escritor_.PathTXT = PathTXT;
    escritor_.zipar = zipar;

    try {
        verificarUnidadesGestoras();

        // The check's entries stay in the log and in the label but are not errors of the run.
        const bool cancelado = escritor_.Cancela();
        escritor_.iniciarExecucao();
        if (cancelado) escritor_.cancelar();
        ErrosGeral = 0;
        progresso_->limparArquivos();

        gerarArquivos(Mes);
    } catch (const GeracaoCancelada&) {
        // The dialog has told the user already; files closed before stay on disk.
        return false;
    } catch (...) {
        // An unfinished file is dropped rather than left half written.
        escritor_.iniciarExecucao();
        throw;
    }

    if (ErrosGeral > 0) return false;

    if (arquivosNaoGerados_.isEmpty()) {
        Funcoes::uniMENSAGEM(QStringLiteral("Arquivos gerados com Sucesso!!!"), Funcoes::TMsgDlgType::mtInformation,
                             QMessageBox::Ok);
    } else {
        // An incomplete remittance must not look like a finished one.
        Funcoes::uniMENSAGEM(QStringLiteral("Remessa incompleta: esta versão ainda não gera os arquivos ") +
                                 arquivosNaoGerados_.join(QStringLiteral(", ")) +
                                 QStringLiteral(". Os demais arquivos foram gerados."),
                             Funcoes::TMsgDlgType::mtWarning, QMessageBox::Ok);
    }

    if (!zipar) return true;

    QString mesZip = Mes;
    if (TipoArq == kMensais || TipoArq == kContratacao) mesZip = Mes.left(2);
    NomeZip = nomeArquivoZip(TipoArq, Entidade, mesZip);

    TfrmAguardeVista aguarde(contexto_.janela);
    aguarde.setCaption(QStringLiteral("Aguarde...\rCompactando arquivos"));
    aguarde.mostrar();
    // A failure reaches the caller with the archive's name and the cause.
    ZIP(escritor_.ListaArq, PathTXT + NomeZip, false);
    return true;
}

QString TDmArqs_2022::empresaTipo() {
    db::Query q(*contexto_.conexao,
                "select a.tipo from tabempresa a inner join cadcli b on b.empresa = a.empresa");
    q.open();
    return q.eof() ? QString() : q.value(0).toQString();
}

void TDmArqs_2022::Contratacao() {
    using namespace contratacao;
    const QString formato = QStringLiteral("dd.MM.yyyy");
    const ContextoContratacao ctx{QDate::fromString(SDTINI, formato), QDate::fromString(SDTFIM, formato),
                                  empresaTipo()};
    auto registrosDemais = [this](const QString& arquivo) {
        Log(QStringLiteral("C.0001"), QStringLiteral("Arquivo com registros demais"), QStringLiteral("E"), arquivo,
            QStringLiteral("O arquivo ") + arquivo +
                QStringLiteral(" passaria de 99999 registros; a numeração (IdNumRegistro) tem cinco dígitos. "
                               "O arquivo foi encerrado no registro 99999."),
            QStringLiteral("Gere a remessa com menos registros ou consulte o suporte"), 0);
    };
    for (const ArquivoContratacao& a : arquivosContratacao()) {
        if (!a.descritor) {
            arquivosNaoGerados_ << a.nome;
            continue;
        }
        // A failure names the file being written.
        const std::string sufixo = "\nArquivo em geração: " + a.nome.toStdString();
        try {
            gravarArquivo(escritor_, *a.descritor, ctx, registrosDemais);
        } catch (const db::DbError& e) {
            throw db::DbError(e.what() + sufixo, e.codes(), e.sqlCode());
        } catch (const db::DataSetError& e) {
            throw db::DataSetError(e.what() + sufixo);
        } catch (const db::ConversionError& e) {
            throw db::ConversionError(e.what() + sufixo);
        }
    }
}

void TDmArqs_2022::gerarArquivos(const QString& Mes) {
    if (TipoArq == kMensais) {
        progresso_->definirTotalArquivos(4);
        periodo(Mes.left(2), Exerc, SDTINI, SDTFIM);
        CredoresFornecedores();
        InscricoesGenericas();
        Licitacoes();
        ItensLotesLicitacoes();
    } else if (TipoArq == kContratacao) {
        progresso_->definirTotalArquivos(13);
        periodo(Mes.left(2), Exerc, SDTINI, SDTFIM);
        Contratacao();
    }
    // "ORÇAMENTO" and "BALANÇO" write no file.
}

}  // namespace cidades
