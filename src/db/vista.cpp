/*
 * Keeps an ordered list of row entries in blocks, so an insert or erase shifts entries within a
 * block instead of the whole list. Three parallel vectors hold the blocks, the position where each
 * starts and a copy of its last entry. Each change must update all three together with the total,
 * and no block may stay empty.
 */
#include "db/vista.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace db {

std::pair<std::size_t, std::size_t> Vista::onde(std::size_t pos) const {
    if (pos >= tamanho_) throw std::out_of_range("Vista: position out of range");
    // The first start beyond pos lies one block too far: with starts 0, 4, 8 and pos 5 it finds 8,
    // so the block is 1 and the offset 1.
    const auto it = std::upper_bound(inicios_.begin(), inicios_.end(), pos);
    const std::size_t b = static_cast<std::size_t>(it - inicios_.begin()) - 1;
    return {b, pos - inicios_[b]};
}

int Vista::operator[](std::size_t pos) const {
    const auto [b, i] = onde(pos);
    return blocos_[b][i].linha;
}

void Vista::clear() {
    blocos_.clear();
    inicios_.clear();
    ultimas_.clear();
    tamanho_ = 0;
}

void Vista::assign(const std::vector<EntradaVista>& linhas) {
    clear();
    for (std::size_t i = 0; i < linhas.size(); i += kBloco) {
        const std::size_t fim = std::min(linhas.size(), i + kBloco);
        blocos_.emplace_back(linhas.begin() + static_cast<std::ptrdiff_t>(i), linhas.begin() + static_cast<std::ptrdiff_t>(fim));
        inicios_.push_back(i);
        ultimas_.push_back(blocos_.back().back());
    }
    tamanho_ = linhas.size();
}

void Vista::insert(std::size_t pos, EntradaVista linha) {
    if (pos > tamanho_) throw std::out_of_range("Vista: position out of range");
    if (blocos_.empty()) {
        blocos_.push_back({linha});
        inicios_.push_back(0);
        ultimas_.push_back(linha);
        tamanho_ = 1;
        return;
    }
    std::size_t b, i;
    // onde() refuses the position just past the end, so an append goes straight to the last block.
    if (pos == tamanho_) {
        b = blocos_.size() - 1;
        i = blocos_[b].size();
    } else {
        std::tie(b, i) = onde(pos);
    }
    auto& bloco = blocos_[b];
    bloco.insert(bloco.begin() + static_cast<std::ptrdiff_t>(i), linha);
    ++tamanho_;
    std::size_t seguinte = b + 1;
    // With kBloco at 4, a block starting at 8 that reaches 8 rows splits into starts 8 and 12. The
    // new start already counts the added row, so the shift below begins after it.
    if (bloco.size() >= 2 * kBloco) {
        std::vector<EntradaVista> metade(bloco.begin() + kBloco, bloco.end());
        bloco.resize(kBloco);
        const auto em = static_cast<std::ptrdiff_t>(b) + 1;
        ultimas_.insert(ultimas_.begin() + em, metade.back());
        inicios_.insert(inicios_.begin() + em, inicios_[b] + kBloco);
        blocos_.insert(blocos_.begin() + em, std::move(metade));
        seguinte = b + 2;
    }
    // Indexed again because inserting into blocos_ may have invalidated the reference bloco.
    ultimas_[b] = blocos_[b].back();
    // Only the starts of the later blocks move; their rows are not touched.
    for (std::size_t k = seguinte; k < inicios_.size(); ++k) ++inicios_[k];
}

void Vista::erase(std::size_t pos) {
    const auto [b, i] = onde(pos);
    auto& bloco = blocos_[b];
    bloco.erase(bloco.begin() + static_cast<std::ptrdiff_t>(i));
    --tamanho_;
    std::size_t seguinte = b + 1;
    if (bloco.empty()) {
        const auto em = static_cast<std::ptrdiff_t>(b);
        blocos_.erase(blocos_.begin() + em);
        ultimas_.erase(ultimas_.begin() + em);
        inicios_.erase(inicios_.begin() + em);
        // The next block has slid into b, so it must shift too: starts 0, 4, 5 without position 4
        // become 0, 4.
        seguinte = b;
    } else {
        ultimas_[b] = bloco.back();
    }
    for (std::size_t k = seguinte; k < inicios_.size(); ++k) --inicios_[k];
}

// Closes the gap left by a removed row number: for 5, entries 7, 3 become 6, 3. An entry equal to
// linha is left alone, and positions do not move.
void Vista::descontaAcimaDe(int linha) {
    for (auto& b : blocos_)
        for (EntradaVista& l : b)
            if (l.linha > linha) --l.linha;
    // These are copies, so they need the same change to keep matching the blocks.
    for (EntradaVista& l : ultimas_)
        if (l.linha > linha) --l.linha;
}

}  // namespace db
