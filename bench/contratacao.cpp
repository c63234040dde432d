// Speed of the contracting run on a large company database: the files of the run against a
// bare fetch of their queries through the data layer (one query per record type).
// Usage: contratacao [folder]   (default: a temporary folder, removed at the end; a folder
// given keeps its database, which the next run reuses)
//
// At this size two files pass the 99999 records that "IdNumRegistro" can number, which the
// run ends with an error; the benchmark writes the files through the same engine without
// that cap, so that the whole volume is measured.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/query.h"
#include "db/script.h"
#include "export/arquivos.h"
#include "export/escritorxml.h"
#include "export/progresso.h"

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using namespace cidades;

namespace {

double segundos(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

long picoKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void bloco(db::Connection& c, int n, const std::string& corpo) {
    c.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(n) + ") DO BEGIN " +
              corpo + " I = I + 1; END END");
}

void popular(db::Connection& c) {
    c.execute("INSERT INTO CADCLI (CGC, MEXER, EST, EMPRESA) VALUES ('27.165.745/0001-67', '2022', 'ES', 1)");
    bloco(c, 4,
          "INSERT INTO TABEMPRESA (EMPRESA, NOME, COD_TCE, TIPO, NOME_AUTORID, CPF_AUTORID, ENDERECO, FONE, "
          "EMAIL_EMPRESA) VALUES (:I, 'UNIDADE GESTORA ' || :I, '057E020000' || :I, IIF(:I = 4, 7, 2), "
          "'Autoridade ' || :I, '529.982.247-25', 'Av. José Grillo, 301 - Centro', '(28) 3547-1000', "
          "'licitacao@prefeitura.es.gov.br'); "
          "INSERT INTO TABORGAO (PODER, ORGAO) VALUES ('02', LPAD(:I, 2, '0')); "
          "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE) VALUES ('02', LPAD(:I, 2, '0'), '01');");
    bloco(c, 40,
          "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
          "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, FONGRUPO, VINGRUPO) VALUES (:I, MOD(:I, 4) + 1, 'N', '02', "
          "LPAD(MOD(:I, 4) + 1, 2, '0'), '01', '10', '301', '0010', LPAD(2000 + :I, 4, '0'), '3', '3', '90', "
          "'39', IIF(MOD(:I, 5) = 0, '02', '01'), '101');");
    bloco(c, 20000,
          "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, TELEF, EMAIL, CARGO) VALUES (:I, IIF(MOD(:I, 3) = 0, '1', "
          "'2'), LPAD(:I, 14, '0'), 'Fornecedor de Materiais e Serviços Conceição Ltda ' || :I, '(28) 3547-' || "
          "LPAD(MOD(:I, 10000), 4, '0'), 'contato' || :I || '@exemplo.com.br', IIF(MOD(:I, 2) = 0, "
          "'Representante Legal', NULL)); "
          "IF (MOD(:I, 4) = 0) THEN INSERT INTO DESFOR_ADMIN (CODIF, CODIF_ADMIN) VALUES (:I, :I - 1);");
    bloco(c, 1000,
          "INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO_TCE, CODBARRA) VALUES ('P' || :I, 'Produto de consumo da "
          "administração municipal número ' || :I, IIF(MOD(:I, 3) = 0, NULL, MOD(:I, 140) + 1), "
          "IIF(MOD(:I, 2) = 0, NULL, '789' || LPAD(:I, 10, '0')));");
    bloco(c, 100,
          "INSERT INTO COMISSAO (CODCOMISS, TIPO, PORTARIADECRETO, PORTARIA, DATA, DT_INI_PI) VALUES (:I, "
          "IIF(MOD(:I, 2) = 0, 'P', 'S'), IIF(MOD(:I, 3) = 0, 'Decreto', 'Portaria'), LPAD(:I, 3, '0') || '/2022', "
          "DATE '2022-01-03', DATE '2022-01-03'); "
          "INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, CARGO, CARGOTP, CARGO_ENTIDADE) VALUES (:I, '111.444.777-35', "
          "'Presidente ' || :I, 'Presidente', 'Servidor Efetivo', 'Agente Administrativo'); "
          "INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, CARGO, CARGOTP, TELEFONE) VALUES (:I, '529.982.247-25', "
          "'Membro ' || :I, 'Membro', 'Cargo Comissão', '(28) 99999-0000');");
    // 20,000 procurements with notice and opening in March; every other one with two lotes,
    // every tenth a work; five items, a price survey, a president, a session with four bidders.
    bloco(c, 20000,
          "INSERT INTO CADLIC (NUMLIC, EMPRESA, CODTCE, NUMERO, ANO, PROCESSO, PROCESSO_ANO, PROCESSO_DATA, "
          "NATUREZATCE, TIPOOBJETOTCE, TIPOOBJETO_TCE, FORMAPARTICIPACAO, ESPECIETCE, ESPECIETCE_NRO, "
          "AUTORIZACAO_TCE, REGISTROPRECO, OBRA, CHAMADAPUB, MICROEMPRESA, COMP, CODMOD, PRAZOEX, PRAZOEXTP, VALOR, "
          "DATAE, DTREAL, HORREAL, DTENC, DTHOM, DTADJ, LOCAL, DISCR, MOTIVO) VALUES (:I, MOD(:I, 4) + 1, "
          "'2022.057E0200001.' || LPAD(:I, 5, '0'), LPAD(:I, 5, '0') || '/2022', 2022, LPAD(:I, 5, '0'), 2022, "
          "DATE '2022-01-10', LPAD(MOD(:I, 12) + 1, 2, '0'), IIF(MOD(:I, 10) = 0, '04', '02'), '002', '001', "
          "LPAD(MOD(:I, 8) + 1, 2, '0'), MOD(:I, 4) + 1, LPAD(MOD(:I, 3) + 1, 2, '0'), IIF(MOD(:I, 5) = 0, 'S', "
          "'N'), IIF(MOD(:I, 10) = 0, 'S', 'N'), IIF(MOD(:I, 17) = 0, 'S', 'N'), MOD(:I, 2), MOD(:I, 7) + 2, "
          "MOD(:I, 13), 12, 'M', 1000 + :I, DATEADD(MOD(:I, 31) DAY TO DATE '2022-03-01'), "
          "DATEADD(MOD(:I + 7, 31) DAY TO DATE '2022-03-01'), '09:00', DATEADD(MOD(:I + 11, 31) DAY TO DATE "
          "'2022-03-01'), DATEADD(MOD(:I + 9, 31) DAY TO DATE '2022-03-01'), DATEADD(MOD(:I + 10, 31) DAY TO DATE "
          "'2022-03-01'), 'Sala de Licitações', 'Aquisição de materiais de consumo e prestação de serviços para as "
          "secretarias municipais, conforme termo de referência do processo ' || :I, IIF(MOD(:I, 7) = 4, "
          "'Revogada por conveniência administrativa', NULL)); "
          "INSERT INTO CADLICITACAO (NUMLIC, NLICITACAO, PROCLIC) VALUES (:I, :I, :I); "
          "IF (MOD(:I, 2) = 0) THEN BEGIN "
          "INSERT INTO CADLOTELIC (NUMLIC, LOTELIC, DESCR) VALUES (:I, 'LOTE00001', 'Lote 1 do processo ' || :I); "
          "INSERT INTO CADLOTELIC (NUMLIC, LOTELIC, DESCR) VALUES (:I, 'LOTE00002', 'Lote 2 do processo ' || :I); "
          "END "
          "IF (MOD(:I, 10) = 0) THEN INSERT INTO CADOBRA (SEQUENCIAL, PROCLIC, QUANT, LOCALIZACAO, ART_RRT_NUM) "
          "VALUES (:I, :I, 100 + MOD(:I, 900), 'Rua ' || :I || ', s/n - Centro', 'ART-' || :I); "
          "INSERT INTO CADPRO_FICHA_PREVISTA (NUMLIC, FICHA, VALOR) VALUES (:I, MOD(:I, 40) + 1, 1000 + :I); "
          "INSERT INTO CADORC (ID_CADORC, NUMLIC, REGISTROPRECO, DTORC) VALUES (:I, :I, IIF(MOD(:I, 5) = 0, 'S', "
          "'N'), TIMESTAMP '2022-02-20 10:00:00'); "
          "INSERT INTO ICADORC (ID_CADORC, ITEM) VALUES (:I, 1); "
          "INSERT INTO ICADORC_FIC (ID_CADORC, ITEM, FICHA, VALOR) VALUES (:I, 1, MOD(:I, 40) + 1, 500 + :I); "
          "INSERT INTO FCADORC (ID_CADORC, CODIF, NOME) VALUES (:I, MOD(:I, 20000) + 1, 'Cotante A ' || :I); "
          "INSERT INTO PUBLICLIC (NUMLIC, EDITAL, TIPOPUBL, NOMPUBL, DTPUB) VALUES (:I, 'S', 'Diário Oficial', "
          "'DOM/ES', DATE '2022-03-01'); "
          "INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS, NOME, CPF, CARGO) VALUES (:I, MOD(:I, 100) + 1, "
          "'Presidente ' || MOD(:I, 100), '111.444.777-35', 'Presidente'); "
          "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (:I, 1);");
    // Items and proposals: five items of each procurement, two bidders per item (200,000).
    bloco(c, 100000,
          "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, LOTELIC, QUAN1, VAMED1, VATOMED1, VATOMAX, PERC_BDI) VALUES "
          "((:I - 1) / 5 + 1, MOD(:I - 1, 5) + 1, 'P' || (MOD(:I, 1000) + 1), IIF(MOD((:I - 1) / 5 + 1, 2) = 0, "
          "'LOTE0000' || (MOD(:I, 2) + 1), NULL), 10 + MOD(:I, 90), 12.5, (10 + MOD(:I, 90)) * 12.5, "
          "(10 + MOD(:I, 90)) * 13, IIF(MOD(:I, 10) = 0, 25, NULL)); "
          "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEM, ITEMP, LOTELIC, SUBEM, QUAN1, VAUN1, VATO1, "
          "LC123) VALUES ((:I - 1) / 5 + 1, 1, MOD(:I, 20000) + 1, MOD(:I - 1, 5) + 1, MOD(:I - 1, 5) + 1, "
          "IIF(MOD((:I - 1) / 5 + 1, 2) = 0, 'LOTE0000' || (MOD(:I, 2) + 1), NULL), 1, 10, 12, 120, 0); "
          "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEM, ITEMP, LOTELIC, SUBEM, QUAN1, VAUN1, VATO1, "
          "LC123) VALUES ((:I - 1) / 5 + 1, 1, MOD(:I + 7, 20000) + 1, MOD(:I - 1, 5) + 1, MOD(:I - 1, 5) + 1, "
          "IIF(MOD((:I - 1) / 5 + 1, 2) = 0, 'LOTE0000' || (MOD(:I, 2) + 1), NULL), 2, 10, 12, IIF(MOD(:I, 3) = 0, "
          "120, 130), 1);");
    bloco(c, 80000,
          "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, TIPO_EMPRESA, IDENTIFIC, STATUS, USA_PREFERENCIA) VALUES "
          "((:I - 1) / 4 + 1, 1, MOD(:I * 3, 20000) + 1, IIF(MOD(:I, 3) = 0, 'ME', 'EPP'), 'Participante', "
          "IIF(MOD(:I, 20) = 0, 'N', 'A'), IIF(MOD(:I, 2) = 0, 'S', 'N'));");
    bloco(c, 20000,
          "IF (MOD(:I, 2) = 0) THEN BEGIN "
          "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, LOTELIC, ADJUDICADO) VALUES (:I, 1, 1, 'LOTE00001', "
          "'S'); INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, LOTELIC, ADJUDICADO) VALUES (:I, 1, 2, "
          "'LOTE00002', 'N'); END");
    // 50,000 contracts, some signed, terminated, suspended or ending in March.
    bloco(c, 50000,
          "INSERT INTO CONTRATOS (CODIGO, ANO, NUMLIC, EMPRESA, CODIF, DTASSI, VIGENI, VIGENF, JUSTIFICATIVA) "
          "VALUES (LPAD(:I, 6, '0') || '/22', 2022, MOD(:I, 20000) + 1, MOD(:I, 4) + 1, MOD(:I, 20000) + 1, "
          "DATEADD(MOD(:I, 120) DAY TO DATE '2022-01-01'), DATEADD(MOD(:I, 120) DAY TO DATE '2022-01-01'), "
          "DATEADD(MOD(:I, 400) DAY TO DATE '2022-03-01'), IIF(MOD(:I, 9) = 0, 'Justificativa ' || :I, NULL)); "
          "IF (MOD(:I, 10) = 0) THEN INSERT INTO CONTRATOSADITAMENTO (CODIGO, CONTRATO, TERMO, TIPOHIST, DATAINSC, "
          "DTLAN, DATAENCERRAMENTO, DESCRICAO) VALUES (:I, LPAD(:I, 6, '0') || '/22', LPAD(MOD(:I, 99), 3, '0') || "
          "'/22', IIF(MOD(:I, 20) = 0, 'Rescisão', 'Aditivo'), DATEADD(MOD(:I, 31) DAY TO DATE '2022-03-01'), "
          "DATEADD(MOD(:I, 31) DAY TO DATE '2022-03-01'), DATEADD(MOD(:I, 90) DAY TO DATE '2022-03-01'), "
          "'Termo ' || :I); "
          "IF (MOD(:I, 25) = 0) THEN INSERT INTO CONTRATOS_SUSPENSAO (CONTRATO, DTINI, DTFIM, MOTIVO) VALUES "
          "(LPAD(:I, 6, '0') || '/22', DATEADD(MOD(:I, 31) DAY TO DATE '2022-03-01'), DATEADD(MOD(:I, 60) DAY TO "
          "DATE '2022-03-10'), 'Suspensão ' || :I); "
          "IF (MOD(:I, 50) = 0) THEN INSERT INTO CONTRATOS_RESPONSAVEL (NUMERO, CODIF, TIPO) VALUES "
          "(LPAD(:I, 6, '0') || '/22', MOD(:I, 20000) + 1, 'G');");
    // Their items and publications; amended items (some with a previous price of zero),
    // apostilles, inspectors designated in March; a commitment for every fifth contract,
    // liquidated by invoice and paid in March.
    bloco(c, 50000,
          "INSERT INTO CONTRATOSITEMLICIT (CONTRATO, ITEM, LOTELIC, CADPRO, QTD, VLUNIT, VLTOTAL, PERC_BDI, TABELA_OBRA) "
          "VALUES (LPAD(:I, 6, '0') || '/22', 1, IIF(MOD(:I, 2) = 0, 'LOTE00001', 'LOTE00002'), 'P' || (MOD(:I, "
          "1000) + 1), 10, 100 + MOD(:I, 50), 10 * (100 + MOD(:I, 50)), IIF(MOD(:I, 10) = 0, 20, NULL), NULL); "
          "INSERT INTO CONTRATOS_PUBLICACOES (CONTRATO, TIPO, VEICPUB, DTPUB) VALUES (LPAD(:I, 6, '0') || '/22', "
          "'A', MOD(:I, 9) + 1, DATEADD(MOD(:I, 120) DAY TO DATE '2022-01-02')); "
          "IF (MOD(:I, 10) = 0) THEN INSERT INTO CONTRATOS_ITENSADIT (CODADIT, QTD_ADITADA, VL_UNITARIO, "
          "VL_UNITARIO_ANT) VALUES (:I, 12, 110, IIF(MOD(:I, 30) = 0, 0, 100)); "
          "IF (MOD(:I, 20) = 5) THEN BEGIN INSERT INTO CONTRATOSAPOSTILAMENTO (CONTRATO, TERMO, DTLAN, "
          "DATAENCERRAMENTO) VALUES (LPAD(:I, 6, '0') || '/22', LPAD(MOD(:I, 99), 3, '0') || '/22', DATEADD(MOD(:I, "
          "31) DAY TO DATE '2022-03-01'), DATE '2022-12-31'); INSERT INTO CONTRATOS_PUBLICACOES (CONTRATO, TIPO, "
          "VEICPUB, DTPUB) VALUES (LPAD(:I, 6, '0') || '/22', 'P', 1, DATE '2022-03-31'); END "
          "IF (MOD(:I, 50) = 25) THEN INSERT INTO CONTRATOS_RESPONSAVEL (NUMERO, CODIF, TIPO, PORT, DATA_PORT, "
          "DATAINI) VALUES (LPAD(:I, 6, '0') || '/22', MOD(:I, 20000) + 1, 'F', 'P' || :I, DATE '2022-03-01', "
          "DATEADD(MOD(:I, 31) DAY TO DATE '2022-03-01')); "
          "IF (MOD(:I, 5) = 0) THEN BEGIN INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM, CODIF, CONTRATO) VALUES "
          "(:I, :I, DATEADD(MOD(:I, 31) DAY TO DATE '2022-03-01'), 5000, MOD(:I, 20000) + 1, LPAD(:I, 6, '0') || "
          "'/22'); INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VALOR, VADEM, DOC) VALUES (:I, 1, DATE '2022-03-20', "
          "2500, 5000, 'NOTA FISCAL'); INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, DTLAN, VALOR, NFE_CHAVE_ACESSO, "
          "UF_ORIGEM) VALUES (:I, 1, :I, DATE '2022-03-20', 2500, IIF(MOD(:I, 2) = 0, LPAD(:I, 44, '3'), NULL), "
          "'ES'); INSERT INTO RATEIO_PAGAMENTO (PKEMP, NUMSUB, DTLAN, VALOR, TIPODOCFINAN, DESCR_TIPODOCFINAN) VALUES "
          "(:I, 1, DATE '2022-03-25', 2500, MOD(:I, 3) + 1, 'Documento ' || :I); END");
    c.execute("INSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR) VALUES (1, 'Outros')");
    c.execute("INSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR) VALUES (2, 'Ordem bancária')");
    c.execute("INSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR) VALUES (3, 'Cheque')");
    // The works of every tenth procurement: its contracts run it, with two measurements in March.
    c.execute("UPDATE CONTRATOS SET NUMOBRA = NUMLIC WHERE MOD(NUMLIC, 10) = 0");
    bloco(c, 2000,
          "INSERT INTO CADOBRAMEDICAO (NUMOBRA, MEDICAO, SEQMEDOBRA, DTMED, DTINI, DTFIM, TIPOMED, PERCMED, VALOR, "
          "NOTA) VALUES (10 * :I, :I, 1, DATEADD(MOD(:I, 31) DAY TO DATE '2022-03-01'), DATE '2022-02-01', "
          "DATE '2022-02-28', 'M', 10, 1000, IIF(MOD(:I, 2) = 0, :I, NULL)); "
          "INSERT INTO CADOBRAMEDICAO (NUMOBRA, MEDICAO, SEQMEDOBRA, DTMED, DTINI, DTFIM, TIPOMED, PERCMED, VALOR) "
          "VALUES (10 * :I, NULL, 2, DATE '2022-03-31', DATE '2022-03-01', DATE '2022-03-30', 'C', 0, 0);");
}

// The queries of the files fetched through the data layer, every column read.
double piso(db::Connection& c, const ContextoExecucao& ctx, long& linhas) {
    const auto t0 = Clock::now();
    std::size_t soma = 0;
    linhas = 0;
    for (const DescritorArquivo* d : arquivosContratacao()) {
        for (const Secao& s : d->secoes) {
            if (!s.executada(ctx)) continue;
            db::Query q(c, s.consulta.toStdString());
            q.setParam("INI", db::Value(ctx.inicio));
            q.setParam("FIM", db::Value(ctx.fim));
            for (q.open(); !q.eof(); q.next()) {
                for (int i = 0; i < q.fieldCount(); ++i) soma += q.value(i).isNull() ? 0 : 1;
                ++linhas;
            }
        }
    }
    if (soma == 42) std::printf(" ");
    return segundos(t0);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const fs::path pasta = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "orvik-bench-contratacao";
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
        std::printf("database: 20000 procurements in March, 200000 proposals, 50000 contracts with items, 10000 "
                    "commitments paid in March in %.1f s\n",
                    segundos(t0));

        ContextoExecucao ctx;
        ctx.tipo = TipoExecucao::Contratacao;
        ctx.exercicio = 2022;
        ctx.mes = 3;
        ctx.inicio = QDate(2022, 3, 1);
        ctx.fim = QDate(2022, 3, 31);
        ctx.tipoEntidade = QStringLiteral("2");
        ctx.conexao = &conn;
        ProgressoNulo nulo;
        EscritorXml w(&conn, &nulo);
        w.PathTXT = saida;
        w.tipo = TipoExecucao::Contratacao;
        w.setLimiteRegistros(INT_MAX);

        long linhas = 0;
        double melhorPiso = 1e9, melhorArquivos = 1e9;
        for (int rodada = 0; rodada < 2; ++rodada) {
            melhorPiso = std::min(melhorPiso, piso(conn, ctx, linhas));
            t0 = Clock::now();
            for (const DescritorArquivo* d : arquivosContratacao()) {
                const auto t1 = Clock::now();
                w.gravarArquivo(*d, ctx);
                if (rodada == 1)
                    std::printf("  %-26s %8.3f s, %8d records, %6.1f MB\n", d->arquivo.toUtf8().constData(),
                                segundos(t1), w.Seq - 1, QFileInfo(saida + d->arquivo).size() / 1e6);
            }
            melhorArquivos = std::min(melhorArquivos, segundos(t0));
        }

        const double razao = melhorArquivos / melhorPiso;
        std::printf("all files:                %.3f s (%ld query rows)\n", melhorArquivos, linhas);
        std::printf("fetch floor (db::Query):  %.3f s\n", melhorPiso);
        std::printf("ratio files/floor: %.3f   (target <= 1.3)  %s\n", razao, razao <= 1.3 ? "ok" : "MISSED");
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
