#!/bin/sh
# The Debian package as a user gets it: built by cpack from the build folder,
# its files and dependencies checked, its desktop entry, AppStream data and
# manual page validated, the unpacked program run from /usr/lib/korvane as
# an installed one (the user's files under ~/.local/share/korvane), and
# `cmake --install` compared with it.
#
# With KORVANE_FRESH_DEBIAN=1, and as root with the network, the package is
# also installed with apt into a fresh Debian 12 made by debootstrap (a few
# minutes, most of it downloads) and run there by a normal user; set
# KORVANE_DEBIAN_MIRROR to use another mirror than deb.debian.org.
#
# usage: test_package.sh BUILD_FOLDER VERSION
# Exits 77 (skipped) when a tool it needs is missing.
set -eu
build=$1 version=$2
id=org.example.Korvane

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
for tool in cpack dpkg-deb dpkg-shlibdeps fakeroot desktop-file-validate appstreamcli apt-get man; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (see tools/packages.txt)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-package.XXXXXX")
trap 'umount "$work/debian/proc" 2>/dev/null || true; rm -rf "$work"' EXIT

# The package, built apart from `make package`'s so that both may run at once.
(cd "$build" && cpack -G DEB -B "$work/out") \
  >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack could not build the package"; }
deb=$(ls "$work"/out/korvane_"$version"_*.deb 2>/dev/null) || fail "no korvane_${version}_<arch>.deb was made"
echo "package: $(basename "$deb")"

# What it holds.
dpkg-deb -c "$deb" | awk '{ print $6 ($7 == "->" ? " -> " $8 : "") }' >"$work/contents"
for path in ./usr/lib/korvane/satellite ./usr/lib/korvane/korvane ./usr/lib/korvane/Device/Test.so \
  ./usr/lib/korvane/Device/LinuxDVB.so ./usr/lib/korvane/Device/Tornel1.so ./usr/lib/korvane/cities.txt \
  ./usr/lib/korvane/compas.bmp ./usr/lib/korvane/help/index.html ./usr/lib/korvane/translations/sat_ru.lng \
  "./usr/bin/korvane -> ../lib/korvane/korvane" ./usr/share/applications/$id.desktop \
  ./usr/share/icons/hicolor/scalable/apps/$id.svg ./usr/share/icons/hicolor/16x16/apps/$id.png \
  ./usr/share/icons/hicolor/48x48/apps/$id.png ./usr/share/icons/hicolor/256x256/apps/$id.png \
  ./usr/share/metainfo/$id.metainfo.xml ./usr/share/man/man1/korvane.1.gz ./usr/share/doc/korvane/copyright; do
  grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
# Nothing a user or a test makes is shipped.
if grep -E '\.ini$|temp\.txt$|Filter_.*\.dat$|/sat\.lng$' "$work/contents"; then
  fail "the package ships files the program makes"
fi

# Its dependencies: the libraries the programs link, found by dpkg-shlibdeps,
# and those loaded at run time.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libqt6widgets6 libqt6network6 libqt6printsupport6 libportaudio2 zlib1g libc6 qt6-qpa-plugins tzdata; do
  echo "$depends" | grep -q "$package" || fail "the package does not depend on $package"
done

# The files a desktop reads.
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$work/root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli validate"
grep -qx "Exec=/usr/lib/korvane/satellite" "$work/root/usr/share/applications/$id.desktop" ||
  fail "the desktop entry does not start /usr/lib/korvane/satellite"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$work/root/usr/share/man/man1/korvane.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page: $warnings"

# The unpacked program, run as an installed one.
home="$work/home"
mkdir -p "$home"
run() { (cd "$work" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" "$work/root/usr/lib/korvane/korvane" "$@"); }
run angles --sat 19.2E --lat 52:31N --lon 13:24E >"$work/angles" || fail "korvane angles"
grep -q "azimuth" "$work/angles" || fail "korvane angles printed no azimuth"
printf '%s\n' 'One;Test:11727:VC34M2O35S0:S19.2E:27500:101=2:102=deu@3:0:0:1001:1:1011:0' >"$work/channels.conf"
run import --sat 19.2E --vdr-channels "$work/channels.conf" >/dev/null || fail "korvane import"
[ -f "$home/.local/share/korvane/0192.ini" ] || fail "the import did not write ~/.local/share/korvane/0192.ini"
[ ! -e "$work/root/usr/lib/korvane/0192.ini" ] || fail "the import wrote into the program folder"
[ "$(run transponders --sat 19.2E)" = "$(printf 'freq,pol,symbol_rate,fec\n11727,V,27500,34')" ] ||
  fail "korvane transponders did not read the import back"

# make install lays out the same files.
cmake --install "$build" --prefix "$work/prefix/usr" >/dev/null || fail "cmake --install"
(cd "$work/prefix" && find . ! -type d | sort) >"$work/installed"
(cd "$work/root" && find . ! -type d | sort) >"$work/unpacked"
diff "$work/unpacked" "$work/installed" || fail "make install and the package lay out different files"

# apt finds everything the package needs on this system.
apt-get install --simulate --no-install-recommends "$deb" >"$work/simulate" 2>&1 ||
  { cat "$work/simulate"; fail "apt-get cannot install the package here"; }

if [ "${KORVANE_FRESH_DEBIAN:-0}" != 1 ]; then
  echo "The install into a fresh Debian 12 is not run (KORVANE_FRESH_DEBIAN=1 runs it)."
  exit 0
fi
[ "$(id -u)" = 0 ] || skip "the install into a fresh Debian 12 needs root (debootstrap, chroot)"
command -v debootstrap >/dev/null 2>&1 || skip "debootstrap is not installed"
mirror=${KORVANE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
debootstrap --variant=minbase bookworm "$work/debian" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  { tail -20 "$work/debootstrap.log"; skip "debootstrap could not make a Debian 12 root from $mirror"; }
mount -t proc proc "$work/debian/proc"
cp "$deb" "$work/debian/tmp/"
chroot "$work/debian" sh -c "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/$(basename "$deb")" \
  >"$work/apt.log" 2>&1 || { tail -30 "$work/apt.log"; fail "apt install ./$(basename "$deb") failed on a fresh Debian 12"; }
cp "$work/channels.conf" "$work/debian/tmp/channels.conf"
chroot "$work/debian" useradd --create-home installer
chroot "$work/debian" su - installer -c 'korvane angles --sat 19.2E --lat 52:31N --lon 13:24E >/dev/null &&
  korvane import --sat 19.2E --vdr-channels /tmp/channels.conf >/dev/null &&
  test -f ~/.local/share/korvane/0192.ini && korvane transponders --sat 19.2E' >"$work/fresh" 2>&1 ||
  { cat "$work/fresh"; fail "korvane does not run for a user of a fresh Debian 12"; }
grep -qx "11727,V,27500,34" "$work/fresh" || fail "the fresh install did not read the import back"
echo "installed and run on a fresh Debian 12"
