#!/usr/bin/env bash
# Prints a report through a real CUPS queue: a private cupsd (its own configuration, spool and
# socket in a temporary folder; the machine's own CUPS is not touched) with the CUPS-PDF printer
# as its default, then the test program clicks "Imprimer" and reads the PDF that arrives.
#
#   cups_print.sh TEST_PROGRAM
#
# Exits 77 (a skip for CTest) with the reason when CUPS cannot run here. Every wait is bounded,
# and the daemon is stopped whatever happens.
set -uo pipefail

test_program=$1
queue=TarvanePDF

skip() {
  echo "SKIP: $*"
  exit 77
}

for tool in cupsd lpadmin lpstat timeout pdftotext; do
  command -v "$tool" >/dev/null 2>&1 || PATH=$PATH:/usr/sbin command -v "$tool" >/dev/null 2>&1 ||
    skip "$tool is not installed (scripts/install-deps.sh installs cups, printer-driver-cups-pdf, poppler-utils)"
done
export PATH=$PATH:/usr/sbin
backend=/usr/lib/cups/backend/cups-pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -e "$backend" ] && [ -r "$ppd" ] ||
  skip "the CUPS-PDF printer is not installed (printer-driver-cups-pdf)"
[ "$(id -u)" -eq 0 ] ||
  skip "the CUPS-PDF backend writes its files only under a cupsd started as root; this test runs as $(id -un)"

# Where CUPS-PDF puts the files of the user who prints: "Out" of its settings, ${HOME}/PDF by
# default, with the home folder of the user's account (as the backend reads it).
user=$(id -un)
home=$(getent passwd "$user" | cut -d: -f6)
out=$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n 1)
out=${out:-'${HOME}/PDF'}
out=${out//'${HOME}'/$home}
out=${out//'${USER}'/$user}
case $out in
  /*) ;;
  *) skip "cannot tell where CUPS-PDF writes its files (Out: $out)" ;;
esac
out_existed=0
[ -d "$out" ] && out_existed=1

# A short path: the socket's name must fit a Unix socket address.
work=$(mktemp -d /tmp/tarvane-cups.XXXXXX) || skip "cannot create a temporary folder"
chmod 755 "$work"
cupsd_pid=
cleanup() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$cupsd_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$cupsd_pid" 2>/dev/null
    wait "$cupsd_pid" 2>/dev/null
  fi
  rm -rf "$work"
  # The output folder goes again when this test made it and left nothing else in it.
  [ $out_existed -eq 1 ] || rmdir "$out" 2>/dev/null
  true
}
trap cleanup EXIT
trap 'exit 1' INT TERM

mkdir -p "$work/etc" "$work/spool/tmp" "$work/cache" "$work/state" "$work/log"
cat >"$work/etc/cupsd.conf" <<EOF
LogLevel warn
Listen $work/cups.sock
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$work/etc/cups-files.conf" <<EOF
ServerRoot $work/etc
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
EOF

# In the foreground of its own process, bounded in time even if this script is killed.
timeout 300 cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" >"$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!
export CUPS_SERVER=$work/cups.sock
started=0
for _ in $(seq 100); do
  if ! kill -0 "$cupsd_pid" 2>/dev/null; then break; fi
  if [ -S "$CUPS_SERVER" ] && timeout 5 lpstat -r >/dev/null 2>&1; then
    started=1
    break
  fi
  sleep 0.1
done
if [ $started -eq 0 ]; then
  reason=$(tail -n 5 "$work/log/cupsd.out" "$work/log/error_log" 2>/dev/null | tr '\n' ' ')
  skip "cupsd could not start here: ${reason:-no answer on its socket within 10 s}"
fi

# The CUPS-PDF printer as the default. Its files go through pdftocairo on their way to
# PostScript, which keeps the texts readable in the PDF that comes out.
timeout 30 lpadmin -p "$queue" -v cups-pdf:/ -P "$ppd" -o pdftops-renderer-default=pdftocairo -E 2>/dev/null ||
  skip "lpadmin could not add the CUPS-PDF printer to the private cupsd"
timeout 30 lpadmin -d "$queue" || skip "lpadmin could not make the CUPS-PDF printer the default"

TARVANE_CUPS_QUEUE=$queue TARVANE_CUPS_OUT=$out QT_QPA_PLATFORM=offscreen \
  timeout 240 "$test_program"
status=$?
if [ $status -ne 0 ]; then
  echo "--- private cupsd log ---"
  tail -n 30 "$work/log/error_log" 2>/dev/null
fi
exit $status
