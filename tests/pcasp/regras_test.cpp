// A few rules whose edges the golden dumps show only in passing.
#include <gtest/gtest.h>

#include "apoio_pcasp.h"
#include "pcasp/filtrospadrao.h"
#include "pcasp/tabelasuf.h"

using namespace pcasp;
using testepcasp::servicoEmMemoria;

// Without arguments ToString gives back the dotted code as it came. With a state and a year it
// drops the dots and fits the digits to that state's width: 33903001 has eight, so RS fills up to
// 14 with zeros and SP to 10.
TEST(PcaspRegras, CodigosDaDespesaEDaReceita) {
    const TCatec c("3.3.90.30.01");
    EXPECT_EQ(c.ToString(), "3.3.90.30.01");
    EXPECT_EQ(c.ToString(TPCASPUF::UfRS, "2022"), "33903001000000");
    EXPECT_EQ(c.ToString(TPCASPUF::UfSP, "2022"), "3390300100");
    // The two levels after the subelement are joined without a dot, 02 and 03 into 0203, while a
    // code that stops earlier comes back without added levels.
    EXPECT_EQ(TCatec("3.3.90.30.01.02.03").Subdesdobro, "0203");
    EXPECT_EQ(TCatec("3.3.90.30").ToString(), "3.3.90.30");

    // All eight levels make twelve digits, 111250010100. SP cuts them to 8 in 2018 and to 10 from
    // 2019, and TO keeps the twelve.
    const TCodre r("1.1.1.2.50.01.01.00");
    EXPECT_EQ(r.ToString(TPCASPUF::UfSP, "2018"), "11125001");
    EXPECT_EQ(r.ToString(TPCASPUF::UfSP, "2019"), "1112500101");
    EXPECT_EQ(r.ToString(TPCASPUF::UfTO, "2017"), "111250010100");
    // The year is read as a number, surrounding blanks ignored, like every year rule.
    EXPECT_EQ(r.ToString(TPCASPUF::UfSP, "2018 "), "11125001");
    // Formatting raises on a year that is no number, while GetComplementoFonteSTN answers the same
    // year with no value.
    EXPECT_THROW(r.ToString(TPCASPUF::UfSP, "20x1"), db::ConversionError);
}

TEST(PcaspRegras, MascarasComBarras) {
    // Raw strings, because the backslash before each dot belongs to the mask and is compared too.
    // ES goes from 10 digits in 2018 to 12 in 2019 by one more two-digit group.
    EXPECT_EQ(servicoEmMemoria("RS", "2017")->GetMascaraReceita(), R"(0000\.00\.00\.00\.00\.00\.00;1;_)");
    EXPECT_EQ(servicoEmMemoria("ES", "2019")->GetMascaraReceita(), R"(0000\.00\.0\.0\.00\.00;1;_)");
    EXPECT_EQ(servicoEmMemoria("ES", "2018")->GetMascaraReceita(), R"(0000\.00\.0\.0\.00;1;_)");
    EXPECT_EQ(servicoEmMemoria("ES", "2021")->GetMascaraFonteSTN(), "9.999.9999;1;");
    EXPECT_EQ(servicoEmMemoria("ES", "2022")->GetMascaraFonteSTN(), "9.999;1;");
    // The state asked about is the argument, not the service's own ES, and lower case is accepted.
    // An unknown state raises instead of giving a default length.
    EXPECT_EQ(servicoEmMemoria("ES", "2022")->GetSubdesdobroLength("to"), 8);
    EXPECT_THROW(servicoEmMemoria("ES", "2022")->GetSubdesdobroLength("XX"), PCASPError);
}

TEST(PcaspRegras, FaixasDeAnosFechadasNasPontas) {
    // Each call makes a service of its own, so two results can differ only by the year.
    auto cc = [](const char* ano) { return servicoEmMemoria("ES", ano)->GetFiltrosPadraoCC("D", TypeFiltrosPadraoCC::TpFundeb60CC, {}); };
    // Both ends of the range must give the same text, and the next year a different one, which
    // pins the change between 2020 and 2021.
    EXPECT_EQ(cc("2012"), cc("2020"));
    EXPECT_NE(cc("2020"), cc("2021"));
    EXPECT_TRUE(cc("2021").contains("_.129.0060%"));
    EXPECT_EQ(cc("2022"), "((D.FONTE_STN LIKE '_.54%' AND D.COMPFR_STN = '1070')  )");
    auto saude = [](const char* ano) {
        return servicoEmMemoria("ES", ano)->GetFiltrosPadraoDespesa("D", "", TypeFiltrosPadrao::TpSaude15, {});
    };
    // In LIKE the underscore stands for any one character: 2019 takes source 211 under any first
    // digit, 2020 and 2021 only under 1. In 2022 the code itself becomes 500.
    EXPECT_TRUE(saude("2019").contains("'_.211%'"));
    EXPECT_TRUE(saude("2020").contains("'1.211%'"));
    EXPECT_TRUE(saude("2021").contains("'1.211%'"));
    EXPECT_TRUE(saude("2022").contains("'1.500%'"));
}

TEST(PcaspRegras, FiltrosPorIndiceEListas) {
    auto s = servicoEmMemoria("ES", "2022");
    // There are 16 labels, checked below, so 16 is one past the last index counted from 0. The
    // pair must give the text of TpEnsino100 alone, with no empty part or stray OR.
    EXPECT_EQ(s->GetFiltrosPadraoDespesa("D", "E", TypeFiltrosPadrao::TpIndiceComponente, {16, 3}),
              s->GetFiltrosPadraoDespesa("D", "E", TypeFiltrosPadrao::TpEnsino100, {}));
    EXPECT_EQ(s->GetFiltrosPadraoDespesa("D", "E", TypeFiltrosPadrao::TpIndiceComponente, {}), "");
    EXPECT_EQ(s->GetFiltrosPadraoDespesa("D", "E", TypeFiltrosPadrao::TpLista, {0, 1}), "");
    // Each half has its own condition on D, but the commitment half reads the complement from E,
    // so swapped aliases would show here. Blanks count in the comparison.
    EXPECT_EQ(s->GetFiltrosPadraoDespesa("D", "E", TypeFiltrosPadrao::TpEmendaIndividual, {}),
              "( (D.FUNCAO IS NOT NULL and D.compfr_stn = '3110')  OR  (D.BALCO LIKE '3211%' and E.compfr_stn = '3110') )");
    const QString naoVinculado = s->GetFiltrosPadraoCC("D", TypeFiltrosPadraoCC::TpNaoVinculadoCC, {});
    // Three indices must come down to the text of this one filter, whereas the two revenue indices
    // below are each put in parentheses and joined by OR.
    EXPECT_EQ(s->GetFiltrosPadraoCC("D", TypeFiltrosPadraoCC::TpIndiceComponenteCC, {7, 8, 40}), naoVinculado);
    EXPECT_EQ(s->GetFiltrosPadraoReceita("R", TypeFiltrosPadraoRec::TpIndiceComponenteRec, {1, 2}),
              "( (R.compfr_stn = '3110')  OR  (R.compfr_stn = '3120') )");
    EXPECT_EQ(RotulosFiltrosPadraoDespesa().size(), 16);
    EXPECT_EQ(ToString(TypeFiltrosPadrao::TpLista), "");
    // The 2020 Pre-school commitment filter is the commitment part alone, like its twins.
    auto s20 = servicoEmMemoria("ES", "2020");
    EXPECT_FALSE(s20->GetFiltrosPadraoDespesa("", "E", TypeFiltrosPadrao::TpEnsino25EIPreEscola, {}).contains("CFPRO "));
}

TEST(PcaspRegras, ComplementosPorAno) {
    // The dash marks a result without a value, so that it cannot pass for a result whose list of
    // codes is empty.
    auto codigos = [](const std::optional<ComplementosFonteSTN>& c) { return c ? c->codigos.join(',') : QString("-"); };
    auto s22 = servicoEmMemoria("ES", "2022");
    auto s23 = servicoEmMemoria("ES", "2023");
    // Function 12 brings in 1001 and the complement is offered. Function 04, further down, leaves
    // only the 0, which is not an offer.
    auto c = s22->GetComplementoFonteSTN("1.500", "D", "12.361", "", 0);
    EXPECT_EQ(codigos(c), "0,1001");
    EXPECT_TRUE(c->oferecido);
    EXPECT_EQ(codigos(s22->GetComplementoFonteSTN("1.500", "D", "12.361", "", 8)), "0,1001,1111,1121,2111,2121");
    c = s22->GetComplementoFonteSTN("1.500", "D", "04.122", "", 0);
    EXPECT_EQ(codigos(c), "0");
    EXPECT_FALSE(c->oferecido);
    // Source 1.999 gets both amendment pairs, 31x0 and 32x0, while 1.571 gets only the second and
    // 1.600 only the first.
    EXPECT_EQ(codigos(s23->GetComplementoFonteSTN("1.999", "D", "", "", 0)), "0,3110,3120,3210,3220");
    c = s23->GetComplementoFonteSTN("1.571", "D", "", "", 0);
    EXPECT_EQ(codigos(c), "0,3210,3220");
    EXPECT_FALSE(c->oferecido);  // state amendments alone offer nothing
    EXPECT_EQ(codigos(s23->GetComplementoFonteSTN("1.600", "D", "", "", 0)), "0,3110,3120");
    // The revenue code is the same in both calls, so the source alone decides whether 1070
    // appears.
    EXPECT_EQ(codigos(s22->GetComplementoFonteSTN("1.540", "R", "", "1.7.1.5.00", 0)), "0,1070");
    EXPECT_EQ(codigos(s22->GetComplementoFonteSTN("1.543", "R", "", "1.7.1.5.00", 0)), "0");
    auto s21 = servicoEmMemoria("ES", "2021");
    // In 2021 the entry for no complement closes the list, while the 2022 and 2023 lists above
    // begin with their 0. Code that relies on position must mind the year.
    c = s21->GetComplementoFonteSTN("1.410", "D", "", "", 0);
    EXPECT_EQ(c->rotulos.last(), "0000-Não se Aplica");
    EXPECT_EQ(c->rotulos.first(), "1111-Plano Previdênciario - Poder Executivo");
    // A value with an empty list differs from no value at all: the first empties the control, the
    // second leaves its items alone.
    c = s21->GetComplementoFonteSTN("1.970", "D", "", "", 0);
    EXPECT_TRUE(c && c->codigos.isEmpty() && !c->oferecido);
    EXPECT_FALSE(s22->GetComplementoFonteSTN(" . ", "D", "", "", 0).has_value());  // the control keeps its items
    EXPECT_EQ(codigos(s22->GetComplementoFonteSTNCC("2.800", 0)), "0,1111,1121,1122,1123,1124,1125,1131,1132,1141,1151");
    c = s21->GetComplementoFonteSTNCC("2.800", 0);
    EXPECT_TRUE(c && c->codigos.isEmpty());  // the control is emptied
    // A year that is not a number offers nothing and raises nothing.
    EXPECT_FALSE(servicoEmMemoria("ES", "20x1")->GetComplementoFonteSTN("1.500", "D", "12", "", 0).has_value());
}

TEST(PcaspRegras, EstoqueERenuncia) {
    EXPECT_TRUE(servicoEmMemoria("SP", "2019")->GetControlaEstoqueConsumoImediato("3.3.90.30.01"));
    // Only the third level differs from the line above, 71 for 90, and that is enough to turn the
    // control off.
    EXPECT_FALSE(servicoEmMemoria("SP", "2019")->GetControlaEstoqueConsumoImediato("3.3.71.30.01"));
    // For MT element 32 counts from 2020 on, so the two years stand on either side of the change.
    EXPECT_TRUE(servicoEmMemoria("MT", "2020")->GetControlaEstoqueConsumoImediato("3.3.90.32.00"));
    EXPECT_FALSE(servicoEmMemoria("MT", "2019")->GetControlaEstoqueConsumoImediato("3.3.90.32.00"));
    EXPECT_FALSE(servicoEmMemoria("MG", "2021")->GetContaControleRenuncia());
    EXPECT_TRUE(servicoEmMemoria("MG", "2022")->GetContaControleRenuncia());
    EXPECT_FALSE(servicoEmMemoria("BA", "2022")->GetContaControleRenuncia());
    EXPECT_TRUE(servicoEmMemoria("BA", "2022", true)->GetContaControleRenuncia());  // standard chart (SP)
    EXPECT_EQ(servicoEmMemoria("ES", "2022")->GetFonteOrdinario("T"), "");
    // The cast compares numbers, so a group stored as 01 matches 1. The blanks at both ends are
    // part of the expected text.
    EXPECT_EQ(servicoEmMemoria("SP", "2022")->GetFonteOrdinario("T"), " ( CAST(T.FONGRUPO AS INTEGER) IN (1,4,91,94) ) ");
}
