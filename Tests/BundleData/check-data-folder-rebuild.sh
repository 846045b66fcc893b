#!/bin/sh
# A rebuild after a change in Resources/ remakes the whole data folder: a stray file goes, and the
# files made at build time are made again.
#   check-data-folder-rebuild.sh CMAKE BUILD-DIR SOURCE-DIR DATA-DIR
set -eu
cmake=$1 build=$2 source=$3 data=$4

stray="$data/stray-file"
echo stray > "$stray"
old_manual=$(stat -c %Y.%y "$data/manual.pdf")
# Changes no content: the notice's time is enough to make the folder out of date.
touch "$source/Resources/Legal/notice.txt"
"$cmake" --build "$build" --target orvak_bundle_data >/dev/null

fail=0
if [ -e "$stray" ]; then echo "FAIL: the rebuild left a file that Resources/ does not hold"; fail=1; fi
for file in manual.pdf Legal/notice.txt Model/model.model Presets/factory.presets; do
  if [ ! -s "$data/$file" ]; then echo "FAIL: $file missing after the rebuild"; fail=1; fi
done
if [ "$(stat -c %Y.%y "$data/manual.pdf")" = "$old_manual" ]; then echo "FAIL: the manual was not made again"; fail=1; fi
if ! ls "$data/Legal" | grep -qv '^notice.txt$'; then echo "FAIL: the licence texts were not copied again"; fail=1; fi
[ $fail -eq 0 ] && echo "the data folder was remade"
exit $fail
