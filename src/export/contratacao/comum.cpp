#include "export/contratacao/comum.h"

#include <string>

namespace cidades::contratacao {

namespace {

QString nome(const char* s) { return QString::fromLatin1(s); }

}  // namespace

QString consulta(const char* texto) {
    static const std::string marca = "{lote:";
    const std::string t(texto);
    std::string r;
    r.reserve(t.size() + 256);
    std::size_t i = 0;
    while (true) {
        const std::size_t p = t.find(marca, i);
        if (p == std::string::npos) break;
        const std::size_t f = t.find('}', p);
        const std::string alias = t.substr(p + marca.size(), f - p - marca.size());
        const std::string chave = "COALESCE(RIGHT(" + alias + ".LOTELIC,5),'00001')";
        r.append(t, i, p - i);
        r += "IIF(" + chave + " SIMILAR TO '[0-9]{1,5}', CAST(" + chave + " AS INTEGER), NULL)";
        i = f + 1;
    }
    r.append(t, i, std::string::npos);
    return QString::fromStdString(r);
}

Campo T(const char* elemento, int tamanho, const char* coluna) {
    return campo(nome(elemento), FormatoRet::T, tamanho, coluna);
}
Campo N(const char* elemento, int tamanho, const char* coluna) {
    return campo(nome(elemento), FormatoRet::N, tamanho, coluna);
}
Campo V(const char* elemento, int tamanho, const char* coluna) {
    return campo(nome(elemento), FormatoRet::V, tamanho, coluna);
}
Campo D(const char* elemento, int tamanho, const char* coluna) {
    return campo(nome(elemento), FormatoRet::D, tamanho, coluna);
}
Campo Tab(const char* elemento, int tamanho, int tabela, const char* coluna) {
    return campoTabela(nome(elemento), FormatoRet::T, tamanho, tabela, coluna);
}
Campo Vazio(const char* elemento, FormatoRet tipo, int tamanho) { return campoVazio(nome(elemento), tipo, tamanho); }
Campo Ato(const char* elemento) { return campoAto(nome(elemento), FormatoRet::N, 2); }
Campo TipoIdentificacao(const char* elemento, const char* coluna) {
    return campoCodigo(nome(elemento), FormatoRet::N, 1, coluna);
}

CondicaoLinha em(const char* coluna, QStringList valores) { return quandoEm(coluna, std::move(valores)); }
CondicaoLinha fora(const char* coluna, QStringList valores) { return quandoFora(coluna, std::move(valores)); }
CondicaoLinha pessoaJuridica() { return quandoCodigo("CODTIP", {QStringLiteral("2")}); }
CondicaoLinha comEdital() {
    return fora("NATUREZATCE", {QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("11"),
                                QStringLiteral("12")});
}

std::vector<Campo> mais(std::vector<Campo> a, std::vector<Campo> b) {
    a.insert(a.end(), std::make_move_iterator(b.begin()), std::make_move_iterator(b.end()));
    return a;
}

std::vector<Campo> chaveContrato() {
    return {campoSeq(),
            T("UnidadeGestoraGerenciadora", 11, "CODUG"),
            T("IdentificacaoContratacao", 24, "CODTCE"),
            T("NumeroEdital", 16, "NUMERO").se(comEdital()),
            N("AnoEdital", 4, "ANO").se(comEdital()),
            T("NumeroInstrumentoContratacao", 16, "CODIGO"),
            N("AnoInstrumentoContratacao", 4, "ANOCONTRATO")};
}

std::vector<Campo> camposOrcamento() {
    return {T("CodigoOrgao", 6, "ORGAO"),
            T("CodigoUnidadeOrcamentaria", 6, "UNIDADE"),
            N("CodigoFuncao", 2, "FUNCAO"),
            N("CodigoSubfuncao", 3, "SUBFUNCAO"),
            N("CodigoPrograma", 4, "PROGRAMA"),
            T("CodigoAcao", 5, "PROJATIV"),
            N("CategoriaEconomicaDespesa", 1, "CATEGORIA"),
            N("GrupoNaturezaDespesa", 1, "GRUPO"),
            N("ModalidadeAplicacao", 2, "MODALIDADE"),
            N("ElementoDespesa", 2, "ELEMENTO"),
            N("CodigoEspecificacaoFonteDestinacaoRecurso", 3, "VINGRUPO"),
            V("Valor", 17, "VALOR"),
            T("RecursoConvenio", 1, "CONVENIO"),
            T("DescricaoConvenio", 250, "NOMECONV").se(em("CONVENIO", {QStringLiteral("S")}))};
}

std::vector<Campo> camposPagamentoCriterio() {
    const CondicaoLinha criterioPreco = em("CRITERIO", {QStringLiteral("01"), QStringLiteral("02")});
    return {N("TipoPagamento", 2, "TIPOFORPAG"),
            Tab("DescricaoTipoPagamento", 250, 20, "TIPOFORPAG").se(em("TIPOFORPAG", {QStringLiteral("08")})),
            N("CriterioAvaliacao", 2, "CRITERIO"),
            Tab("DescricaoCriterioAvaliacao", 250, 21, "CRITERIO").se(em("CRITERIO", {QStringLiteral("05")})),
            N("ModoExecucaoFornecimento", 2, "FORNECIMENTO").se(criterioPreco),
            Tab("DescricaoModoExecucaoFornecimento", 250, 8, "FORNECIMENTO")
                .se(todas({criterioPreco, em("FORNECIMENTO", {QStringLiteral("05")})}))};
}

}  // namespace cidades::contratacao
