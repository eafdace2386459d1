"""The native command line reads exactly as Python's argparse would write it.

Builds the same parser with the real argparse and compares standard output,
standard error and exit status with the executable named by BROLT_EXE, for
help, version and usage errors (cases that end before any command runs).
"""

import argparse
import contextlib
import functools
import io
import os
import re
import subprocess
import sys

import pytest

import brolt

BROLT_EXE = os.environ.get("BROLT_EXE")
if not BROLT_EXE:
    pytest.skip("BROLT_EXE does not name the native executable", allow_module_level=True)
if sys.version_info[:2] != (3, 13):
    pytest.skip("the texts follow Python 3.13's argparse", allow_module_level=True)


def add_target_platform(command, purpose, setup_help):
    command.add_argument(
        "--arch", default="x86_64", help=f"Target architecture for {purpose} (default: x86_64)"
    )
    command.add_argument(
        "--libc",
        default="glibc",
        choices=["glibc", "musl"],
        help=f"Target libc for {purpose} (default: glibc)",
    )
    command.add_argument(
        "--python", default="3.11", help=f"Python version for {purpose} (default: 3.11)"
    )
    command.add_argument("--setup", default=None, help=setup_help)


def reference_parser():
    parser = argparse.ArgumentParser(
        prog="brolt", description="A Python module to replace Makefile workflows."
    )
    parser.add_argument("--version", action="version", version=f"%(prog)s {brolt.__version__}")
    parser.add_argument(
        "--directory",
        "-C",
        dest="directory",
        default=".",
        metavar="DIRECTORY",
        help="Change to DIRECTORY before doing anything",
    )
    commands = parser.add_subparsers(dest="command", required=True)
    requirements = commands.add_parser("requirements", help="Create .venv and install dependencies")
    requirements.add_argument(
        "extras", nargs="*", help="Optional dependency groups to install (e.g., web test dev)"
    )
    test = commands.add_parser("test", help="Run tests (default: all tests in tests/)")
    test.add_argument(
        "--wheel",
        action="store_true",
        help="Test using Docker with a built wheel instead of local code",
    )
    add_target_platform(
        test,
        "wheel testing",
        "Script to run before installing the wheel and running the tests. "
        "Only relevant when --wheel is specified",
    )
    test.add_argument(
        "path",
        nargs="?",
        default="tests/",
        help="Path to test file or directory (default: tests/)",
    )
    build = commands.add_parser("build", help="Build wheel and source distribution")
    build.add_argument("--sdist", action="store_true", help="Build source distribution")
    build.add_argument("--wheel", action="store_true", help="Build a pure python wheel")
    build.add_argument(
        "--native-wheel",
        action="store_true",
        dest="native_wheel",
        help="Build platform-specific wheel instead of pure Python wheel",
    )
    add_target_platform(build, "manylinux build", "Script to run before starting the build.")
    commands.add_parser("clean", help="Remove build artifacts")
    lint = commands.add_parser("lint", help="Run linting")
    lint.add_argument("--fix", action="store_true", help="Automatically fix issues where supported")
    commands.add_parser("status", help="Output status information")
    commands.add_parser("config-diff", help="Compare project's pyproject.toml against template")
    init = commands.add_parser("init", help="Initialize a new project")
    init.add_argument("--name", help="Project name")
    init.add_argument("--description", help="Project description")
    init.add_argument("--author-name", help="Author name")
    init.add_argument("--author-email", help="Author email")
    init.add_argument("--license", dest="license_spdx", help="License SPDX identifier")
    return parser


COMMANDS = ["requirements", "test", "build", "clean", "lint", "status", "config-diff", "init"]

HELP = [["-h"], ["--help"], ["--he"], ["-C", "x", "-h", "bogus"], ["--bogus", "-h"]] + [
    [command, "-h"] for command in COMMANDS
]

VERSION = [["--version"], ["--version", "status"], ["-C", "x", "--vers", "bogus"]]

USAGE_ERRORS = [
    # the sub-command
    [],
    ["-C", "x"],
    ["bogus"],
    [""],
    ["--", "status"],
    ["TEST"],
    # option arguments
    ["-C"],
    ["-C", "-h"],
    ["test", "--setup"],
    ["test", "--setup", "--wheel"],
    ["test", "--setup", "--"],
    ["test", "--libc", "bad"],
    ["test", "--libc=", "x"],
    ["test", "--libc", "it's"],
    ["build", "--libc", 'say "x"'],
    ["test", "--wheel=x"],
    ["test", "--wheel="],
    ["lint", "--fix=yes"],
    ["--help=x"],
    ["test", "-h-"],
    # prefixes
    ["build", "--s"],
    ["build", "--w", "--n", "--s"],
    ["init", "--author", "x"],
    ["build", "--lib=bad"],
    ["lint", "--fi=yes"],
    ["--=x"],
    ["--="],
    # arguments nobody takes
    ["status", "extra"],
    ["status", "--version"],
    ["status", "-C", "x"],
    ["--bogus", "status", "extra"],
    ["test", "a", "b"],
    ["test", "-1", "-x"],
    ["build", "-"],
    ["clean", "--", "x"],
    ["requirements", "a", "--x", "b"],
    ["config-diff", "=", "---"],
    # bytes that are not UTF-8, and long words
    [b"\xff"],
    [b"status", b"a\xffb", b"\xe2\x28\xa1", "café".encode()],
    [b"test", b"--libc", b"\xed\xa0\x80'\""],
    ["x" * 5000],
    ["status"] + ["extra"] * 3000,
]


def reference_run(args):
    """Status, standard output and standard error of argparse for args."""
    words = [os.fsdecode(arg) for arg in args]
    out, err = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
        try:
            reference_parser().parse_args(words)
        except SystemExit as exit_request:
            status = exit_request.code
        else:
            pytest.fail(f"{args!r} parses; only help, version and errors are compared")
    error_text = err.getvalue() if argparse_quotes_choices() else quote_choices(err.getvalue())
    # Python writes undecodable argument bytes to its standard streams as
    # backslash escapes of their surrogates.
    return status, *(
        text.encode("utf-8", "backslashreplace") for text in (out.getvalue(), error_text)
    )


@functools.cache
def argparse_quotes_choices():
    """Whether this argparse quotes the choices it lists after an invalid
    choice, as 3.13.0 and the newest 3.13 releases do (and brolt with them);
    the releases between list them bare."""
    parser = argparse.ArgumentParser()
    parser.add_argument("word", choices=["a"])
    with contextlib.redirect_stderr(io.StringIO()) as err, contextlib.suppress(SystemExit):
        parser.parse_args(["b"])
    return "(choose from 'a')" in err.getvalue()


@functools.cache
def argparse_takes_the_command_after_dashes():
    """Whether this argparse parses `-- status` as the command `status`, as
    the 3.13 releases after 3.13.0 do."""
    parser = argparse.ArgumentParser()
    parser.add_subparsers(dest="command", required=True).add_parser("status")
    with contextlib.redirect_stderr(io.StringIO()):
        try:
            parser.parse_args(["--", "status"])
        except SystemExit:
            return False
    return True


def quote_choices(error_text):
    """The error text with the choices after an invalid choice quoted."""
    return re.sub(
        r"\(choose from (.*)\)$",
        lambda found: f"(choose from {', '.join(map(repr, found[1].split(', ')))})",
        error_text,
        flags=re.MULTILINE,
    )


def native_run(args, cwd):
    result = subprocess.run(
        [BROLT_EXE, *args], check=False, capture_output=True, cwd=cwd, timeout=60
    )
    return result.returncode, result.stdout, result.stderr


def case_id(args):
    text = " ".join(os.fsdecode(arg) for arg in args) or "<none>"
    return text if len(text) <= 60 else text[:57] + "..."


@pytest.mark.parametrize("args", HELP + VERSION + USAGE_ERRORS, ids=case_id)
def test_native_command_line_matches_argparse(args, monkeypatch, tmp_path):
    if args[:1] == ["--"] and argparse_takes_the_command_after_dashes():
        pytest.skip("this argparse takes a command after '--'; brolt rejects it, as 3.13.0 does")
    monkeypatch.setenv("COLUMNS", "80")
    assert native_run(args, tmp_path) == reference_run(args)


@pytest.mark.parametrize("columns", ["30", "15", "200"])
@pytest.mark.parametrize("args", [["-h"], ["test", "-h"], ["build", "-h"], ["init", "--setup"]])
def test_help_wraps_as_argparse_wraps_it(args, columns, monkeypatch, tmp_path):
    monkeypatch.setenv("COLUMNS", columns)
    assert native_run(args, tmp_path) == reference_run(args)
