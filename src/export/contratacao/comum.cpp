#include "export/contratacao/comum.h"

namespace cidades::contratacao {

namespace {

QString nome(const char* s) { return QString::fromLatin1(s); }

}  // namespace

bool EmpPubMista(const QString& empresaTipo) {
    return empresaTipo == QLatin1String("7") || empresaTipo == QLatin1String("9");
}

std::string consulta(const std::string& texto) {
    static const std::string marca = "{lote:";
    std::string r;
    r.reserve(texto.size() + 256);
    std::size_t i = 0;
    while (true) {
        const std::size_t p = texto.find(marca, i);
        if (p == std::string::npos) break;
        const std::size_t f = texto.find('}', p);
        const std::string alias = texto.substr(p + marca.size(), f - p - marca.size());
        const std::string chave = "COALESCE(RIGHT(" + alias + ".LOTELIC,5),'00001')";
        r.append(texto, i, p - i);
        r += "IIF(" + chave + " SIMILAR TO '[0-9]{1,5}', CAST(" + chave + " AS INTEGER), NULL)";
        i = f + 1;
    }
    r.append(texto, i, std::string::npos);
    return r;
}

Campo T(const char* elemento, int tamanho, const char* coluna) {
    return campo(nome(elemento), QStringLiteral("T"), tamanho, coluna);
}
Campo N(const char* elemento, int tamanho, const char* coluna) {
    return campo(nome(elemento), QStringLiteral("N"), tamanho, coluna);
}
Campo V(const char* elemento, int tamanho, const char* coluna) {
    return campo(nome(elemento), QStringLiteral("V"), tamanho, coluna);
}
Campo D(const char* elemento, int tamanho, const char* coluna) {
    return campo(nome(elemento), QStringLiteral("D"), tamanho, coluna);
}
Campo Tab(const char* elemento, int tamanho, int tabela, const char* coluna) {
    return campoTabela(nome(elemento), QStringLiteral("T"), tamanho, tabela, coluna);
}
Campo Vazio(const char* elemento, const char* tipo, int tamanho) {
    return campoVazio(nome(elemento), nome(tipo), tamanho);
}

Condicao em(const char* coluna, QStringList valores) { return quandoEm(coluna, std::move(valores)); }
Condicao fora(const char* coluna, QStringList valores) { return quandoFora(coluna, std::move(valores)); }
Condicao e(Condicao a, Condicao b) {
    return [a = std::move(a), b = std::move(b)](const Linha& l) { return a(l) && b(l); };
}
Condicao comEdital() {
    return fora("NATUREZATCE", {QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("11"),
                                QStringLiteral("12")});
}

const std::vector<ArquivoContratacao>& arquivosContratacao() {
    static const std::vector<ArquivoContratacao> lista{
        {QStringLiteral("EditalLicitacao.xml"), &EditalLicitacao()},
        {QStringLiteral("Licitacao.xml"), &Licitacao()},
        {QStringLiteral("InstrumentoContratual.xml"), nullptr},
        {QStringLiteral("Execucao.xml"), nullptr},
        {QStringLiteral("ContratacaoDireta.xml"), nullptr},
        {QStringLiteral("AtaRegistroPrecos.xml"), nullptr},
        {QStringLiteral("ConcessaoAdesaoAtaRegistroPrecos.xml"), nullptr},
        {QStringLiteral("AdesaoAtaRegistroPrecos.xml"), nullptr},
        {QStringLiteral("CredenciamentoChamamentoPublico.xml"), nullptr},
        {QStringLiteral("Sancao.xml"), &Sancao()},
        {QStringLiteral("SituacaoContratacao.xml"), &SituacaoContratacao()},
        {QStringLiteral("Ocorrencias.xml"), &Ocorrencias()},
        {QStringLiteral("BemVinculador.xml"), &BemVinculador()},
    };
    return lista;
}

void gravarArquivo(EscritorXml& w, const Descritor& d, const ContextoContratacao& ctx,
                   const std::function<void(const QString& arquivo)>& registrosDemais, int seqMaximo) {
    static const QString kContratacao = QStringLiteral("CONTRATAÇÃO");

    w.Seq = 1;
    w.Criar_Arquivo(d.arquivo);
    w.GravaLinha(QStringLiteral("  <") + d.schema + QLatin1Char('>'), QString(), QString());
    const EscritorXml::Parametros periodo{{"INI", db::Value(ctx.inicio)}, {"FIM", db::Value(ctx.fim)}};
    const bool pubMista = EmpPubMista(ctx.empresaTipo);
    for (const Secao& s : d.secoes) {
        if (s.consulta.empty()) continue;
        if (s.omitirEmpPubMista && pubMista) continue;
        w.SQL(QString::fromStdString(consulta(s.consulta)), periodo);
        if (!w.gravarRegistros(s.registro, s.atos, seqMaximo)) {
            if (registrosDemais) registrosDemais(d.arquivo);
            break;
        }
    }
    w.GravaLinha(QStringLiteral("  </") + d.schema + QLatin1Char('>'), QString(), QString());
    w.Fechar_Arquivo(kContratacao);
}

}  // namespace cidades::contratacao
