#!/usr/bin/env python3
"""A slow X display: a TCP display in front of a local X server.

Usage: slow_display.py SOCKET ROUND_TRIP_MS

Listens on 127.0.0.1, port 6000 plus the first free display number from 150,
prints that number, and hands every connection on to the X server's unix
socket SOCKET, each byte in either direction held back for half the round
trip, so that every request that waits for its reply waits ROUND_TRIP_MS
more. SIGUSR1 makes the display stall: from then on nothing more is handed
on either way, and the connections stay open, as a server that stops
answering would leave them.
"""

import signal
import socket
import sys
import threading
import time

stalled = threading.Event()


def carry(source, sink, delay):
    """Hands what arrives on source to sink, each chunk delay seconds after
    it arrived, in order; stops handing on once the display stalls."""
    pending = []
    ready = threading.Condition()
    done = []

    def deliver():
        while True:
            with ready:
                while not pending and not done:
                    ready.wait()
                if not pending:
                    return
                due, chunk = pending.pop(0)
            time.sleep(max(0.0, due - time.monotonic()))
            while stalled.is_set():
                time.sleep(3600)
            try:
                sink.sendall(chunk)
            except OSError:
                return

    threading.Thread(target=deliver, daemon=True).start()
    while True:
        try:
            chunk = source.recv(65536)
        except OSError:
            chunk = b""
        with ready:
            if not chunk:
                done.append(True)
                ready.notify()
                return
            pending.append((time.monotonic() + delay, chunk))
            ready.notify()


def serve(client, server_socket, delay):
    server = socket.socket(socket.AF_UNIX)
    server.connect(server_socket)
    threading.Thread(target=carry, args=(client, server, delay), daemon=True).start()
    threading.Thread(target=carry, args=(server, client, delay), daemon=True).start()


def main():
    server_socket, round_trip = sys.argv[1], int(sys.argv[2]) / 1000.0
    signal.signal(signal.SIGUSR1, lambda *_: stalled.set())
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    for number in range(150, 250):
        try:
            listener.bind(("127.0.0.1", 6000 + number))
            break
        except OSError:
            continue
    else:
        sys.exit("no free display number")
    listener.listen(16)
    print(number, flush=True)
    while True:
        client, _ = listener.accept()
        client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        serve(client, server_socket, round_trip / 2)


if __name__ == "__main__":
    main()
