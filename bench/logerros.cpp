// The generation window's error log with many rows. A description wider than its column goes
// on as many lines as it needs, so the rows' heights follow the column's width: this times
// what the window does with them, as a user meets it, on a log of 20,000 and one of 100,000
// rows of the texts a run writes (values out of the format of the court's elements, named
// after the real elements of the monthly and contracting files; now and then a file past the
// record limit or a unit without its court code), the window as wide as a 1024-pixel screen
// leaves it:
// - `bind`: the end of the run (the log bound to the grid, its page shown) until the rows
//   have their heights;
// - `show`: the window hidden and shown again (its fonts are read again), until settled;
// - `resize`: the window made 200 pixels wider at once, until the rows have their heights;
// - `burst`: a drag from there to 100 pixels narrower than at first, in 20 steps, each step
//   laid out before the next (as a drag's mouse moves come), until the rows have their
//   heights; `step` is the longest of its steps, how long the window went without answering
//   during the drag.
// Each time is printed with the processor time the window's thread spent in it (`cpu`; for
// `bind`, from the click, the rows being written on the run's own thread): the rest is
// waiting, the window free, for the end of a burst.
// After each, every row's height is checked against the height its text needs at the
// column's width (one line, or the wrapped text's height), outside the times; rows of a wrong
// height are told, and make the benchmark end in failure.
// With --distinct, every description names its record as well ("... do registro
// \"Licitacao\" de IdNumRegistro 123"), so that no two rows share one: the log at its worst.
// Figures with targets (for the texts by default): `logStepMs` (the longest step of the drag)
// <= 50, `logResizeMs` <= 250, `logBindMs` <= 500, for each size.
// Usage: logerros [rows...] [--rounds N] [--distinct]   (defaults: 20000 100000, 3 rounds)
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <filesystem>
#include <utility>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "components/messagebox.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/script.h"
#include "export/arquivos.h"
#include "export/descritor.h"
#include "export/ui/ugeracidades.h"
#include "instalacao.h"
#include "rodadas.h"
#include "sorteio.h"

using namespace cidades;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

double ms(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Processor time of the calling thread, in milliseconds.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// What a row of the log names: a court file and one of the elements its records hold.
struct Elemento {
    QString arquivo, registro, campo;
    FormatoRet tipo;
    int tamanho;
};

std::vector<Elemento> elementos() {
    std::vector<Elemento> r;
    for (TipoExecucao t : {TipoExecucao::Mensais, TipoExecucao::Contratacao})
        for (const DescritorArquivo* d : ordemExecucao(t))
            for (const Secao& s : d->secoes)
                for (const Campo& c : s.registro.campos)
                    if (c.elemento != u"IdNumRegistro") r.push_back({d->arquivo, s.registro.elemento, c.elemento, c.tipo, c.tamanho});
    if (r.empty()) throw std::runtime_error("the runs describe no element");
    return r;
}

QString codigoFormato(FormatoRet f) {
    switch (f) {
    case FormatoRet::T: return QStringLiteral("T");
    case FormatoRet::N: return QStringLiteral("N");
    case FormatoRet::V: return QStringLiteral("V");
    case FormatoRet::D: return QStringLiteral("D");
    case FormatoRet::DSBarra: return QStringLiteral("DSBARRA");
    case FormatoRet::S: return QStringLiteral("S");
    case FormatoRet::ND: return QStringLiteral("ND");
    case FormatoRet::CPFSemPontos: return QStringLiteral("CPFSemPontos");
    }
    return {};
}

// A generator whose run writes `linhas` rows into its log, as the year's generator writes
// them (texts cut to their fields' sizes), and nothing else.
class GeradorDeErros : public IDmGeracao {
public:
    GeradorDeErros(int linhas, bool distintas, const std::vector<Elemento>& elementos)
        : linhas_(linhas), distintas_(distintas), elementos_(elementos) {
        using db::FieldDef;
        using db::FieldType;
        log_.createDataSet({FieldDef{"erro", {}, {}, FieldType::Text, 20}, FieldDef{"descricao", {}, {}, FieldType::Text, 200},
                            FieldDef{"tipo", {}, {}, FieldType::Text, 1}, FieldDef{"Arquivo", {}, {}, FieldType::Text, 30},
                            FieldDef{"linha", {}, {}, FieldType::Integer, 4},
                            FieldDef{"problema", {}, {}, FieldType::TextBlob, 0},
                            FieldDef{"solucao", {}, {}, FieldType::TextBlob, 0}});
    }

    bool Gera_arquivos(const QString&, const QString&, const QString&, const QString&, bool) override {
        bench::Sorteio s(20220331);
        const QString corrija = QStringLiteral(
            "Corrija o valor no cadastro de origem e gere o arquivo novamente. O arquivo não pode ser enviado ao "
            "TCE-ES com este erro.");
        const char* const motivos[] = {"passa do tamanho do campo", "não é um número", "não é uma data válida",
                                       "tem casas decimais demais para o campo", "não é um código da tabela do TCE-ES"};
        for (int i = 0; i < linhas_; ++i) {
            const double sorte = s.fracao();
            if (sorte < 0.004) {
                registra("G.0001", QStringLiteral("Arquivo com mais de 99.999 registros"), "E", "LicitacaoItemLote.xml",
                         QStringLiteral("O arquivo \"LicitacaoItemLote.xml\" passou de 99.999 registros (tem 104.377): o "
                                        "número do registro (IdNumRegistro) tem cinco dígitos e se repetiria. O arquivo "
                                        "não foi gravado e nenhum arquivo foi compactado."),
                         QStringLiteral("Entre em contato com o suporte."), 99999);
            } else if (sorte < 0.01) {
                const bool codigo = s.chance(0.5);
                const QString unidade = QStringLiteral("%1-FUNDO MUNICIPAL DE SAÚDE DE CONCEIÇÃO DO CASTELO").arg(s.entre(1, 9));
                registra(codigo ? "I.0001" : "I.0002",
                         codigo ? QStringLiteral("Código do TCE-ES Inválido") : QStringLiteral("Tipo do Orgão Inválido"), "I",
                         QString(),
                         (codigo ? QStringLiteral("Código do TCE-ES não informado para a Unidade Gestora ")
                                 : QStringLiteral("Tipo do Orgão (tabela TCE-ES) não informado para a Unidade Gestora ")) +
                             unidade,
                         QStringLiteral("Clique no botão Configurações e informe"), 0);
            } else {
                const Elemento& e = s.um(elementos_);
                const long id = s.entre(1, 99999);
                const QString valor = QString::number(s.entre(1, 999999999)) + QString::number(s.entre(10000, 99999));
                const QString problema =
                    QStringLiteral("Arquivo \"%1\", registro \"%2\" de IdNumRegistro %3 (Licitação %4/2022), campo \"%5\" "
                                   "(%6 %7): o valor \"%8\" %9. O campo foi gravado vazio.")
                        .arg(e.arquivo, e.registro, QStringLiteral("%1").arg(id, 5, 10, QLatin1Char('0')),
                             QString::number(s.entre(1, 400)), e.campo, codigoFormato(e.tipo), QString::number(e.tamanho),
                             valor, QString::fromUtf8(s.um(motivos)));
                QString descricao = QStringLiteral("Valor fora do formato do campo ") + e.campo;
                if (distintas_) descricao += QStringLiteral(" do registro \"%1\" de IdNumRegistro %2").arg(e.registro).arg(id);
                registra("G.0002", descricao, "E", e.arquivo, problema,
                         corrija, static_cast<int>(id) + 2);
            }
        }
        fim_ = Clock::now();
        return true;
    }
    db::DataSet* GetDataSourceLog() override { return &log_; }
    db::DataSet* GetDataSourceGerando() override { return nullptr; }
    int GetQuantidadeErros() override { return linhas_; }
    bool Cancelar() override { return false; }
    void PrintRelatorioErros(const QString&, const QString&) override {}

    Clock::time_point fim() const { return fim_; }

private:
    void registra(const char* erro, const QString& descricao, const char* tipo, const QString& arquivo,
                  const QString& problema, const QString& solucao, int linha) {
        log_.append();
        log_.setValue("erro", QString::fromLatin1(erro));
        log_.setValue("descricao", descricao.left(200));
        log_.setValue("tipo", QString::fromLatin1(tipo));
        log_.setValue("Arquivo", arquivo.left(30));
        log_.setValue("problema", problema);
        log_.setValue("solucao", solucao);
        log_.setValue("linha", linha);
        log_.post();
    }

    int linhas_;
    bool distintas_;
    const std::vector<Elemento>& elementos_;
    db::DataSet log_;
    Clock::time_point fim_;
};

class Bancada {
public:
    Bancada(const fs::path& pasta, db::Connection& conexao, bool distintas)
        : pasta_(pasta), distintas_(distintas), elementos_(elementos()) {
        dlg_ = std::make_unique<TFrmGeraCidades>(conexao, QStringLiteral("2022"));
        dlg_->setFabrica([this](const QString&, const ContextoGeracao&) {
            auto g = std::make_unique<GeradorDeErros>(linhas_, distintas_, elementos_);
            gerador_ = g.get();
            return g;
        });
        despertador_.start(50);
        dlg_->resize(kLargura, 600);
        dlg_->show();
        QApplication::processEvents();
        dlg_->ComboTipo->setCurrentIndex(1);
        dlg_->ComboTipoChange();
        dlg_->ComboMes->setCurrentIndex(2);
        dlg_->comboEntidade->setCurrentIndex(0);
        const fs::path saida = pasta_ / "saida";
        fs::create_directories(saida);
        dlg_->EdCaminho->setText(QString::fromStdString(saida.string()));
    }

    struct Figura {
        std::string nome;
        double ms, cpu;
    };

    // One round on a log of `linhas` rows.
    std::vector<Figura> rodada(int linhas) {
        std::vector<Figura> r;
        linhas_ = linhas;
        dlg_->resize(kLargura, 600);
        assenta();
        {
            ui::MessageRecorder mensagens;
            // The rows are written on the run's thread; the window's thread only waits meanwhile.
            const double cpu0 = cpuMs();
            dlg_->BtnOk->click();
            while (dlg_->emExecucao()) espera();
            assenta();
            r.push_back({"bind", std::chrono::duration<double, std::milli>(Clock::now() - gerador_->fim()).count(),
                         cpuMs() - cpu0});
        }
        if (dlg_->RzPageControl1->currentWidget() != dlg_->pgLog) throw std::runtime_error("the log's page is not shown");
        if (grade()->model()->rowCount() != linhas) throw std::runtime_error("the grid does not show the log's rows");
        confere("bind");
        largas_ = largas();
        QSet<QString> textos;
        for (int i = 0; i < grade()->model()->rowCount(); ++i) textos.insert(grade()->model()->index(i, 1).data().toString());
        textos_ = static_cast<int>(textos.size());
        const auto mede = [&r](const char* nome, const std::function<void()>& f) {
            const auto t0 = Clock::now();
            const double c0 = cpuMs();
            f();
            r.push_back({nome, ms(t0), cpuMs() - c0});
        };
        mede("show", [this] {
            dlg_->hide();
            dlg_->show();
            assenta();
        });
        confere("show");
        mede("resize", [this] {
            passo(kLargura + kArrasto);
            assenta();
        });
        confere("resize");
        Figura maior{"step", 0, 0};
        mede("burst", [&] {
            for (int i = 1; i <= kPassos; ++i) {
                const double c0 = cpuMs();
                const double t = passo(kLargura + kArrasto - i * (kArrasto + kEstreita) / kPassos);
                if (t > maior.ms) maior = {"step", t, cpuMs() - c0};
            }
            assenta();
        });
        r.push_back(maior);
        confere("burst");
        return r;
    }

    // Rows wider than the description's column when the log was shown, and its distinct
    // descriptions.
    int largasAoLigar() const { return largas_; }
    int textosAoLigar() const { return textos_; }

private:
    // Rows wider than the description's column, at the window's width now.
    int largas() const {
        const QFontMetrics fm(grade()->font());
        const int largura = larguraTexto();
        int n = 0;
        for (int i = 0; i < grade()->model()->rowCount(); ++i)
            if (fm.horizontalAdvance(grade()->model()->index(i, 1).data().toString()) > largura) ++n;
        return n;
    }

    static constexpr int kLargura = 1024 - 193;
    static constexpr int kArrasto = 200;
    static constexpr int kEstreita = 100;
    static constexpr int kPassos = 20;

    QTableView* grade() const { return dlg_->DBGrid1; }
    int larguraTexto() const {
        const int margem = grade()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade()) + 1;
        return grade()->columnWidth(1) - 2 * margem - 1;
    }

    // Serves the window's events, sleeping until one comes: at most 50 ms, the wake-up's tick.
    void espera() { QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents); }

    // The window made `largura` wide, until the description's column has its new width:
    // one step of a drag. Milliseconds.
    double passo(int largura) {
        const int antes = grade()->columnWidth(1);
        const auto t0 = Clock::now();
        dlg_->resize(largura, dlg_->height());
        QElapsedTimer limite;
        limite.start();
        while (grade()->columnWidth(1) == antes) {
            espera();
            if (limite.elapsed() > 600000) throw std::runtime_error("the column never took the window's new width");
        }
        return ms(t0);
    }

    // Until the window has nothing left to do: no event waiting, no timer of its own pending
    // (work put off to the end of a burst), the column's width the same over three turns.
    void assenta() {
        int estaveis = 0, ultima = -1;
        QElapsedTimer limite;
        limite.start();
        while (estaveis < 3) {
            if (limite.elapsed() > 600000) throw std::runtime_error("the window never settled");
            bool pendente = false;
            for (QTimer* t : dlg_->findChildren<QTimer*>()) pendente = pendente || (t->isActive() && t->isSingleShot());
            if (pendente) {
                espera();
                estaveis = 0;
                continue;
            }
            QApplication::processEvents();
            const int largura = grade()->columnWidth(1);
            estaveis = largura == ultima ? estaveis + 1 : 0;
            ultima = largura;
        }
    }

    // Every row as high as its description needs at the column's width: one line, or the
    // wrapped text with its margin. The rows that are not are counted and the first is told.
    void confere(const char* onde) {
        const QFontMetrics fm(grade()->font());
        const int largura = larguraTexto();
        const QHeaderView* linhas = grade()->verticalHeader();
        const int padrao = linhas->defaultSectionSize();
        int erradas = 0;
        for (int i = 0; i < grade()->model()->rowCount(); ++i) {
            const QString texto = grade()->model()->index(i, 1).data().toString();
            int altura = padrao;
            if (fm.horizontalAdvance(texto) > largura)
                altura = std::max(padrao, fm.boundingRect(QRect(0, 0, largura, 1 << 20), Qt::TextWordWrap, texto).height() + 4);
            if (linhas->sectionSize(i) != altura && erradas++ == 0)
                std::printf("%s: row %d (\"%s\", %d pixels on one line, %d in the column) is %d pixels high, its text "
                            "needs %d\n",
                            onde, i + 1, texto.toStdString().c_str(), fm.horizontalAdvance(texto), largura,
                            linhas->sectionSize(i), altura);
        }
        if (erradas) std::printf("%s: %d rows of the wrong height\n", onde, erradas);
        erradas_ += erradas;
    }

    fs::path pasta_;
    bool distintas_;
    std::vector<Elemento> elementos_;
    std::unique_ptr<TFrmGeraCidades> dlg_;
    GeradorDeErros* gerador_ = nullptr;
    QTimer despertador_;
    int linhas_ = 0;
    int largas_ = 0;
    int textos_ = 0;
    long erradas_ = 0;

public:
    long erradas() const { return erradas_; }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> tamanhos;
    int rodadas = 3;
    bool distintas = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc)
            rodadas = std::max(1, std::atoi(argv[++i]));
        else if (a == "--distinct")
            distintas = true;
        else if (const int n = std::atoi(a.c_str()); n > 0)
            tamanhos.push_back(n);
        else {
            std::fprintf(stderr, "usage: logerros [rows...] [--rounds N] [--distinct]\n");
            return 2;
        }
    }
    if (tamanhos.empty()) tamanhos = {20000, 100000};

    const fs::path pasta = fs::temp_directory_path() / ("orvik-bench-logerros-" + std::to_string(::getpid()));
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    int saida = 0;
    try {
        bench::instalar(pasta);
        db::ConnectionParams p;
        p.database = (pasta / "VORK2022.FDB").string();
        db::Connection conn(p);
        conn.createDatabase("WIN1252", 8192, false);
        for (const auto& f : db::scriptsOf(ORVIK_SOURCE_DIR "/db", "company")) db::runScriptFile(conn, f);
        conn.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME, COD_TCE, TIPO) VALUES "
                     "(1, 'PREFEITURA MUNICIPAL DE CONCEIÇÃO DO CASTELO', '0201', 1)");
        {
            Bancada b(pasta, conn, distintas);
            for (int linhas : tamanhos) {
                std::vector<std::string> nomes;
                std::vector<std::vector<double>> tempos, cpus;
                for (int i = 0; i < rodadas; ++i) {
                    const auto r = b.rodada(linhas);
                    std::printf("rows %d round %d:", linhas, i + 1);
                    for (std::size_t j = 0; j < r.size(); ++j) {
                        std::printf(" %s %.1f ms (cpu %.1f)", r[j].nome.c_str(), r[j].ms, r[j].cpu);
                        if (nomes.size() <= j) {
                            nomes.push_back(r[j].nome);
                            tempos.emplace_back();
                            cpus.emplace_back();
                        }
                        tempos[j].push_back(r[j].ms);
                        cpus[j].push_back(r[j].cpu);
                    }
                    std::printf("\n");
                    std::fflush(stdout);
                }
                std::printf("rows %d: %d distinct descriptions; %d rows wider than the description's column at %d "
                            "pixels\n",
                            linhas, b.textosAoLigar(), b.largasAoLigar(), 1024 - 193);
                for (std::size_t j = 0; j < nomes.size(); ++j)
                    std::printf("%s/%d ms min %.1f median %.1f, cpu median %.1f\n", nomes[j].c_str(), linhas,
                                *std::min_element(tempos[j].begin(), tempos[j].end()), bench::mediana(tempos[j]),
                                bench::mediana(cpus[j]));
                // The window answers during a drag, and the rows have their heights soon after
                // the log is shown and after a change of width.
                const auto figura = [&](const char* nome, const char* rotulo, double alvo) {
                    for (std::size_t j = 0; j < nomes.size(); ++j)
                        if (nomes[j] == nome)
                            bench::imprimirRazao(std::string(rotulo) + "/" + std::to_string(linhas), tempos[j], "<=", alvo);
                };
                figura("step", "logStepMs", 50);
                figura("resize", "logResizeMs", 250);
                figura("bind", "logBindMs", 500);
                std::fflush(stdout);
            }
            if (b.erradas()) saida = 1;
        }
        conn.disconnect();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        saida = 1;
    }
    fs::remove_all(pasta);
    return saida;
}
