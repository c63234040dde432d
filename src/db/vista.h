#pragma once
// The visible rows of a dataset in order (row numbers), kept in blocks so that putting one row
// in or taking one out costs a block and not the whole list: appending to a sorted dataset
// stays flat as it grows.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace db {

// A row number with the leading bytes of its first sort key, in an order that agrees with the
// key's own (when temPrefixo): most comparisons end there, without reaching the row.
struct EntradaVista {
    int linha = -1;
    bool temPrefixo = false;
    std::uint64_t prefixo = 0;
};

class Vista {
public:
    std::size_t size() const { return tamanho_; }
    bool empty() const { return tamanho_ == 0; }
    int operator[](std::size_t pos) const;
    void clear();
    void assign(const std::vector<EntradaVista>& linhas);
    void insert(std::size_t pos, EntradaVista linha);
    void erase(std::size_t pos);
    // Subtracts one from every row number above linha (that row left the list of rows).
    void descontaAcimaDe(int linha);
    // Position of a row number, or size() when it is not visible.
    std::size_t find(int linha) const { return findIf([linha](int l) { return l == linha; }); }
    // First position whose row number satisfies f, or size().
    template <class F>
    std::size_t findIf(F f) const {
        std::size_t pos = 0;
        for (const auto& b : blocos_)
            for (const EntradaVista& l : b) {
                if (f(l.linha)) return pos;
                ++pos;
            }
        return tamanho_;
    }
    // First position whose entry does not satisfy antes; the list must be partitioned by it
    // (every entry for which it holds comes first).
    template <class F>
    std::size_t partitionPoint(F antes) const {
        // The block holding the point is the first whose last row is not before it.
        std::size_t lo = 0, hi = blocos_.size();
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (antes(ultimas_[mid])) lo = mid + 1;
            else hi = mid;
        }
        if (lo == blocos_.size()) return tamanho_;
        const auto& b = blocos_[lo];
        std::size_t i = 0, j = b.size();
        while (i < j) {
            const std::size_t mid = (i + j) / 2;
            if (antes(b[mid])) i = mid + 1;
            else j = mid;
        }
        return inicios_[lo] + i;
    }

private:
    static constexpr std::size_t kBloco = 512;  // a block splits at twice this
    // Block and offset of a position (pos < size()).
    std::pair<std::size_t, std::size_t> onde(std::size_t pos) const;

    std::vector<std::vector<EntradaVista>> blocos_;  // never an empty block
    std::vector<EntradaVista> ultimas_;              // last entry of each block
    std::vector<std::size_t> inicios_;      // first position of each block
    std::size_t tamanho_ = 0;
};

}  // namespace db
