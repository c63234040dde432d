/*
 * Drives the generation dialog through its own widgets and times how long the window thread is
 * held up. The constructor opens the database, empties the output folder and fills in the
 * controls; each run then clicks OK, serves events until the dialog reports the run over, and
 * throws unless the outcome is exactly the expected one. The stall watch lives on the same thread,
 * so its ticks arrive only when events are served. Added files reach the run through a factory
 * given to the dialog, and the same list tells which files to measure.
 */
#include "geracao.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

#include "base.h"
#include "components/messagebox.h"
#include "export/arquivos.h"
#include "export/dmarqs2022.h"
#include "export/ui/ugeracidades.h"

namespace bench {

VigiaJanela::VigiaJanela() {
    timer_.setInterval(10);
    // A precise timer keeps to the millisecond; Qt's default coarse one may drift by 5%, which
    // would blur small gaps.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        const qint64 agora = relogio_.elapsed();
        maior_ = std::max(maior_, agora - ultimo_);
        ultimo_ = agora;
    });
}

void VigiaJanela::iniciar() {
    relogio_.start();
    ultimo_ = 0;
    maior_ = 0;
    timer_.start();
}

// The stretch after the last tick counts too: with that tick at 120 ms and the end at 400 ms, the
// result is at least 280. A run that blocks from start to end has no tick at all, and this line
// alone gives its full length.
double VigiaJanela::encerrar() {
    timer_.stop();
    const qint64 agora = relogio_.elapsed();
    maior_ = std::max(maior_, agora - ultimo_);
    return static_cast<double>(maior_);
}

Geracao::Geracao(const std::filesystem::path& pasta, int fator, cidades::TipoExecucao tipo, const std::string& saida,
                 const std::filesystem::path& banco)
    : fator_(fator), tipo_(tipo) {
    if (banco.empty()) {
        const double s = abrirBase(conn_, pasta, fator);
        if (s > 0) std::printf("database F=%d made in %.1f s: %s\n", fator, s, descreverBase(fator).c_str());
    } else {
        conn_.params().database = banco.string();
        conn_.connect();
    }
    std::fflush(stdout);
    // The trailing slash matters, because arquivos() appends bare file names to this string.
    // Whatever the folder held before is deleted.
    saida_ = QString::fromStdString((pasta / saida).string()) + '/';
    QDir(saida_).removeRecursively();
    QDir().mkpath(saida_);
    dlg_ = std::make_unique<cidades::TFrmGeraCidades>(conn_, QStringLiteral("2022"));
    dlg_->show();
    QApplication::processEvents();
    dlg_->ComboTipo->setCurrentIndex(tipo == cidades::TipoExecucao::Contratacao ? 2 : 1);
    dlg_->ComboTipoChange();
    dlg_->ComboMes->setCurrentIndex(2);
    const int unidade = dlg_->comboEntidade->findText(QStringLiteral("0001-"), Qt::MatchStartsWith);
    if (unidade < 0) throw std::runtime_error("the dialog lists no managing unit 1");
    dlg_->comboEntidade->setCurrentIndex(unidade);
    dlg_->EdCaminho->setText(saida_);
}

Geracao::~Geracao() {
    // The dialog was built on conn_, so it goes before the disconnect; left to the member
    // destructors, it would outlive the open connection.
    dlg_.reset();
    conn_.disconnect();
}

double Geracao::executar(bool zipar) {
    dlg_->CKZIP->setChecked(zipar);
    // The last run's archive goes first, so that the one found afterwards is this run's.
    for (QString zip = arquivoZip(); !zip.isEmpty(); zip = arquivoZip())
        if (!QFile::remove(zip)) throw std::runtime_error("cannot remove " + zip.toStdString());
    // The recorder has to exist before the click, since a run that goes on inside the click shows
    // its messages there.
    ui::MessageRecorder mensagens;
    vigia_.iniciar();
    dlg_->BtnOk->click();
    while (dlg_->emExecucao()) QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    const double parada = vigia_.encerrar();
    // One extra message fails the run even if the success text comes last.
    if (mensagens.count() != 1 || mensagens.last().text != u"Arquivos gerados com Sucesso!!!")
        throw std::runtime_error("the run at F=" + std::to_string(fator_) +
                                 " did not succeed: " + mensagens.texts().join(" | ").toStdString());
    if (zipar && arquivoZip().isEmpty())
        throw std::runtime_error("the run at F=" + std::to_string(fator_) + " left no archive in " +
                                 saida_.toStdString());
    return parada;
}

namespace {

// The generator of the year writing a list of files of the benchmark's choosing.
class GeradorDaLista : public cidades::TDmArqs_2022 {
public:
    GeradorDaLista(const cidades::ContextoGeracao& ctx, const cidades::OrdemExecucao& ordem)
        : TDmArqs_2022(ctx), ordem_(ordem) {}

protected:
    const cidades::OrdemExecucao& arquivosDaExecucao(cidades::TipoExecucao) const override { return ordem_; }

private:
    // A copy of its own, so the reference handed out by arquivosDaExecucao stays valid as long as
    // the generator.
    cidades::OrdemExecucao ordem_;
};

}  // namespace

void Geracao::acrescentarArquivos(const cidades::OrdemExecucao& extra) {
    // Starting again from the list of the type makes a second call replace the earlier extras
    // instead of adding to them. Only descriptor pointers are copied, so the descriptors must
    // outlive the runs.
    ordem_ = cidades::ordemExecucao(tipo_);
    ordem_.insert(ordem_.end(), extra.begin(), extra.end());
    dlg_->setFabrica([this](const QString&, const cidades::ContextoGeracao& ctx) {
        return std::make_unique<GeradorDaLista>(ctx, ordem_);
    });
}

QStringList Geracao::arquivos() const {
    QStringList r;
    for (const cidades::DescritorArquivo* d : ordem_.empty() ? cidades::ordemExecucao(tipo_) : ordem_)
        r << saida_ + d->arquivo;
    return r;
}

QString Geracao::arquivoZip() const {
    const QFileInfoList zips = QDir(saida_).entryInfoList({QStringLiteral("ORVIK_*.zip")}, QDir::Files);
    return zips.isEmpty() ? QString() : zips.front().absoluteFilePath();
}

qint64 Geracao::bytesXml() const {
    qint64 n = 0;
    // A file that does not exist adds 0 here, with no error.
    for (const QString& a : arquivos()) n += QFileInfo(a).size();
    return n;
}

}  // namespace bench
