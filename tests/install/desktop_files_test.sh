#!/usr/bin/env bash
# The files a desktop reads about the program pass the freedesktop validators, and the manual
# pages render without a warning.
#   desktop_files_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src="$1"
build="$2"
id=org.pellora.Pellora

desktop-file-validate "$src/data/desktop/$id.desktop"
# --no-net: the screenshots' web address is checked where the pictures are published.
appstreamcli validate --no-net --explain "$build/data/desktop/$id.metainfo.xml"

for page in "$src"/data/man/*.1; do
    warnings="$(groff -man -ww -z -K utf8 "$page" 2>&1)"
    if [ -n "$warnings" ]; then
        echo "$page: $warnings" >&2
        exit 1
    fi
done
echo "desktop entry, metainfo and manual pages are valid"
