// Golden dumps of the rules service: every state, year and argument of the operations that
// read no table, one line per distinct answer with its years. ORVIK_REGENERAR=1 rewrites them.
#include <gtest/gtest.h>

#include <QFile>
#include <QList>
#include <QMap>
#include <functional>
#include <map>
#include <vector>

#include "apoio_pcasp.h"
#include "pcasp/filtrospadrao.h"
#include "pcasp/tabelasuf.h"

using namespace pcasp;

namespace {

// The empty state and "XX" are added to record the answers for a missing and an unknown state.
QStringList estados() {
    QStringList l = UFStrings();
    l << "" << "XX";
    return l;
}

// Years come in ascending order because Dump::faixas joins only neighbours. The texts with blanks
// are optional, while the unreadable "20x1" is always included.
QStringList anos(bool textosEstranhos) {
    QStringList l;
    for (int a = 2012; a <= 2024; ++a) l << QString::number(a);
    if (textosEstranhos) l << "2015 " << " 2015";
    l << "20x1";
    return l;
}

// Turns a failure into an answer, so one throwing combination does not end the dump. The quotes
// show blanks and empty answers and set a returned text apart from an error message, which has
// none.
QString resposta(const std::function<QString()>& f) {
    try {
        return QLatin1Char('"') + f() + QLatin1Char('"');
    } catch (const std::exception& e) {
        return QStringLiteral("ERRO: ") + QString::fromUtf8(e.what());
    }
}

QString simNao(bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); }

// Answers by question, then state, then year text, in the order asked.
class Dump {
public:
    // Stores answers as they come and does not look for repeats. A year asked twice for one
    // question and state would appear twice, so callers must keep the question text distinct and
    // the years ascending.
    void add(const QString& pergunta, const QString& uf, const QString& ano, const QString& r) {
        if (!ordem_.contains(pergunta)) ordem_ << pergunta;
        auto& porUf = respostas_[pergunta];
        if (!ufs_[pergunta].contains(uf)) ufs_[pergunta] << uf;
        porUf[uf].push_back({ano, r});
    }

    // Grouping happens only here, after all answers are in, because two states can be merged only
    // once their full runs of years are known.
    QString texto() const {
        QString out;
        for (const QString& p : ordem_) {
            // States whose year-by-year answers agree share their lines.
            QList<QPair<QStringList, QList<QPair<QString, QString>>>> grupos;
            for (const QString& uf : ufs_.value(p)) {
                // Compares the condensed year ranges, not the raw answers. Two states share a
                // group only if each range and its answer agree in order.
                const auto linhas = faixas(respostas_.at(p).at(uf));
                bool achou = false;
                for (auto& g : grupos)
                    if (g.second == linhas) {
                        // The empty state is written as '' so that it stays visible in the joined
                        // list.
                        g.first << (uf.isEmpty() ? QStringLiteral("''") : uf);
                        achou = true;
                        break;
                    }
                // No earlier group matched, so this state opens one. Groups therefore appear in
                // the order of their first state.
                if (!achou) grupos.append({QStringList{uf.isEmpty() ? QStringLiteral("''") : uf}, linhas});
            }
            for (const auto& g : grupos) {
                // "*" stands for the states that were asked, not for all that exist: a question
                // put to ES alone is also written with "*".
                const QString quem = grupos.size() == 1 ? QStringLiteral("*") : g.first.join(',');
                for (const auto& [faixa, r] : g.second) out += p + " | " + quem + " | " + faixa + " | " + r + "\n";
            }
        }
        return out;
    }

private:
    // Consecutive numeric years with one answer become a range; other year texts stand alone.
    static QList<QPair<QString, QString>> faixas(const std::vector<std::pair<QString, QString>>& v) {
        QList<QPair<QString, QString>> r;
        int de = 0, ate = 0;
        QString atual;
        bool aberta = false;
        auto fecha = [&] {
            // A range of one year is written as that year alone, without a dash.
            if (aberta) r.append({de == ate ? QString::number(de) : QString::number(de) + "-" + QString::number(ate), atual});
            aberta = false;
        };
        for (const auto& [ano, resp] : v) {
            bool ok = false;
            const int a = ano.toInt(&ok);
            // Converting back and comparing keeps "2015 " and " 2015" out of the ranges, even
            // though toInt can read them.
            const bool numero = ok && QString::number(a) == ano;
            // A year extends the range only if the range is open, the answer is the same and no
            // year is skipped. 2012 and 2013 with A and 2014 with B give "2012-2013" for A and
            // "2014" for B.
            if (numero && aberta && resp == atual && a == ate + 1) {
                ate = a;
                continue;
            }
            // Reached on a changed answer, a gap or an odd text. The open range is written first,
            // so that the lines keep the order in which the years were asked.
            fecha();
            if (numero) {
                de = ate = a;
                atual = resp;
                aberta = true;
            } else {
                r.append({QLatin1Char('"') + ano + QLatin1Char('"'), resp});
            }
        }
        // The last range is still open when the years run out.
        fecha();
        return r;
    }

    // The two lists keep the order of asking; the map below would otherwise sort questions and
    // states alphabetically in the output.
    QStringList ordem_;
    QMap<QString, QStringList> ufs_;
    // Question, then state, then pairs of year text and answer. The pairs are a vector because
    // faixas depends on their order.
    std::map<QString, std::map<QString, std::vector<std::pair<QString, QString>>>> respostas_;
};

// Compares a dump with its stored file and reports the first differing line instead of the whole
// text.
void confere(const QString& nome, const QString& gerado) {
    const QString caminho = QStringLiteral(ORVIK_TEST_DATA "/") + nome;
    // The presence of the variable is enough, whatever its value. The inner block closes the
    // written file before it is read back below.
    if (qEnvironmentVariableIsSet("ORVIK_REGENERAR")) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gerado.toUtf8());
    }
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    const QString esperado = QString::fromUtf8(f.readAll());
    if (esperado == gerado) return;
    const QStringList a = esperado.split('\n'), b = gerado.split('\n');
    // value(i) returns an empty string past the end, so a dump that is longer or shorter than the
    // model can be compared line by line without a bounds check.
    for (int i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i)) {
            ADD_FAILURE() << nome.toStdString() << " line " << i + 1 << "\nexpected: " << a.value(i).toStdString()
                          << "\n     got: " << b.value(i).toStdString();
            // Stops at the first difference, as one added or lost line shifts the rest and would
            // report nearly all of them.
            return;
        }
}

// Runs fn for every state, year and (own or standard tables), with the service or the
// construction failure.
void paraCada(bool textosEstranhos, const std::function<void(const QString& uf, const QString& ano, bool padrao,
                                       const std::function<std::shared_ptr<TPCASP>()>& servico)>& fn) {
    // The own tables are run for all states and years before the standard ones, which decides the
    // order of the questions in the dump.
    for (bool padrao : {false, true})
        for (const QString& uf : estados())
            for (const QString& ano : anos(textosEstranhos)) {
                // One service per combination is built here and shared by all the questions that
                // fn asks about it.
                std::shared_ptr<TPCASP> s;
                QString erro;
                try {
                    s = testepcasp::servicoEmMemoria(uf, ano, padrao);
                } catch (const std::exception& e) {
                    // The message is kept, not thrown, so that each question can record it as its
                    // own answer.
                    erro = QString::fromUtf8(e.what());
                }
                // A year the constructor cannot read is in the rules dump already.
                if (!s && !textosEstranhos) continue;
                // The callback refers to local variables of this loop, so fn must call it before
                // returning and not store it.
                fn(uf, ano, padrao, [&]() -> std::shared_ptr<TPCASP> {
                    // Throwing here, inside the question, lets resposta catch it; the prefix
                    // separates a failed construction from an error of the operation itself.
                    if (!s) throw std::runtime_error(("construção: " + erro).toStdString());
                    return s;
                });
            }
}

QString tabelas(bool padrao) { return padrao ? QStringLiteral("[padrão]") : QStringLiteral("[próprias]"); }

}  // namespace

TEST(PcaspGolden, Regras) {
    Dump d;
    paraCada(true, [&](const QString& uf, const QString& ano, bool padrao, const auto& servico) {
        // The tag makes own and standard tables two questions. Without it the second pass would
        // append the same years again to the first one's answers.
        const QString t = tabelas(padrao);
        d.add("GetNivelReceita " + t, uf, ano, resposta([&] { return QString::number(servico()->GetNivelReceita()); }));
        d.add("GetMascaraReceita " + t, uf, ano, resposta([&] { return servico()->GetMascaraReceita(); }));
        d.add("GetContaControleRenuncia " + t, uf, ano, resposta([&] { return simNao(servico()->GetContaControleRenuncia()); }));
        // The questions below carry no table tag, so they may be asked in one pass only.
        if (padrao) return;
        d.add("GetMascaraFonteSTN", uf, ano, resposta([&] { return servico()->GetMascaraFonteSTN(); }));
        d.add("GetSubdesdobroLength(uf)", uf, ano, resposta([&] { return QString::number(servico()->GetSubdesdobroLength(uf)); }));
        // The same length is asked with the state in lower case, which records whether case
        // matters.
        d.add("GetSubdesdobroLength(uf minúsculo)", uf, ano,
              resposta([&] { return QString::number(servico()->GetSubdesdobroLength(uf.toLower())); }));
        for (const char* alias : {"T", ""})
            d.add(QStringLiteral("GetFonteOrdinario('%1')").arg(alias), uf, ano,
                  resposta([&] { return servico()->GetFonteOrdinario(alias); }));
        for (const char* c : {"3.3.90.30.01", "3.3.71.30.01", "3.3.90.32.00", "3.3.71.32.00", "3.4.90.52.00", "339030"})
            d.add(QStringLiteral("GetControlaEstoqueConsumoImediato('%1')").arg(c), uf, ano,
                  resposta([&] { return simNao(servico()->GetControlaEstoqueConsumoImediato(c)); }));
        for (const char* c : {"1.1.1.2.50.01.01.00", "1.7.1.8.01.1.1.00.00.00.00.00", "1.1"})
            d.add(QStringLiteral("TCodre('%1').ToString").arg(c), uf, ano, resposta([&] {
                      // Does not use the service, so an unreadable year shows what ToString makes
                      // of it and not the construction failure.
                      return TCodre(c).ToString(ufConhecida(uf), ano);
                  }));
        for (const char* c : {"3.3.90.30.01", "3.3.90.30.01.02.03", "3.3.90.30", "3.3.90.30 01"})
            d.add(QStringLiteral("TCatec('%1').ToString").arg(c), uf, ano, resposta([&] {
                      // Both forms go into one answer: the text without state and year, then the
                      // text formatted for them. The codes differ in length and one contains a
                      // blank.
                      const TCatec k(c);
                      return k.ToString() + " / " + k.ToString(ufConhecida(uf), ano);
                  }));
    });
    confere("regras.txt", d.texto());
}

TEST(PcaspGolden, FiltrosPadrao) {
    Dump d;
    // The two aliases are varied independently between given and empty, and the last pair adds
    // blanks, as they end up inside the filter text.
    const QList<QPair<QString, QString>> aliases = {{"D", "E"}, {"D", ""}, {"", "E"}, {"", ""}, {" ", " E "}};
    // Covers no selection, indices out of ascending order, and a list containing 99 and -1, to
    // record what the filters do with each.
    const QList<QList<int>> marcados = {{}, {0, 2}, {16, 3}, {13, 10, 99, -1}, {10, 14, 15}};
    paraCada(false, [&](const QString& uf, const QString& ano, bool padrao, const auto& servico) {
        if (padrao) return;  // the filters read the company's own state only
        // Walks the enumeration by number up to TpLista. A value inserted before it joins the dump
        // by itself and shifts the numbers in the questions; one added after it needs a new bound.
        for (int m = 0; m <= static_cast<int>(TypeFiltrosPadrao::TpLista); ++m)
            for (const auto& [orc, emp] : aliases)
                d.add(QStringLiteral("Despesa %1 ('%2','%3')").arg(m).arg(orc, emp), uf, ano, resposta([&] {
                          return servico()->GetFiltrosPadraoDespesa(orc, emp, static_cast<TypeFiltrosPadrao>(m), {});
                      }));
        for (const QList<int>& l : marcados) {
            // The indices go into the question text, so each selection is a question of its own.
            QStringList n;
            for (int i : l) n << QString::number(i);
            d.add(QStringLiteral("Despesa índices [%1] ('D','E')").arg(n.join(',')), uf, ano, resposta([&] {
                      return servico()->GetFiltrosPadraoDespesa("D", "E", TypeFiltrosPadrao::TpIndiceComponente, l);
                  }));
            d.add(QStringLiteral("CC índices [%1] ('C')").arg(n.join(',')), uf, ano, resposta([&] {
                      return servico()->GetFiltrosPadraoCC("C", TypeFiltrosPadraoCC::TpIndiceComponenteCC, l);
                  }));
            d.add(QStringLiteral("Receita índices [%1] ('R')").arg(n.join(',')), uf, ano, resposta([&] {
                      return servico()->GetFiltrosPadraoReceita("R", TypeFiltrosPadraoRec::TpIndiceComponenteRec, l);
                  }));
        }
        for (int m = 0; m <= static_cast<int>(TypeFiltrosPadraoCC::TpListaCC); ++m)
            for (const char* tab : {"C", ""})
                d.add(QStringLiteral("CC %1 ('%2')").arg(m).arg(tab), uf, ano, resposta([&] {
                          return servico()->GetFiltrosPadraoCC(tab, static_cast<TypeFiltrosPadraoCC>(m), {});
                      }));
        for (int m = 0; m <= static_cast<int>(TypeFiltrosPadraoRec::TpListaRec); ++m)
            for (const char* tab : {"R", ""})
                d.add(QStringLiteral("Receita %1 ('%2')").arg(m).arg(tab), uf, ano, resposta([&] {
                          return servico()->GetFiltrosPadraoReceita(tab, static_cast<TypeFiltrosPadraoRec>(m), {});
                      }));
    });
    // The labels depend on neither state nor year, so they are written once ahead of the dump
    // instead of passing through it.
    QString rotulos;
    for (int m = 0; m <= static_cast<int>(TypeFiltrosPadrao::TpLista); ++m)
        rotulos += QStringLiteral("Rótulo despesa %1 | \"%2\"\n").arg(m).arg(ToString(static_cast<TypeFiltrosPadrao>(m)));
    rotulos += "Rótulos despesa | \"" + RotulosFiltrosPadraoDespesa().join("\" \"") + "\"\n";
    rotulos += "Rótulos CC | \"" + RotulosFiltrosPadraoCC().join("\" \"") + "\"\n";
    rotulos += "Rótulos receita | \"" + RotulosFiltrosPadraoReceita().join("\" \"") + "\"\n";
    confere("filtros.txt", rotulos + d.texto());
}

TEST(PcaspGolden, ComplementosFonteSTN) {
    const QStringList fontes = {"1.410", "2.420", "1.550", "1.970", "1.975", "1.999", "1.111", "1.500", "2.501", "1.540",
                                "1.541", "1.542", "1.543", "1.544", "1.570", "1.571", "1.576", "1.600", "1.602",
                                "1.631", "1.632", "1.634", "1.662", "1.701", "1.705", "1.710", "1.754", "2.800",
                                "1.801", "1.880", "1.898", "15", "..", "", " ", "X12"};
    // Keeps three outcomes apart: no value at all, a value that is not offered, and an offered one
    // with its codes. Labels are left out here and dumped separately below.
    auto texto = [](const std::optional<ComplementosFonteSTN>& c) -> QString {
        if (!c) return QStringLiteral("nada (controle intocado)");
        return QStringLiteral("oferecido=%1 códigos=%2").arg(simNao(c->oferecido), c->codigos.join(','));
    };
    Dump d;
    QStringList anosC;
    for (int a = 2020; a <= 2024; ++a) anosC << QString::number(a);
    anosC << "20x1";
    for (const QString& ano : anosC) {
        // The service is built outside resposta, so for ES even "20x1" must construct; an
        // exception here would end the test.
        auto s = testepcasp::servicoEmMemoria("ES", ano);
        for (const QString& f : fontes) {
            // The source, the function and the entity are combined in full, because a code may
            // depend on all three together.
            for (const char* funcao : {"12.361", "10.301", "04.122"})
                for (int ent : {0, 8})
                    d.add(QStringLiteral("D fonte '%1' função %2 entidade %3").arg(f, funcao).arg(ent), "ES", ano,
                          texto(s->GetComplementoFonteSTN(f, "D", funcao, "", ent)));
            for (const char* codre : {"1.7.1.5.00", "1.1.1.2.50", "1.3.2.1.01.1", "2.4.1.0.00", "2.4.2.0.00", "1.7.2.1.50"})
                for (int ent : {0, 8})
                    d.add(QStringLiteral("R fonte '%1' receita %2 entidade %3").arg(f, codre).arg(ent), "ES", ano,
                          texto(s->GetComplementoFonteSTN(f, "R", "", codre, ent)));
            // "X" is neither of the two kinds asked above and gets both a function and a revenue
            // code, so the answer shows what an unknown kind yields.
            d.add(QStringLiteral("X fonte '%1'").arg(f), "ES", ano, texto(s->GetComplementoFonteSTN(f, "X", "12.361", "1.1.1.2", 8)));
            for (int ent : {0, 8})
                d.add(QStringLiteral("CC fonte '%1' entidade %2").arg(f).arg(ent), "ES", ano, texto(s->GetComplementoFonteSTNCC(f, ent)));
        }
    }
    // The labels that go with the codes, once per label set.
    QString rotulos;
    // Each chosen combination has to return a value, since its labels are read from the optional
    // directly. When rules change, pick one that still offers codes.
    for (const auto& [ano, f] : {std::pair{"2021", "1.410"}, std::pair{"2021", "1.420"}, std::pair{"2022", "1.500"}})
        rotulos += QStringLiteral("Rótulos %1 D %2 entidade 8 | \"").arg(ano, f) +
                   testepcasp::servicoEmMemoria("ES", ano)->GetComplementoFonteSTN(f, "D", "12.361", "", 8)->rotulos.join("\" \"") + "\"\n";
    rotulos += "Rótulos 2023 CC 1.999 | \"" + testepcasp::servicoEmMemoria("ES", "2023")->GetComplementoFonteSTNCC("1.999", 8)->rotulos.join("\" \"") + "\"\n";
    rotulos += "Rótulos 2022 CC 1.500 entidade 8 | \"" + testepcasp::servicoEmMemoria("ES", "2022")->GetComplementoFonteSTNCC("1.500", 8)->rotulos.join("\" \"") + "\"\n";
    rotulos += "Rótulos 2022 R 1.540 | \"" + testepcasp::servicoEmMemoria("ES", "2022")->GetComplementoFonteSTN("1.540", "R", "", "1.7.1.5", 0)->rotulos.join("\" \"") + "\"\n";
    confere("complementos.txt", rotulos + d.texto());
}
