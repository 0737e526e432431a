#!/bin/sh
# A bank file through LibreOffice Calc, as a user takes it: to-csv, opened
# with the import dialog's defaults (comma, semicolon and tab all split),
# saved again, then from-csv must give back the same bytes. Once saved as
# CSV in UTF-8 with commas, once as Excel on Russian Windows saves it
# (semicolons, Windows-1251). Skipped (77) where LibreOffice is missing.
#   LibreOfficeRoundTrip.sh BANKFILE_TOOL
set -eu
tool=$1
command -v soffice >/dev/null 2>&1 || { echo "soffice not installed"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

# Texts holding every separator, quotes and blanks at either end.
printf '%s\r\n' \
  'Название,Адрес,Статус,Проценты,Капитал' \
  '"вега; плюс","ул.	Садовая",частный,5,100' \
  '" край","центр ","a,b;c	d""e",1,2' \
  '"x;",";y","	z",3,4' \
  '"""кавычки"""," ",апостроф'"'"',-7,-2147483648' \
  'звезда,центр,частный,2147483647,0' \
  ',,,0,0' \
  'банк №1,"пр. Мира, 5",гос.,30,150000' >banks.csv
"$tool" from-csv banks.csv -o Banks.txt
"$tool" to-csv Banks.txt -o in.csv

status=0
# Export filter options: separator, text quote, character set (76 UTF-8,
# 34 Windows-1251), first line.
for export in '44,34,76,1' '59,34,34,1'; do
  rm -rf out && mkdir out
  soffice --headless -env:UserInstallation="file://$dir/profile" --infilter='CSV:44/59/9,34,76,1' \
    --convert-to "csv:Text - txt - csv (StarCalc):$export" --outdir out in.csv >soffice.log 2>&1 || true
  if [ ! -s out/in.csv ]; then
    echo "LibreOffice wrote nothing ($export):"; cat soffice.log; exit 1
  fi
  if "$tool" from-csv out/in.csv -o back.txt && cmp -s back.txt Banks.txt; then
    echo "same bank file after LibreOffice ($export)"
  else
    echo "bank file changed by LibreOffice ($export); its CSV:"; cat out/in.csv; status=1
  fi
done
exit $status
