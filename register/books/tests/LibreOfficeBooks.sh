#!/bin/sh
# LibreOffice's own .xlsx and .ods of our CSV files load into the same banks
# as the CSV does. The CSV is opened as a user opens it (the import
# dialog's defaults), so percent and capital become numeric cells and the
# texts keep their blanks; and its cells of other types are refused by
# sheet and cell. Skipped (77) where LibreOffice is missing.
#   LibreOfficeBooks.sh BOOK_ROWS
set -eu
rows=$1
command -v soffice >/dev/null 2>&1 || { echo "soffice not installed"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

# Blanks at either end and in runs, separators and quotes in texts, a
# heading row above the titles, numbers at the ends of the range.
printf '%s\r\n' \
  'Название,Адрес,Статус,Проценты,Капитал' \
  '"вега; плюс","ул.  Садовая,   5",частный,5,100' \
  '" край","центр ","  a,b;c ""e""",1,2' \
  'апостроф'"'"',-,x,-7,-2147483648' \
  'звезда,центр,частный,2147483647,0' \
  ',,,0,0' \
  'банк №1,"пр. Мира, 5",гос.,30,150000' >banks.csv
printf '%s\r\n' 'Реестр банков на 1 января' '' \
  'Статус,Название,Адрес,Капитал,Проценты' \
  'частный,вега,центр,100,5' \
  'гос.,звезда,"ул. Мира,  1",150000,7' >heading.csv
"$rows" banks.csv >banks.rows
# The heading file as CSV is refused for its first line; a book passes over it.
printf '%s\n' 'Вега|Центр|Частный|5|100' 'Звезда|Ул. Мира,  1|Гос.|7|150000' >heading.rows

status=0
for book in xlsx ods; do
  rm -rf out && mkdir out
  soffice --headless -env:UserInstallation="file://$dir/profile" --infilter='CSV:44,34,76,1' \
    --convert-to "$book" --outdir out banks.csv heading.csv >soffice.log 2>&1 || true
  for name in banks heading; do
    if [ ! -s "out/$name.$book" ]; then
      echo "LibreOffice wrote no $name.$book:"; cat soffice.log; exit 1
    fi
    if ! "$rows" "out/$name.$book" >"$name.$book.rows"; then
      echo "$name.$book refused"; status=1
    elif ! cmp -s "$name.rows" "$name.$book.rows"; then
      echo "$name.$book gives other banks than the CSV:"; diff "$name.rows" "$name.$book.rows" || true
      status=1
    else
      echo "$name.$book: same banks"
    fi
  done
done

# Cells that are no whole number, as LibreOffice types them from CSV: an
# error of a formula, a fraction of a percent, a date, a boolean; each
# refused with its sheet and cell.
printf '%s\r\n' 'Название,Адрес,Статус,Проценты,Капитал' 'a,b,c,7%,=1/0' 'd,e,f,7.5%,2024-01-05' \
  'g,h,i,TRUE,=2+3' >types.csv
for book in xlsx ods; do
  rm -rf out && mkdir out
  soffice --headless -env:UserInstallation="file://$dir/profile" --infilter='CSV:44,34,76,1' \
    --convert-to "$book" --outdir out types.csv >soffice.log 2>&1 || true
  if "$rows" "out/types.$book" >/dev/null 2>types.err; then
    echo "types.$book loaded"; status=1
  fi
  for want in 'ячейка E2: «#DIV/0!» — ошибка в ячейке' 'ячейка D3: «7.5%» — нужно целое число' \
    'ячейка E3: «2024-01-05» — дата или время' 'ячейка D4: «' ': 4 ошибки'; do
    grep -qF "$want" types.err || { echo "types.$book: no «$want» in:"; cat types.err; status=1; }
  done
done
exit $status
