// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/forms_theme.h"

#include "forms/desktop_contrast.h"

#include "forms/font_faces.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace quiz::ui {

QColor roleColor(ColorRole role) {
    switch (role) {
    case ColorRole::WindowBackground:
        return {255, 255, 255};
    case ColorRole::WindowText:
    case ColorRole::ButtonText:
        return {0, 0, 0};
    case ColorRole::ActiveBorder:
        return {212, 208, 200};
    case ColorRole::InactiveBorder:
        return {226, 224, 236};
    case ColorRole::ScrollBar:
        return {200, 200, 200};
    }
    return {0, 0, 0};
}

int pointsToPixels(double points) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

QString qs(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString mappedFamily(std::string_view family) {
    static std::map<std::string, QString, std::less<>> cache;
    if (auto it = cache.find(family); it != cache.end())
        return it->second;

    const QStringList faces = facesFor(family);
    QString chosen = faces.front(); // nothing better installed: the system picks
    for (const QString &face : faces) {
        if (QFontDatabase::writingSystems(face).contains(QFontDatabase::Cyrillic)) {
            chosen = face;
            break;
        }
    }
    cache.emplace(std::string(family), chosen);
    return chosen;
}

QFont designFont(std::string_view family, double points, bool bold) {
    QFont font(mappedFamily(family));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pointsToPixels(points));
    font.setBold(bold);
    return font;
}

QFont dialogFont() {
    return designFont("MS Sans Serif", 8.25);
}

QFont buttonFont() {
    return designFont("MS Sans Serif", 9.75);
}

void declineDesktopSettings() {
    // Without this Qt loads the desktop's platform theme (GTK 3 and some 35 libraries on a
    // GNOME or Xfce session), whose palette follows a dark theme, and the start takes twice as
    // long. An empty or "generic" QT_QPA_PLATFORMTHEME does not stop it.
    QGuiApplication::setDesktopSettingsAware(false);
    qputenv("QT_IM_MODULE", "none");
}

QPalette programPalette() {
    struct Entry {
        QPalette::ColorRole role;
        QColor normal;   // active and inactive
        QColor disabled; // not used by the windows, kept consistent
    };
    // A light grey button face on white, black text.
    static const Entry kEntries[] = {
        {QPalette::WindowText, {0, 0, 0}, {190, 190, 190}},
        {QPalette::Button, {239, 239, 239}, {239, 239, 239}},
        {QPalette::Light, {255, 255, 255}, {255, 255, 255}},
        {QPalette::Midlight, {202, 202, 202}, {202, 202, 202}},
        {QPalette::Dark, {159, 159, 159}, {190, 190, 190}},
        {QPalette::Mid, {184, 184, 184}, {184, 184, 184}},
        {QPalette::Text, {0, 0, 0}, {190, 190, 190}},
        {QPalette::BrightText, {255, 255, 255}, {255, 255, 255}},
        {QPalette::ButtonText, {0, 0, 0}, {190, 190, 190}},
        {QPalette::Base, {255, 255, 255}, {239, 239, 239}},
        {QPalette::Window, {239, 239, 239}, {239, 239, 239}},
        {QPalette::Shadow, {118, 118, 118}, {177, 177, 177}},
        {QPalette::Highlight, {48, 140, 198}, {145, 145, 145}},
        {QPalette::HighlightedText, {255, 255, 255}, {255, 255, 255}},
        {QPalette::Link, {0, 0, 255}, {0, 0, 255}},
        {QPalette::LinkVisited, {255, 0, 255}, {255, 0, 255}},
        {QPalette::AlternateBase, {247, 247, 247}, {247, 247, 247}},
        {QPalette::ToolTipBase, {255, 255, 220}, {255, 255, 220}},
        {QPalette::ToolTipText, {0, 0, 0}, {0, 0, 0}},
        {QPalette::PlaceholderText, {0, 0, 0, 128}, {0, 0, 0, 128}},
    };
    QPalette palette;
    for (const Entry &e : kEntries) {
        palette.setColor(QPalette::Active, e.role, e.normal);
        palette.setColor(QPalette::Inactive, e.role, e.normal);
        palette.setColor(QPalette::Disabled, e.role, e.disabled);
    }
    palette.setColor(QPalette::ButtonText, roleColor(ColorRole::ButtonText));
    palette.setColor(QPalette::WindowText, roleColor(ColorRole::WindowText));
    return palette;
}

QColor controlBorder() {
    // 8.1:1 on white, 4.4:1 on the results window's grey, 5.0:1 on the welcome window's blue.
    return {80, 80, 80};
}

namespace {
bool g_highContrast = false;

double luminance(QColor c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
} // namespace

bool highContrast() {
    return g_highContrast;
}

void setHighContrast(bool on) {
    if (g_highContrast == on)
        return;
    g_highContrast = on;
    const auto widgets = QApplication::allWidgets();
    for (QWidget *w : widgets)
        w->update();
}

double contrastRatio(QColor a, QColor b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor textOn(QColor ground) {
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    return contrastRatio(black, ground) >= contrastRatio(white, ground) ? black : white;
}

void initPlatform(QApplication &app) {
    // One look on every desktop: the layout is drawn for a light theme.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    QApplication::setPalette(programPalette());
    QApplication::setFont(dialogFont());
    // Closing and ending are the forms' business, not "last window closed".
    app.setQuitOnLastWindowClosed(false);
    const bool asked = desktopAsksForHighContrast();
    setHighContrast(asked);
    // The portal's word, at start and on every change, on top of what the desktop asked.
    askPortalForContrast([asked](bool portal) { setHighContrast(asked || portal); });
}
} // namespace quiz::ui
