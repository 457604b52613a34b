#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# What an archive and a software catalogue ask of the source and binary packages: lintian
# --pedantic with no error, warning or pedantic remark and every remark for information mended
# or overridden with its reason, every hardening feature in the program, the documents Debian
# expects (copyright in the machine-readable format, both changelogs, manual pages in English
# and Russian that render), the 64 and 128 px icons found by `appstreamcli compose`, a build with tests
# that ran them, and a nocheck build that looked for no test tool and registered no test.
#   check_release.sh OUT_DIR NOCHECK_OUT_DIR   (the two builds of deb_build.sh)
set -euo pipefail
out=$1 nocheck=$2
deb=$(ls "$out"/hyperbola-quiz_*.deb)
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

root=$out/root
rm -rf "$root"
dpkg-deb -x "$deb" "$root"
doc=$root/usr/share/doc/hyperbola-quiz

# ---- lintian on the .changes: the source package (.dsc), the program and its debug symbols.
# An archive rejects on errors; warnings and the rest are what a reviewer reads first. An
# override that no longer matches is itself reported.
changes=$(ls "$out"/hyperbola-quiz_*.changes)
lintian_out=$(lintian --pedantic --display-info "$changes" 2>&1 | grep -v 'with root privileges' || true)
if grep -E '^[EWIP]: ' <<<"$lintian_out"; then
    fail "lintian --pedantic has remarks on $(basename "$changes")"
fi
grep -q '^E: ' <<<"$(lintian --no-override "$changes" 2>&1 || true)" &&
    fail "lintian reports errors once its overrides are set aside"
grep -q '^hyperbola-quiz_.*\.dsc$' <<<"$(sed -n '/^Files:/,$p' "$changes" | awk '{ print $5 }')" ||
    fail "$(basename "$changes") carries no source package"

# ---- hardening: 'unknown' only where a feature leaves no trace (no frame needs stack probes).
# Control-flow protection is IBT and SHSTK on x86, BTI and PAC on Arm; newer hardening-check
# asks for the Arm one on every architecture.
case $(dpkg --print-architecture) in
arm64) flow='Branch Protection' other_flow='Control flow integrity' ;;
*) flow='Control flow integrity' other_flow='Branch Protection' ;;
esac
hardening=$(hardening-check "$root/usr/bin/hyperbola-quiz" | grep -v "^ $other_flow:" || true)
grep -E ': no' <<<"$hardening" && fail "hardening-check: $hardening"
for feature in 'Position Independent Executable' 'Stack protected' 'Fortify Source functions' \
    'Read-only relocations' 'Immediate binding' "$flow"; do
    grep -q "$feature: yes" <<<"$hardening" || fail "hardening-check lacks '$feature: yes'"
done

# ---- copyright: the machine-readable format, every file's licence named and its text given
copyright=$doc/copyright
head -n1 "$copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright does not start with the Format line"
/usr/bin/python3 - "$copyright" <<'PY' || fail "copyright stanzas"
import sys
paragraphs = [p for p in open(sys.argv[1], encoding="utf-8").read().split("\n\n") if p.strip()]
def fields(p):
    result, key = {}, None
    for line in p.splitlines():
        if line[:1] in " \t" and key:
            result[key] += "\n" + line.strip()
        else:
            key, _, value = line.partition(":")
            result[key] = value.strip()
    return result
stanzas = [fields(p) for p in paragraphs]
files = [s for s in stanzas if "Files" in s]
texts = {s["License"].split("\n")[0] for s in stanzas if "Files" not in s and "License" in s
         and "\n" in s["License"]}
ok = True
def bad(message):
    global ok
    print(message, file=sys.stderr)
    ok = False
if not files or files[0]["Files"] != "*":
    bad("the first Files stanza is not Files: *")
if not stanzas[0].get("Source"):
    bad("the header paragraph does not say where the source comes from (Source:)")
if not any(s["Files"].split() == ["debian/*"] for s in files):
    bad("no Files: debian/* stanza for the packaging")
for s in files:
    for key in ("Copyright", "License"):
        if not s.get(key):
            bad(f"Files: {s['Files']} has no {key}")
    name = s.get("License", "").split("\n")[0]
    if name not in texts:
        bad(f"licence {name!r} of Files: {s['Files']} has no stand-alone License paragraph")
names = {s.get("License", "").split("\n")[0] for s in files}
for expected in ("GPL-3+", "CC0-1.0"):
    if expected not in names:
        bad(f"no files under {expected}")
sys.exit(0 if ok else 1)
PY

# ---- changelogs: upstream's CHANGELOG.md and the Debian one, both compressed
[ -f "$doc/changelog.gz" ] || fail "no upstream changelog.gz"
zcat "$doc/changelog.gz" | grep -q '^## ' || fail "changelog.gz is not CHANGELOG.md"
version=$(dpkg-deb -f "$deb" Version)
zcat "$doc/changelog.Debian.gz" | head -n1 | grep -q "^hyperbola-quiz ($version) " ||
    fail "changelog.Debian.gz does not open with version $version"

# ---- manual pages: each renders without a groff remark and tells what the issue asked for
for page in man/man1 man/ru/man1; do
    file=$root/usr/share/$page/hyperbola-quiz.1.gz
    [ -f "$file" ] || { fail "no $page/hyperbola-quiz.1.gz"; continue; }
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>"$out/man.err") ||
        fail "man -l $page failed"
    [ -s "$out/man.err" ] && fail "$page: $(cat "$out/man.err")"
    for word in hyperbola-quiz DISPLAY QT_SCALE_FACTOR; do
        grep -q "$word" <<<"$text" || fail "$page does not mention $word"
    done
    # The exit status section lists 0 and 1, each as its own item.
    [ "$(grep -cE '^ {7}[01] ' <<<"$text")" -eq 2 ] || fail "$page: exit status 0 and 1 not listed"
done

# ---- a software catalogue built from the installed tree keeps the program and its 64 px icon
catalogue=$out/catalogue
rm -rf "$catalogue"
compose_out=$(appstreamcli compose --no-net --origin hyperbola-quiz --result-root="$catalogue" \
    --hints-dir="$catalogue/hints" "$root" 2>&1) || fail "appstreamcli compose: $compose_out"
grep -qi 'error\|warning' <<<"$compose_out" && fail "appstreamcli compose: $compose_out"
xml=$(zcat "$catalogue"/usr/share/swcatalog/xml/hyperbola-quiz.xml.gz 2>/dev/null || true)
# 128 px is what software centres show on a program's page.
for size in 64 128; do
    grep -q "<icon type=\"cached\" width=\"$size\" height=\"$size\">" <<<"$xml" ||
        fail "the catalogue has no ${size}x$size icon: $xml"
    ls "$catalogue"/usr/share/swcatalog/icons/hyperbola-quiz/${size}x$size/*.png >/dev/null 2>&1 ||
        fail "no ${size}x$size icon file in the catalogue"
done

# ---- the build with tests ran the offscreen ones, all passing
grep -qE '^100% tests passed, 0 tests failed out of [1-9]' "$out/build.log" ||
    fail "the build with tests ran none or failed: $(grep -E 'tests passed|No tests' "$out/build.log")"

# ---- tests off means off
build=$(ls -d "$nocheck"/hyperbola-quiz-*/obj-*)
ctest_n=$(ctest --test-dir "$build" -N 2>&1)
grep -q 'Total Tests: 0' <<<"$ctest_n" || fail "tests registered with BUILD_TESTING=OFF: $ctest_n"
for tool in reuse Xvfb xdotool strace lintian desktop-file-validate dpkg-deb; do
    grep -q "/$tool\$" "$build/CMakeCache.txt" && fail "the tests-off build looked for $tool"
done
grep -qE '^(GTest|GMock|benchmark)_DIR:' "$build/CMakeCache.txt" &&
    fail "the tests-off build looked for a test library"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "$(basename "$deb"): lintian clean, hardened, documented, catalogued"
