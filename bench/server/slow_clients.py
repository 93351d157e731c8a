#!/usr/bin/env python3
"""Slow clients against a running brindle-server: COUNT connections from one loopback address
(127.0.0.2) each drip one byte of a request every 1.5 s for SECONDS, while /healthz is asked
from 127.0.0.1 every 0.5 s. Prints one line of figures: the connections the server still held at
the end of the first drip round, its threads and memory (from /proc), and how /healthz fared.

    slow_clients.py PORT PID [COUNT] [SECONDS]
"""
import socket
import statistics
import sys
import time

port, pid = int(sys.argv[1]), int(sys.argv[2])
count = int(sys.argv[3]) if len(sys.argv) > 3 else 1030
seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 12


def proc_status(field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return -1


def health():
    """Milliseconds until /healthz was answered 200, or None."""
    start = time.monotonic()
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=3) as probe:
            probe.settimeout(3)
            probe.sendall(b"GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
            answer = probe.recv(4096)
        return (time.monotonic() - start) * 1000 if answer.startswith(b"HTTP/1.1 200") else None
    except OSError:
        return None


def open_drips():
    drips = []
    for _ in range(count):
        drip = socket.socket()
        drip.bind(("127.0.0.2", 0))
        drip.settimeout(0.2)
        try:
            drip.connect(("127.0.0.1", port))
            drip.setblocking(False)
            drips.append(drip)
        except OSError:
            drip.close()
    return drips


def still_held(drip):
    try:
        return drip.recv(1, socket.MSG_PEEK) != b""
    except BlockingIOError:
        return True
    except OSError:
        return False


request = b"GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + b"a" * 4000
drips = open_drips()
held = threads = rss = 0
times, probes = [], 0
start = time.monotonic()
next_drip, sent = start, 0
while time.monotonic() - start < seconds:
    now = time.monotonic()
    if now >= next_drip:
        for drip in drips:
            try:
                drip.send(request[sent:sent + 1])
            except OSError:
                pass
        sent += 1
        next_drip += 1.5
        if sent == 2:
            held = sum(still_held(d) for d in drips)
    threads = max(threads, proc_status("Threads"))
    rss = max(rss, proc_status("VmRSS"))
    probes += 1
    took = health()
    if took is not None:
        times.append(took)
    time.sleep(0.5)
held_at_end = sum(still_held(d) for d in drips)
for drip in drips:
    drip.close()
median = f"{statistics.median(times):.1f}" if times else "-"
slowest = f"{max(times):.1f}" if times else "-"
print(f"{count} slow connections: {held} held after 1.5 s, {held_at_end} after {seconds:.0f} s; "
      f"threads {threads}; VmRSS {rss / 1024:.0f} MB, VmHWM {proc_status('VmHWM') / 1024:.0f} MB; "
      f"/healthz {len(times)}/{probes} answered, median {median} ms, slowest {slowest} ms")
