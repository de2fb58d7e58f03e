#!/usr/bin/env python3
"""velmora --history, --export and --import run as a script runs them, with no
display: where the files go by the XDG rules, each export read back by
Python's own readers (json, struct), exit statuses, and one line on standard
error for each failure. Every run has HOME and the XDG folders of its own.
Usage: app_history.py VELMORA"""
import json
import os
import re
import struct
import subprocess
import sys
import tempfile

velmora = sys.argv[1]
failures = []


def check(what, ok, detail=""):
    if not ok:
        failures.append(f"{what}: {detail}")


def run(args, env, stdout=subprocess.PIPE):
    full = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8", **env}
    p = subprocess.run([velmora, *args], env=full, stdout=stdout, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                       timeout=60)
    return p.returncode, p.stdout or b"", p.stderr.decode("utf-8", "replace")


def one_line(err):
    return err.count("\n") == 1 and err.startswith("velmora: ")


with tempfile.TemporaryDirectory(prefix="velmora-app-history-") as tmp:
    home = os.path.join(tmp, "home")
    os.mkdir(home)
    env = {"HOME": home, "XDG_STATE_HOME": os.path.join(tmp, "state"), "XDG_DATA_HOME": os.path.join(tmp, "data")}

    # Nothing picked yet: an empty history, nothing written.
    status, out, err = run(["--history"], env)
    check("--history with no history", (status, out, err) == (0, b"", ""), (status, out, err))
    check("nothing made by a look", not os.path.exists(os.path.join(tmp, "state")), os.listdir(tmp))

    # A palette from elsewhere, imported: its name printed, the file in the palettes' folder.
    tango = os.path.join(tmp, "tango.gpl")
    with open(tango, "w", encoding="utf-8") as f:
        f.write("GIMP Palette\nName: Tango\nColumns: 3\n# Butter\n252 233  79\tButter 1\n 52 101 164\tSky Blue \"2\"\n"
                "0 0 0\n 200 30 90\t\u00fcber \U0001F3A8\n")
    status, out, err = run(["--import", tango], env)
    check("--import", (status, out, err) == (0, b"Tango\n", ""), (status, out, err))
    stored = os.path.join(tmp, "data", "velmora", "palettes", "Tango.gpl")
    check("the palette's file", os.path.isfile(stored), os.listdir(tmp))
    check("the palette file's mode", os.path.isfile(stored) and os.stat(stored).st_mode & 0o777 == 0o600)
    check("the palettes' folder's mode",
          os.path.isdir(os.path.dirname(stored)) and os.stat(os.path.dirname(stored)).st_mode & 0o777 == 0o700)
    expected = [("Butter 1", (252, 233, 79)), ('Sky Blue "2"', (52, 101, 164)), ("black", (0, 0, 0)),
                ("\u00fcber \U0001F3A8", (200, 30, 90))]

    # JSON, read by Python's json module.
    status, out, err = run(["--export", "Tango", "--as", "json"], env)
    try:
        items = json.loads(out.decode("utf-8"))
        got = [(i["name"], tuple(int(i["hex"][k:k + 2], 16) for k in (1, 3, 5))) for i in items]
        check("--as json", status == 0 and got == expected and all(set(i) == {"name", "hex"} for i in items), got)
    except (ValueError, KeyError) as e:
        check("--as json reads as JSON", False, f"{e}: {out!r}")

    # CSS: one valid custom property a colour, names unique.
    status, out, err = run(["--export=Tango", "--as=css"], env)
    css = out.decode("utf-8")
    props = re.findall(r"^  (--[a-z0-9_-]+): (#[0-9a-f]{6});$", css, re.M)
    check("--as css", status == 0 and css.startswith(":root {\n") and css.endswith("}\n") and len(props) == 4
          and len({p[0] for p in props}) == 4, css)

    # Adobe swatch exchange, bytes through standard output as they are.
    status, out, err = run(["--export", "Tango", "--as", "ase"], env)
    check("--as ase", status == 0 and err == "", (status, err))
    try:
        magic, major, minor, count = struct.unpack(">4sHHI", out[:12])
        at, colours, group = 12, [], None
        for _ in range(count):
            kind, length = struct.unpack(">HI", out[at:at + 6])
            body = out[at + 6:at + 6 + length]
            at += 6 + length
            if kind == 0xC002:
                continue
            units = struct.unpack(">H", body[:2])[0]
            name = body[2:2 + 2 * units].decode("utf-16-be")
            assert name.endswith("\0")
            if kind == 0xC001:
                group = name[:-1]
                continue
            rest = body[2 + 2 * units:]
            model, r, g, b, ctype = struct.unpack(">4sfffH", rest)
            assert model == b"RGB " and ctype == 2
            colours.append((name[:-1], tuple(round(x * 255) for x in (r, g, b))))
        check("--as ase", (magic, major, minor, group, colours, at) == (b"ASEF", 1, 0, "Tango", expected, len(out)),
              (magic, group, colours, at, len(out)))
    except (struct.error, AssertionError, UnicodeDecodeError) as e:
        check("--as ase reads back", False, f"{e!r}: {out!r}")

    # GIMP's own file, as stored.
    status, out, err = run(["--export", "Tango"], env)
    check("--export as gpl by default", status == 0 and out.startswith(b"GIMP Palette\nName: Tango\nColumns: 3\n")
          and b"\n252 233  79\tButter 1\n" in out, out)

    # A history written by hand, printed newest first in a form and a template.
    state = os.path.join(tmp, "state", "velmora")
    os.makedirs(state)
    with open(os.path.join(state, "history"), "w") as f:
        f.write("#3C78B4 2027-01-04T22:30:00Z\n#C81E5A\n")
    status, out, err = run(["--history", "--format", "css-hsl"], env)
    check("--history --format", (status, out, err) == (0, b"hsl(210 50% 47.1%)\nhsl(338.8 73.9% 45.1%)\n", ""),
          (status, out, err))
    status, out, err = run(["--history", "--format=%RR%GG%BB"], env)
    check("--history with a template", (status, out) == (0, b"3C78B4\nC81E5A\n"), (status, out, err))
    status, out, err = run(["--export", "history", "--as", "json"], env)
    try:
        check("--export history", status == 0 and [i["hex"] for i in json.loads(out)] == ["#3c78b4", "#c81e5a"], out)
    except ValueError as e:
        check("--export history reads as JSON", False, f"{e}: {out!r}")

    # The failures: status 2 and one line each, nothing on standard output, nothing half-imported.
    bad = os.path.join(tmp, "bad.gpl")
    with open(bad, "w") as f:
        f.write("GIMP Palette\nName: Bad\n1 2 3\n1 2 300\n")
    for args, message in [
        (["--export", "Missing"], "velmora: cannot export: there is no palette called 'Missing'\n"),
        (["--import", bad], f"velmora: cannot import '{bad}': line 4: '300' is not a number from 0 to 255\n"),
        (["--import", os.path.join(tmp, "none.gpl")],
         f"velmora: cannot import '{os.path.join(tmp, 'none.gpl')}': No such file or directory\n"),
        (["--history", "--as", "css"], "velmora: option '--as' needs --export; try 'velmora --help'\n"),
        (["--export", "Tango", "--as", "svg"], "velmora: --as takes gpl, css, json or ase, not 'svg'; try 'velmora --help'\n"),
    ]:
        status, out, err = run(args, env)
        check(" ".join(args[:1]), (status, out, err) == (2, b"", message) and one_line(err), (status, out, err))
    palettes = os.listdir(os.path.dirname(stored)) if os.path.isdir(os.path.dirname(stored)) else []
    check("nothing half-imported", sorted(f for f in palettes if not f.startswith(".")) == ["Tango.gpl"], palettes)
    with open("/dev/full", "wb") as full:
        status, out, err = run(["--export", "Tango", "--as", "ase"], env, stdout=full)
    check("standard output on a full disk", status == 2 and one_line(err) and "No space left on device" in err, (status, err))

    # A history that is a link is not followed: status 2 and one line, the other file untouched.
    os.remove(os.path.join(state, "history"))
    other = os.path.join(tmp, "other")
    with open(other, "w") as f:
        f.write("#123456\n")
    os.symlink(other, os.path.join(state, "history"))
    status, out, err = run(["--history"], env)
    check("a history that is a link", status == 2 and out == b"" and one_line(err) and "symbolic link" in err,
          (status, out, err))

    # By the XDG rules: no XDG variables, or relative ones, and the folders go under HOME.
    for xdg in ({}, {"XDG_STATE_HOME": "relative/state", "XDG_DATA_HOME": ""}):
        home2 = tempfile.mkdtemp(dir=tmp)
        status, out, err = run(["--import", tango], {"HOME": home2, **xdg})
        check(f"--import with {xdg or 'no XDG variables'}",
              status == 0 and os.path.isfile(os.path.join(home2, ".local", "share", "velmora", "palettes", "Tango.gpl")),
              (status, err, os.listdir(home2)))

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
