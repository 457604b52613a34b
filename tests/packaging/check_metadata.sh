#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed menu entry and AppStream metadata: both validators without a single remark, and
# every name they use leads to a file that was installed, and an address only where one was
# configured.
#   check_metadata.sh STAGE_DIR APP_ID DOCS_DIR HOMEPAGE   (HOMEPAGE empty: none configured)
set -euo pipefail
stage=$1 id=$2 docs=$3 homepage=$4
usr=$stage/usr
desktop=$usr/share/applications/$id.desktop
metainfo=$usr/share/metainfo/$id.metainfo.xml
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

[ -f "$desktop" ] || { echo "FAIL: no $desktop" >&2; exit 1; }
[ -f "$metainfo" ] || { echo "FAIL: no $metainfo" >&2; exit 1; }

# desktop-file-validate exits 0 on mere warnings, so any output counts as a failure.
if ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then
    fail "desktop-file-validate: $out"
fi
# AppStream 1.0 (Debian 13) warns of a missing homepage; a build that was given none can only
# have that remark, and no other.
validate() { # appstreamcli ARGS...
    local report
    report=$(appstreamcli "$@" 2>&1) && return 0
    echo "$report"
    [ -z "$homepage" ] || return 1
    ! grep -E '^[EWI]: ' <<<"$report" | grep -qv ': url-homepage-missing$'
}
validate validate --no-net --strict --explain "$metainfo" || fail "appstreamcli validate"
# The tree check also looks for the desktop entry the metainfo launches.
validate validate-tree --no-net --strict --explain "$stage" || fail "appstreamcli validate-tree"

# ---- the desktop entry's keys
key() { sed -n "s/^$1=//p" "$desktop"; }
expect_key() { # key value
    local got
    got=$(key "$1")
    [ "$got" = "$2" ] || fail "$desktop: $1 is '$got', expected '$2'"
}
# A menu of school programs shows that this one is a test, in either language.
title='Тест «График функции y=k/x»' # x, y and k are Latin letters
english_title='Test “Graph of the function y=k/x”'
summary='Тест по алгебре на тему «Обратная пропорциональность»'
english_summary='Algebra test on inverse proportionality'
expect_key Type Application
expect_key Name "$english_title"
expect_key 'Name\[ru\]' "$title"
expect_key GenericName 'Algebra test'
expect_key 'GenericName\[ru\]' 'Тест по алгебре'
expect_key Comment "$english_summary"
expect_key 'Comment\[ru\]' "$summary"
expect_key Terminal false
expect_key Categories 'Education;Math;'
expect_key Icon "$id"
exec_program=$(key Exec | cut -d' ' -f1)
[ -x "$usr/bin/$exec_program" ] || fail "Exec=$exec_program is not an installed program"
for size in 16 32 48 64 128; do
    icon=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$icon" ] || fail "Icon=$id has no ${size}x${size} file"
done
[ -f "$usr/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "Icon=$id has no scalable file"

# ---- the metainfo's references
values() { grep -o "<$1[^>]*>[^<]*</$1>" "$metainfo" | sed -e 's/<[^>]*>//g'; }
[ "$(values id)" = "$id" ] || fail "metainfo id is '$(values id)'"
[ "$(values launchable)" = "$id.desktop" ] || fail "launchable is '$(values launchable)'"
for binary in $(values binary); do
    [ -x "$usr/bin/$binary" ] || fail "provides binary $binary, not installed"
done
[ -n "$(values binary)" ] || fail "no provides/binary"
grep -q '<name xml:lang="ru">'"$title"'</name>' "$metainfo" || fail "no Russian name"
grep -q "<name>$english_title</name>" "$metainfo" || fail "the default name is not the menu's"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "no project_license"
grep -q '<lang[^>]*>ru</lang>' "$metainfo" || fail "no ru in <languages>"
# A menu search in either language finds the program by the words a teacher would type.
for word in математика алгебра функция гипербола тест math algebra function quiz; do
    for keys in "$(key Keywords)" "$(key 'Keywords\[ru\]')"; do
        [[ ";$keys" == *";$word;"* ]] || fail "desktop Keywords lack $word: $keys"
    done
    grep -q "<keyword>$word</keyword>" "$metainfo" || fail "metainfo keywords lack $word"
    grep -q "<keyword xml:lang=\"ru\">$word</keyword>" "$metainfo" ||
        fail "Russian metainfo keywords lack $word"
done
# No made-up address: the homepage and the screenshots only when a homepage was configured.
grep -q 'example\.\(org\|com\|net\)' "$metainfo" "$desktop" && fail "an example address ships"
# The software centre's line under the name says what the menu's comment says.
grep -q "<summary>$english_summary</summary>" "$metainfo" || fail "the summary is not the Comment"
grep -q "<summary xml:lang=\"ru\">$summary</summary>" "$metainfo" ||
    fail "the Russian summary is not Comment[ru]"
# The developer is named in the form this release's AppStream reads (the validator above
# reports the other form): <developer_name> before AppStream 1.0, <developer><name> since.
developer=$(tr -d '\n' <"$metainfo" |
    sed -n -e 's|.*<developer_name>\([^<]*\)</developer_name>.*|\1|p' \
        -e 's|.*<developer[ >].*<name>\([^<]*\)</name>.*</developer>.*|\1|p')
[ -n "$developer" ] || fail "the metainfo names no developer"
shots=$(values image || true)
if [ -z "$homepage" ]; then
    grep -q '<url' "$metainfo" && fail "a homepage without one configured"
    [ -z "$shots" ] || fail "screenshots without a homepage: $shots"
else
    [ "$(values url)" = "$homepage" ] || fail "homepage is '$(values url)', not '$homepage'"
    # The screenshots are those the real-X tour saves into docs/, published under the same names.
    names=$(for url in $shots; do echo "${url##*/}"; done | tr '\n' ' ')
    [ "$names" = "welcome.png question1.png question4.png results.png " ] ||
        fail "screenshots are: $names"
    for url in $shots; do
        [ "$url" = "${homepage}docs/${url##*/}" ] || fail "screenshot $url is not under ${homepage}docs/"
        [ -f "$docs/${url##*/}" ] || fail "screenshot $url: no docs/${url##*/}"
    done
fi
release=$(grep -o '<release version="[^"]*" date="[^"]*"' "$metainfo" || true)
[ -n "$release" ] || fail "no release entry"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "desktop entry and metainfo: valid, every reference installed"
