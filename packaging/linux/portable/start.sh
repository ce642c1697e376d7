#!/bin/sh
# Starts Quorian Downloader from the folder it was unpacked into, wherever that is.
#
#   quorian-downloader                      start it
#   quorian-downloader --add-to-menu        show it in your application menu (for you alone)
#   quorian-downloader --remove-from-menu   take it out of the menu again
set -eu
here=$(dirname "$(readlink -f "$0")")
id=@APP_ID@
data=${XDG_DATA_HOME:-$HOME/.local/share}

# The start command's path as a desktop entry's Exec quotes it: in double quotes, with " ` $ and
# \ escaped, then every \ doubled once more for the entry's string, and % doubled.
exec_line() {
  printf '"%s"' "$(printf '%s' "$1" | sed -e 's/[\\"`$]/\\&/g' -e 's/\\/\\\\/g' -e 's/%/%%/g')"
}

add_to_menu() {
  case "$here" in *'
'*) echo "quorian-downloader: a menu entry cannot start a program from a folder whose name has a line break" >&2; exit 1 ;; esac
  mkdir -p "$data/applications"
  for icon in "$here"/share/icons/hicolor/*/apps/"$id".png; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    mkdir -p "$data/icons/hicolor/$size/apps"
    cp "$icon" "$data/icons/hicolor/$size/apps/$id.png"
  done
  sed -e "s|^Exec=.*|Exec=$(exec_line "$here/quorian-downloader" | sed 's/[&|\\]/\\&/g')|" \
    "$here/share/applications/$id.desktop" >"$data/applications/$id.desktop.new"
  mv "$data/applications/$id.desktop.new" "$data/applications/$id.desktop"
  echo "quorian-downloader: added to your application menu ($data/applications/$id.desktop)"
}

remove_from_menu() {
  rm -f "$data/applications/$id.desktop" "$data"/icons/hicolor/*/apps/"$id".png
  echo "quorian-downloader: removed from your application menu"
}

case "${1:-}" in
  '') [ $# -eq 0 ] && exec "$here/bin/quorian-downloader" ;;
  --add-to-menu) [ $# -eq 1 ] && add_to_menu && exit 0 ;;
  --remove-from-menu) [ $# -eq 1 ] && remove_from_menu && exit 0 ;;
esac
echo "usage: quorian-downloader [--add-to-menu | --remove-from-menu]" >&2
exit 2
