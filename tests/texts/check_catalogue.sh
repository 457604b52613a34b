#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Every message the program can print exists in each language it has a catalogue for: the
# messages gettext's xgettext finds marked in the program's sources are all translated, none
# fuzzy, none left over from a message that is gone, each with the same format directives.
#   check_catalogue.sh SOURCE_DIR OUT_DIR
set -euo pipefail
source_dir=$1 out=$2
mkdir -p "$out"
cd "$source_dir"
pot=$out/hyperbola-quiz.pot
mapfile -t sources < <(ls app/*.cpp)
xgettext --language=C++ --from-code=UTF-8 --keyword=tr --keyword=QUIZ_MESSAGE \
    --package-name=hyperbola-quiz --omit-header -o "$pot" "${sources[@]}"
count=0
[ ! -f "$pot" ] || count=$(grep -c '^msgid ' "$pot" || true)
[ "$count" -ge 5 ] || { echo "FAIL: only $count messages marked in ${sources[*]}" >&2; exit 1; }
failures=0
for po in app/po/*.po; do
    # Missing: in the sources, not in the catalogue.
    msgcmp "$po" "$pot" 2>"$out/msgcmp.err" || { cat "$out/msgcmp.err" >&2; failures=$((failures + 1)); }
    for kind in untranslated only-fuzzy; do
        left=$(msgattrib --$kind --no-obsolete "$po")
        [ -z "$left" ] || { echo "FAIL: $po has $kind messages:" >&2; echo "$left" >&2; failures=$((failures + 1)); }
    done
    # Left over: in the catalogue, no longer in the sources.
    stale=$(msgmerge --quiet --no-fuzzy-matching "$po" "$pot" | msgattrib --only-obsolete)
    [ -z "$stale" ] || { echo "FAIL: $po keeps messages the program no longer has:" >&2; echo "$stale" >&2; failures=$((failures + 1)); }
    msgfmt --check -o /dev/null "$po" || failures=$((failures + 1))
done
[ "$failures" -eq 0 ] || exit 1
echo "$count messages, each in English and in $(ls app/po/*.po | xargs -n1 basename | sed 's/\.po$//' | tr '\n' ' ')"
