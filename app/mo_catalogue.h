// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A compiled gettext catalogue (msgfmt's .mo file) read from memory, for a system without
// gettext: the program carries its catalogues inside itself there.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quiz::app {

class MoCatalogue {
public:
    // `image` stays owned by the caller and must outlive the catalogue. An image that is no
    // catalogue, or a damaged one, translates nothing.
    MoCatalogue(const unsigned char *image, std::size_t size);

    // The translation of `english`, from the image; null where it has none.
    [[nodiscard]] const char *find(std::string_view english) const;
    // How many messages it translates (the header entry left out).
    [[nodiscard]] std::size_t size() const;

private:
    // Entry `i` of the original (`table` 0) or the translated (1) strings, if it lies inside
    // the image and ends there.
    [[nodiscard]] std::string_view entry(int table, std::uint32_t i) const;
    [[nodiscard]] std::uint32_t word(std::size_t offset) const;

    const unsigned char *image_;
    std::size_t size_;
    bool swapped_ = false;
    std::uint32_t count_ = 0;
    std::uint32_t tables_[2] = {0, 0};
};

} // namespace quiz::app
