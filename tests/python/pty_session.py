"""A child process on a real pseudo-terminal, driven by what it shows."""

import fcntl
import os
import select
import subprocess
import termios
import time


def _take_controlling_terminal():
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


class PtySession:
    def __init__(self, args, cwd, env=None, controlling=False):
        """`controlling`: the terminal becomes the child's controlling terminal in a
        session of its own, so Ctrl-C typed there reaches its process group."""
        self.master, slave = os.openpty()
        self.process = subprocess.Popen(
            args,
            cwd=cwd,
            env=env,
            stdin=slave,
            stdout=slave,
            stderr=slave,
            close_fds=True,
            start_new_session=controlling,
            # The test process runs no threads of its own.
            preexec_fn=_take_controlling_terminal if controlling else None,  # noqa: PLW1509
        )
        os.close(slave)
        self.output = b""

    def read_until(self, text, timeout=30):
        """Reads what the child shows until `text` appears; returns all output so far."""
        deadline = time.monotonic() + timeout
        while text.encode() not in self.output:
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not self._read(remaining):
                raise AssertionError(f"never saw {text!r}; got {self.output!r}")
        return self.output.decode()

    def send_line(self, line):
        os.write(self.master, line.encode() + b"\n")

    def send_eof(self):
        os.write(self.master, b"\x04")

    def interrupt(self):
        """Types Ctrl-C."""
        os.write(self.master, b"\x03")

    def finish(self, timeout=30):
        """Waits for the child, draining its output; returns (status, all output)."""
        status = self.process.wait(timeout=timeout)
        while self._read(0.2):
            pass
        os.close(self.master)
        return status, self.output.decode().replace("\r\n", "\n")

    def _read(self, timeout):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return False
        try:
            chunk = os.read(self.master, 4096)
        except OSError:
            return False
        self.output += chunk
        return bool(chunk)
