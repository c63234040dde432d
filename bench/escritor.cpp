// Speed of the XML writer on the path the runs take: the rows of a procurement-item file
// (texts, decimals, integers, dates) read from a statement on an embedded company-like
// database, handed in batches to the writing thread, formatted and written by EscritorXml
// (gravarArquivo: gravarRegistros, 256 KiB blocks), the file closed, synced to disk and put
// in place. The figure is the file's megabytes over that whole time, round by round; the
// bare fetch of the same statement through the data layer is timed beside it, since the
// writer works while the rows come. A round whose time cannot be measured stops the
// benchmark instead of giving a figure.
// Usage: escritor [rows] [rounds] [folder]   (defaults: 200000 rows, 7 rounds, a temporary
// folder)
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "export/descritor.h"
#include "db/connection.h"
#include "db/query.h"
#include "export/escritorxml.h"
#include "rodadas.h"
#include "sorteio.h"
#include "textos.h"

using namespace cidades;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

const Registro& registro() {
    static const Registro r{
        "LicitacaoItemLote",
        {campoSeq(), campo("NumSequencialItemLote", "N", 4, "ITEM"), campo("CodigoOrgao", "T", 6, "ORGAO"),
         campo("NumProcesso", "T", 16, "PROCESSO"), campo("NumeroLicitacao", "T", 16, "NUMLIC"),
         campo("Descricao", "T", 1000, "DISCR"), campo("QuantidadeCotadaItemLote", "V", 17, "QTDE"),
         campo("UnidadeMedidaItemLote", "T", 15, "UNID"), campo("ValorUnitarioCotadoItemLote", "V", 17, "VALOR"),
         campo("TipoIdentificacao", "N", 2, "CODTIP"), campo("CodigoCredorFornecedor", "T", 14, "CODIF"),
         campo("NomeCredorFornecedor", "T", 70, "NOME"), campo("DataHomologacao", "D", 10, "DTHOM")}};
    return r;
}

// Procurement items with their winners: drawn texts of the kind the files carry (item
// descriptions with their technical sheets, company names, process numbers of several
// lengths), amounts and quantities spread over their orders of magnitude.
std::vector<std::vector<db::Value>> linhas(int n) {
    bench::Sorteio s(20220331);
    std::vector<std::string> empresas, produtos;
    for (int i = 0; i < 5000; ++i) empresas.push_back(bench::nomeEmpresa(s, bench::sortearRamo(s)));
    for (int i = 0; i < 20000; ++i) produtos.push_back(bench::produto(s, bench::sortearRamo(s)).descricao);
    std::vector<std::vector<db::Value>> r;
    r.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const long processo = s.chance(0.5) ? s.entre(100, 9999) : s.entre(10000, 999999);
        const std::int64_t quantidade = std::llround(s.escala(1, 50000)) * 10000;
        const std::int64_t preco = s.centavos(0.05, 90000) * 100;
        const std::string documento = bench::soDigitos(bench::cnpj(s));
        r.push_back({static_cast<std::int64_t>(i % 999 + 1), std::string("0201") + (i % 2 ? "00" : "01"),
                     std::to_string(processo) + "/2022", std::to_string(s.entre(1, 400)) + "/2022", s.um(produtos),
                     db::Decimal(quantidade, 4), std::string(s.chance(0.6) ? "UNIDADE" : "CAIXA"),
                     db::Decimal(preco, 4), static_cast<std::int64_t>(2), documento, s.um(empresas),
                     QDate(2022, 3, static_cast<int>(s.entre(1, 31)))});
    }
    return r;
}

const char* const kColunas =
    "ITEM INTEGER, ORGAO VARCHAR(6), PROCESSO VARCHAR(16), NUMLIC VARCHAR(16), DISCR VARCHAR(1000), "
    "QTDE NUMERIC(18,4), UNID VARCHAR(15), VALOR NUMERIC(18,4), CODTIP SMALLINT, CODIF VARCHAR(14), "
    "NOME VARCHAR(250), DTHOM DATE";
const char* const kConsulta =
    "SELECT ITEM, ORGAO, PROCESSO, NUMLIC, DISCR, QTDE, UNID, VALOR, CODTIP, CODIF, NOME, DTHOM FROM ITENS ORDER BY ID";

// The rows in a database of their own, made once per size and kept in the folder.
void abrirBase(db::Connection& c, const fs::path& pasta, int n) {
    const fs::path banco = pasta / ("escritor-" + std::to_string(n) + "-v1.fdb");
    c.params().database = banco.string();
    if (fs::exists(banco)) {
        c.connect();
        return;
    }
    const fs::path parcial = pasta / "escritor-parcial.fdb";
    fs::remove(parcial);
    c.params().database = parcial.string();
    c.createDatabase("WIN1252", 8192, false);
    c.execute(std::string("CREATE TABLE ITENS (ID INTEGER NOT NULL PRIMARY KEY, ") + kColunas + ")");
    c.startTransaction();
    db::Query q(c);
    q.setSql("INSERT INTO ITENS (ID, ITEM, ORGAO, PROCESSO, NUMLIC, DISCR, QTDE, UNID, VALOR, CODTIP, CODIF, NOME, "
             "DTHOM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const std::vector<std::vector<db::Value>> dados = linhas(n);
    for (std::size_t i = 0; i < dados.size(); ++i) {
        db::Params& p = q.params();
        p.resize(13);
        p.at(0) = db::Value(static_cast<std::int64_t>(i + 1));
        for (std::size_t k = 0; k < dados[i].size(); ++k) p.at(k + 1) = dados[i][k];
        q.execute();
        if ((i + 1) % 50000 == 0) {
            c.commit();
            c.startTransaction();
        }
    }
    c.commit();
    c.disconnect();
    fs::rename(parcial, banco);
    c.params().database = banco.string();
    c.connect();
}

// The statement through the data layer alone, every column read.
long buscar(db::Connection& c) {
    long n = 0;
    std::size_t soma = 0;
    db::Query q(c, kConsulta);
    for (q.open(); !q.eof(); q.next()) {
        for (int i = 0; i < q.fieldCount(); ++i) soma += q.value(i).isNull() ? 0 : 1;
        ++n;
    }
    if (soma == 42) std::printf(" ");
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200000;
    const int rodadas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    const bool manter = argc > 3;
    const fs::path pasta =
        manter ? fs::path(argv[3]) : fs::temp_directory_path() / ("orvik-bench-escritor-" + std::to_string(::getpid()));
    fs::create_directories(pasta);
    int rc = 0;
    try {
        db::Connection c;
        abrirBase(c, pasta, n);
        const QString saida = QString::fromStdString(pasta.string()) + '/';
        const QString arquivo = saida + "Escritor.xml";
        const DescritorArquivo descritor{"Escritor.xml", "LicitacaoItemLote_Schema", {secao(registro(), kConsulta)}};
        ContextoExecucao ctx;
        ctx.tipo = TipoExecucao::Contratacao;
        ctx.conexao = &c;

        EscritorXml w(&c);
        w.PathTXT = saida;
        w.tipo = TipoExecucao::Contratacao;
        w.setLimiteRegistros(n + 1);
        auto escrever = [&] {
            w.iniciarExecucao();
            w.gravarArquivo(descritor, ctx);  // flushed, synced to disk and put in place
            w.encerrarExecucao();
        };
        escrever();  // not counted: the caches, the allocator and the file system warm up
        if (buscar(c) != n) throw std::runtime_error("the statement does not give the rows made");

        std::vector<double> mbps, sobreBusca;
        for (int r = 0; r < rodadas; ++r) {
            // The fetch alone and the writing, in turns.
            double segundos = 0, busca = 0;
            for (int lado = 0; lado < 2; ++lado) {
                const auto t0 = Clock::now();
                if ((lado + r) % 2 == 0) {
                    escrever();
                    segundos = std::chrono::duration<double>(Clock::now() - t0).count();
                } else {
                    buscar(c);
                    busca = std::chrono::duration<double>(Clock::now() - t0).count();
                }
            }
            const double mb = static_cast<double>(QFileInfo(arquivo).size()) / 1e6;
            if (!(segundos > 0) || !(busca > 0) || !(mb > 0))
                throw std::runtime_error("round " + std::to_string(r + 1) + " could not be measured (" +
                                         std::to_string(segundos) + " s, " + std::to_string(mb) + " MB)");
            mbps.push_back(mb / segundos);
            sobreBusca.push_back(segundos / busca);
            std::printf("round %d: %.1f MB, %d rows fetched, written, closed and synced in %.3f s, %.0f MB/s; "
                        "the fetch alone %.3f s\n",
                        r + 1, mb, n, segundos, mbps.back(), busca);
            std::fflush(stdout);
        }
        bench::imprimirRazao("escritor/MBps", mbps, ">=", 250);
        std::printf("writing over the fetch alone: min %.3f median %.3f\n",
                    *std::min_element(sobreBusca.begin(), sobreBusca.end()), bench::mediana(sobreBusca));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "escritor: %s\n", e.what());
        rc = 1;
    }
    if (!manter) fs::remove_all(pasta);
    return rc;
}
