#!/usr/bin/python3
"""A static web server for the page: serves a folder on 127.0.0.1, .wasm as
application/wasm, and in the place of any file that has a gzipped copy
beside it (FILE.gz, which tools/build-web writes) that copy with
Content-Encoding: gzip, to a browser that accepts it. tools/serve-web and the
browser test run it."""
import http.server
import os
import sys
from functools import partial

USAGE = """\
Usage: tools/web_server.py FOLDER PORT
Serves FOLDER on 127.0.0.1 at PORT (0: any free port, named on the first
line printed), each request logged on standard error."""

GZIP_SUFFIX = ".gz"


def accepts_gzip(header):
    """Whether an Accept-Encoding header lets the answer be gzipped: gzip
    named, or else *, with a quality above zero."""
    accepted = {}
    for offer in header.split(","):
        name, _, parameters = offer.strip().partition(";")
        quality = parameters.strip().replace(" ", "")
        accepted.setdefault(name.strip().lower(), quality not in ("q=0", "q=0.0", "q=0.00", "q=0.000"))
    return accepted.get("gzip", accepted.get("*", False))


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".md": "text/plain; charset=utf-8",
    }

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.partition("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        compressed = path + GZIP_SUFFIX
        if not (os.path.isfile(path) and os.path.isfile(compressed)):
            return super().send_head()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Vary", "Accept-Encoding")
        if accepts_gzip(self.headers.get("Accept-Encoding", "")):
            path = compressed
            self.send_header("Content-Encoding", "gzip")
        served = open(path, "rb")
        status = os.fstat(served.fileno())
        self.send_header("Content-Length", str(status.st_size))
        self.send_header("Last-Modified", self.date_time_string(status.st_mtime))
        self.end_headers()
        return served


def main(arguments):
    if len(arguments) == 1 and arguments[0] in ("-h", "--help"):
        print(USAGE, end="")
        return 0
    if len(arguments) != 2 or not arguments[1].isdigit():
        print(USAGE, end="", file=sys.stderr)
        return 2
    folder, port = arguments[0], int(arguments[1])
    handler = partial(PageHandler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print("Serving HTTP on 127.0.0.1 port %d" % server.server_address[1], flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
