#!/usr/bin/python3
"""Idle memory of the signed-in client with a large team: the stand-in serves the demo team with
a generated crowd (--people, --projects, --channels, --messages), the client runs in a virtual X
display, signs in through its accessibility tree (as a person would type), and once the client
database has been read and the client has been idle for a while its resident memory is read.

    /usr/bin/python3 bench/team_memory/idle_memory.py [--build DIR] [--people N] [--projects N]
                                                      [--idle SECONDS] [--display N]

Needs xvfb, dbus-x11, at-spi2-core and python3-pyatspi (Debian's own Python, which sees
pyatspi). Prints the resident memory (VmRSS) and its peak (VmHWM) in MiB, and the same of an
empty frameless window (bench/cold_start/empty_window.cpp) as the yardstick: the target is at
most 1.5 times the empty window plus 40 MB.
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def memory_mib(pid):
    values = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                values[key] = int(rest.split()[0]) / 1024
    return values


def wait_for(predicate, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = predicate()
        if result:
            return result
        time.sleep(0.2)
    raise RuntimeError(f"timed out waiting for {what}")


def find(node, name=None, role=None, depth=0):
    if node is None or depth > 60:
        return None
    try:
        if (name is None or node.name == name) and (role is None or node.getRoleName() == role):
            return node
        for child in node:
            found = find(child, name, role, depth + 1)
            if found:
                return found
    except Exception:
        return None
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-release")
    parser.add_argument("--people", type=int, default=10000)
    parser.add_argument("--projects", type=int, default=1000)
    parser.add_argument("--channels", type=int, default=0)
    parser.add_argument("--messages", type=int, default=0)
    parser.add_argument("--idle", type=float, default=20)
    parser.add_argument("--display", type=int, default=40 + random.randrange(400))
    args = parser.parse_args()

    build = args.build if os.path.isabs(args.build) else os.path.join(ROOT, args.build)
    client = os.path.join(build, "src", "corvane")
    standin = os.path.join(build, "tools", "standin", "corvane-standin")
    processes = []
    work = tempfile.mkdtemp(prefix="corvane-idle-memory-")
    try:
        env = dict(os.environ, DISPLAY=f":{args.display}", HOME=os.path.join(work, "home"),
                   XDG_RUNTIME_DIR=os.path.join(work, "runtime"), QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            env.pop(name, None)
        os.makedirs(env["HOME"])
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        processes.append(subprocess.Popen(["Xvfb", env["DISPLAY"], "-screen", "0", "1280x900x24"],
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        time.sleep(1)
        bus = subprocess.run(["dbus-launch", "--sh-syntax"], env=env, capture_output=True,
                             text=True, check=True).stdout
        for line in bus.splitlines():
            if line.startswith("DBUS_SESSION_BUS_ADDRESS="):
                env["DBUS_SESSION_BUS_ADDRESS"] = line.split("=", 1)[1].rstrip(";").strip("'")
            if line.startswith("DBUS_SESSION_BUS_PID="):
                processes.append(int(line.split("=", 1)[1].rstrip(";")))
        processes.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher",
                                           "--launch-immediately"], env=env,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        address_file = os.path.join(work, "address")
        processes.append(subprocess.Popen(
            [standin, "--address-file", address_file, "--people", str(args.people),
             "--projects", str(args.projects), "--channels", str(args.channels),
             "--messages", str(args.messages)], stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL))
        wait_for(lambda: os.path.exists(address_file) and os.path.getsize(address_file) > 0, 60,
                 "the stand-in")
        address = open(address_file).read().strip()

        # The yardstick: the empty window's memory once it is on screen.
        floor = os.path.join(work, "empty_window")
        flags = subprocess.run(["pkg-config", "--cflags", "--libs", "Qt6Widgets"], check=True,
                               capture_output=True, text=True).stdout.split()
        subprocess.run([os.environ.get("CXX") or shutil.which("clang++") or "c++", "-std=c++17",
                        "-O2", "-fPIC", "-DCORVANE_FLOOR_STAYS",
                        os.path.join(ROOT, "bench", "cold_start", "empty_window.cpp"),
                        "-o", floor] + flags, check=True)
        window = subprocess.Popen([floor], env=env)
        time.sleep(3)
        floor_memory = memory_mib(window.pid)
        window.terminate()
        window.wait()

        os.environ.update({k: env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})
        import pyatspi
        corvane = subprocess.Popen([client, "--service", address], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        processes.append(corvane)
        desktop = pyatspi.Registry.getDesktop(0)
        app = wait_for(lambda: find(desktop, "Corvane", "application", 0) or
                       next((a for a in desktop if a and a.name == "Corvane"), None), 60,
                       "the client on the desktop")
        email = wait_for(lambda: find(app, "Email"), 60, "the sign-in form")
        password = find(app, "Password")
        email.queryEditableText().setTextContents("ann@demo.corvane.test")
        password.queryEditableText().setTextContents("corvane-demo")
        password.queryComponent().grabFocus()
        time.sleep(0.5)
        pyatspi.Registry.generateKeyboardEvent(36, None, pyatspi.KEY_PRESSRELEASE)  # Return
        wait_for(lambda: find(app, "Email") is None, 120, "the sign-in to end")
        time.sleep(args.idle)
        client_memory = memory_mib(corvane.pid)
    finally:
        for process in reversed(processes):
            if isinstance(process, int):
                try:
                    os.kill(process, 15)
                except ProcessLookupError:
                    pass
            else:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(work, ignore_errors=True)

    goal = 1.5 * floor_memory["VmRSS"] + 40 * 1e6 / 2**20
    print(f"team: {args.people} people, {args.projects} projects")
    print(f"empty window  resident {floor_memory['VmRSS']:6.1f} MiB")
    print(f"client idle   resident {client_memory['VmRSS']:6.1f} MiB  (peak {client_memory['VmHWM']:.1f})"
          f"   goal at most {goal:.1f} MiB (1.5x the empty window + 40 MB)")
    print(f"load average {os.getloadavg()[0]:.1f} ({os.cpu_count()} cores)")
    return 0 if client_memory["VmRSS"] <= goal else 1


if __name__ == "__main__":
    sys.exit(main())
