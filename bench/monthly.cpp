// Speed of the monthly run as the user starts it: the generation dialog's OK button, its
// progress bars and file list, the four files and their packing, against the bare client-API
// fetch of the same statements with the same period. Paired rounds, alternating order.
//
// Usage: monthly [factor] [folder] [--rounds N] [--plans]
//        monthly --scale [folder] [--rounds N]
//   factor  size of the company database (1 to 64, default 1); see apoio/base.cpp
//   folder  keeps the databases there for the next run (default: a temporary folder,
//           removed at the end)
//   --plans each statement once, bare and through the data layer, with its plan; no rounds
//   --scale the real run at factors 1, 2 and 4, one after the other: time and peak memory
//           of each, and how they grow
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base.h"
#include "busca.h"
#include "components/messagebox.h"
#include "db/connection.h"
#include "db/query.h"
#include "export/arquivos.h"
#include "export/ui/ugeracidades.h"
#include "export/zip.h"
#include "instalacao.h"
#include "memoria.h"
#include "rodadas.h"

namespace fs = std::filesystem;
using namespace cidades;

namespace {

const QDate kInicio(2022, 3, 1), kFim(2022, 3, 31);
const QStringList kArquivos{"CredorFornecedorIdentificacaoEspecial.xml", "InscricaoGenerica.xml", "Licitacao.xml",
                            "LicitacaoItemLote.xml"};

// The statements of the monthly files, as the run sends them.
std::vector<std::string> instrucoesMensais() {
    ContextoExecucao ctx;
    ctx.tipo = TipoExecucao::Mensais;
    ctx.exercicio = 2022;
    ctx.mes = 3;
    ctx.inicio = kInicio;
    ctx.fim = kFim;
    std::vector<std::string> r;
    for (const DescritorArquivo* d : arquivosMensais())
        for (const Secao& s : d->secoes)
            if (s.tipo == Secao::Tipo::Consulta && s.executada(ctx)) r.push_back(s.consulta.toStdString());
    return r;
}


// One company database with its generation dialog, ready for "MENSAIS", March, packing on.
class Geracao {
public:
    Geracao(const fs::path& pasta, int fator) : fator_(fator) {
        const double s = bench::abrirBase(conn_, pasta, fator);
        if (s > 0) std::printf("database F=%d made in %.1f s: %s\n", fator, s, bench::descreverBase(fator).c_str());
        std::fflush(stdout);
        saida_ = QString::fromStdString((pasta / ("saida-F" + std::to_string(fator))).string()) + '/';
        QDir(saida_).removeRecursively();
        QDir().mkpath(saida_);
        dlg_ = std::make_unique<TFrmGeraCidades>(conn_, QStringLiteral("2022"));
        dlg_->show();
        QApplication::processEvents();
        dlg_->ComboTipo->setCurrentIndex(1);
        dlg_->ComboTipoChange();
        dlg_->ComboMes->setCurrentIndex(2);
        dlg_->comboEntidade->setCurrentIndex(0);
        dlg_->EdCaminho->setText(saida_);
        dlg_->CKZIP->setChecked(true);
    }
    ~Geracao() {
        dlg_.reset();
        conn_.disconnect();
    }

    db::Connection& conexao() { return conn_; }
    const QString& saida() const { return saida_; }

    // The OK button; the run must end with its success message and nothing else.
    void executar(bool zipar = true) {
        dlg_->CKZIP->setChecked(zipar);
        ui::MessageRecorder mensagens;
        dlg_->BtnOkClick();
        while (dlg_->emExecucao()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (mensagens.count() != 1 || mensagens.last().text != u"Arquivos gerados com Sucesso!!!")
            throw std::runtime_error("the run at F=" + std::to_string(fator_) + " did not succeed: " +
                                     mensagens.texts().join(" | ").toStdString());
    }

    QStringList arquivos() const {
        QStringList r;
        for (const QString& n : kArquivos) r << saida_ + n;
        return r;
    }

private:
    int fator_;
    db::Connection conn_;
    QString saida_;
    std::unique_ptr<TFrmGeraCidades> dlg_;
};

void zipar9(const QStringList& arquivos, const QString& alvo) {
    QFile::remove(alvo);
    std::string cmd = "/usr/bin/zip -9 -q -j '" + alvo.toStdString() + "'";
    for (const QString& a : arquivos) cmd += " '" + a.toStdString() + "'";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("zip -9 failed");
}

void comparar(const fs::path& pasta, int fator, int rodadas, bool planos) {
    Geracao g(pasta, fator);
    const std::vector<std::string> instrucoes = instrucoesMensais();
    bench::BuscaCrua crua(g.conexao().params());
    const std::map<std::string, QDate> datas{{"INI", kInicio}, {"FIM", kFim}};

    // A first run, not counted: the caches warm up and the files exist for the packing sides.
    g.executar();
    const long linhas = crua.buscar(instrucoes, datas);
    qint64 bytes = 0;
    for (const QString& a : g.arquivos()) bytes += QFileInfo(a).size();
    std::printf("factor %d: %zu statements, %ld rows, %.1f MB of XML in four files\n", fator, instrucoes.size(),
                linhas, bytes / 1e6);

    if (planos) {
        bench::detalharInstrucoes(g.conexao(), crua, instrucoes, datas);
        return;
    }

    bench::Rodadas r;
    r.lado("run", [&] { g.executar(); });
    r.lado("fetch", [&] { crua.buscar(instrucoes, datas); });
    r.lado("layer", [&] { bench::buscarCamada(g.conexao(), instrucoes, datas); });
    r.lado("pack", [&] { cidades::ZIP(g.arquivos(), g.saida() + "orvik.zip", false); });
    r.lado("zip9", [&] { zipar9(g.arquivos(), g.saida() + "infozip.zip"); });
    r.lado("unpacked", [&] { g.executar(false); });
    r.executar(rodadas);

    std::printf("packed: %.1f MB, zip -9: %.1f MB\n", QFileInfo(g.saida() + "orvik.zip").size() / 1e6,
                QFileInfo(g.saida() + "infozip.zip").size() / 1e6);
    // Where the time goes: the same run without packing (no target of its own).
    {
        std::vector<double> v;
        for (std::size_t i = 0; i < r.tempos("unpacked").size(); ++i)
            v.push_back(r.tempos("unpacked")[i] / r.tempos("fetch")[i]);
        std::printf("without packing, run/fetch: min %.3f median %.3f\n", *std::min_element(v.begin(), v.end()),
                    bench::mediana(v));
    }
    r.razao("run/fetch", "run", "fetch", "<=", 1.5);
    r.razao("layer/bare", "fetch", "layer", ">=", 0.9);  // speed: bare time over layer time
    r.razao("pack/zip9", "pack", "zip9", "<=", 1.1);
    r.pico("peakMB/run", "run", "<", 300);
}

void escalar(const fs::path& pasta, int rodadas) {
    const int fatores[] = {1, 2, 4};
    std::map<int, std::vector<double>> tempos, picos;
    for (int f : fatores) {
        Geracao g(pasta, f);
        g.executar();
        bench::Rodadas r;
        r.lado("run", [&] { g.executar(); });
        r.executar(rodadas, false);
        tempos[f] = r.tempos("run");
        picos[f] = r.picos("run");
        std::printf("scale factor %d: run median %.3f s, min %.3f s; peak median %.0f MB\n", f,
                    bench::mediana(tempos[f]), *std::min_element(tempos[f].begin(), tempos[f].end()),
                    bench::mediana(picos[f]));
        std::fflush(stdout);
    }
    // Time per unit of size against factor 1 (1 = linear), and peak against factor 1 (1 = flat).
    for (int f : {2, 4}) {
        std::vector<double> v, m;
        for (int i = 0; i < rodadas; ++i) {
            v.push_back(tempos[f][i] / f / tempos[1][i]);
            m.push_back(picos[f][i] / picos[1][i]);
        }
        bench::imprimirRazao("timePerFactor/F" + std::to_string(f) + ":F1", v, "<=", 1.2);
        bench::imprimirRazao("peakMB/F" + std::to_string(f) + ":F1", m, "<=", 1.5);
    }
    bench::imprimirRazao("peakMB/F4", picos[4], "<", 300);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    int fator = 1, rodadas = 5;
    bool escala = false, planos = false;
    fs::path pasta;
    try {
        std::vector<std::string> posicionais;
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            if (a == "--scale") escala = true;
            else if (a == "--plans") planos = true;
            else if (a == "--rounds" && i + 1 < argc) rodadas = std::max(1, std::atoi(argv[++i]));
            else posicionais.push_back(a);
        }
        std::size_t k = 0;
        if (!escala && k < posicionais.size() && !posicionais[k].empty() && std::isdigit(posicionais[k][0]))
            fator = bench::lerFator(posicionais[k++].c_str());
        if (k < posicionais.size()) pasta = posicionais[k++];
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erro: %s\nusage: monthly [factor] [folder] [--rounds N] [--plans] | monthly --scale [folder]\n",
                     e.what());
        return 2;
    }
    const bool manter = !pasta.empty();
    if (!manter) pasta = fs::temp_directory_path() / ("orvik-bench-monthly-" + std::to_string(::getpid()));

    int rc = 0;
    try {
        bench::instalar(pasta);
        if (escala) escalar(pasta, rodadas);
        else comparar(pasta, fator, rodadas, planos);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        rc = 1;
    }
    if (!manter) fs::remove_all(pasta);
    return rc;
}
