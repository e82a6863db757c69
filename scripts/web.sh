#!/usr/bin/env bash
# Builds the calculator's web page and serves it on this machine for a
# quick look at the printed address (the installable page, which works
# offline once loaded); the self-contained file opens straight from disk.
#   scripts/web.sh [PORT]      (default 8765)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8765}

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO scripts/install-deps.sh >/dev/null

cmake --preset wasm >/dev/null
cmake --build --preset wasm >/dev/null
echo "The calculator: http://127.0.0.1:$port/"
echo "As one file that opens from disk: $(pwd)/build-wasm/web/tax-calculator.html"
# Python's own server, with each file's type (application/wasm for the
# core's module, which a browser then compiles as it streams in) and the
# texts and the module compressed for browsers that take gzip.
exec python3 - "$port" build-wasm/web/site <<'SERVER'
import functools
import gzip
import http.server
import io
import os
import sys

COMPRESSED = {".html", ".js", ".wasm", ".webmanifest", ".json"}


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepts_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not accepts_gzip or os.path.splitext(path)[1] not in COMPRESSED or not os.path.isfile(path):
            return super().send_head()
        with open(path, "rb") as f:
            body = gzip.compress(f.read())
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return io.BytesIO(body)


port, root = int(sys.argv[1]), sys.argv[2]
http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=root)).serve_forever()
SERVER
