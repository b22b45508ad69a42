"""Web servers as teachers host the browser build's site on them, each started on 127.0.0.1 with a
private configuration, prefix and port, as an ordinary user, and ended on exit:

    with Nginx(site, snippet) as server:
        server.url        # http://127.0.0.1:PORT/courses/vebra/, the site's folder
        server.port       # beside it, at the document root: the files given as `files`

Nginx and Apache are Debian's, with its own module, type and compression settings and the
hosting recipe (`snippet`) included as the recipe says; PythonHttpServer is `python3 -m
http.server` in the folder above; OctetStream a server that sends .wasm as
application/octet-stream, as servers with older type tables do.
"""
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

PATH = "courses/vebra"
NGINX = "/usr/sbin/nginx"
APACHE = "/usr/sbin/apache2"
APACHE_MODULES = "/usr/lib/apache2/modules"
# Root's servers hand the requests to workers running as www-data (Apache refuses to serve as
# root); an ordinary user's serve as that user.
AS_WWW_DATA = os.geteuid() == 0


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """A server process serving `site` at /courses/vebra/ of a private document root."""

    name = "server"

    def __init__(self, site, snippet=None, files=None, port=None):
        self.site = os.path.abspath(site)
        self.snippet = snippet and os.path.abspath(snippet)
        self.files = files or {}  # further files of the document root: {path: text}
        self.fixed_port = port  # the port to serve on; None: a free one
        self.work = None
        self.process = None
        self.port = None
        self.url = None

    def missing(self):
        """Why this server cannot run here, or None."""
        return None

    def command(self):
        raise NotImplementedError

    def __enter__(self):
        self.work = tempfile.mkdtemp(prefix=f"vebra-{self.name}-")
        # Started by root, nginx's and Apache's workers read the files as www-data, as Debian's do.
        os.chmod(self.work, 0o755)
        self.root = os.path.join(self.work, "www")
        os.makedirs(os.path.join(self.root, os.path.dirname(PATH)))
        os.symlink(self.site, os.path.join(self.root, PATH))
        for path, text in self.files.items():
            with open(os.path.join(self.root, path), "w", encoding="utf-8") as f:
                f.write(text)
        # A port found free may be taken before the server binds it: tried again then.
        for _ in range(1 if self.fixed_port else 5):
            self.port = self.fixed_port or free_port()
            self.url = f"http://127.0.0.1:{self.port}/{PATH}/"
            with open(os.path.join(self.work, "stderr"), "w") as stderr:
                self.process = subprocess.Popen(self.command(), cwd=self.work,
                                                stdout=subprocess.DEVNULL, stderr=stderr)
            if self._answers():
                return self
            self.process.kill()
            self.process.wait()
        raise RuntimeError(f"{self.name} did not start: {self.log()}")

    def _answers(self):
        end = time.monotonic() + 20
        while time.monotonic() < end and self.process.poll() is None:
            try:
                with urllib.request.urlopen(self.url, timeout=5):
                    return True
            except urllib.error.HTTPError:
                return True
            except OSError:
                time.sleep(0.05)
        return False

    def log(self):
        """What the server wrote to its error logs."""
        text = []
        for name in ("stderr", "error.log"):
            path = os.path.join(self.work, name)
            if os.path.exists(path):
                with open(path, errors="replace") as f:
                    text.append(f.read())
        return "\n".join(text)

    def __exit__(self, *exc):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.work, ignore_errors=True)


class Nginx(Server):
    """Debian's nginx: its modules (the Brotli one among them), its types and its gzip on, as
    /etc/nginx/nginx.conf has them; the recipe inside the server block."""

    name = "nginx"

    def missing(self):
        if not os.access(NGINX, os.X_OK):
            return "no nginx (scripts/setup --web installs it)"
        if not os.path.exists("/etc/nginx/modules-enabled/50-mod-http-brotli-static.conf"):
            return "no Brotli module for nginx (scripts/setup --web installs it)"
        return None

    def command(self):
        # Debian's module files name the modules relative to nginx's prefix, as its own has them.
        modules = os.path.join(self.work, "modules")
        if not os.path.exists(modules):
            os.symlink("/usr/lib/nginx/modules", modules)
        conf = os.path.join(self.work, "nginx.conf")
        temp = {kind: os.path.join(self.work, kind) for kind in
                ("client_body", "proxy", "fastcgi", "uwsgi", "scgi")}
        with open(conf, "w") as f:
            f.write(f"""{AS_WWW_DATA and "user www-data;"}
pid {self.work}/nginx.pid;
error_log {self.work}/error.log;
include /etc/nginx/modules-enabled/*.conf;
events {{ worker_connections 128; }}
http {{
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    gzip on;
    access_log off;
{"".join(f"    {kind}_temp_path {path};{chr(10)}" for kind, path in temp.items())}
    server {{
        listen 127.0.0.1:{self.port};
        root {self.root};
        include {self.snippet};
    }}
}}
""")
        return [NGINX, "-e", os.path.join(self.work, "error.log"), "-p", self.work, "-c", conf,
                "-g", "daemon off;"]


class Apache(Server):
    """Debian's apache2 with the modules Debian enables (mime, deflate, dir and their settings
    from /etc/apache2/mods-available), and rewrite and headers, which the recipe names; the
    recipe included in the site folder's <Directory> section, as it says."""

    name = "apache"
    MODULES = ["mpm_event", "authz_core", "mime", "dir", "filter", "deflate", "env", "rewrite",
               "headers"]

    def missing(self):
        if not os.access(APACHE, os.X_OK):
            return "no Apache (scripts/setup --web installs apache2)"
        return None

    def command(self):
        conf = os.path.join(self.work, "apache2.conf")
        modules = "".join(f"LoadModule {m}_module {APACHE_MODULES}/mod_{m}.so\n"
                          for m in self.MODULES)
        with open(conf, "w") as f:
            f.write(f"""ServerRoot {self.work}
ServerName 127.0.0.1
Listen 127.0.0.1:{self.port}
PidFile {self.work}/apache2.pid
DefaultRuntimeDir {self.work}
ErrorLog {self.work}/error.log
{AS_WWW_DATA and "User www-data"}
{AS_WWW_DATA and "Group www-data"}
{modules}Include /etc/apache2/mods-available/mime.conf
Include /etc/apache2/mods-available/deflate.conf
Include /etc/apache2/mods-available/dir.conf
DocumentRoot {self.root}
<Directory {self.root}/{PATH}>
    Include {self.snippet}
</Directory>
""")
        return [APACHE, "-f", conf, "-DFOREGROUND"]


class PythonHttpServer(Server):
    """python3 -m http.server, in the folder above the site's."""

    name = "python-http-server"

    def command(self):
        return ["/usr/bin/python3", "-m", "http.server", "--bind", "127.0.0.1",
                "--directory", self.root, str(self.port)]


OCTET_STREAM = """
import functools, http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/octet-stream"}
    def guess_type(self, path):
        return "application/octet-stream" if path.endswith(".wasm") else super().guess_type(path)
handler = functools.partial(Handler, directory=sys.argv[1])
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), handler).serve_forever()
"""


class OctetStream(Server):
    """A static server whose type table lacks .wasm: it goes out as application/octet-stream."""

    name = "octet-stream"

    def command(self):
        return ["/usr/bin/python3", "-c", OCTET_STREAM, self.root, str(self.port)]
