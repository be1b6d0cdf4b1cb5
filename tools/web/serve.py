#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 with Python's http.server, for the browser build of the game.

    tools/web/serve.py [--port N] [FOLDER]

Prints the address ("http://127.0.0.1:PORT/") on its first line once it listens and serves until it is
stopped. Without --port it takes 8000, or a free port when 8000 is taken; --port 0 takes a free one. Only
this machine can reach it.

Besides the files it sends the two headers that isolate the page from other sites' pages: the browser then
gives the page's clock its full precision, which the page's timedemo needs to time frames of a tenth of a
millisecond. The page itself needs nothing of the server: any static file server will do.
"""

import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("QUARZEL_SERVE_LOG"):
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description="Serves a folder on 127.0.0.1.")
    parser.add_argument("--port", type=int, default=None)
    parser.add_argument("folder", nargs="?", default=".")
    args = parser.parse_args()
    if not os.path.isdir(args.folder):
        sys.exit(f"serve.py: {args.folder} is not a folder")
    handler = functools.partial(Handler, directory=args.folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 8000 if args.port is None else args.port), handler)
    except OSError:
        if args.port is not None:
            raise
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    with server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
