/*
 * Runs the same SQL statements by two routes so their cost can be compared: straight through the
 * Firebird client API, and through the program's own Query layer. BuscaCrua holds one attachment
 * for its whole life, and both buscar and medir go through executar, which does the preparing,
 * binding and fetching. buscarCamada does the equivalent work on a db::Connection, reading the
 * columns too. detalharInstrucoes puts both timings side by side for each statement, with the
 * plan.
 */
#include "busca.h"

#include "db/params.h"
#include "db/query.h"

#include <firebird/Interface.h>

#include <cctype>
#include <cstdio>
#include <chrono>
#include <stdexcept>

using namespace Firebird;

namespace bench {

namespace {

IMaster* mestre() { return fb_get_master_interface(); }

// 23:59:59.9999, the engine's last step of a day, in ten-thousandths of a second.
constexpr ISC_TIME kUltimoInstante = 24u * 60 * 60 * 10000 - 1;

}  // namespace

// Builds the parameter block the attach call needs and keeps the resulting attachment in att_. A
// Firebird error is turned into text and rethrown as std::runtime_error, so callers need not know
// the client's exception type.
BuscaCrua::BuscaCrua(const db::ConnectionParams& p) {
    ThrowStatusWrapper st(mestre()->getStatus());
    try {
        IXpbBuilder* dpb = mestre()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, p.user.c_str());
        // With an empty password the item is left out of the block altogether, rather than sent as
        // an empty string.
        if (!p.password.empty()) dpb->insertString(&st, isc_dpb_password, p.password.c_str());
        dpb->insertString(&st, isc_dpb_lc_ctype, p.charset.c_str());
        att_ = mestre()->getDispatcher()->attachDatabase(&st, p.database.c_str(), dpb->getBufferLength(&st),
                                                         dpb->getBuffer(&st));
        dpb->dispose();
    } catch (const FbException& e) {
        char texto[1024];
        mestre()->getUtilInterface()->formatStatus(texto, sizeof texto, e.getStatus());
        st.dispose();
        throw std::runtime_error(texto);
    }
    st.dispose();
}

// Errors are swallowed because a destructor must not throw. A successful detach also gives up the
// interface, so release is called only when detach failed.
BuscaCrua::~BuscaCrua() {
    if (!att_) return;
    ThrowStatusWrapper st(mestre()->getStatus());
    try {
        att_->detach(&st);
    } catch (const FbException&) {
        att_->release();
    }
    st.dispose();
}

long BuscaCrua::buscar(const std::vector<std::string>& instrucoes, const std::map<std::string, QDate>& datas) {
    return executar(instrucoes, datas, nullptr);
}

// The clock spans the whole of executar: starting the transaction, preparing, fetching the plan
// text, reading the rows and committing.
BuscaCrua::Medida BuscaCrua::medir(const std::string& instrucao, const std::map<std::string, QDate>& datas) {
    Medida m;
    const auto t0 = std::chrono::steady_clock::now();
    m.linhas = executar({instrucao}, datas, &m.plano);
    m.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return m;
}

// Runs the statements in order inside one transaction and returns the sum of their rows. With a
// non-null plano each statement overwrites it, so only the last plan remains; medir passes a
// single statement for that reason.
long BuscaCrua::executar(const std::vector<std::string>& instrucoes, const std::map<std::string, QDate>& datas,
                         std::string* plano) {
    ThrowStatusWrapper st(mestre()->getStatus());
    IUtil* util = mestre()->getUtilInterface();
    long linhas = 0;
    ITransaction* tx = nullptr;
    try {
        const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                     isc_tpb_wait};
        tx = att_->startTransaction(&st, sizeof tpb, tpb);
        for (const std::string& sql : instrucoes) {
            // Names come back in the order of the input fields and are upper-cased before the
            // lookup, so the keys of datas must be in upper case.
            std::vector<std::string> nomes;
            const std::string texto = db::parseNamedParams(sql, nomes);
            for (std::string& n : nomes)
                for (char& ch : n) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            // Where the text takes a day as the period's end, a TIMESTAMP gets the day's last instant.
            const std::vector<db::LugarDia> lugares = db::lugaresDia(texto);
            // Length 0 means the text ends at its null character, and 3 is the SQL dialect.
            // Prefetching brings the metadata along with the prepare, saving later round trips.
            IStatement* stmt = att_->prepare(&st, tx, 0, texto.c_str(), 3, IStatement::PREPARE_PREFETCH_METADATA);
            if (plano) {
                const char* p = stmt->getPlan(&st, false);
                *plano = p ? p : "";
            }
            // The input message is one flat buffer laid out by the statement's metadata: each
            // value, and each null indicator, goes at the offset the metadata gives for its field.
            IMessageMetadata* entrada = stmt->getInputMetadata(&st);
            std::vector<unsigned char> ent(entrada->getMessageLength(&st), 0);
            for (unsigned i = 0; i < entrada->getCount(&st); ++i) {
                // Fields pair with names by position. A field with no name or no date stops the
                // run instead of being sent as null.
                const auto d = i < nomes.size() ? datas.find(nomes[i]) : datas.end();
                if (d == datas.end()) throw std::runtime_error("no value for parameter " + std::to_string(i + 1));
                const ISC_DATE dia =
                    util->encodeDate(static_cast<unsigned>(d->second.year()), static_cast<unsigned>(d->second.month()),
                                     static_cast<unsigned>(d->second.day()));
                unsigned char* campo = ent.data() + entrada->getOffset(&st, i);
                // The lowest bit of the SQL type only says whether the field is nullable, so it is
                // cleared before comparing. For a TIMESTAMP at a period's end the time part is 24
                // * 60 * 60 * 10000 - 1 = 863,999,999; elsewhere it is 0, midnight.
                switch (entrada->getType(&st, i) & ~1u) {
                    case SQL_TYPE_DATE:
                        *reinterpret_cast<ISC_DATE*>(campo) = dia;
                        break;
                    case SQL_TIMESTAMP:
                        *reinterpret_cast<ISC_TIMESTAMP*>(campo) =
                            ISC_TIMESTAMP{dia, i < lugares.size() && lugares[i] == db::LugarDia::Fim ? kUltimoInstante
                                                                                           : ISC_TIME{0}};
                        break;
                    default:
                        throw std::runtime_error("parameter " + nomes[i] + " is not a date");
                }
                *reinterpret_cast<short*>(ent.data() + entrada->getNullOffset(&st, i)) = 0;
            }
            IMessageMetadata* saida = stmt->getOutputMetadata(&st);
            // Every fetch overwrites this one buffer, so no row is kept or converted; only the
            // count survives.
            std::vector<unsigned char> buf(saida->getMessageLength(&st));
            IResultSet* rs = stmt->openCursor(&st, tx, entrada, ent.empty() ? nullptr : ent.data(), saida, 0);
            while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) ++linhas;
            rs->close(&st);
            saida->release();
            entrada->release();
            stmt->free(&st);
        }
        tx->commit(&st);
    } catch (const FbException& e) {
        char texto[1024];
        util->formatStatus(texto, sizeof texto, e.getStatus());
        if (tx) tx->release();
        st.dispose();
        throw std::runtime_error(texto);
    }
    st.dispose();
    return linhas;
}

// Binds, opens and walks each statement through db::Query, adding up the rows of all of them.
long buscarCamada(db::Connection& c, const std::vector<std::string>& instrucoes,
                  const std::map<std::string, QDate>& datas) {
    long linhas = 0;
    std::size_t soma = 0;
    for (const std::string& sql : instrucoes) {
        db::Query q(c, sql);
        // datas may hold days that a given statement does not use, so only the parameters it has
        // are set.
        for (const auto& [nome, dia] : datas)
            if (q.params().has(nome)) q.definirDia(nome, dia);
        for (q.open(); !q.eof(); q.next()) {
            // Each value is fetched and tested for null, which makes the layer deliver every
            // column and not merely step over rows.
            for (int i = 0; i < q.fieldCount(); ++i) soma += q.value(i).isNull() ? 0 : 1;
            ++linhas;
        }
    }
    // Gives soma a visible use, so the compiler cannot discard the column reads as dead work.
    if (soma == 42) std::printf(" ");
    return linhas;
}

// The bare run comes first for each statement, so the layer's run starts with whatever pages that
// one left in cache. Rows and plan are those of the bare run.
void detalharInstrucoes(db::Connection& c, BuscaCrua& crua, const std::vector<std::string>& instrucoes,
                        const std::map<std::string, QDate>& datas) {
    for (std::size_t i = 0; i < instrucoes.size(); ++i) {
        const BuscaCrua::Medida m = crua.medir(instrucoes[i], datas);
        const auto t0 = std::chrono::steady_clock::now();
        buscarCamada(c, {instrucoes[i]}, datas);
        const double camada = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("statement %zu: %ld rows, bare %.3f s, layer %.3f s\n%s\n", i + 1, m.linhas, m.segundos, camada,
                    m.plano.c_str());
        // Flushed per statement, so finished results show while a slow one is still running.
        std::fflush(stdout);
    }
}

}  // namespace bench
