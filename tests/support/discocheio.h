#pragma once
// A small file system that is full: a tmpfs mounted for the test and filled up, so that
// writes fail the way they do on a full disk. Needs the right to mount (root, as in CI).
#include <string>

namespace testdb {

class DiscoCheio {
public:
    // Mounts a tmpfs of `kib` KiB in a temporary folder; ok() tells whether it worked.
    explicit DiscoCheio(int kib = 256);
    ~DiscoCheio();
    DiscoCheio(const DiscoCheio&) = delete;
    DiscoCheio& operator=(const DiscoCheio&) = delete;

    bool ok() const { return montado_; }
    const std::string& pasta() const { return pasta_; }
    // Takes every free byte but `folga` with a filler file.
    void encher(long folga = 0);
    // Frees the filler file.
    void esvaziar();

private:
    std::string pasta_;
    bool montado_ = false;
};

}  // namespace testdb
