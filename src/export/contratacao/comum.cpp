/*
 * Supplies what the contracting files share: the assembly of their SQL text and the lists of
 * fields and conditions that their sections are made of. consulta() puts the common SQL fragments
 * into a statement and refuses one with a macro left over; the {…} pieces stay in the text it
 * returns. The field builders name columns as plain text, so a section works only if its query
 * selects every column that its fields and conditions read. mais() joins the lists in order, and
 * quando() puts a condition over a whole list.
 */
#include "export/contratacao/comum.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "db/codigo.h"
#include "db/pecassql.h"

namespace cidades::contratacao {

namespace {

// Reads one byte as one character, so element names must be plain ASCII; an accented letter in a
// UTF-8 source would come out as two.
QString nome(const char* s) { return QString::fromLatin1(s); }

const char* const kFichasPesquisa =
    R"(JOIN CADORC O ON O.NUMLIC = C.NUMLIC JOIN ICADORC I ON I.ID_CADORC = O.ID_CADORC
  JOIN ICADORC_FIC F ON F.ID_CADORC = I.ID_CADORC AND F.ITEM = I.ITEM JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA
  JOIN DESDIS D ON D.FICHA = F.FICHA JOIN TABORGAO T ON T.PODER = D.PODER AND T.ORGAO = D.ORGAO
  JOIN TABUNIDADE U ON U.PODER = D.PODER AND U.ORGAO = D.ORGAO AND U.UNIDADE = D.UNIDADE)";

// The kind is told by how it starts: the two variants differ in how much of it they read.
const char* const kPublicacaoEdital =
    R"(COALESCE((SELECT FIRST 1 CASE WHEN {maiusculas:PU.TIPOPUBL} LIKE '@diario@%' THEN '01'
                                  WHEN {maiusculas:PU.TIPOPUBL} LIKE '@jornal@%' THEN '02'
                                  WHEN {maiusculas:PU.TIPOPUBL} LIKE '@quadro@%' THEN '05'
                                  WHEN {maiusculas:PU.TIPOPUBL} LIKE '@outros@%' THEN '01' ELSE '06' END
              {publicacaoDoEdital:PU,C}),'06') TIPOPUBL,
    COALESCE((SELECT FIRST 1 PU.NOMPUBL {publicacaoDoEdital:PU,C}),'') NOMPUBL,
    '' URLPUBLICACAO)";

// A modality with a fraction cannot say whether the procurement is direct: it is taken in, so
// that its record carries the error rather than vanishing.
const char* const kModalidadeDireta = "(C.CODMOD IN (1,5,11,12) OR {fracao:C.CODMOD} IS NOT NULL)";

}  // namespace

namespace {

bool caractereDeMacro(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Each "@nome@" of the text whose name `valores` gives, replaced in one pass (a value put in is
// not read again); `usados` counts the names met. Other "@nome@" stay.
std::string expandirMacros(std::string_view texto, ValoresModelo valores, std::vector<int>& usados) {
    // Counts follow the order of `valores`, which preencher() relies on when it walks both
    // together.
    usados.assign(valores.size(), 0);
    std::string r;
    r.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size();) {
        if (texto[i] == '@') {
            std::size_t j = i + 1;
            while (j < texto.size() && caractereDeMacro(texto[j])) ++j;
            // A name needs at least one character and a closing "@", so "@@" and a lone "@" are
            // plain text.
            if (j < texto.size() && texto[j] == '@' && j > i + 1) {
                const std::string_view nome = texto.substr(i + 1, j - i - 1);
                std::size_t k = 0;
                for (const auto& [n, v] : valores) {
                    if (n == nome) {
                        r += v;
                        ++usados[k];
                        break;
                    }
                    ++k;
                }
                // k stops at the entry that matched and reaches the size only when none did. If a
                // name is given twice, the first value is used and the second keeps a count of 0.
                if (k < valores.size()) {
                    i = j + 1;
                    continue;
                }
            }
        }
        // Moves on by a single character, so the closing "@" of an unknown name can still open the
        // next one: in "@a@b@" with a value only for b, the result is "@a" followed by that value.
        r += texto[i++];
    }
    return r;
}

}  // namespace

QString consulta(std::string_view texto) {
    // Filled beforehand, because expandirMacros() does not look inside a value it has put in: the
    // four names within the fragment would otherwise stay. Both variants are built once, on the
    // first call. They can disagree: 'DIVERSOS' starts with 'DI' and gives '01' here, but does not
    // start with 'DIÁRIO' and gives '06' in the longer one.
    static const std::string publicacaoEdital =
        preencher(kPublicacaoEdital, {{"diario", "DI"}, {"jornal", "JO"}, {"quadro", "QU"}, {"outros", "OU"}});
    static const std::string publicacaoEditalExtenso = preencher(
        kPublicacaoEdital, {{"diario", "DIÁRIO"}, {"jornal", "JORNAL"}, {"quadro", "QUADRO"}, {"outros", "OUTROS"}});
    // Filled but not examined: a statement normally uses few of these macros, so an unused one is
    // no error here, unlike in preencher().
    std::vector<int> usados;
    const std::string r = expandirMacros(texto,
                                         {{"fichasPesquisa", kFichasPesquisa},
                                          {"publicacaoEdital", publicacaoEdital},
                                          {"publicacaoEditalExtenso", publicacaoEditalExtenso},
                                          {"modalidadeDireta", kModalidadeDireta}},
                                         usados);
    // A macro no pass gave a value (a name written wrong, a branch not filled) fails here, as the
    // program starts; the pieces refuse an "@" as well, should a statement not come this way.
    for (std::size_t i = r.find('@'); i != std::string::npos; i = r.find('@', i + 1)) {
        std::size_t j = i + 1;
        while (j < r.size() && caractereDeMacro(r[j])) ++j;
        // Only a complete "@nome@" is reported; a lone "@" passes this test.
        if (j < r.size() && r[j] == '@' && j > i + 1)
            throw std::logic_error("macro de texto desconhecida ou sem valor: " + r.substr(i, j - i + 1));
    }
    return QString::fromStdString(r);
}

// Fills a model and insists that every value given is used at least once, which catches a name
// mistyped in the call. A macro of the model that received no value is left in the text without
// complaint, and consulta() reports it when the statement passes through there.
std::string preencher(std::string_view modelo, ValoresModelo valores) {
    std::vector<int> usados;
    std::string r = expandirMacros(modelo, valores, usados);
    std::size_t k = 0;
    for (const auto& [nome, texto] : valores)
        if (usados[k++] == 0) throw std::logic_error("macro de texto que o modelo não tem: @" + std::string(nome) + "@");
    return r;
}

// The separator goes between parts only: no parts give an empty string and one part comes back
// unchanged.
std::string juntar(const std::vector<std::string>& partes, std::string_view juncao) {
    std::string r;
    for (std::size_t i = 0; i < partes.size(); ++i) {
        if (i > 0) r += juncao;
        r += partes[i];
    }
    return r;
}

// T, N, V and D differ only in the FormatoRet they pass on; the arguments are the element, its
// size and the column of the query.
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
// The query must select SEQUENCIAL next to CODBEM, since it is named as the substitute.
Campo NumeroBemVinculador() { return T("NumeroRegistroBemVinculador", 10, "CODBEM").senao("SEQUENCIAL"); }
Campo TipoIdentificacao(const char* elemento, const char* coluna) {
    return campoCodigo(nome(elemento), FormatoRet::N, 1, coluna);
}

CondicaoLinha em(const char* coluna, QStringList valores) { return quandoEm(coluna, std::move(valores)); }
CondicaoLinha fora(const char* coluna, QStringList valores) { return quandoFora(coluna, std::move(valores)); }
CondicaoLinha pessoaJuridica() { return quandoCodigo("CODTIP", {QStringLiteral("2")}); }
// Tests for the codes that have no notice and takes in the rest, so a NATUREZATCE outside these
// four counts as having one.
CondicaoLinha comEdital() {
    return fora("NATUREZATCE", {QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("11"),
                                QStringLiteral("12")});
}
CondicaoLinha obra() { return em("TIPOOBJETOTCE", {QStringLiteral("04")}); }
// Needs both TIPOOBJETOTCE and TABELA_OBRA in the query: '04' with '01' passes, '04' with '00'
// does not, and neither does any table on a row that is not a work.
CondicaoLinha tabelaObra() { return todas({obra(), fora("TABELA_OBRA", {QStringLiteral("00")})}); }
CondicaoLinha etapa() { return todas({obra(), fora("NATUREZATCE", {QStringLiteral("02")})}); }

// The lists are taken by value and their fields moved to the end of the first, so the order of the
// arguments is the order of the elements.
std::vector<Campo> mais(std::vector<Campo> a, std::vector<Campo> b, std::vector<Campo> c, std::vector<Campo> d,
                        std::vector<Campo> e, std::vector<Campo> f) {
    for (std::vector<Campo>* resto : {&b, &c, &d, &e, &f})
        a.insert(a.end(), std::make_move_iterator(resto->begin()), std::make_move_iterator(resto->end()));
    return a;
}

std::vector<Campo> quando(const CondicaoLinha& condicao, std::vector<Campo> campos) {
    // A field that already has a condition keeps it and must meet both; assigning the new one
    // alone would lose the field's own rule.
    for (Campo& c : campos) c.condicao = c.condicao ? todas({condicao, c.condicao}) : condicao;
    return campos;
}

std::vector<Campo> chaveContratacao() { return {campoSeq(), T("IdentificacaoContratacao", 24, "CODTCE")}; }

std::vector<Campo> chaveEdital() {
    return mais(chaveContratacao(), {T("NumeroEdital", 16, "NUMERO"), N("AnoEdital", 4, "ANO")});
}

std::vector<Campo> chaveAta() { return mais(chaveEdital(), {T("NumeroArp", 16, "ATA"), N("AnoArp", 4, "ANOATA")}); }

// Unless the form says the notice is always written, its number and year depend on comEdital(),
// and the query must then also give NATUREZATCE. The instrument's number takes its format and size
// from the form, since these vary between files, while its column stays CODIGO.
std::vector<Campo> chaveContrato(FormaChaveContrato forma) {
    Campo numeroEdital = T("NumeroEdital", 16, "NUMERO");
    Campo anoEdital = N("AnoEdital", 4, "ANO");
    if (!forma.editalSempre) {
        numeroEdital = numeroEdital.se(comEdital());
        anoEdital = anoEdital.se(comEdital());
    }
    std::vector<Campo> r{campoSeq(), T("UnidadeGestoraGerenciadora", 11, "CODUG"),
                         T("IdentificacaoContratacao", 24, "CODTCE"), numeroEdital, anoEdital};
    if (forma.tipoInstrumento) r.push_back(N("TipoInstrumentoContratacao", 2, "TIPO"));
    r.push_back(campo(nome("NumeroInstrumentoContratacao"), forma.tipoNumero, forma.tamanhoNumero, "CODIGO"));
    r.push_back(N("AnoInstrumentoContratacao", 4, "ANOCONTRATO"));
    return r;
}

// The form switches the managed unit and the budget year on or off without disturbing the order of
// the rest. Its categoriaFonte format applies to two fields, the economic category and the
// resource source, so changing it alters both.
std::vector<Campo> camposOrcamento(FormaOrcamento forma) {
    std::vector<Campo> r;
    if (forma.unidadeGestora) r.push_back(T("UnidadeGestoraGerenciada", 11, "CODUG"));
    r.insert(r.end(),
             {T("CodigoOrgao", 6, "ORGAO"),
              T("CodigoUnidadeOrcamentaria", 6, "UNIDADE"),
              N("CodigoFuncao", 2, "FUNCAO"),
              N("CodigoSubfuncao", 3, "SUBFUNCAO"),
              N("CodigoPrograma", 4, "PROGRAMA"),
              T("CodigoAcao", 5, "PROJATIV"),
              campo(nome("CategoriaEconomicaDespesa"), forma.categoriaFonte, 1, "CATEGORIA"),
              N("GrupoNaturezaDespesa", 1, "GRUPO"),
              N("ModalidadeAplicacao", 2, "MODALIDADE"),
              N("ElementoDespesa", 2, "ELEMENTO"),
              campo(nome("CodigoEspecificacaoFonteDestinacaoRecurso"), forma.categoriaFonte, 3, "VINGRUPO"),
              V("Valor", 17, "VALOR")});
    if (forma.anoDotacao) r.push_back(N("AnoDotacao", 4, "ANODOTACAO"));
    r.push_back(T("RecursoConvenio", 1, "CONVENIO"));
    // The name is written only for a row with CONVENIO 'S', yet the query must have the NOMECONV
    // column.
    r.push_back(T("DescricaoConvenio", forma.tamanhoConvenio, "NOMECONV").se(em("CONVENIO", {QStringLiteral("S")})));
    return r;
}

// Each code brings its description only for one value, and the supply mode depends on the
// criterion. With the values '08', '05' and '05' that the lote queries use as defaults, the
// payment and the criterion are both written with their descriptions and the mode is left out.
// With criterion '01' and mode '05', the criterion has no description and the mode appears with
// its own.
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

// The caller's quantities go between the item's description and its unit, as one file has a single
// quantity and another a minimum and a maximum. The form also names the column and size of the
// total. CODBARRA '0', the default of the item queries, leaves the global number out.
std::vector<Campo> camposItem(FormaItem forma) {
    return mais({T("CodigoItem", 6, "ITEM"),
                 N("NumeroGlobalItemComercial", 14, "CODBARRA").se(fora("CODBARRA", {QStringLiteral("0")})),
                 T("DescricaoItem", 1000, "DISC1")},
                std::move(forma.quantidades),
                {N("UnidadeMedida", 3, "UNIDTCE"),
                 Tab("DescricaoUnidadeMedida", 250, 22, "UNIDTCE").se(em("UNIDTCE", {QStringLiteral("137")})),
                 V("ValorUnitarioItem", 21, "UNITARIO"),
                 V("ValorTotalItem", forma.tamanhoTotal, forma.total)});
}

std::vector<Campo> camposBdiCorrecao(const char* correcao) {
    return {V("BeneficiosDespesasIndiretas", 17, "PERC_BDI").se(obra()), T("IndiceCorrecao", 250, correcao).se(obra())};
}

// The reference table and its date need a table other than '00', but the two fields of
// camposBdiCorrecao() need only a work: a work with table '00' loses the first pair and keeps the
// second.
std::vector<Campo> camposObraItem(const char* correcao) {
    return mais({N("TabelaReferencialObrasServicosEngenharia", 2, "TABELA_OBRA").se(tabelaObra()),
                 D("DataBaseTabelaReferencial", 10, "DTOBRA").se(tabelaObra())},
                camposBdiCorrecao(correcao));
}

std::vector<Campo> camposProcesso(int tamanhoObjeto) {
    return {T("NumeroProcessoAdministrativo", 16, "PROCESSO"), N("AnoProcessoAdministrativo", 4, "PROCESSO_ANO"),
            D("DataAutuacaoProcessoAdministrativo", 10, "PROCESSO_DATA"), T("ObjetoContratacao", tamanhoObjeto, "DISCR"),
            T("JustificativaNecessidadeContratacao", 5000, "JUSTIFCONTRATACAOTCE")};
}

// TIPOPUBL, NOMPUBL and URLPUBLICACAO are the columns that the publicacaoEdital macros add to a
// query; URLEDITAL and the date column named by `data` have to be selected separately.
std::vector<Campo> camposPublicacaoEdital(const char* data) {
    return {T("UrlEdital", 1000, "URLEDITAL"), D("DataPublicacaoEdital", 10, data),
            N("VeiculoPublicacaoEdital", 2, "TIPOPUBL"), T("DescricaoVeiculoPublicacaoEdital", 250, "NOMPUBL"),
            T("UrlPublicacaoEdital", 1000, "URLPUBLICACAO")};
}

std::vector<Campo> camposSignatarioContratante() {
    return {N("CpfSignatarioContratante", 11, "CPFGESTOR"), T("NomeSignatarioContratante", 200, "NOMEGESTOR"),
            T("CargoSignatarioContratante", 250, "CARGOGESTOR"),
            N("NaturezaCargoSignatarioContratante", 2, "NATUREZAGESTOR"),
            Tab("DescricaoNaturezaCargoSignatarioContratante", 250, 19, "NATUREZAGESTOR")
                .se(em("NATUREZAGESTOR", {QStringLiteral("06")}))};
}

// Code '005' of the third subtype is the one that needs a description, and the queries use it when
// the process has no code.
std::vector<Campo> camposSubTipo() {
    return {N("SubTipoContratacao1", 3, "SUBTIPO1"), N("SubTipoContratacao2", 3, "SUBTIPO2"),
            N("SubTipoContratacao3", 3, "SUBTIPO3"),
            Tab("DescricaoSubTipoContratacao3", 1000, 33, "SUBTIPO3").se(em("SUBTIPO3", {QStringLiteral("005")}))};
}

// The date's column is a parameter because the act is dated by a different column in different
// queries; NOME and CPF are fixed.
std::vector<Campo> camposResponsavelAto(const char* data) {
    return {Ato("TipoAtoPraticado"), D("DataAto", 10, data), T("NomeResponsavelPeloAto", 200, "NOME"),
            N("CpfResponsavelPeloAto", 11, "CPF")};
}

std::vector<Campo> camposResponsabilidadeTecnica() {
    // A kind of project kept with a fraction cannot say whether the project has a responsible:
    // the elements are written, empty, as the record's error.
    const CondicaoLinha responsavel = [s = em("RESPONSAVEL", {QStringLiteral("S")})](const Linha& l) {
        // A value in ESPECIEFRACAO settles the matter before RESPONSAVEL is looked at.
        return !l.valor("ESPECIEFRACAO").isNull() || s(l);
    };
    // The act is tested as well, so even a fractional kind adds nothing to rows of acts other than
    // '09' and '11'.
    const CondicaoLinha tecnica = todas({quandoAto({QStringLiteral("09"), QStringLiteral("11")}), responsavel});
    return {N("TipoResponsabilidadeTecnicaProjeto", 1, "TIPOART").se(tecnica).deInteiro("ESPECIEFRACAO"),
            T("NumeroResponsabilidadeTecnica", 20, "NUMRESP").se(tecnica).deInteiro("ESPECIEFRACAO"),
            T("UrlResponsabilidadeTecnica", 1000, "URLTECNICA").se(tecnica).deInteiro("ESPECIEFRACAO")};
}

// Source '08' is a reference table and is written with the table's code from TABOBRA; any other
// source gets a description instead, so the two never appear together.
std::vector<Campo> camposPesquisaMercado() {
    const CondicaoLinha tabela = em("FONTEPES", {QStringLiteral("08")});
    return {N("FontePesquisa", 2, "FONTEPES"),
            Tab("DescricaoFontePesquisa", 500, 11, "FONTEPES").se(fora("FONTEPES", {QStringLiteral("08")})),
            N("TabelaReferencialObrasServicosEngenharia", 2, "TABOBRA").se(tabela),
            D("DataBaseFontePesquisa", 10, "DATAORC")};
}

namespace {

// A term that gives no whole number of days (10,5 days in a NUMERIC column) ends on no day:
// the row's error, never cut to whole days.
QString anoFinalizacao(const Linha& l) {
    const db::Value& inicio = l.valor("DTREAL");
    // Without a start there is no end to compute, and the term is not even looked at.
    if (inicio.isNull()) return QString();
    const db::Decimal prazo = l.valor("PRAZOEX").toDecimal();
    std::int64_t unidades = prazo.units();
    // Any unit other than D counts as months of 30 days. The multiplication is done on the
    // unscaled integer, so the decimal places stay as they were: 1,5 months is 15 with one place,
    // becomes 450 with one place, and means 45 days. An overflow is reported as the row's error,
    // not wrapped round.
    if (!db::mesmoCodigo(l.texto("PRAZOEXTP"), u"D") && __builtin_mul_overflow(unidades, 30, &unidades))
        throw ValorInvalido(l.texto("PRAZOEX"), QStringLiteral("do prazo (PRAZOEX) está fora do intervalo dos valores"));
    const db::Decimal dias(unidades, prazo.scale());
    // Tested after the conversion to days, so that half a month passes as 15 days while 10,5 days
    // is refused.
    if (numeroFracionario(dias))
        throw ValorInvalido(l.texto("PRAZOEX"), QStringLiteral("do prazo (PRAZOEX) não dá um número inteiro de dias"));
    // Dropping the decimal places loses nothing here, as they are known to be zero. The year is
    // that of the final day: 20 December plus 15 days gives the following year.
    return QString::number(inicio.toDate().addDays(dias.rescaled(0).units()).year());
}

}  // namespace

// Calculated from the row, not read from one column, so the query must select DTREAL, PRAZOEX and
// PRAZOEXTP.
Campo anoPrevisaoFinalizacao() {
    return campoCalculado(QStringLiteral("AnoPrevisaoFinalizacaoContratacao"), FormatoRet::N, 4, anoFinalizacao);
}

}  // namespace cidades::contratacao
