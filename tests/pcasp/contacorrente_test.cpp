/*
 * Checks, without a database, the column lists and SQL fragments that a state, exercise text, code
 * and mode produce. Answers pass through descrever into one-line texts, despejar groups them by
 * the exercise texts that give them, and compararComModelo holds the result against stored model
 * files. A second test walks the rule tables themselves and checks their structure. The remaining
 * tests pin single answers at band ends, at unreadable years and where a state departs from the
 * common path.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

#include "contacorrente_apoio.h"
#include "db/error.h"
#include "pcasp/contacorrente_interno.h"
#include "pcasp/contacorrente_tabelas.h"

using namespace pcasp;
using namespace contacorrente_teste;

namespace {

// "UNASSIGNED", "ERROR", "LIST a,b" or "TEXT |...|".
QString descrever(const std::function<CamposContaCorrente()>& chamada) {
    // Only a conversion error becomes an answer, so that unreadable years can appear in a dump.
    // Any other exception leaves the function and fails the test.
    try {
        const CamposContaCorrente r = chamada();
        if (!r.atribuido()) return QStringLiteral("UNASSIGNED");
        if (r.ehLista()) return QStringLiteral("LIST ") + r.nomes().join(QLatin1Char(','));
        // The bars make leading and trailing blanks visible, which matter because fragments are
        // joined to other SQL. An assigned empty text prints as "TEXT ||" and stays distinct from
        // UNASSIGNED.
        return QStringLiteral("TEXT |") + r.texto() + QLatin1Char('|');
    } catch (const db::ConversionError&) {
        return QStringLiteral("ERROR");
    }
}

// "*" for every exercise text asked, else the years as ranges and the odd texts quoted.
QString rotularAnos(const QStringList& anos, const QStringList& todos) {
    if (anos.size() == todos.size()) return QStringLiteral("*");
    QStringList partes;
    // inicio == 0 means that no range is open; fechar then adds nothing.
    int inicio = 0, fim = 0;
    auto fechar = [&] {
        if (inicio) partes << (inicio == fim ? QString::number(inicio) : QStringLiteral("%1-%2").arg(inicio).arg(fim));
    };
    for (const QString& a : anos) {
        bool ok = false;
        const int n = a.toInt(&ok);
        // The text must equal the plain form of its number. "2015 " or "20X5" fails this, is
        // skipped without closing the open range, and is quoted by the loop further down.
        if (ok && a == QString::number(n)) {
            // With 2018, 2019, 2021 the first opens a range, 2019 equals fim + 1 and extends it,
            // and 2021 closes it and opens another: "2018-2019,2021".
            if (inicio && n == fim + 1) {
                fim = n;
            } else {
                fechar();
                inicio = fim = n;
            }
        }
    }
    // The last range has no successor to close it, so it is closed here, before the odd texts are
    // appended.
    fechar();
    for (const QString& a : anos)
        if (a != QString::number(a.toInt())) partes << QLatin1Char('"') + a + QLatin1Char('"');
    return partes.join(QLatin1Char(','));
}

// One line per distinct answer of (key, mode), with the exercise texts that give it.
void despejar(QString& saida, const QString& chave, const QStringList& modos,
              const std::function<CamposContaCorrente(const QString& ano, const QString& modo)>& chamada) {
    // The exercise texts are the same for every mode, and rotularAnos needs the full list to
    // recognise "*".
    const QStringList anos = exerciciosDoTeste();
    QStringList linhas;
    // Covers all modes of the key together: a single assigned answer or error in one mode is
    // enough to print the lines of all of them, the unassigned ones included.
    bool tudoVazio = true;
    for (const QString& modo : modos) {
        std::vector<std::pair<QString, QStringList>> respostas;  // in the order first seen
        for (const QString& ano : anos) {
            const QString r = descrever([&] { return chamada(ano, modo); });
            if (r != QLatin1String("UNASSIGNED")) tudoVazio = false;
            // A linear search over a vector keeps the order in which answers appeared; a map would
            // sort them by their SQL text and move lines whenever a text changed.
            auto it = std::find_if(respostas.begin(), respostas.end(), [&](const auto& p) { return p.first == r; });
            if (it == respostas.end())
                respostas.push_back({r, {ano}});
            else
                it->second << ano;
        }
        // The arguments go in through one arg() call, which substitutes in a single pass. Chained
        // calls would search the already inserted SQL for place markers, and some answers contain
        // percent signs.
        for (const auto& [r, quais] : respostas)
            linhas << QStringLiteral("%1 %2 %3: %4").arg(chave, modo, rotularAnos(quais, anos), r);
    }
    if (tudoVazio)
        saida += chave + QStringLiteral(" *: UNASSIGNED\n");
    else
        saida += linhas.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Looks at both tables of a member, as the alternative one can list codes that the main one lacks.
// Rows without listed codes add nothing, so a member made only of such rows yields 0 and is dumped
// for codes -1, 0 and 1.
int maiorCodigo(const cc::Membro& m) {
    int maior = 0;
    for (const cc::Tabela* t : {m.principal, m.alternativa}) {
        // Either table may be absent.
        if (!t) continue;
        for (const cc::Linha& l : t->linhas)
            for (int i = 0; i < l.codigos.quantidade; ++i) maior = std::max(maior, l.codigos.lista[i]);
    }
    return maior;
}

// The lower-case "a" records that modes are case-sensitive. Order matters: dump lines follow it,
// so moving an entry changes the model files.
const QStringList kModos = {"A", "S", "G", "TCES", "TCEG", "L", "a"};

// The states are dumped in the order given, and that order is part of the model file.
QString despejoDosEstados(const QStringList& ufs) {
    QString saida;
    for (const QString& uf : ufs) {
        const int maior = maiorCodigo(cc::membroDoPlano(uf));
        // One code below zero and one above the largest listed are asked as well, so the answer
        // outside the tables is recorded too. A new highest code in a table widens the dump
        // without a change here.
        for (int codigo = -1; codigo <= maior + 1; ++codigo)
            despejar(saida, QStringLiteral("%1 %2").arg(uf).arg(codigo), kModos, [&](const QString& ano, const QString& modo) {
                return camposContaCorrente(contexto(uf, ano), codigo, modo);
            });
    }
    return saida;
}

// Joins three blocks in a fixed order: the MSC fragments under SP for codes -1 to 10, code 6 again
// for each revenue level and four states, and AL's own operation.
QString despejoMSC() {
    QString saida;
    const QStringList modos = {"A", "S", "G", "L", "a"};
    for (int codigo = -1; codigo <= 10; ++codigo)
        despejar(saida, QStringLiteral("MATRIZ %1").arg(codigo), modos, [&](const QString& ano, const QString& modo) {
            return camposMatriz(contexto(QStringLiteral("SP"), ano), codigo, modo);
        });
    // The revenue joins of combination 6 by level and state.
    for (int nivel = 7; nivel <= 11; ++nivel)
        for (const char* uf : {"SP", "PB", "PA", "MS"})
            despejar(saida, QStringLiteral("MATRIZ 6 nivel %1 %2").arg(nivel).arg(QLatin1String(uf)), {"L"},
                     [&](const QString& ano, const QString& modo) {
                         ContextoContaCorrente ctx = contexto(QLatin1String(uf), ano);
                         // The level reaches the rules as a callback. Replacing it fixes the level
                         // for this call, and capturing by value keeps it valid wherever the
                         // context is copied.
                         ctx.nivelReceita = [nivel] { return nivel; };
                         return camposMatriz(ctx, 6, modo);
                     });
    for (int codigo = -1; codigo <= 10; ++codigo)
        despejar(saida, QStringLiteral("AL %1").arg(codigo), modos, [&](const QString& ano, const QString& modo) {
            // AL has its own entry point, so camposMatriz does not cover these answers.
            return camposContaCorrenteAL(contexto(QStringLiteral("AL"), ano), codigo, modo);
        });
    return saida;
}

// One model file and the states whose dumps are written to it, in this order.
struct Familia {
    const char* arquivo;
    QStringList ufs;
};

// The empty state in the last family gives keys that start with a blank, since the key is the
// state, a blank and the code. GO has no dump of its own; DespachoPeloEstadoDoPlano ties it to SP.
const Familia kFamilias[] = {
    {"contacorrente_mg.txt", {"MG"}},
    {"contacorrente_ac_am_ba.txt", {"AC", "AM", "BA"}},
    {"contacorrente_mt_pa.txt", {"MT", "PA"}},
    {"contacorrente_pb_pe.txt", {"PB", "PE"}},
    {"contacorrente_sp_pr_ro.txt", {"SP", "PR", "RO"}},
    {"contacorrente_pi_rr_se.txt", {"PI", "RR", "SE"}},
    {"contacorrente_padrao.txt", {"ES", "AL", ""}},
};

// The ASSERT macros return from this helper only, so after a file that cannot be opened the caller
// still goes on to the next one.
void compararComModelo(const QString& arquivo, const QString& gerado) {
    const QString caminho = QStringLiteral(ORVIK_TEST_DATA "/") + arquivo;
    // Only the value "1" rewrites. The file is then read back and compared as usual, so such a run
    // shows that the file was written, not that the answers are unchanged.
    if (qEnvironmentVariable("ORVIK_REGENERAR") == QLatin1String("1")) {
        // This QFile lives in the inner block so that its destructor flushes and closes the file
        // before it is opened again for reading.
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gerado.toUtf8());
    }
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    const QString modelo = QString::fromUtf8(f.readAll());
    // EXPECT_TRUE on the comparison, instead of EXPECT_EQ, keeps both whole dumps out of the
    // failure message.
    EXPECT_TRUE(modelo == gerado) << arquivo.toStdString() << " differs from the dump; regenerate with ORVIK_REGENERAR=1 "
                                  << "and review the difference";
}

}  // namespace

TEST(ContaCorrente, DespejosIguaisAosModelos) {
    for (const Familia& f : kFamilias) {
        SCOPED_TRACE(f.arquivo);
        compararComModelo(QLatin1String(f.arquivo), despejoDosEstados(f.ufs));
    }
    compararComModelo(QStringLiteral("contacorrente_msc.txt"), despejoMSC());
}

// Reads the tables directly, so it also finds rows that no dumped combination would reach.
TEST(ContaCorrente, FormaDasTabelas) {
    for (const cc::Membro* m : cc::todosOsMembros()) {
        SCOPED_TRACE(m->uf);
        for (const cc::Tabela* t : {m->principal, m->alternativa}) {
            if (!t) continue;
            // Bands are collected per table. The main and the alternative table may cover the same
            // code and years, because only rows within one table compete.
            std::map<int, std::vector<cc::Faixa>> faixas;
            for (const cc::Linha& l : t->linhas) {
                // Codes unique per band: no two rows of a code share a year.
                const int n = l.codigos.qualquer ? 1 : l.codigos.quantidade;
                for (int i = 0; i < n; ++i) {
                    // A row for any code gets INT_MIN as its key. It is thus compared with other
                    // such rows, and not with rows that list codes.
                    const int codigo = l.codigos.qualquer ? INT_MIN : l.codigos.lista[i];
                    // Bands include both ends, so they must be strictly apart. 2012-2018 and
                    // 2019-2024 pass because 2018 < 2019; 2012-2018 and 2018-2024 fail both
                    // comparisons, as they share 2018.
                    for (const cc::Faixa& f : faixas[codigo])
                        EXPECT_TRUE(f.ate < l.anos.de || l.anos.ate < f.de) << "code " << codigo << " in overlapping bands";
                    // Added after the comparison, so a row is not checked against itself.
                    faixas[codigo].push_back(l.anos);
                    // A row may point to another table for its answer through como. That table has
                    // to contain the code, in whatever band, or the reference leads nowhere.
                    if (l.como) {
                        bool achou = false;
                        for (const cc::Linha& outra : l.como->linhas) achou = achou || outra.codigos.contem(codigo);
                        EXPECT_TRUE(achou) << "code " << codigo << " refers to a table without it";
                    }
                }
                EXPECT_LE(l.anos.de, l.anos.ate);
                // Every named item is known and every bare name is a column name.
                for (const char* celula : {l.nomes, l.selecao, l.agrupamento}) {
                    // Cells that are null or start with one of these two control characters are
                    // not lists of names and cannot be split by nomesDaLista.
                    if (!celula || celula[0] == '\x01' || celula[0] == '\x02') continue;
                    for (const QString& nome : cc::nomesDaLista(celula)) {
                        if (nome.startsWith(QLatin1Char('@'))) {
                            // The item is looked up in the table that holds the row, without its
                            // leading "@", so a name known only to another table fails.
                            EXPECT_NE(cc::acharItemNomeado(*t, QStringView(nome).mid(1)), nullptr) << nome.toStdString();
                        } else {
                            // Accepts a bare upper-case name such as VINCODIGO_TCE. A qualified
                            // CONDIA_TCE.UG fails because of the dot, and so does a name with a
                            // blank left by a bad split.
                            static const QRegularExpression coluna(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
                            EXPECT_TRUE(coluna.match(nome).hasMatch()) << nome.toStdString();
                        }
                    }
                }
            }
        }
        // A step for a code that the main table does not list would have no columns to work on.
        // The year band is not compared here, only the code.
        for (const cc::PassoMG& p : m->passosMG) {
            bool achou = false;
            for (const cc::Linha& l : m->principal->linhas) achou = achou || l.codigos.contem(p.codigo);
            EXPECT_TRUE(achou) << p.codigo;
        }
    }
}

namespace {

// Asks with a context made for this one call, so no expectation depends on the one before it.
CamposContaCorrente pedir(const char* uf, const char* ano, int codigo, const char* modo) {
    return camposContaCorrente(contexto(QLatin1String(uf), QLatin1String(ano)), codigo, QLatin1String(modo));
}

}  // namespace

// Asks the last year of one band and the first year of the next, so an end that slips by one year
// fails. MG code 17 loses CONTA after 2020, while code 29 exists only from 2021.
TEST(ContaCorrente, FaixasIncluemAsPontas) {
    EXPECT_TRUE(pedir("MG", "2020", 17, "S").texto().contains(QStringLiteral("CONDIA_TCE.CONTA")));
    EXPECT_FALSE(pedir("MG", "2021", 17, "S").texto().contains(QStringLiteral("CONDIA_TCE.CONTA")));
    EXPECT_FALSE(pedir("MG", "2020", 29, "A").atribuido());
    EXPECT_EQ(pedir("MG", "2021", 29, "A").nomes(), (QStringList{"UG", "BALCO", "FONCODIGO", "VINGRUPO", "ISF"}));
    EXPECT_EQ(pedir("SP", "2017", 2, "A").nomes().size(), 7);
    EXPECT_EQ(pedir("SP", "2018", 2, "A").nomes().size(), 11);
    // BA code 8 has three bands in view: 14 names in 2013, 16 in 2014 and 7 in 2016.
    EXPECT_EQ(pedir("BA", "2013", 8, "A").nomes().size(), 14);
    EXPECT_EQ(pedir("BA", "2014", 8, "A").nomes().size(), 16);
    EXPECT_EQ(pedir("BA", "2016", 8, "A").nomes().size(), 7);
}

TEST(ContaCorrente, DespachoPeloEstadoDoPlano) {
    // Comparing the descriptions instead of the answers lets an unassigned result or a conversion
    // error count as an answer: with "20X5" both states must fail for the same codes and modes.
    for (const char* ano : {"2012", "2019", "2020", "2024", "20X5"})
        for (int codigo = -1; codigo <= 37; ++codigo)
            for (const char* modo : {"A", "S", "G"})
                EXPECT_EQ(descrever([&] { return pedir("GO", ano, codigo, modo); }),
                          descrever([&] { return pedir("SP", ano, codigo, modo); }));
    // AL, an empty state and any other state get the default lists, whatever the year text.
    for (const char* uf : {"AL", "", "ES"}) {
        // Code 999 and -5 as well as the year "abc" get an answer, so the default lists look at
        // neither code nor year.
        EXPECT_EQ(pedir(uf, "abc", 999, "A").nomes(), (QStringList{"UG", "BALCO", "ISF"}));
        EXPECT_EQ(pedir(uf, "2022", -5, "G").texto(),
                  "CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)");
        EXPECT_FALSE(pedir(uf, "2022", 1, "TCES").atribuido());
    }
    // A lower-case mode is another mode.
    EXPECT_FALSE(pedir("MG", "2022", 12, "a").atribuido());
    // An empty text is an answer, unlike nothing.
    EXPECT_TRUE(pedir("AC", "2022", 0, "S").atribuido());
    EXPECT_EQ(pedir("AC", "2022", 0, "S").texto(), "");
    // Callers must test atribuido() to tell this case from code 0 above; an emptiness test would
    // mix them up.
    EXPECT_FALSE(pedir("AC", "2022", 10, "S").atribuido());
}

TEST(ContaCorrente, TransformacoesDeMG) {
    // Expected texts are built from the constant, so these checks follow a change of the
    // expression. The service test holds the expression written out.
    const QString fonte = kFiltroFonteMG;
    // The select text names the expression FONTERECURSO, while the group-by text repeats it bare,
    // since GROUP BY takes no alias definition.
    EXPECT_EQ(pedir("MG", "2022", 12, "TCES").texto(),
              "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, " + fonte + " AS FONTERECURSO");
    EXPECT_EQ(pedir("MG", "2022", 11, "TCEG").texto(),
              "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, TABUNIDADE.CODTCE, CONDIA_TCE.CDFUNCAO, "
              "CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO, " +
                  fonte);
    // Code 14: the funding source takes the place of the first of its columns in each text.
    EXPECT_TRUE(pedir("MG", "2022", 14, "TCES").texto().contains("AS CDACAO, " + fonte + " AS FONTERECURSO, CONDIA_TCE.NDOC"));
    EXPECT_TRUE(pedir("MG", "2022", 14, "TCEG").texto().contains("'0000'), " + fonte + ", CONDIA_TCE.NDOC"));
    // Code 16: from 2021 the source only on financial rows.
    EXPECT_EQ(pedir("MG", "2020", 16, "TCEG").texto(),
              "CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN), " + fonte);
    // Rows whose ISF is not 'F' get NULL as their source. The 2020 text above has the bare
    // expression, so the condition belongs to the later band only.
    EXPECT_EQ(pedir("MG", "2021", 16, "TCES").texto(),
              "CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF, "
              "CASE WHEN COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN " +
                  fonte + " ELSE NULL END AS FONTERECURSO");
    // Code 20: the resource type in the select text only.
    EXPECT_TRUE(pedir("MG", "2019", 20, "TCES").texto().endsWith("ELSE '2'||CONDIA_TCE.ANO_DOC END AS TIPORECURSO"));
    EXPECT_TRUE(pedir("MG", "2019", 20, "TCEG").texto().endsWith("CONDIA_TCE.ANO_DOC"));
    // Code 13 has no step of its own, so "TCES" must give exactly the "S" answer.
    EXPECT_EQ(pedir("MG", "2022", 13, "TCES"), pedir("MG", "2022", 13, "S"));
    EXPECT_FALSE(pedir("MG", "2022", 0, "TCES").atribuido());
    // MG reads the year on every call; the default lists never do.
    EXPECT_THROW(pedir("MG", "20X5", 5, "A"), db::ConversionError);
}

// The 2015 table is chosen by comparing text, not a number: "2015" gives 9 names for code 10,
// while "2015 " with a trailing blank gives the 14 of the main table.
TEST(ContaCorrente, TabelaDeMT2015PeloTextoExato) {
    EXPECT_EQ(pedir("MT", "2015", 10, "A").nomes().size(), 9);
    EXPECT_EQ(pedir("MT", "2016", 10, "A").nomes().size(), 14);
    EXPECT_EQ(pedir("MT", "2015 ", 10, "A").nomes().size(), 14);
    // The 2015 table does not fall back to the main one for a code it lacks; code 40 is unassigned
    // there and has 20 names under another year text.
    EXPECT_FALSE(pedir("MT", "2015", 40, "A").atribuido());
    EXPECT_EQ(pedir("MT", "2015", 13, "S"), pedir("MT", "2016", 13, "S"));  // as the main table
    EXPECT_TRUE(pedir("MT", "2015", 12, "S").texto().endsWith("CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO"));
    // An unreadable year does not throw here, as the text is merely unequal to "2015".
    EXPECT_EQ(pedir("MT", "abc", 40, "A").nomes().size(), 20);
}

TEST(ContaCorrente, TextosExatosDePBePE) {
    EXPECT_EQ(pedir("PB", "2022", 0, "G").texto(), "'Sem conta corrente'");
    // The trailing blank belongs to the expected text; the comparison is exact.
    EXPECT_EQ(pedir("PB", "2016", 4, "G").texto(), "REPLACE(CONDIA_TCE.CODRE,'.','') ");
    EXPECT_TRUE(pedir("PB", "2022", 4, "G").texto().endsWith(") end || VINCODIGO.VINCODIGO_TCE || VINCODIGO.VINCODIGO_TCE"));
    EXPECT_EQ(pedir("PB", "2021", 4, "S").texto(),
              "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, VINCODIGO.VINCODIGO_TCE");
    EXPECT_EQ(pedir("PB", "2022", 4, "A").nomes().last(), "FONCODIGO");
    // PB code 3 reads the year only for "G".
    EXPECT_EQ(pedir("PB", "20X5", 3, "A").nomes().size(), 4);
    EXPECT_THROW(pedir("PB", "20X5", 3, "G"), db::ConversionError);
    // Unlike code 3, code 4 needs the year for the name list as well, so the same unreadable text
    // throws in mode "A".
    EXPECT_THROW(pedir("PB", "20X5", 4, "A"), db::ConversionError);
    EXPECT_EQ(pedir("PE", "2022", 0, "G").texto(),
              "CONDIA_TCE.UG||CONDIA_TCE.BALCO||CASE   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' "
              "THEN '1'   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'P' THEN '2' ELSE '99' END  AS ISF ");
    EXPECT_EQ(pedir("PE", "2020", 7, "G").texto(), "(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO) ");
    EXPECT_EQ(pedir("PE", "2021", 5, "S").texto().count(QLatin1Char(',')), 5);
}

TEST(ContaCorrente, ExercicioIlegivelSoOndeARegraLe) {
    // Neither code 99 nor mode "X" has to exist for the error to appear, because the year is
    // converted before either is looked at.
    EXPECT_THROW(pedir("RO", "20X5", 99, "X"), db::ConversionError);  // on every call
    EXPECT_THROW(pedir("PI", "20X5", 15, "X"), db::ConversionError);  // before the mode
    EXPECT_FALSE(pedir("RR", "20X5", 1, "X").atribuido());            // once a mode matched
    // Same state, year and code as the line above; only the valid mode makes the rule reach the
    // year.
    EXPECT_THROW(pedir("RR", "20X5", 1, "A"), db::ConversionError);
    EXPECT_EQ(pedir("SE", "20X5", 1, "A").nomes().size(), 4);
    // PR answers an unreadable year with SP's 2019 list instead of an error.
    EXPECT_EQ(pedir("PR", "20X5", 9, "A"), pedir("SP", "2019", 9, "A"));
    // The trailing blank does no harm here because SP uses the year's number, in contrast to MT's
    // comparison of texts.
    EXPECT_EQ(pedir("SP", "2015 ", 2, "A"), pedir("SP", "2015", 2, "A"));
}

TEST(ContaCorrente, FragmentosMSC) {
    // Level 8 and state SP are the defaults, so the later calls name a level or state only where
    // the join of code 6 depends on it.
    auto matriz = [](const char* ano, int codigo, const char* modo, int nivel = 8, const char* uf = "SP") {
        ContextoContaCorrente ctx = contexto(QLatin1String(uf), QLatin1String(ano));
        ctx.nivelReceita = [nivel] { return nivel; };
        return camposMatriz(ctx, codigo, QLatin1String(modo));
    };
    EXPECT_FALSE(matriz("2018", 9, "S").atribuido());
    // Years without rules of their own share one set of answers, on both sides of the 2018 to 2021
    // span. Code 9 exists in that set and is absent in 2018.
    EXPECT_EQ(matriz("2017", 9, "S"), matriz("2023", 9, "S"));
    EXPECT_TRUE(matriz("2018", 3, "S").texto().endsWith("'0' DC "));
    EXPECT_TRUE(matriz("2019", 3, "S").texto().endsWith("'0' DC, "));
    EXPECT_EQ(matriz("2022", 3, "G").texto(),
              " ,C.CONTA_MATRIZ, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, "
              "X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null END ");
    EXPECT_EQ(matriz("2022", 4, "G").texto(),
              " ,C.CONTA_MATRIZ, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, "
              "X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null END, A.FONTE_STN, CASE   WHEN "
              "CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL   ELSE A.COMPFR_STN END ");
    EXPECT_FALSE(matriz("2020", 6, "L", 7).atribuido());
    EXPECT_EQ(matriz("2023", 6, "L", 7).texto(), " LEFT JOIN RECTAB RE ON RE.CODRE = D.CODRE_ORIGEM ");
    // At level 8 the join keeps the first eight characters and appends two zeros: a CODRE of
    // 1234567899 looks for 1234567800 in CODRENUMERO.
    EXPECT_EQ(matriz("2018", 6, "L", 8).texto(),
              " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB D ON D.CODRENUMERO = substring(A.CODRE FROM 1 "
              "FOR 8)||'00' ");
    EXPECT_TRUE(matriz("2023", 6, "L", 8).texto().contains("PEGA_NUMERO(Y.CODRE_ORIGEM)"));
    EXPECT_TRUE(matriz("2023", 6, "L", 8, "PB").texto().contains("FROM RECORC_DEDUCOES Z"));
    // MS at level 10 changes with the year: 2019 lacks its special condition, 2020 pads the twelve
    // characters taken from position 2 with two zeros (14 in all), and 2022 with four (16).
    EXPECT_FALSE(matriz("2019", 6, "L", 10, "MS").texto().contains("substring(a.codre from 10 for 1)"));
    EXPECT_TRUE(matriz("2020", 6, "L", 10, "MS").texto().contains("substring(A.CODRE from 2 for 12) ||'00' WHEN"));
    EXPECT_TRUE(matriz("2022", 6, "L", 10, "MS").texto().contains("substring(A.CODRE from 2 for 12) ||'0000' WHEN"));
    // camposMatriz accepts a year it cannot read, whereas AL's operation below throws for one.
    EXPECT_EQ(matriz("abc", 1, "S").texto(), " C.CONTA_MATRIZ AS PO, ");
    EXPECT_FALSE(matriz("2022", 1, "A").atribuido());

    auto al = [](const char* ano, int codigo, const char* modo) {
        return camposContaCorrenteAL(contexto(QStringLiteral("AL"), QLatin1String(ano)), codigo, QLatin1String(modo));
    };
    EXPECT_FALSE(al("2021", 0, "A").atribuido());
    EXPECT_EQ(al("2022", 0, "A").nomes(), (QStringList{"UG", "BALCO"}));
    EXPECT_EQ(al("2022", 0, "S").texto(), "");
    // The first six names are skipped, so only the two that code 9 appends are pinned.
    EXPECT_EQ(al("2022", 9, "A").nomes().mid(6), (QStringList{"ANO_DOC", "NDOC"}));
    // FONRO is split into two groups of four characters. '15001001' gives '1500' and '1001';
    // '15000000' gives '1500' and NULL, since a second group equal to zero counts as absent.
    EXPECT_EQ(al("2022", 7, "G").texto(),
              " ,CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' "
              "END, A.CDFUNCAO, A.CDSUBFUNCAO,SUBSTRING(A.FONRO FROM 1 FOR 4), CASE   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, "
              "'00000000') FROM 5 FOR 4) AS INTEGER) = 0 THEN NULL   ELSE SUBSTRING(A.FONRO FROM 5 FOR 4) END, A.CDCATEC ");
    EXPECT_THROW(al("20X5", 1, "A"), db::ConversionError);
}
