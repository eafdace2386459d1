"""pyproject.toml texts shared by the end-to-end suites."""

TEMPLATE_BUILD_SYSTEM = """\
[build-system]
requires = ["hatchling>=1.26"]
build-backend = "hatchling.build"
"""

TOOLS = """\
[tool.pyright]
exclude = [".venv", "build", "dist"]

[tool.ruff]
exclude = [".venv", "build", "dist"]
"""

PROJECT = """\
[project]
name = "demo"
version = "1.0"
requires-python = ">=3.11"

[project.optional-dependencies]
test = ["pytest>=8"]
"""

GOOD = TEMPLATE_BUILD_SYSTEM + PROJECT + TOOLS
