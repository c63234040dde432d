#include "db/pecassql.h"
#include "db/datascanonicas.h"
#include "comparacao.h"

#include <unistd.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "base.h"
#include "busca.h"
#include "export/arquivos.h"
#include "export/descritor.h"
#include "export/zip.h"
#include "frio.h"
#include "geracao.h"
#include "instalacao.h"
#include "rodadas.h"

namespace bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const QDate kInicio(2022, 3, 1), kFim(2022, 3, 31);
const std::map<std::string, QDate> kDatas{{"INI", kInicio}, {"FIM", kFim}};
// Up to this factor every file of both runs stays under the court's 99,999 records, so the
// runs complete with their archives.
constexpr int kFatorMaximo = 4;

double desde(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The statements of the run's files, as the run sends them for March 2022 (the dialog's run
// reads no entity type, so no section is left out for public companies).
// The date pieces are written for the database's column types, read from its catalogue as the
// run reads them.
std::vector<std::string> instrucoes(cidades::TipoExecucao tipo, const db::ConnectionParams& banco,
                                    bool comoOEscritor = false) {
    db::Connection c(banco);
    c.connect();
    const db::TiposColunas tipos = db::TiposColunas::doBanco(c);
    cidades::ContextoExecucao ctx;
    ctx.tipo = tipo;
    ctx.exercicio = 2022;
    ctx.mes = 3;
    ctx.inicio = kInicio;
    ctx.fim = kFim;
    ctx.entidades = {1};
    // As a run writes them: the period's ranges where a date text column has the one form.
    db::DatasCanonicasDoBanco canonicas(c);
    const db::PeriodoDaInstrucao periodo{{{"INI", kInicio}, {"FIM", kFim}}, &canonicas};
    std::vector<std::string> r;
    for (const cidades::DescritorArquivo* d : cidades::ordemExecucao(tipo))
        for (const cidades::Secao& s : d->secoes)
            if (s.tipo == cidades::Secao::Tipo::Consulta && s.executada(ctx))
                r.push_back(comoOEscritor ? db::pecasSqlComIlegiveis(s.consulta.toStdString(), &tipos, &periodo)
                                          : db::pecasSql(s.consulta.toStdString(), &tipos));
    return r;
}

// The program's own packing of the files (ZIP feeds them to it as a run does) into `alvo`.
void compactar(const QStringList& arquivos, const QString& alvo) {
    QString causa;
    if (!cidades::ZIP(arquivos, alvo, false, &causa)) throw std::runtime_error(causa.toStdString());
}

void zipar9(const QStringList& arquivos, const QString& alvo) {
    QFile::remove(alvo);
    std::string cmd = "/usr/bin/zip -9 -q -j '" + alvo.toStdString() + "'";
    for (const QString& a : arquivos) cmd += " '" + a.toStdString() + "'";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("zip -9 failed");
}

// Records of a court file: each begins with its IdNumRegistro.
long registros(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + arquivo.toStdString());
    const QByteArray dados = f.readAll();
    return static_cast<long>(dados.count("<IdNumRegistro>"));
}

// What the data put into the files, apart from the markup: the contents of their elements.
QByteArray conteudos(const QStringList& arquivos) {
    QByteArray r;
    for (const QString& a : arquivos) {
        QFile f(a);
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + a.toStdString());
        const QByteArray d = f.readAll();
        for (qsizetype i = d.indexOf('>'); i >= 0; i = d.indexOf('>', i + 1)) {
            qsizetype j = i + 1;
            while (j < d.size() && d[j] != '<' && d[j] != '\r' && d[j] != '\n') ++j;
            r.append(d.constData() + i + 1, j - i - 1);
        }
    }
    return r;
}

// A fresh process: one side once, timed from the attachment (the engine loaded with it) to
// the end of the work.
int filho(const BenchmarkExecucao& b, const fs::path& pasta, int fator, const std::string& lado) {
    const auto t0 = Clock::now();
    if (lado == "run") {
        Geracao g(pasta, fator, b.tipo, std::string("frio-") + b.nome);
        g.executar();
        imprimirSegundosFrio(desde(t0));
    } else if (lado == "fetch") {
        db::ConnectionParams p;
        p.database = arquivoBase(pasta, fator).string();
        BuscaCrua crua(p);
        crua.buscar(instrucoes(b.tipo, p), kDatas);
        imprimirSegundosFrio(desde(t0));
    } else {
        throw std::invalid_argument("--cold-side run or fetch: " + lado);
    }
    return 0;
}

// The run and the fetch, each the first work of a fresh process on a database dropped from
// the page cache. Nothing of this process may hold the database then.
void frio(const BenchmarkExecucao& b, const fs::path& pasta, int fator) {
    const fs::path banco = arquivoBase(pasta, fator);
    double segundos[2] = {0, 0};
    double resto = 0;
    const char* const lados[] = {"run", "fetch"};
    for (int i = 0; i < 2; ++i) {
        resto = std::max(resto, esvaziarCache(banco));
        segundos[i] = executarFilho({std::to_string(fator), pasta.string(), "--cold-side", lados[i]});
    }
    std::printf("cold %s seconds %.3f fetch %.3f\n", b.nome, segundos[0], segundos[1]);
    if (resto > 0.01)
        std::printf("  (%.0f%% of the database file stayed in the page cache when it was dropped)\n", resto * 100);
    std::fflush(stdout);
}

void comparar(const BenchmarkExecucao& b, const fs::path& pasta, int fator, int rodadas, bool planos) {
    Geracao g(pasta, fator, b.tipo, std::string("saida-") + b.nome + "-F" + std::to_string(fator));
    const std::vector<std::string> sqls = instrucoes(b.tipo, g.conexao().params());
    BuscaCrua crua(g.conexao().params());

    // A first run, not counted: the caches warm up and the files exist for the packing sides.
    g.executar();
    const long linhas = crua.buscar(sqls, kDatas);
    long maior = 0;
    QString qual;
    for (const QString& a : g.arquivos()) {
        const long n = registros(a);
        if (n > maior) {
            maior = n;
            qual = QFileInfo(a).fileName();
        }
    }
    std::printf(
        "factor %d: %zu statements, %ld rows; %lld files, %.1f MB of XML; largest %s, %ld records "
        "(a file holds at most 99,999)\n",
        fator, sqls.size(), linhas, static_cast<long long>(g.arquivos().size()), g.bytesXml() / 1e6,
        qual.toUtf8().constData(), maior);
    std::fflush(stdout);
    if (planos) {
        detalharInstrucoes(g.conexao(), crua, sqls, kDatas);
        return;
    }

    const QString comparacao = g.saida() + "comparacao/";
    QDir().mkpath(comparacao);
    // The packing sides read copies of the run's files beside their archives, as a run packs the
    // files of its own folder.
    QStringList copias;
    for (const QString& a : g.arquivos()) {
        const QString copia = comparacao + QFileInfo(a).fileName();
        QFile::remove(copia);
        if (!QFile::copy(a, copia)) throw std::runtime_error("cannot copy " + a.toStdString());
        copias << copia;
    }
    std::vector<double> paradas;
    qint64 bytesZip = 0;
    Rodadas r;
    r.lado("run", [&] {
        paradas.push_back(g.executar());
        bytesZip = QFileInfo(g.arquivoZip()).size();
    });
    r.lado("fetch", [&] { crua.buscar(sqls, kDatas); });
    r.lado("layer", [&] { buscarCamada(g.conexao(), sqls, kDatas); });
    r.lado("pack", [&] { compactar(copias, comparacao + "orvik.zip"); });
    r.lado("zip9", [&] { zipar9(copias, comparacao + "infozip.zip"); });
    r.lado("unpacked", [&] { g.executar(false); });
    r.executar(rodadas);

    const double xml = static_cast<double>(g.bytesXml());
    std::printf("archive: %.1f MB of XML packed into %.2f MB, compression %.1f:1 (zip -9: %.2f MB)\n", xml / 1e6,
                static_cast<double>(bytesZip) / 1e6, bytesZip > 0 ? xml / static_cast<double>(bytesZip) : 0.0,
                static_cast<double>(QFileInfo(comparacao + "infozip.zip").size()) / 1e6);
    {
        // The markup is most of the bytes and packs to almost nothing: the ratio is set by the
        // share of the element contents and by how they pack on their own.
        const QByteArray v = conteudos(g.arquivos());
        const qsizetype comprimido = qCompress(v, 9).size();
        std::printf("element contents: %.0f%% of the XML, packing %.1f:1 on their own\n",
                    100.0 * static_cast<double>(v.size()) / xml,
                    comprimido > 0 ? static_cast<double>(v.size()) / static_cast<double>(comprimido) : 0.0);
    }
    // Where the time goes: the same run without packing (no target of its own).
    {
        std::vector<double> v;
        for (std::size_t i = 0; i < r.tempos("unpacked").size(); ++i)
            v.push_back(r.tempos("unpacked")[i] / r.tempos("fetch")[i]);
        std::printf("without packing, run/fetch: min %.3f median %.3f\n", *std::min_element(v.begin(), v.end()),
                    mediana(v));
    }
    r.razao("run/fetch", "run", "fetch", "<=", b.alvoExecucao);
    r.razao("layer/bare", "fetch", "layer", ">=", 0.9);  // speed: bare time over layer time
    r.razao("pack/zip9", "pack", "zip9", "<=", 1.1);
    imprimirRazao("stallMs/run", paradas, "<=", 100);
    r.pico("peakMB/run", "run", "<", 300);
}

// The run over data that packs badly (the factor's database with its free-text fields filled
// and a file of justifications after the run's own, baseQueCompactaMal), packed and unpacked
// in paired rounds: the memory the packing adds must not grow with the archive.
void compactaMal(const BenchmarkExecucao& b, const fs::path& pasta, int fator, int rodadas) {
    const auto t0 = Clock::now();
    const fs::path banco = baseQueCompactaMal(pasta, fator);
    std::printf("database F=%d with text that packs badly: %s (%.1f s)\n", fator, banco.filename().string().c_str(),
                desde(t0));
    std::fflush(stdout);
    Geracao g(pasta, fator, b.tipo, std::string("compacta-mal-") + b.nome + "-F" + std::to_string(fator), banco);
    // After the court's files, one of justifications (1,000 to 5,000 characters each).
    static const cidades::Registro justificativa{
        "Justificativa", {cidades::campoSeq(), cidades::campo("Justificativa", "T", 5000, "T")}};
    static const cidades::DescritorArquivo justificativas{
        "Justificativas.xml", "Justificativas_Schema", {cidades::secao(justificativa, kConsultaRuins)}};
    g.acrescentarArquivos({&justificativas});
    g.executar();  // not counted
    qint64 bytesZip = 0;
    Rodadas r;
    r.lado("packed", [&] {
        g.executar();
        bytesZip = QFileInfo(g.arquivoZip()).size();
    });
    r.lado("unpacked", [&] { g.executar(false); });
    r.executar(rodadas);
    const double xml = static_cast<double>(g.bytesXml());
    std::printf("poorly packing data at F=%d: %.1f MB of XML packed into %.1f MB, compression %.2f:1; "
                "peak packed median %.0f MB, unpacked median %.0f MB\n",
                fator, xml / 1e6, static_cast<double>(bytesZip) / 1e6,
                bytesZip > 0 ? xml / static_cast<double>(bytesZip) : 0.0, mediana(r.picos("packed")),
                mediana(r.picos("unpacked")));
    std::vector<double> picos;
    for (std::size_t i = 0; i < r.picos("packed").size(); ++i)
        picos.push_back(r.picos("packed")[i] / r.picos("unpacked")[i]);
    imprimirRazao("peakMB/packed-vs-unpacked", picos, "<=", 1.25);
    std::vector<double> tempos;
    for (std::size_t i = 0; i < r.tempos("packed").size(); ++i)
        tempos.push_back(r.tempos("packed")[i] / r.tempos("unpacked")[i]);
    std::printf("time packed over unpacked: min %.3f median %.3f\n", *std::min_element(tempos.begin(), tempos.end()),
                mediana(tempos));
}

// The run on the factor's database and on its copy with every date kept as a text
// (baseDatasComoTexto), in paired rounds: reading the texts as dates must cost little beside
// the DATE columns, and both give the same files.
void datasComoTexto(const BenchmarkExecucao& b, const fs::path& pasta, int fator, int rodadas, bool planos) {
    const auto t0 = Clock::now();
    const fs::path banco = baseDatasComoTexto(pasta, fator);
    std::printf("database F=%d with every date kept as text: %s (%.1f s)\n", fator, banco.filename().string().c_str(),
                desde(t0));
    std::fflush(stdout);
    Geracao datas(pasta, fator, b.tipo, std::string("datas-") + b.nome + "-F" + std::to_string(fator));
    Geracao textos(pasta, fator, b.tipo, std::string("datas-texto-") + b.nome + "-F" + std::to_string(fator), banco);
    datas.executar();  // not counted
    textos.executar();
    int diferentes = 0;
    const QStringList a = datas.arquivos(), t = textos.arquivos();
    for (qsizetype i = 0; i < a.size(); ++i) {
        QFile fa(a[i]), ft(i < t.size() ? t[i] : QString());
        if (!fa.open(QIODevice::ReadOnly) || !ft.open(QIODevice::ReadOnly) || fa.readAll() != ft.readAll()) {
            std::printf("  %s differs between the two databases\n", QFileInfo(a[i]).fileName().toUtf8().constData());
            ++diferentes;
        }
    }
    std::printf("files: %lld, %d of them differing\n", static_cast<long long>(a.size()), diferentes);
    std::fflush(stdout);
    if (planos) {
        // Each statement as the writer sends it, once on each database: where the texts cost.
        const std::vector<std::string> sd = instrucoes(b.tipo, datas.conexao().params(), true),
                                        st = instrucoes(b.tipo, textos.conexao().params(), true);
        BuscaCrua cd(datas.conexao().params()), ct(textos.conexao().params());
        for (std::size_t i = 0; i < sd.size() && i < st.size(); ++i) {
            const BuscaCrua::Medida md = cd.medir(sd[i], kDatas), mt = ct.medir(st[i], kDatas);
            std::printf("statement %zu: %ld rows, dates %.3f s, text %.3f s (%+.3f s)\n%s\n%s\n", i + 1, mt.linhas,
                        md.segundos, mt.segundos, mt.segundos - md.segundos, md.plano.c_str(), mt.plano.c_str());
        }
        return;
    }
    Rodadas r;
    r.lado("dates", [&] { datas.executar(); });
    r.lado("text", [&] { textos.executar(); });
    r.executar(rodadas);
    r.razao("textDates/dates", "text", "dates", "<=", 1.5);
}

// The run at factors 1, 2 and 4, each database with its dialog in this process, the three
// taking turns within every round.
void escalar(const BenchmarkExecucao& b, const fs::path& pasta, int rodadas) {
    const int fatores[] = {1, 2, 4};
    std::map<int, std::unique_ptr<Geracao>> g;
    for (int f : fatores) {
        g[f] = std::make_unique<Geracao>(pasta, f, b.tipo, std::string("escala-") + b.nome + "-F" + std::to_string(f));
        g[f]->executar();
    }
    Rodadas r;
    for (int f : fatores) r.lado("F" + std::to_string(f), [&, f] { g[f]->executar(); });
    r.executar(rodadas);
    for (int f : fatores) {
        const auto& t = r.tempos("F" + std::to_string(f));
        std::printf("scale factor %d: run median %.3f s, min %.3f s; peak median %.0f MB\n", f, mediana(t),
                    *std::min_element(t.begin(), t.end()), mediana(r.picos("F" + std::to_string(f))));
    }
    // Time per unit of size against factor 1 (1 = linear), and peak against factor 1 (1 = flat).
    for (int f : {2, 4}) {
        const auto& tf = r.tempos("F" + std::to_string(f));
        const auto& t1 = r.tempos("F1");
        const auto& pf = r.picos("F" + std::to_string(f));
        const auto& p1 = r.picos("F1");
        std::vector<double> v, m;
        for (std::size_t i = 0; i < tf.size(); ++i) {
            v.push_back(tf[i] / f / t1[i]);
            m.push_back(pf[i] / p1[i]);
        }
        imprimirRazao("timePerFactor/F" + std::to_string(f) + ":F1", v, "<=", 1.2);
        imprimirRazao("peakMB/F" + std::to_string(f) + ":F1", m, "<=", 1.5);
    }
    r.pico("peakMB/F4", "F4", "<", 300);
}

}  // namespace

int executarBenchmark(const BenchmarkExecucao& b, int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    int fator = 1, rodadas = 5;
    bool escala = false, planos = false, mal = false, texto = false;
    std::string ladoFrio;
    fs::path pasta;
    try {
        std::vector<std::string> posicionais;
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            if (a == "--scale" && b.escala)
                escala = true;
            else if (a == "--plans")
                planos = true;
            else if (a == "--poor-packing")
                mal = true;
            else if (a == "--dates-as-text" && b.tipo == cidades::TipoExecucao::Contratacao)
                texto = true;
            else if (a == "--rounds" && i + 1 < argc)
                rodadas = std::max(1, std::atoi(argv[++i]));
            else if (a == "--cold-side" && i + 1 < argc)
                ladoFrio = argv[++i];
            else if (a.rfind("--", 0) == 0)
                throw std::invalid_argument("unknown option " + a);
            else
                posicionais.push_back(a);
        }
        std::size_t k = 0;
        if (!escala && k < posicionais.size() && !posicionais[k].empty() && std::isdigit(posicionais[k][0]))
            fator = lerFator(posicionais[k++].c_str(), kFatorMaximo);
        if (k < posicionais.size()) pasta = posicionais[k++];
        if (k < posicionais.size()) throw std::invalid_argument("too many arguments");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erro: %s\nusage: %s\n", e.what(), b.uso);
        return 2;
    }
    const bool manter = !pasta.empty();
    if (!manter)
        pasta = fs::temp_directory_path() / ("orvik-bench-" + std::string(b.nome) + "-" + std::to_string(::getpid()));

    int rc = 0;
    try {
        instalar(pasta);
        if (!ladoFrio.empty()) return filho(b, pasta, fator, ladoFrio);
        if (escala) {
            escalar(b, pasta, rodadas);
        } else if (mal) {
            compactaMal(b, pasta, fator, rodadas);
        } else if (texto) {
            datasComoTexto(b, pasta, fator, rodadas, planos);
        } else {
            {
                db::Connection c;
                const double s = abrirBase(c, pasta, fator);
                if (s > 0) std::printf("database F=%d made in %.1f s: %s\n", fator, s, descreverBase(fator).c_str());
                std::printf("March 2022 at F=%d: %s\n", fator, descreverMes(c).c_str());
                std::fflush(stdout);
            }
            if (!planos) frio(b, pasta, fator);
            comparar(b, pasta, fator, rodadas, planos);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        rc = 1;
    }
    if (!manter) fs::remove_all(pasta);
    return rc;
}

}  // namespace bench
