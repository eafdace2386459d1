"""The command-line driver; ``python -m brolt.cli`` runs it."""

import sys

from brolt._cli import main

__all__ = ["main"]

if __name__ == "__main__":
    sys.exit(main())
