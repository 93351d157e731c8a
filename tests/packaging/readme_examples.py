#!/usr/bin/env python3
"""Runs the command examples of the READMEs as a newcomer would, after the set-up command.

Usage: readme_examples.py SOURCE_DIR BUILD_DIR WORK_DIR README...

A code block runs when the line `<!-- example -->` comes before it (blank lines between them
allowed): as a bash script, with -e and pipefail, from the top of a checkout, and it must exit 0
within TIME_LIMIT seconds. `<!-- example: serves -->` marks a server that runs until stopped:
it must say that it listens, answer "OK" at /healthz, and stop on SIGTERM. Its fixed port is
replaced by any free one, so that the test never fights a running server for it.

The checkout is WORK_DIR/checkout: a link to every top-level entry of SOURCE_DIR, with
build/release standing for BUILD_DIR (the examples name the build scripts/play.sh makes). The
examples get a home folder of their own, so they touch nothing of the user's; whatever they
write goes when the test passes.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import time
import urllib.request

TIME_LIMIT = 120
MARKER = re.compile(r"^<!-- example(: serves)? -->$")
FENCE = re.compile(r"^(```|~~~)")


class ReadmeError(Exception):
    pass


def examples(readme):
    """(line number, serves, script) of every marked block of the README."""
    lines = open(readme, encoding="utf-8").read().split("\n")
    found = []
    for number, line in enumerate(lines):
        marker = MARKER.match(line.strip())
        if not marker:
            continue
        at = number + 1
        while at < len(lines) and not lines[at].strip():
            at += 1
        if at < len(lines) and FENCE.match(lines[at]):
            fence = FENCE.match(lines[at]).group(1)
            end = next((i for i in range(at + 1, len(lines)) if lines[i].startswith(fence)), None)
            if end is None:
                raise ReadmeError(f"{readme}:{at + 1}: the example's block never ends")
            block = lines[at + 1:end]
        elif at < len(lines) and lines[at].startswith("    "):
            end = at
            while end < len(lines) and (lines[end].startswith("    ") or not lines[end].strip()):
                end += 1
            block = [line[4:] for line in lines[at:end]]
        else:
            raise ReadmeError(f"{readme}:{number + 1}: no code block after the example marker")
        found.append((number + 1, bool(marker.group(1)), "\n".join(block).strip() + "\n"))
    return found


def make_checkout(source, build, work):
    checkout = os.path.join(work, "checkout")
    os.makedirs(os.path.join(checkout, "build"))
    for entry in os.listdir(source):
        if entry != "build":
            os.symlink(os.path.join(source, entry), os.path.join(checkout, entry))
    os.symlink(build, os.path.join(checkout, "build", "release"))
    return checkout


def example_environment(work):
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env["HOME"] = os.path.join(work, "home")
    env["TMPDIR"] = os.path.join(work, "tmp")
    for folder in (env["HOME"], env["TMPDIR"]):
        os.makedirs(folder, exist_ok=True)
    return env


def run_to_end(script, checkout, env):
    try:
        done = subprocess.run(["bash", "-euo", "pipefail", "-c", script], cwd=checkout, env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                              timeout=TIME_LIMIT, check=False)
    except subprocess.TimeoutExpired:
        return f"still running after {TIME_LIMIT} s"
    return None if done.returncode == 0 else f"exit status {done.returncode}:\n{done.stdout}"


def serve(script, checkout, env, log_file):
    script = re.sub(r"--port \d+", "--port 0", script)
    with open(log_file, "w+", encoding="utf-8") as log:
        server = subprocess.Popen(["bash", "-euo", "pipefail", "-c", script], cwd=checkout,
                                  env=env, stdout=log, stderr=subprocess.STDOUT,
                                  start_new_session=True)
        try:
            return check_serving(server, log_file)
        finally:
            stop_group(server)


def stop_group(leader):
    """Waits a while for every process the example started to end, then kills what is left."""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        leader.poll()
        try:
            os.killpg(leader.pid, 0)
        except ProcessLookupError:
            return
        time.sleep(0.05)
    try:
        os.killpg(leader.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    leader.wait()


def check_serving(server, log_file):
    def log():
        return open(log_file, encoding="utf-8", errors="replace").read()

    deadline = time.monotonic() + TIME_LIMIT
    listening = None
    while listening is None and time.monotonic() < deadline:
        if server.poll() is not None:
            return f"it stopped at start, status {server.returncode}:\n{log()}"
        listening = re.search(r"listening on ([\d.]+):(\d+)", log())
        time.sleep(0.05)
    if listening is None:
        return f"it never said that it listens:\n{log()}"
    address = f"http://{listening.group(1)}:{listening.group(2)}/healthz"
    try:
        with urllib.request.urlopen(address, timeout=10) as answer:
            health = answer.read().decode()
    except OSError as error:
        return f"{address} did not answer: {error}\n{log()}"
    if health != "OK":
        return f"{address} answered {health!r}"
    os.killpg(server.pid, signal.SIGTERM)
    try:
        server.wait(timeout=30)
    except subprocess.TimeoutExpired:
        return "it did not stop on SIGTERM"
    return None


def main(argv):
    if len(argv) < 5:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source, build, work, readmes = argv[1], argv[2], argv[3], argv[4:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    checkout = make_checkout(os.path.abspath(source), os.path.abspath(build), work)
    env = example_environment(work)
    failures, count = [], 0
    for readme in readmes:
        for line, serves, script in examples(os.path.join(source, readme)):
            count += 1
            print(f"{readme}:{line}:\n{script}", flush=True)
            log_file = os.path.join(work, f"example-{count}.log")
            fault = (serve(script, checkout, env, log_file) if serves
                     else run_to_end(script, checkout, env))
            if fault:
                failures.append(f"{readme}:{line}: {fault}")
    if count == 0:
        failures.append("no README names an example")
    for failure in failures:
        print(failure, file=sys.stderr)
    if not failures:
        shutil.rmtree(work)
    return 1 if failures else 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except ReadmeError as error:
        print(error, file=sys.stderr)
        sys.exit(1)
