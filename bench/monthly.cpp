// Speed of the monthly run on a large company database: the four files against a bare
// fetch of their queries, and the packing against Info-ZIP's zip -9.
// Usage: monthly [folder]   (default: a temporary folder, removed at the end; a folder given
// keeps its database, which the next run reuses)
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/query.h"
#include "db/script.h"
#include "export/arquivos.h"
#include "export/dmarqs2022.h"
#include "export/progresso.h"
#include "export/zip.h"

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

double segundos(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

long picoKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void popular(db::Connection& c) {
    c.execute("INSERT INTO CADCLI (CGC, MEXER, EST, CID, CEP) VALUES ('27.165.745/0001-67', '2022', 'ES', "
              "'Conceição do Castelo', '29370-000')");
    c.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 4) DO BEGIN "
              "INSERT INTO TABEMPRESA (EMPRESA, NOME, COD_TCE, TIPO) VALUES (:I, 'UNIDADE GESTORA ' || :I, "
              "'057E020000' || :I, 2); "
              "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO) VALUES (:I, :I, 'N', '02', LPAD(:I, 2, '0')); "
              "I = I + 1; END END");
    // Suppliers: every kind of identification and of address gap.
    c.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100000) DO BEGIN "
              "INSERT INTO DESFOR (CODIF, CODTIP, AUDESP_NUMERO, NOME, ENDER, NUMERO, COMPL, CEP, BAIRRO, CEPCI, "
              "UF, TELEF) VALUES (:I, CASE MOD(:I, 10) WHEN 0 THEN '04' WHEN 1 THEN '01' WHEN 2 THEN '03' "
              "ELSE '02' END, IIF(MOD(:I, 7) = 0, NULL, LPAD(:I, 14, '0')), "
              "'Fornecedor de Materiais e Serviços Conceição Ltda ' || :I, "
              "IIF(MOD(:I, 5) = 0, NULL, 'Rua Coronel José Vieira de Almeida'), "
              "IIF(MOD(:I, 3) = 0, NULL, MOD(:I, 999)), IIF(MOD(:I, 2) = 0, 'Sala ' || MOD(:I, 20), NULL), "
              "IIF(MOD(:I, 4) = 0, '', '29370-' || LPAD(MOD(:I, 1000), 3, '0')), "
              "IIF(MOD(:I, 6) = 0, '', 'Centro'), IIF(MOD(:I, 8) = 0, NULL, 'Venda Nova do Imigrante'), 'ES', "
              "'(28) 3547-' || LPAD(MOD(:I, 10000), 4, '0')); I = I + 1; END END");
    c.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 400000) DO BEGIN "
              "INSERT INTO DESPES (PKEMP, DATAE, CODIF, VADEM) VALUES (:I, DATEADD(MOD(:I, 31) DAY TO DATE "
              "'2022-03-01'), MOD(:I * 7, 100000) + 1, 100 + MOD(:I, 5000)); I = I + 1; END END");
    c.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20000) DO BEGIN "
              "INSERT INTO CADLIC (NUMLIC, EMPRESA, ANO, PROCESSO, PROCESSO_ANO, CODMOD, CHAMADAPUB, CARONA, DISCR, "
              "DISCR7, OBRA, DATAE, DTENV, DTREAL, DTHOM) VALUES (:I, MOD(:I, 4) + 1, 2022, LPAD(:I, 5, '0') || "
              "'/2022', 2022, MOD(:I, 13), IIF(MOD(:I, 50) = 0, 'S', 'N'), IIF(MOD(:I, 40) = 0, 'S', 'N'), "
              "'Aquisição de materiais de consumo e prestação de serviços para as secretarias municipais, "
              "conforme termo de referência do processo ' || :I, IIF(MOD(:I, 3) = 0, 'MENOR PRECO GLOBAL', "
              "'MENOR PRECO POR ITEM'), IIF(MOD(:I, 9) = 0, 'S', 'N'), DATE '2022-02-01', DATE '2022-02-15', "
              "DATE '2022-02-16', DATEADD(MOD(:I, 31) DAY TO DATE '2022-03-01')); I = I + 1; END END");
    c.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 200000) DO BEGIN "
              "INSERT INTO CADPRO_FINAL (NUMLIC, ITEMP, CODIF, VATOF, VAUNF, SUBEM) VALUES (:I / 10 + 1, "
              "MOD(:I, 10) + 1, MOD(:I * 13, 100000) + 1, (MOD(:I, 97) + 1) * 12.5, 12.5 + MOD(:I, 7), 1); "
              "I = I + 1; END END");
}

// Time of each file, from its row in the list to its completion.
struct ProgressoTempo : cidades::ProgressoNulo {
    Clock::time_point inicio;
    std::vector<double> tempos;
    int adicionarArquivo(const QString& nome, cidades::EstadoArquivo estado) override {
        inicio = Clock::now();
        return ProgressoNulo::adicionarArquivo(nome, estado);
    }
    void concluirArquivo(int, const QString&, const QString&, const QString&, const QString&,
                         cidades::EstadoArquivo) override {
        tempos.push_back(segundos(inicio));
    }
};

// The four queries fetched through the data layer, every column read: the floor of the run.
double piso(db::Connection& c, long& linhas, std::vector<double>& tempos) {
    const auto t0 = Clock::now();
    std::size_t soma = 0;
    linhas = 0;
    tempos.clear();
    for (const cidades::DescritorArquivo* arquivo : cidades::arquivosMensais()) {
        const auto t1 = Clock::now();
        db::Query q(c, arquivo->secoes.at(0).consulta.toStdString());
        q.setParam("INI", QDate(2022, 3, 1));
        q.setParam("FIM", QDate(2022, 3, 31));
        for (q.open(); !q.eof(); q.next()) {
            for (int i = 0; i < q.fieldCount(); ++i) soma += q.value(i).isNull() ? 0 : 1;
            ++linhas;
        }
        tempos.push_back(segundos(t1));
    }
    if (soma == 42) std::printf(" ");
    return segundos(t0);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const fs::path pasta = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "orvik-bench-monthly";
    const bool manter = argc > 1;
    const std::string banco = (pasta / "VORK2022.FDB").string();
    const bool reusar = manter && fs::exists(banco);
    if (!reusar) fs::remove_all(pasta);
    fs::remove_all(pasta / "saida");
    fs::create_directories(pasta / "saida");
    const QString saida = QString::fromStdString((pasta / "saida").string()) + "/";

    try {
        auto t0 = Clock::now();
        db::ConnectionParams p;
        p.database = banco;
        db::Connection conn(p);
        if (reusar) {
            conn.connect();
        } else {
            conn.createDatabase("WIN1252", 8192, false);
            for (const auto& f : db::scriptsOf(ORVIK_SOURCE_DIR "/db", "company")) db::runScriptFile(conn, f);
            popular(conn);
            conn.disconnect();
            conn.connect();
        }
        std::printf("database: 100000 suppliers, 400000 commitments, 20000 procurements, 200000 prices in %.1f s\n",
                    segundos(t0));

        ProgressoTempo nulo;
        cidades::TDmArqs_2022 g({&conn, &nulo, nullptr});

        long linhas = 0;
        double melhorPiso = 1e9, melhorArquivos = 1e9;
        for (int rodada = 0; rodada < 2; ++rodada) {
            std::vector<double> tp;
            melhorPiso = std::min(melhorPiso, piso(conn, linhas, tp));
            nulo.tempos.clear();
            t0 = Clock::now();
            g.Gera_arquivos("MENSAIS", "1", saida, QStringLiteral("03 - MARÇO"), false);
            melhorArquivos = std::min(melhorArquivos, segundos(t0));
            for (std::size_t i = 0; i < tp.size() && i < nulo.tempos.size(); ++i)
                std::printf("  file %zu: %.3f s, its query %.3f s\n", i + 1, nulo.tempos[i], tp[i]);
        }

        const QStringList nomes{"CredorFornecedorIdentificacaoEspecial.xml", "InscricaoGenerica.xml",
                                "Licitacao.xml", "LicitacaoItemLote.xml"};
        QStringList arquivos;
        qint64 bytes = 0;
        std::string lista;
        for (const QString& n : nomes) {
            arquivos << saida + n;
            bytes += QFileInfo(saida + n).size();
            lista += " '" + (saida + n).toStdString() + "'";
        }

        const double razao = melhorArquivos / melhorPiso;
        std::printf("four files, no packing:   %.3f s (%ld query rows, %.1f MB written, %.1f MB/s)\n", melhorArquivos,
                    linhas, bytes / 1e6, bytes / 1e6 / melhorArquivos);
        std::printf("fetch floor (db::Query):  %.3f s\n", melhorPiso);
        std::printf("ratio files/floor: %.3f   (target <= 1.3)  %s\n", razao, razao <= 1.3 ? "ok" : "MISSED");

        t0 = Clock::now();
        cidades::ZIP(arquivos, saida + "orvik.zip", false);
        const double zipOrvik = segundos(t0);
        const std::string alvo = (pasta / "saida" / "infozip.zip").string();
        t0 = Clock::now();
        const int rc = std::system(("/usr/bin/zip -9 -q -j '" + alvo + "'" + lista).c_str());
        const double zipInfo = segundos(t0);
        if (rc != 0) std::printf("zip -9 failed (%d)\n", rc);
        const double razaoZip = zipOrvik / zipInfo;
        std::printf("packing: %.3f s (%.1f MB) against zip -9 %.3f s (%.1f MB); ratio %.3f   (target <= 1.1)  %s\n",
                    zipOrvik, QFileInfo(saida + "orvik.zip").size() / 1e6, zipInfo,
                    QFileInfo(QString::fromStdString(alvo)).size() / 1e6, razaoZip, razaoZip <= 1.1 ? "ok" : "MISSED");

        const double picoMb = picoKb() / 1024.0;
        std::printf("peak memory: %.1f MB   (target < 300 MB)  %s\n", picoMb, picoMb < 300 ? "ok" : "MISSED");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        if (!manter) fs::remove_all(pasta);
        return 1;
    }
    if (!manter) fs::remove_all(pasta);
    return 0;
}
