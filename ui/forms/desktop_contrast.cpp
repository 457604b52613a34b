// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/desktop_contrast.h"

#include "forms/desktop_contrast_platform.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QtEndian>

namespace quiz::ui {

namespace {
// Turns several desktop hints into one yes or no about high contrast. desktopAsksForHighContrast
// tries the sources in turn and stops at the first yes. Fetching is kept apart from parsing:
// kdeglobals and readXSettings supply raw bytes, and the parsers work only on what they are given.
// A source that is missing counts as no, and nothing is kept between calls.
bool namesHighContrast(QString name) {
    name.remove(QLatin1Char(' '));
    return name.startsWith(QLatin1String("HighContrast"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String("HighContrast"), Qt::CaseInsensitive);
}

// kdeglobals as KDE reads it: the user's file first, then the system's.
QByteArray kdeglobals() {
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.config");
    QStringList folders{home};
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    folders += dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &folder : folders) {
        QFile f(folder + QStringLiteral("/kdeglobals"));
        if (f.open(QIODevice::ReadOnly))
            return f.readAll();
    }
    return {};
}
} // namespace

bool highContrastTheme(QStringView gtkTheme) {
    return gtkTheme.startsWith(u"HighContrast", Qt::CaseInsensitive);
}

// Walks the lines while remembering whether the current section is [General], since a ColorScheme
// key in another section doesn't count. The first match decides, so
// "ColorScheme=BreezeHighContrast" gives true through the suffix test.
bool highContrastKdeScheme(const QByteArray &kdeglobals) {
    bool general = false;
    const QList<QByteArray> lines = kdeglobals.split('\n');
    for (const QByteArray &raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            general = line == "[General]";
            continue;
        }
        if (!general)
            continue;
        const qsizetype eq = line.indexOf('=');
        // Above 0 rather than -1, so a line with no "=" or with nothing before it is passed over.
        if (eq > 0 && line.left(eq).trimmed() == "ColorScheme")
            return namesHighContrast(QString::fromUtf8(line.mid(eq + 1).trimmed()));
    }
    return false;
}

// Walks the settings one by one, as each has a variable length and the next can be found only by
// stepping over the one before. Running past the end gives nullopt.
std::optional<QString> xsettingsThemeName(const QByteArray &settings) {
    const auto *data = reinterpret_cast<const uchar *>(settings.constData());
    const auto size = static_cast<std::size_t>(settings.size());
    if (size < 12)
        return std::nullopt;
    const bool big = data[0] != 0;
    std::size_t at = 0;
    // Reads a 2 or 4 byte number in the sender's byte order and moves `at` past it; if too few
    // bytes are left, `at` stays put.
    const auto card = [&](std::size_t bytes) -> std::optional<quint32> {
        if (at + bytes > size)
            return std::nullopt;
        const uchar *p = data + at;
        at += bytes;
        if (bytes == 2)
            return big ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
        return big ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    };
    // Names and strings are filled up to a multiple of 4: the 13 bytes of "Net/ThemeName" take up
    // 16.
    const auto padded = [](std::size_t n) { return (n + 3) & ~std::size_t{3}; };
    at = 8;
    const auto count = card(4);
    for (quint32 i = 0; count && i < *count; ++i) {
        // Four bytes cover the type, one unused byte and the name length read next.
        if (at + 4 > size)
            return std::nullopt;
        const uchar type = data[at];
        at += 2;
        const auto nameLength = card(2);
        if (!nameLength || at + padded(*nameLength) > size)
            return std::nullopt;
        const QByteArray name(reinterpret_cast<const char *>(data + at),
                              static_cast<qsizetype>(*nameLength));
        at += padded(*nameLength);
        if (!card(4)) // last-change serial
            return std::nullopt;
        switch (type) {
        case 0: // integer
            if (!card(4))
                return std::nullopt;
            break;
        case 1: { // string
            const auto length = card(4);
            if (!length || at + padded(*length) > size)
                return std::nullopt;
            if (name == "Net/ThemeName")
                return QString::fromUtf8(reinterpret_cast<const char *>(data + at),
                                         static_cast<qsizetype>(*length));
            at += padded(*length);
            break;
        }
        case 2: // colour: four 16-bit channels
            if (at + 8 > size)
                return std::nullopt;
            at += 8;
            break;
        default:
            // The length of an unknown type's value is unknown too, so the next setting can't be
            // found.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool desktopAsksForHighContrast() {
    if (systemAsksForHighContrast())
        return true;
    if (highContrastTheme(qEnvironmentVariable("GTK_THEME")))
        return true;
    if (qEnvironmentVariable("XDG_CURRENT_DESKTOP")
            .contains(QLatin1String("KDE"), Qt::CaseInsensitive) &&
        highContrastKdeScheme(kdeglobals()))
        return true;
    // An empty property is shorter than the 12-byte header, so it yields no theme and the answer
    // is false.
    if (const std::optional<QString> theme = xsettingsThemeName(readXSettings()))
        return highContrastTheme(*theme);
    return false;
}

} // namespace quiz::ui
