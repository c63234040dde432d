// The compiled-in lists against the published counts, and the STN and chart-reload behaviour.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "apoio_carga.h"
#include "apoio_verificacoes.h"
#include "checks/cargablocos.h"
#include "checks/cargadados.h"
#include "db/query.h"
#include "db/win1252.h"

using checks::LinhaLista;

using namespace apoio_carga;

namespace {

// The shared helper builds objects of the standard chart; these tests need both kinds.
std::unique_ptr<checks::TVerificacoesCadastro> criaComPlano(BaseVerificacoes& base, bool padrao) {
    // The parameters and the message collector come from the test's own database, so the object
    // works on the data the test wrote and its messages can be read afterwards. The chart path
    // points to a place that does not exist, so these tests supply no chart file, and only padrao
    // differs between callers.
    checks::AmbienteVerificacoes amb;
    amb.parametros = base.conexao.params();
    amb.mensagens = base.mensagens;
    return std::make_unique<checks::TVerificacoesCadastro>(amb, QStringLiteral("1"), QString::fromStdString(base.caminho()),
                                                           QStringLiteral("/nao/existe/TCE_PCASP.FDB"), padrao, -1);
}

}  // namespace

// Each row below names a list by state and first year. The test asks listaCarga for the six
// tables, compares the number of rows, collects the codes that come twice and adds the rows to a
// running total per table. The total is then compared with the number of call sites, as a second
// count that a compensating mistake in two rows would not change, but a missing block would.
TEST(ListasFontes, RowsPerBlockAndRoutineMatchThePublishedCounts) {
    // Writes per table of each block: FONINDUSO, FONGRUPO, FONCODIGO, FONRO, CA, VINCODIGO.
    struct Esperado {
        const char* uf;
        int ano;
        // The order is that of tabelas further down, because the loop uses one index for both. CE
        // 2019 therefore means 2 FONINDUSO, 62 FONRO, 47 CA and 4 VINCODIGO rows, and no FONGRUPO
        // or FONCODIGO rows.
        int n[6];
        std::set<QString> repetidos;  // "<TABELA>:<code>" written twice
    };
    const Esperado esperados[] = {
        {"CE", 2019, {2, 0, 0, 62, 47, 4}, {"CA:410", "CA:420"}},
        {"CE", 2020, {2, 0, 0, 132, 49, 0}, {}},
        {"CE", 2022, {0, 71, 0, 180, 0, 0}, {}},
        {"PB", 2018, {0, 2, 37, 0, 0, 0}, {}},
        {"PB", 2020, {0, 2, 58, 0, 0, 0}, {}},
        {"PB", 2023, {3, 84, 28, 1, 42, 0}, {}},
        {"PB", 2022, {3, 83, 27, 1, 42, 0}, {"FONCODIGO:2124"}},
        {"RN", 2019, {2, 0, 0, 0, 76, 23}, {"CA:116", "CA:117", "CA:410", "CA:420"}},
        {"RN", 2020, {2, 0, 0, 0, 75, 10}, {"CA:410", "CA:420"}},
        {"RN", 2021, {2, 57, 4, 0, 0, 0}, {}},
        {"RN", 2022, {3, 79, 20, 0, 0, 0}, {}},
        {"RN", 2023, {3, 83, 21, 0, 0, 0}, {}},
        {"RR", 2023, {3, 84, 28, 1, 42, 0}, {}},
        {"RR", 2022, {3, 73, 27, 1, 42, 0}, {"FONCODIGO:2124"}},
        // FONRO: "0000" and the five years before the fiscal year (one call site in a loop).
        {"RR", 2021, {2, 54, 0, 6, 0, 0}, {}},
        {"RR", 2019, {2, 52, 0, 6, 0, 0}, {}},
        {"RR", 2018, {0, 43, 0, 0, 0, 0}, {}},
        {"TO", 2022, {3, 73, 37, 1, 0, 0}, {}},
        {"SE", 2023, {0, 0, 0, 333, 0, 0}, {}},
        {"SE", 2022, {0, 0, 0, 297, 0, 0}, {}},
        {"SE", 2020, {0, 0, 0, 194, 0, 0}, {}},
        {"BA", 2020, {0, 0, 1, 0, 0, 0}, {}},
        {"RS", 2023, {0, 3, 84, 28, 0, 0}, {}},
        {"GO", 2022, {0, 2, 68, 0, 69, 0}, {}},
        {"GO", 2021, {0, 2, 56, 0, 59, 0}, {}},
        {"RO", 2023, {7, 3, 84, 28, 0, 0}, {}},
        {"RO", 2022, {7, 3, 79, 26, 0, 0}, {}},
        {"AL", 2022, {0, 0, 0, 200, 0, 0}, {}},
        {"PA", 2018, {0, 0, 0, 86, 0, 0}, {}},
        {"PA", 2020, {0, 0, 0, 151, 0, 0}, {}},
        {"PA", 2021, {0, 0, 0, 185, 0, 0}, {}},
        {"PA", 2022, {0, 0, 0, 189, 0, 0}, {}},
        {"PE", 2021, {0, 0, 0, 61, 0, 0}, {}},
        {"MS", 2023, {2, 79, 17, 0, 0, 0}, {"FONINDUSO:1"}},
        {"MS", 2022, {0, 2, 61, 0, 65, 0}, {}},
        {"MS", 2021, {0, 2, 62, 0, 65, 0}, {"FONCODIGO:18", "FONCODIGO:19", "FONCODIGO:47", "FONCODIGO:48"}},
        {"MS", 2020, {0, 2, 62, 0, 69, 0}, {"FONCODIGO:88", "CA:002", "CA:515"}},
        {"MS", 2019, {0, 2, 56, 0, 46, 0}, {}},
        {"MA", 2018, {0, 5, 25, 27, 0, 0}, {}},
        {"MA", 2019, {0, 5, 29, 24, 0, 0}, {}},
        {"MA", 2020, {0, 2, 30, 67, 0, 0}, {}},
        {"MA", 2021, {0, 2, 30, 120, 0, 0}, {}},
        {"MA", 2022, {3, 79, 0, 0, 0, 0}, {}},
        {"MA", 2023, {3, 84, 0, 0, 0, 0}, {}},
        {"MT", 2015, {6, 3, 29, 43, 0, 0}, {}},
        {"MT", 2016, {8, 3, 33, 43, 0, 0}, {}},
        {"MT", 2019, {8, 2, 42, 43, 0, 0}, {}},
        {"MT", 2020, {8, 2, 46, 49, 0, 0}, {}},
        {"MT", 2022, {9, 3, 84, 30, 0, 0}, {}},
        {"SP", 2023, {0, 17, 0, 0, 135, 0}, {"CA:260", "CA:261", "CA:262", "CA:263", "CA:271", "CA:272", "CA:273", "CA:274"}},
        {"SP", 2021, {0, 17, 0, 0, 133, 0}, {"CA:260", "CA:261", "CA:262", "CA:263", "CA:271", "CA:272", "CA:273", "CA:274"}},
        {"MG", 2019, {5, 16, 2, 0, 38, 0}, {}},
        {"MG", 2020, {5, 16, 2, 0, 40, 0}, {}},
        {"MG", 2021, {5, 16, 2, 0, 47, 0}, {}},
        {"MG", 2022, {5, 16, 2, 0, 75, 0}, {}},
        {"MG", 2023, {2, 77, 11, 14, 1, 0}, {}},
    };
    // RR 2021 and RR 2019 are the two blocks. Six rows from two call sites leave four rows too
    // many in each, so 4 * 2 = 8 is taken off the total below. The FONRO rows of RR add up to 1 +
    // 1 + 6 + 6 = 14, and 14 - 8 gives the 6 that stands in the RR group of the sum.
    const int blocosComAnos = 2;  // each writes six FONRO rows from two call sites
    const char* tabelas[] = {"FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO", "CA", "VINCODIGO"};
    // Sums over all blocks, by table. The first groups of the expected sum follow the same table
    // order: the leading 10 is the FONINDUSO rows of CE and PB, 2 + 2 + 3 + 3. Later groups are
    // split by block or year instead, so a new row in esperados needs its share added there too.
    int totais[6] = {};
    for (const Esperado& e : esperados) {
        SCOPED_TRACE(std::string(e.uf) + " " + std::to_string(e.ano));
        // This set spans the six tables of a block, while vistos starts empty for each table. A
        // code that appears in both FONGRUPO and CA is therefore no repetition, and the table name
        // in front of the code tells where a real one was found.
        std::set<QString> repetidos;
        for (int t = 0; t < 6; ++t) {
            const auto linhas = checks::listaCarga(e.uf, tabelas[t], e.ano);
            EXPECT_EQ(static_cast<int>(linhas.size()), e.n[t]) << tabelas[t];
            totais[t] += static_cast<int>(linhas.size());
            std::set<QString> vistos;
            for (const LinhaLista& l : linhas) {
                QString chave = l.texto(0);
                // A VINCODIGO row is identified by its first two cells together. With the first
                // cell alone, one code linked to several others would be reported as a repetition.
                if (QLatin1String(tabelas[t]) == QLatin1String("VINCODIGO")) chave += "/" + l.texto(1);
                // The insertion reports false when the key was already there. A code written three
                // times still gives one entry, since repetidos is a set.
                if (!vistos.insert(chave).second) repetidos.insert(QLatin1String(tabelas[t]) + ":" + chave);
            }
        }
        // Whole sets are compared, so the test fails on a new repetition and also when one of the
        // known ones disappears.
        EXPECT_EQ(repetidos, e.repetidos);
    }
    // The share of the loader's call sites of the blocks above (CE, PB; RN, RR).
    EXPECT_EQ(totais[0] + totais[1] + totais[2] + totais[3] + totais[4] + totais[5] - 4 * blocosComAnos,
              10 + 242 + 150 + 376 + 180 + 4 + (12 + 219 + 45 + 0 + 151 + 33) + (10 + 306 + 55 + 6 + 84 + 0) +
                  (3 + 73 + 37 + 1) + (333 + 297 + 194) + 1 + 115 + (139 + 117) + (122 + 115) + 200 + (86 + 151 + 185 + 189) + 61 +
                  // MS: the lists shared by several years count once per year here
                  (98 + 209) + 3 * (2 + 56) + 46 + 65 +
                  // MA: each block has call sites of its own
                  (57 + 58 + 99 + 152 + 82 + 87) +
                  // MT: 91 call sites before 2019, whose 77 rows for every year count twice here (81 + 87)
                  (91 + 77) + 95 + 105 + 126 +
                  // SP; MG
                  (152 + 150) + (61 + 63 + 70 + 98 + 105));
    // A year without a list of its own takes the list of its band: SP 2022 gets the 133 rows of
    // 2021, and 2020 lies before the first SP band and gets nothing. MG has no lower limit, so
    // 2010 already gets the 2019 list.
    EXPECT_EQ(checks::listaCarga("SP", "CA", 2022).size(), 133u);
    EXPECT_TRUE(checks::listaCarga("SP", "CA", 2020).empty());
    EXPECT_EQ(checks::listaCarga("MG", "FONGRUPO", 2010).size(), 16u);
    // RR 2020 is served by the block whose lists start in 2019, yet the years count back from the
    // fiscal year asked for, 2020, and not from the year of the list. Their order is checked as
    // well.
    EXPECT_EQ(checks::codigosCarga("RR", "FONRO", 2020), QStringList({"0000", "2019", "2018", "2017", "2016", "2015"}));
    EXPECT_TRUE(checks::listaCarga("RR", "FONGRUPO", 2024).empty());

    // Pairs of fiscal year and number of rows. The year 2030 gives the same 252 rows as 2023, so
    // the last list stays in force, while 2018 lies before the first one.
    const int stn[][2] = {{2019, 186}, {2020, 130}, {2021, 142}, {2022, 237}, {2023, 252}, {2030, 252}};
    for (const auto& s : stn) EXPECT_EQ(checks::listaCarga("STN", "FONTE_STN", s[0]).size(), static_cast<size_t>(s[1])) << s[0];
    EXPECT_TRUE(checks::listaCarga("STN", "FONTE_STN", 2018).empty());
    // A table that a block does not write gives an empty list, not an exception. That is why the
    // zeros in esperados can go through the same call as the other counts. The lookup by exact
    // name, lerLista, throws instead, as the test of malformed lines shows.
    EXPECT_TRUE(checks::listaCarga("CE", "FONCODIGO", 2019).empty());
    EXPECT_EQ(checks::codigosCarga("PB", "FONCODIGO", 2023).front(), "0000");
}

// The cases take the years at the edges of each state's bands. Some states reach back without
// limit (MT 2010 uses the 2015 lists), some run on without end (CE 2031 uses 2022), and some have
// gaps or stop: PA has nothing for 2019 and 2023, MT nothing for 2021, RR nothing from 2024.
TEST(BlocosCarga, OneBlockPerStateAndYearByBandAndElseChain) {
    // First year of the block's lists, or 0 when no block runs.
    const struct {
        const char* uf;
        int ano;
        int lista;
    } casos[] = {
        {"CE", 2019, 2019}, {"CE", 2020, 2020}, {"CE", 2021, 2020}, {"CE", 2010, 2020}, {"CE", 2022, 2022},
        {"CE", 2031, 2022}, {"PB", 2017, 0},    {"PB", 2018, 2018}, {"PB", 2019, 2018}, {"PB", 2020, 2020},
        {"PB", 2021, 2020}, {"PB", 2022, 2022}, {"PB", 2023, 2023}, {"PB", 2024, 2023}, {"ES", 2022, 0},
        {"RN", 2018, 0},    {"RN", 2019, 2019}, {"RN", 2020, 2020}, {"RN", 2021, 2021}, {"RN", 2022, 2022},
        {"RN", 2023, 2023}, {"RN", 2030, 2023}, {"RR", 2017, 0},    {"RR", 2018, 2018}, {"RR", 2019, 2019},
        {"RR", 2020, 2019}, {"RR", 2021, 2021}, {"RR", 2022, 2022}, {"RR", 2023, 2023}, {"RR", 2024, 0},
        {"TO", 2021, 0},    {"TO", 2022, 2022}, {"TO", 2030, 2022}, {"SE", 2019, 0},    {"SE", 2020, 2020},
        {"SE", 2021, 2020}, {"SE", 2022, 2022}, {"SE", 2023, 2023}, {"SE", 2026, 2023}, {"BA", 2019, 0},
        {"BA", 2020, 2020}, {"BA", 2025, 2020}, {"RS", 2022, 0},    {"RS", 2023, 2023}, {"RS", 2030, 2023},
        {"GO", 2020, 0},    {"GO", 2021, 2021}, {"GO", 2022, 2022}, {"GO", 2027, 2022},
        {"RO", 2021, 0},    {"RO", 2022, 2022}, {"RO", 2025, 2023}, {"AL", 2021, 0},    {"AL", 2030, 2022},
        {"PA", 2018, 2018}, {"PA", 2019, 0},    {"PA", 2020, 2020}, {"PA", 2021, 2021}, {"PA", 2022, 2022},
        {"PA", 2023, 0},    {"PE", 2020, 0},    {"PE", 2021, 2021}, {"PE", 2024, 2021},
        {"MS", 2018, 0},    {"MS", 2019, 2019}, {"MS", 2020, 2020}, {"MS", 2021, 2021}, {"MS", 2022, 2022},
        {"MS", 2023, 2023}, {"MS", 2029, 2023},
        {"MA", 2017, 0},    {"MA", 2018, 2018}, {"MA", 2019, 2019}, {"MA", 2020, 2020}, {"MA", 2021, 2021},
        {"MA", 2022, 2022}, {"MA", 2023, 2023}, {"MA", 2030, 2023}, {"MT", 2010, 2015}, {"MT", 2015, 2015},
        {"MT", 2016, 2016}, {"MT", 2018, 2016}, {"MT", 2019, 2019}, {"MT", 2020, 2020}, {"MT", 2021, 0},
        {"MT", 2022, 2022}, {"MT", 2025, 2022},
        {"SP", 2020, 0},    {"SP", 2021, 2021}, {"SP", 2022, 2021}, {"SP", 2023, 2023}, {"SP", 2030, 2023},
        {"MG", 2010, 2019}, {"MG", 2019, 2019}, {"MG", 2020, 2020}, {"MG", 2021, 2021}, {"MG", 2022, 2022},
        {"MG", 2023, 2023}, {"MG", 2030, 2023},
    };
    for (const auto& c : casos) {
        const auto b = checks::blocosDaVez(c.uf, c.ano);
        // Zero stands for an empty result, and testing for it first keeps front() from being
        // called on an empty container. Only the first block is looked at here, so a second one
        // for the same year would go unnoticed without the loop below.
        EXPECT_EQ(b.empty() ? 0 : b.front()->anoArquivo, c.lista) << c.uf << " " << c.ano;
    }
    // Two blocks for one state and year would both write the same tables. The 36 years run well
    // past both ends of the bands, so an overlap shows up even where no case above was written.
    // Having no block is allowed.
    for (const char* uf : {"CE", "PB", "RN", "RR", "TO", "SE", "BA", "RS", "GO", "RO", "AL", "PA", "PE", "MS", "MA", "MT", "SP", "MG"})
        for (int ano = 2000; ano <= 2035; ++ano) EXPECT_LE(checks::blocosDaVez(uf, ano).size(), 1u) << uf << " " << ano;
}

TEST(ListasFontes, EveryFileParsesFitsItsColumnsAndEncodesToWin1252) {
    // Widths of the company database's columns, by table and cell.
    const std::map<QString, std::vector<int>> larguras = {
        {"FONINDUSO", {2, 250}},      {"FONGRUPO", {4, 4, 250}}, {"FONCODIGO", {4, 1, 250, 1}}, {"FONRO", {10, 250}},
        {"VINCODIGO", {4, 4, 250}},   {"CA", {4, 250, 250, 4, 250}}, {"FONTE_STN", {20, 250, 1000}},
    };
    // The names come from the compiled-in set itself, so a list added there is checked without
    // touching the loop. The number is fixed so that a list dropped from the build, or added by
    // accident, is noticed.
    const QStringList listas = checks::listasCompiladas();
    EXPECT_EQ(listas.size(), 164);
    int faltam = 0, faltamFuncao = 0;
    for (const QString& nome : listas) {
        const QString uf = nome.section('/', 0, 0);
        // A name such as "CE/FONRO-2019" splits into state, table and year. Only the part after
        // the last hyphen is taken off, and the underscore in FONTE_STN is left alone.
        const QString tabela = nome.section('/', 1).section('-', 0, -2);
        const int ano = nome.section('-', -1).toInt();
        const auto& linhas = checks::lerLista(uf, tabela, ano);
        EXPECT_FALSE(linhas.empty()) << nome.toStdString();
        for (const LinhaLista& l : linhas) {
            for (std::size_t i = 0; i < l.celulas.size(); ++i) {
                if (!l.celulas[i]) {
                    // The conditional picks which counter the increment applies to. Absent texts
                    // in the third column of FONTE_STN are counted apart from the rest. An absent
                    // cell has no value to measure or encode, so the loop goes on to the next one.
                    ++(tabela == QLatin1String("FONTE_STN") && i == 2 ? faltamFuncao : faltam);
                    continue;
                }
                // The lookup with at() throws for a table that has no entry in larguras, so a new
                // table must be given its widths first. The size counts characters and not UTF-8
                // bytes, which fits columns whose characters take one byte each in WIN1252.
                EXPECT_LE(l.celulas[i]->size(), larguras.at(tabela)[i]) << nome.toStdString() << " " << l.texto(0).toStdString();
                // The conversion throws on a character that WIN1252 cannot represent. Finding it
                // here names the list, instead of letting a load fail on a company's database.
                EXPECT_NO_THROW(db::win1252::deUtf8(l.celulas[i]->toStdString())) << nome.toStdString();
            }
        }
    }
    // The texts the published lists hold but this system was not given (see the README).
    EXPECT_EQ(faltam, 5351);  // with 48 MS linked flags
    // Both numbers are exact, so supplying a text that was absent means lowering the matching
    // count.
    EXPECT_EQ(faltamFuncao, 480);
}

TEST(ListasFontes, MalformedLinesAreRefusedWithTheirPlace) {
    // The comment line is skipped and the unquoted question mark is accepted as an absent text,
    // which leaves two rows.
    EXPECT_EQ(checks::lerListaTexto("# c\n\"1\"\t?\n\"2\"\t\"a \"\"b\"\" \u00a0\"\n", "FONRO", "t").size(), 2u);
    // A doubled quote inside a cell stands for one quote, and the no-break space at the end is
    // kept. Trimming cells would change the published texts.
    EXPECT_EQ(*checks::lerListaTexto("\"2\"\t\"a \"\"b\"\" \u00a0\"\n", "FONRO", "t")[0][1], QString("a \"b\" \u00a0"));
    // In order: too few cells for FONRO, too many, a code without quotes, a space where the tab
    // belongs, a quote that is not closed, and an absent code. The question mark is thus valid for
    // a text but not for the first cell.
    const char* ruins[] = {"\"1\"\n", "\"1\"\t\"a\"\t\"b\"\n", "1\t\"a\"\n", "\"1\" \"a\"\n", "\"1\t\"a\"\n", "?\t\"a\"\n"};
    for (const char* r : ruins) EXPECT_THROW(checks::lerListaTexto(r, "FONRO", "t"), checks::ErroLista) << r;
    EXPECT_THROW(checks::lerLista("XX", "FONRO", 2020), checks::ErroLista);
}

TEST(AtualizaFonteStn, OldFormsMarkersAndCleanUp) {
    {  // 2019: an empty table is left alone.
        BaseVerificacoes base;
        base.empresa("2019", "ES");
        base.cria()->ATUALIZA_FONTE_STN();
        EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONTE_STN"), 0);
    }
    {  // 2019 with an old-form code and the withdrawn one.
        BaseVerificacoes base;
        base.empresa("2019", "ES");
        // The result must be exactly the 186 rows of the 2019 list. Neither old row is left beside
        // them, and the code that was "1.001" is found as "1.001.0000" with the published name in
        // place of "velho".
        base.conexao.execute("INSERT INTO FONTE_STN (PK_FONTE_STN, FONTE_STN, NOME) VALUES (-1, '1.001', 'velho')");
        base.conexao.execute("INSERT INTO FONTE_STN (PK_FONTE_STN, FONTE_STN, NOME) VALUES (-1, '1.941.0000', 'x')");
        auto v = base.cria();
        v->ATUALIZA_FONTE_STN();
        EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONTE_STN"), 186);
        EXPECT_EQ(umTexto(base.conexao, "SELECT NOME FROM FONTE_STN WHERE FONTE_STN = '1.001.0000'"),
                  "Recursos Ordinários - Recursos do Exercício Corrente");
        EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONTE_STN WHERE FONTE_STN = '1.941.0000'"), 0);
        EXPECT_FALSE(v->cdsAux().active());
    }
    {  // 2020 with its marker: nothing is written.
        BaseVerificacoes base;
        base.empresa("2020", "ES");
        // This one code is what the 2020 load looks for to see that it has already run. Without it
        // the table would receive the 130 rows of that year.
        base.conexao.execute("INSERT INTO FONTE_STN (PK_FONTE_STN, FONTE_STN) VALUES (-1, '1.214.2100')");
        base.cria()->ATUALIZA_FONTE_STN();
        EXPECT_EQ(conta(base.conexao, "SELECT COUNT(*) FROM FONTE_STN"), 1);
    }
    {  // 2030: unused codes go, codes that a commitment or an allocation uses stay, NULLs in between.
        BaseVerificacoes base;
        base.empresa("2030", "ES");
        db::Connection& k = base.conexao;
        for (const char* c : {"7.777", "8.888", "6.666"})
            k.execute(std::string("INSERT INTO FONTE_STN (PK_FONTE_STN, FONTE_STN, FUNCAO) VALUES (-1, '") + c + "', 'f')");
        // In SQL, NOT IN over a set that holds a NULL is not true for any row, so a clean-up that
        // did not allow for it would delete nothing and "6.666" would stay. Both referencing
        // tables get such a row.
        k.execute("INSERT INTO DESDIS (FONTE_STN) VALUES (NULL)");
        k.execute("INSERT INTO DESDIS (FONTE_STN) VALUES ('7.777')");
        k.execute("INSERT INTO DESPES (PKEMP, FONTE_STN) VALUES (1, NULL)");
        k.execute("INSERT INTO DESPES (PKEMP, FONTE_STN) VALUES (2, '8.888')");
        auto v = base.cria();
        // The load is reached through the general entry point here. ES has no block of its own, so
        // the rows come from the STN list.
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros().toStdString(), "");
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONTE_STN WHERE FONTE_STN IN ('7.777', '8.888')"), 2);
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONTE_STN WHERE FONTE_STN = '6.666'"), 0);
        // The 252 rows of the last list plus the two codes in use.
        EXPECT_EQ(conta(k, "SELECT COUNT(*) FROM FONTE_STN"), 254);
        EXPECT_EQ(umTexto(k, "SELECT FUNCAO FROM FONTE_STN WHERE FONTE_STN = '1.501'"),
                  "Outros recursos não vinculados que não se enquadram na especificação acima.");
    }
    {  // A failing probe reaches the caller of the STN load alone.
        BaseVerificacoes base;
        base.empresa("2022", "ES");
        base.conexao.execute("DROP TABLE FONTE_STN");
        auto v = base.cria();
        EXPECT_ANY_THROW(v->ATUALIZA_FONTE_STN());
        // The auxiliary query must be closed on the failing path too, just as after a successful
        // load.
        EXPECT_FALSE(v->cdsAux().active());
    }
}

TEST(VerificaSeAtualizaPlano, ProbesByStateAndYear) {
    struct Caso {
        const char* uf;
        const char* ano;
        bool padrao;
        std::vector<const char*> contas;  // BALCO, TIPO, D_C, IDENTIFICADOR_SUP_FINAN, GRUPO as a VALUES list
        bool esperado;
    };
    // Neighbouring cases mostly differ in one value, which shows what the probe depends on. For RO
    // 2020 the account "237110101" gives true with D and false with C; for PE 2020 "237" gives
    // true and "2371" false; for PB 2020 either a type S or a blank group is enough for true. RS
    // answers to its long account only in 2019, not in 2018 or 2024.
    const Caso casos[] = {
        {"ES", "2022", false, {}, true},
        {"ES", "2022", false, {"'111', 'A', 'D', 'P', '1'"}, false},
        {"ES", "2022", false, {"'2311', 'A', 'D', NULL, '1'"}, true},
        {"ES", "2022", true, {"'111', 'A', 'D', 'P', '1'"}, false},
        {"ES", "2021", true, {"'111', 'A', 'D', 'P', '1'"}, true},  // row 11: no '4112199' credit account
        {"RO", "2020", false, {"'237110101', 'A', 'D', 'P', '1'"}, true},
        {"RO", "2020", false, {"'237110101', 'A', 'C', 'P', '1'"}, false},
        {"RO", "2022", false, {"'237110101', 'A', 'D', 'P', '1'"}, true},
        {"RO", "2022", false, {"'237110101', 'A', 'X', 'P', '1'"}, false},
        {"PE", "2020", false, {"'237', 'A', 'D', NULL, '1'"}, true},
        {"PE", "2020", false, {"'2371', 'A', 'D', NULL, '1'"}, false},
        {"PB", "2020", false, {"'111', 'S', 'D', 'P', '1'"}, true},
        {"PB", "2020", false, {"'111', 'A', 'D', 'P', ' '"}, true},
        {"PB", "2020", false, {"'111', 'A', 'D', 'P', '1'"}, false},
        {"RS", "2019", false, {"'111', 'A', 'D', 'P', '1'"}, true},
        {"RS", "2019", false, {"'464010100000000', 'A', 'D', 'P', '1'"}, false},
        {"RS", "2018", false, {"'111', 'A', 'D', 'P', '1'"}, false},  // no RS row: the pending false stays
        {"RS", "2024", false, {"'111', 'A', 'D', 'P', '1'"}, false},
        {"PR", "2016", false, {"'332310', 'S', 'D', 'P', '1'"}, true},
        {"PR", "2016", false, {"'111', 'S', 'D', 'P', '1'"}, false},
        {"PR", "2015", false, {"'2188101010101000000', 'A', 'D', 'P', '1'", "'23581', 'A', 'D', 'P', '1'"}, true},
        {"PR", "2015", false, {"'23581', 'A', 'D', 'P', '1'", "'85315', 'A', 'D', 'P', '1'"}, false},
        {"PA", "2019", false, {"'218810101', 'A', 'D', 'P', '1'"}, true},
        {"BA", "2018", false, {"'111', 'A', 'D', 'P', '1'"}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.ano + (c.padrao ? " padrao" : "") + " " + (c.contas.empty() ? "" : c.contas[0]));
        // A database of its own for each case, because accounts left from an earlier one would
        // answer the probes of the next.
        BaseVerificacoes base;
        base.empresa(c.ano, c.uf);
        for (const char* conta : c.contas)
            base.conexao.execute(std::string("INSERT INTO CONPLA_TCE (BALCO, TIPO, D_C, IDENTIFICADOR_SUP_FINAN, GRUPO) VALUES (") +
                                 conta + ")");
        // The object is created after the company and its accounts are in place. The method only
        // answers the question here; no load is started by the test.
        EXPECT_EQ(criaComPlano(base, c.padrao)->VERIFICA_SE_ATUALIZA_PLANO(), c.esperado);
    }
}
