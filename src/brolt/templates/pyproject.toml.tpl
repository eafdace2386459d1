[build-system]
requires = ["hatchling>=1.26"]
build-backend = "hatchling.build"

[project]
name = "{name}"
version = "0.1.0"
description = "{description}"
requires-python = "{python_version}"
license = "{license_spdx}"
authors = [{{ name = "{author_name}", email = "{author_email}" }}]
dependencies = []
classifiers = [
    "Development Status :: 3 - Alpha",
    "Programming Language :: Python :: 3",
    "Programming Language :: Python :: 3.11",
    "Programming Language :: Python :: 3.12",
    "Programming Language :: Python :: 3.13",
]

[project.optional-dependencies]
test = ["pytest>=8"]

[tool.hatch.build.targets.wheel]
packages = ["{name}"]

[tool.pyright]
exclude = [".venv", "build", "dist"]

[tool.ruff]
exclude = [".venv", "build", "dist"]
