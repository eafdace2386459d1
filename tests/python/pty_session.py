"""A child process on a real pseudo-terminal, driven by what it shows."""

import fcntl
import os
import select
import signal
import subprocess
import termios
import time

# /proc/<pid>/syscall's first two fields for read(2) on descriptor 0, on x86_64.
_READING_STANDARD_INPUT = ["0", "0x0"]


def _start_interruptible():
    """Ctrl-C at its default in the child, whatever the suite was started with: a
    shell starts its background jobs with SIGINT ignored, and exec keeps that."""
    signal.signal(signal.SIGINT, signal.SIG_DFL)


def _start_interruptible_on_the_terminal():
    _start_interruptible()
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
            preexec_fn=(  # noqa: PLW1509
                _start_interruptible_on_the_terminal if controlling else _start_interruptible
            ),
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

    def wait_until_reading(self, timeout=30):
        """Waits until the child is blocked reading its terminal. A signal sent
        after seeing a prompt but before the read begins would only be noted,
        and the read would then block, as Python's input() does."""
        deadline = time.monotonic() + timeout
        while not self._reading_terminal():
            assert self.process.poll() is None, f"the child ended; got {self.output!r}"
            assert time.monotonic() < deadline, "the child never read its terminal"
            time.sleep(0.01)

    def _reading_terminal(self):
        with open(f"/proc/{self.process.pid}/syscall") as f:
            fields = f.read().split()
        return fields[:2] == _READING_STANDARD_INPUT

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
