/*
 * Runs pairs of table number and code through Retorna_Tabela_TCE and checks the description
 * returned, or the exception thrown. Tables such as 22 read the code as a number, while 28 and 29
 * match it as case-sensitive text.
 */
#include <gtest/gtest.h>

#include "db/error.h"
#include "export/tabelastce.h"

using cidades::Retorna_Tabela_TCE;

TEST(TabelasTce, Consultas) {
    struct Caso {
        int tabela;
        const char* codigo;
        // Empty when the lookup must find nothing and still not throw.
        const char* esperado;
    };
    // "137" and "0137" both give "Outra" in table 22, since leading zeros do not count. Table 0
    // answers "abc" with an empty text, where table 22 throws on "13a".
    const Caso casos[] = {
        {22, "137", "Outra"},           {22, "0137", "Outra"},
        {22, "141", ""},                {22, "1", "Aluno"},
        {22, "140", "Tonelada quilômetro"},
        {14, "99", "Outro"},            {14, "3", ""},
        {2, "5", ""},                   {2, "18", "Chamamento Público"},
        {28, "LHM", "Lote Homologado"}, {28, "lhm", ""},
        {28, "LHM ", "Lote Homologado"}, {29, "RSC", "Rescisão Contratual"},
        {29, "LHM", ""},                {34, "1", ""},
        {0, "abc", ""},                 {1, "05", "Afixação em Ambiente Público"},
        {8, "1", "Única"},              {30, "16", "Suspensão de ofício"},
        {33, "100", "Terminais Rodoviários"}, {33, "5", "Outros"},
        {24, "10", "Outro"},            {25, "9", "Outro Gestor"},
        {4, "50", "Art. 24, inciso XXXV, Lei 8.666/1993"},
        {10, "13", "Outra qualificação economômico-financeira"},
        // Codes of CHAR columns wider than them: blanks on the right do not count.
        {22, "137 ", "Outra"},          {1, "05  ", "Afixação em Ambiente Público"},
        {29, "ICE  ", "Instrumento Contratual em Execução"}, {28, " LHM", ""},
    };
    // EXPECT_EQ lets the remaining cases run after a mismatch.
    for (const Caso& c : casos)
        EXPECT_EQ(Retorna_Tabela_TCE(c.tabela, QString::fromUtf8(c.codigo)), QString::fromUtf8(c.esperado))
            << "tabela " << c.tabela << " código " << c.codigo;
}

TEST(TabelasTce, CodigoNaoNumericoEErroDeConversao) {
    // An empty code is a conversion error here, not a code without description.
    EXPECT_THROW(Retorna_Tabela_TCE(30, ""), db::ConversionError);
    EXPECT_THROW(Retorna_Tabela_TCE(22, "13a"), db::ConversionError);
    EXPECT_THROW(Retorna_Tabela_TCE(22, "137 x"), db::ConversionError);
    EXPECT_THROW(Retorna_Tabela_TCE(22, "13 7"), db::ConversionError);
    // A tab is not dropped as trailing blanks are: "137 " converts, this does not.
    EXPECT_THROW(Retorna_Tabela_TCE(22, "137\t"), db::ConversionError);
}
