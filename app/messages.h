// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program's own messages in the user's language. On Linux through gettext: its catalogue
// (domain "hyperbola-quiz") is looked up beside the program, in ../share/locale from its
// folder, so an installed program and one in a build folder both find theirs; gettext picks
// the language from LANGUAGE, LC_ALL, LC_MESSAGES and LANG as everywhere on the system. On
// Windows the same catalogues are built into the program, and the language is the user's
// Windows display language. English, the messages as written, where no catalogue has the
// language.

#include <initializer_list>
#include <string>

// Marks an English message for the catalogue without translating it here, for values that
// are translated where they are said.
#define QUIZ_MESSAGE(english) english

namespace quiz::app {

// The message in the user's language. The first call reads the locale from the environment
// and binds the catalogue; nothing is read before a message is needed.
const char *tr(const char *english);

// `pattern` with each "%s" replaced by the next of `values`, in order; a translation cannot
// ask for more values than there are or for anything but text.
std::string fill(const char *pattern, std::initializer_list<std::string> values);

} // namespace quiz::app
