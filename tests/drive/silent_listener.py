#!/usr/bin/env python3
"""A server that takes every connection and never answers (a server that holds
its requests). Prints its port, then runs until it is killed."""
import socket

listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", 0))
listener.listen(64)
print(listener.getsockname()[1], flush=True)
held = []
while True:
    connection, _ = listener.accept()
    held.append(connection)  # kept open, never read from or written to
