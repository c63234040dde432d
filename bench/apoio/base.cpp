#include "base.h"

#include <QCryptographicHash>
#include <QFile>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "db/query.h"
#include "db/script.h"

namespace bench {

namespace {

// Bumped whenever popularEmpresa changes what it writes.
constexpr int kVersaoDados = 2;

// Runs `corpo` for I = 1 .. n inside the engine; the body sees the factor as :F and has a
// date variable :D of its own.
void bloco(db::Connection& c, long n, int fator, const std::string& corpo) {
    c.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE F INTEGER = " + std::to_string(fator) +
              "; DECLARE D DATE; BEGIN WHILE (I <= " + std::to_string(n) + ") DO BEGIN " + corpo + " I = I + 1; END END");
}

// The first bytes of the scripts' digest: part of the database's file name.
std::string impressaoScripts() {
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(QByteArray::number(kVersaoDados));
    for (const std::string& f : db::scriptsOf(ORVIK_SOURCE_DIR "/db", "company")) {
        QFile arq(QString::fromStdString(f));
        if (!arq.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + f);
        h.addData(arq.readAll());
    }
    return h.result().toHex().left(10).toStdString();
}

// Indexes made on empty tables keep the selectivity of an empty table: a database in use has
// them measured (every restore does it), and the optimizer chooses its plans by them.
void atualizarEstatisticas(db::Connection& c) {
    std::vector<std::string> indices;
    {
        db::Query q(c, "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
        for (q.open(); !q.eof(); q.next()) indices.push_back(q.value(0).text());
    }
    for (const std::string& i : indices) c.execute("SET STATISTICS INDEX \"" + i + "\"");
}

}  // namespace

std::string descreverBase(int f) {
    return std::to_string(100000 * f) + " suppliers, " + std::to_string(400000 * f) +
           " commitments over 2022, " + std::to_string(1500 * f) + " allocations in 4 units, " +
           std::to_string(20000 * f) + " procurements (" + std::to_string(4000 * f) + " in March), " +
           std::to_string(5000 * f) + " lots, " + std::to_string(200000 * f) + " final prices, " +
           std::to_string(100000 * f) + " items, " + std::to_string(50000 * f) + " contracts, " +
           std::to_string(100000 * f) + " receipts, " + std::to_string(2000 * f) + " agreements";
}

int lerFator(const char* texto) {
    char* fim = nullptr;
    const long f = std::strtol(texto, &fim, 10);
    if (!fim || *fim || f < 1 || f > 64) throw std::invalid_argument(std::string("size factor 1 to 64: ") + texto);
    return static_cast<int>(f);
}

double abrirBase(db::Connection& c, const std::filesystem::path& pasta, int fator) {
    namespace fs = std::filesystem;
    fs::create_directories(pasta);
    const fs::path banco = pasta / ("empresa-F" + std::to_string(fator) + "-" + impressaoScripts() + ".fdb");
    c.params().database = banco.string();
    if (fs::exists(banco)) {
        c.connect();
        return 0;
    }
    const auto t0 = std::chrono::steady_clock::now();
    const fs::path parcial = pasta / ("parcial-F" + std::to_string(fator) + ".fdb");
    fs::remove(parcial);
    c.params().database = parcial.string();
    c.createDatabase("WIN1252", 8192, false);
    for (const auto& f : db::scriptsOf(ORVIK_SOURCE_DIR "/db", "company")) db::runScriptFile(c, f);
    popularEmpresa(c, fator);
    atualizarEstatisticas(c);
    c.disconnect();
    // Only a complete database takes the name that is reused.
    fs::rename(parcial, banco);
    c.params().database = banco.string();
    c.connect();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void popularEmpresa(db::Connection& c, int f) {
    const long F = f;
    // The suppliers that move in the year: commitments, receipts, contracts and agreements
    // draw from these, so that each month names a realistic share of them.
    const std::string P = std::to_string(20000 * F);
    const std::string fichas = std::to_string(1500 * F);
    const std::string procs = std::to_string(20000 * F);

    c.execute("INSERT INTO CADCLI (CGC, MEXER, EST, CID, CEP, EMPRESA) VALUES ('27.165.745/0001-67', '2022', 'ES', "
              "'Conceição do Castelo', '29370-000', 1)");
    bloco(c, 4, f,
          "INSERT INTO TABEMPRESA (EMPRESA, NOME, COD_TCE, TIPO, NOME_AUTORID, CPF_AUTORID, ENDERECO, FONE, "
          "EMAIL_EMPRESA) VALUES (:I, 'UNIDADE GESTORA ' || :I, '057E020000' || :I, IIF(:I = 4, 7, 2), "
          "'Autoridade ' || :I, '529.982.247-25', 'Av. José Grillo, 301 - Centro', '(28) 3547-1000', "
          "'licitacao@prefeitura.es.gov.br'); "
          "INSERT INTO TABORGAO (PODER, ORGAO) VALUES ('02', LPAD(:I, 2, '0')); "
          "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE) VALUES ('02', LPAD(:I, 2, '0'), '01');");
    // Budget allocations of the four units, one in ten extra-budget.
    bloco(c, 1500 * F, f,
          "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FICHA_EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, "
          "PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, FONGRUPO, VINGRUPO) VALUES (:I, MOD(:I, 4) + 1, "
          "IIF(MOD(:I, 10) = 0, 'S', 'N'), IIF(MOD(:I, 10) = 0, :I / 10, NULL), '02', LPAD(MOD(:I, 4) + 1, 2, '0'), "
          "'01', LPAD(MOD(:I, 28) + 1, 2, '0'), LPAD(MOD(:I, 900) + 100, 3, '0'), LPAD(MOD(:I, 60) + 1, 4, '0'), "
          "LPAD(1000 + MOD(:I, 3000), 4, '0'), IIF(MOD(:I, 5) = 0, '4', '3'), IIF(MOD(:I, 5) = 0, '4', '3'), '90', "
          "LPAD(MOD(:I, 50) + 1, 2, '0'), IIF(MOD(:I, 5) = 0, '02', '01'), '101');");
    bloco(c, 150 * F, f,
          "INSERT INTO EXTRA (EXTRA, EMPRESA, CODIF) VALUES (:I, MOD(:I, 4) + 1, MOD(:I * 19, " + P + ") + 1);");
    // Suppliers: every kind of identification and of address gap; one in four has a partner.
    bloco(c, 100000 * F, f,
          "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, AUDESP_NUMERO, NOME, ENDER, NUMERO, COMPL, CEP, BAIRRO, CEPCI, UF, "
          "TELEF, EMAIL, CARGO) VALUES (:I, CASE MOD(:I, 10) WHEN 0 THEN '04' WHEN 1 THEN '01' WHEN 2 THEN '03' "
          "WHEN 3 THEN '1' WHEN 4 THEN '2' ELSE '02' END, LPAD(:I, 14, '0'), IIF(MOD(:I, 7) = 0, NULL, "
          "LPAD(:I, 14, '0')), 'Fornecedor de Materiais e Serviços Conceição Ltda ' || :I, "
          "IIF(MOD(:I, 5) = 0, NULL, 'Rua Coronel José Vieira de Almeida'), "
          "IIF(MOD(:I, 3) = 0, NULL, MOD(:I, 999)), IIF(MOD(:I, 2) = 0, 'Sala ' || MOD(:I, 20), NULL), "
          "IIF(MOD(:I, 4) = 0, '', '29370-' || LPAD(MOD(:I, 1000), 3, '0')), "
          "IIF(MOD(:I, 6) = 0, '', 'Centro'), IIF(MOD(:I, 8) = 0, NULL, 'Venda Nova do Imigrante'), 'ES', "
          "'(28) 3547-' || LPAD(MOD(:I, 10000), 4, '0'), 'contato' || :I || '@exemplo.com.br', "
          "IIF(MOD(:I, 2) = 0, 'Representante Legal', NULL)); "
          "IF (MOD(:I, 4) = 0) THEN INSERT INTO DESFOR_ADMIN (CODIF, CODIF_ADMIN) VALUES (:I, :I - 1);");
    // Commitments spread over the twelve months, each on an allocation.
    bloco(c, 400000 * F, f,
          "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, CODIF, VADEM, FICHA) VALUES (:I, :I, DATEADD(MOD(:I, 365) DAY TO "
          "DATE '2022-01-01'), MOD(:I * 7, " + P + ") + 1, 100 + MOD(:I, 5000), MOD(:I, " + fichas + ") + 1);");
    bloco(c, 100000 * F, f,
          "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, CODIF) VALUES (:I, MOD(:I, 300) + 1, DATEADD(MOD(:I * 3, 365) DAY "
          "TO DATE '2022-01-01'), IIF(MOD(:I, 3) = 0, MOD(:I * 11, " + P + ") + 1, NULL));");
    bloco(c, 2000 * F, f,
          "INSERT INTO CADCONV (CODIF, CODIF_CONC, DATA) VALUES (MOD(:I * 13, " + P + ") + 1, MOD(:I * 17, " + P +
              ") + 1, DATEADD(MOD(:I * 5, 365) DAY TO DATE '2022-01-01'));");
    bloco(c, 1000 * F, f,
          "INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO_TCE, CODBARRA) VALUES ('P' || :I, 'Produto de consumo da "
          "administração municipal número ' || :I, IIF(MOD(:I, 3) = 0, NULL, MOD(:I, 140) + 1), "
          "IIF(MOD(:I, 2) = 0, NULL, '789' || LPAD(:I, 10, '0')));");
    bloco(c, 100 * F, f,
          "INSERT INTO COMISSAO (CODCOMISS, TIPO, PORTARIADECRETO, PORTARIA, DATA, DT_INI_PI) VALUES (:I, "
          "IIF(MOD(:I, 2) = 0, 'P', 'S'), IIF(MOD(:I, 3) = 0, 'Decreto', 'Portaria'), LPAD(:I, 4, '0') || '/2022', "
          "DATE '2022-01-03', DATE '2022-01-03'); "
          "INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, CARGO, CARGOTP, CARGO_ENTIDADE) VALUES (:I, '111.444.777-35', "
          "'Presidente ' || :I, 'Presidente', 'Servidor Efetivo', 'Agente Administrativo'); "
          "INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, CARGO, CARGOTP, TELEFONE) VALUES (:I, '529.982.247-25', "
          "'Membro ' || :I, 'Membro', 'Cargo Comissão', '(28) 99999-0000');");
    // Procurements: one in five runs in March (notice, opening, homologation), the others in
    // the other months; one in eight with two lots, one in ten a work; five items, a price
    // survey, a president, a session with four bidders.
    bloco(c, 20000 * F, f,
          "D = IIF(MOD(:I, 5) = 0, DATE '2022-03-01', DATEADD(MOD(:I, 11) + IIF(MOD(:I, 11) >= 2, 1, 0) MONTH TO "
          "DATE '2022-01-01')); "
          "INSERT INTO CADLIC (NUMLIC, EMPRESA, CODTCE, NUMERO, ANO, PROCESSO, PROCESSO_ANO, PROCESSO_DATA, "
          "NATUREZATCE, TIPOOBJETOTCE, TIPOOBJETO_TCE, FORMAPARTICIPACAO, ESPECIETCE, ESPECIETCE_NRO, "
          "AUTORIZACAO_TCE, REGISTROPRECO, OBRA, CHAMADAPUB, CARONA, MICROEMPRESA, COMP, CODMOD, PRAZOEX, PRAZOEXTP, "
          "VALOR, DATAE, DTENV, DTREAL, HORREAL, DTENC, DTHOM, DTADJ, LOCAL, DISCR, DISCR7, MOTIVO) VALUES (:I, "
          "MOD(:I, 4) + 1, '2022.057E0200001.' || LPAD(:I, 6, '0'), LPAD(:I, 6, '0') || '/2022', 2022, "
          "LPAD(:I, 6, '0'), 2022, DATE '2022-01-10', LPAD(MOD(:I, 12) + 1, 2, '0'), IIF(MOD(:I, 10) = 0, '04', "
          "'02'), '002', '001', LPAD(MOD(:I, 8) + 1, 2, '0'), MOD(:I, 4) + 1, LPAD(MOD(:I, 3) + 1, 2, '0'), "
          "IIF(MOD(:I, 5) = 0, 'S', 'N'), IIF(MOD(:I, 10) = 0, 'S', 'N'), IIF(MOD(:I, 50) = 0, 'S', 'N'), "
          "IIF(MOD(:I, 40) = 0, 'S', 'N'), MOD(:I, 2), MOD(:I, 7) + 2, MOD(:I, 13), 12, 'M', 1000 + :I, "
          "DATEADD(MOD(:I, 28) DAY TO :D), DATEADD(14 DAY TO :D), DATEADD(MOD(:I + 7, 28) DAY TO :D), '09:00', "
          "DATEADD(MOD(:I + 11, 28) DAY TO :D), DATEADD(MOD(:I + 9, 28) DAY TO :D), "
          "DATEADD(MOD(:I + 10, 28) DAY TO :D), 'Sala de Licitações', 'Aquisição de materiais de "
          "consumo e prestação de serviços para as secretarias municipais, conforme termo de referência do "
          "processo ' || :I, IIF(MOD(:I, 3) = 0, 'MENOR PRECO GLOBAL', 'MENOR PRECO POR ITEM'), "
          "IIF(MOD(:I, 7) = 4, 'Revogada por conveniência administrativa', NULL)); "
          "INSERT INTO CADLICITACAO (NUMLIC, NLICITACAO, PROCLIC) VALUES (:I, :I, :I); "
          "IF (MOD(:I, 8) = 0) THEN BEGIN "
          "INSERT INTO CADLOTELIC (NUMLIC, LOTELIC, DESCR) VALUES (:I, 'LOTE00001', 'Lote 1 do processo ' || :I); "
          "INSERT INTO CADLOTELIC (NUMLIC, LOTELIC, DESCR) VALUES (:I, 'LOTE00002', 'Lote 2 do processo ' || :I); "
          "END "
          "IF (MOD(:I, 10) = 0) THEN INSERT INTO CADOBRA (SEQUENCIAL, PROCLIC, QUANT, LOCALIZACAO, ART_RRT_NUM) "
          "VALUES (:I, :I, 100 + MOD(:I, 900), 'Rua ' || :I || ', s/n - Centro', 'ART-' || :I); "
          "INSERT INTO CADPRO_FICHA_PREVISTA (NUMLIC, FICHA, VALOR) VALUES (:I, MOD(:I, " + fichas + ") + 1, 1000 + :I); "
          "INSERT INTO CADORC (ID_CADORC, NUMLIC, REGISTROPRECO, DTORC) VALUES (:I, :I, IIF(MOD(:I, 5) = 0, 'S', "
          "'N'), TIMESTAMP '2022-02-20 10:00:00'); "
          "INSERT INTO ICADORC (ID_CADORC, ITEM) VALUES (:I, 1); "
          "INSERT INTO ICADORC_FIC (ID_CADORC, ITEM, FICHA, VALOR) VALUES (:I, 1, MOD(:I, " + fichas + ") + 1, 500 + :I); "
          "INSERT INTO FCADORC (ID_CADORC, CODIF, NOME) VALUES (:I, MOD(:I, " + P + ") + 1, 'Cotante A ' || :I); "
          "INSERT INTO PUBLICLIC (NUMLIC, EDITAL, TIPOPUBL, NOMPUBL, DTPUB) VALUES (:I, 'S', 'Diário Oficial', "
          "'DOM/ES', :D); "
          "INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS, NOME, CPF, CARGO) VALUES (:I, MOD(:I, 100 * :F) + 1, "
          "'Presidente ' || MOD(:I, 100 * :F), '111.444.777-35', 'Presidente'); "
          "INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (:I, 1); "
          "IF (MOD(:I, 2) = 0) THEN BEGIN "
          "INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, LOTELIC, ADJUDICADO) VALUES (:I, 1, 1, "
          "IIF(MOD(:I, 8) = 0, 'LOTE00001', NULL), 'S'); INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, LOTELIC, "
          "ADJUDICADO) VALUES (:I, 1, 2, IIF(MOD(:I, 8) = 0, 'LOTE00002', NULL), 'N'); END");
    // Final prices: five items of each procurement, two bidders each, the first the winner.
    bloco(c, 200000 * F, f,
          "INSERT INTO CADPRO_FINAL (NUMLIC, ITEMP, CODIF, VATOF, VAUNF, SUBEM) VALUES ((:I - 1) / 10 + 1, "
          "MOD(:I - 1, 5) + 1, MOD(:I * 13, " + P + ") + 1, (MOD(:I, 97) + 1) * 12.5, 12.5 + MOD(:I, 7), "
          "IIF(MOD((:I - 1) / 5, 2) = 0, 1, 2));");
    // Items and proposals: five items of each procurement, two bidders per item.
    bloco(c, 100000 * F, f,
          "INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, LOTELIC, QUAN1, VAMED1, VATOMED1, VATOMAX, PERC_BDI) VALUES "
          "((:I - 1) / 5 + 1, MOD(:I - 1, 5) + 1, 'P' || (MOD(:I, 1000 * :F) + 1), IIF(MOD((:I - 1) / 5 + 1, 8) = 0, "
          "'LOTE0000' || (MOD(:I, 2) + 1), NULL), 10 + MOD(:I, 90), 12.5, (10 + MOD(:I, 90)) * 12.5, "
          "(10 + MOD(:I, 90)) * 13, IIF(MOD(:I, 10) = 0, 25, NULL)); "
          "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEM, ITEMP, LOTELIC, SUBEM, QUAN1, VAUN1, VATO1, "
          "LC123) VALUES ((:I - 1) / 5 + 1, 1, MOD(:I, " + P + ") + 1, MOD(:I - 1, 5) + 1, MOD(:I - 1, 5) + 1, "
          "IIF(MOD((:I - 1) / 5 + 1, 8) = 0, 'LOTE0000' || (MOD(:I, 2) + 1), NULL), 1, 10, 12, 120, 0); "
          "INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEM, ITEMP, LOTELIC, SUBEM, QUAN1, VAUN1, VATO1, "
          "LC123) VALUES ((:I - 1) / 5 + 1, 1, MOD(:I + 7, " + P + ") + 1, MOD(:I - 1, 5) + 1, MOD(:I - 1, 5) + 1, "
          "IIF(MOD((:I - 1) / 5 + 1, 8) = 0, 'LOTE0000' || (MOD(:I, 2) + 1), NULL), 2, 10, 12, IIF(MOD(:I, 3) = 0, "
          "120, 130), 1);");
    bloco(c, 80000 * F, f,
          "INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, TIPO_EMPRESA, IDENTIFIC, STATUS, USA_PREFERENCIA) VALUES "
          "((:I - 1) / 4 + 1, 1, MOD(:I * 3, " + P + ") + 1, IIF(MOD(:I, 3) = 0, 'ME', 'EPP'), 'Participante', "
          "IIF(MOD(:I, 20) = 0, 'N', 'A'), IIF(MOD(:I, 2) = 0, 'S', 'N'));");
    // Contracts signed over the year, some amended, terminated, suspended or ending later, with
    // items and publications; amended items (some with a previous price of zero), apostilles,
    // inspectors; a commitment for every fifth contract, liquidated by invoice and paid in the
    // month of the contract's events (:D).
    const std::string base = std::to_string(400000 * F);
    const std::string cod = "LPAD(:I, 7, '0') || '/22'";
    bloco(c, 50000 * F, f,
          "D = DATEADD(MOD(:I, 12) MONTH TO DATE '2022-01-01'); "
          "INSERT INTO CONTRATOS (CODIGO, ANO, NUMLIC, EMPRESA, CODIF, DTASSI, VIGENI, VIGENF, VALCON, OBJETO, "
          "JUSTIFICATIVA) VALUES (" + cod + ", 2022, MOD(:I, " + procs + ") + 1, MOD(:I, 4) + 1, MOD(:I * 3, " + P +
          ") + 1, DATEADD(MOD(:I * 7, 365) DAY TO DATE '2022-01-01'), DATEADD(MOD(:I * 7, 365) DAY TO DATE "
          "'2022-01-01'), DATEADD(365 + MOD(:I, 400) DAY TO DATE '2022-01-01'), 1000 + MOD(:I, 90000), "
          "'Objeto do contrato ' || :I, "
          "IIF(MOD(:I, 9) = 0, 'Justificativa ' || :I, NULL)); "
          "IF (MOD(:I, 10) = 0) THEN INSERT INTO CONTRATOSADITAMENTO (CODIGO, CONTRATO, TERMO, TIPOHIST, DATAINSC, "
          "DTLAN, DATAENCERRAMENTO, DESCRICAO) VALUES (:I, " + cod + ", LPAD(MOD(:I, 99), 3, '0') || '/22', "
          "IIF(MOD(:I, 20) = 0, 'Rescisão', 'Aditivo'), DATEADD(MOD(:I, 28) DAY TO :D), "
          "DATEADD(MOD(:I, 28) DAY TO :D), DATEADD(MOD(:I, 90) DAY TO :D), "
          "'Termo ' || :I); "
          "IF (MOD(:I, 25) = 0) THEN INSERT INTO CONTRATOS_SUSPENSAO (CONTRATO, DTINI, DTFIM, MOTIVO) VALUES "
          "(" + cod + ", DATEADD(MOD(:I, 28) DAY TO :D), DATEADD(10 + MOD(:I, 60) DAY TO "
          ":D), 'Suspensão ' || :I); "
          "IF (MOD(:I, 50) = 0) THEN INSERT INTO CONTRATOS_RESPONSAVEL (NUMERO, CODIF, TIPO) VALUES "
          "(" + cod + ", MOD(:I, " + P + ") + 1, 'G'); "
          "INSERT INTO CONTRATOSITEMLICIT (CONTRATO, ITEM, LOTELIC, CADPRO, QTD, VLUNIT, VLTOTAL, PERC_BDI, "
          "TABELA_OBRA) VALUES (" + cod + ", 1, IIF(MOD(:I, 2) = 0, 'LOTE00001', 'LOTE00002'), 'P' || (MOD(:I, "
          "1000 * :F) + 1), 10, 100 + MOD(:I, 50), 10 * (100 + MOD(:I, 50)), IIF(MOD(:I, 10) = 0, 20, NULL), NULL); "
          "INSERT INTO CONTRATOS_PUBLICACOES (CONTRATO, TIPO, VEICPUB, DTPUB) VALUES (" + cod + ", "
          "'A', MOD(:I, 9) + 1, DATEADD(1 + MOD(:I * 7, 365) DAY TO DATE '2022-01-01')); "
          "IF (MOD(:I, 10) = 0) THEN INSERT INTO CONTRATOS_ITENSADIT (CODADIT, QTD_ADITADA, VL_UNITARIO, "
          "VL_UNITARIO_ANT) VALUES (:I, 12, 110, IIF(MOD(:I, 30) = 0, 0, 100)); "
          "IF (MOD(:I, 20) = 5) THEN BEGIN INSERT INTO CONTRATOSAPOSTILAMENTO (CONTRATO, TERMO, DTLAN, "
          "DATAENCERRAMENTO) VALUES (" + cod + ", LPAD(MOD(:I, 99), 3, '0') || '/22', DATEADD(MOD(:I, "
          "28) DAY TO :D), DATE '2022-12-31'); INSERT INTO CONTRATOS_PUBLICACOES (CONTRATO, TIPO, "
          "VEICPUB, DTPUB) VALUES (" + cod + ", 'P', 1, DATEADD(27 DAY TO :D)); END "
          "IF (MOD(:I, 50) = 25) THEN INSERT INTO CONTRATOS_RESPONSAVEL (NUMERO, CODIF, TIPO, PORT, DATA_PORT, "
          "DATAINI) VALUES (" + cod + ", MOD(:I, " + P + ") + 1, 'F', 'P' || :I, :D, "
          "DATEADD(MOD(:I, 28) DAY TO :D)); "
          "IF (MOD(:I, 5) = 0) THEN BEGIN INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM, CODIF, FICHA, CONTRATO) "
          "VALUES (" + base + " + :I, " + base + " + :I, DATEADD(MOD(:I, 28) DAY TO :D), 5000, "
          "MOD(:I * 3, " + P + ") + 1, MOD(:I, " + fichas + ") + 1, " + cod + "); "
          "INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VALOR, VADEM, DOC) VALUES (" + base + " + :I, 1, "
          "DATEADD(19 DAY TO :D), 2500, 5000, 'NOTA FISCAL'); INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, DTLAN, VALOR, "
          "NFE_CHAVE_ACESSO, UF_ORIGEM) VALUES (" + base + " + :I, 1, :I, DATEADD(19 DAY TO :D), 2500, "
          "IIF(MOD(:I, 2) = 0, LPAD(:I, 44, '3'), NULL), 'ES'); INSERT INTO RATEIO_PAGAMENTO (PKEMP, NUMSUB, DTLAN, "
          "VALOR, TIPODOCFINAN, DESCR_TIPODOCFINAN) VALUES (" + base + " + :I, 1, DATEADD(24 DAY TO :D), 2500, "
          "MOD(:I, 3) + 1, 'Documento ' || :I); END");
    c.execute("INSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR) VALUES (1, 'Outros')");
    c.execute("INSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR) VALUES (2, 'Ordem bancária')");
    c.execute("INSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR) VALUES (3, 'Cheque')");
    // The works of every tenth procurement: its contracts run it, with two measurements in the
    // work's month (:D).
    c.execute("UPDATE CONTRATOS SET NUMOBRA = NUMLIC WHERE MOD(NUMLIC, 10) = 0");
    bloco(c, 2000 * F, f,
          "D = DATEADD(MOD(:I, 12) MONTH TO DATE '2022-01-01'); "
          "INSERT INTO CADOBRAMEDICAO (NUMOBRA, MEDICAO, SEQMEDOBRA, DTMED, DTINI, DTFIM, TIPOMED, PERCMED, VALOR, "
          "NOTA) VALUES (10 * :I, :I, 1, DATEADD(MOD(:I, 28) DAY TO :D), DATEADD(-1 MONTH TO :D), "
          "DATEADD(-1 DAY TO :D), 'M', 10, 1000, IIF(MOD(:I, 2) = 0, :I, NULL)); "
          "INSERT INTO CADOBRAMEDICAO (NUMOBRA, MEDICAO, SEQMEDOBRA, DTMED, DTINI, DTFIM, TIPOMED, PERCMED, VALOR) "
          "VALUES (10 * :I, NULL, 2, DATEADD(27 DAY TO :D), :D, DATEADD(26 DAY TO :D), 'C', 0, 0);");
}

}  // namespace bench
