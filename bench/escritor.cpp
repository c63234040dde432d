// Speed of the XML writer alone: the rows of a procurement-item file, already in memory as
// the data layer hands them over (texts, decimals, integers, dates), written record by
// record by EscritorXml (formats, escaping, 256 KiB blocks), the file closed and synced to
// disk as the run closes it. The figure is the file's megabytes over that whole time, round
// by round; a round whose time cannot be measured stops the benchmark instead of giving a
// figure.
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

// A row held in memory. The writer asks for the columns in the record's order, so the next
// one is looked at first.
class LinhaMemoria : public Linha {
public:
    explicit LinhaMemoria(const std::vector<std::string>& colunas) : colunas_(colunas) {}
    void apontar(const std::vector<db::Value>* valores) {
        valores_ = valores;
        proxima_ = 0;
    }
    const db::Value& valor(std::string_view coluna) const override {
        for (std::size_t k = 0; k < colunas_.size(); ++k) {
            const std::size_t i = (proxima_ + k) % colunas_.size();
            if (colunas_[i] == coluna) {
                proxima_ = i + 1;
                return (*valores_)[i];
            }
        }
        throw std::invalid_argument("no column " + std::string(coluna));
    }

private:
    const std::vector<std::string>& colunas_;
    const std::vector<db::Value>* valores_ = nullptr;
    mutable std::size_t proxima_ = 0;
};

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
        const std::vector<std::string> colunas{"ITEM", "ORGAO", "PROCESSO", "NUMLIC", "DISCR", "QTDE",
                                               "UNID", "VALOR", "CODTIP",   "CODIF",  "NOME",  "DTHOM"};
        const std::vector<std::vector<db::Value>> dados = linhas(n);
        LinhaMemoria linha(colunas);
        const QString saida = QString::fromStdString(pasta.string()) + '/';
        const QString arquivo = saida + "Escritor.xml";

        EscritorXml w;
        w.PathTXT = saida;
        w.setLimiteRegistros(n + 1);
        auto escrever = [&] {
            w.iniciarExecucao();
            w.Criar_Arquivo("Escritor.xml");
            w.GravaLinha("  <LicitacaoItemLote_Schema>", "", "");
            for (const auto& valores : dados) {
                linha.apontar(&valores);
                w.gravarRegistro(registro(), linha);
            }
            w.GravaLinha("  </LicitacaoItemLote_Schema>", "", "");
            w.Fechar_Arquivo();  // flushed, synced to disk and put in place
        };
        escrever();  // not counted: the allocator and the file system warm up

        std::vector<double> mbps;
        for (int r = 0; r < rodadas; ++r) {
            const auto t0 = Clock::now();
            escrever();
            const double segundos = std::chrono::duration<double>(Clock::now() - t0).count();
            const double mb = static_cast<double>(QFileInfo(arquivo).size()) / 1e6;
            if (!(segundos > 0) || !(mb > 0))
                throw std::runtime_error("round " + std::to_string(r + 1) + " could not be measured (" +
                                         std::to_string(segundos) + " s, " + std::to_string(mb) + " MB)");
            mbps.push_back(mb / segundos);
            std::printf("round %d: %.1f MB, %d rows written, closed and synced in %.3f s, %.0f MB/s\n", r + 1, mb, n,
                        segundos, mbps.back());
            std::fflush(stdout);
        }
        bench::imprimirRazao("escritor/MBps", mbps, ">=", 250);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "escritor: %s\n", e.what());
        rc = 1;
    }
    if (!manter) fs::remove_all(pasta);
    return rc;
}
