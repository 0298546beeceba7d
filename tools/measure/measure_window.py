#!/usr/bin/env python3
"""What the game window costs the machine, measured from outside under Xvfb (see scripts/measure-window).

Each run starts a virtual X server of its own, launches the program in it, waits for the warm-up,
then watches it for the measured seconds and reports:
  cpu      CPU seconds per wall second (user + system, every thread of the process)
  fps      frames shown per second (glXSwapBuffers calls, counted by swap_counter.so)
  peak     peak resident memory (VmHWM), MiB
  heap     resident anonymous memory at the end (the heaps of the program and of its GL driver), MiB
  driver   resident pages of the GL driver's own libraries (Mesa, LLVM) at the end, MiB
  first    seconds from launch to the first frame shown
Runs of the game and of the other program (--vs) alternate, round after round, so both see the same
load on a shared machine; the summary gives the median of each figure and the ratios game / other.

Scenes: menu, race (mid-race, driving on by itself), and any window the game's --dev-open walks to
(win, video, gift, shop, cars, missions, settings, pause, ...), each opened on a fresh save and
watched once it is open. Each window's CPU per frame is also given against the race frame's of the
same run. --vs-game BINARY runs another build of the game on every scene the same way (an A/B of
two builds); --vs and --vs-race run another program on the menu and the race only.
Only the standard library is used.
"""
import argparse
import os
import shlex
import signal
import statistics
import subprocess
import sys
import tempfile
import time

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the whole line; fields[0] here is field 3.
    return (int(fields[11]) + int(fields[12])) / TICKS


def peak_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


# The libraries of the GL driver whose pages the program holds (on Mesa's software renderer LLVM
# alone is over 50 MiB); the program cannot make them smaller, only its own heap.
DRIVER_LIBS = ("libLLVM", "/dri/", "libgallium", "libGLX_mesa", "libglapi", "libEGL_mesa", "libvulkan_lvp")


def memory_split(pid):
    """(heap, driver) in MiB: resident anonymous memory, and resident pages of the driver's libraries."""
    heap = driver = 0
    path = None
    try:
        with open(f"/proc/{pid}/smaps") as f:
            for line in f:
                head = line.split(None, 1)[0]
                if "-" in head and not head.endswith(":"):
                    parts = line.split()
                    path = parts[5] if len(parts) > 5 else ""
                elif head == "Rss:":
                    kib = int(line.split()[1])
                    if path == "" or path in ("[heap]", "[stack]") or path.startswith("[anon"):
                        heap += kib
                    elif any(lib in path for lib in DRIVER_LIBS):
                        driver += kib
    except OSError:
        return float("nan"), float("nan")
    return heap / 1024.0, driver / 1024.0


def read_swaps(path):
    try:
        with open(path) as f:
            first, count = f.read().split()
        return float(first), int(count)
    except (OSError, ValueError):
        return None, 0


def start_xvfb(size):
    """A virtual X server on a display number of its own; returns (process, display)."""
    read_end, write_end = os.pipe()
    proc = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{size}x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as r:
        while not number.endswith(b"\n"):
            chunk = r.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        proc.kill()
        raise RuntimeError("Xvfb did not start")
    return proc, ":" + number.decode().strip()


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=3)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def run_once(command, args, workdir, home, fresh_save):
    """One measured run of `command` (a list); returns a dict of figures or an error string."""
    xvfb, display = start_xvfb(args.screen)
    counter = os.path.join(workdir, "swaps.txt")
    if os.path.exists(counter):
        os.remove(counter)
    env = dict(os.environ)
    env.update({
        "DISPLAY": display,
        "LD_PRELOAD": args.shim,
        "SWAP_COUNTER_FILE": counter,
        "LIBGL_ALWAYS_SOFTWARE": "1",
        # A home of each program's own that lasts across its rounds, as a player's does between
        # launches (settings, level caches, Mesa's shader cache); the game starts on a fresh save.
        "HOME": home,
    })
    for key in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"):
        env.pop(key, None)
    if fresh_save:
        env["XDG_DATA_HOME"] = os.path.join(workdir, "data")
        os.makedirs(env["XDG_DATA_HOME"])
    log = open(os.path.join(workdir, "program.log"), "wb")
    launched = time.time()
    proc = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        deadline = launched + args.warmup
        while time.time() < deadline:
            if proc.poll() is not None:
                return f"exited with {proc.returncode} during the warm-up (see {log.name})"
            time.sleep(0.05)
        first, swaps0 = read_swaps(counter)
        cpu0, wall0 = cpu_seconds(proc.pid), time.time()
        time.sleep(args.seconds)
        if proc.poll() is not None:
            return f"exited with {proc.returncode} while measured"
        cpu1, wall1 = cpu_seconds(proc.pid), time.time()
        first, swaps1 = read_swaps(counter)
        peak = peak_mib(proc.pid)
        heap, driver = memory_split(proc.pid)
    finally:
        stop(proc)
        stop(xvfb)
        log.close()
    wall = wall1 - wall0
    return {
        "cpu": (cpu1 - cpu0) / wall,
        "fps": (swaps1 - swaps0) / wall,
        "peak": peak,
        "heap": heap,
        "driver": driver,
        "first": (first - launched) if first else float("nan"),
    }


# The windows worth watching: each opens over the race or the menu and stays open (see --dev-open).
WINDOWS = ("win", "video", "gift", "unlock", "pause", "shop", "shop2", "cars", "missions", "settings", "levels",
           "privacy", "promo")
# What a window needs to open fully on a fresh save.
WINDOW_ARGS = {"gift": ["--dev-keys", "3"], "shop": ["--dev-money", "1000"], "shop2": ["--dev-money", "1000"]}


def game_command(binary, args, scene):
    """The game's command line for a scene: the menu as it starts, any other walked to by --dev-open."""
    command = [binary, "--window", args.window] + args.game_args
    if scene == "menu":
        return command
    return command + ["--dev-skip-tutorial", "--dev-open", "drive" if scene == "race" else scene] + \
        WINDOW_ARGS.get(scene, [])


def fmt(values):
    vals = [v for v in values if v == v]
    if not vals:
        return "n/a"
    return f"{statistics.median(vals):8.3f}"


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--game", required=True, help="the game binary")
    p.add_argument("--shim", required=True, help="swap_counter.so")
    p.add_argument("--seconds", type=float, default=10, help="measured seconds per run (default 10)")
    p.add_argument("--warmup", type=float, default=8, help="seconds from launch before measuring (default 8)")
    p.add_argument("--rounds", type=int, default=3, help="rounds (default 3)")
    p.add_argument("--window", default="540x960", help="the game's window size (default 540x960)")
    p.add_argument("--screen", default="1080x1920", help="the virtual screen (default 1080x1920)")
    p.add_argument("--scenes", default="menu,race",
                   help="scenes of the game to measure: menu, race, and windows by their --dev-open name "
                        "(win, pause, shop, ...); 'windows' stands for all of " + ",".join(WINDOWS))
    p.add_argument("--vs", help="another program, run the same way for the menu and interleaved")
    p.add_argument("--vs-race", help="the other program mid-race, when it needs other arguments")
    p.add_argument("--vs-game", help="another build of the game, run on every scene with the same arguments")
    p.add_argument("game_args", nargs="*", help="extra arguments for the game")
    args = p.parse_args()
    if args.vs_game and (args.vs or args.vs_race):
        sys.exit("measure-window: --vs-game is instead of --vs and --vs-race")

    scenes = []
    for scene in args.scenes.split(","):
        for s in (WINDOWS if scene == "windows" else (scene,)):
            if s and s not in scenes:
                scenes.append(s)
    commands = {}
    for scene in scenes:
        if scene not in ("menu", "race") and not scene.replace("-", "").isalnum():
            sys.exit(f"measure-window: unknown scene '{scene}'")
        for who, binary in (("game", args.game), ("other", args.vs_game)):
            if binary:
                commands[(who, scene)] = game_command(binary, args, scene)
        if scene == "menu" and args.vs:
            commands[("other", "menu")] = shlex.split(args.vs)
        elif scene == "race" and (args.vs_race or args.vs):
            commands[("other", "race")] = shlex.split(args.vs_race or args.vs)

    results = {key: [] for key in commands}
    with tempfile.TemporaryDirectory(prefix="measure-window-") as tmp:
        for r in range(args.rounds):
            for key, command in commands.items():
                workdir = os.path.join(tmp, f"{key[0]}-{key[1]}-{r}")
                os.makedirs(workdir)
                home = os.path.join(tmp, f"home-{key[0]}")
                os.makedirs(home, exist_ok=True)
                # A program that cannot reach a fresh X server (one of several on a busy machine)
                # quits at once; such a run is made again, up to twice.
                for attempt in range(3):
                    got = run_once(command, args, workdir, home, key[0] == "game")
                    if not isinstance(got, str) or "during the warm-up" not in got:
                        break
                    time.sleep(1)
                if isinstance(got, str):
                    with open(os.path.join(workdir, "program.log"), errors="replace") as f:
                        tail = f.read()[-2000:]
                    sys.exit(f"measure-window: {' '.join(command)}: {got}\n{tail}")
                results[key].append(got)
                print(f"round {r + 1} {key[0]:5} {key[1]:8}: cpu {got['cpu']:.3f} s/s, fps {got['fps']:.1f}, "
                      f"peak {got['peak']:.1f} MiB (heap {got['heap']:.1f}, driver {got['driver']:.1f}), "
                      f"first frame {got['first']:.3f} s", flush=True)

    print(f"\nmedians of {args.rounds} interleaved rounds, {args.seconds:g} s measured after {args.warmup:g} s, "
          f"window {args.window}, Mesa software GL")
    figures = ("cpu", "fps", "peak", "heap", "driver", "first")
    print(f"{'':18}{'cpu s/s':>9}{'fps':>9}{'peak MiB':>9}{'heap':>9}{'driver':>9}{'first s':>9}{'ms/frame':>9}")
    med = {}
    for key, runs in results.items():
        med[key] = {f: statistics.median([x[f] for x in runs if x[f] == x[f]] or [float('nan')]) for f in figures}
        # Per-frame CPU as the median of each run's, the fairer comparison when rates differ.
        med[key]["ms"] = statistics.median([1000 * x["cpu"] / x["fps"] for x in runs if x["fps"] > 0] or [float("nan")])
        print(f"{key[0] + ' ' + key[1]:18}" + "".join(f"{med[key][f]:9.3f}" for f in figures + ("ms",)))
    for scene in scenes:
        if ("game", scene) in med and ("other", scene) in med:
            g, o = med[("game", scene)], med[("other", scene)]
            ratio = lambda f: g[f] / o[f] if o[f] else float("nan")
            print(f"{'ratio ' + scene:18}" + "".join(f"{ratio(f):9.3f}" for f in figures + ("ms",)))
            if g["fps"] > 0 and o["fps"] > 0:
                print(f"{'':18}cpu per frame: game {g['ms']:.2f} ms, other {o['ms']:.2f} ms, ratio {g['ms'] / o['ms']:.3f}")
    # Each window against the race frame of the same build and run.
    for who in ("game", "other"):
        race = med.get((who, "race"))
        if not race or not race["ms"] == race["ms"]:
            continue
        rows = [s for s in scenes if s not in ("menu", "race") and (who, s) in med]
        if rows:
            print(f"\n{who}: cpu per frame against its race frame ({race['ms']:.2f} ms)")
        for s in rows:
            w = med[(who, s)]
            print(f"  {s:10}{w['ms']:8.2f} ms{w['fps']:8.1f} fps   x{w['ms'] / race['ms']:.3f}")


if __name__ == "__main__":
    main()
