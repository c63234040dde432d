#pragma once
// Looks at the names of one folder that fail, as on a share that lost its server (ESTALE) or a
// failing disk (EIO): every fstatat() or statx() relative to the folder's descriptor fails with
// the code given, on the calling thread only and for as long as that thread lives (a seccomp
// filter, which cannot be taken back and goes with its thread). A look at the folder itself
// (fstat) still answers. Meant for a thread of the test's own.
#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

// False when the system takes no filter: the looks answer as before.
inline bool consultasQueFalham(int pasta, int erro) {
#if defined(__x86_64__)
    constexpr __u32 arquitetura = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr __u32 arquitetura = AUDIT_ARCH_AARCH64;
#else
    (void)pasta;
    (void)erro;
    return false;
#endif
#if defined(__x86_64__) || defined(__aarch64__)
    // The descriptor's number is in the low word of the argument (both systems are little-endian).
    sock_filter filtro[] = {
        /* 0 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        /* 1 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arquitetura, 0, 10),
        /* 2 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        /* 3 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_newfstatat, 0, 2),
        /* 4 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[3])),
        /* 5 */ BPF_STMT(BPF_JMP | BPF_JA, 2),
        /* 6 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_statx, 0, 5),
        /* 7 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        /* 8 */ BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, AT_EMPTY_PATH, 3, 0),
        /* 9 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        /* 10 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(pasta), 0, 1),
        /* 11 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<__u32>(erro) & SECCOMP_RET_DATA)),
        /* 12 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog programa{static_cast<unsigned short>(sizeof filtro / sizeof filtro[0]), filtro};
    // Per thread: prctl() sets the filter of the calling thread alone.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programa, 0, 0) == 0;
#endif
}
