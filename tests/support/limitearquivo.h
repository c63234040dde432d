#pragma once
// Writes past a size fail, for as long as the object lives: the process's limit on the size of
// the files it writes (RLIMIT_FSIZE), its signal ignored, so that a write there fails with
// EFBIG as a failing disk or share would make it fail, on any file system.
#include <csignal>
#include <sys/resource.h>

class LimiteDeArquivo {
public:
    explicit LimiteDeArquivo(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &anterior_);
        sinal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit novo = anterior_;
        novo.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &novo);
    }
    ~LimiteDeArquivo() {
        ::setrlimit(RLIMIT_FSIZE, &anterior_);
        std::signal(SIGXFSZ, sinal_);
    }
    LimiteDeArquivo(const LimiteDeArquivo&) = delete;
    LimiteDeArquivo& operator=(const LimiteDeArquivo&) = delete;

private:
    rlimit anterior_{};
    void (*sinal_)(int) = SIG_DFL;
};
