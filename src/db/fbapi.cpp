/*
 * Fetches the Firebird client's master and utility interfaces once each and keeps them, and turns
 * a failed call's status into a DbError carrying its codes and formatted text.
 */
#include "db/fbapi.h"

#include <ibase.h>

#include <vector>

namespace db::fb {

Firebird::IMaster* master() {
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util() {
    static Firebird::IUtil* u = master()->getUtilInterface();
    return u;
}

DbError toError(const Firebird::IStatus* status) {
    const intptr_t* v = status->getErrors();
    std::vector<std::intptr_t> codes;
    int erroSistema = 0;
    // The vector is a run of tags, each followed by its argument, up to isc_arg_end; stepping
    // wrongly would read an argument as a tag.
    for (const intptr_t* p = v; p && *p != isc_arg_end;) {
        intptr_t kind = *p++;
        if (kind == isc_arg_gds) codes.push_back(*p);
        // Only the first nonzero system code is kept.
        if (kind == isc_arg_unix && erroSistema == 0) erroSistema = static_cast<int>(*p);
        if (kind == isc_arg_cstring) ++p;  // length, then pointer
        ++p;
    }
    int sqlCode = isc_sqlcode(const_cast<ISC_STATUS*>(reinterpret_cast<const ISC_STATUS*>(v)));
    std::vector<char> buf(8192);
    unsigned n = util()->formatStatus(buf.data(), static_cast<unsigned>(buf.size()),
                                      const_cast<Firebird::IStatus*>(status));
    // The length is capped at the buffer's size, so the text never reads past it.
    std::string text(buf.data(), std::min<std::size_t>(n, buf.size()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
    return DbError(text, std::move(codes), sqlCode, erroSistema);
}

}  // namespace db::fb
