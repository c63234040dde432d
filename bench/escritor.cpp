// Speed of the XML writer on the run's own path: a query's rows written by EscritorXml
// (gravarRegistros: formats, escaping, 256 KiB blocks) against the fetch alone of the same
// rows through the data layer. The writer's share is the difference; its speed is the file's
// bytes over that share, before the final sync. Paired rounds, alternating which side goes
// first; the figures are the min and median over the rounds.
// Usage: escritor [rows] [rounds]   (defaults: 200000 rows, 7 rounds)
#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/query.h"
#include "export/descritor.h"
#include "export/escritorxml.h"

using namespace cidades;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

double segundos(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// A procurement item with its supplier: texts with accents and markup, codes, amounts, dates.
void popular(db::Connection& c, int n) {
    c.execute("CREATE TABLE ITEM (ITEM INTEGER, ORGAO VARCHAR(6), PROCESSO VARCHAR(16), NUMLIC VARCHAR(16), "
              "DISCR VARCHAR(1000), QTDE NUMERIC(18,4), UNID VARCHAR(15), VALOR NUMERIC(18,4), CODTIP INTEGER, "
              "CODIF VARCHAR(14), NOME VARCHAR(250), DTHOM DATE)");
    c.execute("EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 0; BEGIN WHILE (I < N) DO BEGIN "
              "INSERT INTO ITEM VALUES (MOD(:I, 999) + 1, '010200', :I || '/2022', MOD(:I, 300) || '/2022', "
              "'Aquisição de materiais de consumo & prestação de serviços <lote ' || :I || '> para as secretarias "
              "municipais, conforme termo de referência do processo', 12.5 + MOD(:I, 40), 'UNIDADE', "
              "98.7654 + MOD(:I, 13), 2, LPAD(:I, 14, '0'), 'Comércio de Equipamentos São José Ltda - ME ' || :I, "
              "DATEADD(MOD(:I, 28) DAY TO DATE '2022-03-01')); I = I + 1; END END",
              {db::Value(n)});
}

const char* const kConsulta = "SELECT * FROM ITEM";

const Registro& registro() {
    static const Registro r{"LicitacaoItemLote",
                            {campoSeq(), campo("NumSequencialItemLote", "N", 4, "ITEM"),
                             campo("CodigoOrgao", "T", 6, "ORGAO"), campo("NumProcesso", "T", 16, "PROCESSO"),
                             campo("NumeroLicitacao", "T", 16, "NUMLIC"), campo("Descricao", "T", 1000, "DISCR"),
                             campo("QuantidadeCotadaItemLote", "V", 17, "QTDE"),
                             campo("UnidadeMedidaItemLote", "T", 15, "UNID"),
                             campo("ValorUnitarioCotadoItemLote", "V", 17, "VALOR"),
                             campo("TipoIdentificacao", "N", 2, "CODTIP"),
                             campo("CodigoCredorFornecedor", "T", 14, "CODIF"),
                             campo("NomeCredorFornecedor", "T", 70, "NOME"), campo("DataHomologacao", "D", 10, "DTHOM")}};
    return r;
}

// The file written, timed up to its final sync.
double escritor(db::Connection& c, const QString& pasta, int n, qint64& bytes) {
    EscritorXml w(&c);
    w.PathTXT = pasta + "/";
    w.setLimiteRegistros(n + 1);
    w.iniciarExecucao();
    const auto t0 = Clock::now();
    w.Criar_Arquivo("Escritor.xml");
    w.GravaLinha("  <LicitacaoItemLote_Schema>", "", "");
    w.SQL(kConsulta);
    w.gravarRegistros(registro());
    w.GravaLinha("  </LicitacaoItemLote_Schema>", "", "");
    const double t = segundos(t0);
    w.Fechar_Arquivo();
    bytes = QFileInfo(pasta + "/Escritor.xml").size();
    return t;
}

// The same rows fetched, every column read.
double busca(db::Connection& c) {
    const auto t0 = Clock::now();
    db::Query q(c, kConsulta);
    std::size_t soma = 0;
    for (q.open(); !q.eof(); q.next())
        for (int i = 0; i < q.fieldCount(); ++i) soma += q.value(i).isNull() ? 0 : 1;
    if (soma == 42) std::printf(" ");
    return segundos(t0);
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200000;
    const int rodadas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    const fs::path pasta = fs::temp_directory_path() / ("orvik-bench-escritor-" + std::to_string(::getpid()));
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    try {
        db::ConnectionParams p;
        p.database = (pasta / "ESCRITOR.FDB").string();
        db::Connection conn(p);
        conn.createDatabase("WIN1252", 8192, false);
        popular(conn, n);
        conn.disconnect();
        conn.connect();
        const QString saida = QString::fromStdString(pasta.string());
        qint64 bytes = 0;
        escritor(conn, saida, n, bytes);  // warm-up: pages in the cache
        busca(conn);
        std::vector<double> mbps, razao;
        for (int r = 0; r < rodadas; ++r) {
            double te = 0, tb = 0;
            if (r % 2 == 0) {
                te = escritor(conn, saida, n, bytes);
                tb = busca(conn);
            } else {
                tb = busca(conn);
                te = escritor(conn, saida, n, bytes);
            }
            const double mb = static_cast<double>(bytes) / 1e6;
            mbps.push_back(mb / std::max(te - tb, 1e-6));
            razao.push_back(te / tb);
            std::printf("round %d: %.1f MB, %d rows; written %.3f s, fetched %.3f s, writer %.0f MB/s\n", r + 1, mb, n,
                        te, tb, mbps.back());
        }
        std::printf("ratio escritor/MBps min %.0f median %.0f target >= 250\n",
                    *std::min_element(mbps.begin(), mbps.end()), mediana(mbps));
        std::printf("written/fetched time: min %.2f median %.2f\n", *std::min_element(razao.begin(), razao.end()),
                    mediana(razao));
        conn.disconnect();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "escritor: %s\n", e.what());
        fs::remove_all(pasta);
        return 1;
    }
    fs::remove_all(pasta);
    return 0;
}
