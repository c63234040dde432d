// Direct contractings: completion year, the act-code passes of the matrix and the publication
// of the ratified proposal.
#include <gtest/gtest.h>
#include <string>

#include "apoio_contratacao.h"
#include "export/contratacao/comum.h"

using namespace cidades;
using namespace cidades::contratacao;
using namespace contratacao_teste;

namespace {

// These tests seed direct contractings in the database, run the ContratacaoDireta export over them
// in one pass and check the records that come out. Each test walks a table of cases and inserts
// one contracting per case, numbered from 1, whose code is "D" plus that number. The export
// carries the code into IdentificacaoContratacao, so a check strips the letter and subtracts 1 to
// get back to its case: "D3" is index 2. Case order and numbering must therefore stay in step, and
// all rows must be in place before gravar runs.
struct Direta : ContratacaoTeste {
    // Both strings are spliced into the SQL as they stand. Each must start with a comma, list its
    // entries in the same order as the other, and carry its own quotes around text values.
    void direta(int n, const std::string& colunas, const std::string& valores) {
        const std::string s = std::to_string(n);
        c.execute("INSERT INTO CADLIC (NUMLIC, EMPRESA, CODTCE, CODMOD, DATAE" + colunas + ") VALUES (" + s +
                  ", 1, 'D" + s + "', 1, '10.03.2022'" + valores + ")");
        // PROCLIC equals NUMLIC here, which lets a test attach a CADOBRA row by the same number.
        c.execute("INSERT INTO CADLICITACAO (NUMLIC, NLICITACAO, PROCLIC) VALUES (" + s + ", " + s + ", " + s + ")");
    }
};

// The term counts in days with the unit "D" and in months of 30 days otherwise; without
// DTREAL the year is unknown. A unit in lower case counts as months. Only the modalities 1, 5, 11 and 12 are direct contractings.
TEST_F(Direta, AnoDePrevisaoDeFinalizacao) {
    // 10 March is day 69 of 2022, so 296 days end on 31 December and 297 on 1 January 2023. Ten
    // months make 300 days and also reach 2023, as the 'd' case expects; the NULL unit stays in
    // 2022, so it does not count as months.
    const struct {
        const char* dtreal;
        const char* prazo;
        const char* unidade;
        const char* ano;
    } casos[] = {{"'10.03.2022'", "13", "'M'", "2023"}, {"'10.03.2022'", "0", "'M'", "2022"},
                 {"'10.03.2022'", "296", "'D'", "2022"}, {"'10.03.2022'", "297", "'D'", "2023"},
                 {"'10.03.2022'", "10", "NULL", "2022"}, {"'10.03.2022'", "NULL", "'M'", "2022"},
                 {"'10.03.2022'", "10", "'d'", "2023"},  {"NULL", "30", "'D'", "0000"}};
    int n = 0;
    for (const auto& k : casos) {
        ++n;
        direta(n, ", DTREAL, PRAZOEX, PRAZOEXTP",
               std::string(", ") + k.dtreal + ", " + k.prazo + ", " + k.unidade);
    }
    // Case 1 leaves the export and D90, under modality 12, enters it, so the total still equals
    // the number of cases. The count alone would not reveal a wrong swap, hence the explicit
    // failure for index 0 below.
    c.execute("UPDATE CADLIC SET CODMOD = 2 WHERE NUMLIC = 1");
    c.execute("INSERT INTO CADLIC (NUMLIC, EMPRESA, CODTCE, CODMOD, DATAE) VALUES (90, 1, 'D90', 12, '10.03.2022')");
    c.execute("INSERT INTO CADLICITACAO (NUMLIC, NLICITACAO) VALUES (90, 90)");
    const auto todos = doTipo(gravar(ContratacaoDireta()), "ContratacaoDireta");
    ASSERT_EQ(todos.size(), std::size(casos));
    for (const auto& r : todos) {
        const int i = r.valor("IdentificacaoContratacao").mid(1).toInt() - 1;
        if (i == 0) {
            ADD_FAILURE() << "modalidade 2 gravada";
        } else if (i < static_cast<int>(std::size(casos))) {
            EXPECT_EQ(r.valor("AnoPrevisaoFinalizacaoContratacao"), casos[i].ano) << i;
        }
    }
}

// One president gives fourteen records, numbered on; the technical responsibility appears
// in acts 09 and 11 for project kinds 1 to 3 only. A public company has no budget records.
TEST_F(Direta, MatrizPorCodigoDeAto) {
    // A NULL kind is expected to carry the technical responsibility just as kind 3 does.
    const struct {
        const char* especie;
        bool tecnica;
    } casos[] = {{"NULL", true}, {"3", true}, {"4", false}};
    int n = 0;
    for (const auto& k : casos) {
        ++n;
        const std::string s = std::to_string(n);
        direta(n, ", ESPECIETCE_NRO", std::string(", ") + k.especie);
        c.execute("INSERT INTO CADOBRA (SEQUENCIAL, PROCLIC, ART_RRT_NUM) VALUES (" + s + ", " + s + ", 'ART-" + s + "')");
        c.execute("INSERT INTO COMISSAO (CODCOMISS) VALUES (" + s + ")");
        c.execute("INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS, NOME, CPF, CARGO) VALUES (" + s + ", " + s +
                  ", 'Pres', '11144477735', 'Presidente')");
        // The ordinary member must add no records: three contractings with one president each give
        // 3 x 14 = 42.
        c.execute("INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS, NOME, CPF, CARGO) VALUES (" + s + ", " + s +
                  ", 'Membro', '1', 'Membro')");
    }
    const QStringList atos{"01", "05", "06", "07", "08", "09", "10", "11", "12", "17", "18", "19", "20", "30"};
    const auto todos = gravar(ContratacaoDireta());
    const auto matriz = doTipo(todos, "MatrizResponsaveisContratacaoDireta");
    ASSERT_EQ(matriz.size(), 3u * atos.size());
    // The numbering runs through the whole file, across record types, from 1 without gaps.
    for (std::size_t i = 0; i < todos.size(); ++i)
        EXPECT_EQ(todos[i].valor("IdNumRegistro").toInt(), static_cast<int>(i + 1));
    for (std::size_t i = 0; i < matriz.size(); ++i) {
        const auto& r = matriz[i];
        const QString ato = r.valor("TipoAtoPraticado");
        // The fourteen records of a contracting must be consecutive and in this order: index 15 is
        // the second contracting's "05".
        EXPECT_EQ(ato, atos[static_cast<int>(i % atos.size())]);
        const int caso = r.valor("IdentificacaoContratacao").mid(1).toInt() - 1;
        const bool tecnica = casos[caso].tecnica && (ato == "09" || ato == "11");
        EXPECT_EQ(r.tem("TipoResponsabilidadeTecnicaProjeto"), tecnica) << caso << " " << ato.toStdString();
        EXPECT_EQ(r.tem("NumeroResponsabilidadeTecnica"), tecnica);
        if (tecnica) {
            EXPECT_EQ(r.valor("NumeroResponsabilidadeTecnica"), QStringLiteral("ART-%1").arg(caso + 1));
        }
    }
}

// The result's vehicle comes from the first two letters of the edital publication, and no
// publication is written under the legal bases that do without one.
TEST_F(Direta, PublicacaoDaPropostaRatificada) {
    // A null tipo means no PUBLICLIC row, and an empty veiculo means the two publication elements
    // must be absent. Those last three cases do have a publication row, so only the legal basis
    // can suppress them.
    const struct {
        const char* tipo;
        const char* parecer;
        const char* veiculo;
    } casos[] = {{"'Diário Oficial'", "'01'", "01"}, {"'jornal'", "NULL", "02"}, {"'Quadro de avisos'", "'15'", "05"},
                 {"'Outros'", "'18'", "01"},        {"'Site'", "'88'", "06"},     {nullptr, "'60'", "06"},
                 {"'Diário'", "'16'", ""},          {"'Diário'", "'75'", ""},     {"'Diário'", "'87'", ""}};
    int n = 0;
    for (const auto& k : casos) {
        ++n;
        const std::string s = std::to_string(n);
        // DTHOM is a day earlier than DTPUB, so the date written shows its source: 21 March from
        // the publication, or 20 March when there is none.
        direta(n, ", PARECER, DTHOM", std::string(", ") + k.parecer + ", '20.03.2022'");
        c.execute("INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEM, ITEMP, SUBEM) VALUES (" + s +
                  ", 1, 1, 1, 1, 1)");
        if (k.tipo)
            c.execute("INSERT INTO PUBLICLIC (NUMLIC, EDITAL, TIPOPUBL, NOMPUBL, DTPUB) VALUES (" + s + ", 'S', " +
                      k.tipo + ", 'Veículo', '21.03.2022')");
    }
    const auto propostas = doTipo(gravar(ContratacaoDireta()), "PropostaRatificadaContratacaoDireta");
    // The proposal record itself is still written under the bases without publication; only its
    // vehicle and date are left out.
    ASSERT_EQ(propostas.size(), std::size(casos));
    for (const auto& r : propostas) {
        const int i = r.valor("IdentificacaoContratacao").mid(1).toInt() - 1;
        const bool publica = *casos[i].veiculo != '\0';
        EXPECT_EQ(r.tem("VeiculoDivulgacaoResultado"), publica) << i;
        EXPECT_EQ(r.tem("DataPublicacaoResultado"), publica) << i;
        if (!publica) continue;
        EXPECT_EQ(r.valor("VeiculoDivulgacaoResultado"), casos[i].veiculo) << i;
        EXPECT_EQ(r.valor("DataPublicacaoResultado"), casos[i].tipo ? "2022-03-21" : "2022-03-20") << i;
    }
}

}  // namespace
