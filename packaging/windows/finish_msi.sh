#!/bin/sh
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later

# finish_msi.sh MSI NAME COMMENT: what wixl cannot write itself. The database's strings go in
# UTF-8 (wixl leaves the code page neutral and empties every non-ASCII string), the product and
# the Start-menu entry get their Russian names, and the entry starts the installed program
# rather than being an advertised shortcut. A file name cannot hold "/", so the entry's name
# has the division slash (U+2215) in its place, which reads the same.
set -eu
msi=$1 name=$2 comment=$3
link_name=$(printf '%s' "$name" | sed 's|/|∕|g')
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '\r\n\r\n65001\t_ForceCodepage\r\n' >"$dir/_ForceCodepage.idt"
msibuild "$msi" -i "$dir/_ForceCodepage.idt"
msibuild "$msi" \
    -q "UPDATE Property SET Value='$name' WHERE Property='ProductName'" \
    -q "UPDATE Shortcut SET Name='$link_name', Description='$comment', Target='[#ProgramExe]' WHERE Shortcut='StartMenuEntry'"
