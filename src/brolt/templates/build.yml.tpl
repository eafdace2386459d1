name: build

on:
  push:
    branches: [main]
  pull_request:

jobs:
  test:
    name: test {project_name} (Python ${{{{ matrix.python-version }}}})
    runs-on: ubuntu-latest
    strategy:
      matrix:
        python-version: ["3.11", "3.12", "3.13"]
    steps:
      - uses: actions/checkout@v4
      - uses: actions/setup-python@v5
        with:
          python-version: ${{{{ matrix.python-version }}}}
      - run: python -m pip install brolt
      - run: brolt requirements test
      - run: brolt test
      - run: brolt lint

  build:
    name: build {project_name}
    needs: test
    runs-on: ubuntu-latest
    steps:
      - uses: actions/checkout@v4
      - uses: actions/setup-python@v5
        with:
          python-version: "3.13"
      - run: python -m pip install brolt
      - run: brolt build --sdist --wheel
      - uses: actions/upload-artifact@v4
        with:
          name: dist
          path: |
            dist/
            wheelhouse/
