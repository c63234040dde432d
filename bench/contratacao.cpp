// Speed of the contracting run on a large company database: every file of the run written by
// the program's writer, with the generation dialog as its progress object and the files
// packed, against the bare client-API fetch of the same statements with the same period.
// Paired rounds, alternating order.
// Usage: contratacao [factor] [folder] [--rounds N] [--plans]   (factor 1 to 64, default 1; a
// folder given keeps the database for the next run; --plans: each statement once, bare and
// through the data layer, with its plan, and no rounds)
//
// At these sizes some files pass the 99999 records that "IdNumRegistro" can number, which
// the run ends with an error; the benchmark writes the files through the same writer without
// that cap, so that the whole volume is measured.
#include <unistd.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base.h"
#include "busca.h"
#include "db/connection.h"
#include "db/query.h"
#include "export/arquivos.h"
#include "export/escritorxml.h"
#include "export/ui/ugeracidades.h"
#include "export/zip.h"
#include "instalacao.h"
#include "rodadas.h"

namespace fs = std::filesystem;
using namespace cidades;

namespace {

const QDate kInicio(2022, 3, 1), kFim(2022, 3, 31);

std::vector<std::string> instrucoes(const ContextoExecucao& ctx) {
    std::vector<std::string> r;
    for (const DescritorArquivo* d : arquivosContratacao())
        for (const Secao& s : d->secoes)
            if (s.tipo == Secao::Tipo::Consulta && s.executada(ctx)) r.push_back(s.consulta.toStdString());
    return r;
}


}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int fator = 1, rodadas = 5;
    bool planos = false;
    fs::path pasta;
    try {
        std::vector<std::string> pos;
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            if (a == "--plans") planos = true;
            else if (a == "--rounds" && i + 1 < argc) rodadas = std::max(1, std::atoi(argv[++i]));
            else pos.push_back(a);
        }
        if (!pos.empty()) fator = bench::lerFator(pos[0].c_str());
        if (pos.size() > 1) pasta = pos[1];
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erro: %s\nusage: contratacao [factor] [folder] [--rounds N] [--plans]\n", e.what());
        return 2;
    }
    const bool manter = !pasta.empty();
    if (!manter) pasta = fs::temp_directory_path() / ("orvik-bench-contratacao-" + std::to_string(::getpid()));

    int rc = 0;
    try {
        bench::instalar(pasta);
        db::Connection conn;
        const double s = bench::abrirBase(conn, pasta, fator);
        if (s > 0) std::printf("database F=%d made in %.1f s: %s\n", fator, s, bench::descreverBase(fator).c_str());
        std::fflush(stdout);
        const QString saida = QString::fromStdString((pasta / ("contratacao-F" + std::to_string(fator))).string()) + '/';
        QDir(saida).removeRecursively();
        QDir().mkpath(saida);

        ContextoExecucao ctx;
        ctx.tipo = TipoExecucao::Contratacao;
        ctx.exercicio = 2022;
        ctx.mes = 3;
        ctx.inicio = kInicio;
        ctx.fim = kFim;
        ctx.entidades = {1};
        ctx.tipoEntidade = QStringLiteral("2");
        ctx.conexao = &conn;

        // The dialog shows the run's progress, as it does for the user.
        TFrmGeraCidades dlg(conn, QStringLiteral("2022"));
        dlg.show();
        QApplication::processEvents();
        EscritorXml w(&conn, &dlg);
        w.PathTXT = saida;
        w.tipo = TipoExecucao::Contratacao;
        w.setLimiteRegistros(INT_MAX);
        auto executar = [&](bool detalhar) {
            w.iniciarExecucao();
            w.zipar = true;
            for (const DescritorArquivo* d : arquivosContratacao()) {
                w.gravarArquivo(*d, ctx);
                if (detalhar)
                    std::printf("  %-40s %8d records, %6.1f MB\n", d->arquivo.toUtf8().constData(), w.Seq - 1,
                                QFileInfo(saida + d->arquivo).size() / 1e6);
            }
            ZIP(w.ListaArq, saida + "contratacao.zip", false);
        };

        const std::vector<std::string> sqls = instrucoes(ctx);
        const std::map<std::string, QDate> datas{{"INI", kInicio}, {"FIM", kFim}};
        bench::BuscaCrua crua(conn.params());
        executar(true);  // not counted: warms the caches
        const long linhas = crua.buscar(sqls, datas);
        std::printf("factor %d: %zu statements, %ld rows\n", fator, sqls.size(), linhas);
        std::fflush(stdout);

        if (planos) {
            bench::detalharInstrucoes(conn, crua, sqls, datas);
        } else {
            bench::Rodadas r;
            r.lado("run", [&] { executar(false); });
            r.lado("fetch", [&] { crua.buscar(sqls, datas); });
            r.lado("layer", [&] { bench::buscarCamada(conn, sqls, datas); });
            r.executar(rodadas);
            r.razao("run/fetch", "run", "fetch", "<=", 1.5);
            r.razao("layer/bare", "fetch", "layer", ">=", 0.9);  // speed: bare time over layer time
            r.pico("peakMB/run", "run", "<", 300);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        rc = 1;
    }
    if (!manter) fs::remove_all(pasta);
    return rc;
}
