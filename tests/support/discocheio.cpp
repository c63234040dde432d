/*
 * Mounts a small tmpfs on a new temporary folder and uses up its space with one filler file, which
 * can be removed to free it again. A refused mount is only recorded, and the destructor then just
 * deletes the folder.
 */
#include "discocheio.h"

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace testdb {

DiscoCheio::DiscoCheio(int kib) {
    std::random_device rd;
    fs::path p = fs::temp_directory_path() / ("orvik-cheio-" + std::to_string(rd()));
    fs::create_directory(p);
    pasta_ = p.string();
    const std::string opcoes = "size=" + std::to_string(kib) + "k";
    montado_ = ::mount("tmpfs", pasta_.c_str(), "tmpfs", 0, opcoes.c_str()) == 0;
}

DiscoCheio::~DiscoCheio() {
    // Must come before the removal, since a mount point cannot be deleted. MNT_DETACH works even
    // with files still open.
    if (montado_) ::umount2(pasta_.c_str(), MNT_DETACH);
    std::error_code ec;
    fs::remove_all(pasta_, ec);
}

void DiscoCheio::encher(long folga) {
    struct statvfs s {};
    if (::statvfs(pasta_.c_str(), &s) != 0) return;
    // With 262144 bytes free and a folga of 4096, 258048 are written, in 63 blocks.
    long livre = static_cast<long>(s.f_bavail * s.f_bsize) - folga;
    std::FILE* f = std::fopen((pasta_ + "/.enchimento").c_str(), "ab");
    if (!f) return;
    const std::vector<char> bloco(4096, 'x');
    while (livre > 0) {
        const std::size_t n = static_cast<std::size_t>(std::min<long>(livre, 4096));
        if (std::fwrite(bloco.data(), 1, n, f) != n) break;
        livre -= static_cast<long>(n);
    }
    std::fclose(f);
}

void DiscoCheio::esvaziar() {
    std::error_code ec;
    fs::remove(pasta_ + "/.enchimento", ec);
}

}  // namespace testdb
