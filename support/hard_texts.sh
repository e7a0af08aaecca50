# shellcheck shell=bash
# Reads support/hard_texts.txt, the one list of the hard texts the checks run
# the demo with, for the shell scripts that source this file.
hard_texts_file="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/hard_texts.txt"

# Prints the text named $1 in the list, each \xHH made the byte HH and each
# \\ a backslash; fails when no text has that name. Read it with
# text=$(hard_text NAME): no text in the list ends in a newline.
hard_text() {
    local line
    line=$(LC_ALL=C grep -m 1 -e "^$1 " "$hard_texts_file") || {
        echo "no hard text named $1 in $hard_texts_file" >&2
        return 1
    }
    printf '%b' "${line#"$1" }"
}
