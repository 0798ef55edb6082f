#!/usr/bin/env python3
"""Cold start of the client to its painted sign-in screen, against two floors built and run here:
an empty frameless 800 x 600 Qt window that paints once, and the same window in the client's
look (Fusion style, the client's font, one line of text drawn). Each program runs several times as a whole process
in a home folder that one unmeasured first start has set up (preferences and local database in
place, no stored session, so every start ends on the sign-in screen); the medians of the wall
time and of the peak memory (maximum resident set) are compared. With --first-start every run
gets a new home folder instead, so each start also creates the preferences and the database.
With --compare another build of the client (the code before a change, or the same code linked
with another order of its functions) runs in the same rounds, beside the first.

    python3 bench/cold_start/cold_start.py [--runs N] [--build DIR] [--no-build]
                                          [--compare PROGRAM]

The client runs with --quit-after-first-frame (it quits once its sign-in form has been on
screen for a painted frame) against the local stand-in service, and both programs draw on the
offscreen platform unless QT_QPA_PLATFORM says otherwise. Target: both ratios at most 1.5.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def build(build_dir):
    subprocess.run(["bash", "scripts/configure", build_dir, "Release",
                    "-DCORVANE_BUILD_TESTS=OFF", "-DCORVANE_BUILD_BENCH=OFF"],
                   cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "--target", "corvane", "corvane-standin",
                    "--", "-j3"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)


def build_empty_window(out_dir, styled=False):
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "Qt6Widgets"],
                           check=True, capture_output=True, text=True).stdout.split()
    compiler = os.environ.get("CXX") or shutil.which("clang++") or "c++"
    program = os.path.join(out_dir, "styled_window" if styled else "empty_window")
    subprocess.run([compiler, "-std=c++17", "-O2", "-fPIC"] +
                   (["-DCORVANE_FLOOR_STYLED"] if styled else []) +
                   [os.path.join(ROOT, "bench", "cold_start", "empty_window.cpp"),
                    "-o", program] + flags, check=True)
    return program


def shared_libraries(command, env):
    """The number of shared libraries one run loads (the dynamic loader's own count)."""
    env = dict(env, LD_DEBUG="files")
    result = subprocess.run(command, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, errors="replace")
    names = set()
    for line in result.stderr.splitlines():
        if "file=" in line and ("needed by" in line or "dynamically loaded by" in line):
            names.add(line.split("file=", 1)[1].split()[0])
    return len(names)


def run_once(command, env):
    """Wall seconds and peak resident kilobytes of one whole run."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        raise RuntimeError(f"{command[0]} ended with {process.returncode}")
    return elapsed, usage.ru_maxrss


def measure_interleaved(programs, runs):
    """Medians of time and peak memory of each (name, command, env_for_run), run in turn."""
    samples = [([], []) for _ in programs]
    for index in range(runs):
        for (name, command, env_for_run), (times, peaks) in zip(programs, samples):
            elapsed, peak = run_once(command, env_for_run(index))
            times.append(elapsed)
            peaks.append(peak)
    results = []
    for (name, _, _), (times, peaks) in zip(programs, samples):
        result = (statistics.median(times), statistics.median(peaks))
        print(f"{name:13} median {result[0] * 1000:7.1f} ms  {result[1] / 1024:6.1f} MiB"
              f"   (runs: {', '.join(f'{t * 1000:.0f}' for t in times)} ms)")
        results.append(result)
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--build", default="build-release")
    parser.add_argument("--no-build", action="store_true")
    parser.add_argument("--first-start", action="store_true")
    parser.add_argument("--compare", help="another client program measured beside the first")
    args = parser.parse_args()

    build_dir = os.path.join(ROOT, args.build) if not os.path.isabs(args.build) else args.build
    if not args.no_build:
        build(build_dir)
    client = os.path.join(build_dir, "src", "corvane")
    standin = os.path.join(build_dir, "tools", "standin", "corvane-standin")

    with tempfile.TemporaryDirectory(prefix="corvane-cold-start-") as work:
        empty_window = build_empty_window(work)
        styled_window = build_empty_window(work, styled=True)
        address_file = os.path.join(work, "address")
        service = subprocess.Popen([standin, "--address-file", address_file],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            for _ in range(100):
                if os.path.exists(address_file) and os.path.getsize(address_file) > 0:
                    break
                time.sleep(0.05)
            with open(address_file) as f:
                address = f.read().strip()

            base_env = dict(os.environ)
            base_env.setdefault("QT_QPA_PLATFORM", "offscreen")
            base_env["QT_LOGGING_RULES"] = "*=false"

            def fresh_home(index):
                home = os.path.join(work, f"home-{index}" if args.first_start else "home")
                os.makedirs(home, exist_ok=True)
                env = dict(base_env, HOME=home)
                for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
                    env.pop(name, None)
                return env

            # One unmeasured run of each warms the file cache for both alike (and sets the
            # client's home folder up).
            client_command = [client, "--service", address, "--quit-after-first-frame"]
            run_once([empty_window], base_env)
            run_once([styled_window], base_env)
            run_once(client_command, fresh_home("warm"))
            # Interleaved, so that a change of the machine's load falls on all three alike.
            programs = [("empty window", [empty_window], lambda i: base_env),
                        ("styled window", [styled_window], lambda i: base_env),
                        ("client", client_command, fresh_home)]
            if args.compare:
                other_command = [os.path.abspath(args.compare)] + client_command[1:]
                run_once(other_command, fresh_home("warm"))
                programs.append(("compared", other_command, fresh_home))
            measured = measure_interleaved(programs, args.runs)
            window, styled, corvane = measured[:3]
            libraries = [shared_libraries(command, env) for command, env in
                         (([empty_window], base_env), ([styled_window], base_env),
                          (client_command, fresh_home("warm")))]
        finally:
            service.terminate()
            service.wait()

    print(f"shared libraries loaded: empty window {libraries[0]}, styled window {libraries[1]},"
          f" client {libraries[2]}")
    print(f"load average at the end: {os.getloadavg()[0]:.1f} ({os.cpu_count()} cores)")
    within = True
    for name, floor in (("empty window", window), ("styled window", styled)):
        time_ratio = corvane[0] / floor[0]
        memory_ratio = corvane[1] / floor[1]
        within = within and time_ratio <= 1.5 and memory_ratio <= 1.5
        print(f"client / {name:13} time {time_ratio:.2f}x  peak memory {memory_ratio:.2f}x"
              f"   (target: at most 1.5x each)")
        if args.compare:
            print(f"compared / {name:11} time {measured[3][0] / floor[0]:.2f}x  peak memory "
                  f"{measured[3][1] / floor[1]:.2f}x")
    return 0 if within else 1


if __name__ == "__main__":
    sys.exit(main())
