#include "db/datascanonicas.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "db/connection.h"
#include "db/query.h"

namespace db {

namespace {

std::string nome(const std::string& n) { return "\"" + n + "\""; }

std::string texto(const std::vector<std::string>& colunas) {
    std::string lista;
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        const std::size_t ponto = colunas[i].find('.');
        if (i > 0) lista += i + 1 == colunas.size() ? " e " : ", ";
        lista += colunas[i].substr(ponto + 1) + " da tabela " + colunas[i].substr(0, ponto);
    }
    return (colunas.size() == 1 ? "Durante a geração, a coluna " + lista + ", que guarda datas como texto, passou a ter"
                                : "Durante a geração, as colunas " + lista + ", que guardam datas como texto, passaram a ter") +
           " uma data escrita de outra forma que não dd/mm/aaaa. Uma linha alterada durante a geração pode ter ficado "
           "fora dos arquivos.\rGere os arquivos novamente.";
}

}  // namespace

DatasAlteradasNaGeracao::DatasAlteradasNaGeracao(std::vector<std::string> colunas)
    : std::runtime_error(texto(colunas)), colunas_(std::move(colunas)) {}

// The reading ahead: the worker's attachment, what it is to read and what it has read.
struct DatasCanonicasDoBanco::Antecipacao {
    std::mutex m;
    std::condition_variable cv;
    bool coletando = true;            // the statements' columns not known yet
    bool terminou = false;
    std::set<std::string> pendentes;  // "TABELA.COLUNA" still to be read
    std::map<std::string, Forma> lidas;
    std::optional<std::int64_t> desde;  // read before its first scan
    // The run's statements begun so far (instrucaoIniciada), and the columns read again once the
    // statements the run was to ask of them had ended: the least form among the rows written
    // since `desde`, and how many statements had begun then.
    std::size_t iniciadas = 0, antes = 0;  // antes: those begun before the statements given
    std::map<std::string, std::pair<Forma, std::size_t>> conferidas;
    Connection* conexao = nullptr;      // while attached
    std::atomic<bool> parar{false};
    std::thread fio;
};

namespace {

// The oldest transaction active now: a row another transaction writes from now on carries a
// later one (RDB$RECORD_VERSION).
std::optional<std::int64_t> transacaoMaisAntiga(Connection& c) {
    try {
        Query q(c, "SELECT MIN(A) FROM (SELECT MON$OLDEST_ACTIVE A FROM MON$DATABASE UNION ALL "
                   "SELECT CURRENT_TRANSACTION FROM RDB$DATABASE)");
        q.open();
        if (!q.eof() && !q.value(0).isNull()) return q.value(0).toInt();
    } catch (const DbError&) {
        // Then the end reads every row again.
    }
    return std::nullopt;
}

// A table of the database's own (no view, no external or temporary table), whose rows carry
// the transaction that wrote them.
bool tabelaComum(Connection& c, const std::string& tabela) {
    Query t(c, "SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :TABELA AND RDB$RELATION_TYPE = 0");
    t.setParam("TABELA", Value(tabela));
    t.open();
    return !t.eof();
}

}  // namespace

DatasCanonicasDoBanco::DatasCanonicasDoBanco(Connection& conexao, std::function<void()> verificarCancelamento)
    : conexao_(conexao), verificarCancelamento_(std::move(verificarCancelamento)) {}

DatasCanonicasDoBanco::~DatasCanonicasDoBanco() { pararAntecipacao(); }

void DatasCanonicasDoBanco::antecipar(std::vector<std::string> instrucoes, std::map<std::string, QDate, std::less<>> dias) {
    if (antecipacao_ || instrucoes.empty()) return;
    TiposColunas tipos = conexao_.tiposColunas();
    antecipacao_ = std::make_unique<Antecipacao>();
    antecipacao_->iniciadas = antecipacao_->antes = iniciadas_;
    antecipacao_->fio = std::thread(&DatasCanonicasDoBanco::executarAntecipacao, this, conexao_.params(), std::move(tipos),
                                    std::move(instrucoes), std::move(dias));
}

void DatasCanonicasDoBanco::executarAntecipacao(ConnectionParams params, TiposColunas tipos,
                                                std::vector<std::string> instrucoes,
                                                std::map<std::string, QDate, std::less<>> dias) {
    Antecipacao& a = *antecipacao_;
    // Each table's columns, the tables in the order the statements first ask of them, and the
    // last statement that asks of each.
    std::vector<std::pair<std::string, std::vector<std::string>>> tabelas;
    std::map<std::string, std::size_t> ultima;
    std::set<std::string> chaves;
    for (std::size_t k = 0; k < instrucoes.size(); ++k) {
        if (a.parar) break;
        std::vector<std::pair<std::string, std::string>> colunas;
        try {
            colunas = colunasDasFormas(instrucoes[k], tipos, dias);
        } catch (const std::exception&) {
            continue;  // the statement tells its fault when the run writes it
        }
        for (const auto& [tabela, coluna] : colunas) {
            ultima[tabela] = k;
            if (!chaves.insert(tabela + "." + coluna).second) continue;
            auto t = std::find_if(tabelas.begin(), tabelas.end(), [&](const auto& e) { return e.first == tabela; });
            if (t == tabelas.end()) t = tabelas.insert(tabelas.end(), {tabela, {}});
            t->second.push_back(coluna);
        }
    }
    {
        std::lock_guard l(a.m);
        a.pendentes = chaves;
        a.coletando = false;
    }
    a.cv.notify_all();
    try {
        if (!tabelas.empty() && !a.parar) {
            Connection c(std::move(params));
            c.connect();
            {
                std::lock_guard l(a.m);
                a.conexao = &c;
            }
            const std::optional<std::int64_t> desde = transacaoMaisAntiga(c);
            {
                std::lock_guard l(a.m);
                a.desde = desde;
            }
            for (const auto& [tabela, colunas] : tabelas) {
                if (a.parar || !desde) break;
                const std::vector<Forma> formas = ler(c, tipos, tabela, colunas);
                std::lock_guard l(a.m);
                for (std::size_t i = 0; i < colunas.size(); ++i) {
                    a.lidas[tabela + "." + colunas[i]] = formas[i];
                    a.pendentes.erase(tabela + "." + colunas[i]);
                }
                a.cv.notify_all();
            }
            // A table is read again as soon as the statement after the last one to ask of it
            // has begun, while the run goes on; its end then reads only what this did not.
            std::vector<std::pair<std::string, std::vector<std::string>>> restantes = desde ? tabelas : decltype(tabelas){};
            while (!restantes.empty() && !a.parar) {
                std::size_t iniciadas = 0;
                {
                    std::unique_lock l(a.m);
                    a.cv.wait(l, [&] {
                        return a.parar || std::any_of(restantes.begin(), restantes.end(), [&](const auto& t) {
                                   return a.antes + ultima[t.first] + 2 <= a.iniciadas;
                               });
                    });
                    iniciadas = a.iniciadas;
                }
                const auto t = std::find_if(restantes.begin(), restantes.end(),
                                            [&](const auto& e) { return a.antes + ultima[e.first] + 2 <= iniciadas; });
                if (a.parar || t == restantes.end()) break;
                if (tabelaComum(c, t->first)) {
                    const std::vector<Forma> formas = ler(c, tipos, t->first, t->second, desde);
                    std::lock_guard l(a.m);
                    for (std::size_t i = 0; i < t->second.size(); ++i)
                        a.conferidas[t->first + "." + t->second[i]] = {formas[i], iniciadas};
                }
                restantes.erase(t);
            }
            std::lock_guard l(a.m);
            a.conexao = nullptr;
        }
    } catch (const std::exception&) {
        // What was not read ahead, each statement reads as it asks.
    }
    {
        std::lock_guard l(a.m);
        a.conexao = nullptr;
        a.pendentes.clear();
        a.terminou = true;
    }
    a.cv.notify_all();
}

// A column read ahead, or about to be: its form, waiting for it.
bool DatasCanonicasDoBanco::antecipada(const std::string& chave) {
    if (!antecipacao_) return false;
    Antecipacao& a = *antecipacao_;
    std::unique_lock l(a.m);
    for (;;) {
        if (const auto i = a.lidas.find(chave); i != a.lidas.end()) {
            colunas_[chave] = i->second;
            adiantadas_.insert(chave);
            // Its rows are read again from the oldest transaction active before its scan.
            if (!desde_ || *a.desde < *desde_) desde_ = a.desde;
            return true;
        }
        if (!a.coletando && !a.pendentes.count(chave)) return false;
        if (a.cv.wait_for(l, std::chrono::milliseconds(50)) == std::cv_status::timeout && verificarCancelamento_) {
            l.unlock();
            verificarCancelamento_();
            l.lock();
        }
    }
}

// The worker stops at its next table, or at once, its scan cancelled.
void DatasCanonicasDoBanco::pararAntecipacao() {
    if (!antecipacao_) return;
    Antecipacao& a = *antecipacao_;
    a.parar = true;
    {
        std::unique_lock l(a.m);
        a.cv.notify_all();
        while (!a.terminou) {
            if (a.conexao) a.conexao->cancelarOperacao();
            a.cv.wait_for(l, std::chrono::milliseconds(20));
        }
    }
    a.fio.join();
    conferidas_ = std::move(a.conferidas);
    antecipacao_.reset();
}

void DatasCanonicasDoBanco::instrucaoIniciada() {
    ++iniciadas_;
    if (!antecipacao_) return;
    {
        std::lock_guard l(antecipacao_->m);
        antecipacao_->iniciadas = iniciadas_;
    }
    antecipacao_->cv.notify_all();
}

DatasCanonicasDoBanco::Forma DatasCanonicasDoBanco::forma(const std::string& tabela, const std::string& coluna) {
    const std::string chave = tabela + "." + coluna;
    perguntada_[chave] = iniciadas_;
    const auto i = colunas_.find(chave);
    if (i != colunas_.end()) return i->second;
    if (antecipada(chave)) return colunas_[chave];
    return colunas_[chave] = ler(tabela, {coluna}).front();
}

bool DatasCanonicasDoBanco::canonica(const std::string& tabela, const std::string& coluna) {
    return forma(tabela, coluna) != Forma::Outra;
}

FormaEstrita DatasCanonicasDoBanco::estrita(const std::string& tabela, const std::string& coluna) {
    switch (forma(tabela, coluna)) {
    case Forma::Dias: return FormaEstrita::Dias;
    case Forma::Datas: return FormaEstrita::Datas;
    case Forma::Estrita: return FormaEstrita::Estrita;
    default: return FormaEstrita::Nenhuma;
    }
}

void DatasCanonicasDoBanco::preparar(const std::vector<std::pair<std::string, std::string>>& colunas) {
    std::map<std::string, std::vector<std::string>> porTabela;
    for (const auto& [tabela, coluna] : colunas) {
        const std::string chave = tabela + "." + coluna;
        auto& lista = porTabela[tabela];
        if (!colunas_.count(chave) && !antecipada(chave) && std::find(lista.begin(), lista.end(), coluna) == lista.end())
            lista.push_back(coluna);
    }
    for (const auto& [tabela, lista] : porTabela) {
        if (lista.empty()) continue;
        const std::vector<Forma> formas = ler(tabela, lista);
        for (std::size_t i = 0; i < lista.size(); ++i) colunas_[tabela + "." + lista[i]] = formas[i];
    }
}

// Read on the run's own attachment: the oldest transaction active first, once (it only grows,
// so one read before any scan of the run serves every later one).
std::vector<DatasCanonicasDoBanco::Forma> DatasCanonicasDoBanco::ler(const std::string& tabela,
                                                                      const std::vector<std::string>& colunas) {
    if (!semLimite_ && !desde_) {
        const std::optional<std::int64_t> agora = transacaoMaisAntiga(conexao_);
        if (!agora) semLimite_ = true;
        else if (!desde_ || *agora < *desde_) desde_ = agora;
    }
    return ler(conexao_, conexao_.tiposColunas(), tabela, colunas);
}

// One scan of the table for all the columns: each distinct text's form, the least of them the
// column's.
// The patterns see the bytes, as character set NONE, whatever the column's collation. A text
// blob is left as it is, read whole on every row: the scan could not take a long one as a text.
std::vector<DatasCanonicasDoBanco::Forma> DatasCanonicasDoBanco::ler(Connection& conexao, const TiposColunas& tipos,
                                                                      const std::string& tabela,
                                                                      const std::vector<std::string>& colunas,
                                                                      std::optional<std::int64_t> desde) {
    const std::string dia = "(0[1-9]|[12][0-9]|3[01])/(0[1-9]|1[0-2])/", ano = "[1-9][0-9]{3}";
    const std::string depois = "(( |T)([01][0-9]|2[0-3]):[0-5][0-9](:[0-5][0-9]([.][0-9]{1,9})?)?)?[\x01- ]*";
    // The days there are: 29/02 of a leap year only.
    const std::string datas = "(((0[1-9]|1[0-9]|2[0-8])/(0[1-9]|1[0-2])|(29|30)/(0[13-9]|1[0-2])|31/(0[13578]|1[02]))/" + ano +
                              "|29/02/([0-9]{2}(0[48]|[2468][048]|[13579][26])|(0[48]|[2468][048]|[13579][26])00))";
    std::vector<Forma> r(colunas.size(), Forma::Outra);
    std::vector<std::size_t> lidas;
    std::string lista, textos;
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        if (tipos.nomeTipo(tabela, colunas[i]).starts_with("BLOB")) continue;
        const std::string x = nome(tabela) + "." + nome(colunas[i]);
        // Even a binary collation does not take a tab inside the range of blanks ("[\x01- ]").
        const std::string b = "T" + std::to_string(lidas.size());
        textos += std::string(lidas.empty() ? "" : ", ") + "CAST(" + x + " AS VARCHAR(" +
                  std::to_string(tipos.bytes(tabela, colunas[i])) + ") CHARACTER SET NONE) " + b;
        lista += std::string(lidas.empty() ? "" : ", ") + "MIN(CASE WHEN " + b + " IS NULL OR " + b + " SIMILAR TO '" +
                 datas + " *|[\x01- ]*' THEN 4 WHEN " + b + " SIMILAR TO '" + datas + depois + "' THEN 3 WHEN " + b +
                 " SIMILAR TO '" + dia + ano + depois + "' THEN 2 WHEN " + b + " SIMILAR TO '" + dia +
                 "[0-9]{4}%' THEN 1 ELSE 0 END)";
        lidas.push_back(i);
    }
    if (lidas.empty()) return r;
    // Each text once: texts the engine takes as equal, in character set NONE, differ at most by
    // spaces at the end, which no form looks at. RDB$RECORD_VERSION: the transaction that wrote
    // the row as it stands.
    const std::string origem = " FROM " + nome(tabela) +
                               (desde ? " WHERE RDB$RECORD_VERSION >= " + std::to_string(*desde) : std::string());
    Query q(conexao, "SELECT " + lista + " FROM (SELECT DISTINCT " + textos + origem + ")");
    try {
        q.open();
    } catch (const DbError&) {
        // Sorting them may fail (long texts, a full disk for a large table): row by row.
        q.setSql("SELECT " + lista + " FROM (SELECT " + textos + origem + ")");
        q.open();
    }
    for (std::size_t k = 0; k < lidas.size(); ++k) {
        const Value& v = q.value(static_cast<int>(k));
        r[lidas[k]] = v.isNull() ? Forma::Dias : static_cast<Forma>(v.toInt());
    }
    return r;
}

std::vector<std::string> DatasCanonicasDoBanco::alteradas() {
    pararAntecipacao();
    std::map<std::string, std::vector<std::string>> porTabela;
    for (const auto& [chave, forma] : colunas_) {
        if (forma == Forma::Outra) continue;
        const std::size_t ponto = chave.find('.');
        porTabela[chave.substr(0, ponto)].push_back(chave.substr(ponto + 1));
    }
    std::vector<std::string> r;
    // Read again while the run went on, after the last statement that asked of it had ended.
    for (auto& [tabela, lista] : porTabela) {
        std::erase_if(lista, [&](const std::string& coluna) {
            const std::string chave = tabela + "." + coluna;
            const auto c = conferidas_.find(chave);
            if (c == conferidas_.end() || !adiantadas_.count(chave) || perguntada_[chave] + 1 > c->second.second)
                return false;
            Forma& forma = colunas_[chave];
            if (c->second.first < forma) r.push_back(chave);
            forma = std::min(forma, c->second.first);
            return true;
        });
    }
    for (const auto& [tabela, lista] : porTabela) {
        if (lista.empty()) continue;
        // A view's rows carry no transaction of their own.
        std::optional<std::int64_t> desde = semLimite_ ? std::nullopt : desde_;
        if (desde && !tabelaComum(conexao_, tabela)) desde.reset();
        const std::vector<Forma> agora = ler(conexao_, conexao_.tiposColunas(), tabela, lista, desde);
        for (std::size_t i = 0; i < lista.size(); ++i) {
            Forma& forma = colunas_[tabela + "." + lista[i]];
            const bool mudou = agora[i] < forma;
            // The rows not read again keep the form they had.
            forma = desde ? std::min(forma, agora[i]) : agora[i];
            if (mudou) r.push_back(tabela + "." + lista[i]);
        }
    }
    conferidas_.clear();
    std::sort(r.begin(), r.end());
    return r;
}

}  // namespace db
