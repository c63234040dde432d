// Price records and accessions: validity terms, guarantees, accessions with and without a
// contract, and the items granted.
#include <gtest/gtest.h>
#include <string>

#include "apoio_contratacao.h"
#include "export/contratacao/comum.h"

using namespace cidades;
using namespace cidades::contratacao;
using namespace contratacao_teste;

namespace {

// Seeds procurement rows through the fixture's connection `c`, runs one exporter with `gravar`,
// narrows the written records with `doTipo`, and checks their elements by name with `valor` and
// `tem`. The helpers build the shared starting point: `ata` inserts a process and `contrato`
// attaches a contract to it. Rows must be in place before `gravar` runs. The process number ties
// input to output, since process n is exported with the identifier ATAn, which lets the
// table-driven tests find the case behind a record.
struct Atas : ContratacaoTeste {
    // A price record in March; `carona` marks an accession to another body's record.
    void ata(int n, const std::string& colunas, const std::string& valores, bool carona = false) {
        const std::string s = std::to_string(n);
        // `colunas` and `valores` are spliced in as raw SQL, so both must be empty or start with a
        // comma, list the same columns in the same order, and carry their own quotes.
        c.execute("INSERT INTO CADLIC (NUMLIC, EMPRESA, CODTCE, NUMERO, ANO, PROCESSO, PROCESSO_ANO, REGISTROPRECO, "
                  "CARONA, CODIF_ORGAO_CARONA, VALOR, DATAE, DTREAL" + colunas + ") VALUES (" + s + ", 1, 'ATA" + s +
                  "', '" + s + "', 2022, 'P" + s + "', 2022, 'S', '" + (carona ? "S" : "N") +
                  "', 3, 1000, '10.03.2022', '15.03.2022'" + valores + ")");
        c.execute("INSERT INTO CADLICITACAO (NUMLIC, NLICITACAO) VALUES (" + s + ", " + s + ")");
    }
    // The accession header is written only for a process that has a contract, so a test that reads
    // that header must call this with the same number it gave to `ata`.
    void contrato(int n) {
        const std::string s = std::to_string(n);
        c.execute("INSERT INTO CONTRATOS (CODIGO, ANO, NUMLIC, EMPRESA, CODIF) VALUES ('C" + s + "', 2022, " + s +
                  ", 1, 1)");
    }
};

// The validity term in days: 365 by default in days, 12 months of 30 days otherwise; the price
// record writes it with four digits, the accession as text.
TEST_F(Atas, PrazoDeVigencia) {
    // `prazo` and `unidade` are SQL fragments, hence the inner quotes and the bare NULL. For 2
    // with 'M', 2 x 30 gives 60, expected as "0060" in the price record and "60" in the accession.
    const struct {
        const char* prazo;
        const char* unidade;
        const char* ata;
        const char* adesao;
    } casos[] = {{"NULL", "'D'", "0365", "365"}, {"NULL", "'M'", "0360", "360"}, {"NULL", "NULL", "0360", "360"},
                 {"10", "'D'", "0010", "10"},    {"2", "'M'", "0060", "60"},     {"3", "'A'", "0090", "90"}};
    int n = 0;
    for (const auto& k : casos) {
        ++n;
        // Marking the rows as accessions lets the same six processes feed both exporters, because
        // the price-record export takes them too.
        ata(n, ", PRAZOEX, PRAZOEXTP", std::string(", ") + k.prazo + ", " + k.unidade, true);
        contrato(n);
    }
    const auto atas = doTipo(gravar(AtaRegistroPrecos()), "AtaRegistroPrecos");
    const auto adesoes = doTipo(gravar(AdesaoAtaRegistroPrecos()), "AdesaoAtaRegistroPrecos");
    // The counts are asserted first because the loops below check only records they find; an empty
    // export would otherwise pass.
    ASSERT_EQ(atas.size(), std::size(casos));
    ASSERT_EQ(adesoes.size(), std::size(casos));
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        // Records are matched by identifier, not position, so the output order does not matter.
        // Processes count from 1 and cases from 0, so case 0 is ATA1.
        const QString id = QStringLiteral("ATA%1").arg(i + 1);
        for (const auto& r : atas) {
            if (r.valor("IdentificacaoContratacao") == id) {
                EXPECT_EQ(r.valor("PrazoVigenciaArp"), casos[i].ata) << i;
            }
        }
        for (const auto& r : adesoes) {
            if (r.valor("IdentificacaoContratacao") == id) {
                EXPECT_EQ(r.valor("PrazoVigenciaArp"), casos[i].adesao) << i;
            }
        }
    }
}

// Without "S" no guarantee element; with "S", an empty clause leaves out its element only.
TEST_F(Atas, CondicoesDaGarantia) {
    // The flag is case-sensitive: 's' yields nothing, just like 'N' and NULL. A NULL clause and an
    // empty one give the same result under 'S'.
    const struct {
        const char* garantia;
        const char* clausula;
        int elementos;
        bool informacoes;
    } casos[] = {{"NULL", "'Cláusula 5'", 0, false}, {"'N'", "'Cláusula 5'", 0, false}, {"'s'", "NULL", 0, false},
                 {"'S'", "NULL", 4, false},          {"'S'", "''", 4, false},           {"'S'", "'Cláusula 5'", 5, true}};
    int n = 0;
    for (const auto& k : casos) {
        ++n;
        ata(n, ", GARANTIA_TCE, GARANTIA_COMP_FOLHAS_TCE", std::string(", ") + k.garantia + ", " + k.clausula);
    }
    const auto atas = doTipo(gravar(AtaRegistroPrecos()), "AtaRegistroPrecos");
    ASSERT_EQ(atas.size(), std::size(casos));
    const QStringList elementos{"ModalidadeGarantiaArp", "PercentualGarantiaArp", "ValorGarantiaArp",
                                "DataApresentacaoGarantia", "InformacoesGarantia"};
    for (const auto& r : atas) {
        // Turns the identifier back into a case index: "ATA3" loses its three-letter prefix,
        // becomes 3, and points at case 2. A different prefix length in `ata` would break this.
        const int i = r.valor("IdentificacaoContratacao").mid(3).toInt() - 1;
        int presentes = 0;
        // The count alone would not tell which element is missing; together with the separate
        // check on InformacoesGarantia, a count of 4 means the other four are all there.
        for (const auto& e : elementos) presentes += r.tem(e) ? 1 : 0;
        EXPECT_EQ(presentes, casos[i].elementos) << i;
        EXPECT_EQ(r.tem("InformacoesGarantia"), casos[i].informacoes) << i;
    }
}

// An accession without a contract has no header but its lotes, items and responsible person;
// with a contract the header names the managing body and the supplier apart. A public company
// gets no budget and the numbers run on.
TEST_F(Atas, AdesaoComESemContrato) {
    ata(1, "", "", true);
    ata(2, "", "", true);
    contrato(2);
    c.execute("INSERT INTO DESFOR_ADMIN (CODIF, CODIF_ADMIN) VALUES (1, 2)");
    c.execute("INSERT INTO CADEST (CADPRO, DISC1) VALUES ('P1', 'Papel')");
    // Both processes get the same child rows, leaving the contract as the difference that decides
    // whether a header appears.
    for (const char* n : {"1", "2"}) {
        c.execute(std::string("INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, QUAN1, VAMED1, VATOMED1) VALUES (") + n +
                  ", 1, 'P1', 10, 5, 50)");
        c.execute(std::string("INSERT INTO COMISSAO (CODCOMISS) VALUES (") + n + ")");
        c.execute(std::string("INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS, NOME, CPF, CARGO) VALUES (") + n + ", " +
                  n + ", 'Presidente " + n + "', '11144477735', 'Presidente')");
        c.execute(std::string("INSERT INTO CADPRO_FICHA_PREVISTA (NUMLIC, FICHA, VALOR) VALUES (") + n + ", 1, 80)");
    }
    c.execute("INSERT INTO TABORGAO (PODER, ORGAO) VALUES ('02', '02')");
    c.execute("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE) VALUES ('02', '02', '01')");
    // Both budget forecasts above point at FICHA 1, which this row defines, with the same body and
    // unit codes as the two rows before it.
    c.execute("INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
              "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, FONGRUPO, VINGRUPO) VALUES (1, 1, '02', '02', '01', '10', "
              "'301', '0010', '2001', '3', '3', '90', '30', '02', '101')");

    const auto todos = gravar(AdesaoAtaRegistroPrecos());
    const auto adesoes = doTipo(todos, "AdesaoAtaRegistroPrecos");
    // Stops the test before `adesoes[0]` is read, as indexing an empty result would be undefined
    // behaviour.
    ASSERT_EQ(adesoes.size(), 1u);
    EXPECT_EQ(adesoes[0].valor("IdentificacaoContratacao"), "ATA2");
    EXPECT_EQ(adesoes[0].valor("IdentificacaoOrgaoGerenciadorArp"), "27080605000196");
    EXPECT_EQ(adesoes[0].valor("NumeroIdentificacaoContratadoArp"), "18473652000109");
    EXPECT_EQ(adesoes[0].valor("CpfSignatarioConcessaoAdesao"), "36914725891");
    EXPECT_EQ(adesoes[0].valor("CargoSignatarioConcessaoAdesao"), "Diretor");
    // The ampersand and angle brackets must come back unchanged after being written and read.
    EXPECT_EQ(adesoes[0].valor("DescricaoLocalExecucaoFornecimento"), "Rua & <Centro>");
    EXPECT_FALSE(adesoes[0].tem("NomeArquivoDadosGeograficosLocalExecucaoFornecimento"));
    EXPECT_EQ(doTipo(todos, "OrcamentoAdesaoAtaRegistroPrecos").size(), 2u);
    EXPECT_EQ(doTipo(todos, "LoteAdesaoAtaRegistroPrecos").size(), 2u);
    EXPECT_EQ(doTipo(todos, "ItemAdesaoAtaRegistroPrecos").size(), 2u);
    const auto matriz = doTipo(todos, "MatrizResponsaveisAdesaoAtaRegistroPrecos");
    ASSERT_EQ(matriz.size(), 2u);
    for (const auto& r : matriz) EXPECT_EQ(r.valor("TipoAtoPraticado"), "32");

    // The same rows are exported again with only the entity type changed, so any difference in the
    // output comes from that setting.
    tipoEntidade = QStringLiteral("7");
    const auto mista = gravar(AdesaoAtaRegistroPrecos());
    EXPECT_TRUE(doTipo(mista, "OrcamentoAdesaoAtaRegistroPrecos").empty());
    // One header, two lotes, two items and two responsible persons make 7, with no budget records
    // among them.
    ASSERT_EQ(mista.size(), 7u);
    // Records must be numbered 1 to 7 in output order, so leaving out the budgets may not leave a
    // gap.
    for (std::size_t i = 0; i < mista.size(); ++i)
        EXPECT_EQ(mista[i].valor("IdNumRegistro").toInt(), static_cast<int>(i + 1));
    // Nor the managing body of the price-record file.
    EXPECT_TRUE(doTipo(gravar(AtaRegistroPrecos()), "OrgaoGerenciadoAtaRegistroPrecos").empty());
}

// A granted item is written once, with the lote and BDI of the process's item of that number
// and the grant's own quantity and price.
TEST_F(Atas, ItemConcedidoComSeuLote) {
    ata(1, ", TIPOOBJETOTCE", ", '04'");
    c.execute("INSERT INTO CADLOTELIC (NUMLIC, LOTELIC, DESCR) VALUES (1, 'L00001', 'Um')");
    c.execute("INSERT INTO CADLOTELIC (NUMLIC, LOTELIC, DESCR) VALUES (1, 'L00002', 'Dois')");
    c.execute("INSERT INTO CADEST (CADPRO, DISC1) VALUES ('P1', 'Brita')");
    c.execute("INSERT INTO CADEST (CADPRO, DISC1) VALUES ('P2', 'Areia')");
    // The two items differ in lote, quantity, price and BDI, so a grant joined to the wrong one
    // shows up in the checks below.
    c.execute("INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, LOTELIC, QUAN1, VAMED1, VATOMED1, PERC_BDI) "
              "VALUES (1, 1, 'P1', 'L00001', 10, 5, 50, 1.5)");
    c.execute("INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, LOTELIC, QUAN1, VAMED1, VATOMED1, PERC_BDI) "
              "VALUES (1, 2, 'P2', 'L00002', 20, 7, 140, 2.25)");
    // Two bodies are granted but only one item, so joining items to bodies would write the item
    // twice and fail the count.
    c.execute("INSERT INTO CADLIC_CARONA_ENTIDADE (NUMLIC, CODIF) VALUES (1, 3)");
    c.execute("INSERT INTO CADLIC_CARONA_ENTIDADE (NUMLIC, CODIF) VALUES (1, 2)");
    c.execute("INSERT INTO CADLIC_CARONA_ITEM (NUMLIC, ITEM, CADPRO, QTD, VALOR) VALUES (1, 2, 'P2', 4, 6.5)");
    const auto todos = gravar(ConcessaoAdesaoAtaRegistroPrecos());
    const auto itens = doTipo(todos, "ItemConcessaoAtaRegistroPrecos");
    ASSERT_EQ(itens.size(), 1u);
    // The lote code 'L00002' is exported as a plain number, without its letter and leading zeros.
    EXPECT_EQ(itens[0].valor("CodigoLote"), "2");
    EXPECT_EQ(itens[0].valor("CodigoItem"), "2");
    EXPECT_EQ(itens[0].valor("QuantidadeItemConcedida"), "4.00");
    EXPECT_EQ(itens[0].valor("ValorUnitarioItem"), "8.75");
    // The grant's 4 x 6.5 gives 26.00; the process's own row would have given 20 x 7 = 140.
    EXPECT_EQ(itens[0].valor("ValorTotalItem"), "26.00");
    // Item 2 carries 2.25; a value of 1.5 would mean the BDI came from item 1.
    EXPECT_EQ(itens[0].valor("BeneficiosDespesasIndiretas"), "2.25");
    // Each lote once per body granted; the requester's 14 digits cut to 11.
    EXPECT_EQ(doTipo(todos, "LoteConcessaoAtaRegistroPrecos").size(), 4u);
    QStringList cpfs;
    for (const auto& r : doTipo(todos, "ConcessaoAdesaoAtaRegistroPrecos")) cpfs << r.valor("CpfSolicitanteAdesao");
    // Sorting makes the comparison independent of the order in which the two bodies are written.
    cpfs.sort();
    EXPECT_EQ(cpfs, (QStringList{"27080605000", "36914725891"}));
}

}  // namespace
