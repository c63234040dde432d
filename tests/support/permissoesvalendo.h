#pragma once
// A file's permissions refuse the superuser as they refuse any other user, on the calling thread
// while this lives (threads it starts meanwhile keep that): the superuser's right to pass them is
// left out of its effective rights and given back at the end. Changes nothing for another user.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class PermissoesValendo {
public:
    PermissoesValendo() {
        if (::syscall(SYS_capget, &cabecalho_, antes_) != 0) return;
        __user_cap_data_struct depois[2] = {antes_[0], antes_[1]};
        for (const int direito : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            depois[direito / 32].effective &= ~(1u << (direito % 32));
        ok_ = ::syscall(SYS_capset, &cabecalho_, depois) == 0;
    }
    ~PermissoesValendo() {
        if (ok_) ::syscall(SYS_capset, &cabecalho_, antes_);
    }
    PermissoesValendo(const PermissoesValendo&) = delete;
    PermissoesValendo& operator=(const PermissoesValendo&) = delete;

    bool ok() const { return ok_; }

private:
    __user_cap_header_struct cabecalho_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct antes_[2] = {};
    bool ok_ = false;
};
