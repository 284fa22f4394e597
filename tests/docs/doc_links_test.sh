#!/usr/bin/env bash
# Every relative link and picture named in README.md and docs/*.md exists, and a link's
# #anchor names a heading of the page it points to.
#   doc_links_test.sh SOURCE_DIR
set -uo pipefail
cd "${1:?usage: doc_links_test.sh SOURCE_DIR}" || exit 2

# The anchor a heading gets: lower case, punctuation dropped, spaces as dashes.
anchors() {
    grep -E '^#{1,6} ' "$1" | sed -E 's/^#+ +//' | tr '[:upper:]' '[:lower:]' |
        sed -E 's/[^a-z0-9 _-]//g; s/ /-/g'
}

problems=0
for page in README.md docs/*.md; do
    dir=$(dirname "$page")
    # Links outside code: fenced blocks and inline code are left out.
    targets=$(awk '/^ *```/ { fence = !fence; next } !fence' "$page" | sed -E 's/`[^`]*`//g' |
        grep -oE '\]\([^)[:space:]]+\)' | sed -E 's/^\]\(//; s/\)$//')
    for target in $targets; do
        case $target in http://* | https://* | mailto:*) continue ;; esac
        file=${target%%#*}
        anchor=
        [[ $target == *#* ]] && anchor=${target#*#}
        if [[ -z $file ]]; then
            resolved=$page
        else
            resolved=$dir/$file
            if [[ ! -e $resolved ]]; then
                echo "$page: links to $target, but $resolved does not exist"
                problems=$((problems + 1))
                continue
            fi
        fi
        if [[ -n $anchor && $resolved == *.md ]] && ! anchors "$resolved" | grep -qxF "$anchor"; then
            echo "$page: links to $target, but $resolved has no heading #$anchor"
            problems=$((problems + 1))
        fi
    done
done
if ((problems)); then
    echo "doc links: $problems broken"
    exit 1
fi
echo "doc links: all resolve"
