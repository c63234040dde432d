/*
 * Prepares and takes cold measurements on Linux. esvaziarCache pushes a file out of the page cache
 * and reports how much stayed, using residente. executarFilho then starts this same program as a
 * new process and reads its time from a pipe, in the line that imprimirSegundosFrio writes on the
 * child's side.
 */
#include "frio.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace bench {

namespace {

// Maps the file without touching its contents, so measuring does not itself load pages, and asks
// mincore which are in memory. An empty file, or a failed mapping or query, also gives 0.
double residente(int fd, off_t tamanho) {
    if (tamanho <= 0) return 0;
    void* m = ::mmap(nullptr, static_cast<std::size_t>(tamanho), PROT_READ, MAP_SHARED, fd, 0);
    if (m == MAP_FAILED) return 0;
    const long pagina = ::sysconf(_SC_PAGESIZE);
    // Rounds up to whole pages: with 4096-byte pages, 4097 bytes need 2 entries.
    const std::size_t n =
        (static_cast<std::size_t>(tamanho) + static_cast<std::size_t>(pagina) - 1) / static_cast<std::size_t>(pagina);
    std::vector<unsigned char> v(n);
    std::size_t dentro = 0;
    if (::mincore(m, static_cast<std::size_t>(tamanho), v.data()) == 0)
        for (unsigned char c : v) dentro += c & 1u;
    ::munmap(m, static_cast<std::size_t>(tamanho));
    return static_cast<double>(dentro) / static_cast<double>(n);
}

}  // namespace

double esvaziarCache(const std::filesystem::path& arquivo) {
    const int fd = ::open(arquivo.c_str(), O_RDONLY);
    if (fd < 0) throw std::runtime_error("cannot open " + arquivo.string() + ": " + std::strerror(errno));
    struct stat st {};
    ::fstat(fd, &st);
    // Dirty pages cannot be dropped: they are written first.
    ::fsync(fd);
    // Offset 0 with length 0 covers the whole file. The call returns its error number directly
    // instead of setting errno, hence strerror(rc) below.
    const int rc = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    const double resto = residente(fd, st.st_size);
    ::close(fd);
    if (rc != 0) throw std::runtime_error("posix_fadvise on " + arquivo.string() + ": " + std::strerror(rc));
    return resto;
}

double executarFilho(const std::vector<std::string>& argumentos) {
    int canal[2];
    if (::pipe(canal) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> todos{"/proc/self/exe"};
    todos.insert(todos.end(), argumentos.begin(), argumentos.end());
    std::vector<char*> argv;
    for (std::string& a : todos) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    const pid_t filho = ::fork();
    if (filho < 0) throw std::runtime_error("fork failed");
    if (filho == 0) {
        ::dup2(canal[1], STDOUT_FILENO);
        ::close(canal[0]);
        ::close(canal[1]);
        ::execv("/proc/self/exe", argv.data());
        ::_exit(127);
    }
    ::close(canal[1]);
    // Reads until end of file, which arrives only because the parent closed its own write end.
    // Draining before waitpid keeps a child with much output from blocking on a full pipe.
    std::string saida;
    char buf[4096];
    for (ssize_t n; (n = ::read(canal[0], buf, sizeof buf)) > 0;) saida.append(buf, static_cast<std::size_t>(n));
    ::close(canal[0]);
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    // The last match wins, so the child may print other text first. From "cold-seconds 0.125000"
    // the number starts 13 characters in.
    const std::size_t p = saida.rfind("cold-seconds ");
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0 || p == std::string::npos)
        throw std::runtime_error("the fresh process failed:\n" + saida);
    return std::strtod(saida.c_str() + p + 13, nullptr);
}

// The prefix must match the one executarFilho searches for, including its single space.
void imprimirSegundosFrio(double segundos) {
    std::printf("cold-seconds %.6f\n", segundos);
    std::fflush(stdout);
}

}  // namespace bench
