#pragma once
// Internal helpers over the Firebird object API (not for callers outside src/db).
#include <firebird/Interface.h>

#include <string>

#include "db/error.h"

namespace db::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();

// Turns the engine's status vector into a DbError with its codes and formatted lines.
DbError toError(const Firebird::IStatus* status);

// Runs a call of the client API and rethrows its failure as DbError.
template <typename F>
auto call(F&& f) -> decltype(f(std::declval<Firebird::ThrowStatusWrapper&>())) {
    Firebird::ThrowStatusWrapper st(master()->getStatus());
    try {
        if constexpr (std::is_void_v<decltype(f(st))>) {
            f(st);
            st.dispose();
        } else {
            auto r = f(st);
            st.dispose();
            return r;
        }
    } catch (const Firebird::FbException& e) {
        st.dispose();
        throw toError(e.getStatus());
    }
}

// Days between the engine's epoch (1858-11-17) and Qt's Julian day numbers.
constexpr long long JulianOffset = 2400001;

}  // namespace db::fb
