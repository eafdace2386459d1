# Shared by the scripts: where things live, and the Python 3.13 to use.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DEV_VENV="$ROOT/.dev-venv"
BUILD_DIR="$ROOT/build"

# Prints the path of a working Python 3.13 interpreter, or fails.
find_python313() {
    local candidate
    for candidate in "$(command -v python3.13 2>/dev/null)" "$HOME"/.pyenv/versions/3.13.*/bin/python3.13; do
        if [ -n "$candidate" ] && [ -x "$candidate" ] &&
            "$candidate" -c 'import sys; assert sys.version_info[:2] == (3, 13)' 2>/dev/null; then
            echo "$candidate"
            return 0
        fi
    done
    echo "error: no Python 3.13 interpreter found (looked for python3.13 on PATH and under ~/.pyenv/versions/3.13.*)" >&2
    return 1
}
