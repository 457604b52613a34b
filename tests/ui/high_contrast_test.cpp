// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

// High contrast: how the desktop's request is read, and what the windows then draw.
#include "form_controls.h"
#include "forms/desktop_contrast.h"
#include "forms/forms_theme.h"
#include "grab.h"
#include "windows/program.h"

#include <QApplication>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace quiz;
using namespace quiz::ui;

namespace {

// An _XSETTINGS_SETTINGS property as a settings manager writes it, in either byte order: an
// integer, a colour, then the theme's name.
QByteArray xsettings(const QByteArray &theme, bool bigEndian) {
    QByteArray out;
    auto card16 = [&](quint16 v) {
        uchar b[2];
        bigEndian ? qToBigEndian(v, b) : qToLittleEndian(v, b);
        out.append(reinterpret_cast<const char *>(b), 2);
    };
    auto card32 = [&](quint32 v) {
        uchar b[4];
        bigEndian ? qToBigEndian(v, b) : qToLittleEndian(v, b);
        out.append(reinterpret_cast<const char *>(b), 4);
    };
    auto text = [&](const QByteArray &s) {
        out += s;
        out.append(static_cast<int>((4 - s.size() % 4) % 4), '\0');
    };
    out.append(bigEndian ? '\1' : '\0');
    out.append(3, '\0');
    card32(7);                     // serial
    card32(3);                     // settings
    out.append('\0').append('\0'); // integer
    card16(19);
    text("Net/DoubleClickTime");
    card32(0);
    card32(400);
    out.append('\2').append('\0'); // colour
    card16(14);
    text("Gtk/ColorTheme");
    card32(0);
    for (int i = 0; i < 4; ++i)
        card16(0xffff);
    out.append('\1').append('\0'); // string
    card16(13);
    text("Net/ThemeName");
    card32(0);
    card32(static_cast<quint32>(theme.size()));
    text(theme);
    return out;
}

// Every text a window paints, and what lies behind it: the pixels a label's caption adds,
// grouped by the colour they are drawn over, each group's strongest contrast (a glyph's core;
// its smoothed edges are weaker by nature). Keyed by "label: ground".
std::map<std::string, double> textContrast(Form &window) {
    std::map<std::string, double> out;
    const QImage with = shot(window);
    for (const auto &item : window.items()) {
        auto *label = dynamic_cast<const Label *>(item.get());
        if (!label || !label->isVisible() || label->caption().trimmed().isEmpty())
            continue;
        // The test interface reads; to see what lies behind a text, it is blanked a moment.
        auto &blank = const_cast<Label &>(*label);
        const QString caption = blank.caption();
        blank.setCaption(QString());
        const QImage without = shot(window);
        blank.setCaption(caption);
        std::map<QRgb, std::pair<int, double>> grounds;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y)) {
                    auto &[count, best] = grounds[without.pixel(x, y)];
                    ++count;
                    best = std::max(
                        best, contrastRatio(QColor(with.pixel(x, y)), QColor(without.pixel(x, y))));
                }
        for (const auto &[ground, seen] : grounds)
            if (seen.first >= 12) // a stroke, not a stray smoothed pixel
                out[label->name().toStdString() + ": " + QColor(ground).name().toStdString()] =
                    seen.second;
    }
    return out;
}

void expectAllAtLeast(const std::map<std::string, double> &contrast, double least) {
    EXPECT_FALSE(contrast.empty());
    for (const auto &[where, ratio] : contrast)
        EXPECT_GE(ratio, least) << where;
}

class HighContrast : public testing::Test {
protected:
    void TearDown() override { setHighContrast(false); }
};

} // namespace

TEST(DesktopContrast, ReadsWhatTheDesktopSays) {
    for (const char *theme :
         {"HighContrast", "HighContrast:dark", "HighContrastInverse", "highcontrast"})
        EXPECT_TRUE(highContrastTheme(QString::fromLatin1(theme))) << theme;
    for (const char *theme : {"", "Adwaita", "Adwaita:dark", "Breeze", "ContrastHigh"})
        EXPECT_FALSE(highContrastTheme(QString::fromLatin1(theme))) << theme;

    EXPECT_TRUE(highContrastKdeScheme("[General]\nColorScheme=BreezeHighContrast\n"));
    EXPECT_TRUE(highContrastKdeScheme("[KDE]\nx=1\n[General]\nColorScheme = High Contrast\n"));
    EXPECT_FALSE(highContrastKdeScheme("[General]\nColorScheme=BreezeDark\n"));
    EXPECT_FALSE(highContrastKdeScheme("[Icons]\nColorScheme=BreezeHighContrast\n"));
    EXPECT_FALSE(highContrastKdeScheme(""));

    for (const bool big : {false, true}) {
        SCOPED_TRACE(big);
        EXPECT_EQ(xsettingsThemeName(xsettings("HighContrast", big)),
                  std::optional<QString>(QStringLiteral("HighContrast")));
        EXPECT_EQ(xsettingsThemeName(xsettings("Adwaita", big)),
                  std::optional<QString>(QStringLiteral("Adwaita")));
        QByteArray cut = xsettings("HighContrast", big);
        cut.chop(8);
        EXPECT_EQ(xsettingsThemeName(cut), std::nullopt) << "a property cut short";
    }
    EXPECT_EQ(xsettingsThemeName({}), std::nullopt);
}

// Without high contrast the design's own colours stay (its white title on pale blue is 1.6:1;
// the window pixel tests hold them exactly); with it every text is at least 7:1 against what
// lies behind it, the layout the same, and back again when it is turned off.
TEST_F(HighContrast, EveryTextStandsOutAtSevenToOne) {
    Program p;
    p.start();
    FrmWelcome &w = p.frmWelcome();
    const QImage design = shot(w);
    EXPECT_LT(textContrast(w).at("Label1: #b5cdff"), 7.0) << "the design's title changed";
    setHighContrast(true);
    expectAllAtLeast(textContrast(w), 7.0);
    setHighContrast(false);
    EXPECT_EQ(shot(w), design) << "the design's colours not back";
    setHighContrast(true);

    Controls(w).button(u"Command1").click();
    FrmTest &t = p.frmTest();
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const std::map<std::string, double> contrast = textContrast(t);
        expectAllAtLeast(contrast, 7.0);
        EXPECT_TRUE(contrast.count("Label4: #000000")) << "the heading over the dark panel";
        Controls(t).answer(n % 2).click();
        Controls(t).button(u"Command1").click();
    }
    FrmResults &r = p.frmResults();
    const std::map<std::string, double> contrast = textContrast(r);
    expectAllAtLeast(contrast, 7.0);
    EXPECT_TRUE(contrast.count("Label3(15): #3f3f3f")) << "the score, on the score box";
    Controls(r).button(u"Command2").click();
}

// The focus cue under high contrast: a solid frame at least two pixels wide, 3:1 at least
// against what lies on both sides of it.
TEST_F(HighContrast, TheFocusCueIsTwoPixelsWideAndStandsOut) {
    setHighContrast(true);
    Program p;
    p.start();
    FrmWelcome &w = p.frmWelcome();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Controls(w).button(u"Command1").click();
    FrmTest &t = p.frmTest();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
    QAbstractButton &first = Controls(t).answer(0);
    QAbstractButton &advance = Controls(t).button(u"Command1");
    std::vector<QAbstractButton *> controls{&first, &advance};
    t.showCues(); // as once a key has worked the window
    for (QAbstractButton *control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        control->setFocus(Qt::TabFocusReason);
        const QImage unfocused = [&] {
            control->clearFocus();
            return shot(*control);
        }();
        control->setFocus(Qt::TabFocusReason);
        const QImage focused = shot(*control);
        // Down the middle column: the rows the cue changes, from the top.
        const int x = focused.width() / 2;
        int top = -1;
        int rows = 0;
        for (int y = 0; y < focused.height() / 2; ++y) {
            if (focused.pixel(x, y) != unfocused.pixel(x, y)) {
                if (top < 0)
                    top = y;
                if (y == top + rows)
                    ++rows;
            }
        }
        ASSERT_GE(top, 1) << "no cue across the middle";
        EXPECT_GE(rows, 2) << "the cue is " << rows << " pixel wide";
        const QColor cue(focused.pixel(x, top));
        EXPECT_GE(contrastRatio(cue, QColor(focused.pixel(x, top - 1))), 3.0) << "outside";
        EXPECT_GE(contrastRatio(cue, QColor(focused.pixel(x, top + rows))), 3.0) << "inside";
        // Solid: the whole top edge between the corners, no dots.
        int gaps = 0;
        for (int along = focused.width() / 4; along < focused.width() * 3 / 4; ++along)
            gaps += focused.pixel(along, top) != cue.rgb() ? 1 : 0;
        EXPECT_EQ(gaps, 0);
    }
    t.hideForm();
}
