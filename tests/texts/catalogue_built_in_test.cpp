// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// The catalogues a program carries inside itself where there is no gettext (Windows): the
// very bytes msgfmt wrote, and every message read back from them as gettext's own tools read
// it from the .po; a damaged image translates nothing and reads nothing outside itself.
#include "embedded_catalogues.h"
#include "mo_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using quiz::app::embeddedCatalogues;
using quiz::app::MoCatalogue;

namespace {

std::vector<unsigned char> readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every message of a .po and its translation, as gettext's msgexec hands them out.
std::vector<std::pair<std::string, std::string>> poMessages(const std::string &po) {
    const std::string command = "msgexec -i '" + po +
                                "' /bin/sh -c 'printf \"%s\\037%s\\036\" \"$MSGEXEC_MSGID\" "
                                "\"$(cat)\"'";
    std::vector<std::pair<std::string, std::string>> messages;
    FILE *out = popen(command.c_str(), "r");
    if (!out)
        return messages;
    std::string all;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;)
        all.append(buf, n);
    EXPECT_EQ(pclose(out), 0) << command;
    std::size_t at = 0;
    for (std::size_t end; (end = all.find('\036', at)) != std::string::npos; at = end + 1) {
        const std::string entry = all.substr(at, end - at);
        const std::size_t split = entry.find('\037');
        if (split != std::string::npos && split > 0) // the header's msgid is empty
            messages.emplace_back(entry.substr(0, split), entry.substr(split + 1));
    }
    return messages;
}

TEST(CatalogueBuiltIn, HoldsWhatMsgfmtWroteAndReadsEveryMessageBack) {
    ASSERT_FALSE(embeddedCatalogues().empty());
    for (const auto &c : embeddedCatalogues()) {
        SCOPED_TRACE(c.language);
        const auto file = readFile(std::string(QUIZ_LOCALE_DIR) + '/' + c.language +
                                   "/LC_MESSAGES/hyperbola-quiz.mo");
        ASSERT_EQ(std::vector<unsigned char>(c.image, c.image + c.size), file);

        const MoCatalogue catalogue(c.image, c.size);
        const auto messages = poMessages(std::string(QUIZ_PO_DIR) + '/' + c.language + ".po");
        ASSERT_GE(messages.size(), 5U);
        EXPECT_EQ(catalogue.size(), messages.size());
        for (const auto &[english, translated] : messages) {
            const char *found = catalogue.find(english);
            ASSERT_NE(found, nullptr) << english;
            EXPECT_EQ(std::string(found), translated) << english;
        }
        EXPECT_EQ(catalogue.find("no such message"), nullptr);
        EXPECT_EQ(catalogue.find(""), nullptr);
    }
}

TEST(CatalogueBuiltIn, DamagedImagesTranslateNothing) {
    const auto &c = embeddedCatalogues().front();
    const std::vector<unsigned char> good(c.image, c.image + c.size);
    const auto messages = poMessages(std::string(QUIZ_PO_DIR) + '/' + c.language + ".po");
    ASSERT_FALSE(messages.empty());
    // msgfmt writes the translations in the order of their originals: the greatest comes last.
    std::string english;
    for (const auto &m : messages)
        english = std::max(english, m.first);

    auto withWord = [&good](std::size_t offset, std::uint32_t value) {
        auto image = good;
        for (int i = 0; i < 4; ++i)
            image[offset + static_cast<std::size_t>(i)] =
                static_cast<unsigned char>(value >> (8 * i));
        return image;
    };
    struct Case {
        const char *what;
        std::vector<unsigned char> image;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"cut inside the header", {good.begin(), good.begin() + 12}},
        {"cut inside the tables", {good.begin(), good.begin() + 40}},
        {"cut before the strings end", {good.begin(), good.end() - 1}},
        {"not a catalogue", withWord(0, 0x12345678)},
        {"a revision to come", withWord(4, 0x00010000)},
        {"more messages than the tables hold", withWord(8, 0x7fffffff)},
        {"originals' table past the end", withWord(12, 0xfffffff0)},
        {"translations' table past the end", withWord(16, 0xfffffff0)},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // A block of exactly its size, so that a read past the end is one the sanitizers see.
        const auto copy = std::make_unique<unsigned char[]>(k.image.size());
        std::copy(k.image.begin(), k.image.end(), copy.get());
        const MoCatalogue catalogue(k.image.empty() ? nullptr : copy.get(), k.image.size());
        EXPECT_EQ(catalogue.find(english), nullptr);
    }
}

} // namespace
