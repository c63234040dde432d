// The SP extra-budget source on the company's setting.
#include <gtest/gtest.h>

#include "apoio_verificacoes.h"

namespace {

// Checks how a company's state, year and CONTROLE_EXTRA setting decide which funding-source and
// application codes are accepted for extra-budget and for budget entries. A test creates the
// company, stores the setting when it needs one, and only then builds the checks object. The two
// validators mirror each other: one demands the extra groups, the other refuses them, and both
// hand back their text through msg.
void controleExtra(BaseVerificacoes& b, const char* valor) {
    b.conexao.execute("INSERT INTO CONFIG_VORK (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', 'CONTROLE_EXTRA', ?)",
                      db::Params{db::Value(valor)});
}

const QString FICHA_CA = QStringLiteral(
    "Conforme parametrizado, nas fichas extras deve ser informado o Código de Aplicação Extra!\r"
    "C.A.Grupo Extra: 190 e C.A.Código Extra: 000");

}  // namespace

TEST(FonteExtra, ExigidaEmSP2023ComParametroAparado) {
    BaseVerificacoes b;
    b.empresa("2023", "SP");
    controleExtra(b, " S ");
    auto v = b.cria();
    // Starts with junk to show that an accepted call clears the text left by an earlier one.
    QString msg = QStringLiteral("lixo");
    EXPECT_TRUE(v->Valida_Fonte_Extra("", "19", "", "", "190", "000", "FICHA", msg));
    EXPECT_TRUE(msg.isEmpty());
    // Code 001 differs from the required 000; the lower-case "ficha" still selects the FICHA text.
    EXPECT_FALSE(v->Valida_Fonte_Extra("", "19", "", "", "190", "001", "ficha", msg));
    EXPECT_EQ(msg, FICHA_CA);
    EXPECT_FALSE(v->Valida_Fonte_Extra("", "18", "", "", "190", "000", "RECEITA", msg));
    EXPECT_EQ(msg, QStringLiteral("Conforme parametrizado, lançamento de receita extra deve ser realizado em conta bancária "
                                  "com o Grupo da Fonte de Recurso Extra!\rF.R.Grupo Extra: 19"));
    // The leading blank makes " 19" differ from 19. An operation without its own text is refused
    // with msg empty, so callers must test the result, not the message.
    EXPECT_FALSE(v->Valida_Fonte_Extra("", " 19", "", "", "190", "000", "OUTRO", msg));
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_TRUE(v->Fonte_Extra_Valida("FONRO", ""));
    EXPECT_FALSE(v->Valida_Fonte_Orcam("", "20", "", "", "190", "", "PAGAMENTO", msg));
    EXPECT_EQ(msg, QStringLiteral("Não é permitido realizar pagamento de empenho orçamentário ou restos em conta bancária "
                                  "com Grupo do Código de Aplicação Extra! \rC.A.Grupo Extra: 190"));
    // Group 191 is not the extra group 190, so the budget entry passes.
    EXPECT_TRUE(v->Valida_Fonte_Orcam("", "20", "", "", "191", "000", "FICHA", msg));
}

TEST(FonteExtra, MinusculoOuAusenteNaoExige) {
    // The list type is spelled out because a string literal and nullptr give no common type to
    // deduce; nullptr means that no setting is stored.
    for (const char* valor : std::initializer_list<const char*>{"s", nullptr}) {
        BaseVerificacoes b;
        b.empresa("2021", "SP");
        if (valor) controleExtra(b, valor);
        auto v = b.cria();
        QString msg;
        EXPECT_FALSE(v->Obriga_fonte_extra_tce());
        EXPECT_TRUE(v->Valida_Fonte_Extra("", "1", "", "", "1", "2", "FICHA", msg));
        // The setting governs just the demand for extra codes: in SP 2021 group 19 stays barred
        // from budget entries without it.
        EXPECT_FALSE(v->Valida_Fonte_Orcam("", "19", "", "", "", "", "FICHA", msg));
        EXPECT_EQ(msg, QStringLiteral("Não é permitido cadastrar ficha orçamentária com Grupo da Fonte de Recurso Extra! \r"
                                      "F.R.Grupo Extra: 19"));
    }
}

// The setting is "S" in both cases, yet SP in 2020 and MG in 2023 have no extra source, so neither
// validator refuses anything here.
TEST(FonteExtra, SemFonteExtraForaDeSP2021) {
    struct {
        const char* ano;
        const char* uf;
    } casos[] = {{"2020", "SP"}, {"2023", "MG"}};
    for (auto c : casos) {
        BaseVerificacoes b;
        b.empresa(c.ano, c.uf);
        controleExtra(b, "S");
        auto v = b.cria();
        QString msg;
        EXPECT_TRUE(v->Retorna_Fonte_Extra("FONGRUPO").isEmpty());
        EXPECT_TRUE(v->Valida_Fonte_Extra("", "1", "", "", "1", "2", "FICHA", msg));
        EXPECT_TRUE(v->Valida_Fonte_Orcam("", "19", "", "", "190", "", "FICHA", msg));
        EXPECT_TRUE(msg.isEmpty());
    }
}
