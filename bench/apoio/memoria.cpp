/*
 * Resets and reads the process's resident-memory peak through Linux's /proc, falling back to
 * getrusage when the status file gives no figure.
 */
#include "memoria.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

void zerarPico() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

double picoMb() {
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char linha[256];
        long kb = -1;
        while (std::fgets(linha, sizeof linha, f))
            if (std::strncmp(linha, "VmHWM:", 6) == 0) {
                // atol skips the blanks and stops at the unit, so "VmHWM:  2048 kB" yields 2048,
                // returned as 2 MB.
                kb = std::atol(linha + 6);
                break;
            }
        std::fclose(f);
        if (kb >= 0) return kb / 1024.0;
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

}  // namespace bench
