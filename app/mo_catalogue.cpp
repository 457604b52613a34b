// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mo_catalogue.h"

namespace quiz::app {

namespace {

// The .mo header: magic, revision, message count, then the offsets of the two string tables.
constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kMagicSwapped = 0xde120495;
constexpr std::size_t kHeader = 20;

} // namespace

MoCatalogue::MoCatalogue(const unsigned char *image, std::size_t size)
    : image_(image)
    , size_(image ? size : 0) {
    if (size_ < kHeader)
        return;
    const std::uint32_t magic = word(0);
    if (magic != kMagic && magic != kMagicSwapped)
        return;
    swapped_ = magic == kMagicSwapped;
    if (word(4) >> 16 != 0)
        return; // a major revision this reader does not know
    const std::uint32_t count = word(8);
    const std::uint32_t originals = word(12);
    const std::uint32_t translations = word(16);
    // Each table holds a length and an offset per message, inside the image.
    const auto fits = [this, count](std::uint32_t table) {
        return table <= size_ && count <= (size_ - table) / 8;
    };
    if (!fits(originals) || !fits(translations))
        return;
    count_ = count;
    tables_[0] = originals;
    tables_[1] = translations;
}

std::uint32_t MoCatalogue::word(std::size_t offset) const {
    const unsigned char *p = image_ + offset;
    const std::uint32_t little = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                                 std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
    const std::uint32_t big = std::uint32_t{p[3]} | std::uint32_t{p[2]} << 8 |
                              std::uint32_t{p[1]} << 16 | std::uint32_t{p[0]} << 24;
    // The magic number written in the file's own order reads as kMagic.
    return swapped_ ? big : little;
}

std::string_view MoCatalogue::entry(int table, std::uint32_t i) const {
    const std::size_t at = tables_[table] + std::size_t{i} * 8;
    const std::uint32_t length = word(at);
    const std::uint32_t offset = word(at + 4);
    // The string and its terminating NUL lie inside the image.
    if (offset > size_ || length >= size_ - offset || image_[offset + length] != 0)
        return {};
    return {reinterpret_cast<const char *>(image_ + offset), length};
}

const char *MoCatalogue::find(std::string_view english) const {
    if (english.empty())
        return nullptr; // the header entry, not a message
    // msgfmt sorts the originals bytewise.
    std::uint32_t low = 0;
    std::uint32_t high = count_;
    while (low < high) {
        const std::uint32_t mid = low + (high - low) / 2;
        const std::string_view original = entry(0, mid);
        const int order = original.compare(english);
        if (order == 0) {
            const std::string_view translated = entry(1, mid);
            return translated.empty() ? nullptr : translated.data();
        }
        if (order < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return nullptr;
}

std::size_t MoCatalogue::size() const {
    std::size_t n = 0;
    for (std::uint32_t i = 0; i < count_; ++i)
        if (!entry(0, i).empty() && !entry(1, i).empty())
            ++n;
    return n;
}

} // namespace quiz::app
