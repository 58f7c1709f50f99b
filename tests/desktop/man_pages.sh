#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages read as German text at every terminal width: groff has nothing to
# warn about, words are broken where a German reader breaks them ("Memo-Verzeich-nis",
# never "Memo-Verze-ichnis"), and names, commands, options, placeholders and literal
# examples are never broken at all.
# Usage: man_pages.sh PAGE...
set -u
command -v man > /dev/null || { echo "man is not installed"; exit 77; }

# Words that must stay whole: the program's names, the tool's commands, the import
# formats and the placeholders of the synopsis.
whole='Quillora quillora export info import overdue salvage tellico calibre goodreads
librarything tabelle DATEI NEUEDATEI TABELLE BEFEHL OPTION OPTIONEN VERZ NAME
ZUORDNUNG KODIERUNG ZEICHEN'
# Breaks by English rules inside German words, as groff makes them without German patterns.
english='Verze‐ichnis Kat‐alog Dat‐ensatz'

status=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for page in "$@"; do
    for width in 40 45 50 55 60 65 70 75 80 85 90 95 100 110 120 140; do
        # In UTF-8, groff marks a hyphenation with U+2010; the hyphens of the text stay '-'.
        LC_ALL=C.UTF-8 MANWIDTH=$width man -E UTF-8 -l "$page" > "$tmp/out" 2> /dev/null
        # Each word broken at a line's end, joined with the first word of the next line,
        # the break shown as ‐.
        awk '{ if (held != "") { split($0, w, " "); print held w[1]; held = "" }
               if (match($0, /[^ ]*‐$/)) held = substr($0, RSTART, RLENGTH) }' \
            "$tmp/out" > "$tmp/broken"
        while read -r broken; do
            word=$(printf '%s' "$broken" | sed 's/[]).,:;|]*$//; s/^[[(„]*//')
            # The part of a compound (Quillora-Katalog) in which the break falls.
            part=$(printf '%s' "$word" | tr '-' '\n' | grep '‐' | tr -d '‐')
            bad=
            case $word in
                [[-]*|*=*|*,*|*\;*|*_*) bad=literal ;;
            esac
            for w in $whole; do
                [ "$part" = "$w" ] && bad=name
            done
            for e in $english; do
                case $broken in *"$e"*) bad="word by English rules" ;; esac
            done
            if [ -n "$bad" ]; then
                echo "$page at $width columns breaks a $bad: $broken"; status=1
            fi
        done < "$tmp/broken"
    done
    # At the width a package check reads them, in UTF-8 and in plain ASCII, groff has
    # nothing to say (a missing pattern file, an unknown request).
    for locale in C.UTF-8 C; do
        LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" > /dev/null 2> "$tmp/err"
        if [ -s "$tmp/err" ]; then
            echo "$page in the $locale locale: groff says:"; cat "$tmp/err"; status=1
        fi
    done
done
exit $status
