#!/usr/bin/env bash
# Tests what a Windows user downloads (scripts/windows/package.sh's zip, MSI and SHA256SUMS)
# under Wine, in a fresh Wine prefix of its own, on an invisible X screen:
# - SHA256SUMS holds the sums of the downloads in DIST, as sha256sum -c reads them;
# - the zip unpacks to one folder whose program runs a Loto 6 draw;
# - the MSI says it needs no elevation and leaves ALLUSERS unset, and msiexec /i /qn (what a
#   double-click runs, without an elevation flag) installs it for the current user: the files in
#   %LOCALAPPDATA%\Programs\tamapick, the shortcut ほしだま in the user's Start menu, the product
#   registered for the user (HKCU) with one "Apps & features" entry and its links; the same MSI
#   again, then a newer version, leave one entry; msiexec /x /qn leaves the prefix's files and
#   registry as they were before;
# - with ALLUSERS=1 it installs for all users (Program Files\tamapick, registered under HKLM),
#   upgrades and uninstalls as cleanly;
# - the newer version is packaged here from the same exe and signed with a throw-away
#   certificate that openssl makes for the test: osslsigncode verifies the exe and the MSI
#   (with the throw-away CA as the trusted one), the signed exe keeps its version record
#   (check-exe.sh), the signed MSI installs, and the signed exe runs a draw from its shortcut.
# What Wine cannot show: it runs everything as an administrator would, with no prompt to
# refuse, so the test proves that the package asks for no elevation and lands where a user's
# install lands, not that Windows shows no prompt; it writes the values of every "Apps &
# features" entry under HKLM's Uninstall key, also for a product it registers for one user, so
# the test reads the entry there and tells the scope by the product's registration (HKCU's
# Software\Microsoft\Installer for a user, HKLM's Software\Classes\Installer for all users);
# it puts an all-users shortcut in the user's Start menu (Windows in ProgramData's); and it
# checks no signature when it runs or installs a file, which osslsigncode does instead.
# Time-stamping needs a time-stamp server and is not tested.
#   test-installers.sh [DIST]      DIST defaults to dist/; screenshots go to build-windows/
# Everything it starts (Xvfb, the programs, Wine's server) is stopped when it ends, also on failure.
set -euo pipefail

# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# Absolute, since the zip is unpacked from another folder.
dist=$(cd "${1:-$dist_dir}" && pwd)
zip_file="$dist/tamapick-$version-windows-x64.zip"
msi="$dist/tamapick-$version-x64.msi"
for file in "$zip_file" "$msi" "$dist/SHA256SUMS"; do
  [ -f "$file" ] || { echo "No $file: run scripts/windows/build.sh first." >&2; exit 1; }
done

# shellcheck source=draw-check.sh
source "$root/scripts/windows/draw-check.sh"
require_tools wineboot unzip msiinfo wixl msibuild osslsigncode openssl sha256sum
scratch=$(mktemp -d)
use_own_prefix "$scratch/prefix"
trap 'stop_screen; rm -rf "$scratch"' EXIT
mkdir -p "$build_dir"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The addresses the read-me and the entry carry.
read_project_addresses

# The registry as text: one line per value, prefixed by its key, without the times Wine keeps
# and without the devices Wine enumerates afresh at each start (System\CurrentControlSet).
registry_lines() {
  local file
  for file in system.reg user.reg userdef.reg; do
    awk -v hive="$file" '
      /^\[/ { key = $0; sub(/\] [0-9]+$/, "]", key); skip = index(key, "[System\\\\CurrentControlSet\\\\") == 1
              if (!skip) print hive " " key; next }
      skip || /^#/ || /^$/ || /^WINE REGISTRY/ { next }
      { print hive " " key " " $0 }' "$WINEPREFIX/$file"
  done | LC_ALL=C sort
}
prefix_files() {
  (cd "$WINEPREFIX/drive_c" && find . -mindepth 1 -printf '%y %P\n' | LC_ALL=C sort)
}
msi_property() {
  msiinfo export "$1" Property | sed -n "s/^$2\t\(.*\)\r$/\1/p"
}
# A registry value as Windows shows it: reg_value HIVE_FILE 'Key\Path' Name (a string's text,
# a dword as dword:...), read from system.reg (HKLM) or user.reg (HKCU).
reg_value() {
  KEY="[${2//\\/\\\\}]" NAME="\"$3\"=" awk '
    /^\[/ { inkey = index($0, ENVIRON["KEY"] " ") == 1 || $0 == ENVIRON["KEY"]; next }
    inkey && index($0, ENVIRON["NAME"]) == 1 { print substr($0, length(ENVIRON["NAME"]) + 1) }' \
    "$WINEPREFIX/$1" | sed -e 's/^"\(.*\)"$/\1/' -e 's/\\\\/\\/g'
}
has_key() { grep -q -F "[${2//\\/\\\\}]" "$WINEPREFIX/$1"; }
# Windows Installer's "squished" spelling of a code, which it uses in its own keys.
squished() {
  local hex i out
  hex=$(tr -d '{}-' <<<"$1")
  out="$(rev <<<"${hex:0:8}")$(rev <<<"${hex:8:4}")$(rev <<<"${hex:12:4}")"
  for i in 16 18 20 22 24 26 28 30; do out+="${hex:$((i + 1)):1}${hex:$i:1}"; done
  echo "$out"
}
# How the registry files spell the uninstall keys and the name ほしだま; awk reads them from
# the environment, since its -v would take the backslashes as escapes.
export UNINSTALL_KEY='[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\'
export HOSHIDAMA_REG='\x307b\x3057\x3060\x307e'
# The "Apps & features" entries named ほしだま, as "{product code} version", under HKLM
# (system.reg) or HKCU (user.reg).
entries() {
  local file
  for file in system.reg user.reg; do
    awk '
      BEGIN { prefix = ENVIRON["UNINSTALL_KEY"]; name = "\"DisplayName\"=\"" ENVIRON["HOSHIDAMA_REG"] "\"" }
      /^\[/ { key = ""; if (index($0, prefix) == 1) { key = substr($0, length(prefix) + 1); sub(/\].*/, "", key) }; next }
      key != "" && $0 == name { named[key] = 1 }
      key != "" && /^"DisplayVersion"=/ { v = $0; sub(/^"DisplayVersion"="/, "", v); sub(/"$/, "", v); version[key] = v }
      END { for (k in named) print k " " version[k] }' "$WINEPREFIX/$file"
  done | LC_ALL=C sort
}
entry_hive() {
  local file
  for file in system.reg user.reg; do
    if grep -q -F "$UNINSTALL_KEY$1]" "$WINEPREFIX/$file"; then
      case $file in system.reg) echo HKLM ;; user.reg) echo HKCU ;; esac
    fi
  done
}
# The links of the entry: the project's home and its bug tracker.
check_entry_links() {
  local key="Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1" hive=system.reg name want
  [ "$(entry_hive "$1")" = HKCU ] && hive=user.reg
  for name in URLInfoAbout URLUpdateInfo HelpLink InstallLocation; do
    case $name in
      HelpLink) want=$bugs_url ;;
      InstallLocation) want=$2 ;;
      *) want=$homepage_url ;;
    esac
    [ "$(reg_value "$hive" "$key" "$name")" = "$want" ] ||
      fail "the entry's $name is \"$(reg_value "$hive" "$key" "$name")\", not \"$want\""
  done
}
# Wine writes its registry out when its server ends.
run_msiexec() {
  local rc=0
  wine msiexec "$@" || rc=$?
  wineserver -w
  return "$rc"
}
# The files the zip holds, which an install puts in its folder.
check_installed_files() {
  local folder=$1 label=$2 file missing=()
  while read -r file; do
    [ -f "$folder/$file" ] || missing+=("$file")
  done < <(cd "$scratch/unpacked/tamapick" && find . -type f -printf '%P\n' | LC_ALL=C sort)
  if ((${#missing[@]})); then
    fail "${#missing[@]} files not installed in $label, among them ${missing[0]}"
  fi
  echo "   $label: $(find "$folder" -type f 2>/dev/null | wc -l) files"
}
# After an uninstall: the prefix's files and registry against their state before the install,
# and nothing of ours left, by name or by one of the codes (also squished).
check_clean() {
  local files_diff registry_diff changes left ours code
  files_diff=$(diff <(echo "$files_before") <(prefix_files) | grep '^[<>]' || true)
  registry_diff=$(diff <(echo "$registry_before") <(registry_lines) | grep '^[<>]' || true)
  echo "   files: $(grep -c . <<<"$files_diff" || true) lines differ from before the install"
  echo "   registry: $(grep -c . <<<"$registry_diff" || true) lines differ from before the install"
  changes=$(printf '%s\n%s\n' "$files_diff" "$registry_diff" | grep . || true)
  if [ -n "$changes" ]; then sed 's/^/     /' <<<"$changes"; fi
  ours="tamapick|ほしだま|${HOSHIDAMA_REG//\\/\\\\}"
  for code in "$@"; do ours+="|${code//[\{\}]/}|$(squished "$code")"; done
  left=$(grep -i -E "^> .*($ours)" <<<"$changes" || true)
  if [ -n "$left" ]; then fail "the uninstall left these behind:"$'\n'"$left"; fi
  if [ -n "$(entries)" ]; then fail "an entry is left in Apps & features: $(entries)"; fi
}

step "A fresh Wine prefix and an invisible screen"
start_screen
wineboot --init >/dev/null 2>&1
wineserver -w
# The user Wine runs as, and the places Windows gives a user's and everyone's programs.
profile=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
user_name=$(basename "$profile")
user_folder="$profile/AppData/Local/Programs/tamapick"
user_folder_windows="C:\\users\\$user_name\\AppData\\Local\\Programs\\tamapick\\"
user_menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
machine_folder="$WINEPREFIX/drive_c/Program Files/tamapick"
machine_folder_windows='C:\Program Files\tamapick\'
echo "   user $user_name"
step_done

step "SHA256SUMS against $dist"
(cd "$dist" && sha256sum --strict -c SHA256SUMS) || fail "SHA256SUMS does not match the files in $dist"
for file in "$zip_file" "$msi" "$dist/tamapick-$version-source.tar.gz" "$dist/tamapick.exe"; do
  if [ -f "$file" ] && ! grep -q -F "  $(basename "$file")" "$dist/SHA256SUMS"; then
    fail "SHA256SUMS lacks $(basename "$file")"
  fi
done
step_done

step "The zip, unpacked and run"
mkdir -p "$scratch/unpacked"
(cd "$scratch/unpacked" && unzip -q "$zip_file")
top=$(ls "$scratch/unpacked")
if [ "$top" != tamapick ]; then fail "the zip unpacks to \"$top\", not to one folder tamapick"; fi
for file in tamapick.exe README.txt LICENSE.txt licences/Qt-LGPL-3.0.txt; do
  [ -f "$scratch/unpacked/tamapick/$file" ] || fail "the zip lacks tamapick/$file"
done
readme="$scratch/unpacked/tamapick/README.txt"
if [ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" != efbbbf ] || ! grep -q $'\r$' "$readme"; then
  fail "README.txt is not UTF-8 with a byte-order mark and CRLF line ends"
fi
for text in "$homepage_url" "$bugs_url" "WindowsによってPCが保護されました" "Windows protected your PC" \
  "certutil -hashfile" "Get-FileHash" "ALLUSERS=1"; do
  grep -q -F -- "$text" "$readme" || fail "README.txt does not say \"$text\""
done
check_loto6_draw "$build_dir/screenshot-zip-loto6.png" wine "$scratch/unpacked/tamapick/tamapick.exe" ||
  fail "the zip's program did not run a Loto 6 draw to its end"
wineserver -w
step_done

step "What the MSI asks for"
# Word Count (msiinfo's "Source"): bit 8 says no elevation is needed, so Windows shows no
# administrator's prompt; an unset ALLUSERS is the per-user context.
word_count=$(msiinfo suminfo "$msi" | sed -n 's/^Source: \([0-9]*\).*/\1/p')
echo "   Word Count $word_count, ALLUSERS \"$(msi_property "$msi" ALLUSERS)\""
((word_count & 8)) || fail "the MSI's Word Count $word_count does not say that no elevation is needed"
[ -z "$(msi_property "$msi" ALLUSERS)" ] || fail "the MSI sets ALLUSERS: it would not install per user"
product_code=$(msi_property "$msi" ProductCode)
upgrade_code=$(msi_property "$msi" UpgradeCode)
step_done

step "The newer version, signed with a throw-away certificate"
IFS=. read -r major minor patch tweak <<<"$version"
newer="$major.$minor.$patch.$((tweak + 1))"
certificates="$scratch/certificates"
mkdir -p "$certificates"
(
  cd "$certificates"
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=tamapick throw-away test CA" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign \
    -keyout ca.key -out ca.pem
  openssl req -new -newkey rsa:2048 -nodes -subj "/CN=tamapick throw-away test signer" \
    -keyout signer.key -out signer.csr
  printf '%s\n' basicConstraints=CA:FALSE keyUsage=critical,digitalSignature \
    extendedKeyUsage=codeSigning >signer.ext
  openssl x509 -req -days 2 -in signer.csr -CA ca.pem -CAkey ca.key -set_serial 1 \
    -extfile signer.ext -out signer.pem
  openssl pkcs12 -export -inkey signer.key -in signer.pem -certfile ca.pem \
    -passout pass:throw-away -out signer.p12
) >"$scratch/openssl.log" 2>&1 || { cat "$scratch/openssl.log" >&2; fail "openssl made no certificate"; }
# The same program and icon, packaged as the next version.
(cd "$scratch" && msiinfo extract "$msi" Icon.tamapick.ico >tamapick.ico)
TAMAPICK_SIGN_PKCS12="$certificates/signer.p12" TAMAPICK_SIGN_PASSWORD=throw-away \
  bash "$root/scripts/windows/package.sh" --exe "$scratch/unpacked/tamapick/tamapick.exe" \
  --ico "$scratch/tamapick.ico" --version "$newer" --out "$scratch/newer" >"$scratch/package.log" 2>&1 ||
  { cat "$scratch/package.log" >&2; fail "package.sh could not make a signed $newer"; }
newer_exe="$scratch/newer/tamapick.exe"
newer_msi="$scratch/newer/tamapick-$newer-x64.msi"
for file in "$newer_exe" "$newer_msi"; do
  if osslsigncode verify -CAfile "$certificates/ca.pem" -in "$file" >"$scratch/verify.log" 2>&1; then
    echo "   $(basename "$file"): $(grep -m1 -o 'Subject: .*' "$scratch/verify.log"), verified"
  else
    sed 's/^/     /' "$scratch/verify.log" >&2
    fail "osslsigncode does not verify $(basename "$file")"
  fi
done
# Signing adds a signature and leaves the program as it was: still a GUI program with its icon
# and its version record (that of the exe it was made from).
bash "$root/scripts/windows/check-exe.sh" "$newer_exe" "$version" >"$scratch/check-exe.log" 2>&1 ||
  { cat "$scratch/check-exe.log" >&2; fail "the signed exe is no longer what check-exe.sh expects"; }
# The exe was signed before it went into the zip; the sums were written after signing.
unzip -p "$scratch/newer/tamapick-$newer-windows-x64.zip" tamapick/tamapick.exe | cmp -s - "$newer_exe" ||
  fail "the signed version's zip does not hold its signed exe"
(cd "$scratch/newer" && sha256sum --strict -c --quiet SHA256SUMS) ||
  fail "the signed version's SHA256SUMS does not match its signed files"
newer_code=$(msi_property "$newer_msi" ProductCode)
step_done

step "Installing the MSI for the current user (msiexec /i /qn)"
files_before=$(prefix_files)
registry_before=$(registry_lines)
run_msiexec /i "$msi" /qn || fail "msiexec /i ended with $?"
check_installed_files "$user_folder" '%LOCALAPPDATA%\Programs\tamapick'
[ ! -e "$machine_folder" ] || fail "an install for the user put files in Program Files"
shortcut="$user_menu/ほしだま.lnk"
[ -f "$shortcut" ] || fail "no shortcut ほしだま.lnk in the user's Start menu"
echo "   shortcut: ${shortcut#"$WINEPREFIX/drive_c/"}"
registration="Software\\Microsoft\\Installer\\Products\\$(squished "$product_code")"
if has_key user.reg "$registration"; then echo "   registered for the user: HKCU\\$registration"; else
  fail "the product is not registered for the user (HKCU\\Software\\Microsoft\\Installer\\Products)"
fi
[ "$(reg_value user.reg 'Software\tamapick' InstallDir)" = "$user_folder_windows" ] ||
  fail "HKCU\\Software\\tamapick's InstallDir is \"$(reg_value user.reg 'Software\tamapick' InstallDir)\""
echo "   Apps & features: $(entries | tr '\n' ' ')under $(entry_hive "$product_code")" \
  "(Wine keeps every entry's values there)"
[ "$(entries)" = "$product_code $version" ] ||
  fail "expected one entry ほしだま $version ($product_code), found: $(entries | tr '\n' ' ')"
check_entry_links "$product_code" "$user_folder_windows"
step_done

step "The same MSI again, then the signed newer version"
rc=0
run_msiexec /i "$msi" /qn || rc=$?
echo "   the same MSI again: msiexec ended with $rc"
[ "$(entries)" = "$product_code $version" ] || fail "after the second install: $(entries | tr '\n' ' ')"
run_msiexec /i "$newer_msi" /qn || fail "msiexec /i of $newer ended with $?"
echo "   after $newer: $(entries | tr '\n' ' ')"
[ "$(entries)" = "$newer_code $newer" ] ||
  fail "after the upgrade to $newer, expected one entry $newer_code $newer"
cmp -s "$user_folder/tamapick.exe" "$newer_exe" || fail "the signed MSI did not install the signed exe"
step_done

step "The signed program, started through its shortcut"
if [ -f "$shortcut" ]; then
  check_loto6_draw "$build_dir/screenshot-msi-loto6.png" wine start /wait /unix "$shortcut" ||
    fail "the installed program did not run a Loto 6 draw to its end"
  wineserver -w
fi
step_done

step "Removing it (msiexec /x /qn)"
run_msiexec /x "$newer_msi" /qn || fail "msiexec /x ended with $?"
check_clean "$product_code" "$newer_code" "$upgrade_code"
step_done

step "Installing the MSI for all users (msiexec /i /qn ALLUSERS=1)"
files_before=$(prefix_files)
registry_before=$(registry_lines)
run_msiexec /i "$msi" /qn ALLUSERS=1 || fail "msiexec /i ALLUSERS=1 ended with $?"
check_installed_files "$machine_folder" 'Program Files\tamapick'
[ ! -e "$user_folder" ] || fail "an install for all users put files in the user's programs folder"
registration="Software\\Classes\\Installer\\Products\\$(squished "$product_code")"
if has_key system.reg "$registration"; then echo "   registered for all users: HKLM\\$registration"; else
  fail "the product is not registered for the machine (HKLM\\Software\\Classes\\Installer\\Products)"
fi
[ "$(reg_value system.reg 'Software\tamapick' InstallDir)" = "$machine_folder_windows" ] ||
  fail "HKLM\\Software\\tamapick's InstallDir is \"$(reg_value system.reg 'Software\tamapick' InstallDir)\""
machine_shortcut=$(find "$WINEPREFIX/drive_c/ProgramData" "$WINEPREFIX/drive_c/users" -path '*Start Menu/Programs/ほしだま.lnk' | head -n 1)
[ -n "$machine_shortcut" ] || fail "no Start-menu shortcut ほしだま.lnk"
echo "   shortcut: ${machine_shortcut#"$WINEPREFIX/drive_c/"} (Wine's place for it; Windows uses ProgramData's)"
echo "   Apps & features: $(entries | tr '\n' ' ')under $(entry_hive "$product_code")"
[ "$(entries)" = "$product_code $version" ] ||
  fail "expected one entry ほしだま $version ($product_code), found: $(entries | tr '\n' ' ')"
check_entry_links "$product_code" "$machine_folder_windows"
run_msiexec /i "$newer_msi" /qn ALLUSERS=1 || fail "msiexec /i of $newer ALLUSERS=1 ended with $?"
echo "   after $newer: $(entries | tr '\n' ' ')"
[ "$(entries)" = "$newer_code $newer" ] ||
  fail "after the upgrade to $newer, expected one entry $newer_code $newer"
cmp -s "$machine_folder/tamapick.exe" "$newer_exe" || fail "the upgrade for all users did not install the newer exe"
step_done

step "Removing it as Apps & features does, without ALLUSERS (msiexec /x /qn)"
run_msiexec /x "$newer_msi" /qn || fail "msiexec /x ended with $?"
check_clean "$product_code" "$newer_code" "$upgrade_code"
step_done

if ((failures)); then
  echo "test-installers.sh: $failures check(s) failed" >&2
  exit 1
fi
echo "The zip and the MSI install (for the user and for all users), run, upgrade, uninstall and" \
  "verify signed cleanly under Wine; SHA256SUMS matches."
