"""The command-line driver; ``python -m brolt.cli`` runs it."""

import sys

from brolt._cli import (
    cmd_build,
    cmd_clean,
    cmd_config_diff,
    cmd_init,
    cmd_lint,
    cmd_requirements,
    cmd_status,
    cmd_test,
    get_arg,
    main,
    validate_extras,
)

__all__ = [
    "cmd_build",
    "cmd_clean",
    "cmd_config_diff",
    "cmd_init",
    "cmd_lint",
    "cmd_requirements",
    "cmd_status",
    "cmd_test",
    "get_arg",
    "main",
    "validate_extras",
]

if __name__ == "__main__":
    sys.exit(main())
