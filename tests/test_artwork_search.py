#!/usr/bin/python3
# Found where people look for it: the build is installed into a prefix in the build tree and
# searched, in a Japanese and an English session, with the ecosystem's own search:
#  - GLib's desktop-entry search (Gio.DesktopAppInfo.search: GNOME Shell's overview and most
#    launchers) over the installed entry;
#  - AppStream's catalogue search (AppStream.Pool.search: KDE Discover, appstreamcli) over a
#    catalogue that appstreamcli compose makes of the install, as a distribution's generator does.
# The composed catalogue must also carry what a software centre shows: the Japanese summary and
# description, captioned screenshots at least 620 px wide, and the release's notes.
# Nothing of the machine's is read or written: the searches see the prefix and empty private
# folders only, and run as an unprivileged user when the test runs as root (AppStream keeps its
# cache in /var/cache for root).
#
# Usage: test_artwork_search.py CMAKE BUILD_DIR WORK_DIR APP_ID SOURCE_DIR VERSION

import json
import os
import re
import shutil
import struct
import subprocess
import sys

# What people type, in each session. The Japanese words are the lotteries' names as Japan writes
# them, with or without their numbers (full-width as an input method types them too), part words
# and what the program does; the English ones its names and the lottery in English.
SESSIONS = {
    "ja_JP.UTF-8": ["ほしだま", "ロト6", "ロト６", "ロト", "ミニロト", "ナンバーズ", "ナンバーズ4", "宝くじ", "くじ",
                    "予想", "数字", "tamapick", "Hoshidama"],
    "C.UTF-8": ["tamapick", "Hoshidama", "lottery", "lotto", "loto", "Loto 6", "Numbers 4"],
}
NOBODY = 65534


def skip(reason):
    print(f"skipped: {reason}")
    sys.exit(0)


def japanese(text):
    return re.search(r"[\u3040-\u30ff\u4e00-\u9fff]", text or "") is not None


# --- the searches, each in a process of its own started in the session's locale -----------------

def glib_worker(words):
    import gi
    gi.require_version("Gio", "2.0")
    from gi.repository import Gio
    return {word: [app for group in Gio.DesktopAppInfo.search(word) for app in group] for word in words}


def appstream_worker(catalogue, locale, words):
    import gi
    gi.require_version("AppStream", "1.0")
    from gi.repository import AppStream

    def items(found):  # AppStream 1.0 answers with a ComponentBox, 0.16 with a list
        return found if isinstance(found, list) else [found.index_safe(i) for i in range(found.get_size())]

    pool = AppStream.Pool()
    # The session's locale as AppStream itself takes it from the environment: ja_JP, or C.
    pool.set_locale(locale.split(".")[0] if not locale.startswith("C.") else "C")
    pool.set_load_std_data_locations(False)
    pool.add_extra_data_location(catalogue, AppStream.FormatStyle.CATALOG)
    pool.load(None)
    found = {word: [c.get_id() for c in items(pool.search(word))] for word in words}

    listing = {}
    for component in items(pool.get_components()):
        screenshots = component.get_screenshots_all() if hasattr(component, "get_screenshots_all") \
            else component.get_screenshots()
        releases = component.get_releases_plain().get_entries() if hasattr(component, "get_releases_plain") \
            else component.get_releases()
        listing[component.get_id()] = {
            "name": component.get_name(),
            "summary": component.get_summary(),
            "description": component.get_description(),
            "screenshots": [{
                "default": shot.get_kind() == AppStream.ScreenshotKind.DEFAULT,
                "caption": shot.get_caption(),
                "images": [{"url": image.get_url(), "width": image.get_width(), "height": image.get_height()}
                           for image in shot.get_images() if image.get_kind() == AppStream.ImageKind.SOURCE],
            } for shot in screenshots],
            "releases": [{"version": r.get_version(), "description": r.get_description()} for r in releases],
        }
    return {"found": found, "listing": listing}


if len(sys.argv) > 1 and sys.argv[1] == "--worker":
    kind, locale, words = sys.argv[2], sys.argv[3], json.loads(sys.argv[5])
    answer = glib_worker(words) if kind == "glib" else appstream_worker(sys.argv[4], locale, words)
    print(json.dumps(answer, ensure_ascii=False))
    sys.exit(0)


# --- the test -------------------------------------------------------------------------------------

cmake, build_dir, work, app_id, source_dir, version = sys.argv[1:7]
if not shutil.which("appstreamcli") or \
        subprocess.run(["appstreamcli", "compose", "--help"], capture_output=True).returncode != 0:
    skip("appstreamcli compose is not installed (appstream-compose: bash scripts/setup.sh --tests)")
probe = "import gi; gi.require_version('Gio', '2.0'); gi.require_version('AppStream', '1.0'); " \
        "from gi.repository import Gio, AppStream"
if subprocess.run(["/usr/bin/python3", "-c", probe], capture_output=True).returncode != 0:
    skip("python3-gi cannot load Gio and AppStream (bash scripts/setup.sh --tests: gir1.2-appstream-1.0)")

shutil.rmtree(work, ignore_errors=True)
prefix, private, catalogue = (os.path.join(work, name) for name in ("prefix", "private", "catalogue"))
folders = {name: os.path.join(private, name) for name in ("home", "data", "config", "config-dirs", "cache",
                                                          "state", "runtime", "tmp")}
for folder in folders.values():
    os.makedirs(folder, mode=0o700)
as_root = os.geteuid() == 0
if as_root:
    for folder in [private, *folders.values()]:
        os.chown(folder, NOBODY, NOBODY)
# GLib tells file types (a compressed catalogue, an icon) by the MIME database: the system's, alone
# in a data folder of its own.
mime_only = os.path.join(private, "mime-only")
os.makedirs(mime_only)
os.symlink("/usr/share/mime", os.path.join(mime_only, "mime"))
# Only the prefix and the private folders: no desktop entries, settings or caches of the machine's.
private_environment = {
    "PATH": "/usr/bin:/bin", "HOME": folders["home"], "TMPDIR": folders["tmp"],
    "XDG_DATA_HOME": folders["data"], "XDG_DATA_DIRS": f"{os.path.join(prefix, 'share')}:{mime_only}",
    "XDG_CONFIG_HOME": folders["config"], "XDG_CONFIG_DIRS": folders["config-dirs"],
    "XDG_CACHE_HOME": folders["cache"], "XDG_STATE_HOME": folders["state"],
    "XDG_RUNTIME_DIR": folders["runtime"], "GIO_USE_VFS": "local", "GSETTINGS_BACKEND": "memory",
    "PYTHONDONTWRITEBYTECODE": "1",
}


def run(argv, what, **settings):
    result = subprocess.run(argv, env=dict(private_environment, **settings), capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"FAIL: {what} failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    return result.stdout


run([cmake, "--install", build_dir, "--prefix", prefix], "cmake --install")
# A distribution's generator composes the installed tree. Offline (--no-net) it keeps the
# screenshots' addresses as they are, without fetching them for thumbnails.
report = run(["appstreamcli", "compose", "--no-net", "--no-color", "--print-report=full", "--origin=tamapick",
              "--prefix=/", f"--result-root={catalogue}", prefix], "appstreamcli compose")
catalogue_data = os.path.join(catalogue, "share", "swcatalog")
print(f"appstreamcli compose: {report.strip()}")
run(["chmod", "-R", "a+rX", work], "chmod")


def search(kind, locale, words):
    env = dict(private_environment, LANG=locale, LC_ALL=locale)
    drop = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", "--"] if as_root else []
    argv = drop + ["/usr/bin/python3", os.path.abspath(__file__), "--worker", kind, locale, catalogue_data,
                   json.dumps(words, ensure_ascii=False)]
    result = subprocess.run(argv, env=env, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"FAIL: the {kind} search in {locale} failed ({result.returncode}):\n{result.stderr}")
    return json.loads(result.stdout)


failures = []
listings = {}
for locale, words in SESSIONS.items():
    glib = search("glib", locale, words)
    appstream = search("appstream", locale, words)
    listings[locale] = appstream["listing"].get(app_id)
    for tool, found in (("GLib", {w: f"{app_id}.desktop" in ids for w, ids in glib.items()}),
                        ("AppStream", {w: app_id in ids for w, ids in appstream["found"].items()})):
        print(f"{locale} {tool}: found by {', '.join(w for w in words if found[w]) or 'nothing'}")
        missed = [w for w in words if not found[w]]
        if missed:
            failures.append(f"{tool}'s search in {locale} does not find the program by {', '.join(missed)}")


# --- what the composed catalogue shows -------------------------------------------------------------

def png_size(path):
    with open(path, "rb") as picture:
        header = picture.read(24)
    return struct.unpack(">II", header[16:24]) if header[:8] == b"\x89PNG\r\n\x1a\n" else None


def changelog_bullets():
    with open(os.path.join(source_dir, "CHANGELOG"), encoding="utf-8") as changelog:
        top_entry = re.split(r"\n(?=\S)", changelog.read().split("\n", 1)[1])[0]
    return len(re.findall(r"^\s*\* ", top_entry, re.M))


expected_notes = changelog_bullets()
for locale, listing in listings.items():
    if listing is None:
        failures.append(f"the catalogue has no {app_id} in {locale}")
        continue
    in_japanese = locale.startswith("ja")
    texts = {"name": listing["name"], "summary": listing["summary"], "description": listing["description"]}
    for field, text in texts.items():
        if not text or japanese(text) != in_japanese:
            failures.append(f"in {locale} the catalogue's {field} is not in {'Japanese' if in_japanese else 'English'}: "
                            f"{text!r}")
    shots = listing["screenshots"]
    print(f"{locale} catalogue: {listing['name']}: {listing['summary']}; "
          + "; ".join(f"screenshot{' (default)' if s['default'] else ''} \"{s['caption']}\" "
                      + ", ".join(f"{i['width']} x {i['height']} {i['url']}" for i in s["images"]) for s in shots))
    if len(shots) < 2 or sum(s["default"] for s in shots) != 1:
        failures.append(f"in {locale} the catalogue has {len(shots)} screenshots, not two or more with one default")
    for shot in shots:
        if not shot["caption"] or japanese(shot["caption"]) != in_japanese:
            failures.append(f"in {locale} a screenshot's caption is {shot['caption']!r}")
        if len(shot["images"]) != 1:
            failures.append(f"in {locale} a screenshot has {len(shot['images'])} source images")
        for image in shot["images"]:
            # The address names a picture of the tree at this release's tag, the size its own.
            match = re.fullmatch(rf"https://[^/]+/[^/]+/[^/]+/v{re.escape(version)}/(.+)", image["url"])
            size = match and os.path.isfile(os.path.join(source_dir, match[1])) and \
                png_size(os.path.join(source_dir, match[1]))
            if not size or size != (image["width"], image["height"]) or image["width"] < 620:
                failures.append(f"the screenshot {image['url']} ({image['width']} x {image['height']}) is not a "
                                f"picture of the tree at v{version} of that size, 620 px wide or more")
    notes = [r for r in listing["releases"] if r["version"] == version]
    items = len(re.findall(r"<li>", notes[0]["description"] or "")) if notes else 0
    if items != expected_notes:
        failures.append(f"in {locale} release {version} has {items} notes, CHANGELOG's top entry {expected_notes}")
    else:
        print(f"{locale} catalogue: release {version} with its {items} notes from CHANGELOG")

held = sorted(os.path.relpath(os.path.join(d, f), private) for d, _, files in os.walk(private) for f in files)
print(f"the private folders hold afterwards: {', '.join(held) or 'nothing'}")
if failures:
    print("\n".join(f"FAIL: {failure}" for failure in failures))
    sys.exit(1)
print("PASS")
