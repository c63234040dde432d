/*
 * Builds the synthetic Firebird database of a municipality that the benchmark runs against, and
 * two variants of it. abrirBase reuses a finished file when its name matches the current scripts;
 * otherwise it creates the schema, has Povoamento fill it, measures the indexes and renames the
 * result. Povoamento writes registers first and then the processes, whose winners lead to
 * contracts, commitments, invoices and payments. Its draws come mostly from one seeded generator,
 * so the order of the calls shapes the data. The variants start from a copy of the finished base
 * and rewrite text or date columns in it.
 */
#include "base.h"

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

#include "db/query.h"
#include "db/script.h"
#include "sorteio.h"
#include "textos.h"

namespace bench {

namespace {

// Bumped whenever popularEmpresa changes what it writes.
constexpr int kVersaoDados = 3;
// Every database of a factor is the same, wherever it is made.
constexpr std::uint64_t kSemente = 20220331;

// The year is also written out in SQL text: in the date arithmetic of fixos, in the March counts
// of descreverMes and in some printed document numbers. A change here alone leaves those in 2022.
constexpr int kAno = 2022;
const QDate kInicioDoAno(kAno, 1, 1);
// Last day on which the loader signs, commits, liquidates, pays or measures anything. It is a
// Saturday, so diaUtil can carry a date past it, and callers compare with it after the shift, not
// before.
const QDate kFimDoAno(kAno, 12, 31);
// The procurement and contract registers go back to January of the year before, as registers
// carried from year to year do: March then finds contracts in course, their amendments and the
// measurements of works begun the year before. Commitments, liquidations and payments are of
// the fiscal year only.
constexpr int kPrimeiroAno = kAno - 1;

// A month of the municipality at factor 1, each month alike.
constexpr int kLicitacoesMes = 64;  // notices published: pregões, concorrências, tomadas de preços, convites
// processos gives the first six of the month's 64 turns to works, so this number has to stay
// within kLicitacoesMes.
constexpr int kObrasMes = 6;        // of them, works
constexpr int kChamamentosMes = 3;  // public calls for accreditation
constexpr int kAdesoesMes = 3;      // accessions to other bodies' price records
// The four kinds add up to 64 + 3 + 3 + 130 = 200 processes a month. Over 24 months that makes
// 4,800 at factor 1, the figure descreverBase reports.
constexpr int kDiretasMes = 130;    // direct contractings (waiver and unenforceability)

// Runs `corpo` for I = 1 .. n inside the engine; the body sees the factor as :F and has a
// date variable :D of its own.
void bloco(db::Connection& c, long n, int fator, const std::string& corpo) {
    c.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE F INTEGER = " + std::to_string(fator) +
              "; DECLARE D DATE; BEGIN WHILE (I <= " + std::to_string(n) + ") DO BEGIN " + corpo +
              " I = I + 1; END END");
}

// The first bytes of the scripts' digest: part of the database's file name.
std::string impressaoScripts() {
    // The digest takes in the data version and then each script's contents, in the order scriptsOf
    // gives them. An edited script thus changes the file name and brings a new build, while a
    // change in the C++ loader goes unnoticed unless kVersaoDados is raised.
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(QByteArray::number(kVersaoDados));
    for (const std::string& f : db::scriptsOf(ORVIK_SOURCE_DIR "/db", "company")) {
        QFile arq(QString::fromStdString(f));
        // A script that can't be read stops the run: skipping it would give a digest that stands
        // for a different schema.
        if (!arq.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + f);
        h.addData(arq.readAll());
    }
    // Ten hexadecimal digits are kept, that is, the first 40 bits of the SHA-1.
    return h.result().toHex().left(10).toStdString();
}

// Indexes made on empty tables keep the selectivity of an empty table: a database in use has
// them measured (every restore does it), and the optimizer chooses its plans by them.
void atualizarEstatisticas(db::Connection& c) {
    // The names are gathered first and the query goes out of scope before the first SET
    // STATISTICS, so no cursor on the system table is open while the indexes are measured.
    std::vector<std::string> indices;
    {
        db::Query q(c, "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
        for (q.open(); !q.eof(); q.next()) indices.push_back(q.value(0).text());
    }
    // The quotes make the engine take each name exactly as the system table stores it, without
    // folding its case.
    for (const std::string& i : indices) c.execute("SET STATISTICS INDEX \"" + i + "\"");
}

// An INSERT prepared once and run for every row, inside the loader's transaction, which is
// committed every few tens of thousands of rows.
class Tabela {
public:
    // `pendentes` is a reference to a counter that all tables of the loader share. It has to
    // outlive the Tabela, as does the connection.
    Tabela(db::Connection& c, const std::string& nome, std::initializer_list<const char*> colunas, long& pendentes)
        : c_(c), q_(c), n_(colunas.size()), pendentes_(pendentes) {
        std::string sql = "INSERT INTO " + nome + " (";
        std::string valores;
        bool primeira = true;
        for (const char* col : colunas) {
            sql += (primeira ? "" : ", ") + std::string(col);
            valores += primeira ? "?" : ", ?";
            primeira = false;
        }
        // For columns A and B the text becomes INSERT INTO nome (A, B) VALUES (?, ?), one marker
        // for each column.
        q_.setSql(sql + ") VALUES (" + valores + ")");
    }
    // Needs a transaction in course, since it may commit that one and start the next. Values go by
    // position: their number is checked, their order is not, so a column added to a list needs its
    // value at the same place in each call. The braces of a call also fix the order in which its
    // values are drawn, from left to right.
    void operator()(std::initializer_list<db::Value> v) {
        if (v.size() != n_) throw std::logic_error("wrong number of values for " + q_.sql());
        db::Params& p = q_.params();
        p.resize(n_);
        std::size_t i = 0;
        for (const db::Value& x : v) p.at(i++) = x;
        q_.execute();
        // The count covers rows of all tables together, so a commit can fall in the middle of a
        // process. A run that stops halfway therefore leaves part of the data behind, which is why
        // abrirBase builds under a provisional name.
        if (++pendentes_ >= 50000) {
            c_.commit();
            c_.startTransaction();
            pendentes_ = 0;
        }
    }

private:
    db::Connection& c_;
    db::Query q_;
    std::size_t n_;
    long& pendentes_;
};

// Amounts travel through the loader as whole cents and become decimals only here: 12345 is written
// as 123.45.
db::Value dinheiro(std::int64_t centavos) { return db::Decimal(centavos, 2); }
// Quantities, unit prices and percentages are integers with four implied decimals: 50000 is
// 5.0000.
db::Value quatroCasas(std::int64_t v) { return db::Decimal(v, 4); }
db::Value texto(const std::string& s) { return db::Value(s); }
// Date and time: a TIMESTAMP column keeps both, a DATE column the day.
db::Value momento(const std::optional<db::Timestamp>& t) { return t ? db::Value(*t) : db::Value(); }

// Cents of quantity x unit price, both with four decimals.
std::int64_t totalCentavos(std::int64_t qtd4, std::int64_t preco4) { return (qtd4 * preco4 + 500000) / 1000000; }

// Moves a Saturday or Sunday on to Monday and leaves other days alone; holidays are not
// considered. The result may fall in the next month or year: 31 December 2022 becomes 2 January
// 2023.
QDate diaUtil(QDate d) {
    while (d.dayOfWeek() > 5) d = d.addDays(1);
    return d;
}

// Draws again on a weekend instead of shifting the day, so the date stays inside the asked month
// and the monthly counts hold exactly.
QDate diaUtilDoMes(Sorteio& s, int ano, int mes) {
    const QDate primeiro(ano, mes, 1);
    for (;;) {
        const QDate d = primeiro.addDays(s.entre(0, primeiro.daysInMonth() - 1));
        if (d.dayOfWeek() <= 5) return d;
    }
}

// Office hours, to the minute.
db::Timestamp noExpediente(Sorteio& s, QDate d) {
    // Both ends of the draw are included, so times run from 08:00 to 17:59.
    return {d, QTime(static_cast<int>(s.entre(8, 17)), static_cast<int>(s.entre(0, 59)))};
}

std::string doisDigitos(long n) {
    char b[8];
    std::snprintf(b, sizeof b, "%02ld", n);
    return b;
}

// The width is a minimum: 7 with three digits in 2022 gives 007/2022, and 1234 gives 1234/2022.
// Contract terms pass the year's last two digits and get numbers such as 001/22.
std::string numeroAno(long n, int digitos, int ano) {
    char b[24];
    std::snprintf(b, sizeof b, "%0*ld/%d", digitos, n, ano);
    return b;
}

// A text column holds at most `n` characters: cut at a character, never inside one.
std::string ate(std::string s, std::size_t n) {
    std::size_t caracteres = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // In UTF-8 the bytes 10xxxxxx continue a character, so only the other bytes are counted.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        // Cuts where the first character too many begins. With n = 2, "ação" reaches its third
        // character at byte 3 and keeps bytes 0 to 2, that is, "aç" whole.
        if (++caracteres > n) {
            s.resize(i);
            break;
        }
    }
    return s;
}

// A street that fits the register's 60 characters: drawn again when it does not.
std::string logradouroCurto(Sorteio& s) {
    for (;;) {
        std::string r = logradouro(s);
        // An unchanged size means that ate cut nothing, so the street has at most 60 characters.
        // Cutting instead would leave names broken off in the middle of a word.
        if (ate(r, 60).size() == r.size()) return r;
    }
}

// What the processes need to know of a registered product. Items point at these entries, so the
// lists in catalogo_ must not grow once processes are being made.
struct ProdutoCad {
    std::string codigo;
    int unidade;
    // Reference price in cents; itensDoProcesso varies it for each process and derives quantities
    // from it.
    std::int64_t centavos;
};

// One line of a process. itensDoProcesso fills the product, lote, quantity and estimate; the
// winner and runner-up come later, from licitantes or, for direct contractings and accessions,
// from gerarProcesso itself.
struct ItemProc {
    int numero = 0;
    const ProdutoCad* produto = nullptr;
    std::string lote;         // empty: the process has no lotes
    std::int64_t qtd4 = 0;    // quantity, four decimals
    std::int64_t preco4 = 0;  // estimated unit price, four decimals
    std::int64_t bdi4 = 0;    // works overheads in %, four decimals
    // Supplier code of the winner; 0 means that the item has none, which keeps it out of the final
    // prices and out of contracts.
    int vencedor = 0;
    std::int64_t precoVenc4 = 0;
    // Supplier code of the second-best price; 0 when only one supplier quoted the item.
    int segundo = 0;
    std::int64_t precoSeg4 = 0;
};

// Kind of process. It decides the calendar, the court codes, whether there is a session and how
// many contracts follow.
enum class TipoProc { Licitacao, Direta, Chamamento, Adesao };

// Everything known of one process while it is being written. gerarProcesso fills it step by step
// and hands it read-only to comuns and contratos, so winners and dates must be settled before
// those that read them are called.
struct Processo {
    int numlic = 0;
    int ano = kAno;
    int empresa = 1;
    int ramo = 0;
    TipoProc tipo = TipoProc::Licitacao;
    bool rp = false;
    bool obra = false;
    // Outcome of the process. 2 and 3 count as concluded, which gives final prices and possibly
    // contracts; 5 gets no session; 4, 7 and 8 get no closing date.
    int comp = 3;
    int obraId = 0;
    QDate datae;
    // Set only for concluded processes; contratos counts its signing dates from here and does
    // nothing without it.
    std::optional<db::Timestamp> dthom;
    std::vector<ItemProc> itens;
    // Winning suppliers, each once, in the order of their first item. contratos goes through this
    // list.
    std::vector<int> vencedores;
    // Budget allocations of the process's unit. comuns divides the estimate among them and
    // execucao draws one for each commitment.
    std::vector<int> fichas;
    std::string objeto;
    std::string secretaria;
    std::string especie;  // modality's court code; empty for direct contracting and public calls
    // Index into comissoes_, not the commission's code, which is one higher.
    std::size_t comissao = 0;
};

// The president is held apart from the members because comuns writes that row for every process
// and at most two of the others.
struct Comissao {
    int codigo;
    std::string presidente, cpfPresidente;
    std::vector<std::pair<std::string, std::string>> membros;  // name, CPF
};

// Writes the data of one database. All its draws after the fixed part come from s_, so one draw
// more or less anywhere alters what is generated from there on, and kVersaoDados has to be raised
// with it. An object serves one run: its counters and lists are not reset.
class Povoamento {
public:
    // The factor is added to the seed, so a larger database is a different draw and not an
    // extension of a smaller one.
    Povoamento(db::Connection& c, int fator) : c_(c), F_(fator), s_(kSemente + static_cast<std::uint64_t>(fator)) {}

    void executar();

private:
    void fixos();
    void fornecedores();
    void catalogo();
    void comissoes();
    void processos();
    void gerarProcesso(TipoProc tipo, int ano, int mes, bool obra);
    void itensDoProcesso(Processo& p, int quantos, int lotes);
    void licitantes(Processo& p, long quantos, bool credenciamento, QDate sessao);
    void comuns(const Processo& p);
    void contratos(const Processo& p);
    void contrato(const Processo& p, int fornecedor, QDate assinatura, double parcela);
    void execucao(const std::string& codigo, const Processo& p, int fornecedor, QDate vigeni, QDate vigenf,
                  std::int64_t valor, bool continuado);
    void medicoes(const Processo& p, QDate vigeni, QDate vigenf, std::int64_t valor);
    int fichaDa(int empresa);
    int empresaDoRamo(int ramo);
    int servidor() { return s_.um(servidores_); }

    db::Connection& c_;
    const int F_;
    Sorteio s_;
    // Rows since the last commit, shared by all Tabela objects. It is declared before the tables
    // that refer to it and is therefore destroyed after them.
    long pendentes_ = 0;

    // Suppliers that move in the year: the first 20,000 x F codes.
    int moventes_ = 0;
    int totalFornecedores_ = 0;
    // Company codes by line of business, from the moving suppliers only. Bidders, quotations and
    // chosen suppliers are drawn from these lists.
    std::vector<std::vector<int>> empresasPorRamo_;
    std::vector<int> servidores_;
    std::vector<int> orgaos_;
    // Indexed by the supplier's code. Codes start at 1, so position 0 is left blank.
    std::vector<std::string> nomes_;  // names of the suppliers that move, by code, for the price surveys
    std::vector<std::string> ufs_;    // and their states, for the invoices
    std::vector<std::string> nomesOrgaos_;
    // First index is the line of business, in the order of ramos().
    std::vector<std::vector<ProdutoCad>> catalogo_;
    std::vector<Comissao> comissoes_;

    // Each counter holds the last number given out and is raised before use, so numbering starts
    // at 1, save for pkemp_, which processos sets beyond the commitments written by fixos.
    int numlic_ = 0, cadorc_ = 0, obra_ = 0, aditamento_ = 0, pkemp_ = 0, nota_ = 0;
    // Last contract number by year of signing. A process of 2021 can sign in 2022, so the count
    // can't restart with the process year as the notices' does.
    std::map<int, int> contratosDoAno_;
    int ataRp_ = 0, portarias_ = 0;
    // Indexed directly by CODMOD, whose highest value here is 12, hence thirteen places.
    std::vector<int> editaisPorModalidade_ = std::vector<int>(13, 0);
    // Works that already have measurements. A work divided among several winners has several
    // contracts but is measured once.
    std::vector<int> obrasMedidas_;

    // The INSERTs of the process tables. processos creates them before the first process, and the
    // other methods use them without checking.
    std::unique_ptr<Tabela> cadlic_, cadlicitacao_, lote_, obraTab_, fichaPrev_, cadorcTab_, icadorc_, icadorcFic_,
        fcadorc_, publiclic_, licitcomiss_, sessao_, status_, final_, cadprolic_, proposta_, prolics_, contratosTab_,
        itemContrato_, publicacao_, responsavel_, aditamentoTab_, itensAdit_, apostila_, suspensao_, despes_, viewliq_,
        notaTab_, rateio_, medicao_, contratoObra_, caronaEntidade_, caronaItem_;
};

// The order carries dependencies: catalogo and comissoes continue the draws begun by fornecedores,
// and processos needs the suppliers, servants, public bodies, products and commissions that those
// three leave in memory.
void Povoamento::executar() {
    fixos();
    c_.startTransaction();
    fornecedores();
    catalogo();
    comissoes();
    // Closes the registers before the processes begin. pendentes_ keeps its count, which only
    // brings the next automatic commit forward a little.
    c_.commit();
    c_.startTransaction();
    processos();
    c_.commit();
}

void Povoamento::fixos() {
    const long F = F_;
    // Number of moving suppliers, as text for the MOD expressions. MOD(x, P) + 1 stays within 1
    // and P, so these rows name codes that fornecedores will write.
    const std::string P = std::to_string(20000 * F);
    const std::string fichas = std::to_string(1500 * F);
    c_.execute(
        "INSERT INTO CADCLI (CGC, MEXER, EST, CID, CEP, EMPRESA) VALUES ('27.165.745/0001-67', '2022', 'ES', "
        "'Serra', '29160-000', 1)");
    const char* const unidades[] = {"PREFEITURA MUNICIPAL DA SERRA", "CÂMARA MUNICIPAL DA SERRA",
                                    "FUNDO MUNICIPAL DE SAÚDE DA SERRA",
                                    "COMPANHIA DE DESENVOLVIMENTO URBANO DA SERRA"};
    // Position i belongs to unit i + 1. gerarProcesso repeats these four codes when it makes up a
    // process's court code, so the two lists have to agree.
    const char* const codigos[] = {"057E0200001", "057L0200001", "057E0200002", "057E0700001"};
    const char* const autoridades[] = {"Antônio Sérgio Vidigal Bragatto", "Rodrigo Caldeira Sarnaglia",
                                       "Maria Helena Zanotti Merçon", "Paulo Roberto Venturim Loureiro"};
    const char* const cargos[] = {"Prefeito Municipal", "Presidente da Câmara", "Secretária Municipal de Saúde",
                                  "Diretor-Presidente"};
    // A generator of its own, with a seed free of the factor: the four units come out alike at
    // every factor, and s_ stays untouched for fornecedores.
    Sorteio s(kSemente);
    for (int i = 0; i < 4; ++i) {
        db::Query q(c_,
                    "INSERT INTO TABEMPRESA (EMPRESA, NOME, COD_TCE, TIPO, NOME_AUTORID, CPF_AUTORID, "
                    "CARGO_AUTORID, ENDERECO, FONE, EMAIL_EMPRESA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        q.params().resize(10);
        const std::string endereco =
            logradouro(s) + ", " + std::to_string(s.entre(10, 2500)) + " - " + bairro(s) + " - Serra/ES";
        const db::Value v[] = {i + 1,
                               unidades[i],
                               codigos[i],
                               i == 3 ? 7 : 2,
                               autoridades[i],
                               cpf(s),
                               cargos[i],
                               endereco,
                               telefone(s, false),
                               i == 1 ? "compras@camaraserra.es.gov.br" : "licitacao@serra.es.gov.br"};
        for (std::size_t k = 0; k < 10; ++k) q.params().at(k) = v[k];
        q.execute();
        // Each unit has its own body, 01 to 04. The allocations below reach the same codes through
        // MOD(:I, 4) + 1.
        c_.execute("INSERT INTO TABORGAO (PODER, ORGAO) VALUES ('02', '0" + std::to_string(i + 1) + "')");
        c_.execute("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE) VALUES ('02', '0" + std::to_string(i + 1) +
                   "', '01')");
    }
    // Budget allocations of the four units, one in ten extra-budget.
    bloco(c_, 1500 * F, F_,
          "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FICHA_EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, "
          "PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, FONGRUPO, VINGRUPO) VALUES (:I, MOD(:I, 4) + 1, "
          "IIF(MOD(:I, 10) = 0, 'S', 'N'), IIF(MOD(:I, 10) = 0, :I / 10, NULL), '02', LPAD(MOD(:I, 4) + 1, 2, '0'), "
          "'01', LPAD(MOD(:I, 28) + 1, 2, '0'), LPAD(MOD(:I, 900) + 100, 3, '0'), LPAD(MOD(:I, 60) + 1, 4, '0'), "
          "LPAD(1000 + MOD(:I, 3000), 4, '0'), IIF(MOD(:I, 5) = 0, '4', '3'), IIF(MOD(:I, 5) = 0, '4', '3'), '90', "
          "LPAD(MOD(:I, 50) + 1, 2, '0'), IIF(MOD(:I, 5) = 0, '02', '01'), '101');");
    // One row for each extra-budget allocation: allocation 10 refers to extra 1, 20 to 2, and so
    // on up to 1500 x F / 10 = 150 x F.
    bloco(c_, 150 * F, F_,
          "INSERT INTO EXTRA (EXTRA, EMPRESA, CODIF) VALUES (:I, MOD(:I, 4) + 1, MOD(:I * 19, " + P + ") + 1);");
    // Commitments spread over the twelve months, each on an allocation; revenue entries, some
    // naming a taxpayer; agreements with their grantors.
    bloco(c_, 400000 * F, F_,
          "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, CODIF, VADEM, FICHA) VALUES (:I, :I, DATEADD(MOD(:I, 365) DAY TO "
          "DATE '2022-01-01'), MOD(:I * 7, " +
              P + ") + 1, 100 + MOD(:I, 5000), MOD(:I, " + fichas + ") + 1);");
    // One receipt in three names a taxpayer and the rest hold NULL. Steps of three days still
    // reach all 365 dates, since 3 and 365 have no common factor.
    bloco(c_, 100000 * F, F_,
          "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, CODIF) VALUES (:I, MOD(:I, 300) + 1, DATEADD(MOD(:I * 3, 365) DAY "
          "TO DATE '2022-01-01'), IIF(MOD(:I, 3) = 0, MOD(:I * 11, " +
              P + ") + 1, NULL));");
    bloco(c_, 2000 * F, F_,
          "INSERT INTO CADCONV (CODIF, CODIF_CONC, DATA) VALUES (MOD(:I * 13, " + P + ") + 1, MOD(:I * 17, " + P +
              ") + 1, DATEADD(MOD(:I * 5, 365) DAY TO DATE '2022-01-01'));");
    for (const Cidade& cid : cidades())
        c_.execute("INSERT INTO TABMUNICIPIO (CODIGO, NOMECIDADE) VALUES (?, ?)", {cid.codigo, cid.nome});
    // execucao writes these codes with each payment: 2 for a bank order, 3 for a cheque, 1 for the
    // others.
    c_.execute("INSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR) VALUES (1, 'Outros')");
    c_.execute("INSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR) VALUES (2, 'Ordem bancária')");
    c_.execute("INSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR) VALUES (3, 'Cheque')");
}

// Suppliers: companies of every line of business, people, foreign and generic registrations
// and the old one-digit type codes; gaps in the addresses as registers have them; one company
// in four with a partner. The public bodies whose price records the municipality joins come
// after them.
void Povoamento::fornecedores() {
    // Codes 1 to n are drawn here in order. Alongside the rows, the method fills the lists in
    // memory from which the processes pick bidders, names, states, servants and public bodies.
    const int n = 100000 * F_;
    moventes_ = 20000 * F_;
    empresasPorRamo_.assign(ramos().size(), {});
    nomes_.assign(static_cast<std::size_t>(moventes_ + 1), {});
    ufs_.assign(nomes_.size(), "ES");
    Tabela desfor(c_, "DESFOR",
                  {"CODIF", "CODTIP", "INSMF", "AUDESP_NUMERO", "NOME", "ENDER", "NUMERO", "COMPL", "CEP", "BAIRRO",
                   "CEPCI", "UF", "TELEF", "EMAIL", "CARGO", "CODMUNIC", "CODIGO_SAE"},
                  pendentes_);
    Tabela admin(c_, "DESFOR_ADMIN", {"CODIF", "CODIF_ADMIN"}, pendentes_);
    std::vector<int> pessoas;
    // People registered so far, moving or not. A company's partner is drawn from here, so the
    // partner's code is lower than the company's and its row is already written.
    std::vector<int> socios;
    for (int i = 1; i <= n; ++i) {
        // Shares by threshold: 60% type 02, 24% 01, 2% 03, 6% 04, 4% the old 1 and 4% the old 2.
        const double x = s_.fracao();
        std::string tipo = x < 0.60 ? "02" : x < 0.84 ? "01" : x < 0.86 ? "03" : x < 0.92 ? "04" : x < 0.96 ? "1" : "2";
        const bool pessoa = tipo == "01" || tipo == "1";
        const bool empresa = tipo == "02" || tipo == "2";
        // Stays -1 for whoever is not a company and so keeps them out of the lists by line of
        // business.
        int ramo = -1;
        std::string nome, doc;
        if (pessoa) {
            nome = nomePessoa(s_);
            doc = cpf(s_);
        } else if (empresa) {
            ramo = sortearRamo(s_);
            nome = nomeEmpresa(s_, ramo);
            doc = cnpj(s_);
        } else if (tipo == "03") {
            static const char* const estrangeiras[] = {"GmbH", "Inc.", "S.r.l.", "Ltd.", "S.A.S.", "LLC"};
            nome =
                std::string(s_.um(std::vector<const char*>{"Siemens", "Mindray", "Philips", "Dräger", "Fresenius",
                                                           "Hikvision", "Lenovo", "Baxter", "Bosch"})) +
                " " +
                s_.um(std::vector<const char*>{"Healthcare", "Medical", "Technology", "Global Trading", "Solutions"}) +
                " " + s_.um(estrangeiras);
            doc = std::to_string(s_.entre(100000000, 999999999));
        } else {
            static const char* const genericos[] = {"Credores diversos - folha de pagamento",
                                                    "Contribuintes diversos",
                                                    "Instituto Nacional do Seguro Social - INSS",
                                                    "Banco do Brasil S/A - consignações",
                                                    "Pensão alimentícia - ",
                                                    "Restituição de tributos - ",
                                                    "Diárias de viagem - "};
            nome = s_.um(genericos);
            // The entries that end in a space are beginnings that want a person's name after them;
            // the others are complete. These registrations have no document, so both document
            // columns are NULL.
            if (nome.back() == ' ') nome += nomePessoa(s_);
        }
        const Cidade& cid = cidade(s_);
        const bool temEndereco = !s_.chance(0.05);
        db::Value ender = temEndereco ? texto(logradouroCurto(s_)) : db::Value();
        if (temEndereco && s_.chance(0.02)) ender = "";
        const std::string mail = email(s_, nome);
        desfor({i, tipo, doc.empty() ? db::Value() : texto(doc),
                doc.empty() || s_.chance(1.0 / 7) ? db::Value() : texto(soDigitos(doc)), ate(nome, 250), ender,
                s_.chance(0.3)   ? db::Value()
                : s_.chance(0.1) ? texto("S/N")
                                 : texto(std::to_string(s_.entre(1, 4999))),
                s_.chance(0.55) ? db::Value() : texto(complemento(s_)), s_.chance(0.2) ? texto("") : texto(cep(s_)),
                s_.chance(0.12) ? texto("") : texto(bairro(s_)), s_.chance(0.08) ? db::Value() : texto(cid.nome),
                s_.chance(0.03) ? texto("") : texto(cid.uf), telefone(s_, pessoa && s_.chance(0.6)),
                s_.chance(0.1) ? db::Value() : texto(mail),
                pessoa ? (s_.chance(0.3)   ? texto("Representante Legal")
                          : s_.chance(0.3) ? texto("Sócio Administrador")
                          : s_.chance(0.3) ? texto(cargoServidor(s_))
                                           : db::Value())
                       : (s_.chance(0.5) ? texto("Representante Legal") : db::Value()),
                cid.codigo, db::Value()});
        // Only the first 20,000 x F codes are remembered. The remaining 80,000 x F fill the
        // register but do not bid, quote or win.
        if (i <= moventes_) {
            nomes_[static_cast<std::size_t>(i)] = nome;
            ufs_[static_cast<std::size_t>(i)] = cid.uf;
            if (ramo >= 0) empresasPorRamo_[static_cast<std::size_t>(ramo)].push_back(i);
            if (pessoa) pessoas.push_back(i);
        }
        if (pessoa) socios.push_back(i);
        // The test for an empty list covers the first rows, where a company may come before any
        // person.
        if (empresa && !socios.empty() && s_.chance(0.25)) admin({i, s_.um(socios)});
    }
    // The servants who inspect and manage the contracts are registered as suppliers too.
    for (std::size_t k = 0; k < pessoas.size() && servidores_.size() < static_cast<std::size_t>(300 * F_); k += 7)
        servidores_.push_back(pessoas[k]);
    // Public bodies take the codes right after the suppliers: 100001 to 100040 at factor 1. The
    // codes are consecutive, and gerarProcesso relies on that to find a body's name by subtracting
    // the first code.
    for (int i = 1; i <= 40 * F_; ++i) {
        const int codif = n + i;
        const std::string nome = orgaoPublico(s_);
        char sae[16];
        // Gives eleven characters: 3, 2 and 7 make 003E0200007.
        std::snprintf(sae, sizeof sae, "%03ldE%02ld%05ld", s_.entre(1, 78), s_.entre(1, 9), s_.entre(1, 99));
        desfor({codif, "02", cnpj(s_), db::Value(), nome, logradouroCurto(s_), std::to_string(s_.entre(1, 999)),
                db::Value(), cep(s_), "Centro", "Vitória", "ES", telefone(s_, false), email(s_, nome), db::Value(),
                3205309, sae});
        nomesOrgaos_.push_back(nome);
        orgaos_.push_back(codif);
    }
    totalFornecedores_ = n + 40 * F_;
}

// The product register: a few hundred products of each line.
void Povoamento::catalogo() {
    // Writes each product and keeps a copy in catalogo_, so that items can be drawn later without
    // reading the table back.
    Tabela cadest(c_, "CADEST", {"CADPRO", "DISC1", "TIPOPRO_TCE", "CODBARRA"}, pendentes_);
    catalogo_.assign(ramos().size(), {});
    for (std::size_t r = 0; r < ramos().size(); ++r) {
        for (int k = 1; k <= 400 * F_; ++k) {
            const Produto p = produto(s_, static_cast<int>(r));
            char codigo[40];
            // Line, group and number within the group, a thousand to a group. In the first line, k
            // = 1 gives 001.001.0001, k = 1000 gives 001.001.1000 and k = 1001 gives 001.002.0001.
            std::snprintf(codigo, sizeof codigo, "%03zu.%03d.%04d", r + 1, (k - 1) / 1000 + 1, (k - 1) % 1000 + 1);
            // The register gets NULL for these products, while the copy in memory takes 137, so
            // that itensDoProcesso has a unit to look at.
            const bool semUnidade = s_.chance(0.08);
            char barras[16];
            // Three fixed digits and ten drawn ones make thirteen. The number is drawn even when
            // it will not be stored.
            std::snprintf(barras, sizeof barras, "789%010ld", s_.entre(0, 9999999999L));
            const bool comBarras = ramos()[r].natureza == Natureza::Compra && s_.chance(0.45);
            cadest({codigo, p.descricao, semUnidade ? db::Value() : texto(std::to_string(p.unidade)),
                    comBarras ? texto(barras) : db::Value()});
            catalogo_[r].push_back({codigo, semUnidade ? 137 : p.unidade, p.centavos});
        }
    }
}

// Standing commissions: procurement, auctioneers, works, accreditation.
void Povoamento::comissoes() {
    // Makes six commissions for each unit of the factor, all designated in January of the first
    // year, and keeps them in comissoes_ with their people for the processes to copy.
    Tabela comissao(
        c_, "COMISSAO",
        {"CODCOMISS", "TIPO", "PORTARIADECRETO", "PORTARIA", "DATA", "DTPUBLIC_ATODESIG", "DT_INI_PI", "DT_FIM_PI"},
        pendentes_);
    Tabela membros(c_, "MEMBROS", {"CODCOMISS", "CPF", "NOME", "CARGO", "CARGOTP", "CARGO_ENTIDADE", "TELEFONE"},
                   pendentes_);
    // The order matters: gerarProcesso picks a commission by position within the six, 0 for the
    // standing one, 1 or 2 for auctioneers, 3 for works and 4 for accreditation.
    static const char* const tipos[] = {"P", "G", "G", "E", "S", "C"};
    static const char* const naturezas[] = {"Servidor Efetivo", "Servidor Efetivo", "Cargo Comissão",
                                            "Empregado Público", "Emprego Temporário"};
    int codigo = 0;
    for (int r = 0; r < F_; ++r) {
        for (const char* tipo : tipos) {
            Comissao c{++codigo, {}, {}, {}};
            const QDate ato(kPrimeiroAno, 1, static_cast<int>(s_.entre(3, 14)));
            comissao({c.codigo, tipo, s_.chance(0.3) ? "Decreto" : "Portaria", numeroAno(++portarias_, 3, kPrimeiroAno),
                      ato, s_.chance(0.2) ? db::Value() : db::Value(noExpediente(s_, diaUtil(ato.addDays(1)))),
                      s_.chance(0.1) ? db::Value() : db::Value(ato),
                      s_.chance(0.3) ? db::Value() : db::Value(kFimDoAno)});
            const long n = s_.entre(3, 5);
            for (long m = 0; m < n; ++m) {
                const std::string nome = nomePessoa(s_), doc = cpf(s_);
                // The first person drawn presides. `tipo` is turned into a string because
                // comparing the pointers would compare addresses, not letters.
                const char* cargo = m == 0 ? (std::string(tipo) == "G" ? "Pregoeiro" : "Presidente")
                                           : (std::string(tipo) == "G"             ? "Equipe de Apoio"
                                              : std::string(tipo) == "E" && m == 1 ? "Técnico"
                                                                                   : "Membro");
                membros({c.codigo, doc, nome, cargo, s_.um(naturezas), cargoServidor(s_),
                         s_.chance(0.4) ? texto(telefone(s_, true)) : db::Value()});
                if (m == 0) {
                    c.presidente = nome;
                    c.cpfPresidente = doc;
                } else {
                    c.membros.emplace_back(nome, doc);
                }
            }
            comissoes_.push_back(std::move(c));
        }
    }
}

int Povoamento::fichaDa(int empresa) {
    // Allocations of a unit are those whose code leaves the unit's remainder; every tenth is
    // extra-budget.
    for (;;) {
        const int ficha = static_cast<int>(s_.entre(0, 1500L * F_ / 4 - 1)) * 4 + empresa - 1;
        // Draws again on 0, which unit 1 can reach and no allocation has, and on multiples of ten.
        if (ficha >= 1 && ficha % 10 != 0) return ficha;
    }
}

// Draws among the moving companies of the line; the line must have at least one.
int Povoamento::empresaDoRamo(int ramo) { return s_.um(empresasPorRamo_[static_cast<std::size_t>(ramo)]); }

// Prepares one INSERT for each table and then generates both years, month by month. The values of
// each call elsewhere follow the column order given here.
void Povoamento::processos() {
    auto tabela = [this](const char* nome, std::initializer_list<const char*> colunas) {
        return std::make_unique<Tabela>(c_, nome, colunas, pendentes_);
    };
    cadlic_ = tabela("CADLIC", {"NUMLIC",
                                "EMPRESA",
                                "CODTCE",
                                "NUMERO",
                                "ANO",
                                "PROCESSO",
                                "PROCESSO_ANO",
                                "PROCESSO_DATA",
                                "NATUREZATCE",
                                "TIPOOBJETOTCE",
                                "TIPOOBJETO_TCE",
                                "FORMAPARTICIPACAO",
                                "OBJETOLICTCE",
                                "ESPECIETCE",
                                "ESPECIETCE_NRO",
                                "AUTORIZACAO_TCE",
                                "EXECUCAO_OBRA",
                                "TRIBUTOS_TCE",
                                "PARECER",
                                "JUSTIF_CONTRATACAO_TCEMG",
                                "REGISTROPRECO",
                                "OBRA",
                                "CARONA",
                                "CHAMADAPUB",
                                "FLG_TABELA_REF",
                                "EXISTEPREVISAOADESAO",
                                "QTDEMAXADESOES",
                                "LEI_INVERTFASESTCE",
                                "DECLARA_DOC_TCE",
                                "MICROEMPRESA",
                                "COMP",
                                "CODMOD",
                                "PRAZOEX",
                                "PRAZOEXTP",
                                "VALOR",
                                "GARANTIA_TCE",
                                "GARANTIA_PERC_VALOR_TCE",
                                "GARANTIA_VALOR_TCE",
                                "GARANTIA_COMP_FOLHAS_TCE",
                                "DATAE",
                                "DTENV",
                                "DTREAL",
                                "DTRETIF",
                                "DTENC",
                                "DTHOM",
                                "DTADJ",
                                "DTPUB",
                                "DT_ATA_ORGAO_CARONA",
                                "DTPROPOSTAINI",
                                "DTPROPOSTAFIM",
                                "HORREAL",
                                "\"LOCAL\"",
                                "DISCR",
                                "DISCR7",
                                "DISCR8",
                                "JUSTIFCONTRATACAOTCE",
                                "MOTIVO",
                                "ARQEDITAL",
                                "CONTROLE_ATA_ORGAO_CARONA",
                                "CONTROLE_ATA_RP",
                                "ANO_ORGAO_CARONA",
                                "CODIF_ORGAO_CARONA",
                                "CODTCE_CARONA_RP",
                                "NOME_ORGAO_CARONA_RP"});
    cadlicitacao_ = tabela("CADLICITACAO", {"NUMLIC", "NLICITACAO", "PROCLIC"});
    lote_ = tabela("CADLOTELIC", {"NUMLIC", "LOTELIC", "DESCR"});
    obraTab_ =
        tabela("CADOBRA", {"SEQUENCIAL", "PROCLIC", "CODBEM", "QUANT", "BEMPUBLICO_TCE", "LOCALIZACAO", "PUB_LINK",
                           "TIPO_TCE", "ART_RRT_NUM", "ART_RRT_REG_CONSELHO_NUM", "CEI_NUM", "PERC_BDI"});
    fichaPrev_ = tabela("CADPRO_FICHA_PREVISTA", {"NUMLIC", "FICHA", "VALOR"});
    cadorcTab_ = tabela("CADORC", {"ID_CADORC", "NUMLIC", "REGISTROPRECO", "DTORC"});
    icadorc_ = tabela("ICADORC", {"ID_CADORC", "ITEM"});
    icadorcFic_ = tabela("ICADORC_FIC", {"ID_CADORC", "ITEM", "FICHA", "VALOR"});
    fcadorc_ = tabela("FCADORC", {"ID_CADORC", "CODIF", "NOME"});
    publiclic_ = tabela("PUBLICLIC", {"NUMLIC", "EDITAL", "TIPOPUBL", "NOMPUBL", "DTPUB"});
    licitcomiss_ = tabela("LICITCOMISS", {"NUMLIC", "CODCOMISS", "NOME", "CPF", "CARGO"});
    sessao_ = tabela("CADLIC_SESSAO", {"NUMLIC", "SESSAO"});
    status_ = tabela("CADPRO_STATUS", {"NUMLIC", "SESSAO", "ITEMP", "LOTELIC", "ADJUDICADO"});
    final_ = tabela("CADPRO_FINAL", {"NUMLIC", "ITEMP", "CODIF", "VATOF", "VAUNF", "SUBEM"});
    cadprolic_ = tabela("CADPROLIC",
                        {"NUMLIC", "ITEM", "CADPRO", "LOTELIC", "QUAN1", "VAMED1", "VATOMED1", "VATOMAX", "PERC_BDI"});
    proposta_ = tabela("CADPRO_PROPOSTA", {"NUMLIC", "SESSAO", "CODIF", "ITEM", "ITEMP", "LOTELIC", "SUBEM", "QUAN1",
                                           "VAUN1", "VATO1", "PERC_BDI", "LC123", "VL_NOTA_TECNICA"});
    prolics_ = tabela("PROLICS", {"NUMLIC", "SESSAO", "CODIF", "TIPO_EMPRESA", "IDENTIFIC", "STATUS", "CPF",
                                  "REPRESENTANTE", "USA_PREFERENCIA", "DTCREDE"});
    contratosTab_ = tabela("CONTRATOS", {"CODIGO",
                                         "ANO",
                                         "NUMLIC",
                                         "EMPRESA",
                                         "CODIF",
                                         "NUMOBRA",
                                         "DTASSI",
                                         "VIGENI",
                                         "VIGENF",
                                         "VIGENI_GARANT",
                                         "VALCON",
                                         "SUBCON",
                                         "EXIGARANTIA",
                                         "GARANT",
                                         "PERCGARANTIA",
                                         "VALGARANTIA",
                                         "CLAUGARANTIA",
                                         "JUSTIFICATIVA",
                                         "OBJETO",
                                         "TIPOPRAZO_TCE",
                                         "INSTRUMENTO",
                                         "ASSUNTO",
                                         "CARATER_CONTINUADO"});
    itemContrato_ = tabela("CONTRATOSITEMLICIT", {"CONTRATO", "ITEM", "LOTELIC", "CADPRO", "QTD", "VLUNIT", "VLTOTAL",
                                                  "PERC_BDI", "TABELA_OBRA"});
    publicacao_ = tabela("CONTRATOS_PUBLICACOES", {"CONTRATO", "TIPO", "VEICPUB", "DTPUB"});
    responsavel_ =
        tabela("CONTRATOS_RESPONSAVEL", {"NUMERO", "CODIF", "TIPO", "PORT", "DATA_PORT", "DATAINI", "DATAFIM"});
    aditamentoTab_ =
        tabela("CONTRATOSADITAMENTO", {"CODIGO", "CONTRATO", "TERMO", "TIPOHIST", "DATAINSC", "DTLAN", "DTPUBLICACAO",
                                       "DATAENCERRAMENTO", "DESCRICAO", "VALOR", "JUSTIF", "TIPO_TCE"});
    itensAdit_ = tabela("CONTRATOS_ITENSADIT", {"CODADIT", "QTD_ADITADA", "VL_UNITARIO", "VL_UNITARIO_ANT"});
    apostila_ = tabela("CONTRATOSAPOSTILAMENTO", {"CONTRATO", "TERMO", "DTLAN", "DATAENCERRAMENTO"});
    suspensao_ = tabela("CONTRATOS_SUSPENSAO", {"CONTRATO", "DTINI", "DTFIM", "MOTIVO"});
    despes_ = tabela("DESPES", {"PKEMP", "NEMPG", "DATAE", "CODIF", "VADEM", "FICHA", "CONTRATO"});
    viewliq_ = tabela("VIEWLIQ", {"PKEMP", "NUMSUB", "DATAE", "VALOR", "VADEM", "DOC"});
    notaTab_ = tabela("NOTA", {"PKEMP", "NUMSUB", "NOTA", "DTLAN", "VALOR", "NFE_CHAVE_ACESSO", "UF_ORIGEM"});
    rateio_ = tabela("RATEIO_PAGAMENTO", {"PKEMP", "NUMSUB", "DTLAN", "VALOR", "TIPODOCFINAN", "DESCR_TIPODOCFINAN"});
    medicao_ = tabela("CADOBRAMEDICAO", {"NUMOBRA", "MEDICAO", "SEQMEDOBRA", "DTMED", "DTINI", "DTFIM", "TIPOMED",
                                         "PERCMED", "VALOR", "NOTA"});
    contratoObra_ = tabela("CONTRATOS_OBRA", {"CONTRATO", "CODOBRA"});
    caronaEntidade_ = tabela("CADLIC_CARONA_ENTIDADE", {"NUMLIC", "CODIF"});
    caronaItem_ = tabela("CADLIC_CARONA_ITEM", {"NUMLIC", "ITEM", "CADPRO", "QTD", "VALOR"});

    // fixos used 1 to 400000 x F for commitments without a contract, so those of contracts
    // continue from there without colliding.
    pkemp_ = 400000 * F_;
    for (int ano = kPrimeiroAno; ano <= kAno; ++ano) {
        // Notices and price records are numbered anew every year (contracts by the year they
        // are signed in).
        std::fill(editaisPorModalidade_.begin(), editaisPorModalidade_.end(), 0);
        // Restarts with the notice counters. The process number, works and commitment counters run
        // on through both years, since they identify rows.
        ataRp_ = 0;
        // A larger factor repeats the whole year. At factor 2 a second January follows the first
        // December, so notice numbers do not run in step with the dates.
        for (int r = 0; r < F_; ++r) {
            for (int mes = 1; mes <= 12; ++mes) {
                // Works come first in the month: the flag is true for i = 0 to 5.
                for (int i = 0; i < kLicitacoesMes; ++i) gerarProcesso(TipoProc::Licitacao, ano, mes, i < kObrasMes);
                for (int i = 0; i < kChamamentosMes; ++i) gerarProcesso(TipoProc::Chamamento, ano, mes, false);
                for (int i = 0; i < kAdesoesMes; ++i) gerarProcesso(TipoProc::Adesao, ano, mes, false);
                for (int i = 0; i < kDiretasMes; ++i) gerarProcesso(TipoProc::Direta, ano, mes, false);
            }
        }
    }
}

// The items of a process from its line's products, in `lotes` lotes (none when 0).
void Povoamento::itensDoProcesso(Processo& p, int quantos, int lotes) {
    // The line of business must be settled in p before this call: it chooses the product list and
    // the rule for quantities.
    const auto& produtos = catalogo_[static_cast<std::size_t>(p.ramo)];
    const Natureza natureza = ramos()[static_cast<std::size_t>(p.ramo)].natureza;
    // One overhead rate for the whole work, between 18.0000% and 28.9900%; 0 means that no rate
    // applies and is written as NULL with the items.
    const std::int64_t bdi = p.obra ? s_.entre(180000, 289900) : 0;
    for (int k = 1; k <= quantos; ++k) {
        ItemProc it;
        it.numero = k;
        // A pointer into catalogo_, not a copy. The same product may come up in more than one
        // item.
        it.produto = &s_.um(produtos);
        // Shares the items out in consecutive runs. With 10 items and 3 lotes, items 1 to 4 get
        // lote 1, 5 to 7 lote 2 and 8 to 10 lote 3. licitantes needs the runs unbroken, as it
        // notices a new lote by comparing with the item before.
        if (lotes > 0) it.lote = "0000" + std::to_string((k - 1) * lotes / quantos + 1);
        // Keeps the last five characters, so lote 12 goes from 000012 to 00012.
        if (it.lote.size() > 5) it.lote = it.lote.substr(it.lote.size() - 5);
        // What is bought of an item depends on its price: a few computers, thousands of reams.
        const double preco = static_cast<double>(it.produto->centavos) / 100;
        double q = 1;
        switch (natureza) {
            case Natureza::Compra:
                // Draws the amount to be spent and divides it by the price: 10,000.00 at 4,000.00
                // a piece gives 2.5, rounded to 3. At least one unit is bought.
                q = std::max(1.0, std::round(s_.escala(300, 400000) / preco));
                break;
            case Natureza::Servico:
                // The unit sets the scale of the quantity: 6 to 24 for units 73 and 97, 2,000 to
                // 300,000 for 103 and 99, and 10 to 4,000 for the others.
                q = it.produto->unidade == 73 || it.produto->unidade == 97    ? static_cast<double>(s_.entre(6, 24))
                    : it.produto->unidade == 103 || it.produto->unidade == 99 ? std::round(s_.escala(2000, 300000))
                                                                              : std::round(s_.escala(10, 4000));
                break;
            case Natureza::Obra:
                // Unit 139 is taken once. Other quantities keep two decimals, as 10,000.00 / 37.50
                // gives 266.67, and never go below 1.
                q = it.produto->unidade == 139 ? 1
                                               : std::max(1.0, std::round(s_.escala(2000, 600000) / preco * 100) / 100);
                break;
        }
        it.qtd4 = std::llround(q * 10000);
        // The survey price wanders around the register's reference.
        it.preco4 = std::llround(static_cast<double>(it.produto->centavos) * (0.85 + 0.4 * s_.fracao())) * 100;
        it.bdi4 = bdi;
        p.itens.push_back(it);
    }
}

// Bidders of a session; their proposals for every item, the winner of each item (or lote)
// among a few of them.
void Povoamento::licitantes(Processo& p, long quantos, bool credenciamento, QDate sessao) {
    // Writes the session, its bidders and their proposals, and leaves winner and runner-up in the
    // items of p. Bidders are drawn until `quantos` different ones are found, so the line must
    // have at least that many moving companies.
    std::vector<int> todos;
    while (static_cast<long>(todos.size()) < quantos) {
        const int f = empresaDoRamo(p.ramo);
        if (std::find(todos.begin(), todos.end(), f) == todos.end()) todos.push_back(f);
    }
    std::vector<int> ativos;
    std::vector<std::string> porte;
    sessao_->operator()({p.numlic, 1});
    for (int f : todos) {
        // 92% of the bidders get status A, 5% N and 3% I. Only those with A may quote or win.
        const double x = s_.fracao();
        const std::string status = x < 0.92 ? "A" : x < 0.97 ? "N" : "I";
        const double t = s_.fracao();
        const char* tipo = t < 0.38 ? "ME" : t < 0.62 ? "EPP" : nullptr;
        const bool representante = s_.chance(0.4);
        const bool convite = p.especie == "03";
        (*prolics_)({p.numlic, 1, f, tipo ? db::Value(tipo) : db::Value(),
                     convite ? "Convidado e Participante" : "Participante", status,
                     representante ? texto(cpf(s_)) : db::Value(), representante ? texto(nomePessoa(s_)) : db::Value(),
                     tipo && s_.chance(0.3) ? "S" : "N",
                     credenciamento && status == "A" ? db::Value(sessao) : db::Value()});
        if (status == "A") ativos.push_back(f);
    }
    // An accreditation ends here with its bidders recorded and no proposals, so its items have no
    // winner. The same happens to a session where no bidder got status A, and the choice of a
    // winner below needs at least one.
    if (credenciamento || ativos.empty()) return;
    // Every lote (or, without lotes, every item) has its winner among a few of the bidders.
    const long nVencedores = std::min<long>(static_cast<long>(ativos.size()), s_.entre(1, 4));
    // Up to four of the active bidders share out the wins, which keeps the number of contracts of
    // a long process small.
    std::vector<int> vencedores(ativos.begin(), ativos.begin() + nVencedores);
    // A value that no lote has, so the first item starts a lote whatever its own is.
    std::string loteAtual = "-";
    int vencedorLote = 0;
    for (ItemProc& it : p.itens) {
        // Inside a lote the winner carries over from item to item; items without lotes draw a
        // winner each.
        if (it.lote != loteAtual || it.lote.empty()) {
            vencedorLote = s_.um(vencedores);
            loteAtual = it.lote;
        }
        // One to five suppliers quote an item, the winner included. The limit at the number of
        // active bidders lets the search for different ones below come to an end.
        const long cotantes = std::min<long>(static_cast<long>(ativos.size()), s_.entre(1, 5));
        std::vector<int> ordem{vencedorLote};
        while (static_cast<long>(ordem.size()) < cotantes) {
            const int f = s_.um(ativos);
            if (std::find(ordem.begin(), ordem.end(), f) == ordem.end()) ordem.push_back(f);
        }
        // The winning price lies between 70% and 97% of the estimate.
        std::int64_t preco = std::llround(static_cast<double>(it.preco4) * (0.70 + 0.27 * s_.fracao()));
        for (std::size_t k = 0; k < ordem.size(); ++k) {
            // Each further price is 0.5% to 12.5% above the one before, so the list is in order of
            // price with the winner first.
            if (k > 0) preco = std::llround(static_cast<double>(preco) * (1.005 + 0.12 * s_.fracao()));
            // Drops the part below a cent. From an estimate of 10.00, a winner at 90% has 90000,
            // that is, 9.00; the next at 3.33% more has 92997, cut to 92900, or 9.29. The cut can
            // make two very low prices equal, but never puts one under its predecessor.
            preco = preco / 100 * 100;
            if (k == 0) {
                it.vencedor = ordem[k];
                it.precoVenc4 = preco;
            } else if (k == 1) {
                it.segundo = ordem[k];
                it.precoSeg4 = preco;
            }
            (*proposta_)({p.numlic, 1, ordem[k], it.numero, it.numero, it.lote.empty() ? db::Value() : texto(it.lote),
                          static_cast<int>(k + 1), quatroCasas(it.qtd4), quatroCasas(preco),
                          dinheiro(totalCentavos(it.qtd4, preco)), it.bdi4 ? quatroCasas(it.bdi4) : db::Value(),
                          s_.chance(0.2) ? 1 : 0,
                          p.obra && s_.chance(0.2) ? dinheiro(s_.entre(6000, 10000)) : db::Value()});
        }
        // A supplier that wins several items is listed once, as contratos signs for each entry of
        // the list.
        if (std::find(p.vencedores.begin(), p.vencedores.end(), it.vencedor) == p.vencedores.end())
            p.vencedores.push_back(it.vencedor);
    }
}

// Makes one process from beginning to end: unit and line, modality, outcome, dates, items, the
// main row, the session, the final prices and the contracts. Later steps read what earlier ones
// settled: the outcome, for instance, is drawn before the session and decides whether there is
// one.
void Povoamento::gerarProcesso(TipoProc tipo, int ano, int mes, bool obra) {
    Processo p;
    p.numlic = ++numlic_;
    p.ano = ano;
    p.tipo = tipo;
    const double u = s_.fracao();
    // Unit 1 has 74% of the processes, unit 3 has 16%, and units 2 and 4 have 5% each.
    p.empresa = u < 0.74 ? 1 : u < 0.90 ? 3 : u < 0.95 ? 2 : 4;
    p.ramo = tipo == TipoProc::Chamamento ? (s_.chance(0.5) ? 10 : 3) : sortearRamo(s_);
    if (p.empresa == 3 && s_.chance(0.6)) p.ramo = s_.chance(0.5) ? 1 : 2;
    // The month's works are counted apart; the other procurements are of the other lines.
    if (tipo == TipoProc::Licitacao) {
        while (!obra && p.ramo == 11) p.ramo = sortearRamo(s_);
        // Set last for a procurement of works, so it prevails over the draws above, including the
        // one for unit 3.
        if (obra) p.ramo = 11;
    }
    // Works are rarely contracted directly: emergencies only.
    if (tipo == TipoProc::Direta && p.ramo == 11 && s_.chance(0.8)) p.ramo = 10;
    // Whether this is a work follows from the line, not from the `obra` argument: direct
    // contractings and accessions can also land on the works line.
    const Natureza natureza = ramos()[static_cast<std::size_t>(p.ramo)].natureza;
    p.obra = natureza == Natureza::Obra;
    // An accession always counts as a price registration. Of the procurements other than works,
    // 38% do; direct contractings and public calls never do.
    p.rp = tipo == TipoProc::Adesao || (tipo == TipoProc::Licitacao && !p.obra && s_.chance(0.38));
    p.datae = diaUtilDoMes(s_, ano, mes);
    p.secretaria = p.empresa == 3 ? std::string("Saúde") : secretaria(s_);
    p.objeto = ate(objetoContratacao(s_, p.ramo, p.secretaria, p.rp, tipo == TipoProc::Direta), 900);
    const long seqFichas = s_.entre(1, 3);
    for (long i = 0; i < seqFichas; ++i) p.fichas.push_back(fichaDa(p.empresa));

    // Modality, its court codes and its calendar.
    std::string especie, natTce, discr7 = "MENOR PRECO POR ITEM";
    // CODMOD also picks the notice counter. Values 1, 5, 11 and 12 are used for direct
    // contractings alone, and descreverMes tells them apart by these four.
    int codmod = 9;
    int prazoAbertura = 10;
    switch (tipo) {
        case TipoProc::Licitacao:
            if (p.obra) {
                // Works take 01 with 31 to 45 days before opening in 40% of the cases, otherwise
                // 02 with 16 to 30 days.
                const bool concorrencia = s_.chance(0.4);
                especie = concorrencia ? "01" : "02";
                codmod = concorrencia ? 4 : 3;
                prazoAbertura = concorrencia ? static_cast<int>(s_.entre(31, 45)) : static_cast<int>(s_.entre(16, 30));
                discr7 = "MENOR PRECO GLOBAL";
            } else {
                const double m = s_.fracao();
                // 76% are 07, 15% are 06, 5% are 03 and 4% are 01; the next line turns each into
                // its CODMOD.
                especie = m < 0.76 ? "07" : m < 0.91 ? "06" : m < 0.96 ? "03" : "01";
                codmod = especie == "07" ? 9 : especie == "06" ? 8 : especie == "03" ? 2 : 4;
                prazoAbertura = especie == "03" ? static_cast<int>(s_.entre(6, 10)) : static_cast<int>(s_.entre(9, 21));
                if (s_.chance(0.2)) discr7 = "MENOR PRECO POR LOTE";
            }
            natTce = p.rp ? "02" : "01";
            break;
        case TipoProc::Chamamento:
            natTce = "17";
            codmod = 6;
            prazoAbertura = static_cast<int>(s_.entre(15, 30));
            break;
        case TipoProc::Adesao:
            especie = "07";
            natTce = "02";
            codmod = 2;
            prazoAbertura = static_cast<int>(s_.entre(2, 10));
            break;
        case TipoProc::Direta: {
            const double m = s_.fracao();
            // 60% get 1, 15% get 5, 10% get 11 and 15% get 12.
            codmod = m < 0.6 ? 1 : m < 0.75 ? 5 : m < 0.85 ? 11 : 12;
            natTce = codmod == 1 ? "09" : codmod == 5 ? "10" : codmod == 11 ? "11" : "12";
            prazoAbertura = static_cast<int>(s_.entre(1, 5));
            break;
        }
    }
    // licitantes reads this copy to tell an invitation from the other modalities.
    p.especie = especie;
    const bool tecnica = p.obra && s_.chance(0.15);
    // Comes after the switch because it replaces the criterion chosen there for works.
    if (tecnica) discr7 = "TECNICA E PRECO";

    // How it ended: most are concluded; some are homologated and still open, deserted,
    // failed, revoked, annulled or suspended.
    const double e = s_.fracao();
    // Direct contractings end in 3 for 96% and in 7 for the rest; accessions and public calls in
    // 2. Procurements get 3 in 72% of the cases, 2 in 13%, 5 and 6 in 4% each, 7 in 3%, and 4 and
    // 8 in 2% each.
    if (tipo == TipoProc::Direta)
        p.comp = e < 0.96 ? 3 : 7;
    else if (tipo == TipoProc::Adesao || tipo == TipoProc::Chamamento)
        p.comp = 2;
    else
        p.comp = e < 0.72 ? 3 : e < 0.85 ? 2 : e < 0.89 ? 5 : e < 0.93 ? 6 : e < 0.96 ? 7 : e < 0.98 ? 4 : 8;
    const bool concluido = p.comp == 2 || p.comp == 3;

    const db::Timestamp dtreal = noExpediente(s_, diaUtil(p.datae.addDays(prazoAbertura)));
    // Sessions begin on the hour or, in 30% of the cases, at half past. The time is drawn for
    // direct contractings too, which then use the one from dtreal.
    const QTime sessao(static_cast<int>(s_.entre(8, 15)), s_.chance(0.7) ? 0 : 30);
    const db::Timestamp abertura{dtreal.date, tipo == TipoProc::Direta ? dtreal.time : sessao};
    std::optional<db::Timestamp> dtenc, dtadj, dtpub;
    // Outcomes 4, 7 and 8 leave the process without a closing date, and the dates that depend on
    // it stay NULL as well.
    if (p.comp != 4 && p.comp != 7 && p.comp != 8)
        dtenc = noExpediente(
            s_, diaUtil(abertura.date.addDays(tipo == TipoProc::Direta ? s_.entre(0, 2) : s_.entre(0, 12))));
    if (concluido && dtenc) {
        // Homologation comes 1 to 9 days after the closing and adjudication 0 to 3. Publication is
        // counted from the homologation, so that date has to be drawn first.
        p.dthom = noExpediente(s_, diaUtil(dtenc->date.addDays(s_.entre(1, 9))));
        dtadj = noExpediente(s_, diaUtil(dtenc->date.addDays(s_.entre(0, 3))));
        dtpub = noExpediente(s_, diaUtil(p.dthom->date.addDays(s_.entre(1, 5))));
    } else if (concluido) {
        p.dthom = noExpediente(s_, diaUtil(abertura.date.addDays(s_.entre(1, 9))));
    }
    // A public call is published on the day of its notice, which replaces the date derived from
    // the homologation.
    if (tipo == TipoProc::Chamamento) dtpub = noExpediente(s_, p.datae);

    // Items, lotes and works.
    long nItens = 1;
    // 0 means that the items are not grouped in lotes.
    int nLotes = 0;
    if (tipo == TipoProc::Direta) {
        nItens = s_.chance(0.5) ? 1 : s_.entre(2, 9);
    } else if (tipo == TipoProc::Adesao) {
        nItens = s_.entre(1, 12);
    } else if (tipo == TipoProc::Chamamento) {
        nItens = s_.entre(1, 6);
    } else if (p.obra) {
        nItens = s_.entre(12, 90);
        if (s_.chance(0.5)) nLotes = static_cast<int>(s_.entre(2, 3));
    } else if (natureza == Natureza::Servico) {
        nItens = s_.entre(1, 10);
        // No more lotes than items, otherwise some lotes would be left without one.
        if (s_.chance(0.3)) nLotes = static_cast<int>(std::min<long>(nItens, s_.entre(2, 5)));
    } else {
        const double t = s_.fracao();
        // Most purchases are of ordinary size with a few very long ones: 35% have 1 to 6 items,
        // 40% have 7 to 40, 20% have 41 to 110 and 5% have 111 to 220.
        nItens = t < 0.35   ? s_.entre(1, 6)
                 : t < 0.75 ? s_.entre(7, 40)
                 : t < 0.95 ? s_.entre(41, 110)
                            : s_.entre(111, 220);
        // At least three items to a lote on average: 20 items allow 6 lotes at most. The minimum
        // of six items keeps the limit at 2 or more.
        if (nItens >= 6 && s_.chance(0.22)) nLotes = static_cast<int>(std::min<long>(nItens / 3, s_.entre(2, 12)));
    }
    itensDoProcesso(p, static_cast<int>(nItens), nLotes);
    // Sums totals already rounded to cents item by item, so the value of the process equals the
    // sum of its written items.
    std::int64_t valor = 0;
    for (const ItemProc& it : p.itens) valor += totalCentavos(it.qtd4, it.preco4);

    if (p.obra) {
        // The number serves as the work's key in its own table and links the process, the
        // contracts and the measurements to it.
        p.obraId = ++obra_;
        char codbem[16], art[24], conselho[24], cei[16];
        std::snprintf(codbem, sizeof codbem, "OB-%05d", p.obraId);
        std::snprintf(art, sizeof art, "ES2022%07ld", s_.entre(1, 9999999));
        std::snprintf(conselho, sizeof conselho, "ES-%06ld/D", s_.entre(1000, 999999));
        std::snprintf(cei, sizeof cei, "%012ld", s_.entre(100000000000L, 999999999999L));
        const Cidade& cid = cidade(s_);
        (*obraTab_)({p.obraId, p.obraId, codbem, quatroCasas(std::llround(s_.escala(50, 40000)) * 10000),
                     s_.um(std::vector<const char*>{"77", "76", "75", "137"}),
                     logradouro(s_) + ", bairro " + bairro(s_) + " - " + cid.nome + "/" + cid.uf,
                     s_.chance(0.4) ? db::Value("obra_" + std::to_string(p.obraId) + ".kml") : db::Value(),
                     s_.um(std::vector<const char*>{"01", "02", "03", "04"}), art, conselho, cei,
                     quatroCasas(p.itens.front().bdi4)});
    }

    const bool garantia = p.obra && s_.chance(0.7);
    // In months, also when the row will state days.
    const long prazo = p.obra ? s_.entre(4, 18) : natureza == Natureza::Servico ? 12 : s_.entre(1, 12);
    // Two purchases in five state the term in days, counted as 30 a month: 4 months are written as
    // 120 with D.
    const bool prazoEmDias = !p.obra && natureza == Natureza::Compra && s_.chance(0.4);
    const int numeroEdital = ++editaisPorModalidade_[static_cast<std::size_t>(codmod)];
    // The commission of the kind of process: works, accreditation, auctioneers or the standing one.
    const long tipoComissao = p.obra                               ? 3
                              : tipo == TipoProc::Chamamento       ? 4
                              : especie == "07" || especie == "06" ? 1 + s_.entre(0, 1)
                                                                   : 0;
    // Commissions lie in groups of six, one group for each unit of the factor. At factor 2 an
    // accreditation gets index 4 or 10.
    p.comissao = static_cast<std::size_t>(s_.entre(0, F_ - 1) * 6 + tipoComissao);
    // Year, unit code and process number, as in 2022.057E0200001.000123. The process number makes
    // the code unique.
    std::string codtce = std::to_string(ano) + ".";
    codtce += p.empresa == 1   ? "057E0200001"
              : p.empresa == 2 ? "057L0200001"
              : p.empresa == 3 ? "057E0200002"
                               : "057E0700001";
    char seq[16];
    std::snprintf(seq, sizeof seq, ".%06d", p.numlic);
    codtce += seq;
    const std::string numero = (tipo == TipoProc::Direta ? "DL "
                                : especie == "07"        ? "PE "
                                : especie == "06"        ? "PP "
                                                         : "") +
                               numeroAno(numeroEdital, 3, ano);
    const long processoNum = s_.chance(0.5) ? s_.entre(100, 9999) : s_.entre(10000, 999999);
    const int processoAno = s_.chance(0.85) ? ano : ano - 1;
    const std::string processo = std::to_string(processoNum) + "/" + std::to_string(processoAno);
    const QDate autuacao = p.datae.addDays(-s_.entre(15, 120));
    std::string local;
    if (especie == "07" || tipo == TipoProc::Adesao)
        local = s_.chance(0.7) ? "www.portaldecompras.serra.es.gov.br" : "https://www.licitacoes-e.com.br";
    else
        local = "Sala da Comissão Permanente de Licitação - " + logradouro(s_) + ", " +
                std::to_string(s_.entre(1, 999)) + " - " + bairro(s_) + " - Serra/ES";
    const bool motivo = p.comp == 4 || p.comp == 7 || tipo == TipoProc::Chamamento;
    const bool carona = tipo == TipoProc::Adesao;
    // Only an accession has a body whose record it joins; 0 is a placeholder and is written as
    // NULL.
    const int orgao = carona ? s_.um(orgaos_) : 0;
    const std::string ataOrgao = carona ? numeroAno(s_.entre(1, 180), 3, s_.chance(0.7) ? ano : ano - 1) : "";
    const QDate dtAtaOrgao = carona ? p.datae.addDays(-s_.entre(20, 200)) : QDate();
    char codtceCarona[32];
    // Drawn for every process, though only accessions store it.
    std::snprintf(codtceCarona, sizeof codtceCarona, "%d.%03ldE02%05ld.%06ld", ano, s_.entre(1, 78), s_.entre(1, 99),
                  s_.entre(1, 2000));
    const std::string parecer =
        tipo == TipoProc::Direta ? s_.um(std::vector<const char*>{"15", "15", "16", "17", "61", "62", "65", "70", "75"})
                                 : "";

    (*cadlic_)({p.numlic,
                p.empresa,
                codtce,
                numero,
                ano,
                processo,
                processoAno,
                autuacao,
                natTce,
                p.obra                          ? "04"
                : natureza == Natureza::Servico ? "01"
                                                : "02",
                p.obra ? texto(s_.um(std::vector<const char*>{"001", "002", "003"})) : db::Value(),
                p.obra ? texto(s_.chance(0.8) ? "001" : "002") : db::Value(),
                p.obra && s_.chance(0.7) ? texto("0" + doisDigitos(s_.entre(1, 30))) : db::Value(),
                especie.empty() ? db::Value() : texto(especie),
                static_cast<int>(s_.entre(1, 4)),
                tecnica           ? "03"
                : s_.chance(0.02) ? "02"
                                  : "01",
                p.obra || natureza == Natureza::Servico ? texto(doisDigitos(s_.entre(1, 5))) : db::Value(),
                s_.chance(0.3) ? db::Value() : texto(doisDigitos(s_.entre(1, 5))),
                parecer.empty() ? db::Value() : texto(parecer),
                parecer.empty() ? db::Value() : texto(parecer),
                p.rp ? "S" : "N",
                p.obra ? "S" : "N",
                carona ? "S" : "N",
                tipo == TipoProc::Chamamento ? "S" : "N",
                "N",
                p.rp ? texto(s_.chance(0.6) ? "S" : "N") : db::Value(),
                p.rp ? quatroCasas(s_.entre(1, 5) * 10000) : db::Value(),
                s_.chance(0.05) ? "S" : "N",
                tipo == TipoProc::Chamamento ? db::Value("S") : db::Value(),
                static_cast<int>(s_.entre(0, 2)),
                p.comp,
                codmod,
                static_cast<int>(prazoEmDias ? prazo * 30 : prazo),
                prazoEmDias ? "D" : "M",
                dinheiro(valor),
                garantia ? "S" : "N",
                garantia ? quatroCasas(50000) : db::Value(),
                garantia ? dinheiro(valor / 20) : db::Value(),
                garantia
                    ? texto("Garantia de 5% do valor contratado, prestada até a assinatura do contrato (cláusula " +
                            std::to_string(s_.entre(8, 22)) + "ª do edital).")
                    : db::Value(),
                p.datae,
                tipo == TipoProc::Direta ? db::Value() : db::Value(diaUtil(abertura.date.addDays(-1))),
                db::Value(abertura),
                s_.chance(0.05) ? db::Value(diaUtil(p.datae.addDays(3))) : db::Value(),
                momento(dtenc),
                momento(p.dthom),
                momento(dtadj),
                momento(dtpub),
                carona ? db::Value(dtAtaOrgao) : db::Value(),
                tipo == TipoProc::Chamamento ? db::Value(diaUtil(p.datae.addDays(1))) : db::Value(),
                tipo == TipoProc::Chamamento ? db::Value(diaUtil(abertura.date.addDays(-1))) : db::Value(),
                tipo == TipoProc::Direta ? db::Value() : db::Value(abertura.time.toString("HH:mm").toStdString()),
                ate(local, 250),
                p.objeto,
                discr7,
                p.obra           ? texto("INCC-DI")
                : s_.chance(0.2) ? texto("IPCA-E")
                                 : db::Value(),
                justificativa(s_, 4),
                motivo ? texto(tipo == TipoProc::Chamamento ? "Art. 79, inciso I, da Lei nº 14.133/2021"
                                                            : motivoAnulacao(s_) + " " + justificativa(s_, 2))
                       : db::Value(),
                tipo == TipoProc::Direta ? db::Value()
                                         : texto("edital_" + std::to_string(numeroEdital) + "_" + std::to_string(ano) +
                                                 (s_.chance(0.5) ? ".pdf" : "_retificado.pdf")),
                carona ? texto(ataOrgao) : db::Value(),
                p.rp && !carona ? texto(numeroAno(++ataRp_, 3, ano)) : db::Value(),
                carona ? db::Value(processoAno) : db::Value(),
                carona ? db::Value(orgao) : db::Value(),
                carona ? texto(codtceCarona) : db::Value(),
                carona ? texto(nomesOrgaos_[static_cast<std::size_t>(orgao - orgaos_.front())]) : db::Value()});
    (*cadlicitacao_)({p.numlic, p.numlic, p.obra ? db::Value(p.obraId) : db::Value()});
    for (int l = 1; l <= nLotes; ++l)
        (*lote_)({p.numlic, "0000" + std::to_string(l),
                  "Lote " + std::to_string(l) + " - " + produto(s_, p.ramo).descricao});
    // Items with their estimates.
    for (const ItemProc& it : p.itens) {
        // The same rounding as in the sum above. The maximum written with it is the estimate plus
        // 0 to 10%.
        const std::int64_t total = totalCentavos(it.qtd4, it.preco4);
        (*cadprolic_)({p.numlic, it.numero, it.produto->codigo, it.lote.empty() ? db::Value() : texto(it.lote),
                       quatroCasas(it.qtd4), quatroCasas(it.preco4), dinheiro(total),
                       dinheiro(total + total * s_.entre(0, 10) / 100), it.bdi4 ? quatroCasas(it.bdi4) : db::Value()});
    }
    // Needs only the items, allocations and dates. Winners are not known yet and comuns does not
    // use them.
    comuns(p);

    // The session: bidders and proposals; for direct contracting, the chosen supplier's
    // proposal.
    if (tipo == TipoProc::Licitacao) {
        // A deserted procurement had no bidder.
        const long n = p.comp == 5 ? 0 : especie == "03" ? 3 : especie == "07" ? s_.entre(4, 14) : s_.entre(3, 8);
        // The outcome was drawn earlier and, save for 5, does not keep bidders away: a revoked or
        // annulled procurement has its session and proposals all the same.
        if (n > 0) licitantes(p, n, false, abertura.date);
    } else if (tipo == TipoProc::Chamamento) {
        // The flag stops licitantes after the list of bidders, and the session's date becomes the
        // accreditation date of those with status A.
        licitantes(p, s_.entre(5, 25), true, abertura.date);
    } else {
        // Direct contractings and accessions have one supplier for all items and no session row,
        // though its proposal carries session number 1.
        const int f = empresaDoRamo(p.ramo);
        for (ItemProc& it : p.itens) {
            it.vencedor = f;
            // Between 90% and 100% of the estimate, cut to whole cents.
            it.precoVenc4 = std::llround(static_cast<double>(it.preco4) * (0.9 + 0.1 * s_.fracao())) / 100 * 100;
            (*proposta_)({p.numlic, 1, f, it.numero, it.numero, it.lote.empty() ? db::Value() : texto(it.lote), 1,
                          quatroCasas(it.qtd4), quatroCasas(it.precoVenc4),
                          dinheiro(totalCentavos(it.qtd4, it.precoVenc4)), db::Value(), 0, db::Value()});
        }
        p.vencedores.push_back(f);
    }
    if (tipo == TipoProc::Licitacao) {
        // Outcome 2 is written N even where an item has a winner: only outcome 3 marks items as
        // adjudicated. Final prices below are written for both.
        for (const ItemProc& it : p.itens)
            (*status_)({p.numlic, 1, it.numero, it.lote.empty() ? db::Value() : texto(it.lote),
                        p.comp == 3 && it.vencedor ? "S" : "N"});
    }
    // Final prices of a concluded process: the winner and the runner-up of each item.
    if (concluido && tipo != TipoProc::Chamamento) {
        for (const ItemProc& it : p.itens) {
            // Happens when no bidder of a concluded procurement was left with status A.
            if (!it.vencedor) continue;
            (*final_)({p.numlic, it.numero, it.vencedor, dinheiro(totalCentavos(it.qtd4, it.precoVenc4)),
                       quatroCasas(it.precoVenc4), 1});
            if (it.segundo)
                (*final_)({p.numlic, it.numero, it.segundo, dinheiro(totalCentavos(it.qtd4, it.precoSeg4)),
                           quatroCasas(it.precoSeg4), 2});
        }
    }
    // Other bodies that join a price record of the municipality.
    if (p.rp && !carona && concluido && s_.chance(0.12)) {
        for (long k = s_.entre(1, 2); k > 0; --k) (*caronaEntidade_)({p.numlic, s_.um(orgaos_)});
        for (long k = std::min<long>(static_cast<long>(p.itens.size()), s_.entre(1, 5)); k > 0; --k) {
            // Takes the first items of the process, counting down to item 1. The quantity written
            // is the whole units in a quarter, plus one: 10.0000 gives 2.5, cut to 2, plus 1, that
            // is, 3. The price is the winner's or, failing that, the estimate.
            const ItemProc& it = p.itens[static_cast<std::size_t>(k - 1)];
            (*caronaItem_)({p.numlic, it.numero, it.produto->codigo, quatroCasas(it.qtd4 / 4 / 10000 * 10000 + 10000),
                            quatroCasas(it.precoVenc4 ? it.precoVenc4 : it.preco4)});
        }
    }
    if (concluido) contratos(p);
}

// The survey, the budget, the publication and the commission of any process.
void Povoamento::comuns(const Processo& p) {
    // Starts as the whole estimate and is reduced by each allocation's share.
    std::int64_t restante = 0;
    for (const ItemProc& it : p.itens) restante += totalCentavos(it.qtd4, it.preco4);
    for (std::size_t i = 0; i < p.fichas.size(); ++i) {
        // The last allocation takes what is left, so the shares add up to the estimate to the
        // cent. With 1,000.00 over three, draws of 50% and 40% give 500.00, 200.00 and the
        // remaining 300.00.
        const std::int64_t parte = i + 1 == p.fichas.size() ? restante : restante * s_.entre(30, 70) / 100;
        (*fichaPrev_)({p.numlic, p.fichas[i], dinheiro(parte)});
        restante -= parte;
    }
    const int orc = ++cadorc_;
    (*cadorcTab_)({orc, p.numlic, p.rp ? "S" : "N", noExpediente(s_, diaUtil(p.datae.addDays(-s_.entre(10, 60))))});
    for (const ItemProc& it : p.itens) {
        (*icadorc_)({orc, it.numero});
        (*icadorcFic_)({orc, it.numero, s_.um(p.fichas), dinheiro(totalCentavos(it.qtd4, it.preco4))});
    }
    // Three quotations, as the rules ask; the survey keeps the name as it was typed.
    for (int k = 0; k < 3; ++k) {
        const int f = empresaDoRamo(p.ramo);
        (*fcadorc_)({orc, f, nomes_[static_cast<std::size_t>(f)]});
    }
    // The first pair stands twice and so takes two of the seven places in the draw.
    static const std::vector<std::pair<const char*, const char*>> veiculos{
        {"Diário Oficial dos Municípios", "DOM/ES - AMUNES"},
        {"Diário Oficial dos Municípios", "DOM/ES - AMUNES"},
        {"Diário Oficial do Estado", "DIO/ES"},
        {"Jornal A Gazeta", "A Gazeta"},
        {"Jornal A Tribuna", "A Tribuna"},
        {"Quadro de avisos", "Mural da Prefeitura"},
        {"Outros", "Portal da Transparência"}};
    const auto& v = s_.um(veiculos);
    (*publiclic_)({p.numlic, "S", v.first, v.second, noExpediente(s_, p.datae)});
    // The commission: its president and one or two members.
    const Comissao& c = comissoes_[p.comissao];
    (*licitcomiss_)({p.numlic, c.codigo, c.presidente, c.cpfPresidente, "Presidente"});
    // Commissions have two to four people besides the president; the first two of them are
    // written. The first is support staff in a procurement and a plain member otherwise.
    for (std::size_t m = 0; m < c.membros.size() && m < 2; ++m)
        (*licitcomiss_)({p.numlic, c.codigo, c.membros[m].first, c.membros[m].second,
                         p.tipo == TipoProc::Licitacao && m == 0 ? "Equipe de Apoio" : "Membro"});
}

// The contracts of a concluded process: one per winner after a procurement; after a price
// registration, several per winner over the rest of the year; after a direct contracting, one
// in two; after an accession, one.
void Povoamento::contratos(const Processo& p) {
    // A public call ends in accreditations, without winners, so no contract comes of it here.
    if (!p.dthom || p.tipo == TipoProc::Chamamento) return;
    const QDate hom = p.dthom->date;
    if (p.tipo == TipoProc::Direta) {
        if (s_.chance(0.45)) contrato(p, p.vencedores.front(), diaUtil(hom.addDays(s_.entre(1, 10))), 1.0);
        return;
    }
    for (int f : p.vencedores) {
        if (p.rp && p.tipo != TipoProc::Adesao) {
            // Zero to three contracts for each winner, each for 20% to 50% of the registered
            // quantities, signed from 5 to 240 days after the homologation. Those falling after
            // the year's end are dropped by contrato.
            const long n = s_.entre(0, 3);
            for (long k = 0; k < n; ++k)
                contrato(p, f, diaUtil(hom.addDays(s_.entre(5, 240))), 0.2 + 0.3 * s_.fracao());
        } else {
            contrato(p, f, diaUtil(hom.addDays(s_.entre(2, 25))), 1.0);
        }
    }
}

// Writes one contract with all that hangs from it: items, publication, responsible servants, later
// terms, spending and measurements. `parcela` is the part of the won quantities contracted; 1 or
// more means all.
void Povoamento::contrato(const Processo& p, int fornecedor, QDate assinatura, double parcela) {
    // Leaves before a number is taken, so signatures beyond the year make no gap in the numbering.
    if (assinatura > kFimDoAno) return;
    const Natureza natureza = ramos()[static_cast<std::size_t>(p.ramo)].natureza;
    // Contracts are numbered within the year they are signed in.
    const int ano = assinatura.year();
    // Numbers follow the order in which processes are generated, not the signing dates, so a
    // higher number can have an earlier date.
    const std::string codigo = numeroAno(++contratosDoAno_[ano], 3, ano);
    const QDate vigeni = assinatura.addDays(s_.chance(0.7) ? 0 : s_.entre(1, 5));
    const int meses = p.obra                          ? static_cast<int>(s_.entre(4, 18))
                      : natureza == Natureza::Servico ? 12
                                                      : static_cast<int>(s_.entre(3, 12));
    // The last day is included: 12 months from 10 March 2022 end on 9 March 2023.
    const QDate vigenf = vigeni.addMonths(meses).addDays(-1);
    std::int64_t valor = 0;
    // An item with the quantity of this contract, which for a price registration is less than that
    // of the process.
    struct Linha {
        const ItemProc* it;
        std::int64_t qtd4;
    };
    std::vector<Linha> linhas;
    for (const ItemProc& it : p.itens) {
        if (it.vencedor != fornecedor) continue;
        // A part is cut to whole units, with a minimum of one: 30% of 25.0000 is 7.5, contracted
        // as 7.
        const std::int64_t q =
            parcela >= 1
                ? it.qtd4
                : std::max<std::int64_t>(10000, std::llround(static_cast<double>(it.qtd4) * parcela) / 10000 * 10000);
        linhas.push_back({&it, q});
        valor += totalCentavos(q, it.precoVenc4);
    }
    if (linhas.empty()) return;
    const bool garantia = p.obra ? s_.chance(0.8) : s_.chance(0.08);
    static const char* const garantias[] = {"CA", "TI", "FI", "SE"};
    // Every service contract counts as continuous: twelve months, monthly commitments, and
    // extension as its kind of amendment.
    const bool continuado = natureza == Natureza::Servico;
    (*contratosTab_)(
        {codigo,
         ano,
         p.numlic,
         p.empresa,
         fornecedor,
         p.obra ? db::Value(p.obraId) : db::Value(),
         assinatura,
         vigeni,
         vigenf,
         garantia ? db::Value(diaUtil(assinatura.addDays(s_.entre(1, 10)))) : db::Value(),
         dinheiro(valor),
         s_.chance(0.05) ? "S" : "N",
         garantia ? "S" : "N",
         garantia ? texto(s_.um(garantias)) : db::Value(),
         garantia ? quatroCasas(50000) : db::Value(),
         garantia ? dinheiro(valor / 20) : db::Value(),
         garantia ? texto("Garantia de 5% do valor do contrato, cláusula " + std::to_string(s_.entre(8, 20)) + "ª")
                  : db::Value(),
         s_.chance(0.1) ? texto(justificativa(s_, 2)) : db::Value(),
         ate(p.objeto, 500),
         texto(doisDigitos(continuado ? 2
                           : p.obra   ? 3
                                      : s_.entre(1, 8))),
         texto(doisDigitos(s_.entre(1, 5))),
         texto(doisDigitos(s_.entre(1, 5))),
         continuado ? "S" : "N"});
    for (const Linha& l : linhas)
        (*itemContrato_)({codigo, l.it->numero, l.it->lote.empty() ? db::Value() : texto(l.it->lote),
                          l.it->produto->codigo, quatroCasas(l.qtd4), quatroCasas(l.it->precoVenc4),
                          dinheiro(totalCentavos(l.qtd4, l.it->precoVenc4)),
                          l.it->bdi4 ? quatroCasas(l.it->bdi4) : db::Value(),
                          p.obra ? texto(doisDigitos(s_.entre(0, 4))) : db::Value()});
    (*publicacao_)({codigo, "A", static_cast<int>(s_.entre(1, 9)), diaUtil(assinatura.addDays(s_.entre(1, 10)))});
    // The inspector and the manager, designated by ordinance on signing; now and then a
    // substitute inspector.
    const QDate portaria = diaUtil(assinatura.addDays(s_.entre(0, 5)));
    for (const char* tipo : {"F", "G", "S"}) {
        // Inspector and manager are written for each contract, the substitute for 15%. Looking at
        // the first letter avoids comparing the pointers.
        if (tipo[0] == 'S' && !s_.chance(0.15)) continue;
        (*responsavel_)(
            {codigo, servidor(), tipo, numeroAno(++portarias_, 3, portaria.year()), portaria, portaria, vigenf});
    }
    // Amendments: services extended before they end, purchases added to, works re-timed or
    // re-priced; a few terminations and suspensions.
    const QDate limite = std::min(vigenf, kFimDoAno);
    // Days from the start to the contract's end or the year's, whichever comes first. Negative
    // when the contract starts after the year has ended.
    const int dias = static_cast<int>(vigeni.daysTo(limite));
    // Amendments, terminations and apostilles of a contract share one sequence: the first written
    // is 001, the next 002, whatever its kind.
    int termos = 0;
    // The draws below run from 10, 15, 20 or 30 up to `dias`, so fewer than 30 days would turn
    // their ranges round.
    if (dias > 30) {
        const double a = s_.fracao();
        const bool aditivo = continuado ? a < 0.35 : p.obra ? a < 0.45 : a < 0.15;
        if (aditivo) {
            // Services are extended 10 to 40 days before they end; the others are amended at any
            // time from the 20th day on.
            const QDate quando =
                diaUtil(continuado ? vigenf.addDays(-s_.entre(10, 40)) : vigeni.addDays(s_.entre(20, dias)));
            // Since services last twelve months, only those begun in 2021 or early in 2022 reach
            // their extension within the year. One in force from June 2021 to May 2022 does; one
            // begun in June 2022 does not.
            if (quando <= kFimDoAno && quando >= vigeni) {
                const int cod = ++aditamento_;
                const std::string tipo = continuado ? "7"
                                         : p.obra   ? s_.um(std::vector<const char*>{"7", "2", "1", "6"})
                                                    : s_.um(std::vector<const char*>{"2", "8", "10"});
                // Only type 7 moves the end, by 12 months for services and 2 to 6 for works. The
                // new date stays in the amendment: the contract's row and its spending keep the
                // original end.
                const QDate fim =
                    tipo == "7" ? vigenf.addMonths(continuado ? 12 : static_cast<int>(s_.entre(2, 6))) : vigenf;
                // Extending a service repeats the contract's whole value; other amendments add 2%
                // to 25% of it.
                const std::int64_t acrescimo = tipo == "7" && continuado ? valor : valor * s_.entre(2, 25) / 100;
                (*aditamentoTab_)({cod, codigo, numeroAno(++termos, 3, quando.year() % 100), "Aditamento", quando,
                                   quando, diaUtil(quando.addDays(s_.entre(1, 8))), fim, motivoAditamento(s_),
                                   dinheiro(acrescimo), justificativa(s_, 3), tipo});
                // Only these two types name an item, one of the contract's, with a quarter of its
                // quantity and a new price. The rise is cut to whole cents: 9.29 plus 5% gives
                // 92900 + 4600 = 97500, or 9.75. One row in thirty has 0 as the previous price.
                if (tipo == "2" || tipo == "8") {
                    const Linha& l =
                        linhas[static_cast<std::size_t>(s_.entre(0, static_cast<long>(linhas.size()) - 1))];
                    (*itensAdit_)({cod, quatroCasas(l.qtd4 / 4 / 10000 * 10000 + 10000),
                                   quatroCasas(l.it->precoVenc4 + l.it->precoVenc4 * s_.entre(2, 15) / 100 / 100 * 100),
                                   quatroCasas(s_.chance(1.0 / 30) ? 0 : l.it->precoVenc4)});
                }
            }
        }
        if (s_.chance(0.03)) {
            const QDate quando = diaUtil(vigeni.addDays(s_.entre(30, dias)));
            // The shift to a working day may carry the date past the year's end; such a
            // termination is not written.
            if (quando <= kFimDoAno)
                (*aditamentoTab_)({++aditamento_, codigo, numeroAno(++termos, 3, quando.year() % 100), "Rescisão",
                                   quando, quando, diaUtil(quando.addDays(s_.entre(1, 8))),
                                   diaUtil(quando.addDays(s_.entre(0, 5))),
                                   s_.chance(0.5) ? "Rescisão amigável a pedido da contratada"
                                                  : "Rescisão unilateral por inexecução parcial do objeto",
                                   dinheiro(0), justificativa(s_, 2), "10"});
        }
        // An apostille brings no value, but it does get a publication row of its own, with type P.
        if (s_.chance(0.08)) {
            const QDate quando = diaUtil(vigeni.addDays(s_.entre(15, dias)));
            if (quando <= kFimDoAno) {
                (*apostila_)({codigo, numeroAno(++termos, 3, quando.year() % 100), quando, vigenf});
                (*publicacao_)({codigo, "P", static_cast<int>(s_.entre(1, 9)), quando});
            }
        }
        if (s_.chance(0.012)) {
            // The suspension lasts 10 to 90 days and is not tied to the contract's end, which it
            // may pass.
            const QDate inicio = diaUtil(vigeni.addDays(s_.entre(10, dias)));
            (*suspensao_)({codigo, inicio, inicio.addDays(s_.entre(10, 90)), motivoSuspensao(s_)});
        }
    }
    if (p.obra) (*contratoObra_)({codigo, p.obraId});
    execucao(codigo, p, fornecedor, vigeni, vigenf, valor, continuado);
    // With several winners the first contract written stands for the work's progress, and its
    // value is the one measured.
    if (p.obra && std::find(obrasMedidas_.begin(), obrasMedidas_.end(), p.obraId) == obrasMedidas_.end()) {
        obrasMedidas_.push_back(p.obraId);
        medicoes(p, vigeni, vigenf, valor);
    }
}

// What the contract costs month by month: commitments (monthly for services, in
// instalments for the rest), each liquidated by an invoice or a receipt and paid.
void Povoamento::execucao(const std::string& codigo, const Processo& p, int fornecedor, QDate vigeni, QDate vigenf,
                          std::int64_t valor, bool continuado) {
    // Dates are settled first, because the number of them divides the contract's value.
    std::vector<QDate> datas;
    if (continuado || p.obra) {
        // Steps run on the plain dates and only the stored ones move to a working day, so weekend
        // shifts do not add up from month to month.
        for (QDate d = vigeni; d <= vigenf && d <= kFimDoAno; d = d.addMonths(1)) datas.push_back(diaUtil(d));
    } else {
        const long parcelas = s_.entre(1, 3);
        // The first instalment falls at the start of the contract, as k is 0; the second comes
        // after 25 to 60 days and the third after 50 to 120.
        for (long k = 0; k < parcelas; ++k) datas.push_back(diaUtil(vigeni.addDays(k * s_.entre(25, 60))));
    }
    // Counts the dates before the year too, though the loop passes over them. A service begun in
    // July 2021 has twelve dates, and about half of its value shows up as commitments of 2022.
    const int meses = std::max(1, static_cast<int>(datas.size()));
    for (const QDate& d : datas) {
        // Needed although the dates were limited above: moving to a working day can push the last
        // one into January.
        if (d > kFimDoAno) break;
        if (d < kInicioDoAno) continue;
        // What is delivered or measured varies from month to month.
        const std::int64_t vadem =
            std::max<std::int64_t>(100, std::llround(static_cast<double>(valor) / meses * (0.7 + 0.6 * s_.fracao())));
        // One number serves as key and as commitment number, and ties the liquidation, invoice and
        // payment to this row.
        const int pk = ++pkemp_;
        (*despes_)({pk, pk, d, fornecedor, dinheiro(vadem), s_.um(p.fichas), codigo});
        const QDate liq = diaUtil(d.addDays(s_.entre(5, 30)));
        // The commitment remains without liquidation at the year's end, as happens in real
        // accounts; the loop goes on with the next date.
        if (liq > kFimDoAno) continue;
        const double x = s_.fracao();
        const char* doc = x < 0.85 ? "NOTA FISCAL" : x < 0.95 ? "RECIBO" : "FATURA";
        (*viewliq_)({pk, 1, liq, dinheiro(vadem), dinheiro(vadem), doc});
        // Of the three document names only NOTA FISCAL begins with N. Receipts and bills get no
        // invoice row.
        if (doc[0] == 'N') {
            const std::string numero = std::to_string(s_.chance(0.5) ? s_.entre(1, 9999) : s_.entre(10000, 999999999));
            std::string chave;
            if (s_.chance(0.8)) {
                char b[48];
                const long cnpjEmitente = s_.entre(10000000000000L, 99999999999999L);
                const long serie = s_.entre(1, 3), numeroNfe = s_.entre(1, 999999999),
                           codigoNfe = s_.entre(0, 99999999);
                const long dv = s_.entre(0, 9);
                // Gives the 44 digits of an invoice access key: 2 + 2 + 2 + 14 + 2 + 3 + 9 + 1 + 8
                // + 1. Year and month come from the liquidation. The last digit is drawn, not
                // computed from the others.
                std::snprintf(b, sizeof b, "32%02d%02d%014ld55%03ld%09ld1%08ld%ld", liq.year() % 100, liq.month(),
                              cnpjEmitente, serie, numeroNfe, codigoNfe, dv);
                chave = b;
            }
            (*notaTab_)({pk, 1, numero, diaUtil(liq.addDays(-s_.entre(0, 4))), dinheiro(vadem),
                         chave.empty() ? db::Value() : texto(chave), ufs_[static_cast<std::size_t>(fornecedor)]});
        }
        const QDate pag = diaUtil(liq.addDays(s_.entre(2, 20)));
        // Liquidated late in the year and not yet paid when it ends: the row of the payment is
        // left out.
        if (pag > kFimDoAno) continue;
        const double t = s_.fracao();
        // The codes are those fixos put in TIPO_DOC_FINANCEIRO: 72% bank orders, 5% cheques and
        // 23% others. Only bank orders use up a number of nota_.
        const int forma = t < 0.72 ? 2 : t < 0.77 ? 3 : 1;
        char descr[64];
        if (forma == 2)
            std::snprintf(descr, sizeof descr, "Ordem bancária 2022OB%06d", ++nota_);
        else if (forma == 3)
            std::snprintf(descr, sizeof descr, "Cheque nº %06ld", s_.entre(100000, 999999));
        else
            std::snprintf(descr, sizeof descr, "Transferência eletrônica - TED %ld", s_.entre(1000, 99999));
        (*rateio_)({pk, 1, pag, dinheiro(vadem), forma, descr});
    }
}

// The monthly measurements of a work, and its final acceptance when it ends within the year.
void Povoamento::medicoes(const Processo& p, QDate vigeni, QDate vigenf, std::int64_t valor) {
    // Length of the work in months of 30 days, at least 1 because the monthly share is a division
    // by it.
    const int total = std::max(1, static_cast<int>(vigeni.daysTo(vigenf) / 30));
    int n = 0;
    // A month is measured if the day after it still lies within the contract and the year. From 1
    // March to 30 June the months of March, April and May qualify; June does not, since 1 July is
    // past the end. Months of the year before are measured too.
    for (QDate inicio = vigeni; inicio.addMonths(1) <= std::min(vigenf, kFimDoAno); inicio = inicio.addMonths(1)) {
        ++n;
        const QDate fim = inicio.addMonths(1).addDays(-1);
        const QDate atesto = diaUtil(fim.addDays(s_.entre(1, 8)));
        if (atesto > kFimDoAno) break;
        // 1000000 stands for 100.0000%. Four months give 250000, that is, 25%, moved by up to two
        // points either way, and the value is that share of the contract's. The shares need not
        // add up to 100%.
        const std::int64_t perc = 1000000 / total + s_.entre(-20000, 20000);
        (*medicao_)({p.obraId, std::to_string(n), n, atesto, inicio, fim, "M", quatroCasas(perc),
                     dinheiro(valor * perc / 1000000),
                     s_.chance(0.5) ? texto(std::to_string(s_.entre(100, 99999))) : db::Value()});
    }
    if (vigenf <= kFimDoAno) {
        // Acceptance comes 1 to 10 days after the end but is held to the last day of the year. Its
        // row covers the whole contract with zero percent and zero value, and takes the next
        // sequence number.
        const QDate recebimento = std::min(diaUtil(vigenf.addDays(s_.entre(1, 10))), kFimDoAno);
        (*medicao_)(
            {p.obraId, db::Value(), n + 1, recebimento, vigeni, vigenf, "C", quatroCasas(0), dinheiro(0), db::Value()});
    }
}

}  // namespace

// Computed from the factor without touching a database. The figures for suppliers, commitments,
// allocations, receipts and agreements repeat those in fixos and fornecedores and have to change
// with them. The 40 x f public bodies and the commitments of contracts are not counted.
std::string descreverBase(int f) {
    return std::to_string(100000 * f) + " suppliers, " + std::to_string(400000 * f) + " commitments over 2022, " +
           std::to_string(1500 * f) + " allocations in 4 units, " +
           std::to_string(24 * (kLicitacoesMes + kChamamentosMes + kAdesoesMes + kDiretasMes) * f) +
           " procurement processes over 2021 and 2022 (" +
           std::to_string((kLicitacoesMes + kChamamentosMes + kAdesoesMes + kDiretasMes) * f) + " a month), " +
           std::to_string(100000 * f) + " receipts, " + std::to_string(2000 * f) + " agreements";
}

// Measures what March 2022 really holds, since outcomes, dates and contracts are drawn. Runs one
// count after another on a connected, filled database and joins the results into a line of text.
std::string descreverMes(db::Connection& c) {
    // DTREAL and DTHOM keep a time of day, so they are cast to DATE: compared as they are,
    // anything after midnight on the 31st would be left out.
    static const std::pair<const char*, const char*> contagens[] = {
        {"procurements with notice",
         "SELECT COUNT(*) FROM CADLIC WHERE DATAE BETWEEN '2022-03-01' AND '2022-03-31' "
         "AND CODMOD NOT IN (1,5,11,12)"},
        {"direct contractings",
         "SELECT COUNT(*) FROM CADLIC WHERE DATAE BETWEEN '2022-03-01' AND '2022-03-31' AND "
         "CODMOD IN (1,5,11,12)"},
        {"of them price registrations",
         "SELECT COUNT(*) FROM CADLIC WHERE DATAE BETWEEN '2022-03-01' AND "
         "'2022-03-31' AND REGISTROPRECO = 'S'"},
        {"works", "SELECT COUNT(*) FROM CADLIC WHERE DATAE BETWEEN '2022-03-01' AND '2022-03-31' AND OBRA = 'S'"},
        {"items",
         "SELECT COUNT(*) FROM CADLIC C JOIN CADPROLIC P ON P.NUMLIC = C.NUMLIC WHERE C.DATAE BETWEEN "
         "'2022-03-01' AND '2022-03-31'"},
        {"lotes",
         "SELECT COUNT(*) FROM CADLIC C JOIN CADLOTELIC L ON L.NUMLIC = C.NUMLIC WHERE C.DATAE BETWEEN "
         "'2022-03-01' AND '2022-03-31'"},
        {"sessions opened",
         "SELECT COUNT(*) FROM CADLIC C WHERE CAST(C.DTREAL AS DATE) BETWEEN '2022-03-01' AND "
         "'2022-03-31' AND EXISTS (SELECT 1 FROM CADLIC_SESSAO S WHERE S.NUMLIC = C.NUMLIC)"},
        {"bidders in them",
         "SELECT COUNT(*) FROM CADLIC C JOIN PROLICS P ON P.NUMLIC = C.NUMLIC WHERE "
         "CAST(C.DTREAL AS DATE) BETWEEN '2022-03-01' AND '2022-03-31'"},
        {"proposals",
         "SELECT COUNT(*) FROM CADLIC C JOIN CADPRO_PROPOSTA P ON P.NUMLIC = C.NUMLIC WHERE "
         "CAST(C.DTREAL AS DATE) BETWEEN '2022-03-01' AND '2022-03-31'"},
        {"homologated", "SELECT COUNT(*) FROM CADLIC WHERE CAST(DTHOM AS DATE) BETWEEN '2022-03-01' AND '2022-03-31'"},
        {"contracts signed", "SELECT COUNT(*) FROM CONTRATOS WHERE DTASSI BETWEEN '2022-03-01' AND '2022-03-31'"},
        {"contracts in force",
         "SELECT COUNT(*) FROM CONTRATOS WHERE VIGENI <= '2022-03-31' AND VIGENF >= '2022-03-31'"},
        {"amendments", "SELECT COUNT(*) FROM CONTRATOSADITAMENTO WHERE DTLAN BETWEEN '2022-03-01' AND '2022-03-31'"},
        {"measurements", "SELECT COUNT(*) FROM CADOBRAMEDICAO WHERE DTMED BETWEEN '2022-03-01' AND '2022-03-31'"},
        {"commitments on contracts",
         "SELECT COUNT(*) FROM DESPES WHERE CONTRATO IS NOT NULL AND DATAE BETWEEN "
         "'2022-03-01' AND '2022-03-31'"},
        {"payments", "SELECT COUNT(*) FROM RATEIO_PAGAMENTO WHERE DTLAN BETWEEN '2022-03-01' AND '2022-03-31'"}};
    std::string r;
    for (const auto& [nome, sql] : contagens) {
        db::Query q(c, sql);
        q.open();
        if (!r.empty()) r += ", ";
        r += std::to_string(q.value(0).toInt()) + " " + nome;
    }
    return r;
}

// Turns the text into a factor from 1 to maximo and throws for anything else. `texto` must not be
// null.
int lerFator(const char* texto, int maximo) {
    char* fim = nullptr;
    const long f = std::strtol(texto, &fim, 10);
    // An empty text gives 0 and fails the lower limit; "3x" fails because reading stopped at the
    // x; a number too large for long comes back as the largest long and fails the upper limit,
    // given a maximo below that.
    if (!fim || *fim || f < 1 || f > maximo)
        throw std::invalid_argument("size factor 1 to " + std::to_string(maximo) + ": " + texto);
    return static_cast<int>(f);
}

// Reads all the schema scripts on each call to get the digest, so the path reflects them as they
// are at that moment.
std::filesystem::path arquivoBase(const std::filesystem::path& pasta, int fator) {
    return pasta / ("empresa-F" + std::to_string(fator) + "-" + impressaoScripts() + ".fdb");
}

// Leaves `c` connected to the base of this factor and returns the seconds spent building it, or 0
// when the file was already there.
double abrirBase(db::Connection& c, const std::filesystem::path& pasta, int fator) {
    namespace fs = std::filesystem;
    fs::create_directories(pasta);
    const fs::path banco = arquivoBase(pasta, fator);
    c.params().database = banco.string();
    // The name alone vouches for the contents: it holds the factor and the digest, and only
    // finished builds receive it.
    if (fs::exists(banco)) {
        c.connect();
        return 0;
    }
    const auto t0 = std::chrono::steady_clock::now();
    // The provisional name has no digest, so what an interrupted build left is found and removed
    // even if the scripts have changed since.
    const fs::path parcial = pasta / ("parcial-F" + std::to_string(fator) + ".fdb");
    fs::remove(parcial);
    c.params().database = parcial.string();
    c.createDatabase("WIN1252", 8192, false);
    for (const auto& f : db::scriptsOf(ORVIK_SOURCE_DIR "/db", "company")) db::runScriptFile(c, f);
    // Order matters: the scripts must have made the tables before the rows go in, and the indexes
    // are measured after, when there is something to measure.
    popularEmpresa(c, fator);
    atualizarEstatisticas(c);
    // The connection is closed before the rename, as the engine holds the file open while
    // connected.
    c.disconnect();
    // Only a complete database takes the name that is reused.
    fs::rename(parcial, banco);
    // The connection still points at the provisional name, which no longer exists after the
    // rename.
    c.params().database = banco.string();
    c.connect();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Makes, once, a copy of the base whose long texts compress badly, and returns its path without
// leaving it open. The base itself is built first if it isn't there and is not altered.
std::filesystem::path baseQueCompactaMal(const std::filesystem::path& pasta, int fator) {
    namespace fs = std::filesystem;
    const fs::path origem = arquivoBase(pasta, fator);
    // The suffix carries its own version. The digest covers only the scripts and the base's data,
    // so a change in what this function writes needs a new suffix, or the old file goes on being
    // used.
    const fs::path banco = fs::path(origem).replace_extension().string() + "-compacta-mal-v1.fdb";
    if (fs::exists(banco)) return banco;
    {
        db::Connection c;
        abrirBase(c, pasta, fator);
    }
    const fs::path parcial = pasta / ("parcial-compacta-mal-F" + std::to_string(fator) + ".fdb");
    // The work is done on a provisional copy; a leftover of an interrupted run would make
    // copy_file fail.
    fs::remove(parcial);
    fs::copy_file(origem, parcial);
    db::Connection c;
    c.params().database = parcial.string();
    c.connect();
    // A pool of texts taken in turn: never the same one twice within deflate's window.
    constexpr int kTextos = 2000;
    c.execute("CREATE TABLE TEXTOS_RUINS (N INTEGER NOT NULL PRIMARY KEY, T VARCHAR(5000))");
    c.startTransaction();
    {
        static constexpr char kLetras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .";
        Sorteio s(kSemente + 1);
        db::Query q(c);
        q.setSql("INSERT INTO TEXTOS_RUINS (N, T) VALUES (?, ?)");
        for (int i = 0; i < kTextos; ++i) {
            std::string t(static_cast<std::size_t>(s.entre(1000, 5000)), ' ');
            // The alphabet has 64 characters, 26 + 26 + 10 + 2, and index 63 is the last before
            // the terminating zero. Characters drawn without a pattern leave a compressor little
            // to gain beyond their small alphabet.
            for (char& ch : t) ch = kLetras[s.entre(0, 63)];
            db::Params& p = q.params();
            p.resize(2);
            p.at(0) = db::Value(static_cast<std::int64_t>(i));
            p.at(1) = db::Value(t);
            q.execute();
        }
    }
    // Only fields that hold a text get one, no longer than the narrowest element they are
    // written to, so that the runs still end without errors.
    const struct {
        const char *tabela, *coluna;
        // Length limit in characters. The drawn texts have at least 1,000, so fields limited to
        // 250 or 1,000 are filled to the limit, and those with 5,000 vary.
        int tamanho;
    } campos[] = {{"CADEST", "DISC1", 250},
                  {"CADLIC", "DISCR", 250},
                  {"CADLIC", "JUSTIFCONTRATACAOTCE", 5000},
                  {"CADLIC", "MOTIVO", 5000},
                  {"CONTRATOS", "CLAUGARANTIA", 1000},
                  {"CONTRATOSADITAMENTO", "JUSTIF", 5000},
                  {"CONTRATOS_SUSPENSAO", "MOTIVO", 5000}};
    // Each column is rewritten in the engine through a cursor. Fields that are NULL or blank are
    // left alone, which keeps the number of filled fields as it was. The index goes from 0 to 1999
    // and back to 0, matching the keys inserted above.
    for (const auto& k : campos) {
        const std::string t = k.tabela, col = k.coluna, n = std::to_string(k.tamanho);
        c.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE V VARCHAR(5000); DECLARE T VARCHAR(5000); BEGIN "
                  "FOR SELECT " + col + " FROM " + t + " WHERE " + col + " IS NOT NULL AND TRIM(" + col +
                  ") <> '' INTO :V AS CURSOR C DO BEGIN "
                  "SELECT SUBSTRING(T FROM 1 FOR " + n + ") FROM TEXTOS_RUINS WHERE N = :I INTO :T; "
                  "UPDATE " + t + " SET " + col + " = :T WHERE CURRENT OF C; "
                  "I = MOD(I + 1, " + std::to_string(kTextos) + "); END END");
    }
    // Ends the transaction that holds the pool and the rewritten columns before the next table is
    // created.
    c.commit();
    // The rows of the benchmark's own file: each takes one of the texts, in turn.
    c.execute("CREATE TABLE LINHAS_RUINS (ID INTEGER NOT NULL PRIMARY KEY, N INTEGER NOT NULL)");
    // The remainder gives 1 to 1999 and then 0, so each row refers to a text of the pool and
    // neighbouring rows to different ones.
    bloco(c, kLinhasRuins * fator, fator,
          "INSERT INTO LINHAS_RUINS (ID, N) VALUES (:I, MOD(:I, " + std::to_string(kTextos) + "));");
    c.disconnect();
    fs::rename(parcial, banco);
    return banco;
}

// Makes, once, a copy of the base in which the date columns of its tables are text, and returns
// its path. The stages are those of the other variant: finished base, provisional copy, changes,
// rename.
std::filesystem::path baseDatasComoTexto(const std::filesystem::path& pasta, int fator) {
    namespace fs = std::filesystem;
    const fs::path origem = arquivoBase(pasta, fator);
    const fs::path banco = fs::path(origem).replace_extension().string() + "-datas-texto-v1.fdb";
    if (fs::exists(banco)) return banco;
    {
        db::Connection c;
        abrirBase(c, pasta, fator);
    }
    const fs::path parcial = pasta / ("parcial-datas-texto-F" + std::to_string(fator) + ".fdb");
    fs::remove(parcial);
    fs::copy_file(origem, parcial);
    db::Connection c;
    c.params().database = parcial.string();
    c.connect();
    // A column to convert; `timestamp` tells whether its text gets a time of day after the date.
    struct Coluna {
        std::string tabela, coluna;
        bool timestamp;
    };
    std::vector<Coluna> colunas;
    {
        // Types 12 and 35 are the engine's codes for DATE and TIMESTAMP. Views, system tables and
        // computed columns are excluded, as their columns can't be altered this way. The list is
        // read in full before the first ALTER TABLE, which changes the very tables being read
        // here.
        db::Query q(c, "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE "
                       "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                       "WHERE F.RDB$FIELD_TYPE IN (12, 35) AND R.RDB$VIEW_BLR IS NULL "
                       "AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND F.RDB$COMPUTED_BLR IS NULL ORDER BY 1, 2");
        for (q.open(); !q.eof(); q.next())
            colunas.push_back({q.value(0).text(), q.value(1).text(), q.value(2).toInt() == 35});
    }
    // "dd/mm/yyyy", with "hh:mm:ss" after it where the column kept a time of day, as the
    // older installations' screens wrote them.
    for (const Coluna& k : colunas) {
        const std::string x = k.coluna;
        // The type has to change before the update, which writes text the old type would not hold.
        // The engine converts existing values to the form 2022-03-31 14:05:00.0000, which fits in
        // 30 characters.
        c.execute("ALTER TABLE " + k.tabela + " ALTER COLUMN " + x + " TYPE VARCHAR(30)");
        // Takes the pieces by position: from 2022-03-31, characters 9 and 10 give 31, 6 and 7 give
        // 03 and the first four give 2022, so the text becomes 31/03/2022. The time is characters
        // 12 to 19. Text in this form no longer sorts by date.
        const std::string dia = "SUBSTRING(" + x + " FROM 9 FOR 2)||'/'||SUBSTRING(" + x + " FROM 6 FOR 2)||'/'||LEFT(" + x + ",4)";
        c.execute("UPDATE " + k.tabela + " SET " + x + " = " + dia +
                  (k.timestamp ? "||' '||SUBSTRING(" + x + " FROM 12 FOR 8)" : std::string()) + " WHERE " + x +
                  " IS NOT NULL");
    }
    // Indexes on the converted columns now hold different keys, so the selectivity copied with the
    // base no longer describes them.
    atualizarEstatisticas(c);
    c.disconnect();
    fs::rename(parcial, banco);
    return banco;
}

// Expects a connected database with the company schema and no rows from an earlier run, since keys
// start again at 1. It does not measure the indexes; abrirBase does that afterwards.
void popularEmpresa(db::Connection& c, int f) { Povoamento(c, f).executar(); }

}  // namespace bench
